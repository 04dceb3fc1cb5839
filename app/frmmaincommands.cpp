// The main window's commands: the tree's hooks, the window timers, the menus and the toolbar.
#include "app/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#include "app/frmmain_p.h"
#include "app/icons.h"
#include "app/mainsettings.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"

namespace cmd = core::cmd;

namespace app {

namespace keys = core::keys;

namespace {

using mainwin::runCommand;

// The index is the timer number, so entry 0 only fills the unused place and timers 1 to 5 line up
// with their commands. EnableTimer(4), for example, ends with timerTick(4) running cmd::frmFind.
// Reordering the entries changes which command each timer runs.
const char* const kTimerWindow[6] = {nullptr,         cmd::frmEvent, cmd::frmList,
                                     cmd::frmResults, cmd::frmFind,  cmd::frmFlow};

}  // namespace

// ---------------------------------------------------------------- hooks the tree fills in

void frmMain::tvTreeView_NodeClick() {
  // While NodeClickLock is set, or the tree has no nodes, the click neither counts nor runs the
  // command.
  if (core::state().NodeClickLock || !treeHasNodes()) return;
  // Raised before the command runs, so code reached from the command already sees this click
  // counted.
  ++nodeClicks_;
  runCommand(cmd::tvTreeView_NodeClick, 0, false, this);
}
// This hook and the ones below call core::commands() directly and catch nothing here, so a failure
// goes on to whoever called the hook.
void frmMain::BuildTree() { core::commands().run(cmd::BuildTree); }
void frmMain::BuildList() { core::commands().run(cmd::BuildList); }
void frmMain::FillTable() { core::commands().run(cmd::FillTable); }
void frmMain::CalcGirls() { core::commands().run(cmd::CalcGirls); }
void frmMain::FillFindCombo() { core::commands().run(cmd::FillFindCombo); }
void frmMain::SetGirlToolTip() { core::commands().run(cmd::SetGirlToolTip); }

// Walks the tree from the top down and stops at the first node with this key, so a duplicate
// further down is never reached. When nothing matches, the current node stays as it was.
bool frmMain::SelectNode(const QString& key) {
  for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
    if ((*it)->data(0, core::kNodeKeyRole).toString() == key) {
      tvTreeView->setCurrentItem(*it);
      return true;
    }
  return false;
}

// Without a current node the result is a null string, which also compares equal to an empty one.
QString frmMain::SelectedKey() const {
  const QTreeWidgetItem* it = tvTreeView->currentItem();
  return it ? it->data(0, core::kNodeKeyRole).toString() : QString();
}

// ---------------------------------------------------------------- timers

void frmMain::EnableTimer(int n) {
  // Number 0 and anything above 5 are ignored, which keeps the index inside the timers that have a
  // command.
  if (n < 1 || n > 5) return;
  // Starting a running timer would begin its interval again, so repeated requests could keep
  // pushing the tick back. With this test they merge into one tick.
  if (!timers_[size_t(n)].isActive()) timers_[size_t(n)].start();
}

// The range is tested before the array is touched, so a wrong number simply reads as not running.
bool frmMain::TimerEnabled(int n) const {
  return n >= 1 && n <= 5 && timers_[size_t(n)].isActive();
}

void frmMain::timerTick(int n) {
  // Off before the window opens: its own event loop must not fire it again.
  timers_[size_t(n)].stop();
  // The number is used as an index without a test here, so timerTick must be connected with 1 to 5
  // only.
  runCommand(QString::fromLatin1(kTimerWindow[n]), 0, false, this);
}

// The flag is set before the timer starts because cmd::frmEvent runs later, from the event loop,
// and must find it already true. The caller has returned by then.
void frmMain::NewEvent() {
  core::state().AddEvent = true;
  EnableTimer(1);
}

// ---------------------------------------------------------------- commands

void frmMain::runMenuItem(const QString& name) {
  // The chain compares the item's name with fixed strings, and a name that matches none does
  // nothing. Renaming a menu item therefore needs the same change here.
  auto& st = core::state();
  auto quietRun = [](const char* id) { runCommand(QString::fromLatin1(id)); };
  // Unlike quietRun, this passes the main window along with the command.
  auto loud = [this](const char* id) { runCommand(QString::fromLatin1(id), 0, false, this); };
  if (name == QLatin1String("mnuFileNew")) {
    NewEvent();
  } else if (name == QLatin1String("mnuFileLoad")) {
    // Cleared before LoadGirls runs, as the toolbar's Load button also does, so both ways in start
    // from the same state.
    st.ChangeFlow = false;
    loud(cmd::LoadGirls);
  } else if (name == QLatin1String("mnuFileExcel")) {
    loud(cmd::toExcel);
  } else if (name == QLatin1String("mnuFileClose")) {
    // Must come before close(), which delivers the close event before it returns; set afterwards,
    // the flag would be missed by that event.
    st.UnloadAll = true;
    close();
  } else if (name == QLatin1String("mnuFileResults")) {
    // Goes through the timer, so the menu handler finishes first and cmd::frmResults runs from a
    // later tick.
    if (treeHasNodes()) EnableTimer(3);
  } else if (name == QLatin1String("mnuExtFind")) {
    if (treeHasNodes()) {
      st.CallFrom = core::kCallFromMain;
      EnableTimer(4);
    }
  } else if (name == QLatin1String("mnuMedal")) {
    if (treeHasNodes()) loud(cmd::frmMedals);
  } else if (name == QLatin1String("mnuRegions")) {
    if (treeHasNodes()) loud(cmd::frmRegions);
  } else if (name == QLatin1String("mnuResTable")) {
    loud(cmd::frmResTable);
  } else if (name == QLatin1String("mnuInfo")) {
    quietRun(cmd::EventInfo);
  } else if (name == QLatin1String("mnuProg")) {
    quietRun(cmd::EventProg);
  } else if (name == QLatin1String("mnuListOfGirls")) {
    quietRun(cmd::ListOfGirls);
  } else if (name == QLatin1String("mnuStProt")) {
    quietRun(cmd::StartProt);
  } else if (name == QLatin1String("mnuJudges")) {
    quietRun(cmd::JudgesTeam);
  } else if (name == QLatin1String("mnuJudgesList")) {
    quietRun(cmd::JudgesTeam_);
  } else if (name == QLatin1String("mnuSvod")) {
    quietRun(cmd::SvodProt);
  } else if (name == QLatin1String("mnuDblank_new")) {
    loud(cmd::frmDblank);
  } else if (name == QLatin1String("mnuScreen")) {
    loud(cmd::frmScreen);
  } else if (name == QLatin1String("mnuCalc")) {
    QString calc;
    // The order is the preference: once a path is found the remaining names are no longer looked
    // up. With kcalc and xcalc both installed and gnome-calculator absent, kcalc is started.
    for (const char* c :
         {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
      if (calc.isEmpty()) calc = QStandardPaths::findExecutable(QString::fromLatin1(c));
    // An empty path stops the test before startProgram is called, so one message covers both a
    // missing calculator and one that did not start.
    if (calc.isEmpty() || !platform::startProgram(calc, {}))
      platform::msgBox(QStringLiteral("Не удалось запустить калькулятор."), platform::Buttons::Ok,
                       platform::Icon::Exclamation, QString(), this);
  } else if (name == QLatin1String("mnuCalendar")) {
    loud(cmd::frmCalendar);
  } else if (name == QLatin1String("mnuWebCam")) {
    loud(cmd::mnuWebCam_Click);
  } else if (name == QLatin1String("mnuCheckUpdates")) {
    mnuCheckUpdates_Click();
  } else if (name == QLatin1String("mnuUnloadEvent")) {
    loud(cmd::frmEventUnload);
  } else if (name == QLatin1String("mnuLoadEvent")) {
    loud(cmd::frmEventLoad);
  } else if (name == QLatin1String("mnuPassword")) {
    loud(cmd::mnuPassword_Click);
  } else if (name == QLatin1String("mnuHelpFilePDF")) {
    loud(cmd::mnuHelpFilePDF_Click);
  } else if (name == QLatin1String("mnuNetManual")) {
    loud(cmd::mnuNetManual_Click);
  } else if (name == QLatin1String("mnuHelpFilePDF_FIN")) {
    loud(cmd::mnuHelpFilePDF_FIN_Click);
  } else if (name == QLatin1String("mnuVideo")) {
    platform::shellOpen(readOr(VideoUrl));
  } else if (name == QLatin1String("mnuAdvice")) {
    // 1: opened from the menu, with the caption "Полезные советы".
    runCommand(cmd::frmAdvice, 1, false, this);
  } else if (name == QLatin1String("mnuSite")) {
    platform::shellOpen(readOr(SiteUrl));
  } else if (name == QLatin1String("mnuFIGdoc")) {
    platform::shellOpen(readOr(RulesUrl));
  } else if (name == QLatin1String("mnuRules")) {
    loud(cmd::frmHelpRes);
  } else if (name == QLatin1String("mnuAbout")) {
    loud(cmd::frmAbout);
  } else if (name == QLatin1String("mnuProgFolder")) {
    // The working folder: where the database and the documents are.
    platform::shellOpen(platform::dataDir());
  }
}

void frmMain::mnuCheckUpdates_Click() { runCommand(cmd::frmCheckUpdates); }

void frmMain::mnuSetCol_Click() { runCommand(cmd::frmSetColumns, 0, false, this); }

void frmMain::mnuBeep_Click() {
  core::PopupHost* host = core::popupHost();
  // Both the host and the item may be absent; then there is no mark to read and the setting is
  // left unchanged.
  QAction* beep = host ? host->item(QStringLiteral("mnuBeep")) : nullptr;
  if (!beep) return;
  // The item is checkable, so choosing it has flipped the mark already.
  keys::write(keys::doBeep, beep->isChecked());
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
  auto& st = core::state();
  try {
    if (key == QLatin1String("New")) {
      NewEvent();
    } else if (key == QLatin1String("Load")) {
      st.ChangeFlow = false;
      runCommand(cmd::LoadGirls);
    } else if (key == QLatin1String("Start")) {
      // With an empty tree the button's picture, the scroll bar and the event are all left alone.
      if (!treeHasNodes()) return;
      QAction* start = action(QStringLiteral("Start"));
      // Picture 12 goes with the checked button and 11 with the released one. The picture and the
      // scroll bar are settled before StartEvent, so the command runs with the toolbar already
      // showing the new state.
      start->setIcon(icons::toolbarPicture(start->isChecked() ? 12 : 11));
      if (!start->isChecked()) FlatScrollBar1->hide();
      runCommand(cmd::StartEvent);
    } else if (key == QLatin1String("tlbDoc")) {
      if (treeHasNodes()) runCommand(cmd::frmAllDoc);
    } else if (key == QLatin1String("tlbResults")) {
      if (treeHasNodes()) EnableTimer(3);
    } else if (key == QLatin1String("tlbExcel")) {
      runCommand(cmd::toExcel);
    } else if (key == QLatin1String("tlbExtFind")) {
      if (treeHasNodes()) {
        st.CallFrom = core::kCallFromMain;
        EnableTimer(4);
      }
    } else if (key == QLatin1String("mnuView")) {
      runCommand(cmd::frmScreen);
    } else if (key == QLatin1String("tlbUpdate")) {
      mnuCheckUpdates_Click();
    }
  } catch (...) {
    // A toolbar command reports its own failures; the toolbar stays usable.
  }
}

void frmMain::tbToolBar_ButtonMenuClick(const QString& itemKey) {
  // The drop-down items stand in the table of every item's procedure.
  const auto& calls = requirements();
  // A key that is not in the table is ignored; otherwise the value found is the name of the
  // command to run.
  const auto it = calls.find(itemKey);
  if (it != calls.end()) runCommand(it.value());
}

bool frmMain::StartPressed() const {
  // The cast only lets a const method call action(); nothing is changed, the checked state is just
  // read.
  return const_cast<frmMain*>(this)->action(QStringLiteral("Start"))->isChecked();
}

void frmMain::ShellOpen(const QString& fileOrUrl) { platform::shellOpen(fileOrUrl); }

void frmMain::PlayBeep() {
  const QString file = platform::programFile(QStringLiteral("Beep.wav"));
  // Tested on every call, so the system beep takes over even if the file disappears after the
  // sound was first played.
  if (!QFileInfo(file).isFile()) {
    QApplication::beep();
    return;
  }
  if (!beep_) {
    // Created at the first use and kept for later calls. The window is its parent, so Qt deletes
    // it together with the window.
    beep_ = new QSoundEffect(this);
    beep_->setSource(QUrl::fromLocalFile(file));
  }
  beep_->play();
}

}  // namespace app
