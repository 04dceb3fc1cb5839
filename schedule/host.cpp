#include "schedule/host.h"

#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"

namespace cmd = core::cmd;

namespace schedule {

namespace {
void run(const char* name) { core::commands().run(QString::fromLatin1(name)); }
}  // namespace

QString Host::selectedKey() const { return tv ? tree::SelectedKey(*tv) : QString(); }

void Host::rebuildTree() {
  if (main) {
    if (core::MainWindow* w = core::mainWindow()) {
      w->treeView()->clear();
      w->BuildTree();
      return;
    }
  }
  tv->clear();
  tree::BuildTree(*tv, *db, st->tvForeColor, st->iml);
}

bool Host::selectNode(const QString& key) {
  if (main)
    if (core::MainWindow* w = core::mainWindow()) return w->SelectNode(key);
  return tree::SelectNode(*tv, key);
}

void Host::calcGirls() {
  if (main)
    if (core::MainWindow* w = core::mainWindow()) return w->CalcGirls();
  tree::CalcGirls(*tv, *db);
}

void Host::nodeClick() {
  if (main)
    if (core::MainWindow* w = core::mainWindow()) w->tvTreeView_NodeClick();
}

void Host::fillLabels() {
  if (main) run(cmd::FillLabels);
}

void Host::lostFocus() {
  if (main && core::commands().has(cmd::tvTreeView_LostFocus)) return run(cmd::tvTreeView_LostFocus);
  tree::BoldSelectedOnly(*tv);
}

void Host::sortTree() { tree::SortTree(*tv); }

void Host::timeControll() {
  tree::TreeContext c = context();
  schedule::TimeControll(c);
}

void Host::sfNumeration() {
  tree::TreeContext c = context();
  tree::sfNumeration(c);
}

void Host::calcNumbers() {
  if (main) run(cmd::CalcNumbersFlowChange);
}

QTreeWidgetItem* Host::addNode(const QString& parentKey, const QString& key, const QString& text, int picture,
                               int selectedPicture) {
  QTreeWidgetItem* parent = tree::FindNode(*tv, parentKey);
  if (!parent) return nullptr;
  auto* n = new QTreeWidgetItem(parent);
  n->setText(0, text);
  n->setData(0, core::kNodeKeyRole, key);
  n->setData(0, core::kNodeTagRole, text);
  tree::setNodePictures(n, picture, selectedPicture, st->iml);
  tree::SetTvForeColor(*tv, st->tvForeColor);
  return n;
}

tree::TreeContext Host::context() {
  tree::TreeContext c;
  c.tv = tv;
  c.db = [d = db]() -> data::Database& { return *d; };
  c.st = st;
  c.owner = owner;
  if (main) {
    auto r = [](const char* n) { return [n] { run(n); }; };
    c.nodeClick = r(cmd::tvTreeView_NodeClick);
    c.fillTable = r(cmd::FillTable);
    c.calcGirls = r(cmd::CalcGirls);
    c.fillFindCombo = r(cmd::FillFindCombo);
    c.fillLabels = r(cmd::FillLabels);
    if (core::MainWindow* w = core::mainWindow()) c.lv = w->listView();
  } else {
    c.calcGirls = [t = tv, d = db] { tree::CalcGirls(*t, *d); };
  }
  return c;
}

Host mainHost() {
  Host h;
  h.st = &core::state();
  h.main = true;
  core::MainWindow* w = core::mainWindow();
  if (w && core::hasDb()) {
    h.tv = w->treeView();
    h.db = &core::db();
    h.owner = w->widget();
  }
  return h;
}

Host bareHost(QTreeWidget& tv, data::Database& db, core::MainState& st) {
  Host h;
  h.tv = &tv;
  h.db = &db;
  h.st = &st;
  h.owner = tv.window();
  return h;
}

}  // namespace schedule
