#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

// Procedures and windows of the subsystems that the main window's menus,
// toolbar, deferred-show timers and the popup host call by name. A subsystem
// registers its procedures here (`registerSubsystems()` in app/startup.cpp
// calls each subsystem's registration); a command whose procedure is not registered is shown
// disabled and does nothing.
//
// Every name is declared in core/commandids.h (cmd::LoadGirls ...); using a
// name that is not declared there is a fault (platform::reportFault), which
// fails the test that does it. Names are those of the procedures and
// windows they stand for:
// "LoadGirls", "toExcel", "StartEvent", "CheckUPD"; a window opener is the
// window's name ("frmResults" shows it modally); procedures of a window other
// than the main window carry its name ("frmEvent.mnuAddJ_Click"), and the
// main window's procedures forwarded from the popup host carry "frmMain."
// ("frmMain.mnuEditEvent_Click").
//
// What the main window runs: the load's "BuildTree", "BuildList",
// "CalcGirls", "FillFindCombo", "CalcNumbersFlowChange" (after an upgrade,
// on the selected flow's group), "HookMouseWheel", "CheckUPD"; the node click
// "tvTreeView_NodeClick"; the deferred-show windows "frmEvent", "frmList",
// "frmResults", "frmFind", "frmFlow"; the menu's and toolbar's windows and
// procedures (see the main window's requirement table); the buttons
// "Command2_Click" (find), "Command4_Click" (arg 0 down, 1 up),
// "Command5_Click" (network button); the start's "frmWinsock.Load" (load the
// network window hidden) and "frmAdvice" (arg 0 at start, 1 from the menu);
// the shutdown's "ReleaseToolTip"; the score panel's layout calls
// "Check1_Click", "Marker" (arg: the row), "OFP_Format" ... "ART_Format",
// "FormatTable" (arg: the apparatus item). The start-up login is the query
// "frmLogin".
namespace core {

class Commands {
 public:
  using Fn = std::function<void(int arg)>;

  // Registers (or replaces) a procedure; an empty function removes it.
  void set(const QString& name, Fn fn);
  void set(const QString& name, std::function<void()> fn);
  void remove(const QString& name);
  bool has(const QString& name) const;
  // Runs the procedure with `arg`; false when none is registered (a
  // subsystem not built yet).
  bool run(const QString& name, int arg = 0) const;
  QStringList names() const;

  // Procedures that answer yes or no (the start-up login: "frmLogin" shows
  // the login window and answers its OK flag).
  void setQuery(const QString& name, std::function<bool()> fn);
  bool hasQuery(const QString& name) const;
  // The answer, or `fallback` when none is registered.
  bool ask(const QString& name, bool fallback) const;

  // Called after every change, so menus can follow what became available.
  void setChangeListener(std::function<void()> fn) { listener_ = std::move(fn); }

 private:
  std::map<QString, Fn> fns_;
  std::map<QString, std::function<bool()>> queries_;
  std::function<void()> listener_;
};

Commands& commands();

}  // namespace core
