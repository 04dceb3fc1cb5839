/*
 * Drives the aesthetic scoring panel in a fake main window with real clicks and key presses, then
 * compares its cells, the participant list and the stored rows. A test starts with show(), which
 * hands the built database to the core, fills the tree and the list and starts the panel; select()
 * then loads one entry. Typing goes through enter() and press(), and it is leaving a changed cell
 * that completes the mark, computes, saves and ranks. The database, the main state, the default
 * locale and the spread setting are shared by the whole process, so the fixture sets them up and
 * clears up behind itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "scoring/aesthetic/panel.h"
#include "scoring/fitness/panel.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/printers.h"
#include "support/shots.h"
#include "tree/participantlist.h"
#include "tree/selection.h"

using data::Table;
using support::Sport;

namespace {

using EstMain = PanelFakeMain;

// An aesthetic group of two teams: "Звезда" judged already, "Волна" not yet.
struct EstPanel : ::testing::Test {
  // Members are initialised in the order they are declared, so the builder must stand before the
  // nodes made from it, and each parent node before its children.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  support::Node group =
      day.group(QStringLiteral("Эстетика"), Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  support::Node flow = group.flow(QStringLiteral("Поток 1"));
  // The results stored here do not follow from the marks that SetUp() adds: those complete no
  // stage, yet the row holds a total of 30. So the panel can show her stored places while the
  // computed total stays empty.
  support::Node star = flow.girl(QStringLiteral("Звезда"), 1,
                                 {{"GIRL_RESULT", 30.0},
                                  {"GIRL_POS", 1},
                                  {"GIRL_RESULT_EST_PRED", 20.0},
                                  {"GIRL_RESULT_EST_PRED_POS", 1},
                                  {"GIRL_RESULT_EST_FINAL", 10.0},
                                  {"GIRL_RESULT_EST_FINAL_POS", 1}});
  // A stored place 0 is no place.
  support::Node wave = flow.girl(QStringLiteral("Волна"), 2, {{"GIRL_RESULT_EST_FINAL_POS", 0}});
  std::unique_ptr<EstMain> mw;
  // Set by show() and null until then. The fixture does not delete it.
  scoring::ScorePanel* panel = nullptr;
  QLocale old;

  void SetUp() override {
    // The expected texts have a point as decimal sign, so the tests run under the C locale. The
    // previous default is kept here for TearDown() to put back.
    old = QLocale();
    QLocale::setDefault(QLocale::c());
    // The spread switch starts clear: the tests tick it themselves.
    core::keys::write(core::keys::DifControl, 0);
    // The 0.0 and the -1.0 are there to show up as empty cells. Only the preliminary technical
    // value and the final execution get marks that count, so neither stage can have a total.
    star.marks({{"RES_EST_TV1", 8.5},
                {"RES_EST_TV2", 8.7},
                {"RES_EST_TV_P", 0.1},
                {"RES_EST_AV1", 0.0},
                {"RES_EST_AV2", -1.0},
                {"RES_EST_EX1_F", 9.25},
                {"RES_EST_EX2_F", 9.0},
                {"RES_EST_EX_B_F", 0.3}});
  }
  // The window is destroyed before the database is closed, so no widget outlives the data it was
  // showing. Removing the setting keeps a ticked switch from reaching whatever runs next.
  void TearDown() override {
    mw.reset();
    core::closeDb();
    QLocale::setDefault(old);
    platform::settings::remove(core::keys::DifControl.name);
  }
  void show() { show(group); }
  // The order matters. release() gives the database away, so nodes must be built before this call
  // and later reads go through core::db(). The discipline is set before BuildList() because the
  // list is built from the state. The group's own row is looked up in FLOWS, and *g relies on it
  // being there. The commands are registered before the panel starts, and the window must be
  // active at the end or the focus checks in enter() could not hold.
  void show(const support::Node& shown) {
    core::setDb(b.release());
    mw = std::make_unique<EstMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(20, 400, 1300, 320);
    core::state() = core::MainState();
    tree::BuildTree(*mw->tv, core::db(), 0, 1);
    ASSERT_TRUE(tree::SelectNode(*mw->tv, shown.key));
    const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, shown.key));
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
    tree::BuildList(*mw->lv, core::state());
    tree::FillTable(*mw->lv, core::db(), shown.key, day.key, core::state());
    scoring::registerCommands(core::commands());
    // The places step of the load, as the program has it.
    scoring::fitness::registerCommands(core::commands());
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
    panel->startEvent(core::state().discipline, true, true);
    mw->window.show();
    QApplication::setActiveWindow(&mw->window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mw->window));
  }
  // Finds a list row by its key, so the tests do not depend on the order of the rows. Returns null
  // if no top-level row has the key.
  QTreeWidgetItem* row(const QString& key) {
    for (int i = 0; i < mw->lv->topLevelItemCount(); ++i)
      if (mw->lv->topLevelItem(i)->text(tree::colKey) == key) return mw->lv->topLevelItem(i);
    return nullptr;
  }
  // Loads the entry into the panel: FillLabels() is called directly after the current row is set,
  // so the cells are filled when this returns.
  void select(const QString& key) {
    mw->lv->setCurrentItem(row(key));
    panel->FillLabels();
  }
  QLineEdit* cell(const char* array, int i) { return panel->Text(array)(i); }
  QString text(const char* array, int i) {
    QLineEdit* t = cell(array, i);
    return t ? t->text() : QStringLiteral("<none>");
  }
  scoring::aesthetic::Panel& est() { return scoring::aesthetic::Panel::of(*panel); }
  // Clicks into the cell, as the secretary does.
  void enter(QLineEdit* t) {
    // The click also takes the focus from the cell entered before, and that is the moment a
    // changed mark is saved. Pending events are handled before the focus is checked. ASSERT macros
    // need a function returning void, which this one is.
    ASSERT_TRUE(t && t->isVisible());
    QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, t->rect().center());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), t) << t->objectName();
  }
  // The key goes to whichever widget has the focus at that moment, so several presses in a row
  // walk through the grid as Enter or the arrows move the focus.
  void press(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    QCoreApplication::processEvents();
  }
  // Takes both tables a save touches, results and marks. Comparing whole snapshots also reveals an
  // added row, not just a changed value.
  std::vector<std::vector<QVariantList>> stored() {
    return {support::snapshot(core::db(), Table::GIRLS), support::snapshot(core::db(), Table::RES)};
  }
  // Empty as long as the entry has no marks row, which is its state before the first save.
  std::optional<data::Row> res(const support::Node& n) {
    return core::db().first(Table::RES, data::Where::eq(fld::RES_PARENT, n.key));
  }
  data::Row girl(const support::Node& n) {
    return *core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, n.key));
  }
  // A line edit paints its background with the Base colour, labels and frames with Window, so the
  // role to read depends on the kind of widget.
  QColor back(QWidget* w) {
    return w->palette().color(qobject_cast<QLineEdit*>(w) ? QPalette::Base : QPalette::Window);
  }
};

}  // namespace

TEST_F(EstPanel, SelectingShowsTheStoredMarksAndWritesNothing) {
  show();
  // Taken before the entry is selected, so the comparison at the end covers loading both entries
  // as well as moving the focus between cells.
  const auto before = stored();
  select(star.key);
  EXPECT_EQ(text("Text12", 0), QStringLiteral("8.500"));
  EXPECT_EQ(text("Text12", 1), QStringLiteral("8.700"));
  EXPECT_EQ(text("Text12", 4), QStringLiteral("0.100"));
  EXPECT_EQ(text("Text13", 0), QString());  // 0 and below show empty
  EXPECT_EQ(text("Text13", 1), QString());
  EXPECT_EQ(text("Text18", 0), QStringLiteral("9.250"));
  EXPECT_EQ(text("Text18", 5), QStringLiteral("0.300"));
  EXPECT_EQ(text("Text16", 0), QString());
  // Computed as loaded: (8.5 + 8.7) / 2 - 0.1 and (9.25 + 9) / 2 + 0.3.
  EXPECT_EQ(text("Text12", 6), QStringLiteral("8.500"));
  EXPECT_EQ(cell("Text12", 6)->toolTip(), QStringLiteral("(8.5+8.7)/2-0.1"));
  EXPECT_EQ(text("Text18", 6), QStringLiteral("9.425"));
  EXPECT_EQ(text("Text15", 0), QString());  // no stage complete
  // Cell 3 holds the overall place, 1 the preliminary's and 4 the final's. They come from the
  // stored row and therefore show although no total could be computed.
  EXPECT_EQ(text("Text15", 3), QStringLiteral("1"));
  EXPECT_EQ(text("Text15", 1), QStringLiteral("1"));
  EXPECT_EQ(text("Text15", 4), QStringLiteral("1"));
  // The entry without marks shows empty cells and gets no marks row.
  select(wave.key);
  // In each row cells 0 to 3 are the judges' marks, 4 is the penalty, 5 the bonus and 6 the
  // computed score.
  for (const char* a :
       {"Text12", "Text13", "Text26", "Text14", "Text16", "Text17", "Text27", "Text18"})
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(text(a, i), QString()) << a << i;
  // The stored final place of this team is 0, and it must show as empty, not as "0".
  for (int i : {1, 3, 4}) EXPECT_EQ(text("Text15", i), QString()) << i;
  // A cell entered and left without a key does not save.
  enter(cell("Text12", 0));
  enter(cell("Text12", 1));
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(est().changed);
}

TEST_F(EstPanel, TypedMarksAreCompletedComputedSavedAndRanked) {
  show();
  select(wave.key);
  enter(cell("Text12", 0));
  QTest::keyClicks(cell("Text12", 0), QStringLiteral("85"));
  press(Qt::Key_Return);
  // Leaving the cell completed the mark, computed and saved: the first mark
  // made the marks row.
  EXPECT_EQ(QApplication::focusWidget(), cell("Text12", 1));
  EXPECT_EQ(text("Text12", 0), QStringLiteral("8.500"));
  ASSERT_TRUE(res(wave));
  EXPECT_DOUBLE_EQ(res(wave)->real(fld::RES_EST_TV1), 8.5);
  EXPECT_FALSE(est().changed);
  QTest::keyClicks(cell("Text12", 1), QStringLiteral("87"));
  // Three presses lead from cell 1 over the cells 2 and 3, left empty, to cell 4.
  press(Qt::Key_Return);
  press(Qt::Key_Return);
  press(Qt::Key_Return);
  // Enter in judge 4's cell goes to the penalty, in the bonus to the next row.
  EXPECT_EQ(QApplication::focusWidget(), cell("Text12", 4));
  press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text12", 5));
  press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text13", 0));
  const char* typed[][2] = {{"Text13", "45"}, {"Text13", "47"}, {"Text26", "44"},
                            {"Text26", "42"}, {"Text14", "9"},  {"Text14", "91"}};
  // No cell is clicked here; the loop relies on Enter to reach the right one and checks the name
  // of the focused cell first. After the second mark of a row the focus is on cell 2, so four more
  // presses pass 3, 4 and 5 and land on cell 0 of the next row. t still points to the cell just
  // typed in.
  for (const auto& [array, marks] : typed) {
    QLineEdit* t = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(t && t->objectName().startsWith(QLatin1String(array)));
    QTest::keyClicks(t, QString::fromLatin1(marks));
    press(Qt::Key_Return);
    if (t->objectName().endsWith(QLatin1String("(1)")))
      for (int i = 0; i < 4; ++i) press(Qt::Key_Return);  // to the next row
  }
  // 8.6 + (4.6 + 4.3) + 9.05 = 26.55 against the other team's 30.
  EXPECT_EQ(text("Text12", 6), QStringLiteral("8.600"));
  EXPECT_EQ(text("Text15", 6), QStringLiteral("8.900"));
  EXPECT_EQ(text("Text14", 6), QStringLiteral("9.050"));
  EXPECT_EQ(text("Text15", 0), QStringLiteral("26.550"));
  // With no marks in the final, the preliminary total and the overall total are the same number.
  EXPECT_EQ(text("Text15", 2), QStringLiteral("26.550"));
  const data::Row g = girl(wave);
  EXPECT_NEAR(g.real(fld::GIRL_RESULT), 26.55, 1e-9);
  EXPECT_NEAR(g.real(fld::GIRL_RESULT_EST_PRED), 26.55, 1e-9);
  EXPECT_NEAR(g.real(fld::GIRL_RESULT_EST_AV), 8.9, 1e-9);
  // The places are ranked separately: 26.55 is behind 30 overall, but ahead of the other team's 20
  // in the preliminary, so that team drops to second there though nobody saved it.
  EXPECT_EQ(g.integer(fld::GIRL_POS), 2);
  EXPECT_EQ(g.integer(fld::GIRL_RESULT_EST_PRED_POS), 1);
  // The 0 stored at the start has become Null, since this team has no final total to rank.
  EXPECT_TRUE(g.isNull(fld::GIRL_RESULT_EST_FINAL_POS));
  EXPECT_EQ(girl(star).integer(fld::GIRL_RESULT_EST_PRED_POS), 2);
  // The list and the place cells follow.
  QTreeWidgetItem* it = row(wave.key);
  EXPECT_EQ(it->text(tree::colResult), QStringLiteral("26.550"));
  EXPECT_EQ(it->text(tree::colPos), QStringLiteral("2"));
  EXPECT_EQ(it->text(tree::colEstPred), QStringLiteral("26.550"));
  EXPECT_EQ(it->text(tree::colEstPredPos), QStringLiteral("1"));
  EXPECT_EQ(it->text(tree::colEstFinalPos), QString());
  EXPECT_EQ(row(star.key)->text(tree::colEstPredPos), QStringLiteral("2"));
  EXPECT_EQ(tree::rowPicture(it), 19);
  EXPECT_EQ(tree::rowPicture(row(star.key)), 18);
  EXPECT_EQ(text("Text15", 3), QStringLiteral("2"));
  EXPECT_EQ(text("Text15", 1), QStringLiteral("1"));
  EXPECT_EQ(text("Text15", 4), QString());
  // A reload shows what was saved.
  select(star.key);
  select(wave.key);
  EXPECT_EQ(text("Text14", 1), QStringLiteral("9.100"));
  EXPECT_EQ(text("Text15", 0), QStringLiteral("26.550"));
  EXPECT_EQ(text("Text15", 3), QStringLiteral("2"));

  // Enter in the last bonus cell leaves the grid; score cells are never
  // reached by Enter.
  enter(cell("Text18", 5));
  press(Qt::Key_Return);
  // After the last cell there may be no focused widget at all; the empty name then matches none of
  // the rows.
  const QString next =
      QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  for (const char* a :
       {"Text12", "Text13", "Text26", "Text14", "Text16", "Text17", "Text27", "Text18"})
    EXPECT_FALSE(next.startsWith(QLatin1String(a))) << next;
}

TEST_F(EstPanel, KeyRuleTakesDigitsAndOnePoint) {
  show();
  select(star.key);
  QLineEdit* t = cell("Text16", 0);
  enter(t);
  // The comma is accepted and turned into a point, so both signs work whatever the locale.
  QTest::keyClicks(t, QStringLiteral("8,5"));
  EXPECT_EQ(t->text(), QStringLiteral("8.5"));
  QTest::keyClicks(t, QStringLiteral("a /x?"));
  EXPECT_EQ(t->text(), QStringLiteral("8.5"));
  press(Qt::Key_Tab);
  EXPECT_EQ(t->text(), QStringLiteral("8.500"));
  // The whole text is selected on entering; a point cannot replace the one
  // it holds, a digit replaces it all.
  enter(t);
  EXPECT_EQ(t->selectedText(), QStringLiteral("8.500"));
  QTest::keyClick(t, Qt::Key_Period);
  EXPECT_EQ(t->text(), QStringLiteral("8.500"));
  QTest::keyClick(t, Qt::Key_9);
  EXPECT_EQ(t->text(), QStringLiteral("9"));
  // Score cells take no typing.
  enter(cell("Text12", 6));
  QTest::keyClicks(cell("Text12", 6), QStringLiteral("5"));
  EXPECT_EQ(text("Text12", 6), QStringLiteral("8.500"));
}

TEST_F(EstPanel, ArrowsKeepTheColumnAndMoveTheFrameAndTheStage) {
  show();
  select(star.key);
  QWidget* pre = panel->widget(QStringLiteral("Picture30(0)"));
  QWidget* fin = panel->widget(QStringLiteral("Picture30(1)"));
  EXPECT_EQ(back(pre), QColor(255, 255, 0));
  EXPECT_TRUE(est().preliminary());
  // Text14 is the last row of the preliminary and Text16 the first of the final, so one step down
  // from here crosses the stages while column 2 is kept.
  enter(cell("Text14", 2));
  press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text16", 2));
  EXPECT_FALSE(est().preliminary());
  EXPECT_EQ(back(fin), QColor(255, 255, 0));
  EXPECT_EQ(back(panel->Label("Label24")(1)), QColor(255, 255, 0));
  EXPECT_EQ(panel->Label("Label24")(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_NE(back(pre), QColor(255, 255, 0));
  QWidget* bar = panel->widget(QStringLiteral("Picture29(0)"));
  QWidget* bottom = panel->widget(QStringLiteral("Picture29(3)"));
  // The frame is followed through the top of its bar, which lines up with the caption of the
  // current row: caption 4 for the first final row, caption 3 for the last preliminary one.
  EXPECT_EQ(bar->y(), panel->Label("Label21")(4)->y());
  press(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text14", 2));
  EXPECT_TRUE(est().preliminary());
  EXPECT_EQ(bar->y(), panel->Label("Label21")(3)->y());
  // Tab runs in reading order, through artistic value B and into the final.
  enter(cell("Text13", 5));
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text26", 0));
  enter(cell("Text14", 5));
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text16", 0));
  EXPECT_FALSE(est().preliminary());
  // The grid does not wrap.
  enter(cell("Text12", 3));
  press(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text12", 3));
  enter(cell("Text18", 1));
  press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), cell("Text18", 1));
  // Caption clicks move the frame and the stage without the focus.
  QTest::mouseClick(panel->Label("Label24")(0), Qt::LeftButton);
  EXPECT_TRUE(est().preliminary());
  EXPECT_EQ(bar->y(), panel->Label("Label21")(1)->y());
  QTest::mouseClick(panel->Label("Label21")(26), Qt::LeftButton);
  EXPECT_FALSE(est().preliminary());
  const QLabel* avb = panel->Label("Label21")(26);
  EXPECT_EQ(bar->y(), avb->y());
  // The lower bar lies inside the caption, 30 twips above its bottom edge, so the frame encloses
  // exactly this row.
  EXPECT_EQ(bottom->y(), avb->y() + avb->height() - platform::twips(30));
  EXPECT_EQ(QApplication::focusWidget(), cell("Text18", 1));
  // A new layout keeps the frame where it is.
  panel->format(core::state().discipline);
  EXPECT_EQ(bar->y(), avb->y());
}

TEST_F(EstPanel, DeviationsShowOnlyWhileReportedAndClickingSavesNothing) {
  show();
  select(star.key);
  // 8.0 and 8.6 are 0.6 apart, more than 0.5.
  enter(cell("Text12", 0));
  QTest::keyClicks(cell("Text12", 0), QStringLiteral("8"));
  enter(cell("Text12", 1));
  QTest::keyClicks(cell("Text12", 1), QStringLiteral("86"));
  enter(cell("Text12", 2));
  // (8 + 8.6) / 2 = 8.3, less 0.1 gives 8.2. The deviation exists already, but with the switch
  // clear the cells keep their normal green.
  EXPECT_EQ(text("Text12", 6), QStringLiteral("8.200"));  // less the penalty 0.1
  QWidget* warning = panel->widget(QStringLiteral("Text19(0)"));
  EXPECT_FALSE(warning->isVisible());
  EXPECT_EQ(back(cell("Text12", 0)), QColor(128, 255, 128));
  // Taken after the typed marks were saved, so the comparison below is about the two clicks on the
  // switch alone.
  const auto before = stored();
  auto* check2 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check2")));
  ASSERT_TRUE(check2 && check2->isVisible());
  // The click is aimed at the box itself, near the left edge and at half height.
  QTest::mouseClick(check2, Qt::LeftButton, Qt::NoModifier, QPoint(8, check2->height() / 2));
  ASSERT_TRUE(check2->isChecked());
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(back(cell("Text12", 0)), QColor(255, 0, 0));
  EXPECT_EQ(back(cell("Text12", 1)), QColor(255, 0, 0));
  // The penalty is not a judge's mark and takes no part in the deviation, so its cell stays green.
  EXPECT_EQ(back(cell("Text12", 4)), QColor(128, 255, 128));
  support::shot(mw->window, QStringLiteral("aesthetic_deviation"));
  QTest::mouseClick(check2, Qt::LeftButton, Qt::NoModifier, QPoint(8, check2->height() / 2));
  EXPECT_FALSE(warning->isVisible());
  EXPECT_EQ(back(cell("Text12", 0)), QColor(128, 255, 128));
  EXPECT_EQ(stored(), before);
  // A score above the maximum is red with its note.
  enter(cell("Text12", 5));
  QTest::keyClicks(cell("Text12", 5), QStringLiteral("3"));
  enter(cell("Text12", 2));
  // 8.3 - 0.1 + 3 = 11.2 is above 10. The note appears with the deviation switch clear, and the
  // score is stored uncut.
  EXPECT_EQ(text("Text12", 6), QStringLiteral("11.200"));
  EXPECT_EQ(cell("Text12", 6)->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_TRUE(cell("Text12", 6)
                  ->toolTip()
                  .endsWith(QStringLiteral(" Сумма превышает допустимую! (10 баллов)")));
  EXPECT_NEAR(girl(star).real(fld::GIRL_RESULT_EST_TV), 11.2, 1e-9);
}

TEST_F(EstPanel, TheSaveGoesToTheEntryThePanelShows) {
  show();
  select(star.key);
  // Several rows selected: the panel keeps showing the entry it loaded.
  mw->lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  row(star.key)->setSelected(true);
  row(wave.key)->setSelected(true);
  // The Select flag makes the second row current without dropping the first from the selection.
  // FillLabels() then finds two selected rows and leaves the first entry loaded, though it is no
  // longer the current one.
  mw->lv->setCurrentItem(row(wave.key), 0, QItemSelectionModel::Select);
  panel->FillLabels();
  enter(cell("Text12", 2));
  QTest::keyClicks(cell("Text12", 2), QStringLiteral("89"));
  press(Qt::Key_Tab);
  EXPECT_NEAR(res(star)->real(fld::RES_EST_TV3), 8.9, 1e-9);
  // The marks loaded earlier are written along with the new one and must survive the save.
  EXPECT_NEAR(res(star)->real(fld::RES_EST_TV1), 8.5, 1e-9);
  EXPECT_FALSE(res(wave));
  EXPECT_TRUE(girl(wave).isNull(fld::GIRL_RESULT));
}

// Check2 recomputes the aesthetic panel in every group; outside an aesthetic
// group that leaves the group's current apparatus where it is.
TEST_F(EstPanel, Check2ElsewhereKeepsTheCurrentApparatus) {
  // These nodes must be made before show(), which gives the builder's database away.
  const auto rg = day.group(QStringLiteral("Художественная"), Sport::Rhythmic);
  const auto anna = rg.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Анна"), 1);
  show(rg);
  select(anna.key);
  // Makes apparatus 3 current, so that a recomputation resetting it would be noticed below.
  panel->marker(3, core::state().discipline, false);
  auto* check2 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check2")));
  QTest::mouseClick(check2, Qt::LeftButton, Qt::NoModifier, QPoint(8, check2->height() / 2));
  ASSERT_TRUE(check2->isChecked());
  EXPECT_EQ(panel->SMarkIndex, 3);
}
