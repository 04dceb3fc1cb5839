/*
 * Tests the kata panel in a fake main window, from loading an entry to storing typed marks. Each
 * test first builds its group and entries; show() then hands the database to the application,
 * builds tree and list and starts the panel, select() loads a row and type() edits it. Leaving an
 * edited cell computes the sheet, saves it and refreshes cells and list. The checks compare the
 * widgets with rows read back from core::db(), which the panel and the tests share.
 */
#include <gtest/gtest.h>

#include "platform/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "platform/twips.h"
#include "scoring/kata/panel.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "tree/participantlist.h"
#include "tree/selection.h"

using data::Table;
using support::Sport;

namespace {

using KataMain = PanelFakeMain;

// A kata group with three entries, judging on, the first entry loaded.
struct KataPanelTest : ::testing::Test {
  // Must stay the first member, because the nodes below are built from it. show() gives its
  // database away, so groups and entries are added before that call.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  std::unique_ptr<KataMain> mw;
  // Not owned here; show() sets both pointers, and they are null until then.
  scoring::ScorePanel* panel = nullptr;
  scoring::kata::KataPanel* kata = nullptr;
  QLocale old;

  void SetUp() override {
    old = QLocale();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    // The window goes before the database is closed, since its widgets work on core::db().
    mw.reset();
    core::closeDb();
    QLocale::setDefault(old);
  }
  void show(const support::Node& group) {
    // The database comes first, because the tree and the list are filled from core::db().
    core::setDb(b.release());
    mw = std::make_unique<KataMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(100, 400, 1200, 300);
    // The state is global; a fresh one keeps the group of an earlier test out.
    core::state() = core::MainState();
    tree::BuildTree(*mw->tv, core::db(), 0, 1);
    ASSERT_TRUE(tree::SelectNode(*mw->tv, group.key));
    const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, group.key));
    // The list is built from the state, so the discipline has to be in it beforehand.
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
    tree::BuildList(*mw->lv, core::state());
    tree::FillTable(*mw->lv, core::db(), group.key, day.key, core::state());
    scoring::registerCommands(core::commands());
    scoring::kata::registerCommands(core::commands());
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
    panel->startEvent(core::state().discipline, true, true);
    kata = scoring::kata::KataPanel::get();
    ASSERT_TRUE(kata);
    mw->window.show();
    // Keyboard focus needs an active window, and the tests rely on cells gaining and losing it.
    QApplication::setActiveWindow(&mw->window);
  }
  void select(int row) {
    mw->lv->setCurrentItem(mw->lv->topLevelItem(row));
    panel->FillLabels();
  }
  QLineEdit* cell(int round, int i) {
    // Rounds count from 0. In a row, indexes 0 to 4 are the marks and 5 is the sum; in the first
    // row 6 is the total of rounds 1 and 2 and 7 their place.
    const char* rows[] = {"Text23", "Text24", "Text25"};
    return panel->Text(rows[round])(i);
  }
  QCheckBox* check4(int i) {
    return qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check4(%1)").arg(i)));
  }
  // Into the cell, type, and on to the next one with Enter.
  void type(int round, int i, const QString& text) {
    QLineEdit* c = cell(round, i);
    // Taking the focus makes the previous cell lose it, which triggers the save when that cell was
    // edited.
    c->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(c, text);
    QTest::keyClick(c, Qt::Key_Return);
  }
  data::Row girl(const QString& key) {
    return *core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  }
  int barTop(int b) { return panel->widget(QStringLiteral("Picture29(%1)").arg(b))->y(); }
};

data::FieldValues storedRound1() {
  // One test replaces item 4 by position, so the order of this list matters. No dropped cells are
  // included: the panel has to work them out from the marks.
  return {{"GIRL_KAT_1_RES_0", 8.5}, {"GIRL_KAT_1_RES_1", 8.0}, {"GIRL_KAT_1_RES_2", 8.5},
          {"GIRL_KAT_1_RES_3", 8.0}, {"GIRL_KAT_1_RES_4", 8.2}, {"GIRL_KAT_1_RES", 24.7},
          {"GIRL_KAT_1_2_POS", 2},   {"GIRL_KAT_FLAG1", 1}};
}

}  // namespace

TEST_F(KataPanelTest, LoadingShowsTheStoredMarksAndWritesNothing) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata,
                           {{"FLOW_KAT_EX", 2}, {"FLOW_KAT_KATA_NAME1", QStringLiteral("Хэйан")}});
  const auto flow = g.flow(QStringLiteral("П"));
  flow.girl(QStringLiteral("Иван"), 1, storedRound1());
  flow.girl(QStringLiteral("Пётр"), 2);
  show(g);
  // Taken before the first load, so a write caused by loading shows up in the comparison.
  const auto before = support::snapshot(core::db(), Table::GIRLS);
  select(0);
  EXPECT_EQ(cell(0, 0)->text(), QStringLiteral("8.5"));
  EXPECT_EQ(cell(0, 3)->text(), QStringLiteral("8.0"));
  EXPECT_EQ(cell(0, 4)->text(), QStringLiteral("8.2"));
  // Recomputed from the marks: the later 8.5 and the later 8.0 are struck.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(cell(0, k)->font().strikeOut(), k == 2 || k == 3) << k;
  EXPECT_EQ(cell(0, 5)->text(), QStringLiteral("24.7"));
  EXPECT_EQ(cell(0, 5)->toolTip(), QStringLiteral("8.5+8+8.2"));
  EXPECT_EQ(cell(0, 7)->text(), QStringLiteral("2"));
  EXPECT_TRUE(check4(0)->isChecked());
  EXPECT_FALSE(check4(1)->isChecked());
  // The caption index is the round number from 1; without a stored name the tip ends after the
  // colon.
  EXPECT_EQ(panel->Label("Label23")(1)->toolTip(), QStringLiteral("Ката: Хэйан"));
  EXPECT_EQ(panel->Label("Label23")(3)->toolTip(), QStringLiteral("Ката: "));
  EXPECT_FALSE(kata->changed);
  // An entry without marks empties every cell and both switches.
  select(1);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(cell(r, k)->text().isEmpty()) << r << k;
  EXPECT_TRUE(cell(0, 7)->text().isEmpty());
  EXPECT_FALSE(check4(0)->isChecked());
  // The strike-out sits in the cell's font and would carry over from the entry before unless it is
  // reset.
  EXPECT_FALSE(cell(0, 0)->font().strikeOut());
  EXPECT_EQ(support::describeDiff(core::db(), Table::GIRLS, before,
                                  support::snapshot(core::db(), Table::GIRLS)),
            QString());
}

TEST_F(KataPanelTest, TypedMarksAreSavedIntoTheLoadedEntryAndRanked) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata, {{"FLOW_KAT_EX", 2}});
  const auto flow = g.flow(QStringLiteral("П"));
  const auto ivan = flow.girl(QStringLiteral("Иван"), 1);
  // This entry holds place 1 with 48.0, so the new 49.9 must push it to 2.
  const auto petr = flow.girl(QStringLiteral("Пётр"), 2,
                              {{"GIRL_KAT_1_2_RES", 48.0},
                               {"GIRL_KAT_1_2_POS", 1},
                               {"GIRL_POS", 1},
                               {"GIRL_KAT_1_MIN", 8.0},
                               {"GIRL_KAT_2_MIN", 8.0},
                               {"GIRL_KAT_1_MAX", 8.0},
                               {"GIRL_KAT_2_MAX", 8.0},
                               {"GIRL_KAT_1_RES_0", 8.0},
                               {"GIRL_KAT_2_RES_0", 8.0},
                               {"GIRL_KAT_FLAG1", 0}});
  show(g);
  select(0);
  // The list's selection moves on without a load: the save still goes to
  // the entry the panel shows.
  {
    // Blocked signals keep the panel from hearing of the new current row, so list and panel point
    // to different entries.
    const QSignalBlocker block(mw->lv);
    mw->lv->setCurrentItem(mw->lv->topLevelItem(1));
  }
  type(0, 0, QStringLiteral("85"));
  EXPECT_EQ(cell(0, 0)->text(), QStringLiteral("8.5"));
  EXPECT_EQ(QApplication::focusWidget(), cell(0, 1));
  type(0, 1, QStringLiteral("8"));
  type(0, 2, QStringLiteral("8,5"));
  type(0, 3, QStringLiteral("08"));
  EXPECT_EQ(cell(0, 3)->text(), QStringLiteral("0.8"));
  // The cell holds 0.8 now; selecting it makes the typed 8 replace the text instead of being added
  // to it.
  cell(0, 3)->setFocus();
  cell(0, 3)->selectAll();
  QTest::keyClicks(cell(0, 3), QStringLiteral("8"));
  type(0, 4, QStringLiteral("82"));
  // Enter from the last referee-and-judges cell of round 1 goes to round 2.
  EXPECT_EQ(QApplication::focusWidget(), cell(1, 0));
  for (int k = 0; k < 3; ++k) type(1, k, QStringLiteral("8.4"));
  cell(0, 0)->setFocus();  // leaves round 2
  QApplication::processEvents();
  EXPECT_EQ(cell(0, 5)->text(), QStringLiteral("24.7"));
  EXPECT_EQ(cell(1, 5)->text(), QStringLiteral("25.2"));
  EXPECT_EQ(cell(0, 6)->text(), QStringLiteral("49.9"));
  EXPECT_EQ(cell(0, 6)->toolTip(), QStringLiteral("24.7 +25.2"));
  const data::Row i = girl(ivan.key);
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_KAT_1_2_RES), 49.9);
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_RESULT), 49.9);
  EXPECT_EQ(i.integer(fld::GIRL_KAT_1_MIN_N), 3);
  EXPECT_EQ(i.integer(fld::GIRL_POS), 1);
  EXPECT_EQ(girl(petr.key).integer(fld::GIRL_POS), 2);
  // The panel and the list show the new places.
  EXPECT_EQ(cell(0, 7)->text(), QStringLiteral("1"));
  QTreeWidgetItem* row0 = mw->lv->topLevelItem(0);
  EXPECT_EQ(row0->text(tree::colKat12Res), QStringLiteral("49.9"));
  EXPECT_EQ(row0->text(tree::colKat12Pos), QStringLiteral("1"));
  EXPECT_EQ(row0->text(tree::colResult), QStringLiteral("49.9"));
  EXPECT_EQ(row0->text(tree::colPos), QStringLiteral("1"));
  EXPECT_EQ(mw->lv->topLevelItem(1)->text(tree::colPos), QStringLiteral("2"));
  // The refresh after a save must not change the selected group.
  EXPECT_EQ(core::state().FlowKey, g.key);
}

TEST_F(KataPanelTest, KeysArrowsAndTheRowMarker) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata, {{"FLOW_KAT_EX", 2}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Иван"), 1);
  show(g);
  select(0);
  // The node click disables the final of a two-round group.
  for (int k = 0; k < 8; ++k) cell(2, k)->setEnabled(false);
  QLineEdit* c = cell(0, 2);
  c->setFocus();
  QApplication::processEvents();
  // The letter is refused, the slash becomes the point and the second point is refused, which
  // leaves 9.53.
  QTest::keyClicks(c, QStringLiteral("9a/5.3"));
  EXPECT_EQ(c->text(), QStringLiteral("9.53"));
  // With the whole text selected a point is refused all the same.
  c->selectAll();
  QTest::keyClicks(c, QStringLiteral("."));
  EXPECT_EQ(c->text(), QStringLiteral("9.53"));
  // Down to round 2, down again nowhere (no final), up back to round 1.
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), cell(1, 2));
  // The marker's top lies at 480 twips times the round number: 480, 960, and 1440 for the final.
  EXPECT_EQ(barTop(10), platform::twips(960));
  QTest::keyClick(cell(1, 2), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), cell(1, 2));
  QTest::keyClick(cell(1, 2), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), cell(0, 2));
  QTest::keyClick(cell(0, 2), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), cell(0, 2));
  EXPECT_EQ(barTop(10), platform::twips(480));
  // A click on the final's caption frames the final row, disabled or not.
  QTest::mouseClick(panel->Label("Label23")(3), Qt::LeftButton);
  EXPECT_EQ(barTop(10), platform::twips(1440));
  EXPECT_EQ(barTop(11), platform::twips(1440));
  EXPECT_EQ(barTop(8), platform::twips(1440));
  // Bar 9 is the lower edge of the frame: 1440 + 495 - 30 = 1905 twips.
  EXPECT_EQ(barTop(9), platform::twips(1440 + 495 - 30));
  // The tall total cell leaves the marker where it is.
  cell(0, 6)->setFocus();
  EXPECT_EQ(barTop(10), platform::twips(1440));
  // Computed cells take no typing.
  QTest::keyClicks(cell(0, 6), QStringLiteral("5"));
  EXPECT_FALSE(cell(0, 6)->text().contains(QLatin1Char('5')));
}

TEST_F(KataPanelTest, AFourMarkRoundAfterAFiveMarkOneStoresNoDroppedCells) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata, {{"FLOW_KAT_EX", 2}});
  const auto flow = g.flow(QStringLiteral("П"));
  flow.girl(QStringLiteral("Иван"), 1, storedRound1());
  // Marks 8.5, 8.0, 8.5, 8.0 and an empty cell 4 make a round of four, summed over cells 0 to 2 as
  // 25.0 in place of the stored 24.7.
  auto four = storedRound1();
  four[4].second = 0.0;  // judge 4 gave no mark
  const auto petr = flow.girl(QStringLiteral("Пётр"), 2, four);
  show(g);
  // Loading the five-mark entry first puts strike-outs and dropped cells into the panel, which the
  // next load must clear.
  select(0);
  select(1);
  type(1, 0, QStringLiteral("8"));  // an edit, so the save runs
  const data::Row p = girl(petr.key);
  EXPECT_DOUBLE_EQ(p.real(fld::GIRL_KAT_1_RES), 25.0);
  EXPECT_DOUBLE_EQ(p.real(fld::GIRL_KAT_1_MIN), 0.0);
  EXPECT_TRUE(p.isNull(fld::GIRL_KAT_1_MIN_N));
  EXPECT_TRUE(p.isNull(fld::GIRL_KAT_1_MAX_N));
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(cell(0, k)->font().strikeOut()) << k;
}

TEST_F(KataPanelTest, ATieBreakSwitchSavesWithoutComputingAndLeavingACellSavesOnce) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata, {{"FLOW_KAT_EX", 3}});
  const auto ivan = g.flow(QStringLiteral("П")).girl(QStringLiteral("Иван"), 1, storedRound1());
  show(g);
  // The trigger fires for an update that names GIRL_KAT_FLAG2, even when the value stays the same,
  // so the counter shows how often the entry was saved.
  core::db().exec(
      QStringLiteral("CREATE TABLE writes(n INTEGER); INSERT INTO writes VALUES(0); "
                     "CREATE TRIGGER count_writes AFTER UPDATE OF GIRL_KAT_FLAG2 ON GIRLS BEGIN "
                     "UPDATE writes SET n = n + 1; END"));
  auto writes = [] {
    return core::db().scalar(Table::GIRLS, QStringLiteral("(SELECT n FROM writes)")).toInt();
  };
  select(0);
  EXPECT_EQ(writes(), 0);
  // The cell shows a total the computation would replace: the switch keeps it.
  cell(1, 5)->setText(QStringLiteral("30.0"));
  QTest::mouseClick(check4(1), Qt::LeftButton);
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(girl(ivan.key).integer(fld::GIRL_KAT_FLAG2), 1);
  EXPECT_DOUBLE_EQ(girl(ivan.key).real(fld::GIRL_KAT_2_RES), 30.0);
  EXPECT_EQ(girl(ivan.key).integer(fld::GIRL_KAT_1_MAX_N), 2);  // from the load's computation
  // Only Shift pressed in a cell, then left: computed and saved.
  cell(2, 0)->setFocus();
  // A key press counts as an edit even when it adds no character.
  QTest::keyClick(cell(2, 0), Qt::Key_Shift);
  cell(2, 1)->setFocus();
  EXPECT_EQ(writes(), 2);
  // Leaving the cell computed the sheet, and a round without marks has no sum.
  EXPECT_TRUE(cell(1, 5)->text().isEmpty());
  // Left again without a key: nothing more.
  cell(2, 2)->setFocus();
  EXPECT_EQ(writes(), 2);
  // With the day selected in the tree nothing is saved.
  ASSERT_TRUE(tree::SelectNode(*mw->tv, day.key));
  QTest::mouseClick(check4(1), Qt::LeftButton);
  EXPECT_EQ(writes(), 2);
}

TEST_F(KataPanelTest, DeletingTheMarkedRoundOrEverything) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata, {{"FLOW_KAT_EX", 2}});
  // With 8.0 to 8.4 in round 2 both rounds have a sum, and the total is 24.7 + 24.6 = 49.3 before
  // the deletion.
  auto stored = storedRound1();
  for (int k = 0; k < 5; ++k)
    stored.emplace_back(QStringLiteral("GIRL_KAT_2_RES_%1").arg(k), 8.0 + 0.1 * k);
  const auto ivan = g.flow(QStringLiteral("П")).girl(QStringLiteral("Иван"), 1, stored);
  show(g);
  select(0);
  ASSERT_TRUE(check4(0)->isChecked());
  // Round 2 marked: its marks and the switch of rounds 1 and 2 go.
  kata->Marker(2);
  // Answers are queued before the click that asks. No deletes just the marked round, Yes deletes
  // everything.
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::No);
  scoring::ScorePanel::get()->Command1Click(7);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(cell(1, k)->text().isEmpty()) << k;
  EXPECT_EQ(cell(0, 0)->text(), QStringLiteral("8.5"));
  EXPECT_FALSE(check4(0)->isChecked());
  EXPECT_TRUE(cell(0, 6)->text().isEmpty());  // no round 2, no total
  data::Row i = girl(ivan.key);
  // A deleted mark is stored as 0.0, the same as an empty cell, while round 1 keeps its 24.7.
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_KAT_2_RES_0), 0.0);
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_KAT_1_RES), 24.7);
  EXPECT_EQ(i.integer(fld::GIRL_KAT_FLAG1), 0);
  // Without a total, an entry in a two-round group has no result to rank.
  EXPECT_TRUE(i.isNull(fld::GIRL_POS));
  // Everything.
  dialogs.answer(platform::Answer::Yes);
  scoring::ScorePanel::get()->Command1Click(7);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k <= 5; ++k) EXPECT_TRUE(cell(r, k)->text().isEmpty()) << r << k;
  i = girl(ivan.key);
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_KAT_1_RES_0), 0.0);
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_KAT_1_RES), 0.0);
}
