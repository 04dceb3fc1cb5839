// The document commands, and the glue between them and the main window:
// what each takes from the tree's selection, the participant list and the
// main state. The writers themselves take jobs and never reach the window.
//
// Document                    Command (core/commandids.h)   Function            File (documents/)
// --------------------------  ----------------------------  ------------------
// -------------------------- General information         EventInfo                     EventInfo
// programme/eventinfo Competition programme       EventProg                     EventProg
// programme/eventprog Team presentation           frmMain_mnuPredst1_Click      GroupPredst
// programme/teampresentation Entry list                  ListOfGirls                   ListOfGirls
// lists/entrylist Start list (the command)    StartProt                     StartProt
// lists/startprot
//   standard start list       (by StartProt)                writeStartList      lists/startlist
//   artistic start protocol   ART_StartProt                 ART_StartProt       lists/artistic
//   artistic judges' sheets   ART_JudgesProt                ART_JudgesProt      judges/artistic
//   artistic programme        ART_EventProg                 ART_EventProg       programme/artistic
// Judges' certificate         JudgesTeam                    JudgesTeam          judges/certificate
// Judges' list                JudgesTeam_                   JudgesTeam_         judges/judgeslist
// Summary protocol            SvodProt                      summaryWriterFor    protocols/summary
//   rhythmic gymnastics       (by SvodProt)                 rhythmicSummary     protocols/rhythmic
//   fitness tests             OFP_SvodProt                  fitnessSummary      protocols/fitness
//   aesthetic groups          EST_SvodProt                  aestheticSummary    protocols/aesthetic
//   aerobics                  AER_SvodProt                  aerobicsSummary     protocols/aerobics
//   kata                      KAT_SvodProt                  kataSummary         protocols/kata
//   artistic gymnastics       ART_SvodProt                  artisticSummary     protocols/artistic
// Participant card            (card window's button)        CardToWord, ...     cards/cardframe
// Score sheets                (score panel, marks view)     runScoreSheet       scoresheets/run
// All documents window        frmAllDoc, ShowAllDocs        showAllDocs         dialogs/frmalldoc
// Blank forms                 frmDblank, mnuBlanc*_Click    frmDblank, ...      blanks/blanks
//
// Every run goes through one frame, runDocument or runEventWriter
// (frame/docrunner): options, save dialog, progress window, a new workbook
// or text document, the writer's fill, output and the error report.

#include "documents/register.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <optional>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "core/itemroles.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/records.h"
#include "documents/blanks/blanks.h"
#include "documents/dialogs/frmalldoc.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/writerframe.h"
#include "documents/judges/artistic.h"
#include "documents/judges/certificate.h"
#include "documents/judges/judgeslist.h"
#include "documents/lists/artistic.h"
#include "documents/lists/entrylist.h"
#include "documents/lists/startprot.h"
#include "documents/programme/artistic.h"
#include "documents/programme/eventinfo.h"
#include "documents/programme/eventprog.h"
#include "documents/programme/teampresentation.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "documents/protocols/summary.h"
#include "pictures/apparatus.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;

QWidget* mainWidget() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->widget() : nullptr;
}

// The job of a menu command: the tree's selected node, the dialogs for the
// rest. An empty tree leaves the key empty, and the writer does nothing.
WriterJob jobOfSelection() {
  WriterJob job;
  if (core::MainWindow* mw = core::mainWindow()) {
    job.owner = mw->widget();
    if (QTreeWidget* tv = mw->treeView(); tv && tv->topLevelItemCount() > 0)
      job.nodeKey = mw->SelectedKey();
  }
  return job;
}

// The start list command's job: the day it chooses becomes the tree's
// selected node as the user would see it chosen, without the node click's
// work (lists, panel and discipline flags stay).
WriterJob startJobOfSelection() {
  WriterJob job = jobOfSelection();
  job.dayChosen = [](const QString& dayKey) {
    core::MainWindow* mw = core::mainWindow();
    if (!mw) return;
    core::MainState& st = core::state();
    const bool locked = st.NodeClickLock;
    st.NodeClickLock = true;
    mw->SelectNode(dayKey);
    st.NodeClickLock = locked;
  };
  return job;
}

// The day and file the start list command chose, for the artistic writers
// it runs by name; the programme's day event becomes the current one.
ArtDayJob artDayJobOfStartChoice() {
  const StartChoice& c = startChoice();
  ArtDayJob job;
  job.dayKey = c.dayKey;
  job.docFileName = c.docFileName;
  job.owner = mainWidget();
  job.eventFound = [](const QString& eventKey) { core::state().CurKey = eventKey; };
  return job;
}

// What a command says when the tree's selection gives it no group.
enum class GroupPick {
  Silent,           // nothing
  WarnIfNotAGroup,  // the warning for a node outside any group, nothing for no selection
  WarnIfNone,       // the warning, for no selection too
};

// The group of the selected node for a summary protocol: a flow's group
// becomes the selected node, with its node click. Nullopt when there is no
// group (said as `pick` says, with `refusal`) or the read failed (the error
// report was shown).
std::optional<SummaryTarget> pickGroup(core::MainWindow& mw, GroupPick pick,
                                       const QString& refusal = QString()) {
  if (pick == GroupPick::WarnIfNotAGroup) {
    QTreeWidget* tv = mw.treeView();
    if (!tv || tv->topLevelItemCount() == 0) return std::nullopt;
  }
  SummaryTarget t;
  if (!runWriter([&] { t = summaryTarget(core::db(), mw.SelectedKey()); })) return std::nullopt;
  if (t.kind == SummaryTarget::Group) {
    if (t.selectGroup) {
      if (QTreeWidget* tv = mw.treeView()) {
        const QSignalBlocker b(tv);
        mw.SelectNode(t.groupKey);
      }
      mw.tvTreeView_NodeClick();
    }
    return t;
  }
  if (pick == GroupPick::WarnIfNone ||
      (pick == GroupPick::WarnIfNotAGroup && t.kind == SummaryTarget::NotAGroup))
    platform::msgBox(refusal, platform::Buttons::Ok, platform::Icon::Exclamation, QString(),
                     mw.widget());
  return std::nullopt;
}

// The job of a group writer on the selection: an empty group key when it
// is no group, which the writer refuses after its options.
SummaryJob groupJobOfSelection() {
  SummaryJob job;
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return job;
  job.owner = mw->widget();
  if (const auto t = pickGroup(*mw, GroupPick::Silent)) {
    job.groupKey = t->groupKey;
    job.eventKey = t->eventKey;
  }
  return job;
}

// Column of the participant list that holds the entry's GIRL_KEY.
constexpr int kListKeyColumn = 9;

// The participant list's selected entry, or null.
QTreeWidgetItem* selectedEntry(QTreeWidget* lv) {
  if (QTreeWidgetItem* sel = lv->currentItem(); sel && sel->isSelected()) return sel;
  const auto items = lv->selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

QString nodeKey(const QTreeWidgetItem* n) {
  return n ? n->data(0, core::kNodeKeyRole).toString() : QString();
}

// The entries at list positions n1 to n2 (1-based, as listed) of the
// participant list, for the group of the tree's selection, which becomes
// FlowKey; a selection that is no group or flow keeps FlowKey's.
RunResult presentationsOfList(int n1, int n2) {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  if (!lv || !tv) return RunResult::Cancelled;
  core::MainState& st = core::state();
  PresentationJob job;
  job.owner = mw->widget();
  job.several = n1 != n2;
  if (QTreeWidgetItem* sel = selectedEntry(lv)) job.selectedText = sel->text(0);
  for (int i = n1; i <= n2; ++i) {
    // A position past the list reads no entry, as an empty key reads no row.
    QTreeWidgetItem* row = i >= 1 ? lv->topLevelItem(i - 1) : nullptr;
    job.girlKeys << (row ? row->text(kListKeyColumn) : QString());
  }
  job.aesthetic = st.EST;
  QTreeWidgetItem* node = tv->currentItem();
  const QChar kind = data::kindOf(nodeKey(node));
  job.groupKey = st.FlowKey;
  if (kind == QLatin1Char('S') && node->parent())
    job.groupKey = nodeKey(node->parent());
  else if (kind == QLatin1Char('F'))
    job.groupKey = nodeKey(node);
  const RunResult r = GroupPredst(job);
  // A No leaves FlowKey alone.
  if (r != RunResult::Cancelled && !job.girlKeys.isEmpty()) st.FlowKey = job.groupKey;
  return r;
}

}  // namespace

void SvodProt() {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  const auto t = pickGroup(*mw, GroupPick::WarnIfNotAGroup, S(kChooseGroupMessage));
  if (!t) return;
  if (reportHandOver()) {
    if (!startReportProgram(t->groupKey, t->eventKey))
      reportWriterError(53, S("Файл не найден: ") + reportProgramPath());
    return;
  }
  std::optional<data::Row> flow;
  if (!runWriter([&] { flow = groupRow(core::db(), t->groupKey); })) return;
  const SummaryWriter writer = summaryWriterFor(core::Discipline::fromFlow(*flow));
  if (writer.command) {
    core::commands().run(QString::fromLatin1(writer.command));
    return;
  }
  SummaryJob job;
  job.groupKey = t->groupKey;
  job.eventKey = t->eventKey;
  job.apparatusPicture = pictures::apparatusPng;
  job.owner = mainWidget();
  writer.write(job);
}

void AER_SvodProt() {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  SummaryJob job;
  job.owner = mw->widget();
  // The options first, then the selection.
  DocOptions o;
  int language = 0;
  if (!aerobicsOptions(job, o, language)) return;
  const auto t = pickGroup(*mw, GroupPick::WarnIfNone, S(kAerChooseGroupMessage));
  if (!t) return;
  job.groupKey = t->groupKey;
  job.eventKey = t->eventKey;
  job.options = o;
  job.language = language;
  aerobicsSummary(job);
}

void OFP_SvodProt() { fitnessSummary(groupJobOfSelection()); }

void EST_SvodProt() { aestheticSummary(groupJobOfSelection()); }

void KAT_SvodProt() {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  const auto t = pickGroup(*mw, GroupPick::WarnIfNotAGroup, S("Необходимо выбрать группу!"));
  if (!t) return;
  SummaryJob job;
  job.groupKey = t->groupKey;
  job.eventKey = t->eventKey;
  job.owner = mainWidget();
  kataSummary(job);
}

void ART_SvodProt() {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  const auto t = pickGroup(*mw, GroupPick::WarnIfNone, S(kArtNoGroupMessage));
  if (!t) return;
  SummaryJob job;
  job.groupKey = t->groupKey;
  job.eventKey = t->eventKey;
  job.owner = mw->widget();
  artisticSummary(job);
}

void mnuPredst1_Click() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  if (!lv) return;
  QTreeWidgetItem* sel = selectedEntry(lv);
  if (!sel) return;
  const int pos = lv->indexOfTopLevelItem(sel) + 1;
  if (pos < 1) return;
  presentationsOfList(pos, pos);
}

void registerCommands(core::Commands& commands) {
  const auto set = [&](const char* id, std::function<void()> run) {
    commands.set(QString::fromLatin1(id), std::move(run));
  };
  set(core::cmd::EventInfo, [] { EventInfo(jobOfSelection()); });
  set(core::cmd::StartProt, [] { StartProt(startJobOfSelection(), core::state().ART); });
  set(core::cmd::EventProg, [] { EventProg(jobOfSelection()); });
  set(core::cmd::frmMain_mnuPredst1_Click, [] { mnuPredst1_Click(); });
  set(core::cmd::ListOfGirls, [] { ListOfGirls(jobOfSelection()); });
  set(core::cmd::SvodProt, [] { SvodProt(); });
  set(core::cmd::AER_SvodProt, [] { AER_SvodProt(); });
  set(core::cmd::OFP_SvodProt, [] { OFP_SvodProt(); });
  set(core::cmd::EST_SvodProt, [] { EST_SvodProt(); });
  set(core::cmd::KAT_SvodProt, [] { KAT_SvodProt(); });
  set(core::cmd::ART_SvodProt, [] { ART_SvodProt(); });
  set(core::cmd::JudgesTeam, [] { JudgesTeam(jobOfSelection()); });
  set(core::cmd::JudgesTeam_,
      [] { JudgesTeam_(jobOfSelection(), core::state().CallFrom == core::kCallFromJudges); });
  // Run by the start list command once it has the day and the file.
  set(core::cmd::ART_JudgesProt, [] { ART_JudgesProt(artDayJobOfStartChoice()); });
  set(core::cmd::ART_StartProt, [] { ART_StartProt(artDayJobOfStartChoice()); });
  set(core::cmd::ART_EventProg, [] { ART_EventProg(artDayJobOfStartChoice()); });
  set(core::cmd::frmAllDoc, [] { showAllDocs(); });
  set(core::cmd::ShowAllDocs, [] { showAllDocs(); });
  set(core::cmd::frmDblank, [] {
    frmDblank w(mainWidget());
    w.exec();
  });
  set(core::cmd::mnuBankSec_Click, [] { mnuBankSec_Click(mainWidget()); });
  set(core::cmd::mnuBlancE_IND_Click, [] { mnuBlancE_IND_Click(mainWidget()); });
  set(core::cmd::mnuBlancE_GR_Click, [] { mnuBlancE_GR_Click(mainWidget()); });
}

}  // namespace documents
