/*
 * Drives the participant card frmGirl from outside: builds a group with flows through the shared
 * fixture, opens the card on a tree node and compares its widgets and key fields with the stored
 * rows. A new entry needs only the node; an existing one also needs listRow() before the card is
 * built, because the card takes the entry from the selected list row. The results switch showRes()
 * outlives a card, so tests that want the result frames from the start set it before constructing
 * one.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "cardfixture.h"
#include "core/mainstate.h"
#include "data/database.h"
#include "participants/frmgirl.h"
#include "platform/dialogs.h"
#include "schedule/host.h"
#include "support/builder.h"
#include "support/shots.h"
#include "tree/competitiontree.h"

using namespace participants;

namespace {

using cardtest::Card;
using cardtest::S;
using cardtest::typeText;

TEST_F(Card, NewRhythmicEntryTakesTheGroupOrderUnrotated) {
  // FLOW_V1 to FLOW_V3 hold apparatus codes, so the stored order is 1, 4, 0. The card opens on the
  // second flow, where an order shifted per flow would show up as a different first slot.
  auto g = day.group(S("10:00-11:00 Группа: Юниорки"), support::Sport::Rhythmic,
                     {{"FLOW_V1", 1}, {"FLOW_V2", 4}, {"FLOW_V3", 0}, {"FLOW_VERT", 1}});
  auto f1 = g.flow(S("10:00-10:30 Поток 1"));
  auto f2 = g.flow(S("10:30-11:00 Поток 2"));
  f1.girl(S("Анна"), 1);
  f2.girl(S("Вера"), 2);

  frmGirl card(open(f2.key, discOf(g), true));
  support::shot(card, "frmGirl-new-rhythmic");
  // The flow of the node, fixed.
  EXPECT_EQ(card.ImageCombo3->count(), 2);
  // f2 is the second flow of the group, hence index 1.
  EXPECT_EQ(card.ImageCombo3->currentIndex(), 1);
  EXPECT_FALSE(card.ImageCombo3->isEnabled());
  EXPECT_EQ(card.SubFlowKey, f2.key);
  EXPECT_EQ(card.GroupKey, g.key);
  EXPECT_EQ(card.EventKey, ev.key);
  // Start numbers 1 and 2 are already taken, one in each flow, so the new entry is offered 3.
  EXPECT_EQ(card.NewStartN, 3);

  // Codes 1, 4 and 0 in stored order; the three slots without an apparatus show an empty text.
  EXPECT_EQ(slotTexts(card), (QStringList{S("Скакалка"), S("Булавы"), S("Б.П."), "", "", ""}));
  EXPECT_EQ(card.Combo4->currentText(), S("3 вида"));
  // Three apparatus use slots 0 to 2, so slot 3 is the first closed one.
  EXPECT_FALSE(card.ImageCombo1[3]->isEnabled());
  EXPECT_TRUE(card.Check2->isChecked());
  EXPECT_FALSE(card.Check2->isEnabled());
  EXPECT_EQ(card.Text3->text(), S("Юниорки"));
  EXPECT_EQ(card.Combo5->currentText(), S("10.05.2026"));

  // An individual card: no open member rows, no team buttons.
  EXPECT_EQ(card.windowTitle(), S("Карточка спортсмена "));
  EXPECT_FALSE(card.Text2[0]->isEnabled());
  // isVisibleTo() tells whether the widget would show once the card does, so it works on a card
  // that was never shown; isVisible() would be false for everything here.
  EXPECT_FALSE(card.Command2[0]->isVisibleTo(&card));
  EXPECT_EQ(card.Label1[0]->text(), S("Имя спортсмена"));
  // Filling the widgets while the card is built must not count as an edit, or closing an untouched
  // card would ask about saving.
  EXPECT_FALSE(card.changed());
  EXPECT_FALSE(card.VidChanged);

  // Fewer apparatus clears the dropped slot to none.
  card.Combo4->setCurrentIndex(1);
  // The counts start at one, so index 1 means two apparatus. The handler runs after the index is
  // set because it works from the new choice.
  card.Combo4_Click();
  // The third slot goes from 0 to -1, not to 0, since 0 is itself an apparatus code.
  EXPECT_EQ(card.EntryVids[0], (Order{1, 4, -1, -1, -1, -1}));
  EXPECT_TRUE(card.VidChanged);
}

// Typed grades and years stay as typed; Enter on a text that is an item
// chooses that very item, not the first one beginning with it.
TEST_F(Card, TypedGradesStayAsTyped) {
  // Category 3 gives a team card with open member rows, which is what enables Combo3[0] on the
  // member tab.
  auto g = day.group(S("Группа: Аэробика"), support::Sport::Aerobics, {{"FLOW_AER_CAT", 3}});
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  card.show();
  card.activateWindow();
  // Activation is asynchronous and a line edit gets keyboard focus only in the active window, so
  // the test stops here if the window never becomes active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
  // "1-й" is also the beginning of "1-й юн.", so a completion that jumps to a longer item would be
  // caught by these texts.
  const char* typed[] = {"1-й", "2-й", "3-й", "1-й юн.", "К", "кмс"};
  for (QComboBox* box : {card.Combo1[0], card.Combo3[0]}) {
    ASSERT_TRUE(box->isEnabled());
    // A widget on a hidden tab page cannot take focus; Combo3[0] is on page 1, Combo1[0] on page
    // 0.
    card.SSTab1->setCurrentIndex(box == card.Combo3[0] ? 1 : 0);
    for (const char* t : typed) {
      box->setFocus();
      box->setEditText(QString());
      typeText(box->lineEdit(), S(t));
      EXPECT_EQ(box->currentText(), S(t)) << box->objectName().toStdString();
    }
    box->setFocus();
    // Emptied first, so the keys that follow make up the whole text and are not added to the
    // previous one.
    box->setEditText(QString());
    typeText(box->lineEdit(), S("2-й"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->currentIndex(), box->findText(S("2-й"), Qt::MatchExactly));
    EXPECT_EQ(box->currentText(), S("2-й"));
  }
  card.SSTab1->setCurrentIndex(1);
  card.Combo2[0]->setFocus();
  card.Combo2[0]->setEditText(QString());
  // "20" begins years such as 2010; a box that completed inline would show the full year instead
  // of the two typed digits.
  typeText(card.Combo2[0]->lineEdit(), S("20"));
  EXPECT_EQ(card.Combo2[0]->currentText(), S("20")) << "no year put in";
}

TEST_F(Card, NewEntryFromAGroupTakesItsFirstFlowAndMayChoose) {
  auto g = day.group(S("10:00-11:00 Группа: Дети"));
  auto f1 = g.flow(S("10:00-10:30 Поток 1"));
  g.flow(S("10:30-11:00 Поток 2"));
  // The key is that of the group, not of a flow, so no flow is fixed: the first is preset and the
  // box stays open for a choice.
  frmGirl card(open(g.key, discOf(g), true));
  EXPECT_TRUE(card.ImageCombo3->isEnabled());
  EXPECT_EQ(card.ImageCombo3->currentIndex(), 0);
  EXPECT_EQ(card.SubFlowKey, f1.key);
  card.ImageCombo3->setCurrentIndex(1);
  card.ImageCombo3_Click();
  // FlowKeys runs parallel to the items of the flow box, so item 1 must give the key at position
  // 1.
  EXPECT_EQ(card.SubFlowKey, card.FlowKeys[1]);
}

TEST_F(Card, AerobicsGroupOpensFiveRowsAndLocksTheName) {
  auto g = day.group(S("Группа: Аэробика"), support::Sport::Aerobics, {{"FLOW_AER_CAT", 3}});
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  support::shot(card, "frmGirl-new-aerobics-group");
  // Category 3 opens member rows 0 to 4 of the 15; the rest stay closed.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(card.Text2[size_t(i)]->isEnabled(), i < 5) << i;
  // The name of such a team is made from its members, so the field is locked and holds a hint
  // until they are entered. The window title repeats the field, hint included.
  EXPECT_TRUE(card.Text1[0]->isReadOnly());
  EXPECT_EQ(card.Text1[0]->text(), S("Заполните состав команды на закладке 'Команда'"));
  EXPECT_EQ(card.windowTitle(),
            S("Карточка команды Заполните состав команды на закладке 'Команда'"));
  EXPECT_TRUE(card.Command2[2]->isVisibleTo(&card));
  EXPECT_FALSE(card.Combo1[1]->isEnabled());
}

TEST_F(Card, KataEntryShowsItsStoredResults) {
  auto g = day.group(S("Группа: Ката"), support::Sport::Kata, {{"FLOW_KAT_TYPE", 0}});
  auto f = g.flow(S("Поток 1"));
  auto k = f.girl(S("Иван"), 1,
                  {{"GIRL_KAT", true},
                   {"GIRL_KAT_1_RES", 7},
                   {"GIRL_KAT_2_RES", 7.25},
                   {"GIRL_KAT_F_RES", 0},
                   {"GIRL_KAT_1_2_RES", 14.25},
                   {"GIRL_KAT_1_2_POS", 2},
                   {"GIRL_KAT_F_POS", 0},
                   {"GIRL_CITY", S("Тверь")}});
  // Comes before open(), which passes on the list with this row as the current one.
  listRow(k, f);
  showRes() = 1;
  frmGirl card(open(f.key, discOf(g), false));
  EXPECT_EQ(card.Text1[0]->text(), S("Иван"));
  EXPECT_EQ(card.Text1[1]->text(), S("Тверь"));
  EXPECT_FALSE(card.ImageCombo3->isEnabled());
  EXPECT_TRUE(card.Frame11->isVisibleTo(&card));
  EXPECT_FALSE(card.Frame3->isVisibleTo(&card));
  // One decimal is shown and halves go up: 7.25 gives 7.3 and 14.25 gives 14.3. A stored 0 means
  // no result or place yet and shows as an empty text.
  const QStringList want{S("7.0"), S("7.3"), "", S("14.3"), "2", ""};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(card.Label27[size_t(i)]->text(), want[i]) << i;
  for (QLineEdit* t : card.Text2) EXPECT_FALSE(t->isEnabled());
  // The tab widget hides the pages that are not current, so Frame12 can only count as visible
  // after the switch.
  card.SSTab1->setCurrentIndex(2);
  EXPECT_TRUE(card.Frame12->isVisibleTo(&card));
  support::shot(card, "frmGirl-kata-results");
}

TEST_F(Card, AestheticPerformersFollowTheNamedRows) {
  auto g = day.group(S("Группа: Эстетика"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  auto f = g.flow(S("Поток 1"));
  auto t = f.girl(S("Грация"), 1, {{"GIRL_IS_GROUP", 1}});
  t.team({S("Анна"), S("Вера"), "", S("Дина")},
         {{"TEAM_ACTIVE1", 1}, {"TEAM_ACTIVE2", 0}, {"TEAM_ACTIVE3", 1}, {"TEAM_ACTIVE4", 0}});
  listRow(t, f);
  frmGirl card(open(f.key, discOf(g), false));
  EXPECT_EQ(card.MaxMember, 14);
  EXPECT_FALSE(card.Check6[0]->isHidden());
  EXPECT_FALSE(card.Combo5->isEnabled());
  card.SSTab1->setCurrentIndex(2);
  ASSERT_EQ(card.ListView2->topLevelItemCount(), 3);
  QTreeWidgetItem* third = card.ListView2->topLevelItem(2);
  EXPECT_EQ(third->text(0), "3");
  EXPECT_EQ(third->text(1), S("Дина"));
  // A ticked box on a row without a name is not counted.
  EXPECT_EQ(card.Label21[0]->text(), "3");
  // Only "Анна" is both named and active at this point.
  EXPECT_EQ(card.Label21[1]->text(), "1");
  third->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(card.Check6[3]->isChecked());
  EXPECT_EQ(third->text(4), S("ДА"));
  EXPECT_EQ(card.Label21[1]->text(), "2");
  EXPECT_TRUE(card.changed());
  support::shot(card, "frmGirl-aesthetic-performers");
}

TEST_F(Card, ClosingWithChangesAsksAndRemembersTheResultsSwitch) {
  auto g = day.group(S("Группа: Дети"));
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  card.show();
  // SetUp() switched the results off, so this is the height of the card without them.
  const int hidden = card.height();
  card.Check5->setChecked(true);
  EXPECT_GT(card.height(), hidden);
  EXPECT_TRUE(card.Frame3->isVisible());
  EXPECT_EQ(card.Check5->toolTip(), S("Скрыть результаты"));
  card.setChanged();
  // The reply is laid down before close(), since the question is asked inside that call.
  dialogs.answer(platform::Answer::Cancel);
  card.close();
  EXPECT_TRUE(card.isVisible());
  EXPECT_EQ(dialogs.messages(), QStringList{S("Данные изменены, сохранить исправления?")});
  EXPECT_EQ(showRes(), 1) << "remembered also when the closing was cancelled";
  dialogs.answer(platform::Answer::No);
  card.close();
  EXPECT_FALSE(card.isVisible());
}

}  // namespace

namespace {

TEST_F(Card, ResultsOfFitnessTestsAndAerobics) {
  showRes() = 1;
  {
    auto g =
        day.group(S("Группа: ОФП"), support::Sport::Fitness,
                  {{"FLOW_OFP_N", 2}, {"FLOW_OFP_EX1", S("Бег")}, {"FLOW_OFP_EX2", S("Шпагат")}});
    auto f = g.flow(S("Поток 1"));
    auto e = f.girl(S("Анна"), 1,
                    {{"GIRL_OFP", true},
                     {"GIRL_RESULT_OFP1", 8.5},
                     {"GIRL_RESULT_OFP2", 0},
                     {"GIRL_RESULT", 8.5},
                     {"GIRL_POS", 1}});
    listRow(e, f);
    frmGirl card(open(f.key, discOf(g), false));
    EXPECT_TRUE(card.Frame5->isVisibleTo(&card));
    EXPECT_FALSE(card.Frame3->isVisibleTo(&card));
    ASSERT_EQ(card.ListView1->topLevelItemCount(), 2);
    // This list formats numbers by the system locale, so the expected text is built the same way
    // and the test holds with either decimal separator.
    EXPECT_EQ(card.ListView1->topLevelItem(0)->text(1), QLocale::system().toString(8.5, 'f', 1));
    EXPECT_EQ(card.ListView1->topLevelItem(1)->text(1), "");
    EXPECT_EQ(card.List1->count(), 2);
    EXPECT_EQ(card.List1->item(1)->text(), S("Шпагат"));
    EXPECT_EQ(card.Label15[2]->text(), "1");
    EXPECT_EQ(card.layoutInUse().icon, (IconRef{IconRef::List, 15}));
    card.SSTab1->setCurrentIndex(2);
    EXPECT_TRUE(card.Frame6->isVisibleTo(&card));
  }
  // The first card went out of scope with its block, so nothing still reads the row deleted here.
  lv.clear();
  {
    auto g = day.group(S("Группа: Аэробика"), support::Sport::Aerobics, {{"FLOW_AER_CAT", 1}});
    auto f = g.flow(S("Поток 1"));
    // The mark "1,5" is stored as text with a comma and must still be read as 1.5.
    auto e = f.girl(S("Пара"), 1,
                    {{"GIRL_AER", true},
                     {"GIRL_RESULT_AER_E", 8.2},
                     {"GIRL_RESULT_AER_A", 0},
                     {"GIRL_RESULT_AER_D", "1,5"},
                     {"GIRL_PENALTY_AER", 0.5},
                     {"GIRL_RESULT_AER", 17.2},
                     {"GIRL_POS", 3},
                     {"GIRL_IS_GROUP", 1}});
    e.team({S("Анна"), ""});
    listRow(e, f);
    frmGirl card(open(f.key, discOf(g), false));
    EXPECT_TRUE(card.Frame9->isVisibleTo(&card));
    // Marks show three decimals and the penalty two; the zero mark is left empty.
    const QStringList want{S("8.200"), "", S("1.500"), S("0.50"), S("17.200"), "3"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(card.Label24[size_t(i)]->text(), want[i]) << i;
    // The pair's two member rows, the empty one as an empty line.
    ASSERT_EQ(card.List2->count(), 2);
    EXPECT_EQ(card.List2->item(0)->text(), S("Анна"));
    EXPECT_EQ(card.List2->item(1)->text(), "");
  }
}

TEST_F(Card, ArtisticCardShowsOutOfCompetitionAndItsApparatusRows) {
  auto g = day.group(S("Группа: Спортивная"), support::Sport::Artistic,
                     {{"FLOW_ART_MAN", false}, {"FLOW_ART_GRADE_NUMBER", 0}});
  auto f = g.flow(S("Поток 1"));
  frmGirl card(open(f.key, discOf(g), true));
  EXPECT_FALSE(card.Check7->isHidden());
  EXPECT_FALSE(card.Combo4->isEnabled());
  // FLOW_ART_MAN is false, so the result rows carry the women's names; four are used and row 4 is
  // blank.
  EXPECT_EQ(card.ResultRowName[1]->text(), S("Разновысокие брусья"));
  EXPECT_EQ(card.ResultRowName[4]->text(), "");
  // The choice list is the rhythmic one although the result rows are artistic: item 2 is code 1.
  EXPECT_EQ(card.ImageCombo1[0]->itemText(2), S("Скакалка"));
  EXPECT_EQ(card.layoutInUse().icon, (IconRef{IconRef::Tree, 40}));
  card.SSTab1->setCurrentIndex(2);
  EXPECT_TRUE(card.Frame13->isVisibleTo(&card));
}

}  // namespace
