#include "documents/register.h"

#include <QTreeWidget>

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "documents/blanks/blanks.h"
#include "documents/dialogs/frmalldoc.h"
#include "documents/judges/artistic.h"
#include "documents/judges/judgeslist.h"
#include "documents/judges/certificate.h"
#include "documents/lists/startprot.h"
#include "documents/lists/artistic.h"
#include "documents/programme/artistic.h"
#include "documents/programme/eventinfo.h"
#include "documents/programme/eventprog.h"
#include "documents/programme/teampresentation.h"
#include "documents/lists/entrylist.h"
#include "documents/protocols/rhythmic.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/artistic.h"

namespace documents {

namespace {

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

// The day and file the start list command chose, for the artistic writer it
// runs by name.
ArtDayJob artDayJobOfStartChoice() {
  const StartChoice& c = startChoice();
  ArtDayJob job;
  job.dayKey = c.dayKey;
  job.docFileName = c.docFileName;
  if (core::MainWindow* mw = core::mainWindow()) job.owner = mw->widget();
  return job;
}

}  // namespace

void registerCommands(core::Commands& commands) {
  commands.set(QString::fromLatin1(core::cmd::EventInfo), [] { EventInfo(jobOfSelection()); });
  commands.set(QString::fromLatin1(core::cmd::StartProt),
               [] { StartProt(jobOfSelection(), core::state().ART); });
  commands.set(QString::fromLatin1(core::cmd::EventProg), [] { EventProg(jobOfSelection()); });
  commands.set(QString::fromLatin1(core::cmd::frmMain_mnuPredst1_Click),
               [] { mnuPredst1_Click(); });
  commands.set(QString::fromLatin1(core::cmd::ListOfGirls), [] { ListOfGirls(jobOfSelection()); });
  commands.set(QString::fromLatin1(core::cmd::SvodProt), [] { SvodProt(); });
  commands.set(QString::fromLatin1(core::cmd::AER_SvodProt), [] { AER_SvodProt(); });
  commands.set(QString::fromLatin1(core::cmd::OFP_SvodProt), [] { OFP_SvodProt(); });
  commands.set(QString::fromLatin1(core::cmd::EST_SvodProt), [] { EST_SvodProt(); });
  commands.set(QString::fromLatin1(core::cmd::KAT_SvodProt), [] { KAT_SvodProt(); });
  commands.set(QString::fromLatin1(core::cmd::ART_SvodProt), [] { ART_SvodProt(); });
  commands.set(QString::fromLatin1(core::cmd::JudgesTeam), [] { JudgesTeam(jobOfSelection()); });
  commands.set(QString::fromLatin1(core::cmd::JudgesTeam_), [] {
    JudgesTeam_(jobOfSelection(), core::state().CallFrom == core::kCallFromJudges);
  });
  // Run by the start list command once it has the day and the file.
  commands.set(QString::fromLatin1(core::cmd::ART_JudgesProt), [] {
    const StartChoice& c = startChoice();
    ArtDayJob job;
    job.dayKey = c.dayKey;
    job.docFileName = c.docFileName;
    if (core::MainWindow* mw = core::mainWindow()) job.owner = mw->widget();
    ART_JudgesProt(job);
  });
  commands.set(QString::fromLatin1(core::cmd::ART_StartProt),
               [] { ART_StartProt(artDayJobOfStartChoice()); });
  commands.set(QString::fromLatin1(core::cmd::ART_EventProg), [] {
    const StartChoice& c = startChoice();
    ArtProgJob job;
    job.dayKey = c.dayKey;
    job.docFileName = c.docFileName;
    if (core::MainWindow* mw = core::mainWindow()) job.owner = mw->widget();
    ART_EventProg(job);
  });
  commands.set(QString::fromLatin1(core::cmd::frmAllDoc), [] { showAllDocs(); });
  commands.set(QString::fromLatin1(core::cmd::ShowAllDocs), [] { showAllDocs(); });
  commands.set(QString::fromLatin1(core::cmd::frmDblank), [] {
    core::MainWindow* mw = core::mainWindow();
    frmDblank w(mw ? mw->widget() : nullptr);
    w.exec();
  });
  commands.set(QString::fromLatin1(core::cmd::mnuBankSec_Click), [] {
    core::MainWindow* mw = core::mainWindow();
    mnuBankSec_Click(mw ? mw->widget() : nullptr);
  });
  commands.set(QString::fromLatin1(core::cmd::mnuBlancE_IND_Click), [] {
    core::MainWindow* mw = core::mainWindow();
    mnuBlancE_IND_Click(mw ? mw->widget() : nullptr);
  });
  commands.set(QString::fromLatin1(core::cmd::mnuBlancE_GR_Click), [] {
    core::MainWindow* mw = core::mainWindow();
    mnuBlancE_GR_Click(mw ? mw->widget() : nullptr);
  });
}

}  // namespace documents
