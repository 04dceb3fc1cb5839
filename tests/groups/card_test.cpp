/*
 * Drives the group card frmFlow without user input, from loading a stored group to saving it back.
 * Each test writes a group through the Competition fixture, puts its key into the shared main
 * state and only then constructs the card, which reads that key. The tests change the card's
 * widgets or call its handlers, compare the rebuilt name, years and duration, and after SaveFlow
 * read the rows again or compare table snapshots. Message boxes and input boxes go through
 * scripted dialogs, so answers must be queued before the call that asks.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "support/fakemain.h"

#include "core/commands.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "fixture.h"
#include "groups/frmflow.h"
#include "groups/register.h"
#include "platform/dialogs.h"
#include "support/shots.h"
#include "tree/competitiontree.h"

using namespace groups;
using data::Table;
using grtest::yr;
using platform::Answer;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using FakeMain = TreeFakeMain;

// Gives each test an empty in-memory database, a reset main state and a fresh competition, so
// nothing a card writes into the shared state reaches the next test.
struct CardTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  std::unique_ptr<grtest::Competition> comp;
  void SetUp() override {
    core::setDb(data::Database::createInMemory());
    core::state() = core::MainState{};
    comp = std::make_unique<grtest::Competition>();
  }
  void TearDown() override {
    // The competition is dropped while the database it was built on is still open.
    comp.reset();
    core::closeDb();
  }
  data::Database& db() { return core::db(); }
  // Does not create the card: it sets what the frmFlow constructor will read, so it has to run
  // before the card is declared. AddFlow false marks the key as that of an existing group.
  void open(const data::NewRow& g) {
    core::state().AddFlow = false;
    core::state().CurKey = g.key;
  }
  // Fetches the stored row afresh, so call it after the save whose result is wanted. The key must
  // exist, since the result is dereferenced unchecked.
  data::Row row(const QString& key) {
    return *db().first(Table::FLOWS, data::keyIs(Table::FLOWS, key));
  }
  // Collects the six apparatus numbers of every entry below the group, across its flows and in
  // start order, so a whole rotation compares with one list.
  std::vector<std::array<qint64, 6>> apparatus(const QString& groupFullKey) {
    std::vector<std::array<qint64, 6>> out;
    for (const data::Row& g :
         db().select(Table::GIRLS, data::branchOf(Table::GIRLS, groupFullKey), "GIRL_START_N")) {
      std::array<qint64, 6> a;
      for (int k = 0; k < 6; ++k) a[size_t(k)] = g.integer(QStringLiteral("GIRL_V%1").arg(k + 1));
      out.push_back(a);
    }
    return out;
  }

  // A rhythmic group of two flows (3 and 2 entries): "Девочки (8 лет)",
  // subgroup A, "2 вида" with "Б.П.", order Б.П., Обруч, Мяч, rotation on.
  data::NewRow rhythmicGroup() {
    const QString name = S("Девочки (8 лет), A, 2-й юн, Б.П.+2 вида");
    // The stored times agree with what the card computes: 3 × 3 × 90 s is 13.5 minutes, taken as
    // 15, and 2 × 3 × 90 s is 9, taken as 10, so 25 in all. Saving an unchanged card can therefore
    // be expected to alter nothing.
    auto g = comp->group(name,
                         {{"FLOW_AGE_GROUP_NUM", 2},
                          {"FLOW_AGE_GROUP_NAME", S("Девочки (8 лет)")},
                          {"FLOW_STEP_NUM", 2},
                          {"FLOW_CATEGORY", S("2-й юн")},
                          {"FLOW_LETTER", "A"},
                          {"FLOW_VID", S("2 вида")},
                          {"FLOW_WA", "1"},
                          {"FLOW_EX", 3},
                          {"FLOW_V1", 0},
                          {"FLOW_V2", 2},
                          {"FLOW_V3", 3},
                          {"FLOW_VERT", 1},
                          {"FLOW_SEC", 90},
                          {"FLOW_AGE_FROM", "2016"},
                          {"FLOW_AGE_TO", "2016"}},
                         nullptr, "09:00", "09:25");
    auto f1 = comp->flow(g, S("Поток 1"));
    auto f2 = comp->flow(g, S("Поток 2"));
    // Each line is the group's order 0, 2, 3 turned one place further. The second flow begins at
    // the first line again, as the rotation restarts in every flow.
    const int rot[3][3] = {{0, 2, 3}, {2, 3, 0}, {3, 0, 2}};
    // Start numbers run on through both flows, so sorting by them lists flow 1 before flow 2.
    int n = 1;
    for (int i = 0; i < 3; ++i)
      comp->girl(f1, QStringLiteral("A%1").arg(i), n++,
                 {{"GIRL_V1", rot[i][0]},
                  {"GIRL_V2", rot[i][1]},
                  {"GIRL_V3", rot[i][2]},
                  {"GIRL_V4", -1},
                  {"GIRL_V5", -1},
                  {"GIRL_V6", -1}});
    for (int i = 0; i < 2; ++i)
      comp->girl(f2, QStringLiteral("B%1").arg(i), n++,
                 {{"GIRL_V1", rot[i][0]},
                  {"GIRL_V2", rot[i][1]},
                  {"GIRL_V3", rot[i][2]},
                  {"GIRL_V4", -1},
                  {"GIRL_V5", -1},
                  {"GIRL_V6", -1}});
    return g;
  }

  // An individual final for girls of 9 to 11. Its coefficient 1.75 is none of the values the card
  // proposes in these tests, so seeing it proves that it came from the row.
  data::NewRow aerobicsGroup() {
    const QString name = S("Индивидуальные Девочки (9-11 лет), Финал");
    return comp->group(name,
                       {{"FLOW_AER", true},
                        {"FLOW_AER_CAT", 0},
                        {"FLOW_AER_SEX", 1},
                        {"FLOW_AER_AGE", 0},
                        {"FLOW_AER_DD_K", 1.75},
                        {"FLOW_AER_FINAL", true},
                        {"FLOW_AER_YEAR", S("9-11 ЛЕТ (") + yr(11) + "-" + yr(9) + S(" Г.Р.)")},
                        {"FLOW_AGE_FROM", yr(11)},
                        {"FLOW_AGE_TO", yr(9)}},
                       nullptr, "10:00", "11:00");
  }
};

}  // namespace

TEST_F(CardTest, RhythmicGroupOpensWithItsSettings) {
  const auto g = rhythmicGroup();
  open(g);
  frmFlow c;
  EXPECT_EQ(c.windowTitle(), S("Настройки группы (индивидуальные упражнения)"));
  EXPECT_EQ(c.Label15->text(), S("Художественная Гимнастка. Индивидуальные."));
  EXPECT_EQ(c.Text5->text(), S("Девочки (8 лет), A, 2-й юн, Б.П.+2 вида"));
  EXPECT_EQ(c.Combo23->currentIndex(), 2);
  // A named age group dictates the years, so the year boxes are locked and show the stored year.
  EXPECT_FALSE(c.Combo3[0]->isEnabled());
  EXPECT_EQ(c.Combo3[0]->currentText(), "2016");
  EXPECT_EQ(c.Combo1->currentIndex(), 2);
  EXPECT_TRUE(c.Check2->isChecked());
  EXPECT_EQ(c.Combo2->currentText(), S("2 вида"));
  // Б.П. plus two apparatus: three order places, the rest cleared and disabled.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.ImageCombo1[i]->isEnabled(), i < 3) << i;
  EXPECT_EQ(c.ImageCombo1[1]->currentText(), S("Обруч"));
  EXPECT_EQ(c.ImageCombo1[2]->currentText(), S("Мяч"));
  EXPECT_TRUE(c.Check5->isChecked());
  // 90 s x 3: 13.5 -> 13 -> 15 and 9 -> 10 minutes.
  EXPECT_EQ(c.Text1[0]->text(), "00");
  EXPECT_EQ(c.Text1[1]->text(), "25");
  EXPECT_EQ(c.Label1_5->text(), S("Время выступления спортсмена:"));
  // The list of starts begins with the day's own start, which is also the group's, hence the
  // remembered index 0.
  EXPECT_EQ(c.Combo4->itemText(0), "09 : 00");
  EXPECT_EQ(c.OldTimeIndex, 0);
  EXPECT_FALSE(c.FrameOFP->isVisibleTo(&c));
  EXPECT_TRUE(c.FrameOrder->isVisibleTo(&c));
  // Loading fills the same widgets a user edits, and their signals must not count as a change.
  EXPECT_FALSE(c.DataChanged);
}

TEST_F(CardTest, RhythmicReactionsRebuildNameYearsAndDuration) {
  const auto g = rhythmicGroup();
  open(g);
  frmFlow c;
  // Another age group brings its own years and grade, and the name is composed anew from them. The
  // subgroup and apparatus stay as they were.
  c.Combo23->setCurrentIndex(5);
  EXPECT_EQ(c.Combo1->currentText(), S("2-й"));
  EXPECT_EQ(c.Combo3[0]->currentText(), yr(13));
  EXPECT_EQ(c.Text5->text(), S("Юниорки (12 – 13 лет), A, 2-й, Б.П.+2 вида"));
  c.Combo23->setCurrentIndex(kFreeRange);
  EXPECT_TRUE(c.Combo3[0]->isEnabled());
  EXPECT_EQ(c.Combo1->currentText(), S("2-й")) << "the free range keeps the grade";
  c.Combo3[0]->setEditText("2012");
  c.Combo3[1]->setEditText("");
  // Setting the text does not move the focus, so the handler is called directly. It copies the
  // first year into the empty second box, and equal years appear once in the name.
  c.Combo3_LostFocus();
  EXPECT_EQ(c.Combo3[1]->currentText(), "2012");
  c.Combo5->setEditText("");
  c.Combo1->setCurrentIndex(0);
  c.Check2->setChecked(false);
  c.Combo2->setCurrentIndex(0);
  // With no grade, subgroup or apparatus left, the name keeps the separator before the empty
  // apparatus part.
  EXPECT_EQ(c.Text5->text(), S("2012 г.р., "));
  // The check box alone is enough to open one place in the order, and that place is filled with
  // "Б.П." without a choice by the user.
  c.Check2->setChecked(true);
  EXPECT_EQ(c.Text5->text(), S("2012 г.р., Б.П."));
  EXPECT_TRUE(c.ImageCombo1[0]->isEnabled());
  EXPECT_FALSE(c.ImageCombo1[1]->isEnabled());
  EXPECT_EQ(c.ImageCombo1[0]->currentText(), S("Б.П."));
  // 90 s, one performance: 4.5 and 3 minutes round to 5 and 5.
  EXPECT_EQ(c.Text1[1]->text(), "10");
  // Clearing the box is a usual step while typing a new number, so the duration last computed
  // stays.
  c.Text4->setText("");
  EXPECT_EQ(c.Text1[1]->text(), "10") << "an empty seconds box changes nothing";
}

TEST_F(CardTest, SavingAnUnchangedCardChangesNothing) {
  const auto g = rhythmicGroup();
  const auto a = aerobicsGroup();
  // Groups, entries and days are all recorded, because a save may touch each of them.
  const auto flows = grtest::snapshot(Table::FLOWS);
  const auto girls = grtest::snapshot(Table::GIRLS);
  const auto days = grtest::snapshot(Table::DATES);
  // The main window still describes another group; the card reads its own row.
  core::state().AER_CAT = 3;
  // These values differ from those stored in the aerobics row. If the card took them from the main
  // state, the save would write them and the snapshots would differ.
  core::state().AER_SEX = 0;
  core::state().AER_cfD = 2.0f;
  for (const auto& k : {g, a}) {
    open(k);
    frmFlow c;
    ASSERT_TRUE(c.SaveFlow()) << k.key;
    EXPECT_FALSE(c.DataChanged);
  }
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|");
  EXPECT_EQ(grtest::describeDiff(Table::FLOWS, flows, grtest::snapshot(Table::FLOWS)), "");
  EXPECT_EQ(grtest::describeDiff(Table::GIRLS, girls, grtest::snapshot(Table::GIRLS)), "");
  EXPECT_EQ(grtest::describeDiff(Table::DATES, days, grtest::snapshot(Table::DATES)), "");
}

TEST_F(CardTest, SaveWritesTheGroupAndTurnsTheOrderOfEveryEntry) {
  const auto g = rhythmicGroup();
  open(g);
  frmFlow c;
  c.Combo2->setCurrentIndex(3);  // "3 вида"
  // Dropping the extra exercise while going from two apparatus to three keeps the count at three,
  // which FLOW_EX confirms below.
  c.Check2->setChecked(false);
  // Index 0 of the list is the empty item, so the stored number is the index minus one, and an
  // empty place is stored as -1.
  c.ImageCombo1[0]->setCurrentIndex(3);  // Обруч  2
  c.ImageCombo1[1]->setCurrentIndex(4);  // Мяч    3
  c.ImageCombo1[2]->setCurrentIndex(6);  // Лента  5
  c.Combo6->setCurrentIndex(0);
  // The empty seconds box is saved as 0 and then shows 0, yet the name checked below still carries
  // 09:00-09:25.
  c.Text4->clear();
  EXPECT_TRUE(c.DataChanged);
  ASSERT_TRUE(c.SaveFlow());
  const data::Row r = row(g.key);
  EXPECT_EQ(r.text("FLOW_VID"), S("3 вида"));
  EXPECT_EQ(r.text("FLOW_WA"), "0");
  EXPECT_EQ(r.integer("FLOW_EX"), 3);
  EXPECT_EQ(r.integer("FLOW_MAX_D"), 8);
  EXPECT_EQ(r.integer("FLOW_SEC"), 0);
  EXPECT_EQ(c.Text4->text(), "0");
  EXPECT_EQ(r.integer("FLOW_V1"), 2);
  EXPECT_EQ(r.integer("FLOW_V3"), 5);
  EXPECT_EQ(r.integer("FLOW_V4"), -1);
  EXPECT_EQ(r.text("FLOW_FULLNAME"), S("09:00-09:25 Группа: Девочки (8 лет), A, 2-й юн, 3 вида"));
  using A = std::array<qint64, 6>;
  // The group's order 2, 3, 5 moves on by one place per entry. The fourth entry is the first of
  // the second flow and begins with 2 again.
  EXPECT_EQ(apparatus(g.fullKey), (std::vector<A>{{2, 3, 5, -1, -1, -1},
                                                  {3, 5, 2, -1, -1, -1},
                                                  {5, 2, 3, -1, -1, -1},
                                                  {2, 3, 5, -1, -1, -1},
                                                  {3, 5, 2, -1, -1, -1}}));
  EXPECT_FALSE(c.DataChanged);
  // Without rotation every entry gets the group's order.
  c.Check5->setChecked(false);
  // A name typed by hand is kept by the save, with its straight quotes turned into «». The check
  // on the ending leaves the time prefix open.
  c.Text5->setText(S("Кубок \"Весна\""));
  ASSERT_TRUE(c.SaveFlow());
  EXPECT_EQ(apparatus(g.fullKey), std::vector<A>(5, {2, 3, 5, -1, -1, -1}));
  EXPECT_TRUE(row(g.key).text("FLOW_FULLNAME").endsWith(S(" Группа: Кубок «Весна»")));
}

TEST_F(CardTest, ChecksRefuseTheSaveAndWriteNothing) {
  const auto g = rhythmicGroup();
  const auto before = grtest::snapshot(Table::FLOWS);
  open(g);
  frmFlow c;
  // Each refused save adds one message, and the list further down checks their order. This first
  // one has neither an apparatus nor the extra exercise.
  c.Check2->setChecked(false);
  c.Combo2->setCurrentIndex(0);
  EXPECT_FALSE(c.SaveFlow());
  EXPECT_TRUE(c.SaveFailed);
  // Two apparatus are chosen now, but the second place of the order is empty, which is the second
  // refusal.
  c.Combo2->setCurrentIndex(2);
  c.ImageCombo1[1]->setCurrentIndex(0);
  EXPECT_FALSE(c.SaveFlow());
  // Completes the order, so that the next refusal can only come from the time.
  c.ImageCombo1[0]->setCurrentIndex(1);
  c.ImageCombo1[1]->setCurrentIndex(2);
  // 7.5 hours per entry push the day past midnight.
  c.Text4->setText("9000");
  EXPECT_FALSE(c.SaveFlow());
  EXPECT_EQ(
      dialogs.messages(),
      (QStringList{
          S("Не выбран ни один вид!"), S("Не указан порядок выступлений!"),
          S("При текущих настройках группы время окончания соревнований 05.03.2024 выходит за "
            "пределы даты. (позже 24.00). Проверьте настройки!")}));
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(grtest::describeDiff(Table::FLOWS, before, grtest::snapshot(Table::FLOWS)), "");
  // A refused save leaves the card marked as changed, so closing it still asks.
  EXPECT_TRUE(c.DataChanged);

  // Yes at the closing question with a refused save keeps the card open.
  dialogs.answer(Answer::Yes);
  // Shown first, so that isVisible can tell a card that stayed open from one that was never shown.
  c.show();
  EXPECT_FALSE(c.tryClose());
  EXPECT_TRUE(c.isVisible());
  // Cancel keeps the card open without trying to save. No closes it and drops the changes, as the
  // last snapshot confirms.
  dialogs.answer(Answer::Cancel);
  EXPECT_FALSE(c.tryClose());
  dialogs.answer(Answer::No);
  EXPECT_TRUE(c.tryClose());
  EXPECT_EQ(grtest::describeDiff(Table::FLOWS, before, grtest::snapshot(Table::FLOWS)), "");
}

TEST_F(CardTest, PickingAStartMovesTheGroupAroundThatRow) {
  const auto g = rhythmicGroup();
  // Another group ends 10:00; the day's list is 09:00, 09:25 (ours), 10:00.
  auto other = comp->group(S("Другая"), {}, nullptr, "09:25", "10:00");
  open(g);
  frmFlow c;
  ASSERT_EQ(c.Combo4->count(), 3);
  c.Combo4->setCurrentIndex(2);
  // In Qt setCurrentIndex does not emit activated, which stands for a choice made by the user, so
  // the test emits the signal itself.
  emit c.Combo4->activated(2);
  EXPECT_EQ(c.Text2[0]->text(), "10");
  ASSERT_TRUE(c.SaveFlow());
  EXPECT_EQ(row(g.key).text("FLOW_HOUR_FROM"), "10");
  // The start written is 10:05, not the 10:00 that was picked, so the expectations read the row
  // and not the chosen item.
  EXPECT_EQ(row(g.key).text("FLOW_MIN_FROM"), "05");
  // The remembered index must follow to the start that was really written. Otherwise the next save
  // would take the old position for a new pick.
  EXPECT_EQ(c.OldTimeIndex, c.Combo4->findText("10 : 05"));
  // Saving again without a pick moves nothing.
  ASSERT_TRUE(c.SaveFlow());
  EXPECT_EQ(row(g.key).text("FLOW_MIN_FROM"), "05");
  (void)other;
}

TEST_F(CardTest, ARowStartingWithTheGroupMovesAMinuteIntoTheNextHour) {
  const auto g = rhythmicGroup();
  // Both rows start at 10:59, the last minute of an hour. The other one has to give way by a
  // minute, and 10:59 plus one must come out as 11:00, not 10:60.
  db().update(Table::FLOWS, row(g.key).id(), {{"FLOW_HOUR_FROM", "10"}, {"FLOW_MIN_FROM", "59"}});
  auto other = comp->group(S("Другая"), {}, nullptr, "10:59", "11:30");
  open(g);
  frmFlow c;
  ASSERT_TRUE(c.SaveFlow()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(row(other.key).text("FLOW_HOUR_FROM"), "11");
  EXPECT_EQ(row(other.key).text("FLOW_MIN_FROM"), "00");
}

TEST_F(CardTest, SaveRelabelsTheTreeNodeAndReselectsIt) {
  FakeMain main;
  const auto g = rhythmicGroup();
  // Built after the group exists, so that the tree already has a node for the save to relabel.
  main.BuildTree();
  open(g);
  frmFlow c;
  c.Combo5->setEditText("B");
  ASSERT_TRUE(c.SaveFlow());
  QTreeWidgetItem* node = tree::FindNode(*main.tv, g.key);
  ASSERT_TRUE(node);
  // The node keeps two texts: its tag is the stored full name, while the visible label adds the
  // number of entries, here 3 + 2 = 5.
  EXPECT_EQ(node->data(0, core::kNodeTagRole).toString(),
            S("09:00-09:25 Группа: Девочки (8 лет), B, 2-й юн, Б.П.+2 вида"));
  EXPECT_EQ(node->text(0), S("09:00-09:25 Группа: Девочки (8 лет), B, 2-й юн, Б.П.+2 вида (5)"));
  EXPECT_EQ(tree::SelectedKey(*main.tv), g.key);
  // Selecting the node again counts as a single click on it, not one for each step of the save.
  EXPECT_EQ(main.clicks, 1);
}

TEST_F(CardTest, NameWithAColonSurvivesTheLoad) {
  // An artistic team keeps the name it was given, colon and all.
  const auto g = comp->group(S("Кубок: финал"), {{"FLOW_ART", true},
                                                 {"FLOW_ART_MAN", true},
                                                 {"FLOW_ART_AGE_NUMBER", 11},
                                                 {"FLOW_ART_GRADE_NUMBER", 2}});
  {
    open(g);
    frmFlow c;
    EXPECT_EQ(c.Text5->text(), S("Кубок: финал"));
  }
  // Creates a second branch under the event, a results day, to hang the next group on instead of
  // the normal day.
  data::NewRow results =
      data::addTreeRow(db(), Table::DATES, 'V', comp->event.fullKey, {{"DATE_NAME", "Итоги"}});
  const auto r = comp->group(S("Итоговый: протокол"),
                             {{"FLOW_ART", true},
                              {"FLOW_ART_MAN", false},
                              {"FLOW_ART_AGE_NUMBER", 3},
                              {"FLOW_ART_GRADE_NUMBER", 2}},
                             &results);
  open(r);
  frmFlow c;
  // A results day's artistic group keeps its name whatever is chosen.
  EXPECT_EQ(c.Text5->text(), S("Итоговый: протокол"));
  EXPECT_FALSE(c.Text5->isReadOnly());
  // On a normal day choosing an age would compose a new name. Here the name stays and its box
  // remains editable.
  c.Combo12->setCurrentIndex(4);
  EXPECT_EQ(c.Text5->text(), S("Итоговый: протокол"));
}

TEST_F(CardTest, ArtisticPanel) {
  // The stored name "x" is a placeholder: opening the card replaces it with the one composed from
  // these settings.
  const auto g = comp->group("x", {{"FLOW_ART", true},
                                   {"FLOW_ART_MAN", true},
                                   {"FLOW_ART_AGE_NUMBER", 2},
                                   {"FLOW_ART_GRADE_NUMBER", 2},
                                   {"FLOW_ART_TYPE", true},
                                   {"FLOW_AGE_FROM", "2016"},
                                   {"FLOW_AGE_TO", "2016"},
                                   {"FLOW_SEC", 60}});
  // One entry in one flow keeps the duration easy to follow: seconds times the number of
  // apparatus.
  comp->girl(comp->flow(g, "1"), "A", 1);
  open(g);
  frmFlow c;
  EXPECT_TRUE(c.FrameART->isVisibleTo(&c));
  EXPECT_FALSE(c.FrameOrder->isVisibleTo(&c));
  EXPECT_EQ(c.Label15->text(), S("Спортивная Гимнастика. Мужчины"));
  EXPECT_EQ(c.Text5->text(), S("Мальчики, 2 юношеский разряд (2016 г.). Квалификация"));
  EXPECT_TRUE(c.Text5->isReadOnly());
  EXPECT_FALSE(c.Combo1->isEnabled());
  // One man, 60 s, six apparatus: 6 minutes -> 5.
  EXPECT_EQ(c.Text1[1]->text(), "05");
  // The first grade takes three apparatus instead of six, so 60 s each make 3 minutes. The box
  // reads the same, since both 3 and 6 land on 5.
  c.Combo13->setCurrentIndex(0);
  EXPECT_EQ(c.Text1[1]->text(), "05") << "3 minutes round to 5";
  // The team fixes the grade and keeps the name.
  c.Combo12->setCurrentIndex(11);
  // The team spans the ages 6 to 18, so the year boxes now hold that range, while the name still
  // shows 2016.
  EXPECT_EQ(c.Combo3[0]->currentText(), yr(18));
  EXPECT_EQ(c.Combo3[1]->currentText(), yr(6));
  EXPECT_EQ(c.Combo13->currentText(), S("Все разряды"));
  EXPECT_FALSE(c.Combo13->isEnabled());
  EXPECT_EQ(c.Text5->text(), S("Мальчики, Юный гимнаст (2016 г.). Квалификация"));
  // Leaving the team unlocks the grade but keeps "Все разряды". Both years become that of an
  // 18-year-old, so the name shows one year.
  c.Combo12->setCurrentIndex(10);
  EXPECT_TRUE(c.Combo13->isEnabled());
  EXPECT_EQ(c.Text5->text(),
            S("Мужчины - 18 лет и старше, Все разряды (") + yr(18) + S(" г.). Квалификация"));
  ASSERT_TRUE(c.SaveFlow());
  const data::Row r = row(g.key);
  EXPECT_EQ(r.integer("FLOW_EX"), 6);
  EXPECT_EQ(r.integer("FLOW_ART_AGE_NUMBER"), 10);
  EXPECT_EQ(r.text("FLOW_ART_GRADE_NAME"), S("Все разряды"));
  EXPECT_TRUE(r.yes("FLOW_ART_TYPE"));
  EXPECT_TRUE(r.isNull("FLOW_AGE_GROUP_NUM")) << "rhythmic age group is not an artistic setting";
}

TEST_F(CardTest, AerobicsPanelTakesItsOwnRowAndCoefficient) {
  const auto g = aerobicsGroup();
  // The main state describes another category and coefficient, while the card must show the 0 and
  // 1.75 of its own row.
  core::state().AER_CAT = 2;
  core::state().AER_cfD = 1.9f;
  open(g);
  frmFlow c;
  EXPECT_EQ(c.windowTitle(), S("Настройки группы (индивидуальные упражнения)"));
  EXPECT_EQ(c.Label15->text(), S("Спортивная Аэробика. Индивидуальные."));
  EXPECT_EQ(c.Combo7->currentIndex(), 0);
  EXPECT_EQ(c.Text6->text(), "1.75");
  EXPECT_EQ(c.Text5->text(), S("Индивидуальные Девочки (9-11 лет), Финал"));
  EXPECT_EQ(c.Label12[0]->text(), yr(11));
  // The third option stands for a mixed line-up, which an individual category cannot have.
  EXPECT_FALSE(c.Option2[2]->isEnabled());
  EXPECT_FALSE(c.Combo3[0]->isEnabled());

  c.Combo7->setCurrentIndex(1);  // mixed pairs: the third option, no composition in the name
  EXPECT_TRUE(c.Option2[2]->isChecked());
  // Changing the category replaces the stored coefficient with the one proposed for it.
  EXPECT_EQ(c.Text6->text(), "2.0");
  EXPECT_EQ(c.Text5->text(), S("Смешанные пары (9-11 лет), Финал"));
  // Back in the individual category the third option is no longer allowed, so the choice falls
  // back to the first.
  c.Combo7->setCurrentIndex(0);
  EXPECT_TRUE(c.Option2[0]->isChecked());
  c.Combo7->setCurrentIndex(2);
  // For trios the line-up affects the coefficient: with the second option it is 1.8.
  c.Option2[1]->setChecked(true);
  EXPECT_EQ(c.Text6->text(), "1.8");
  // The adult age group also changes the option captions, and the name takes its word from there.
  c.Combo8->setCurrentIndex(3);
  EXPECT_EQ(c.Option2[1]->text(), S("Женщины"));
  EXPECT_EQ(c.Text5->text(), S("Трио Женщины (18 лет и старше), Финал"));
  // This category proposes no coefficient, so the box is emptied and its label disabled. A value
  // can still be entered, as the next steps do.
  c.Combo7->setCurrentIndex(5);
  EXPECT_EQ(c.Text6->text(), "");
  EXPECT_FALSE(c.Label13->isEnabled());

  // Typed coefficient: "," is a point, a second point is dropped, 185 is 1.85.
  c.Text6->clear();
  // Fed one character at a time, as in typing: "1", then "," becomes ".", "8", the second point is
  // dropped, and "5" completes 1.85.
  for (QChar ch : QString("1,8.5")) c.Text6_KeyPress(ch);
  EXPECT_EQ(c.Text6->text(), "1.85");
  // setText goes past the key handler, so the missing point is put in when the box loses the
  // focus.
  c.Text6->setText("185");
  c.Text6_LostFocus();
  EXPECT_EQ(c.Text6->text(), "1.85");
  ASSERT_TRUE(c.SaveFlow());
  const data::Row r = row(g.key);
  EXPECT_DOUBLE_EQ(r.real("FLOW_AER_DD_K"), 1.85);
  EXPECT_EQ(r.integer("FLOW_AER_CAT"), 5);
  EXPECT_EQ(r.integer("FLOW_AER_AGE"), 3);
  EXPECT_EQ(r.integer("FLOW_AER_SEX"), 1);
  EXPECT_EQ(r.text("FLOW_AER_YEAR"), S("18 ЛЕТ И СТАРШЕ (") + yr(18) + S(" Г.Р. И СТАРШЕ)"));
  // The save also passes the group's settings on to the main state, which held category 2 and
  // coefficient 1.9 until now.
  EXPECT_EQ(core::state().AER_CAT, 5);
  // The state holds the coefficient as a float and the row as a double, hence the two kinds of
  // comparison.
  EXPECT_FLOAT_EQ(core::state().AER_cfD, 1.85f);
  EXPECT_EQ(core::state().AER_YEAR, r.text("FLOW_AER_YEAR"));
}

TEST_F(CardTest, KataPanel) {
  // FLOW_KAT_EX is the number of rounds. With 2 the third kata is not in use, although a number is
  // stored for it.
  const auto g = comp->group("x", {{"FLOW_KAT", true},
                                   {"FLOW_KAT_TYPE", 0},
                                   {"FLOW_KAT_AGE", 1},
                                   {"FLOW_KAT_SEX", 1},
                                   {"FLOW_KAT_EX", 2.0},
                                   {"FLOW_KAT_KATA_IND1", 4},
                                   {"FLOW_KAT_KATA_IND2", 5},
                                   {"FLOW_KAT_KATA_IND3", 6}});
  open(g);
  frmFlow c;
  EXPECT_EQ(c.Label15->text(), S("ката Киокусинкай. Индивидуальные."));
  EXPECT_EQ(c.Text5->text(), S("Ката, Девочки 10-11 лет"));
  EXPECT_EQ(c.Combo16[0]->currentText(), S("Пинан соно ити"));
  EXPECT_EQ(c.Combo16[2]->currentIndex(), 0) << "two rounds: no final kata";
  EXPECT_FALSE(c.Combo16[2]->isEnabled());
  EXPECT_FALSE(c.Option4[2]->isEnabled());
  // Selects three rounds, which opens the box for the final kata; the save below writes 3.0.
  c.Combo10->setCurrentIndex(1);
  EXPECT_TRUE(c.Combo16[2]->isEnabled());
  c.Combo16[2]->setCurrentIndex(17);
  // The adult age changes the captions from girls to women. The chosen option itself stays the
  // second.
  c.Combo11->setCurrentIndex(5);
  EXPECT_EQ(c.Option4[1]->text(), S("Женщины"));
  c.Combo5->setEditText("A");
  c.Combo1->setCurrentIndex(6);
  // For kata the subgroup follows the age after a space, without the comma used before the grade.
  EXPECT_EQ(c.Text5->text(), S("Ката, Женщины 18 лет и старше A, 1-й"));
  ASSERT_TRUE(c.SaveFlow());
  const data::Row r = row(g.key);
  EXPECT_DOUBLE_EQ(r.real("FLOW_KAT_EX"), 3.0);
  EXPECT_EQ(r.integer("FLOW_KAT_KATA_IND3"), 17);
  EXPECT_EQ(r.text("FLOW_KAT_KATA_NAME3"), S("Сусихо"));
  EXPECT_EQ(r.text("FLOW_KAT_NAME"), S("Ката, Женщины 18 лет и старше A, 1-й"));
  // The open-ended adult group is stored with the year of a 50-year-old as its lower bound.
  EXPECT_EQ(r.text("FLOW_AGE_FROM"), yr(50));
}

TEST_F(CardTest, AestheticCategorySetsYearsNoteAndName) {
  // The stored year 2000 does not fit the category of 10 to 12 years, which shows that the card
  // takes the years from the category and not from the row.
  const auto g = comp->group(
      S("Девочки 10-12 лет, A"),
      {{"FLOW_EST", true}, {"FLOW_EST_GR", 1}, {"FLOW_LETTER", "A"}, {"FLOW_AGE_FROM", "2000"}});
  open(g);
  frmFlow c;
  EXPECT_EQ(c.windowTitle(), S("Настройки группы (Эст. гимнастика)"));
  EXPECT_EQ(c.Label1_5->text(), S("Время выступления команды:"));
  EXPECT_EQ(c.Combo3[0]->currentText(), yr(12)) << "the years follow the category";
  EXPECT_FALSE(c.Combo3[0]->isEnabled());
  EXPECT_TRUE(c.Label11->text().startsWith(S("2 члена Группы могут быть на 1 год моложе")));
  EXPECT_EQ(c.Text5->text(), S("Девочки 10-12 лет, A"));
  // Choosing a category puts its bare caption into the name. The subgroup is still in its box and
  // returns as soon as another setting composes the full name, as the next step shows.
  c.Combo9->setCurrentIndex(0);
  EXPECT_EQ(c.Text5->text(), S("Девочки 8-10 лет"));
  c.Combo1->setCurrentIndex(4);
  EXPECT_EQ(c.Text5->text(), S("Девочки 8-10 лет, A, 3-й"));
}

TEST_F(CardTest, MenGroupsKeepTheirYearsOnTheFreeRange) {
  // Age group 6 is stored, yet for men the card ignores it: the list is locked on the free range
  // and the stored years count.
  const auto g = comp->group(S("2000-2004 г.р., 3 вида (Муж.)"), {{"FLOW_MAN", true},
                                                                  {"FLOW_MAN_CAT", 0},
                                                                  {"FLOW_AGE_GROUP_NUM", 6},
                                                                  {"FLOW_VID", S("3 вида")},
                                                                  {"FLOW_AGE_FROM", "2000"},
                                                                  {"FLOW_AGE_TO", "2004"},
                                                                  {"FLOW_V1", 1},
                                                                  {"FLOW_V2", 2},
                                                                  {"FLOW_V3", 3}});
  open(g);
  frmFlow c;
  EXPECT_EQ(c.windowTitle(), S("Настройки группы (индивидуальные упражнения, мужчины )"));
  EXPECT_EQ(c.Combo23->currentIndex(), kFreeRange);
  EXPECT_FALSE(c.Combo23->isEnabled());
  EXPECT_EQ(c.Combo3[0]->currentText(), "2000");
  EXPECT_EQ(c.Combo3[1]->currentText(), "2004");
  // The same stored number means another apparatus for men: 2 is the rings here, but the hoop in a
  // rhythmic group.
  EXPECT_EQ(c.ImageCombo1[1]->currentText(), S("Кольца"));
  EXPECT_EQ(c.ImageCombo1[4]->itemText(2), S("Скак.")) << "places 5 and 6 keep the standard list";
}

// Apparatus pictures by number, each a different shade.
class FakeHost : public core::PopupHost {
 public:
  std::vector<QPixmap> pics;
  FakeHost() {
    // Red is seven times the picture number, so a shade identifies its picture, and the largest,
    // 34 × 7 = 238, still fits a colour channel.
    for (int i = 7; i <= 34; ++i) {
      QPixmap p(8, 8);
      p.fill(QColor(i * 7, 0, 0));
      pics.push_back(p);
    }
  }
  QMenu* popup(int) override { return nullptr; }
  QAction* item(const QString&) override { return nullptr; }
  // The vector starts at picture 7, hence the offset. Numbers outside 7 to 34 have no picture and
  // give null.
  const QPixmap* Picture7(int i) const override {
    // The pointers stay valid because the vector is not changed after the constructor.
    return i >= 7 && i <= 34 ? &pics[size_t(i - 7)] : nullptr;
  }
  void Form_Load() override {}
};

TEST_F(CardTest, OrderItemsShowTheirApparatusPictures) {
  FakeHost* host = new FakeHost;
  // Installed before the card is built, since the items take their pictures while the lists are
  // filled.
  core::setPopupHostFactory([host] { return host; });
  const auto g =
      comp->group(S("x"), {{"FLOW_MAN", true}, {"FLOW_MAN_CAT", 0}, {"FLOW_VID", S("1 вид")}});
  open(g);
  {
    frmFlow c;
    EXPECT_TRUE(c.ImageCombo1[0]->itemIcon(0).isNull()) << "the empty item";
    // Draws the icon at the size of the test pictures and reads one pixel inside, whose red value
    // tells which picture it was.
    auto shade = [](const QIcon& i) { return i.pixmap(8, 8).toImage().pixelColor(2, 2).red(); };
    // The third item shows picture 16 in the men's list but picture 9 in the sixth place, which
    // keeps the standard list.
    EXPECT_EQ(shade(c.ImageCombo1[0]->itemIcon(3)), 16 * 7) << "men's rings";
    EXPECT_EQ(shade(c.ImageCombo1[5]->itemIcon(3)), 9 * 7) << "the standard hoop";
    EXPECT_EQ(shade(c.ImageCombo1[5]->itemIcon(7)), 13 * 7) << "3+2";
  }
  // The card is gone by now, as its block has ended. The factory would go on handing out this one
  // host, so it is cleared for the tests that follow.
  core::releasePopupHost();
  core::setPopupHostFactory(nullptr);
}

TEST_F(CardTest, TrioGroupsGetTheShortLists) {
  // Type 2 is a trio. Its apparatus list has three items, and the places of the order beyond the
  // first few are hidden.
  const auto g = comp->group(S("x"), {{"FLOW_GROUP", 1},
                                      {"FLOW_GROUP_TYPE", 2},
                                      {"FLOW_VID", S("2 вида")},
                                      {"FLOW_V1", 1},
                                      {"FLOW_V2", 2}});
  open(g);
  frmFlow c;
  EXPECT_EQ(c.Combo2->count(), 3);
  // The order names types of apparatus here and not single ones, so the stored 2 reads "2 типа
  // предметов".
  EXPECT_EQ(c.ImageCombo1[1]->currentText(), S("2 типа предметов"));
  EXPECT_FALSE(c.ImageCombo1[3]->isVisibleTo(&c));
  EXPECT_TRUE(c.Text5->text().endsWith(S(", трио")));
  EXPECT_EQ(c.windowTitle(), S("Настройки группы (групповые упражнения)"));
  EXPECT_EQ(c.Label1_5->text(), S("Время выступления команды:"));
}

TEST_F(CardTest, FitnessTestExerciseList) {
  // FLOW_OFP_N says how many exercises count. The third column still holds an old text, which the
  // card must not show.
  const auto g = comp->group(S("2012-2014 г.р., ОФП"), {{"FLOW_OFP", true},
                                                        {"FLOW_OFP_N", 2},
                                                        {"FLOW_OFP_EX1", S("Бег")},
                                                        {"FLOW_OFP_EX2", S("Прыжок")},
                                                        {"FLOW_OFP_EX3", S("старое")}});
  open(g);
  frmFlow c;
  EXPECT_EQ(c.exercises(), (QStringList{S("Бег"), S("Прыжок")}));
  EXPECT_EQ(c.Label10->text(), "2");
  EXPECT_EQ(c.Label1_5->text(), S("Время выступления:"));
  EXPECT_FALSE(c.MarksExist);

  // An untouched list is not written.
  ASSERT_TRUE(c.SaveFlow());
  // Had the list been written, the unused third column would probably differ, so its old text
  // shows that the save left the exercises alone.
  EXPECT_EQ(row(g.key).text("FLOW_OFP_EX3"), S("старое"));

  // The three menu indexes are add (0), rename (1) and delete (2). An addition that differs from
  // an existing exercise only in case is refused and leaves the list unmarked.
  dialogs.answerInput(S("бег"));
  c.mnuOFP_Click(0);
  EXPECT_EQ(dialogs.messages().last(), S("Элемент 'бег' уже есть в списке!"));
  EXPECT_FALSE(c.OFPChanged);
  {
    // Letter case folded a character at a time, as texts compare everywhere:
    // "ẞ" is the capital of "ß", while "SS" is two other letters.
    frmFlow f;
    dialogs.answerInput(S("Straße"));
    f.mnuOFP_Click(0);
    // Messages pile up over the whole test, so the checks below count from this number on.
    const qsizetype shown = dialogs.messages().size();
    dialogs.answerInput(S("STRAẞE"));
    f.mnuOFP_Click(0);
    EXPECT_EQ(dialogs.messages().size(), shown + 1);
    EXPECT_EQ(dialogs.messages().last(), S("Элемент 'STRAẞE' уже есть в списке!"));
    // Accepted without a message, which leaves four exercises. This second card is never saved, so
    // the first card's list keeps its two.
    dialogs.answerInput(S("STRASSE"));
    f.mnuOFP_Click(0);
    EXPECT_EQ(dialogs.messages().size(), shown + 1);
    EXPECT_EQ(f.exercises(), (QStringList{S("Бег"), S("Прыжок"), S("Straße"), S("STRASSE")}));
  }
  // No value stands for a cancelled input box, which must leave the list as it is. Button 4 adds
  // like the menu does.
  dialogs.answerInput(std::nullopt);
  c.Command2_Click(4);
  EXPECT_FALSE(c.OFPChanged);
  c.ListView2->setCurrentRow(0);
  c.Command2_Click(1);  // the first cannot go up
  EXPECT_FALSE(c.OFPChanged);
  // Moves the first exercise down, and the selection goes with it: the rename that follows hits
  // "Бег" in the second row.
  c.Command2_Click(2);
  EXPECT_EQ(c.exercises(), (QStringList{S("Прыжок"), S("Бег")}));
  dialogs.answerInput(S("Прыжок"));
  c.mnuOFP_Click(1);  // renaming does not compare
  EXPECT_EQ(c.exercises(), (QStringList{S("Прыжок"), S("Прыжок")}));
  // Deleting asks first. The second deletion would empty the list, so it is refused with a message
  // instead.
  dialogs.answer(Answer::Yes);
  c.mnuOFP_Click(2);
  EXPECT_EQ(c.Label10->text(), "1");
  c.mnuOFP_Click(2);
  EXPECT_EQ(dialogs.messages().last(), S("В программе ОФП должен быть хотя бы один элемент!"));

  // One exercise is left, so the fourteen added here fill the list to its limit of 15.
  for (int i = 2; i <= 15; ++i) {
    dialogs.answerInput(QStringLiteral("E%1").arg(i));
    c.Command2_Click(4);
  }
  EXPECT_EQ(c.ListView2->count(), 15);
  dialogs.answerInput(S("шестнадцатый"));
  c.Command2_Click(4);
  EXPECT_EQ(c.ListView2->count(), 15);
  EXPECT_EQ(dialogs.messages().last(), S("Максимальное количество элементов в зачете - 15!"));
  EXPECT_EQ(dialogs.shown().back().icon, platform::Icon::Information);

  ASSERT_TRUE(c.SaveFlow());
  const data::Row r = row(g.key);
  EXPECT_EQ(r.integer("FLOW_OFP_N"), 15);
  EXPECT_EQ(r.text("FLOW_OFP_EX1"), S("Прыжок"));
  EXPECT_EQ(r.text("FLOW_OFP_EX15"), "E15");
}

TEST_F(CardTest, FitnessTestWithMarksAllowsOnlyRenaming) {
  const auto g = comp->group(S("2012 г.р., ОФП"),
                             {{"FLOW_OFP", true}, {"FLOW_OFP_N", 1}, {"FLOW_OFP_EX1", S("Бег")}});
  // A single result in the group is enough to count as marks given.
  comp->girl(comp->flow(g, "1"), "A", 1, {{"GIRL_RESULT", 9.5}});
  open(g);
  frmFlow c;
  EXPECT_TRUE(c.MarksExist);
  // Adding and deleting would shift the exercises under marks already stored, so both are refused
  // with the same message. A rename keeps each position and is allowed.
  c.mnuOFP_Click(0);
  c.mnuOFP_Click(2);
  const QString info =
      S("Участникам из Группы уже выставлены оценки! Допускается только редактирование названий "
        "Элементов.");
  EXPECT_EQ(dialogs.messages(), (QStringList{info, info}));
  dialogs.answerInput(S("Бег 60 м"));
  c.mnuOFP_Click(1);
  EXPECT_EQ(c.exercises(), QStringList{S("Бег 60 м")});
  // An empty list cannot be saved.
  c.ListView2->clear();
  // The list was emptied directly in the widget, past the guard on deletion, to reach the save's
  // own check.
  EXPECT_FALSE(c.SaveFlow());
  EXPECT_EQ(dialogs.messages().last(), S("Не указан ни один элемент ОФП!"));
}

TEST_F(CardTest, WithoutAGroupRowTheCardOnlyShowsDefaults) {
  core::state().AddFlow = true;
  // In adding mode the key belongs to the day, so there is no group row for the card to load.
  core::state().CurKey = comp->day.key;
  frmFlow c;
  EXPECT_EQ(c.windowTitle(), S("Настройки группы"));
  EXPECT_EQ(c.Label15->text(), S("Художественная Гимнастка. Индивидуальные."));
  EXPECT_FALSE(c.Command1[0]->isEnabled());
  c.Combo2->setCurrentIndex(2);
  c.show();
  // Although a choice was changed, closing asks nothing, because there is no group to save it to.
  EXPECT_TRUE(c.tryClose());
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CardTest, RegisteredUnderTheNamesTheMainWindowAndPopupRun) {
  core::Commands cmds;
  registerCommands(cmds);
  EXPECT_TRUE(cmds.has("frmFlow"));
  EXPECT_TRUE(cmds.has("frmFlow.mnuOFP_Click"));
  // The menu command stays registered while no card is open, so running it then must succeed
  // without effect.
  EXPECT_TRUE(cmds.run("frmFlow.mnuOFP_Click", 0)) << "no card open: nothing happens";
  const auto g = comp->group(S("2012 г.р., ОФП"),
                             {{"FLOW_OFP", true}, {"FLOW_OFP_N", 1}, {"FLOW_OFP_EX1", S("Бег")}});
  open(g);
  frmFlow c;
  dialogs.answerInput(S("Прыжок"));
  // The command carries no reference to the card; it finds the open one by itself and adds the
  // second exercise there.
  cmds.run("frmFlow.mnuOFP_Click", 0);
  EXPECT_EQ(c.ListView2->count(), 2);
}

// The card shows the duration the schedule recomputation will write.
TEST_F(CardTest, DurationCountsAsTheRecomputation) {
  const auto g = rhythmicGroup();
  // An entry that does not perform takes no time. With it, the first flow would need 13.5 minutes
  // and count 15 instead of 10.
  db().updateWhere(Table::GIRLS, data::Where::eq("GIRL_NAME", QStringLiteral("A0")),
                   {{"GIRL_PERFORM", 0}});
  // A break is stored beside the flows under the kind 'K' and contributes its own span, 09:25 to
  // 09:37.
  comp->flow(g, S("Перерыв"),
             {{"SUBFLOW_HOUR_FROM", "09"},
              {"SUBFLOW_MIN_FROM", "25"},
              {"SUBFLOW_HOUR_TO", "09"},
              {"SUBFLOW_MIN_TO", "37"}},
             'K');
  comp->flow(g, S("Поток 3"));
  open(g);
  frmFlow c;
  // Each flow now has two performing of 3 × 90 s: 9 -> 10 minutes; the
  // 12-minute item takes 15, the empty flow 5.
  EXPECT_EQ(c.Text1[0]->text(), "00");
  // Two flows of 10, the break at 15 and the empty flow at 5 add up to 40. Each item is rounded
  // before the sum, not the total afterwards.
  EXPECT_EQ(c.Text1[1]->text(), "40");
}
