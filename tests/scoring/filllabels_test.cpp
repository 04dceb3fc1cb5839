/*
 * Drives the score panel in a fake main window and checks what it shows, what it stores and which
 * commands it runs. The usual path is to build a group with the builder, call show() to hand over
 * the database and fill tree and list, load an entry with select(), and then act on widgets or
 * call the panel's handlers directly. Results are read back from widgets, database rows, scripted
 * dialogs and counters set as commands. State, database and command table are process-wide, so
 * show() resets the state, TearDown() closes the database, and tests remove the counting commands
 * they set.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "scoring/aerobics/panel.h"
#include "scoring/apparatus.h"
#include "scoring/frmcalcdwa.h"
#include "scoring/marker.h"
#include "scoring/music.h"
#include "scoring/panel.h"
#include "scoring/panellayout.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/shots.h"
#include "tree/participantlist.h"
#include "tree/selection.h"

using data::Table;
using support::Sport;

namespace {

// The main window as the panel sees it: the tree, the list and Picture1.
using PanelMain = PanelFakeMain;

// Members are initialised in the order they are declared, and ev and day call into the ones above
// them, so b, ev and day must keep this order. A test adds its groups under day before the
// database is handed over.
struct Panel : ::testing::Test {
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  std::unique_ptr<PanelMain> mw;
  // Not owned: show() takes it from ScorePanel::get(), and it is null until then.
  scoring::ScorePanel* panel = nullptr;

  void TearDown() override {
    // The window goes first, so its widgets are gone before the database they were filled from is
    // closed. A test that makes its own window leaves mw null, and reset() then does nothing.
    mw.reset();
    core::closeDb();
  }
  // Starts the window on the database and shows the group's list.
  void show(const support::Node& group) {
    // The application takes over the builder's database before anything else, because the tree,
    // the list and the group's row are all read through core::db() below.
    core::setDb(b.release());
    mw = std::make_unique<PanelMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(300, 400, 1000, 300);
    // Drops whatever an earlier test left in the shared state. It has to come before
    // setDiscipline(), whose result it would otherwise wipe.
    core::state() = core::MainState();
    tree::BuildTree(*mw->tv, core::db(), 0, 1);
    // A failed ASSERT in a helper leaves the helper, not the test that called it; panel would then
    // still be null.
    ASSERT_TRUE(tree::SelectNode(*mw->tv, group.key));
    // The discipline comes from the group's own row in FLOWS and must be in the state before the
    // list is built and filled, since both of those calls take the state.
    const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, group.key));
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
    tree::BuildList(*mw->lv, core::state());
    tree::FillTable(*mw->lv, core::db(), group.key, day.key, core::state());
    scoring::registerCommands(core::commands());
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
  }
  void select(int row) {
    mw->lv->setCurrentItem(mw->lv->topLevelItem(row));
    // Called directly, so that loading the entry does not depend on a selection signal reaching
    // the panel.
    panel->FillLabels();
  }
  QString text(const char* name) {
    auto* l = qobject_cast<QLabel*>(panel->widget(QString::fromLatin1(name)));
    return l ? l->text() : QStringLiteral("<none>");
  }
  QComboBox* combo2() { return qobject_cast<QComboBox*>(panel->widget(QStringLiteral("Combo2"))); }
  QCheckBox* check3() { return qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check3"))); }
};

}  // namespace

TEST_F(Panel, MaximumDShowsTheGroupsSettingAndKeepsTheBoxOtherwise) {
  struct Case {
    QVariant stored;
    int shown;  // index of the box; -1: as it was
  } cases[] = {{8, 0}, {10, 1}, {20, 2}, {QVariant(), 2}, {15, -1}};
  std::vector<support::Node> groups;
  for (const Case& c : cases) {
    groups.push_back(day.group(QStringLiteral("Г"), Sport::Rhythmic, {{"FLOW_MAX_D", c.stored}}));
    groups.back().flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  }
  // One window serves all the groups. The loop reaches the others by selecting their node and
  // refilling the list, with no need to touch the discipline, as they are all rhythmic.
  show(groups[0]);
  for (size_t i = 0; i < groups.size(); ++i) {
    // Index 1 is the starting point of every case, so "as it was" can be told apart from a real
    // choice: a stored 15 must leave 1, while 8 moves the box to 0, and 20 or no value at all
    // moves it to 2.
    combo2()->setCurrentIndex(1);
    tree::SelectNode(*mw->tv, groups[i].key);
    tree::FillTable(*mw->lv, core::db(), groups[i].key, day.key, core::state());
    select(0);
    EXPECT_EQ(combo2()->currentIndex(), cases[i].shown < 0 ? 1 : cases[i].shown)
        << cases[i].stored.toString().toStdString();
  }
}

TEST_F(Panel, ChoosingTheMaximumDStoresItOnlyWhenItChanges) {
  const auto g = day.group(QStringLiteral("Г"), Sport::Rhythmic, {{"FLOW_MAX_D", 10}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  // Taken before show() releases the database, because the trigger and the counter below have to
  // work on the same one the panel writes to.
  data::Database& db = b.database();
  show(g);
  select(0);
  // The trigger fires for an updated row even when the new value equals the old one, so storing 10
  // over 10 would be counted although the row looks untouched. It is created after select(), which
  // keeps writes made while loading out of the count.
  db.exec(
      QStringLiteral("CREATE TABLE writes(n INTEGER); INSERT INTO writes VALUES(0); "
                     "CREATE TRIGGER count_writes AFTER UPDATE ON FLOWS BEGIN "
                     "UPDATE writes SET n = n + 1; END"));
  auto writes = [&] {
    // The expression is a subquery, so the value read is the counter and not a column of FLOWS.
    return db.scalar(Table::FLOWS, QStringLiteral("(SELECT n FROM writes)")).toInt();
  };
  // Emits the signal Qt sends when a user picks an item, including the item already chosen;
  // setCurrentIndex() would not send it.
  combo2()->activated(1);  // "10" again
  EXPECT_EQ(writes(), 0);
  combo2()->activated(2);  // "нет"
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(b.row(Table::FLOWS, g.key).integer(fld::FLOW_MAX_D), 20);
}

TEST_F(Panel, HeaderLinesOfAnEntryThatDoesNotPerform) {
  const auto g = day.group(QStringLiteral("Юниорки"));
  g.flow(QStringLiteral("Поток 1"))
      .girl(QStringLiteral("Анна"), 1,
            {{"GIRL_DOB", QStringLiteral("2010")},
             {"GIRL_COACH", QStringLiteral("Петрова")},
             {"GIRL_PERFORM", false}});
  show(g);
  select(0);
  EXPECT_EQ(text("Label6(1)"), QStringLiteral("Анна, 2010 г.р. , тренер: Петрова (НЕ ВЫСТУПАЕТ!)"));
  EXPECT_EQ(panel->Label("Label6")(1)->palette().color(QPalette::WindowText),
            QColor(128, 128, 128));
  // Not performing greys the head line and adds the warning, but marks can still be entered. An
  // empty group, by contrast, disables Picture1.
  EXPECT_TRUE(mw->p1->isEnabled());
}

// The switch needs two things: a discipline that offers it, and an entry of the same name in
// another group. The cases vary the first, the group "Один" takes away the second.
TEST_F(Panel, DuplicateSwitchByDiscipline) {
  struct Case {
    Sport sport;
    data::FieldValues more;
    bool shown;
    int left;  // twips
  } cases[] = {{Sport::Rhythmic, {}, true, 4190},
               {Sport::Fitness, {{"FLOW_OFP_N", 3}}, true, 4190},
               {Sport::Artistic, {{"FLOW_ART_MAN", false}}, true, 120},
               {Sport::Aerobics, {}, false, 4190},
               {Sport::Kata, {}, false, 4190},
               {Sport::Aesthetic, {{"FLOW_GROUP", 1}}, false, 4190}};
  std::vector<support::Node> groups;
  for (const Case& c : cases) {
    groups.push_back(day.group(QStringLiteral("Г"), c.sport, c.more));
    // An aerobics entry says so itself.
    const data::FieldValues girl{{"GIRL_AER", c.sport == Sport::Aerobics}};
    groups.back().flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, girl);
    // The second group with the same name gives the switch something to refer to, so where it
    // stays hidden the discipline is the reason.
    day.group(QStringLiteral("Финал"), c.sport, c.more)
        .flow(QStringLiteral("П"))
        .girl(QStringLiteral("Анна"), 1, girl);
  }
  const auto once = day.group(QStringLiteral("Один"));
  once.flow(QStringLiteral("П")).girl(QStringLiteral("Вера"), 1);
  show(groups[0]);
  for (size_t i = 0; i < groups.size(); ++i) {
    tree::SelectNode(*mw->tv, groups[i].key);
    const auto f = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, groups[i].key));
    core::state().setDiscipline(core::Discipline::fromFlow(*f));
    tree::FillTable(*mw->lv, core::db(), groups[i].key, day.key, core::state());
    select(0);
    ASSERT_EQ(mw->lv->topLevelItemCount(), 1) << i;
    // isVisibleTo() looks at the widgets from the switch up to Picture1, so the answer does not
    // depend on the window being on screen.
    EXPECT_EQ(check3()->isVisibleTo(mw->p1), cases[i].shown)
        << i << " " << int(core::state().discipline.sport);
    // The position is checked for hidden switches too: 120 twips for artistic gymnastics, 4190 for
    // the rest.
    EXPECT_EQ(check3()->x(), platform::twips(cases[i].left)) << i;
    if (cases[i].shown) {
      EXPECT_EQ(check3()->text(), QStringLiteral("НЕ дублировать оценки на Анна в другой группе"));
    }
  }
  tree::SelectNode(*mw->tv, once.key);
  core::state().setDiscipline(core::Discipline());
  tree::FillTable(*mw->lv, core::db(), once.key, day.key, core::state());
  select(0);
  // Вера is entered in one group only, so there is no other group to keep her marks from.
  EXPECT_FALSE(check3()->isVisibleTo(mw->p1));
}

TEST_F(Panel, SeveralRowsSelectedKeepTheShownEntry) {
  const auto g = day.group(QStringLiteral("Г"));
  const auto f = g.flow(QStringLiteral("П"));
  f.girl(QStringLiteral("Анна"), 1).marks({{"RES_V2D1", 4.5}});
  f.girl(QStringLiteral("Вера"), 2);
  show(g);
  select(0);
  mw->lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Adds the second row to the selection while the first stays the current one. ExtendedSelection
  // is needed for this, as a single-selection list would drop the first row.
  mw->lv->topLevelItem(1)->setSelected(true);
  panel->FillLabels();
  EXPECT_TRUE(text("Label6(1)").startsWith(QStringLiteral("Анна")));
  // RES_V2D1 is the first D mark of row 1, and with five cells to a row that is Text1(5); 4.5 is
  // shown with two decimals.
  EXPECT_EQ(panel->Text("Text1")(5)->text(), QStringLiteral("4.50"));
  // Typing afterwards still computes the row.
  panel->Text("Text1")(6)->setText(QStringLiteral("4.30"));
  // The argument is the index of the cell just filled. Cells 5 and 6 now hold 4.50 and 4.30,
  // enough for row 1 to get a value in Text3(2).
  panel->DefCells(6);
  EXPECT_FALSE(panel->Text("Text3")(2)->text().isEmpty());
}

// The marker goes to the first apparatus of the strip without a place; the
// choice slot (7) has no row of its own and the overall place as its place:
// unplaced, it stops the search and leaves the current apparatus (ball, 3).
TEST_F(Panel, MarkerGoesToTheFirstApparatusWithoutAPlace) {
  // Place columns are numbered one ahead of the apparatus: GIRL_POS_V2 is the place of apparatus
  // 1, the rope. "rope placed" therefore passes over 1 and marks 2. In "all placed" no gap is
  // found and the marker is expected on 2, the last of the strip; when that last one is the
  // choice, it stays on 3.
  struct Case {
    const char* name;
    data::FieldValues entry;
    int marked;
  } cases[] = {
      {"rope placed", {{"GIRL_V1", 1}, {"GIRL_V2", 2}, {"GIRL_POS_V2", 3}}, 2},
      {"choice unplaced", {{"GIRL_V1", 7}, {"GIRL_V2", 2}}, 3},
      {"choice placed", {{"GIRL_V1", 7}, {"GIRL_V2", 2}, {"GIRL_POS", 4}}, 2},
      {"all placed, the choice last",
       {{"GIRL_V1", 1}, {"GIRL_V2", 7}, {"GIRL_POS_V2", 1}, {"GIRL_POS", 1}},
       3},
      {"all placed", {{"GIRL_V1", 1}, {"GIRL_V2", 2}, {"GIRL_POS_V2", 1}, {"GIRL_POS_V3", 2}}, 2},
      {"no apparatus", {}, 0},
  };
  const auto g = day.group(QStringLiteral("Г"));
  const auto f = g.flow(QStringLiteral("П"));
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    f.girl(QString::fromLatin1(c.name), n, c.entry);
  }
  show(g);
  for (int i = 0; i < n; ++i) {
    const QString name = QString::fromLatin1(cases[i].name);
    // Looked up by name, so the test does not rely on the order in which the list shows the
    // entries.
    int row = 0;
    while (mw->lv->topLevelItem(row)->text(tree::colName) != name) ++row;
    // Every case starts on the ball, so a result of 3 means that the marker was left alone. The
    // two calls set both indices that are checked below.
    panel->MarkIndex = 3;
    panel->marker(3, core::state().discipline, false);
    select(row);
    EXPECT_EQ(panel->SMarkIndex, cases[i].marked) << cases[i].name;
    EXPECT_EQ(panel->MarkIndex, cases[i].marked) << cases[i].name;
    // Two slots shown where the entry has two apparatus.
    EXPECT_EQ(panel->widget(QStringLiteral("Picture11(1)"))->isVisibleTo(mw->p1),
              !cases[i].entry.empty() && cases[i].entry.size() > 1);
    EXPECT_FALSE(panel->widget(QStringLiteral("Picture11(2)"))->isVisibleTo(mw->p1));
  }
}

TEST_F(Panel, AnEmptyGroupEmptiesTheKataPanelWithoutSaving) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata);
  g.flow(QStringLiteral("П"));
  show(g);
  int saves = 0;
  // A counter replaces the real save, so a save shows up as a number and writes nothing.
  core::commands().set(core::cmd::KAT_SaveResults, [&] { ++saves; });
  auto* k0 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check4(0)")));
  ASSERT_TRUE(k0);
  k0->setChecked(true);
  // Ticking the box from code may itself run the save, so the count starts again just before the
  // call under test.
  saves = 0;
  // Emptying the panel unticks the box. That must not be taken for a user's edit, or results would
  // be saved with no entry to save them to.
  panel->FillLabels();
  EXPECT_FALSE(k0->isChecked());
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(mw->p1->isEnabled());
  EXPECT_FALSE(panel->widget(QStringLiteral("Picture33"))->isEnabled());
  core::commands().remove(core::cmd::KAT_SaveResults);
}

TEST(CalcDWA, TheDialogStartsOnTheOptionAndSavesTheChoice) {
  QTemporaryDir dir;
  // The settings store is shared by the process, so the old file name is kept and put back at the
  // end.
  const QString old = platform::settings::storeFile();
  platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini")));
  {
    // The cancelled dialog comes first, while the temporary settings file is still empty; after
    // the second block the key would be there and contains() could prove nothing.
    scoring::frmCalcD_WA dlg(1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Расчет оценки D для упражнений БП"));
    EXPECT_TRUE(dlg.Option1[1]->isChecked());
    dlg.show();
    QTest::mouseClick(dlg.Option1[0], Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Command1(1)")), Qt::LeftButton);
    // Command1(1) cancels: option 0 was clicked, but option() still reports the 1 the dialog was
    // opened with.
    EXPECT_EQ(dlg.option(), 1);
    EXPECT_FALSE(platform::settings::contains(core::keys::CalcDWA));
  }
  {
    scoring::frmCalcD_WA dlg(1);
    dlg.show();
    QTest::mouseClick(dlg.Option1[0], Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Command1(0)")), Qt::LeftButton);
    // Command1(0) accepts, so the same click on option 0 now counts and is written as the text
    // "0".
    EXPECT_EQ(dlg.option(), 0);
    EXPECT_EQ(platform::settings::read(core::keys::CalcDWA), QStringLiteral("0"));
  }
  platform::settings::setStoreFile(old);
}

namespace {

// Counts the beeps instead of sounding them.
struct BeepMain : PanelMain {
  int beeps = 0;
  void PlayBeep() override { ++beeps; }
};

}  // namespace

TEST_F(Panel, MarkerBeepsOnlyWhenMovingToARowWithMusic) {
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  // The steps of show() are repeated by hand because show() creates a PanelMain, while counting
  // needs a BeepMain.
  core::setDb(b.release());
  BeepMain m;
  m.p1->setGeometry(0, 0, 1000, 300);
  core::state() = core::MainState();
  tree::BuildTree(*m.tv, core::db(), 0, 1);
  tree::SelectNode(*m.tv, g.key);
  tree::BuildList(*m.lv, core::state());
  tree::FillTable(*m.lv, core::db(), g.key, day.key, core::state());
  QTreeWidgetItem* row = m.lv->topLevelItem(0);
  // Music columns start at 17 and follow the row number: row 3 reads column 20, row 4 column 21.
  // Row 2 is left empty as the silent case.
  row->setText(17 + 3, QStringLiteral("/music/ball.mp3"));
  row->setText(17 + 4, QStringLiteral("Поток: общая"));
  scoring::ScorePanel* p = scoring::ScorePanel::get();
  QWidget* music = p->widget(QStringLiteral("Picture10"));
  const core::Discipline d;
  p->marker(2, d, false);
  EXPECT_EQ(m.beeps, 0);
  EXPECT_TRUE(music->isHidden());
  p->marker(3, d, false);
  EXPECT_EQ(m.beeps, 1);
  EXPECT_FALSE(music->isHidden());
  p->marker(3, d, false);  // the same row again
  EXPECT_EQ(m.beeps, 1);
  p->marker(4, d, false);  // a flow's music: beeps, the picture stays as it was
  EXPECT_EQ(m.beeps, 2);
  EXPECT_FALSE(music->isHidden());
  // Slot 7 has no row, so marker() returns false and the current row remains 4.
  EXPECT_FALSE(p->marker(7, d, false));
  EXPECT_EQ(p->SMarkIndex, 4);
  // With doBeep off, the move from 4 to 3 would otherwise beep, since row 3 has music.
  p->doBeep = false;
  p->marker(3, d, false);
  EXPECT_EQ(m.beeps, 2);
  EXPECT_FALSE(music->isHidden());
  // The frame lines move with the row.
  const int top3 = p->widget(QStringLiteral("Picture3(0)"))->y();
  p->marker(5, d, false);
  EXPECT_GT(p->widget(QStringLiteral("Picture3(0)"))->y(), top3);
  core::closeDb();
}

TEST_F(Panel, ArrowKeysMoveBetweenRowsOnlyToCellsThatTakeTheFocus) {
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  mw->window.show();
  // Qt reports a focus widget only in the active window, so the window is shown and activated
  // before focus is set and keys are sent.
  QApplication::setActiveWindow(&mw->window);
  select(0);
  auto* c1 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check1")));
  c1->setChecked(true);
  const auto& t2 = panel->Text("Text2");
  t2(0)->setFocus();
  QTest::keyClick(t2(0), Qt::Key_Down);
  // Text2 has five cells to a row, so Down from cell 0 leads to cell 5, the same column in row 1,
  // and takes the marker along.
  EXPECT_EQ(QApplication::focusWidget(), t2(5));
  EXPECT_EQ(panel->MarkIndex, 1);
  QTest::keyClick(t2(5), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), t2(0));
  QTest::keyClick(t2(0), Qt::Key_Up);  // the first row: nowhere to go
  EXPECT_EQ(QApplication::focusWidget(), t2(0));
  t2(5)->setEnabled(false);  // a row that takes no focus
  QTest::keyClick(t2(0), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), t2(0));
  t2(5)->setEnabled(true);
  // Mark cells move only while every row is shown; penalties always.
  c1->setChecked(false);
  QTest::keyClick(t2(0), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), t2(0));
  const auto& t6 = panel->Text("Text6");
  t6(0)->setFocus();
  QTest::keyClick(t6(0), Qt::Key_Down);
  // Text6 has one cell to a row, so here the next row is index 1, not 5.
  EXPECT_EQ(QApplication::focusWidget(), t6(1));
}

TEST_F(Panel, TypedKeysAreFilteredAndEnterMovesOn) {
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  mw->window.show();
  QApplication::setActiveWindow(&mw->window);
  select(0);
  QLineEdit* e1 = panel->Text("Text2")(0);
  e1->setFocus();
  // Traced key by key: 9 is taken, a is refused, the comma becomes a point, 5 is taken, the second
  // point is refused and 3 is taken, which gives 9.53.
  QTest::keyClicks(e1, QStringLiteral("9a,5.3"));
  EXPECT_EQ(e1->text(), QStringLiteral("9.53"));
  QLineEdit* score = panel->Text("Text4")(0);
  QTest::keyClicks(score, QStringLiteral("5"));
  // Cells of Text4 take no typing, so the key leaves the cell empty.
  EXPECT_EQ(score->text(), QString());
  // A refused key in a penalty cell still marks the panel changed.
  QLineEdit* pen = panel->Text("Text6")(0);
  pen->setFocus();
  // Cleared after the focus has moved, so that the flag can only come from the key.
  panel->marksChanged = false;
  QTest::keyClick(pen, Qt::Key_A);
  EXPECT_TRUE(panel->marksChanged);
}

TEST(PanelRows, AllRowsOrTheCurrentOne) {
  // With all rows shown, the chosen item 3 makes no difference: the tops run evenly from 300 for
  // row 0 to 300 + 6 * 300 = 2100 for row 6.
  const scoring::RhythmicRows all = scoring::rhythmicRows(true, 3);
  for (int r = 0; r < 7; ++r) {
    EXPECT_TRUE(all.rows[r].visible);
    EXPECT_EQ(all.rows[r].top, 300 + 300 * r);
  }
  EXPECT_EQ(all.tip, QStringLiteral("Показать только текущий вид"));
  // Chooser items count from 1 and rows from 0, so item 3 shows row 2 alone, at 840 in a container
  // placed at 1500.
  const scoring::RhythmicRows one = scoring::rhythmicRows(false, 3);
  EXPECT_EQ(one.containerTop, 1500);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(one.rows[r].visible, r == 2) << r;
  EXPECT_EQ(one.rows[2].top, 840);
  EXPECT_EQ(one.tip, QStringLiteral("Показать все виды"));
  // The choice item and no choice show no row.
  for (int item : {0, 8})
    for (const auto& row : scoring::rhythmicRows(false, item).rows) EXPECT_FALSE(row.visible);
}

TEST(PanelRows, MarkerScrollsTheFrameIntoView) {
  scoring::ScrollState s;
  // Both flags are needed for scrolling to be considered; allRows is switched off at the end to
  // show that.
  s.barVisible = s.allRows = true;
  s.p1Top = 5000;
  s.windowHeight = 9000;
  s.max = 900;
  s.value = 100;
  // Above the resting place: back to the start for row 0, to the frame otherwise.
  s.p2Top = 1100;
  s.f0 = 200;
  EXPECT_EQ(scoring::markerScroll(0, s), 0);
  EXPECT_EQ(scoring::markerScroll(2, s), 200);
  // Below the visible area: by the overshoot and 100 more; row 6 to the end.
  s.f0 = 2500;
  s.f1 = 2810;  // 5000 + 1100 + 2810 - (9000 - 1040) = 950
  // The result, 1150, is greater than max (900): the value is not clamped here. For row 6 it is
  // max itself, whatever the overshoot.
  EXPECT_EQ(scoring::markerScroll(3, s), 100 + 950 + 100);
  EXPECT_EQ(scoring::markerScroll(6, s), 900);
  // In view: left alone; so is every row with only one row shown.
  s.f1 = 1500;
  // 5000 + 1100 + 1500 = 7600 is above the lower limit of 9000 - 1040 = 7960. The empty result
  // means that the bar stays put, unlike 0, which sends it to the start.
  EXPECT_EQ(scoring::markerScroll(3, s), std::nullopt);
  // Back to the value that scrolled before, so the missing result below is due to allRows alone.
  s.f1 = 2810;
  s.allRows = false;
  EXPECT_EQ(scoring::markerScroll(3, s), std::nullopt);
}

TEST_F(Panel, TheRowSwitchShowsAllRowsOrNone) {
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  auto* c1 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check1")));
  c1->setChecked(false);
  panel->Check1Click();
  // Without a chooser item no row stays.
  for (int r = 1; r <= 7; ++r)
    EXPECT_FALSE(panel->widget(scoring::item("Picture2", r))->isVisibleTo(mw->p1)) << r;
  // The tip names what the next click will do, not what is shown now.
  EXPECT_EQ(c1->toolTip(), QStringLiteral("Показать все виды"));
  c1->setChecked(true);
  panel->Check1Click();
  for (int r = 1; r <= 7; ++r)
    EXPECT_TRUE(panel->widget(scoring::item("Picture2", r))->isVisibleTo(mw->p1)) << r;
}

TEST_F(Panel, TheStripPopupChangesAndAddsApparatus) {
  const auto g = day.group(QStringLiteral("Г"));
  const auto anna = g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, {{"GIRL_V1", 1}});
  show(g);
  select(0);
  EXPECT_TRUE(panel->widget(QStringLiteral("Picture11(0)"))->isVisibleTo(mw->p1));
  EXPECT_FALSE(panel->widget(QStringLiteral("Picture11(1)"))->isVisibleTo(mw->p1));
  QMenu* popup = panel->mnuPopup8();
  ASSERT_TRUE(popup);
  auto action = [&](const QString& name) { return popup->findChild<QAction*>(name); };
  // stripSlot_ is the icon the popup acts on, counted from 0, and is set here without a right
  // click. Slot 0 is GIRL_V1, so the change turns its 1 into 3; adding fills the next slot,
  // GIRL_V2, with 5.
  panel->stripSlot_ = 0;
  action(QStringLiteral("mnuChangeVidApp(3)"))->trigger();
  action(QStringLiteral("mnuAddVidApp(5)"))->trigger();
  const data::Row row = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, anna.key)).value();
  EXPECT_EQ(row.integer(fld::GIRL_V1), 3);
  EXPECT_EQ(row.integer(fld::GIRL_V2), 5);
  EXPECT_TRUE(panel->widget(QStringLiteral("Picture11(1)"))->isVisibleTo(mw->p1));
  // The icon carries its apparatus number in the property "code".
  EXPECT_EQ(panel->widget(QStringLiteral("Picture11(1)"))->property("code").toInt(), 5);

  // The men's set renames the items.
  core::Discipline men;
  men.sport = core::Sport::MAN;
  panel->changeApparatus(men);
  const auto& set = scoring::apparatusSet(scoring::ApparatusKind::Men);
  // Positions for which the men's set has no popup text are passed over, as there is no name to
  // compare.
  for (int p = 0; p < 8; ++p)
    if (!set.positions[size_t(p)].popup.isEmpty()) {
      EXPECT_EQ(action(scoring::item("mnuChangeVidApp", p))->text(),
                set.positions[size_t(p)].popup);
    }
}

TEST_F(Panel, BoardSwitchReactsOnlyToARealChange) {
  const auto g = day.group(QStringLiteral("ОФП"), Sport::Fitness, {{"FLOW_OFP_N", 3}});
  g.flow(QStringLiteral("П"));
  show(g);
  int boards = 0;
  // The counter takes the place of the command that opens the board, so no window appears.
  core::commands().set(core::cmd::frmMonitorOFP, [&] { ++boards; });
  auto* c5 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check5")));
  c5->setChecked(true);
  c5->setChecked(true);  // set again from code: no second board
  EXPECT_EQ(boards, 1);
  // Command3 is there only while the board is switched on.
  EXPECT_TRUE(panel->widget(QStringLiteral("Command3"))->isVisibleTo(mw->p1));
  c5->setChecked(false);  // the board closed
  c5->setChecked(false);
  EXPECT_FALSE(panel->widget(QStringLiteral("Command3"))->isVisibleTo(mw->p1));
  // Switching off must not run the command that opens the board.
  EXPECT_EQ(boards, 1);
  core::commands().remove(core::cmd::frmMonitorOFP);
}

namespace {

// Answers the apparatus chooser when it shows: notes its caption and entries,
// then picks entry `pick` (-1: cancels).
void answerChooser(int pick, QString* caption, QStringList* entries) {
  // Has to be queued before the chooser opens: a modal dialog holds its caller in an event loop of
  // its own, and that loop runs this function. The pointers are copied, so caption and entries
  // must outlive the dialog.
  QTimer::singleShot(0, [=] {
    auto* dlg = dynamic_cast<scoring::frmApparatus*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    *caption = dlg->windowTitle();
    support::shot(*dlg, QStringLiteral("music_chooser"));
    for (int i = 0; i < dlg->Combo1->count(); ++i) entries->append(dlg->Combo1->itemText(i));
    // One of the two buttons has to be clicked, since the panel's call does not return until the
    // dialog closes.
    if (pick < 0) return QTest::mouseClick(dlg->Command1[1], Qt::LeftButton);
    dlg->Combo1->setCurrentIndex(pick);
    QTest::mouseClick(dlg->Command1[0], Qt::LeftButton);
  });
}

}  // namespace

TEST_F(Panel, MusicChosenPerApparatusIsStoredWholeAndRemoved) {
  const auto g = day.group(QStringLiteral("Г"));
  const auto anna = g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, {{"GIRL_V1", 1}});
  show(g);
  panel->changeApparatus(core::state().discipline);  // the node selection names the rows
  select(0);
  platform::ScriptedDialogs dialogs;
  // Spaces, Cyrillic letters and brackets would show up a path that is cut or altered on its way
  // from the file dialog to the database and the list.
  const QString hoop = QStringLiteral("/home/секретарь/Моя музыка/обруч финал.mp3");
  const QString ribbon = QStringLiteral("/home/секретарь/Моя музыка/лента (2).wav");
  QString caption;
  QStringList entries;
  answerChooser(2, &caption, &entries);
  dialogs.answerFile(hoop);
  panel->mnuMusicPath_Click();
  EXPECT_EQ(caption, QStringLiteral("Выбрать музыку"));
  EXPECT_EQ(entries.size(), 7);
  // Checked first, because back() on an empty container is undefined.
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_EQ(dialogs.shown().back().kind, platform::ScriptedDialogs::Shown::File);
  EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Open file"));
  // The row popup acts on its own row without the chooser.
  panel->musIndex = 5;
  dialogs.answerFile(ribbon);
  panel->mnuMusicPath1_Click();
  // Reads the row again on each call, so the checks after the removal see the database and not an
  // earlier copy.
  auto girl = [&] {
    return core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, anna.key)).value();
  };
  // Entry 2 of the chooser goes to GIRL_MUSIC_3 and musIndex 5 to GIRL_MUSIC_6: the field number
  // is one higher, while the list column is colMusic1 plus the index itself.
  EXPECT_EQ(girl().text(fld::GIRL_MUSIC_3), hoop);
  EXPECT_EQ(girl().text(QStringLiteral("GIRL_MUSIC_6")), ribbon);
  QTreeWidgetItem* row = mw->lv->currentItem();
  EXPECT_EQ(row->text(tree::colMusic1 + 2), hoop);
  EXPECT_EQ(row->text(tree::colMusic1 + 5), ribbon);

  // Removal offers the two apparatus with music and "Удалить все".
  caption.clear();
  // answerChooser() appends to the list, so the seven entries from the first chooser have to go.
  entries.clear();
  // Entry 2 is not the hoop this time. The list holds just the rows with music, hoop (0) and
  // ribbon (1), followed by "Удалить все" (2).
  answerChooser(2, &caption, &entries);
  panel->mnuDelMusic_Click();
  EXPECT_EQ(caption, QStringLiteral("Удалить музыку"));
  EXPECT_EQ(entries, (QStringList{QStringLiteral("Обруч"), QStringLiteral("Лента"),
                                  QStringLiteral("Удалить все")}));
  EXPECT_EQ(girl().text(fld::GIRL_MUSIC_3), QString());
  EXPECT_EQ(girl().text(QStringLiteral("GIRL_MUSIC_6")), QString());
  EXPECT_EQ(row->text(tree::colMusic1 + 5), QString());
  // Nothing left to remove: the warning.
  dialogs.clear();
  // No chooser answer is queued, as the warning has to come instead of the chooser.
  panel->mnuDelMusic_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Для данного вида музыка не выбрана!")});

  // Men's artistic gymnastics has no music.
  core::Discipline men;
  men.sport = core::Sport::ART;
  men.ART_MAN = true;
  core::state().setDiscipline(men);
  dialogs.clear();
  panel->mnuMusicPath_Click();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages()[0].startsWith(
      QStringLiteral("Для данного снаряда музыкальное сопровождение не предусмотрено!")));
}

TEST_F(Panel, TheStripRemovesAnApparatusAndClosesTheGap) {
  const auto g = day.group(QStringLiteral("Г"));
  const auto anna = g.flow(QStringLiteral("П"))
                        .girl(QStringLiteral("Анна"), 1,
                              {{"GIRL_V1", 1}, {"GIRL_V2", 2}, {"GIRL_V3", 3}, {"GIRL_V4", 4}});
  show(g);
  panel->changeApparatus(core::state().discipline);  // the node selection names the rows
  select(0);
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::Yes);
  // Slot 1 is the second icon, GIRL_V2, which holds the hoop (2). Removing it moves the later ones
  // up: 1, 2, 3, 4 becomes 1, 3, 4.
  panel->stripSlot_ = 1;
  panel->mnuDelVid_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Исключить вид 'Обруч' ?")});
  const data::Row r = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, anna.key)).value();
  EXPECT_EQ(r.integer(fld::GIRL_V1), 1);
  EXPECT_EQ(r.integer(fld::GIRL_V2), 3);
  EXPECT_EQ(r.integer(fld::GIRL_V3), 4);
  for (const char* f : {"GIRL_V4", "GIRL_V5", "GIRL_V6"}) {
    // A free slot may hold either no value or -1, and both count as empty.
    const auto v = data::optInt(r, QLatin1String(f));
    EXPECT_TRUE(!v || *v == -1) << f;
  }
  // Three apparatus are left, so the fourth icon, index 3, has to disappear.
  EXPECT_FALSE(panel->widget(QStringLiteral("Picture11(3)"))->isVisibleTo(mw->p1));

  // The popup of the third icon: what the entry has is not offered again;
  // "3+2" is for groups only.
  panel->prepareStripPopup(2);
  auto action = [&](const QString& name) { return panel->mnuPopup8()->findChild<QAction*>(name); };
  for (int p : {1, 3, 4, 6})
    EXPECT_FALSE(action(scoring::item("mnuAddVidApp", p))->isEnabled()) << p;
  // The hoop (2) can be chosen again because it was removed above.
  for (int p : {0, 2, 5, 7})
    EXPECT_TRUE(action(scoring::item("mnuChangeVidApp", p))->isEnabled()) << p;
  EXPECT_TRUE(action(QStringLiteral("mnuDelVid"))->isEnabled());
  // Added from the last of three icons: the fourth slot.
  panel->stripSlot_ = 2;
  action(QStringLiteral("mnuAddVidApp(5)"))->trigger();
  EXPECT_EQ(
      core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, anna.key))->integer(fld::GIRL_V4),
      5);
}

TEST_F(Panel, KataRowDeletionEmptiesTheRoundAndBothPlaces) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata);
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  panel->startEvent(core::state().discipline, true, true);
  int calc = 0, save = 0;
  // Both commands are replaced by counters, so the cells checked below are changed by the deletion
  // itself and not by a recalculation.
  core::commands().set(core::cmd::KAT_CalcResults, [&] { ++calc; });
  core::commands().set(core::cmd::KAT_SaveResults, [&] { ++save; });
  auto cell = [&](const char* a, int i) { return panel->Text(a)(i); };
  // Text23, Text24 and Text25 are rounds 1 to 3. Cells 0 to 4 hold the marks, 5 the total, and 7,
  // filled below, the place.
  for (const char* a : {"Text23", "Text24", "Text25"})
    for (int i = 0; i <= 5; ++i) cell(a, i)->setText(QStringLiteral("7.5"));
  cell("Text23", 7)->setText(QStringLiteral("1"));
  cell("Text25", 7)->setText(QStringLiteral("2"));
  auto* c0 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check4(0)")));
  c0->setChecked(true);
  // The row highlight on round 2.
  QWidget* bar = panel->widget(QStringLiteral("Picture29(10)"));
  // The row to delete is found by position: the bar must be exactly level with a round's label.
  // Label23(2) belongs to round 2, whose cells are Text24.
  bar->move(bar->x(), panel->Label("Label23")(2)->y());
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::No);
  panel->Command1Click(7);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0],
            QStringLiteral("Вы хотите удалить все результаты или только выделенную строку?\rДа - "
                           "все\rНет - выделенную строку"));
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(cell("Text24", i)->text(), QString()) << i;
  EXPECT_EQ(cell("Text24", 5)->text(), QStringLiteral("7.5"));  // the round's total is computed
  EXPECT_EQ(cell("Text23", 0)->text(), QStringLiteral("7.5"));
  // The places go in rounds 1 and 3 as well, although round 2 is the one deleted and round 1 keeps
  // its marks.
  EXPECT_EQ(cell("Text23", 7)->text(), QString());
  EXPECT_EQ(cell("Text25", 7)->text(), QString());
  EXPECT_FALSE(c0->isChecked());
  EXPECT_EQ(calc, 1);
  EXPECT_EQ(save, 1);

  // Cancel changes nothing; no row level with the bar changes nothing either.
  dialogs.answer(platform::Answer::Cancel);
  panel->Command1Click(7);
  // Three pixels off is enough for the bar to match no round, so "No" finds no row to delete and
  // nothing is saved.
  bar->move(bar->x(), bar->y() + 3);
  dialogs.answer(platform::Answer::No);
  panel->Command1Click(7);
  EXPECT_EQ(cell("Text23", 0)->text(), QStringLiteral("7.5"));
  EXPECT_EQ(save, 1);
  // "Да": every round.
  dialogs.answer(platform::Answer::Yes);
  // The bar is still off every label. Deleting all rounds needs no marked row, so this works all
  // the same.
  panel->Command1Click(7);
  EXPECT_EQ(cell("Text25", 3)->text(), QString());
  EXPECT_EQ(cell("Text23", 6)->text(), QString());
  EXPECT_EQ(save, 2);
  core::commands().remove(core::cmd::KAT_CalcResults);
  core::commands().remove(core::cmd::KAT_SaveResults);
}

TEST_F(Panel, MusicButtonOpensThePlayerOrSaysWhatIsMissing) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Моя музыка"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QStringLiteral("/лента финал 1.mp3");
  // An empty file will do: the player is replaced by a command that notes its argument, so only
  // the file's presence matters.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П"))
      .girl(QStringLiteral("Анна"), 1, {{"GIRL_V1", 1}, {"GIRL_MUSIC_2", file}});
  show(g);
  select(0);
  QList<int> opened;  // the player's argument: did the opener find the file
  core::commands().set(core::cmd::frmPlayer, [&](int found) { opened << found; });
  platform::ScriptedDialogs dialogs;
  // Command1(5) uses the music of the marked row. Row 1 reads GIRL_MUSIC_2, the field number being
  // one higher than the row.
  panel->marker(1, core::state().discipline, false);
  panel->Command1Click(5);
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(opened, QList<int>{1});
  // The file gone: the question names the path as stored; No opens nothing.
  QFile::remove(file);
  dialogs.answer(platform::Answer::No);
  panel->Command1Click(5);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Файл по адресу \"") + file +
                                               QStringLiteral("\" поврежден или отсутствует!")));
  EXPECT_EQ(opened.size(), 1);
  dialogs.answer(platform::Answer::Yes);
  // "Yes" opens the player even so, with 0 to tell it that the file was not found.
  panel->Command1Click(5);
  EXPECT_EQ(opened, (QList<int>{1, 0}));
  core::commands().remove(core::cmd::frmPlayer);
}

TEST_F(Panel, ArtisticMusicOnlyForTheWomensFloorExercise) {
  const auto g = day.group(QStringLiteral("СГ"), Sport::Artistic);
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  panel->startEvent(core::state().discipline, true, true);
  ASSERT_FALSE(panel->widget(QStringLiteral("Picture38"))->isHidden());
  QWidget* bar = panel->widget(QStringLiteral("Picture29(14)"));
  platform::ScriptedDialogs dialogs;
  // The bar's height decides which exercise is meant: level with Text28(42) it is the vault, level
  // with Text28(60) the floor exercise, exIndex 3.
  bar->move(bar->x(), panel->Text("Text28")(42)->y());  // the vault
  panel->Command1Click(5);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(
      dialogs.messages()[0].endsWith(QStringLiteral("Только для женских вольных упражнений.")));
  bar->move(bar->x(), panel->Text("Text28")(60)->y());  // the floor exercise
  dialogs.clear();
  panel->Command1Click(5);
  EXPECT_EQ(panel->exIndex, 3);
  // The floor exercise gets past the refusal, so the message is now about the music file, which
  // this entry lacks.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages()[0].startsWith(
      QStringLiteral("Для данного выступления музыкальный файл не указан!")));
}

TEST_F(Panel, ScrollingMovesTheRowsAndTheSwitchesUnderThem) {
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  QWidget* block = panel->widget(QStringLiteral("Picture2(0)"));
  QWidget* check2 = panel->widget(QStringLiteral("Check2"));
  for (int v : {0, 600}) {
    panel->scrollPanel(v);
    // The block rests at 1100 twips and moves up by the scroll value: 1100 at 0, 500 at 600. The
    // difference is converted to pixels once, as converting both parts could round differently.
    EXPECT_EQ(block->y(), platform::twips(1100 - v)) << v;
    // The switches are placed from the block's new bottom edge, overlapping it by 30 twips, so
    // they follow it at any scroll value.
    EXPECT_EQ(check2->y(), block->y() + block->height() - platform::twips(30)) << v;
    EXPECT_EQ(panel->widget(QStringLiteral("Check3"))->y(), check2->y());
    EXPECT_EQ(panel->widget(QStringLiteral("Text19(0)"))->y(), check2->y() - platform::twips(15));
  }
}

TEST_F(Panel, FitnessMarksDeletedOnlyOnYes) {
  const auto g = day.group(QStringLiteral("ОФП"), Sport::Fitness, {{"FLOW_OFP_N", 3}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  show(g);
  select(0);
  panel->startEvent(core::state().discipline, true, true);
  // The number of tests sets how many cells a deletion empties, so it is checked before the cells
  // are filled.
  ASSERT_EQ(core::state().OFP_ExN, 3);
  int saved = 0;
  core::commands().set(core::cmd::OFP_CalcResults, [] {});
  core::commands().set(core::cmd::OFP_SaveResults, [&] { ++saved; });
  // Fills one cell more than the group's three tests. Cell 3 shows whether the deletion keeps to
  // the tests in use.
  for (int i = 0; i <= 3; ++i) panel->Text("Text11")(i)->setText(QStringLiteral("12"));
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::No);
  panel->Command1Click(7);
  EXPECT_EQ(
      dialogs.messages(),
      QStringList{QStringLiteral("Вы хотите удалить все результаты по ОФП спортмена \"Анна\"?")});
  EXPECT_EQ(panel->Text("Text11")(0)->text(), QStringLiteral("12"));
  EXPECT_EQ(saved, 0);
  dialogs.answer(platform::Answer::Yes);
  panel->Command1Click(7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->Text("Text11")(i)->text(), QString()) << i;
  EXPECT_EQ(panel->Text("Text11")(3)->text(),
            QStringLiteral("12"));  // not one of the group's tests
  EXPECT_EQ(saved, 1);
  core::commands().remove(core::cmd::OFP_CalcResults);
  core::commands().remove(core::cmd::OFP_SaveResults);
}

TEST_F(Panel, AerobicsRowMarkedByItsCaptionIsTheOneDeleted) {
  const auto g = day.group(QStringLiteral("Аэробика"), Sport::Aerobics, {{"FLOW_AER_CAT", 0}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, {{"GIRL_AER", true}});
  show(g);
  // show() registers the general scoring commands only; the aerobics ones have a function of their
  // own.
  scoring::aerobics::registerCommands(core::commands());
  select(0);
  panel->startEvent(core::state().discipline, true, true);
  ASSERT_FALSE(panel->widget(QStringLiteral("Picture32"))->isHidden());
  for (const char* a : {"Text20", "Text21"})
    for (int i = 0; i < 6; ++i) panel->Text(a)(i)->setText(QStringLiteral("8.0"));
  // The caption " A" marks the A row.
  QTest::mouseClick(panel->Label("Label21")(9), Qt::LeftButton);
  platform::ScriptedDialogs dialogs;
  dialogs.answer(platform::Answer::No);
  // "No" deletes just the marked row: Text21, the A row, is emptied, while Text20 keeps its 8.0
  // marks.
  panel->Command1Click(7);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(panel->Text("Text21")(i)->text(), QString()) << i;
    EXPECT_EQ(panel->Text("Text20")(i)->text(), QStringLiteral("8.0")) << i;
  }
}
