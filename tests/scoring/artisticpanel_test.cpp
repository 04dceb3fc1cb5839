/*
 * Drives the artistic gymnastics score panel and its keypad with simulated clicks and keys, then
 * checks the widgets and the database rows behind them. A fixture test first builds an event, then
 * show() hands that database to the core, fills the tree and the list and starts the panel, and
 * select() loads a gymnast. Typed marks are saved when the focus leaves their cell, which also
 * refreshes the scores, so the tests move the focus before they read a result. The first and the
 * last test use the keypad dialog alone, without a main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "scoring/artistic/grid.h"
#include "scoring/artistic/keypad.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/shots.h"
#include "tree/participantlist.h"

using data::Table;
using scoring::artistic::frmTotal;
using support::Sport;

namespace {

using PanelMain = PanelFakeMain;

// The real score panel in a stand-in main window, judging on, showing an
// artistic group.
struct ArtisticPanel : ::testing::Test {
  // Nodes have to be added before show(), which releases the builder's database to the core. After
  // that the tests use only the keys the nodes hold.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  std::unique_ptr<PanelMain> mw;
  scoring::ScorePanel* panel = nullptr;

  // The window goes before the database is closed, so that no widget outlives the data it was
  // showing.
  void TearDown() override {
    mw.reset();
    core::closeDb();
  }
  // Both flags are stored on the group's row, and show() derives the discipline from that row: man
  // picks the men's or the women's grid, fig the FIG or the simplified scoring.
  support::Node group(bool man, bool fig) {
    return day.group(man ? QStringLiteral("Мужчины") : QStringLiteral("Женщины"), Sport::Artistic,
                     {{"FLOW_ART_MAN", man}, {"FLOW_ART_FIG", fig}});
  }
  // Needs g to have a row in FLOWS, since the lookup below is dereferenced unchecked. A failed
  // ASSERT leaves only this function, so the calling test still runs on.
  void show(const support::Node& g) {
    core::setDb(b.release());
    mw = std::make_unique<PanelMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(300, 300, 1000, 400);
    // The state is shared by the whole process, so it is reset here or it would carry over what an
    // earlier test set.
    core::state() = core::MainState();
    tree::BuildTree(*mw->tv, core::db(), 0, 1);
    ASSERT_TRUE(tree::SelectNode(*mw->tv, g.key));
    const auto row = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, g.key));
    // The discipline must be in the state before the list is built, as BuildList and FillTable
    // both work from that state.
    core::state().setDiscipline(core::Discipline::fromFlow(*row));
    tree::BuildList(*mw->lv, core::state());
    tree::FillTable(*mw->lv, core::db(), g.key, day.key, core::state());
    // Registered ahead of ART_Format, which is run by its id further down.
    scoring::registerCommands(core::commands());
    scoring::artistic::registerCommands(core::commands());
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
    mw->window.show();
    panel->startEvent(core::state().discipline, true, true);
    core::commands().run(core::cmd::ART_Format);
    // Lets the queued show and layout events run, so that visibility, positions and focus can be
    // tested.
    QCoreApplication::processEvents();
  }
  // With an empty list topLevelItem() gives null and setCurrentItem() then clears the current row,
  // so this also serves a group without gymnasts.
  void select(int row) {
    mw->lv->setCurrentItem(mw->lv->topLevelItem(row));
    panel->FillLabels();
  }
  scoring::artistic::Grid& grid() { return *scoring::artistic::Grid::of(*panel); }
  // Mark cells run six to a row, with the women's rows starting at 42, 48, 54 and 60. Score and
  // place cells have one per row, the women's being 8 to 11. So women's cell i goes with score 8 +
  // (i - 42) / 6: cell 54 gives 8 + 2 = 10. For the men it is i / 6, and cell 27 gives 4.
  QLineEdit* cell(int i) { return panel->Text("Text28")(i); }
  QLineEdit* score(int i) { return panel->Text("Text10")(i); }
  QLineEdit* place(int i) { return panel->Text("Text29")(i); }
  QString label(const char* name) {
    auto* l = qobject_cast<QLabel*>(panel->widget(QString::fromLatin1(name)));
    return l ? l->text() : QStringLiteral("<none>");
  }
  // Taking the focus also makes the cell left behind save its typed mark; the events are processed
  // so that the effects are in place on return.
  void focus(QLineEdit* c) {
    c->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
  }
  // Counts every later write to GIRLS and RES.
  std::function<int()> writes() {
    // The triggers add one for each row updated in either table or inserted into RES, starting
    // from 0, so saves made before the call do not show. Call it once per database, because the
    // table and trigger names are fixed. The returned function holds a reference to the database
    // and must not be used after that is closed.
    data::Database& db = core::db();
    db.exec(QStringLiteral(
        "CREATE TABLE writes(n INTEGER); INSERT INTO writes VALUES(0); "
        "CREATE TRIGGER w1 AFTER UPDATE ON GIRLS BEGIN UPDATE writes SET n = n + 1; END; "
        "CREATE TRIGGER w2 AFTER UPDATE ON RES BEGIN UPDATE writes SET n = n + 1; END; "
        "CREATE TRIGGER w3 AFTER INSERT ON RES BEGIN UPDATE writes SET n = n + 1; END"));
    return
        [&db] { return db.scalar(Table::GIRLS, QStringLiteral("(SELECT n FROM writes)")).toInt(); };
  }
  // The gymnast must exist, as the result is dereferenced unchecked. res() returns an optional
  // instead, because a gymnast has no RES row until a mark is stored.
  data::Row girl(const support::Node& g) {
    return *core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, g.key));
  }
  std::optional<data::Row> res(const support::Node& g) {
    return core::db().first(Table::RES, data::Where::eq(fld::RES_PARENT, g.key));
  }
};

}  // namespace

// The keypad: a fixed frame with a title and no buttons in it.
TEST(Keypad, FixedFrameWithoutButtons) {
  QWidget owner;
  frmTotal pad(
      true, [](const std::array<QString, 5>&) {}, &owner);
  const Qt::WindowFlags flags = pad.windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
  // Qt expresses a fixed size as equal minimum and maximum sizes.
  EXPECT_EQ(pad.minimumSize(), pad.maximumSize());
}

TEST_F(ArtisticPanel, LoadShowsTheStoredMarksRecomputedAndThePlacesAsStored) {
  const auto g = group(false, true);
  // The stored total contradicts the marks on purpose. Place 1001 is shown as "ВК" and place 0 as
  // an empty cell.
  const auto a = g.flow(QStringLiteral("П"))
                     .girl(QStringLiteral("Анна"), 1,
                           {{"GIRL_RESULT", 99.0},
                            {"GIRL_POS", 1001},
                            {"GIRL_POS_V1", 2},
                            {"GIRL_POS_V2", 0},
                            {"GIRL_POS_V5", 4}});
  // On the vault the lowest and the highest E deduction, 0.5 and 0.9, drop out: 5.3 + (10 - (0.7 +
  // 0.6) / 2) = 14.65. On the bars kZeroMark is a real zero while -1 is no mark, which leaves a
  // single E. The 6.0 of the fifth apparatus has no row in the women's grid and stays out of the
  // total.
  a.marks({{"RES_V1D1", 5.3},
           {"RES_V1D2", 7.0},  // not a FIG cell
           {"RES_V1E1", 0.5},
           {"RES_V1E2", 0.7},
           {"RES_V1E3", 0.6},
           {"RES_V1E4", 0.9},
           {"RES_V2D1", 10.0},
           {"RES_V2E1", data::kZeroMark},
           {"RES_V2E2", -1.0},
           {"RES_V5D1", 6.0}});
  show(g);
  cell(0)->setText(QStringLiteral("7.000"));  // the men's grid is left alone
  select(0);
  EXPECT_EQ(cell(0)->text(), QStringLiteral("7.000"));
  const char* vault[] = {"5.300", "0.500", "0.700", "0.600", "0.900", ""};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(42 + c)->text(), QLatin1String(vault[c])) << c;
  EXPECT_EQ(cell(48)->text(), QStringLiteral("10.000"));
  EXPECT_EQ(cell(49)->text(), QStringLiteral("0.000"));
  EXPECT_EQ(cell(50)->text(), QString());
  // The total is the marks' one, not the stored 99.
  EXPECT_EQ(score(8)->text(), QStringLiteral("14.650"));
  EXPECT_EQ(score(9)->text(), QString());  // one E mark
  EXPECT_EQ(label("Label33"), QStringLiteral("14.650"));
  EXPECT_EQ(label("Label26"), QStringLiteral("ВК"));
  EXPECT_EQ(place(8)->text(), QStringLiteral("2"));
  EXPECT_EQ(place(9)->text(), QString());
  // Struck out because 0.500 is the lowest deduction and does not count.
  EXPECT_TRUE(cell(43)->font().strikeOut());
  EXPECT_FALSE(grid().ArtCellChanged);
  EXPECT_EQ(core::state().tmpKey, a.key);

  // Clicking into cells and moving between them saves nothing.
  const auto count = writes();
  focus(cell(44));
  // Down keeps the column, six cells on from 44 to 50; Return steps to 51, and Up from there goes
  // back to 45.
  QTest::keyClick(cell(44), Qt::Key_Down);
  QTest::keyClick(cell(50), Qt::Key_Return);
  QTest::keyClick(cell(51), Qt::Key_Up);
  focus(cell(47));
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(QApplication::focusWidget(), cell(47));
}

TEST_F(ArtisticPanel, TypedMarksAreSavedOnLeavingAndEditKeysCount) {
  const auto g = group(false, false);
  const auto a = g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  // No marks yet: an empty grid, and leaving an untouched cell stores nothing.
  EXPECT_EQ(label("Label33"), QString());
  focus(cell(42));
  focus(cell(43));
  EXPECT_FALSE(res(a));

  focus(cell(42));
  QTest::keyClicks(cell(42), QStringLiteral("5,,4"));  // one point only
  EXPECT_EQ(cell(42)->text(), QStringLiteral("5.4"));
  QTest::keyClicks(cell(42), QStringLiteral("x-"));
  EXPECT_EQ(cell(42)->text(), QStringLiteral("5.4"));
  QTest::keyClick(cell(42), Qt::Key_Return);
  EXPECT_EQ(cell(42)->text(), QStringLiteral("5.400"));
  EXPECT_EQ(QApplication::focusWidget(), cell(43));
  ASSERT_TRUE(res(a));  // stored on leaving the cell
  EXPECT_DOUBLE_EQ(res(a)->real(fld::RES_V1D1), 5.4);
  // The first digit is the whole part when no point is typed, so "12" is read as 1.2. The Return
  // above has already put the focus in 43, and here each Return saves one mark and moves to the
  // next cell.
  for (auto [i, typed] : {std::pair{43, "5"}, {44, "1"}, {45, "12"}, {46, "0"}}) {
    QTest::keyClicks(cell(i), QLatin1String(typed));
    QTest::keyClick(cell(i), Qt::Key_Return);
  }
  // (5.4 + 5)/2 - (1 + 1.2 + 0)/3 = 4.467
  EXPECT_EQ(cell(46)->text(), QStringLiteral("0.000"));
  EXPECT_EQ(score(8)->text(), QStringLiteral("4.467"));
  EXPECT_EQ(score(8)->toolTip(), QStringLiteral("(5.400+5.000)/2-(1.000+1.200+0.000)/3"));
  // The unrounded value is 4.46666..., so this tolerance also shows that the total is stored
  // rounded to three decimals.
  EXPECT_NEAR(girl(a).real(fld::GIRL_RESULT), 4.467, 1e-9);
  // A typed 0 is stored as kZeroMark, which keeps a mark of zero apart from a cell without a mark.
  EXPECT_DOUBLE_EQ(res(a)->real(fld::RES_V1E3), data::kZeroMark);

  // Up, Down and Enter save nothing; Left does, even though nothing changed.
  const auto count = writes();
  focus(cell(44));
  QTest::keyClick(cell(44), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), cell(50));
  QTest::keyClick(cell(50), Qt::Key_Up);
  QTest::keyClick(cell(44), Qt::Key_Up);  // the first row: nowhere to go
  EXPECT_EQ(QApplication::focusWidget(), cell(44));
  focus(cell(60));
  QTest::keyClick(cell(60), Qt::Key_Down);  // the last row
  EXPECT_EQ(QApplication::focusWidget(), cell(60));
  EXPECT_EQ(label("Label35"), QStringLiteral("Вольные упражнения"));
  EXPECT_EQ(count(), 0);
  QTest::keyClick(cell(60), Qt::Key_Left);
  focus(cell(61));
  EXPECT_GT(count(), 0);
}

TEST_F(ArtisticPanel, MensRowsMoveTheMarkerAndTheCaption) {
  const auto g = group(true, true);
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Иван"), 1);
  show(g);
  select(0);
  ASSERT_TRUE(panel->widget(QStringLiteral("Picture37"))->isVisible());
  // Cell 33 lies in the row of cells 30 to 35, the sixth. Slots count from 1 while cells count
  // from 0, hence slot 6.
  focus(cell(33));
  EXPECT_EQ(label("Label34"), QStringLiteral("Перекладина"));
  EXPECT_EQ(grid().currentSlot(), 6);
  // The marker is lined up with the first cell of the current row.
  EXPECT_EQ(panel->widget(QStringLiteral("Picture29(12)"))->y(), cell(30)->y());
  QTest::keyClick(cell(33), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), cell(33));
  QTest::keyClick(cell(33), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), cell(27));
  EXPECT_EQ(label("Label34"), QStringLiteral("Параллельные брусья"));
  // A place cell moves the marker too.
  QTest::mouseClick(place(1), Qt::LeftButton);
  EXPECT_EQ(label("Label34"), QStringLiteral("Конь"));
  EXPECT_EQ(grid().currentSlot(), 2);
  // So does the row's apparatus picture, which names it.
  QWidget* bars = panel->widget(QStringLiteral("Image5(4)"));
  EXPECT_EQ(bars->toolTip(), QStringLiteral("Параллельные брусья"));
  QTest::mouseClick(bars, Qt::LeftButton);
  EXPECT_EQ(grid().currentSlot(), 5);
  // Enter in the last cell of a row goes on to the next apparatus.
  focus(cell(11));
  QTest::keyClick(cell(11), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), cell(12));
  support::shot(mw->window, QStringLiteral("artistic_men"));
}

TEST_F(ArtisticPanel, AnEmptyListLeavesTheMarkerToScoreAndPlaceCells) {
  const auto g = group(true, true);
  show(g);
  select(0);
  ASSERT_EQ(mw->lv->topLevelItemCount(), 0);
  // Taken before the clicks because the mark cells must leave the marker where it was, whichever
  // row that is.
  const int before = grid().currentSlot();
  focus(cell(33));
  QTest::mouseClick(cell(27), Qt::LeftButton);
  EXPECT_EQ(grid().currentSlot(), before);
  QTest::mouseClick(place(3), Qt::LeftButton);
  EXPECT_EQ(grid().currentSlot(), 4);
  EXPECT_EQ(label("Label34"), QStringLiteral("Опорный прыжок"));
  QTest::mouseClick(score(4), Qt::LeftButton);
  EXPECT_EQ(grid().currentSlot(), 5);
}

TEST_F(ArtisticPanel, ScoreAndPlaceCellsStepBetweenApparatusOnRelease) {
  struct Step {
    bool scores;
    int from;
    Qt::Key key;
    int to;
  };
  // Press and release are sent apart to prove that the step waits for the release. Each step first
  // focuses its own start cell, so the steps do not depend on one another.
  auto walk = [&](std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
      auto at = [&](int i) { return s.scores ? score(i) : place(i); };
      focus(at(s.from));
      QTest::keyPress(at(s.from), s.key);
      EXPECT_EQ(QApplication::focusWidget(), at(s.from)) << s.from << " moved on the press";
      QTest::keyRelease(at(s.from), s.key);
      EXPECT_EQ(QApplication::focusWidget(), at(s.to)) << s.from;
    }
  };
  const auto g = group(false, true);
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  // Women's cells 8..11: no step to the missing 7 nor past the floor.
  walk({{true, 8, Qt::Key_Up, 8},
        {true, 8, Qt::Key_Down, 9},
        {true, 11, Qt::Key_Down, 11},
        {false, 9, Qt::Key_Up, 8},
        {false, 10, Qt::Key_Down, 11},
        {false, 11, Qt::Key_Down, 11}});
  EXPECT_EQ(grid().currentSlot(), 4);  // the place cell moved the marker
}

TEST_F(ArtisticPanel, FloorMusicButtonOnlyOnTheFloorRowWithMusic) {
  const auto g = group(false, true);
  const auto f = g.flow(QStringLiteral("П"));
  f.girl(QStringLiteral("Анна"), 1, {{"GIRL_MUSIC_4", QStringLiteral("/m/a.mp3")}})
      .marks({{"RES_V1D1", 5.0}});
  f.girl(QStringLiteral("Вера"), 2);
  show(g);
  select(0);
  QWidget* music = panel->widget(QStringLiteral("Picture10"));
  focus(cell(62));
  EXPECT_TRUE(music->isVisible());
  // Cell 54 is in the beam row, so the button goes although the same gymnast with music is still
  // loaded.
  focus(cell(54));
  EXPECT_FALSE(music->isVisible());
  // Loading keeps the marker: on the floor row the button follows the gymnast.
  focus(cell(60));
  select(1);
  EXPECT_FALSE(music->isVisible());
  select(0);
  EXPECT_TRUE(music->isVisible());
}

TEST_F(ArtisticPanel, TheSaveGoesToTheGymnastLoadedWhateverIsSelected) {
  const auto g = group(false, true);
  const auto f = g.flow(QStringLiteral("П"));
  const auto a = f.girl(QStringLiteral("Анна"), 1);
  const auto v = f.girl(QStringLiteral("Вера"), 2);
  show(g);
  select(0);
  mw->lv->topLevelItem(1)->setSelected(true);  // two rows: the panel keeps Anna
  panel->FillLabels();
  focus(cell(42));
  QTest::keyClicks(cell(42), QStringLiteral("4"));
  focus(cell(43));
  EXPECT_TRUE(res(a));
  EXPECT_FALSE(res(v));
}

TEST_F(ArtisticPanel, KeypadFromTheBeamScoreSplitsTheTypedScore) {
  const auto g = group(false, true);
  const auto a = g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  // A left click only focuses the row's first cell.
  QTest::mouseClick(score(10), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), cell(54));
  EXPECT_EQ(label("Label35"), QStringLiteral("Бревно"));

  bool opened = false;
  // Types into the keypad once it is open, and presses OK.
  QTimer poll;
  auto answer = [&](const char* typed) {
    // The timer is reused, so the handler of an earlier answer() is dropped first; otherwise both
    // would type into the same pad.
    poll.disconnect();
    QObject::connect(&poll, &QTimer::timeout, [&opened, &poll, typed] {
      // The keypad is modal and holds up the call that opens it, so it has to be answered from a
      // timer ticking in its event loop. Until the pad is up the cast gives null and the next tick
      // tries again.
      auto* pad = dynamic_cast<frmTotal*>(QApplication::activeModalWidget());
      if (!pad) return;
      // Stopped before typing, so that a further tick cannot answer the same pad twice.
      poll.stop();
      opened = true;
      EXPECT_EQ(pad->windowTitle(), QStringLiteral("Итоговая оценка"));
      EXPECT_TRUE(pad->Text1->text().isEmpty());
      support::shot(*pad, QStringLiteral("artistic_keypad"));
      QTest::keyClicks(pad->Text1, QLatin1String(typed));
      QTest::mouseClick(pad->OKButton, Qt::LeftButton);
      // A pad that did not close fails the test rather than hanging it.
      if (pad->isVisible()) pad->reject();
    });
    poll.start(5);
  };
  answer("13.45");
  QTest::mouseClick(score(10), Qt::RightButton);
  QCoreApplication::processEvents();
  ASSERT_TRUE(opened);
  EXPECT_EQ(grid().Text10Index, 10);
  // The split puts 9.000 into the four E cells and the rest into D: 13.45 - (10 - 9) = 12.45,
  // which the FIG formula turns back into 13.45. The sixth cell is the penalty and takes no part
  // in the split.
  const char* marks[] = {"12.450", "9.000", "9.000", "9.000", "9.000", ""};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(54 + c)->text(), QLatin1String(marks[c]));
  EXPECT_EQ(score(10)->text(), QStringLiteral("13.450"));
  EXPECT_TRUE(score(10)->isEnabled());
  EXPECT_NEAR(girl(a).real(fld::GIRL_RESULT_V3), 13.45, 1e-9);

  // With a penalty the row keeps it and scores less.
  cell(59)->setText(QStringLiteral("0.300"));
  opened = false;
  answer("13.45");
  // The call returns only once the pad has closed, so opened can be tested straight after it.
  grid().openKeypad(10);
  ASSERT_TRUE(opened);
  // The typed score is split as before and the penalty then comes off: 13.45 - 0.3 = 13.15.
  EXPECT_EQ(score(10)->text(), QStringLiteral("13.150"));
  EXPECT_NEAR(res(a)->real(fld::RES_PV3D), 0.3, 1e-9);
}

TEST(ArtisticKeypadWindow, KeysTypingAndClosing) {
  // Shared by the three blocks below, so the count runs on from 0 to 1 to 2 instead of starting
  // afresh with each pad.
  int splits = 0;
  std::array<QString, 5> last;
  auto pad = [&](bool fig) {
    return std::make_unique<frmTotal>(fig, [&](const std::array<QString, 5>& m) {
      ++splits;
      last = m;
    });
  };
  {
    auto w = pad(true);
    w->show();
    QTest::mouseClick(w->Command1[8], Qt::LeftButton);   // 9
    QTest::mouseClick(w->Command1[10], Qt::LeftButton);  // .
    QTest::mouseClick(w->Command1[10], Qt::LeftButton);  // . again: refused
    QTest::mouseClick(w->Command1[4], Qt::LeftButton);   // 5
    EXPECT_EQ(w->Text1->text(), QStringLiteral("9.5"));
    QTest::mouseClick(w->Command1[11], Qt::LeftButton);  // C
    EXPECT_EQ(w->Text1->text(), QString());
    QTest::mouseClick(w->OKButton, Qt::LeftButton);  // nothing to split
    EXPECT_EQ(splits, 0);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(splits, 0);
  }
  {
    // 9 typed, then the "5" key: the 9 became 9.00 when the box lost the focus.
    auto w = pad(true);
    w->show();
    // The box can lose the focus to a key button only while it has it, and that loss is what turns
    // 9 into 9.00.
    w->activateWindow();
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, QStringLiteral("9"));
    QTest::mouseClick(w->Command1[4], Qt::LeftButton);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("9.005"));
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    EXPECT_EQ(splits, 1);
    // Under FIG the E part is worth 10 - 9 = 1, so D is 9.005 - 1 = 8.005.
    EXPECT_EQ(last[0], QStringLiteral("8.005"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
  }
  {
    // 95 and Enter: 9.50 split under the simplified model.
    auto w = pad(false);
    w->show();
    w->Text1->setFocus();
    QTest::keyClicks(w->Text1, QStringLiteral("9,5,"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("9.5"));
    w->Text1->setText(QStringLiteral("95"));
    // Enter does the work of both steps: it formats the text, with the point put after the first
    // digit, and then splits it as OK does.
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("9.50"));
    EXPECT_EQ(splits, 2);
    // Here the E marks are 1.000 and are taken off D, so D is raised by as much: 10.500 - 1.000 =
    // 9.500.
    EXPECT_EQ(last[0], QStringLiteral("10.500"));
    EXPECT_EQ(last[4], QStringLiteral("1.000"));
  }
}
