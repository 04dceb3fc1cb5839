#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "platform/dialogs.h"

class QTcpServer;
class QTreeWidget;
class QAction;
class QTreeWidgetItem;
namespace app {
class frmMain;
}
namespace data {
class Database;
}

// The real program started in this process as its main() starts it: every
// subsystem registered, the start procedure run, the real main window shown
// on a database of the test's own. Tests drive it with real mouse events,
// each sent at a place through the window (a covered control fails the
// test), and every window the program opens is looked over as it shows:
// each of its controls in view takes the click at its middle and lies
// inside what the window shows.
//
// The database is the shipped template in a fresh data folder, filled by
// `fill` before the start; settings live in a fresh store (the tips window
// switched off so that the start does not wait on it), and message boxes go
// to `dialogs`.
class RealProgram {
 public:
  // Controls a window keeps covered or out of view by design, as
  // "Window/Control" (see realprogram.cpp).
  static const QStringList& leftOutOfTheLook();

  using Fill = std::function<void(data::Database&)>;
  // Whole: the constructor returns once what follows the first paint has
  // been built too; Shown: straight after the start procedure, before the
  // window has processed anything (the user's quickest click).
  enum class Start { Whole, Shown };
  explicit RealProgram(const Fill& fill = {}, const QStringList& args = {},
                       const std::function<void()>& settings = {}, Start start = Start::Whole);
  ~RealProgram();
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  app::frmMain& main() const { return *started_.window; }
  bool started() const { return started_.window != nullptr; }
  QString dataDir() const { return dir_.filePath(QStringLiteral("data")); }
  QString settingsFile() const { return dir_.filePath(QStringLiteral("settings.ini")); }

  // Closes the main window as the user does (its unload writes the settings).
  void close();

  // The tree node with this node key, or null.
  QTreeWidgetItem* node(const QString& key) const;
  // Presses and releases `button` on the node's text, as the user does, then
  // lets the window process what the click queued.
  void clickNode(const QString& key, Qt::MouseButton button = Qt::LeftButton);
  // Clicks the participant list's row of this entry key, as the user does;
  // false when the list has no such row.
  bool clickListRow(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Opens the main menu titled `title` ("Документы") and clicks its item
  // named `item` ("mnuInfo"), as the user does; false when the menu or the
  // item is missing, hidden or disabled.
  bool clickMenuItem(const QString& title, const QString& item);
  // Clicks `item` in the popup menu that shows it; false when none does.
  static bool clickPopupItem(QAction* item);
  // The same for the popup host's item of this object name ("mnuInfo1").
  static bool clickPopupItem(const QString& item);
  // The caption of a label of the main window by object name ("lblTitle(1)").
  QString label(const QString& name) const;

  platform::ScriptedDialogs dialogs;

 private:
  QTemporaryDir dir_;
  QString oldStore_;
  std::unique_ptr<QObject> look_;  // looks every window over as it shows
  app::StartResult started_;
};

// Left-clicks a list row, right-clicks it and clicks the popup's enabled
// item of this object name; false when the popup shows no such item.
bool clickListMenu(QTreeWidget* lv, QTreeWidgetItem* row, const QString& item);

// A free port, held by `holder`, out of the range the system picks ports
// from by itself: another test's listening or connecting socket cannot take
// it between its release here and the program's start. 0 when none is free.
quint16 portOutsideThePickedRange(QTcpServer& holder);
