/*
 * Builds the core::Context through which the schedule code reaches the tree, the database and the
 * program's other procedures. One builder forwards to the main window and the registered commands,
 * the other calls the tree functions directly on objects handed in. A shared helper adds the hooks
 * that need only the tree and the state; it reads both from the context, so it must run after they
 * are set.
 */
#include "schedule/host.h"

#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "tree/competitiontree.h"

namespace cmd = core::cmd;

namespace schedule {

namespace {

void run(const char* name) { core::commands().run(QString::fromLatin1(name)); }

// What both contexts do on their own tree.
void treeHooks(core::Context& c) {
  // The hooks capture these pointers, not `c`: the context is returned by value, and a captured
  // reference to it would dangle.
  QTreeWidget* tv = c.tv;
  core::MainState* st = c.st;
  c.selectedKey = [tv] { return tree::SelectedKey(*tv); };
  c.sortTree = [tv] { tree::SortTree(*tv); };
  c.addNode = [tv, st](const QString& parentKey, const QString& key, const QString& text,
                       int picture, int selectedPicture) -> QTreeWidgetItem* {
    QTreeWidgetItem* parent = tree::FindNode(*tv, parentKey);
    if (!parent) return nullptr;
    // Constructing the item with its parent appends it as the last child and gives the parent
    // ownership.
    auto* n = new QTreeWidgetItem(parent);
    n->setText(0, text);
    n->setData(0, core::kNodeKeyRole, key);
    n->setData(0, core::kNodeTagRole, text);
    tree::setNodePictures(n, picture, selectedPicture, st->iml);
    tree::SetTvForeColor(*tv, st->tvForeColor);
    return n;
  };
}

}  // namespace

core::Context mainContext() {
  core::Context c;
  // Set before the check, so the state is there even when the rest of the context stays empty.
  c.st = &core::state();
  core::MainWindow* w = core::mainWindow();
  if (!w || !core::hasDb()) return c;
  c.tv = w->treeView();
  c.lv = w->listView();
  c.db = []() -> data::Database& { return core::db(); };
  c.owner = w->widget();
  // The window hooks look the main window up at each call, so they do nothing once it is gone.
  c.rebuildTree = [] {
    // BuildTree clears the tree quietly: a clear that told the node click
    // would fill the list for nodes on their way out.
    if (core::MainWindow* m = core::mainWindow()) m->BuildTree();
  };
  c.selectNode = [](const QString& key) {
    core::MainWindow* m = core::mainWindow();
    return m && m->SelectNode(key);
  };
  c.calcGirls = [] {
    if (core::MainWindow* m = core::mainWindow()) m->CalcGirls();
  };
  c.nodeClick = [] {
    if (core::MainWindow* m = core::mainWindow()) m->tvTreeView_NodeClick();
  };
  QTreeWidget* tv = c.tv;
  // Whether the command is registered is tested at each call, so registering it after the context
  // was built still takes effect.
  c.lostFocus = [tv] {
    if (core::commands().has(cmd::tvTreeView_LostFocus))
      run(cmd::tvTreeView_LostFocus);
    else
      tree::BoldSelectedOnly(*tv);
  };
  c.fillTable = [] { run(cmd::FillTable); };
  c.fillFindCombo = [] { run(cmd::FillFindCombo); };
  c.fillLabels = [] { run(cmd::FillLabels); };
  c.calcNumbers = [] { run(cmd::CalcNumbersFlowChange); };
  treeHooks(c);
  return c;
}

// The hooks keep the addresses of all three arguments, which must outlive the context and its
// copies.
core::Context bareContext(QTreeWidget& tv, data::Database& db, core::MainState& st) {
  core::Context c;
  c.tv = &tv;
  c.db = [d = &db]() -> data::Database& { return *d; };
  c.st = &st;
  c.owner = tv.window();
  QTreeWidget* t = &tv;
  data::Database* d = &db;
  core::MainState* s = &st;
  c.rebuildTree = [t, d, s] {
    // Emptied here first, so a repeated rebuild starts from a bare tree.
    t->clear();
    tree::BuildTree(*t, *d, s->tvForeColor, s->iml);
  };
  c.selectNode = [t](const QString& key) { return tree::SelectNode(*t, key); };
  c.calcGirls = [t, d] { tree::CalcGirls(*t, *d); };
  c.lostFocus = [t] { tree::BoldSelectedOnly(*t); };
  treeHooks(c);
  return c;
}

}  // namespace schedule
