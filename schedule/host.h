#pragma once

#include <QString>
#include <functional>

#include "tree/treecommands.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace core {
struct MainState;
}
namespace data {
class Database;
}

// What the schedule windows ask of the main window: its tree, database and
// state, and the procedures they run after a save. In the program it is the
// main window; a window tested on its own gets a bare tree, on which the
// tree's own functions stand in.
namespace schedule {

struct Host {
  QTreeWidget* tv = nullptr;
  data::Database* db = nullptr;
  core::MainState* st = nullptr;
  QWidget* owner = nullptr;  // main window (captions Label7, Label37)
  bool main = false;         // the procedures go to core::mainWindow()

  data::Database& database() const { return *db; }
  QString selectedKey() const;
  void rebuildTree();  // clear and build again
  bool selectNode(const QString& key);
  void calcGirls();
  void nodeClick();
  void fillLabels();
  void lostFocus();  // bold on the selected node
  void sortTree();
  void timeControll();
  void sfNumeration();
  void calcNumbers();  // start numbers of the selected flow's group
  // Adds a child node under `parentKey` with the tree's look; nullptr when
  // the parent has no node.
  QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text, int picture,
                           int selectedPicture);
  tree::TreeContext context();
};

// The main window's host; db and tv are null without a main window or data.
Host mainHost();
Host bareHost(QTreeWidget& tv, data::Database& db, core::MainState& st);

}  // namespace schedule
