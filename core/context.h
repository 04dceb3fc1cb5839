#pragma once

#include <QString>
#include <functional>
#include <utility>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace data {
class Database;
}

namespace core {

struct MainState;

// A procedure a card or a command runs afterwards; one that is not set
// does nothing and gives the default result.
template <class Sig>
class Hook;
template <class R, class... A>
class Hook<R(A...)> : public std::function<R(A...)> {
 public:
  using std::function<R(A...)>::function;
  using std::function<R(A...)>::operator=;
  R operator()(A... a) const {
    if (!*this) return R();
    return std::function<R(A...)>::operator()(std::forward<A>(a)...);
  }
};

// What a card or a tree command reaches of the program: the tree and the
// participant list, the database, the main window's state, the owner of its
// message boxes, and the main window's procedures it runs after a change. In
// the program they go to the main window; a window tested on its own gets
// bare widgets on which the tree's own functions stand in.
struct Context {
  QTreeWidget* tv = nullptr;
  QTreeWidget* lv = nullptr;
  std::function<data::Database&()> db;  // empty without data
  MainState* st = nullptr;
  QWidget* owner = nullptr;  // parent of the message boxes (main window: captions Label7, Label37)

  data::Database& database() const { return db(); }

  // ---- the tree
  Hook<QString()> selectedKey;            // key of the tree's selected node
  Hook<bool(const QString&)> selectNode;  // false when there is no such node
  Hook<void()> rebuildTree;               // clear and build again
  Hook<void()> sortTree;
  Hook<void()> lostFocus;  // bold on the selected node
  // Adds a child node under a parent key with the tree's look (key, text,
  // picture, selected picture); nullptr when the parent has no node.
  Hook<QTreeWidgetItem*(const QString&, const QString&, const QString&, int, int)> addNode;
  // ---- what runs after a change
  Hook<void()> nodeClick;                         // the node selection of the selected node
  Hook<void()> fillTable;                         // refill the list for the selected node
  Hook<void()> calcGirls;                         // node captions with counts
  Hook<void()> fillFindCombo;                     // the find box's names
  Hook<void()> timeControll;                      // the schedule recomputation
  Hook<void()> calcNumbers;                       // start numbers of the selected group
  Hook<void()> fillLabels;                        // the score panel
  Hook<void(QTreeWidgetItem*)> listCheckChanged;  // a row's box was set
};

}  // namespace core
