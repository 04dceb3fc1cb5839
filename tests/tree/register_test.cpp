/*
 * Drives the tree's registered commands through a fake main window on a small database. The rows
 * are written first, then the database goes to core, the state is reset and the commands are
 * registered; only then can the window's overrides work, because they run their procedures by
 * name. The test builds the tree and the list, then moves from an artistic flow to a men's flow,
 * back again by the find, and on to a day. After each move it checks the controls, the shared core
 * state or both.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "support/fakemain.h"

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/settingkeys.h"
#include "fixture.h"
#include "platform/settings.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"
#include "tree/register.h"

using namespace tree;
using data::Table;

namespace {

// The controls of the main window that the tree's procedures work on.
class FakeMain : public FakeMainBase {
 public:
  // The base's window exists before these initialisers run and, as the Qt parent, deletes the
  // widgets, so nothing here frees them.
  QTreeWidget* lv = new QTreeWidget(&window);
  QLineEdit* text5 = new QLineEdit(&window);
  QComboBox* combo1 = new QComboBox(&window);
  QLabel* title0 = new QLabel(&window);
  QLabel* title1 = new QLabel(&window);
  QWidget* picture39 = new QWidget(&window);
  QWidget* splitter = new QWidget(&window);
  int sized = 0;

  // Only the list is handed out by an override. The other controls are told apart by object name,
  // so a name changed here would hide its control from a lookup by name.
  FakeMain() {
    text5->setObjectName("Text5");
    combo1->setObjectName("Combo1");
    title0->setObjectName("lblTitle(0)");
    title1->setObjectName("lblTitle(1)");
    picture39->setObjectName("Picture39");
    splitter->setObjectName("imgSplitter");
  }

  void tvTreeView_NodeClick() override { core::commands().run("tvTreeView_NodeClick"); }
  void BuildTree() override { core::commands().run("BuildTree"); }
  void FillTable() override { core::commands().run("FillTable"); }
  void CalcGirls() override { core::commands().run("CalcGirls"); }
  void FillFindCombo() override { core::commands().run("FillFindCombo"); }
  void SetGirlToolTip() override { core::commands().run("SetGirlToolTip"); }
  void SizeControls(int) override { ++sized; }
  QTreeWidget* listView() override { return lv; }
  void BuildList() override { core::commands().run("BuildList"); }
};

TEST(Registered, NodeClickFillsTheListForTheGroupsDiscipline) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Кубок"));
  const auto day = f.day(ev, QStringLiteral("1-й день"));
  const auto men = f.group(day, QStringLiteral("10:00-11:00 Группа: Юноши"),
                           {{"FLOW_MAN", true}, {"FLOW_MAN_CAT", 1}, {"FLOW_AER", false}});
  const auto art = f.group(day, QStringLiteral("11:00-12:00 Группа: МС"),
                           {{"FLOW_ART", true}, {"FLOW_ART_MAN", false}});
  const auto fl = f.flow(men, QStringLiteral("Поток 1"));
  const auto fa = f.flow(art, QStringLiteral("Поток 1"));
  f.girl(fl, QStringLiteral("Петров Иван"), 1, {{"GIRL_IS_GROUP", 0}});
  f.girl(fa, QStringLiteral("Петрова Ира"), 1);
  core::setDb(f.release());
  core::state() = core::MainState{};
  tree::registerCommands(core::commands());
  FakeMain w;
  // Drops any stored ColPos value, so that one left by an earlier run cannot affect the list built
  // below.
  platform::settings::remove(core::keys::ColPos.name);

  w.BuildTree();
  w.BuildList();
  ASSERT_EQ(w.lv->columnCount(), kColumnCount);
  ASSERT_TRUE(w.SelectNode(fa.key));
  w.tvTreeView_NodeClick();
  EXPECT_TRUE(core::state().ART);
  EXPECT_EQ(w.lv->headerItem()->text(colV1), QStringLiteral("Опорный"));
  ASSERT_EQ(w.lv->topLevelItemCount(), 1);
  EXPECT_EQ(w.title0->text(), QStringLiteral("Кубок"));
  EXPECT_EQ(w.title1->text(),
            QStringLiteral("Список спортсменов: 11:00-12:00 Группа: МС \\ Поток 1"));
  // isVisibleTo asks whether the widget would show if the window did, so the check works although
  // the test shows no window.
  EXPECT_FALSE(w.picture39->isVisibleTo(&w.window));
  // The competition's names are read when the find box is first used.
  w.text5->setText(QStringLiteral("петров"));
  // No command is run here: the change of text alone has to fill the box. Both names contain
  // "петров" once case is ignored, hence 2.
  EXPECT_EQ(w.combo1->count(), 2);
  EXPECT_EQ(w.combo1->currentText(), QStringLiteral("Петров Иван"));

  ASSERT_TRUE(w.SelectNode(fl.key));
  w.tvTreeView_NodeClick();
  EXPECT_FALSE(core::state().ART);
  EXPECT_TRUE(core::state().MAN);
  EXPECT_EQ(core::state().MAN_CAT, 1);
  EXPECT_EQ(w.lv->headerItem()->text(colV1), QStringLiteral("Б/П"));
  EXPECT_EQ(w.lv->headerItem()->text(colFlowName), QStringLiteral("Поток"));
  ASSERT_EQ(w.lv->topLevelItemCount(), 1);
  EXPECT_EQ(rowPicture(w.lv->topLevelItem(0)), 47);  // men's mixed pairs
  // The card lives in the list's tooltip window.
  bool tipShown = false;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<QLabel*>(top); l && l->objectName() == QStringLiteral("cToolTip"))
      tipShown = tipShown || l->text().contains(QStringLiteral("Команда: Петров Иван"));
  EXPECT_TRUE(tipShown);

  // The find jumps back to the artistic flow.
  w.text5->setText(QStringLiteral("ира"));
  // "ира" occurs in "Петрова Ира" but not in "Петров Иван", so the one match lies in the artistic
  // flow.
  core::commands().run("Command2_Click");
  EXPECT_EQ(w.SelectedKey(), fa.key);
  EXPECT_TRUE(core::state().ART);
  EXPECT_GE(w.sized, 3);

  ASSERT_TRUE(w.SelectNode(day.key));
  w.tvTreeView_NodeClick();
  EXPECT_EQ(w.lv->topLevelItemCount(), 0);
  EXPECT_TRUE(w.picture39->isVisibleTo(&w.window));
  core::closeDb();
}

}  // namespace
