/*
 * Runs the team member import from a team's card through to the result: a workbook is written to a
 * temporary directory, a card is opened on a team entry, and the import window is driven from a
 * queued callback. open() has to come first, since it builds the tree, the discipline and the list
 * row the card starts from. load() then clicks through the import, and the tests read the outcome
 * off the card's own fields. One test has a limit of 15 members, the other a duet's limit of 2.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "data/database.h"
#include "groups/import/frmopengroupfile.h"
#include "groups/importfixture.h"
#include "participants/frmgirl.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "schedule/host.h"
#include "support/builder.h"
#include "tree/competitiontree.h"

using namespace participants;
using importfixture::S;
using platform::Answer;

namespace {

// The team member import run from the participant card of the tree.
struct MemberImport : ::testing::Test {
  support::Builder b;
  support::Node day = b.event(S("Кубок")).day(S("1-й день"), {{"DATE_VALUE", "10.05.2026"}});
  core::MainState st;
  QTreeWidget tv, lv;
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  QString oldStore, book;

  void SetUp() override {
    // The store path outlives a single test, so the old one is kept here and put back in TearDown.
    oldStore = platform::settings::storeFile();
    platform::settings::setStoreFile(dir.filePath("s.ini"));
    lv.setColumnCount(26);
    book = dir.filePath("list.xlsx");
    importfixture::writeListBook(book);
  }
  void TearDown() override { platform::settings::setStoreFile(oldStore); }
  core::Context open(const support::Node& group, const support::Node& flow,
                     const support::Node& girl) {
    tree::BuildTree(tv, b.database(), 0, 2);
    EXPECT_TRUE(tree::SelectNode(tv, flow.key));
    // The discipline is read from the group's row, which lies in FLOWS, although the node selected
    // in the tree is the flow.
    st.setDiscipline(core::Discipline::fromFlow(
        *b.database().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, group.key))));
    st.AddGirl = false;
    auto* it = new QTreeWidgetItem(&lv);
    it->setText(0, girl.row().text("GIRL_NAME"));
    it->setText(9, girl.key);
    it->setText(24, S("Поток 1"));
    it->setText(25, flow.key);
    lv.setCurrentItem(it);
    core::Context c = schedule::bareContext(tv, b.database(), st);
    c.lv = &lv;
    return c;
  }
  // Loads the member sheet of the fixture through the card's button.
  void load(frmGirl& card, int expectLimit) {
    // Queued before the click, because the click returns only after the import window has closed.
    // The callback runs inside that window's event loop; placed after the click it would find no
    // window to drive.
    QTimer::singleShot(0, [this, expectLimit] {
      auto* w = core::Card::current<groups::frmOpenGroupFile>();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->limit(), expectLimit);
      w->openWorkbook(book);
      w->Combo1->setCurrentIndex(2);
      w->Preview();
      w->Command1[0]->click();
    });
    card.Command2[0]->click();
  }
};

TEST_F(MemberImport, AestheticMembersPerformAndTheTableIsRebuilt) {
  auto g = day.group(S("Группа: Эстетика"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  auto f = g.flow(S("Поток 1"));
  auto t = f.girl(S("Грация"), 1, {{"GIRL_IS_GROUP", 1}});
  QStringList old;
  for (int i = 1; i <= 9; ++i) old << S("Прежняя %1").arg(i);
  // Nine old members against seven imported ones leave two rows over. The mark on the ninth shows
  // that clearing reaches the check box as well as the name.
  t.team(old, {{"TEAM_ACTIVE9", 1}});
  frmGirl card(open(g, f, t));
  ASSERT_EQ(card.Text2[8]->text(), S("Прежняя 9"));
  load(card, 15);
  EXPECT_EQ(dialogs.messages().last(), S("Загрузка завершена. Загружено спортсменов: 7"));
  EXPECT_EQ(card.Text2[0]->text(), S("Участница 1"));
  EXPECT_EQ(card.Combo2[1]->currentText(), S("12.05.2013"));
  EXPECT_TRUE(card.Check6[6]->isChecked());
  // Rows the load cleared lose their mark.
  EXPECT_EQ(card.Text2[8]->text(), QString());
  EXPECT_FALSE(card.Check6[8]->isChecked());
  EXPECT_EQ(card.ListView2->topLevelItemCount(), 7);
}

TEST_F(MemberImport, ADuetTakesTwoMembers) {
  auto g = day.group(S("Группа: Дуэты"), support::Sport::Rhythmic,
                     {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
  auto f = g.flow(S("Поток 1"));
  auto t = f.girl(S("Дуэт"), 1, {{"GIRL_IS_GROUP", 1}});
  t.team({S("Анна"), S("Вера")});
  frmGirl card(open(g, f, t));
  dialogs.answer(Answer::Yes);  // seven ticked, two taken
  load(card, 2);
  EXPECT_TRUE(dialogs.messages().contains(
      S("Отмечено 7 спортсменов. Будут загружены только первые 2! Продолжить?")));
  EXPECT_EQ(card.Text2[1]->text(), S("Участница 2"));
  // Index 2 is the first row past the limit of two, so the third ticked member must not reach it.
  EXPECT_EQ(card.Text2[2]->text(), QString());
}

}  // namespace
