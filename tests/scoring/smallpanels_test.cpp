#include <gtest/gtest.h>

#include "platform/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "platform/numbers.h"
#include "scoring/aerobics/panel.h"
#include "scoring/fitness/panel.h"
#include "scoring/kata/panel.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/shots.h"
#include "tree/participantlist.h"
#include "tree/selection.h"

using data::Table;
using support::Sport;

namespace {

using PanelMain = PanelFakeMain;

// The real score panel offscreen on a group of the discipline, its list
// filled as the node selection fills it.
struct SmallPanel : ::testing::Test {
  // Members initialise in declaration order: the event needs the builder and the day needs the
  // event, so these three lines must keep their order.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  std::unique_ptr<PanelMain> mw;
  // Not owned here. It is set by show() and must not be used before it, nor after TearDown has
  // destroyed the window.
  scoring::ScorePanel* panel = nullptr;

  void TearDown() override {
    // The window goes first, while the database its panel works on is still open.
    mw.reset();
    core::closeDb();
  }
  // Takes the database out of the builder, so groups and entries have to be added before this
  // call. The steps build on one another: the tree needs the database, the list needs the
  // discipline in the state, and the panel is formatted for that discipline.
  void show(const support::Node& group) {
    core::setDb(b.release());
    mw = std::make_unique<PanelMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(300, 400, 1000, 300);
    // The state is shared through core, so it is reset here to keep a discipline or key of a
    // previous test from leaking in.
    core::state() = core::MainState();
    tree::BuildTree(*mw->tv, core::db(), 0, 1);
    // The tree selection matters beyond the display: with a day selected instead of the group, a
    // save behaves differently, as SavesOutsideAGroupOrFlow shows.
    ASSERT_TRUE(tree::SelectNode(*mw->tv, group.key));
    // A group's own record lies in the same FLOWS table and carries the fields that decide its
    // discipline.
    const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, group.key));
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
    tree::BuildList(*mw->lv, core::state());
    tree::FillTable(*mw->lv, core::db(), group.key, day.key, core::state());
    scoring::registerCommands(core::commands());
    scoring::fitness::registerCommands(core::commands());
    scoring::aerobics::registerCommands(core::commands());
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
    panel->format(core::state().discipline);
    // isVisible() is false for children of a hidden window, and hasFocus() needs an active one, so
    // the window is both shown and activated.
    mw->window.show();
    QApplication::setActiveWindow(&mw->window);
  }
  // Changing the current row does not load it here; FillLabels does. The fitness test uses this
  // gap to have one entry selected and another still shown.
  void select(int row) {
    mw->lv->setCurrentItem(mw->lv->topLevelItem(row));
    panel->FillLabels();
  }
  QLineEdit* cell(const char* array, int i) { return panel->Text(array)(i); }
  // A score with the point, whatever the user's decimal sign.
  QString shown(const char* array, int i) { return platform::commaToDot(cell(array, i)->text()); }
  QString label(const char* name) {
    auto* l = qobject_cast<QLabel*>(panel->widget(QString::fromLatin1(name)));
    return l ? platform::commaToDot(l->text()) : QStringLiteral("<none>");
  }
  // The events are processed so that the work done on entering one cell and leaving the other is
  // finished before the test looks.
  void focus(QLineEdit* c) {
    c->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  void type(QLineEdit* c, const QString& text) {
    focus(c);
    QTest::keyClicks(c, text);
  }
  // Returns the raw variant, so a test can tell a null field from a stored zero.
  QVariant field(const QString& key, const char* f) {
    return core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key))->value(f);
  }
  // A copy of the whole table. Comparing two of them shows a write to any entry, not just to the
  // one loaded.
  std::vector<QVariantList> girls() { return support::snapshot(core::db(), Table::GIRLS); }
};

// Marks without total or place, so those must come from the panel. With a coefficient of 2.0 they
// give E 8.3, A 8.35, D 3.6 and penalties 1.5, together 18.75.
data::FieldValues storedPerformance() {
  return {{"GIRL_AER", true},           {"GIRL_RESULT_AER_E1", 8.2}, {"GIRL_RESULT_AER_E2", 8.4},
          {"GIRL_RESULT_AER_E3", 8.0},  {"GIRL_RESULT_AER_E4", 9.0}, {"GIRL_RESULT_AER_A1", 8.0},
          {"GIRL_RESULT_AER_A2", 8.5},  {"GIRL_RESULT_AER_A3", 8.3}, {"GIRL_RESULT_AER_A4", 8.6},
          {"GIRL_RESULT_AER_A5", 8.1},  {"GIRL_RESULT_AER_A6", 8.4}, {"GIRL_RESULT_AER_D1D2", 7.2},
          {"GIRL_PENALTY_AER_DD", 0.5}, {"GIRL_PENALTY_AER_L", 1.0}};
}

}  // namespace

TEST_F(SmallPanel, AerobicsLoadingShowsAndComputesButWritesNothing) {
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}});
  const auto f = g.flow(QStringLiteral("П"));
  f.girl(QStringLiteral("Анна"), 1, storedPerformance());
  f.girl(QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 19.0}, {"GIRL_POS", 1}, {"GIRL_AER", true}});
  show(g);
  // Taken after show(), so it covers what loading the entry and moving the focus do.
  const auto before = girls();
  select(0);
  EXPECT_EQ(cell("Text20", 0)->text(), QStringLiteral("8.2"));
  EXPECT_EQ(cell("Text20", 9)->text(), QStringLiteral("1.0"));
  // No value is stored for this penalty, and the cell stays empty instead of showing 0.0.
  EXPECT_EQ(cell("Text20", 8)->text(), QString());
  EXPECT_EQ(shown("Text20", 6), QStringLiteral("8.300"));
  // The tooltip spells out the sum with the two marks that counted.
  EXPECT_EQ(cell("Text20", 6)->toolTip(), QStringLiteral("(8.2+8.4)/2"));
  EXPECT_EQ(shown("Text21", 6), QStringLiteral("8.350"));
  EXPECT_EQ(shown("Text22", 6), QStringLiteral("3.600"));
  // The penalties added up, 0.5 + 1.0, shown with two decimals unlike the scores.
  EXPECT_EQ(shown("Text20", 10), QStringLiteral("1.50"));
  EXPECT_EQ(shown("Text20", 11), QStringLiteral("18.750"));
  EXPECT_EQ(cell("Text22", 1)->text(), QStringLiteral("Коэфф="));
  EXPECT_EQ(shown("Text22", 2), QStringLiteral("2.0"));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(cell("Text20", i)->font().strikeOut(), i == 2 || i == 3) << i;
  // Leaving a loaded cell without an edit stores nothing either.
  focus(cell("Text20", 0));
  focus(cell("Text20", 1));
  EXPECT_EQ(girls(), before);
}

TEST_F(SmallPanel, AerobicsMarkTypedIsCompletedSavedAndRanked) {
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}});
  const auto f = g.flow(QStringLiteral("П"));
  const auto anna = f.girl(QStringLiteral("Анна"), 1, storedPerformance());
  const auto vera = f.girl(QStringLiteral("Вера"), 2,
                           {{"GIRL_RESULT", 19.0}, {"GIRL_POS", 1}, {"GIRL_AER", true}});
  show(g);
  select(0);
  QLineEdit* e2 = cell("Text20", 1);
  focus(e2);
  QTest::keyClicks(e2, QStringLiteral("8a5"));  // selected text replaced; a letter refused
  EXPECT_EQ(e2->text(), QStringLiteral("85"));
  // Enter does two things at once: it completes "85" to "8.5" and moves on to E3. Leaving the cell
  // is also what saves.
  QTest::keyClick(e2, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text20", 2)->hasFocus());
  EXPECT_EQ(e2->text(), QStringLiteral("8.5"));
  // 8.2 8.5 8.0 9.0: (8.2+8.5)/2, then 8.35 + 8.35 + 3.6 - 1.5.
  EXPECT_EQ(shown("Text20", 6), QStringLiteral("8.350"));
  EXPECT_EQ(shown("Text20", 11), QStringLiteral("18.800"));
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT_AER_E2).toDouble(), 8.5);
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT).toDouble(), 18.8);
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT_AER_E).toDouble(), 8.35);
  // 18.8 is still below Vera's 19.0, so both places are written but the order does not change.
  EXPECT_EQ(field(anna.key, fld::GIRL_POS).toInt(), 2);
  EXPECT_EQ(field(vera.key, fld::GIRL_POS).toInt(), 1);
  EXPECT_EQ(cell("Text20", 12)->text(), QStringLiteral("2"));
  QTreeWidgetItem* row = mw->lv->topLevelItem(0);
  EXPECT_EQ(row->text(tree::colPos), QStringLiteral("2"));
  EXPECT_EQ(platform::commaToDot(row->text(tree::colResult)), QStringLiteral("18.800"));
  EXPECT_EQ(tree::rowPicture(row), 24);  // individual, sex 0, second place
  // A comma typed is a point; a second point is refused.
  QLineEdit* dd = cell("Text20", 7);
  // Entering the cell selects its old 0.5, so the typed text replaces it.
  focus(dd);
  QTest::keyClicks(dd, QStringLiteral("0,2."));
  EXPECT_EQ(dd->text(), QStringLiteral("0.2"));
}

TEST_F(SmallPanel, AerobicsArrowsAndRowMarker) {
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, storedPerformance());
  show(g);
  select(0);
  scoring::Geometry& geo = panel->geometry();
  focus(cell("Text21", 3));
  // The marker pictures move with the row of the focused cell: 480 for Text20, 960 for Text21,
  // 1440 for Text22. Picture29(7) sits 465 lower than the others, here 960 + 465 = 1425.
  EXPECT_EQ(geo[QStringLiteral("Picture29(4)")].top, 960);
  EXPECT_EQ(geo[QStringLiteral("Picture29(6)")].top, 960);
  EXPECT_EQ(geo[QStringLiteral("Picture29(7)")].top, 1425);
  QTest::keyClick(cell("Text21", 3), Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text22", 0)->hasFocus());
  EXPECT_EQ(geo[QStringLiteral("Picture29(4)")].top, 1440);
  // Up from the difficulty row lands in the first cell of Text21, not in cell 3 where the Down
  // began.
  QTest::keyClick(cell("Text22", 0), Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text21", 0)->hasFocus());
  QTest::keyClick(cell("Text21", 0), Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text20", 0)->hasFocus());
  EXPECT_EQ(geo[QStringLiteral("Picture29(4)")].top, 480);
  QTest::keyClick(cell("Text20", 0), Qt::Key_Up);  // the top row: nowhere
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text20", 0)->hasFocus());
  // A penalty cell leaves the marker where it was.
  focus(cell("Text21", 5));
  focus(cell("Text20", 8));
  EXPECT_EQ(geo[QStringLiteral("Picture29(4)")].top, 960);
  // Enter from the last mark cell goes back to the first.
  focus(cell("Text20", 9));
  QTest::keyClick(cell("Text20", 9), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text20", 0)->hasFocus());
}

TEST_F(SmallPanel, AerobicsWithoutDifficultyDisablesTheRow) {
  // Category 4 is judged without difficulty, although the entry still has a stored D1D2 mark.
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 4}, {"FLOW_AER_DD_K", 2.0}});
  const auto anna =
      g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, storedPerformance());
  show(g);
  select(0);
  EXPECT_FALSE(cell("Text22", 0)->isEnabled());
  EXPECT_EQ(cell("Text22", 1)->text(), QString());
  // E + A less the penalties, though D shows.
  EXPECT_EQ(shown("Text20", 11), QStringLiteral("15.150"));
  EXPECT_EQ(shown("Text22", 6), QStringLiteral("3.600"));
  focus(cell("Text21", 2));
  // The row below is disabled, so Down finds no cell to go to and the focus stays.
  QTest::keyClick(cell("Text21", 2), Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text21", 2)->hasFocus());
  // The Down's key press counts as a change: leaving saves.
  focus(cell("Text20", 0));
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT).toDouble(), 15.15);
}

TEST_F(SmallPanel, FitnessTestsTypedAreSummedSavedAndRanked) {
  // FLOW_OFP_N is the number of tests: cells 0 to 2 are used and cell 3 stays hidden.
  const auto g = day.group(QStringLiteral("ОФП"), Sport::Fitness, {{"FLOW_OFP_N", 3}});
  const auto f = g.flow(QStringLiteral("П"));
  const auto anna = f.girl(QStringLiteral("Анна"), 1,
                           {{"GIRL_RESULT_OFP1", 8.5},
                            {"GIRL_RESULT_OFP3", 9.0},
                            {"GIRL_RESULT", 17.5},
                            {"GIRL_POS", 2}});
  const auto vera = f.girl(QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 20.0}, {"GIRL_POS", 1}});
  show(g);
  const auto before = girls();
  select(0);
  EXPECT_EQ(girls(), before);
  EXPECT_EQ(cell("Text11", 0)->text(), QStringLiteral("8.5"));
  // The second test has no stored mark and shows as empty, not as zero.
  EXPECT_EQ(cell("Text11", 1)->text(), QString());
  EXPECT_EQ(cell("Text11", 2)->text(), QStringLiteral("9.0"));
  EXPECT_EQ(label("Label16"), QStringLiteral("17.5"));
  EXPECT_EQ(label("Label18"), QStringLiteral("2"));
  EXPECT_FALSE(cell("Text11", 3)->isVisible());

  type(cell("Text11", 1), QStringLiteral("7"));
  QTest::keyClick(cell("Text11", 1), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(cell("Text11", 1)->text(), QStringLiteral("7.0"));
  EXPECT_TRUE(cell("Text11", 2)->hasFocus());
  // 8.5 + 7.0 + 9.0 = 24.5, which passes Vera's 20.0 and swaps the two places.
  EXPECT_EQ(label("Label16"), QStringLiteral("24.5"));
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT).toDouble(), 24.5);
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT_OFP2).toDouble(), 7.0);
  EXPECT_EQ(field(anna.key, fld::GIRL_POS).toInt(), 1);
  EXPECT_EQ(field(vera.key, fld::GIRL_POS).toInt(), 2);
  EXPECT_EQ(label("Label18"), QStringLiteral("1"));
  // The pictures in the list must follow the new places for both rows, not just for the row that
  // was edited.
  EXPECT_EQ(tree::rowPicture(mw->lv->topLevelItem(0)), 12);
  EXPECT_EQ(tree::rowPicture(mw->lv->topLevelItem(1)), 13);
  // From the last shown test back to the first.
  QTest::keyClick(cell("Text11", 2), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(cell("Text11", 0)->hasFocus());

  // Another row selected but not loaded: the save still goes to the entry shown.
  mw->lv->setCurrentItem(mw->lv->topLevelItem(1));
  // setText sends no key presses, so the test calls CalcResults and SaveResults itself, in that
  // order, since the save stores the computed total. 9.5 + 7.0 + 9.0 = 25.5.
  cell("Text11", 0)->setText(QStringLiteral("9.5"));
  auto& cells = scoring::fitness::FitnessCells::of(*panel);
  cells.CalcResults();
  cells.SaveResults();
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT).toDouble(), 25.5);
  // Vera is the current row in the list, so a save that went by the list would have overwritten
  // her total.
  EXPECT_DOUBLE_EQ(field(vera.key, fld::GIRL_RESULT).toDouble(), 20.0);
  EXPECT_TRUE(field(vera.key, fld::GIRL_RESULT_OFP1).isNull());
}

TEST_F(SmallPanel, DeletingMarksEmptiesTheMarkedRowOrEverything) {
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}});
  const auto anna =
      g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, storedPerformance());
  show(g);
  // Judging on, as the button works on the shown sub-panel.
  panel->startEvent(core::state().discipline, true, true);
  select(0);
  platform::ScriptedDialogs dialogs;
  // The focus puts the row marker on the A marks, and the marker decides which row the answer No
  // empties.
  focus(cell("Text21", 2));
  // "Нет": only the marked brigade.
  dialogs.answer(platform::Answer::No);
  panel->Command1Click(7);
  EXPECT_EQ(cell("Text21", 0)->text(), QString());
  EXPECT_EQ(cell("Text20", 0)->text(), QStringLiteral("8.2"));
  EXPECT_EQ(cell("Text21", 6)->text(), QString());
  // Without A marks there is no complete score, so the total is emptied too, while the E marks
  // stay.
  EXPECT_EQ(cell("Text20", 11)->text(), QString());
  EXPECT_EQ(field(anna.key, fld::GIRL_RESULT_AER_A1).toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT_AER_E1).toDouble(), 8.2);
  // The place is cleared to null, unlike the deleted marks, which are stored as zero.
  EXPECT_TRUE(field(anna.key, fld::GIRL_POS).isNull());
  dialogs.answer(platform::Answer::Yes);
  panel->Command1Click(7);
  // The penalties go as well now; the answer No had left them out of the deletion.
  EXPECT_EQ(cell("Text20", 9)->text(), QString());
  EXPECT_EQ(field(anna.key, fld::GIRL_PENALTY_AER_L).toDouble(), 0.0);
}

TEST_F(SmallPanel, DeletingFitnessMarksStoresZeros) {
  const auto g = day.group(QStringLiteral("ОФП"), Sport::Fitness, {{"FLOW_OFP_N", 2}});
  const auto anna = g.flow(QStringLiteral("П"))
                        .girl(QStringLiteral("Анна"), 1,
                              {{"GIRL_RESULT_OFP1", 8.5},
                               {"GIRL_RESULT_OFP2", 9.0},
                               {"GIRL_RESULT", 17.5},
                               {"GIRL_POS", 1}});
  show(g);
  // Judging on, as the button works on the shown sub-panel.
  panel->startEvent(core::state().discipline, true, true);
  select(0);
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::Yes);
  panel->Command1Click(7);
  // The fitness total shows 0.0 after deleting, where the aerobics total cell goes empty.
  EXPECT_EQ(label("Label16"), QStringLiteral("0.0"));
  EXPECT_EQ(label("Label18"), QString());
  EXPECT_EQ(field(anna.key, fld::GIRL_RESULT).toDouble(), 0.0);
  EXPECT_EQ(field(anna.key, fld::GIRL_RESULT_OFP2).toDouble(), 0.0);
  EXPECT_TRUE(field(anna.key, fld::GIRL_POS).isNull());
  // The list shows an empty result for the stored zero.
  EXPECT_EQ(mw->lv->topLevelItem(0)->text(tree::colResult), QString());
}

// With a day selected in the tree the aerobics save still writes the entry
// but places nothing; the fitness save writes nothing at all.
TEST_F(SmallPanel, SavesOutsideAGroupOrFlow) {
  const auto a = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}});
  const auto anna =
      a.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, storedPerformance());
  show(a);
  select(0);
  // The selection moves to the day after Anna was loaded, so the cells still hold her marks when
  // the save runs.
  ASSERT_TRUE(tree::SelectNode(*mw->tv, day.key));
  auto& cells = scoring::aerobics::AerobicsCells::of(*panel);
  cells.CalcResults();
  cells.SaveResults();
  // The total is the same 18.75 as inside the group; just the ranking is left out.
  EXPECT_DOUBLE_EQ(field(anna.key, fld::GIRL_RESULT).toDouble(), 18.75);
  EXPECT_TRUE(field(anna.key, fld::GIRL_POS).isNull());
  EXPECT_EQ(core::state().FlowKey, a.key);
  const auto before = girls();
  // The fitness cells belong to the same panel, so their save can be called while an aerobics
  // entry is shown.
  scoring::fitness::FitnessCells::of(*panel).SaveResults();
  EXPECT_EQ(girls(), before);
}

TEST_F(SmallPanel, RowCaptionClickMovesTheAerobicsMarker) {
  const auto a = day.group(QStringLiteral("Аэробика"), Sport::Aerobics, {{"FLOW_AER_CAT", 4}});
  a.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, storedPerformance());
  show(a);
  select(0);
  // The caption of the difficulty row. It is disabled in category 4, yet a click on it must still
  // move the marker there.
  QLabel* d1d2 = panel->Label("Label21")(10);
  ASSERT_TRUE(d1d2);
  EXPECT_FALSE(d1d2->isEnabled());  // no difficulty in this category
  QTest::mouseClick(d1d2, Qt::LeftButton);
  panel->startEvent(core::state().discipline, true, true);
  support::shot(mw->window, QStringLiteral("aerobics_without_difficulty"));
  // The row of Text22 at 1440, with Picture29(7) 465 lower at 1905. The position has to survive
  // the startEvent after the click.
  EXPECT_EQ(panel->geometry()[QStringLiteral("Picture29(6)")].top, 1440);
  EXPECT_EQ(panel->geometry()[QStringLiteral("Picture29(7)")].top, 1905);
}

// A group shown before any entry of it: the layout of its discipline gives
// the panel its look, with no entry loaded to do it.
struct EmptyGroupLook : SmallPanel {
  struct Cell {
    const char* array;
    int index;
    QColor back;
  };
  void expectLook(Sport sport, const char* layout, std::initializer_list<Cell> cells) {
    // The fields for three disciplines are set together so that one helper serves the three tests;
    // sport decides which discipline the group has.
    const auto g = day.group(QStringLiteral("Пустая"), sport,
                             {{"FLOW_OFP_N", 2}, {"FLOW_AER_CAT", 0}, {"FLOW_KAT_EX", 2}});
    g.flow(QStringLiteral("П"));
    show(g);
    // show() registers the aerobics and fitness commands but not those of kata, and KAT_Format has
    // to be known before it is run.
    scoring::kata::registerCommands(core::commands());
    ASSERT_TRUE(core::commands().run(QString::fromLatin1(layout)));
    // Runs after the layout command on purpose: with no entry to load it must leave the colours
    // that the layout gave.
    panel->FillLabels();  // an empty list
    for (const Cell& c : cells)
      EXPECT_EQ(cell(c.array, c.index)->palette().color(QPalette::Base), c.back)
          << c.array << "(" << c.index << ")";
  }
};

TEST_F(EmptyGroupLook, Fitness) {
  expectLook(Sport::Fitness, "OFP_Format",
             {{"Text11", 0, QApplication::palette().color(QPalette::ToolTipBase)}});
}

TEST_F(EmptyGroupLook, Aerobics) {
  expectLook(Sport::Aerobics, "AER_Format",
             {{"Text20", 7, QColor(255, 192, 192)}, {"Text20", 10, QColor(255, 128, 128)}});
}

TEST_F(EmptyGroupLook, Kata) {
  expectLook(Sport::Kata, "KAT_Format",
             {{"Text23", 0, QColor(255, 224, 192)}, {"Text24", 5, QColor(255, 255, 0)}});
}

TEST_F(SmallPanel, TheFitnessSelectorStandsInTheStripNumberedOne) {
  const auto g = day.group(QStringLiteral("ОФП"), Sport::Fitness, {{"FLOW_OFP_N", 2}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  panel->startEvent(core::state().discipline, true, true);
  // The layout command places the selector, so it runs after judging is on and before the entry is
  // loaded.
  ASSERT_TRUE(core::commands().run(core::cmd::OFP_Format));
  select(0);
  QWidget* selector = panel->widget(QStringLiteral("Picture25"));
  auto* number = qobject_cast<QLabel*>(panel->widget(QStringLiteral("Label19")));
  ASSERT_TRUE(selector && number);
  EXPECT_TRUE(selector->isVisible());
  EXPECT_TRUE(number->isVisible());
  EXPECT_EQ(number->text(), QStringLiteral("1"));
  // Where the strip's first picture and its number stand, off the group line.
  EXPECT_EQ(selector->geometry(), panel->widget(QStringLiteral("Picture11(0)"))->geometry());
  EXPECT_EQ(number->geometry(), panel->Label("Label10")(0)->geometry());
  EXPECT_FALSE(number->geometry().intersects(panel->Label("Label6")(0)->geometry()));
  // The picture is drawn by a child label named "image"; a visible selector with a null pixmap
  // would be an empty box.
  auto* image = selector->findChild<QLabel*>(QStringLiteral("image"));
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->pixmap().isNull());
  support::shot(mw->window, QStringLiteral("fitness_selector"));
  // A rhythmic entry's strip puts it at the far left: the next fitness-test
  // group takes it back.
  selector->move(0, selector->y());
  number->move(0, number->y());
  ASSERT_TRUE(core::commands().run(core::cmd::OFP_Format));
  EXPECT_EQ(selector->geometry(), panel->widget(QStringLiteral("Picture11(0)"))->geometry());
  EXPECT_EQ(number->geometry(), panel->Label("Label10")(0)->geometry());
}

TEST_F(SmallPanel, AnEntryWithoutAPlaceShowsTheDesignedTotal) {
  // Outside a fitness-test group nothing recomputes the total.
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics, {{"FLOW_AER_CAT", 0}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, {{"GIRL_AER", true}});
  show(g);
  select(0);
  auto* total = qobject_cast<QLabel*>(panel->widget(QStringLiteral("Label16")));
  ASSERT_TRUE(total);
  // Compared through text(), because label() would turn the comma of the designed text into a
  // point.
  EXPECT_EQ(total->text(), QStringLiteral("0,0"));
  EXPECT_EQ(label("Label18"), QString());
}
