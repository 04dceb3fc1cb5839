#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QApplication;

namespace app {

class frmMain;

// The database file of the data folder, or a template to make it from
// (beside it, or the one shipped in the program folder), is there.
bool databasePresent();

// The start procedure: login gate, database path and presence check, the
// main window with its load, Home to the tree, the network window loaded
// hidden, the tips window. `args`: the command line without the program.
struct StartResult {
  bool ended = false;  // the program ends at once with exitCode
  int exitCode = 0;
  std::unique_ptr<frmMain> window;
};
StartResult Main(const QStringList& args);
// What the first screen does not need (the tree's counts of athletes, the
// score panel, the popup menus, the hidden network window) is built right
// after the main window's first paint; startPending() is true until then. finishStart() builds it
// now (tests that look at the program straight after Main).
bool startPending();
void finishStart();

// Application-wide set-up done before Main: settings name, box title,
// translations of the standard buttons, font stand-ins, popup host.
void prepareApplication(QApplication& a);

// The default locale of every window: Russian.
void useRussianLocale();

// Registers the procedures of every subsystem that is part of the build.
void registerSubsystems();

}  // namespace app
