#pragma once

#include <QTreeWidget>
#include <QWidget>

#include "core/app.h"
#include "core/discipline.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/records.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

// A stand-in main window for tests of windows that call the main window:
// a tree and nothing else; a test overrides what it watches.
class FakeMainBase : public core::MainWindow {
 public:
  QWidget window;
  QTreeWidget* tv = new QTreeWidget(&window);

  FakeMainBase() { core::setMain(this); }
  ~FakeMainBase() override { core::setMain(nullptr); }

  QWidget* widget() override { return &window; }
  void tvTreeView_NodeClick() override {}
  void BuildTree() override {}
  void FillTable() override {}
  void CalcGirls() override {}
  bool SelectNode(const QString& key) override { return tree::SelectNode(*tv, key); }
  QString SelectedKey() const override { return tree::SelectedKey(*tv); }
  void FillFindCombo() override {}
  void SetGirlToolTip() override {}
  void SizeControls(int) override {}
  void SizeControlsV() override {}
  void PlayBeep() override {}
  void tbToolBar_ButtonClick(const QString&) override {}
  void ShellOpen(const QString&) override {}
  QTreeWidget* treeView() override { return tv; }
  QTreeWidget* listView() override { return nullptr; }
  QWidget* scorePanel() override { return nullptr; }
  void BuildList() override {}
  void EnableTimer(int) override {}
  bool TimerEnabled(int) const override { return false; }
  bool StartPressed() const override { return false; }
  void SetUpdatesAvailable(bool) override {}
  QAction* action(const QString&) override { return nullptr; }
};

// The main window as a card sees it: the tree built from the database and
// a count of node clicks.
class TreeFakeMain : public FakeMainBase {
 public:
  int clicks = 0;
  void tvTreeView_NodeClick() override { ++clicks; }
  void BuildTree() override { tree::BuildTree(*tv, core::db(), 0, 1); }
  void CalcGirls() override { tree::CalcGirls(*tv, core::db()); }
};

// The main window as the score panel sees it: a tree, a participant list and
// the frame the panel is built in.
class PanelFakeMain : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  QWidget* p1 = new QWidget(&window);
  QTreeWidget* listView() override { return lv; }
  QWidget* scorePanel() override { return p1; }

  // The group selected in a fresh tree, its discipline the current one and
  // its list filled, as the node selection leaves them; false when the
  // tree has no such group.
  bool showGroup(const QString& group, const QString& day) {
    core::state() = core::MainState();
    tree::BuildTree(*tv, core::db(), 0, 1);
    if (!tree::SelectNode(*tv, group)) return false;
    const auto g = core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, group));
    if (!g) return false;
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
    tree::BuildList(*lv, core::state());
    tree::FillTable(*lv, core::db(), group, day, core::state());
    return true;
  }
};
