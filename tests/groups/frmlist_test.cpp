/*
 * Drives the group builder window through its widgets and checks what they show, what the list
 * model holds and what reaches the database. The first fixture gives each test its own settings
 * file, fresh program state and scripted dialogs; the second adds an in-memory database with an
 * event, a day and a group, for tests that depend on start times or the tree. Tests set a combo
 * box and then call its click handler themselves where the window needs that step. Answers to
 * questions are queued before the action that asks them.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "support/fakemain.h"

#include <QAction>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

#include "core/mainstate.h"
#include "data/records.h"
#include "fixture.h"
#include "groups/frmlist.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "support/layoutcheck.h"
#include "support/shots.h"

using namespace groups;
using platform::Answer;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Each test creates its window as a local, so the window is gone before TearDown drops the main
// window it works with.
struct FrmListTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  QString oldStore;
  std::unique_ptr<TreeFakeMain> main;
  void SetUp() override {
    // The old path is kept for TearDown, and the switch comes before any window exists, since the
    // window takes its defaults from the settings when it is constructed.
    oldStore = platform::settings::storeFile();
    platform::settings::setStoreFile(dir.filePath("s.ini"));
    // The state is global, so without this reset a flag set by one test, such as ART_FIG, would
    // reach the next.
    core::state() = core::MainState{};
    main = std::make_unique<TreeFakeMain>();
  }
  void TearDown() override {
    // The main window goes while the temporary settings file is still in force; the old path is
    // back before the directory is deleted along with the fixture.
    main.reset();
    platform::settings::setStoreFile(oldStore);
  }
};

// A cell of the builder's list as the view shows it.
QString cell(const frmList& w, int row, int column) {
  return w.ListView1->model()->index(row, column).data().toString();
}

// Gives the index of the seconds frame not hidden, or -1 if there is none. It asks isHidden
// because isVisible is false for every child of a window that has not been shown.
int shownSeconds(const frmList& w) {
  int shown = -1;
  for (int i = 0; i < 9; ++i)
    if (!w.FrameSec[size_t(i)]->isHidden()) {
      EXPECT_EQ(shown, -1) << "two seconds frames shown";
      shown = i;
    }
  return shown;
}

// A usable saved value is taken as it is ("95", "5"), a saved "abc" gives way to the default 8,
// and a field with nothing saved shows its own default, as with 180.
TEST_F(FrmListTest, OpensWithSavedDefaultsAndBrokenOnesFallBack) {
  platform::settings::write("INDsec", "95");
  platform::settings::write("sfNum", "abc");
  platform::settings::write("sfMin", "5");
  frmList w;
  EXPECT_EQ(w.windowTitle(), S("Создание групп и потоков"));
  EXPECT_EQ(w.SecBox[0]->text(), "95");
  EXPECT_EQ(w.SecBox[7]->text(), "180");
  EXPECT_EQ(w.Text6[0]->text(), "8");
  EXPECT_EQ(w.Text6[1]->text(), "5");
  EXPECT_EQ(w.ListView2->count(), 23);
  EXPECT_EQ(w.Label9->text(), "0");
  EXPECT_EQ(w.Combo1->count(), 17);
  EXPECT_EQ(w.discipline(), 1);
  EXPECT_EQ(shownSeconds(w), 0);
}

TEST_F(FrmListTest, DisciplineSwitchShowsItsPanelAndSeconds) {
  frmList w;
  // item counts disciplines from one, seconds is the index of the expected seconds frame, and a
  // null panel means that none of the five discipline panels may show.
  struct Case {
    int item;
    int seconds;
    QGroupBox* frmList::*panel;
    int members;
  };
  // Item 4 expects frame 3 and item 5 expects frame 5. Frame 4 is the other frame of item 4,
  // reached with Check7 ticked at the end of this test.
  const Case cases[] = {
      {1, 0, nullptr, 1},
      {2, 1, nullptr, 9},
      {3, 2, &frmList::FrameOFP, 1},
      {4, 3, &frmList::FrameEST, 15},
      {5, 5, &frmList::FrameAER, 1},
      {6, 6, nullptr, 1},
      {7, 7, &frmList::FrameKAT, 3},
      {8, 8, &frmList::FrameART, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The combo box counts from zero, so item 8 is index 7. The handler is called afterwards
    // because it reads the new choice.
    w.ImageCombo2->setCurrentIndex(c.item - 1);
    w.ImageCombo2_Click();
    EXPECT_EQ(shownSeconds(w), c.seconds);
    // Each panel must be shown exactly when it is the expected one. The null test comes first in
    // the condition, so a null member pointer is never applied to the window.
    for (QGroupBox* p : {w.FrameOFP, w.FrameEST, w.FrameAER, w.FrameKAT, w.FrameART})
      EXPECT_EQ(!p->isHidden(), c.panel && p == w.*(c.panel)) << p->objectName().toStdString();
    EXPECT_EQ(!w.FrameOrder->isHidden(), c.item == 1 || c.item == 2 || c.item == 6);
    EXPECT_EQ(w.memberSlots(), c.members);
    support::shot(w, QStringLiteral("builder-%1").arg(c.item));
  }
  // The loop ended on item 8, whose captions speak of teams. Going back to item 4 must restore the
  // caption about flows.
  EXPECT_EQ(w.Panel[4]->text(), S("Количество команд:"));
  EXPECT_EQ(w.headerText(7), S("Команда"));
  w.Check7->setChecked(true);
  w.ImageCombo2->setCurrentIndex(3);
  w.ImageCombo2_Click();
  EXPECT_EQ(shownSeconds(w), 4);
  EXPECT_EQ(w.Panel[4]->text(), S("Количество потоков:"));
}

TEST_F(FrmListTest, ListSplitsIntoFlowsAndTheCloseQuestion) {
  frmList w;
  // With these limits four rows do not fit into one flow: "D", the fourth, lands in flow 2, which
  // starts when the first flow ends.
  w.UpDown1[0]->setValue(3);
  w.UpDown1[1]->setValue(1);
  for (const char* n : {"A", "B", "C", "D"}) {
    BuilderRow r;
    r.name = n;
    w.list().add(r);
  }
  // Runs once all the rows are in, so that the split and the times cover the whole list.
  w.CalcLabels();
  ASSERT_EQ(w.ListView1->model()->rowCount(), 4);
  EXPECT_EQ(cell(w, 3, 7), "2");
  // No apparatus chosen: each flow takes the least, five minutes.
  EXPECT_EQ(cell(w, 0, 8), "09:00 - 09:05");
  EXPECT_EQ(cell(w, 3, 8), "09:05 - 09:10");

  // Rows count from zero, so 2 is "C". After the deletion "D" moves up into that row and is
  // renumbered from 4 to 3.
  w.selectRow(2);
  dialogs.answer(Answer::Yes);
  w.mnuDel_Click();
  EXPECT_EQ(dialogs.shown().back().text, S("Удалить спортсмена \"C\" ?"));
  EXPECT_EQ(cell(w, 2, 0), "3");
  EXPECT_EQ(cell(w, 2, 1), "D");

  // The window has to be on screen here, or the visibility checks could not tell a refused close
  // from an accepted one.
  w.show();
  dialogs.answer(Answer::No);
  EXPECT_FALSE(w.closeStep());
  EXPECT_EQ(dialogs.shown().back().text,
            S("Вы действительно хотите закрыть форму без сохранения?"));
  EXPECT_TRUE(w.isVisible());
  dialogs.answer(Answer::Yes);
  EXPECT_TRUE(w.closeStep());
  EXPECT_FALSE(w.isVisible());
}

// Delivers the focus loss directly, as a window that is not shown has no real focus to lose.
// sendEvent returns only after the widget has handled the event, so the result can be checked at
// once and the event may live on the stack.
void leave(QWidget* w) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(w, &out);
}

TEST_F(FrmListTest, PanelControlsAndTheirKeys) {
  frmList w;
  const int y = QDate::currentDate().year();
  // Years take digits only; an emptied "to" takes "from" on leaving.
  QLineEdit* to = w.Combo2->lineEdit();
  to->clear();
  QTest::keyClicks(to, "a");
  EXPECT_EQ(to->text(), "");
  leave(to);
  EXPECT_EQ(w.Combo2->currentText(), w.Combo1->currentText());
  // The box already holds its default, so only the end of the text is checked, along with the
  // absence of the letter.
  QTest::keyClicks(w.SecBox[0], "x5");
  EXPECT_TRUE(w.SecBox[0]->text().endsWith("5"));
  EXPECT_FALSE(w.SecBox[0]->text().contains('x'));

  // Aerobics: the kind sets the composition, slots and D coefficient.
  w.ImageCombo2->setCurrentIndex(4);
  w.ImageCombo2_Click();
  EXPECT_EQ(w.Text10->text(), "2.0");
  // Index 1 forces the third option, locks the first and gives two slots. Index 2 with the second
  // option gives three slots and coefficient 1.8, and index 4 leaves the coefficient empty.
  w.Combo10->setCurrentIndex(1);
  EXPECT_TRUE(w.Option2[2]->isChecked());
  EXPECT_FALSE(w.Option2[0]->isEnabled());
  EXPECT_EQ(w.memberSlots(), 2);
  w.Combo10->setCurrentIndex(2);
  w.Option2[1]->setChecked(true);
  EXPECT_EQ(w.Text10->text(), "1.8");
  EXPECT_EQ(w.memberSlots(), 3);
  w.Combo10->setCurrentIndex(4);
  EXPECT_EQ(w.Text10->text(), "");
  // Passing through index 1 checks the third option again, so the return to index 0 has a choice
  // to move back.
  w.Combo10->setCurrentIndex(1);
  w.Combo10->setCurrentIndex(0);
  EXPECT_TRUE(w.Option2[0]->isChecked()) << "the mixed option moves back to the first";
  EXPECT_FALSE(w.Option2[2]->isEnabled());
  struct Typed {
    const char* keys;
    const char* shown;
  };
  // Typing turns a comma into a point and drops a second point or a letter. On leaving, a lone
  // digit gains ".0" and two digits are read as units and tenths, so "25" becomes "2.5" and "05"
  // becomes "0.5", but "10" stays ten.
  for (const Typed& t :
       {Typed{"1,9", "1.9"}, Typed{"1..5", "1.5"}, Typed{"25", "2.5"}, Typed{"10", "10.0"},
        Typed{"05", "0.5"}, Typed{"5", "5.0"}, Typed{"0", "0.0"}, Typed{"2a", "2.0"}}) {
    w.Text10->clear();
    QTest::keyClicks(w.Text10, t.keys);
    leave(w.Text10);
    EXPECT_EQ(w.Text10->text(), t.shown) << t.keys;
  }

  // Kata: the age group's years, a third round with its final kata.
  w.ImageCombo2->setCurrentIndex(6);
  w.ImageCombo2_Click();
  // This age group runs from 50 to 18 years back: in 2024, from 1974 to 2006.
  w.Combo13->setCurrentIndex(5);
  EXPECT_EQ(w.Label15[0]->text().toInt(), y - 50);
  EXPECT_EQ(w.Combo2->currentText().toInt(), y - 18);
  EXPECT_EQ(w.Combo16[0]->count(), 18);
  EXPECT_FALSE(w.Combo16[2]->isEnabled());
  w.Combo15->setCurrentIndex(1);
  EXPECT_TRUE(w.Combo16[2]->isEnabled());
  // A kata is chosen first so that the reset can be seen: dropping the third round must both lock
  // its box and return it to index 0.
  w.Combo16[2]->setCurrentIndex(4);
  w.Combo15->setCurrentIndex(0);
  EXPECT_FALSE(w.Combo16[2]->isEnabled());
  EXPECT_EQ(w.Combo16[2]->currentIndex(), 0);

  // Artistic: the team category takes every grade; years take digits only.
  w.ImageCombo2->setCurrentIndex(7);
  w.ImageCombo2_Click();
  EXPECT_TRUE(w.Option6[1]->isChecked()) << "simplified rules unless the last group used FIG";
  EXPECT_TRUE(w.Option6[0]->toolTip().contains(S("2-х  средних")));
  // Index 11 sets years from 18 to 6 back and locks the grade on "Все разряды"; another category
  // unlocks it.
  w.Combo18->setCurrentIndex(11);
  EXPECT_EQ(w.Combo19[0]->currentText().toInt(), y - 18);
  EXPECT_EQ(w.Combo19[1]->currentText().toInt(), y - 6);
  EXPECT_EQ(w.Combo20->currentText(), S("Все разряды"));
  EXPECT_FALSE(w.Combo20->isEnabled());
  w.Combo18->setCurrentIndex(3);
  EXPECT_TRUE(w.Combo20->isEnabled());
  // The "x" is dropped and the rest stays as typed, even though "201" is not a full year. Combo1
  // must follow the same text.
  w.Combo19[0]->lineEdit()->clear();
  QTest::keyClicks(w.Combo19[0]->lineEdit(), "2x01");
  EXPECT_EQ(w.Combo19[0]->currentText(), "201");
  EXPECT_EQ(w.Combo1->currentText(), "201");
  support::shot(w, QStringLiteral("builder-artistic-panel"));
}

TEST_F(FrmListTest, FigRulesCarryOverAndTheNameColumnFollowsTheWidth) {
  // Set before the window is constructed, because the choice of rules is made while it opens.
  core::state().ART_FIG = true;
  frmList w;
  EXPECT_TRUE(w.Option6[0]->isChecked());
  w.resize(platform::twips(18615), platform::twips(10200));
  w.show();
  // Lets the pending resize and layout events run, so that the widths measured next are the final
  // ones.
  QApplication::processEvents();
  // Sums the visible columns apart from the name column, so the viewport width less this sum is
  // the space left for names.
  auto others = [&w] {
    int sum = 0;
    for (int c = 0; c < w.ListView1->model()->columnCount(); ++c)
      if (c != 1 && !w.ListView1->isColumnHidden(c)) sum += w.ListView1->columnWidth(c);
    return sum;
  };
  // At the opening size the name column may be wider than the space left, so only a lower bound is
  // checked. At 1366 pixels it must fill that space exactly.
  EXPECT_GE(w.ListView1->columnWidth(1), w.ListView1->viewport()->width() - others());
  w.resize(1366, 700);
  QApplication::processEvents();
  EXPECT_EQ(w.ListView1->columnWidth(1), w.ListView1->viewport()->width() - others());
}

// The window opens at its given size, keeps it whatever the discipline, and
// on a 1366x768 screen shows every control whole, also with two-digit
// numbers in the list.
TEST_F(FrmListTest, FitsASmallScreenWithEveryCaptionWhole) {
  frmList w;
  for (int i = 0; i < 12; ++i) {
    BuilderRow r;
    r.name = QStringLiteral("Участница %1").arg(i + 1);
    r.birth = "2014";
    w.list().add(r);
  }
  w.CalcLabels();
  // The window is placed at the origin because the screen rectangle it is checked against starts
  // there.
  w.move(0, 0);
  w.show();
  const QSize opened(platform::twips(18615), platform::twips(10200));
  EXPECT_EQ(w.size(), opened);
  const QRect screen(0, 0, 1366, 768);
  for (int d = 1; d <= 8; ++d) {
    SCOPED_TRACE(d);
    w.ImageCombo2->setCurrentIndex(d - 1);
    w.ImageCombo2_Click();
    // Switching panels leaves layout work pending; without this the size and the clipped texts
    // would be measured on the old layout.
    QApplication::processEvents();
    EXPECT_EQ(w.size(), opened) << "the discipline changes nothing of the size";
    EXPECT_EQ(w.FrameStage->isVisible(), d == 1 || d == 2 || d == 6) << "the rhythmic stage";
    // A minimum height above the opening height would make the layout push the window taller for
    // that discipline.
    EXPECT_LE(w.minimumSizeHint().height(), opened.height());
    EXPECT_EQ(support::outside(w, screen), QStringList());
    EXPECT_EQ(support::cutTexts(w), QStringList());
    support::shot(w, QStringLiteral("builder-discipline-%1").arg(d));
  }
  // Maximised on the small screen, below its title bar.
  w.resize(screen.width() - (w.frameGeometry().width() - w.width()), 738);
  QApplication::processEvents();
  EXPECT_EQ(support::outside(w, screen), QStringList());
  EXPECT_EQ(support::cutTexts(w), QStringList());
  // Four-digit years.
  w.ImageCombo2->setCurrentIndex(0);
  w.ImageCombo2_Click();
  EXPECT_EQ(w.Combo1->currentText().size(), 4);
}

TEST_F(FrmListTest, SixteenthTickIsRefused) {
  frmList w;
  // Ticks items 0 to 15. The first fifteen are accepted; the last brings up the message, loses its
  // tick and leaves the counter at 15.
  for (int i = 0; i < 16; ++i) w.ListView2->item(i)->setCheckState(Qt::Checked);
  EXPECT_EQ(dialogs.shown().back().text, S("Максимальное количество элементов в зачете - 15!"));
  EXPECT_EQ(w.ListView2->item(15)->checkState(), Qt::Unchecked);
  EXPECT_EQ(w.Label9->text(), "15");
}

// The builder opened from a group node of a day that runs 09:00 until a
// group ending at 10:42.
struct BuilderTimingTest : FrmListTest {
  // Held by pointer because its constructor inserts rows, which is possible only after SetUp has
  // created the database.
  std::unique_ptr<grtest::Competition> comp;
  data::NewRow group;
  void SetUp() override {
    FrmListTest::SetUp();
    // The order matters: the database first, then the rows, then the tree built from them, and
    // only then a node to select.
    core::setDb(data::Database::createInMemory());
    comp = std::make_unique<grtest::Competition>();
    group = comp->group(S("A"), {}, nullptr, "09:00", "10:42");
    main->BuildTree();
    ASSERT_TRUE(main->SelectNode(group.key));
    // As in the main window, a selection runs the node handling unless locked.
    QObject::connect(main->tv, &QTreeWidget::itemSelectionChanged, main->tv, [this] {
      if (!core::state().NodeClickLock) ++main->clicks;
    });
  }
  void TearDown() override {
    // The builder works on the database, so it is released before the database is closed.
    comp.reset();
    core::closeDb();
    FrmListTest::TearDown();
  }
  static void addRows(frmList& w, int n) {
    for (int i = 0; i < n; ++i) {
      BuilderRow r;
      r.name = QStringLiteral("N%1").arg(i + 1);
      w.list().add(r);
    }
    w.CalcLabels();
  }
  // Finds the action by its object name. An unknown key gives null, so the name must match the
  // toolbar's exactly.
  static QAction* tool(frmList& w, const char* key) {
    return w.Toolbar1->findChild<QAction*>(QString::fromLatin1(key));
  }
};

TEST_F(BuilderTimingTest, DefaultStartChoicesAndTheStatusBar) {
  frmList w;
  EXPECT_EQ(main->SelectedKey(), comp->day.key) << "the selection moved to the day";
  EXPECT_EQ(main->clicks, 0) << "without the node handling";
  EXPECT_EQ(w.Text2->text(), "10");
  EXPECT_EQ(w.Text3->text(), "40") << "10:42 to the nearest five minutes";
  EXPECT_EQ(w.StartSeconds, (10 * 60 + 40) * 60);
  // One choice is the start of the day, the other the end of its only group. The choices keep the
  // exact minute, while the default start above is rounded to 10:40.
  ASSERT_EQ(w.Combo7->count(), 2);
  EXPECT_EQ(w.Combo7->itemText(0), "09 : 00");
  EXPECT_EQ(w.Combo7->itemText(1), "10 : 42");

  w.Combo3->setCurrentIndex(2);  // "2 вида"
  w.SecBox[0]->setText("120");
  addRows(w, 8);
  // 8 × 2 × 120 s = 32 minutes, 35 on the grid.
  EXPECT_EQ(cell(w, 0, 8), "10:40 - 11:15");
  EXPECT_EQ(w.Panel[1]->text(), "8");
  EXPECT_EQ(w.Panel[3]->text(), S("0 час 35 мин."));
  // All eight rows fit into a single flow, so its 35 minutes are also the total shown in the
  // status bar.
  EXPECT_EQ(w.Panel[5]->text(), "1");
  EXPECT_EQ(w.groupName(), S("Группа: Девочки (5 лет и младше), 3-й юн, 2 вида"));
  EXPECT_EQ(w.flowTable().timeRange, "10:40-11:15");
  // Three apparatus are picked although "2 вида" allows two, so the third box must be emptied and
  // locked. With rotation the first row starts with the hoop and the second with the ball, taking
  // the hoop next.
  w.ImageCombo1[0]->setCurrentIndex(3);
  w.ImageCombo1[1]->setCurrentIndex(4);
  w.ImageCombo1[2]->setCurrentIndex(5);
  w.Check5->setChecked(true);  // rotation: recalculates
  EXPECT_FALSE(w.ImageCombo1[2]->isEnabled());
  EXPECT_EQ(w.ImageCombo1[2]->currentIndex(), 0) << "beyond the apparatus count";
  EXPECT_EQ(cell(w, 0, 9), S("Обруч"));
  EXPECT_EQ(cell(w, 1, 9), S("Мяч"));
  EXPECT_EQ(cell(w, 1, 10), S("Обруч"));
  EXPECT_EQ(w.ListView1->model()->index(1, 0).data(Qt::UserRole), 1) << "the rhythmic icon";

  // A start picked from the list is used to the minute: 10:42 plus the same 35 minutes gives
  // 11:17.
  w.Combo7->setCurrentIndex(1);
  w.Combo7_Click(1);
  EXPECT_EQ(w.Text3->text(), "42");
  EXPECT_EQ(cell(w, 0, 8), "10:42 - 11:17");
  EXPECT_EQ(w.StartSeconds, (10 * 60 + 40) * 60) << "a chosen start keeps the start seconds";
}

TEST_F(BuilderTimingTest, DrawFromTheToolbarKeepsNumbersAndFlows) {
  frmList w;
  w.UpDown1[0]->setValue(3);
  addRows(w, 7);
  EXPECT_FALSE(w.MixDone);
  QStringList before;
  // Times belong to positions in the list, not to people, so they are noted before the draw and
  // must be the same after it.
  for (int i = 0; i < 7; ++i) before << cell(w, i, 8);
  tool(w, "tlbRange")->trigger();
  EXPECT_TRUE(w.MixDone);
  QStringList names;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(cell(w, i, 0), QString::number(i + 1));
    EXPECT_EQ(cell(w, i, 8), before[i]);
    names << cell(w, i, 1);
  }
  // The drawn order is random, so the names are compared sorted: nobody may be lost or doubled.
  // Plain text sorting is enough while the numbers have one digit.
  names.sort();
  EXPECT_EQ(names, (QStringList{"N1", "N2", "N3", "N4", "N5", "N6", "N7"}));
}

TEST_F(BuilderTimingTest, ExportLeavesAnUnsavedWorkbook) {
  frmList w;
  // The list of opened documents outlives a single test, so it is emptied before anything is
  // counted.
  platform::clearOpenedDocuments();
  tool(w, "tlbExcel")->trigger();
  EXPECT_EQ(dialogs.shown().back().text, S("Не заполнен список спортсменов!"));
  addRows(w, 2);
  dialogs.answer(Answer::No);
  tool(w, "tlbExcel")->trigger();
  EXPECT_EQ(dialogs.shown().back().text, S("Выгрузить таблицу в Excel?"));
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  dialogs.answer(Answer::Yes);
  tool(w, "tlbExcel")->trigger();
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_TRUE(r.open(platform::openedDocuments().first()).message.isEmpty());
  // Sheet, row and column count from one. The title is in row 1 and the headings in row 2, so the
  // second person is in row 4, and list column 8 becomes sheet column 9.
  EXPECT_EQ(r.text(1, 1, 1), w.groupName() + ", " + w.Combo6->currentText());
  EXPECT_EQ(r.text(1, 2, 2), S("Имя спортсмена"));
  EXPECT_EQ(r.text(1, 4, 2), "N2");
  EXPECT_EQ(r.text(1, 4, 9), cell(w, 1, 8));
}

TEST_F(BuilderTimingTest, ChoosingADayFollowsItsStart) {
  const auto second = comp->support::Builder::day(comp->event, S("2-й день"),
                                                  {{"DATE_VALUE", "06.03.2024"},
                                                   {"DATE_HOUR_FROM", "11"},
                                                   {"DATE_MIN_FROM", "15"},
                                                   {"DATE_HOUR_TO", "11"},
                                                   {"DATE_MIN_TO", "15"}});
  // The tree is built again to take in the second day, and the group is selected again as the
  // starting point for the window.
  main->BuildTree();
  ASSERT_TRUE(main->SelectNode(group.key));
  frmList w;
  ASSERT_EQ(w.Combo6->count(), 2);
  EXPECT_EQ(w.tmpDate, comp->row(comp->day).text(QStringLiteral("DATE_VALUE")));
  EXPECT_EQ(main->clicks, 0) << "opening moves the selection quietly";
  // Unlike the quiet move on opening, a day chosen by the user must run the node handling, hence
  // exactly one click.
  w.Combo6->setCurrentIndex(1);
  w.Combo6_Click(1);
  EXPECT_EQ(main->SelectedKey(), second.key);
  EXPECT_EQ(main->clicks, 1);
  EXPECT_EQ(w.Text2->text() + ":" + w.Text3->text(), "11:15");
  EXPECT_EQ(w.tmpDate, "06.03.2024");
  EXPECT_EQ(w.Combo7->currentText(), "11 : 15");
  // The list is empty, yet the range still spans the least flow length of five minutes from the
  // new start.
  EXPECT_EQ(w.flowTable().timeRange, "11:15-11:20");
}

TEST_F(BuilderTimingTest, NamesOfAerobicsKataAndArtisticGymnastics) {
  frmList w;
  auto choose = [&](int item) {
    w.ImageCombo2->setCurrentIndex(item - 1);
    w.ImageCombo2_Click();
  };
  choose(5);
  EXPECT_EQ(w.groupName(), S("Группа: Индивидуальные Мальчики (9-11 лет), Квалификация"));
  // The age, the second option and the round each change their own part of the name: women, 18 and
  // over, final.
  w.Combo11->setCurrentIndex(3);
  w.Option2[1]->setChecked(true);
  w.Option3[1]->setChecked(true);
  EXPECT_EQ(w.groupName(), S("Группа: Индивидуальные Женщины (18 лет и старше), Финал"));
  EXPECT_EQ(w.ListView1->model()->rowCount(), 0);

  choose(7);
  EXPECT_EQ(w.groupName(), S("Группа: Ката, Мальчики 8-9 лет"));
  // Choosing the group kind moves the option to the third button, and the name then leaves out the
  // boys.
  w.Combo14->setCurrentIndex(1);
  EXPECT_TRUE(w.Option4[2]->isChecked());
  EXPECT_EQ(w.groupName(), S("Группа: Ката-Группа 8-9 лет"));

  choose(8);
  // A category of one birth year shows that year alone, while the next one spans two: in 2024,
  // "2012-2013".
  const QString y = QString::number(grtest::year() - 6);
  EXPECT_EQ(w.groupName(), S("Группа: Мальчики, Юный гимнаст (") + y + S(" г.). Квалификация"));
  w.Combo17->setCurrentIndex(1);
  w.Combo18->setCurrentIndex(6);
  w.Combo20->setCurrentIndex(7);
  EXPECT_EQ(w.groupName(), S("Группа: Девушки, КМС (") + QString::number(grtest::year() - 12) +
                               "-" + QString::number(grtest::year() - 11) +
                               S(" г.). Квалификация"));
  EXPECT_EQ(w.counts().apparatus, 4) << "women count four performances";
}

TEST_F(BuilderTimingTest, TimelineCheckMakesRoomAndNeverRefuses) {
  const auto f = comp->flow(group, S("Поток 1"));
  main->BuildTree();
  frmList w;
  // Moves the end of the day from 12:00 to 23:55 in the database while the window is already open.
  core::db().updateWhere(data::Table::DATES, data::keyIs(data::Table::DATES, comp->day.key),
                         {{"DATE_HOUR_TO", "23"}, {"DATE_MIN_TO", "55"}});
  ASSERT_TRUE(main->SelectNode(f.key));
  w.Combo7_Click(0);  // 09:00, where the group starts
  // The new group wants 09:00, where the existing one starts, so the existing group's start moves
  // on to 09:01.
  w.CheckTiming();
  EXPECT_EQ(w.DayFullKey, comp->day.fullKey);
  EXPECT_EQ(main->SelectedKey(), comp->day.key) << "from a flow to its day";
  const data::Row g = comp->row(group);
  EXPECT_EQ(g.text(QStringLiteral("FLOW_MIN_FROM")), "01");
  // Earlier than the day: the day starts with the group.
  w.Text2->setText("08");
  w.Text3->setText("30");
  w.CheckTiming();
  // Read again from the database, because the change is made to the stored row: the day's start
  // goes from 09:00 back to 08:30.
  const data::Row d = comp->row(comp->day);
  EXPECT_EQ(d.text(QStringLiteral("DATE_HOUR_FROM")) + d.text(QStringLiteral("DATE_MIN_FROM")),
            "0830");
  // Both conflicts were settled by moving stored times, without a question or a message.
  EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
