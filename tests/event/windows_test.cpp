/*
 * Drives the event card, the judge card and the judges' import window through their own controls,
 * with the database in memory and the answers to message boxes scripted. What a frmEvent shows
 * depends on AddEvent and CurKey in the shared core::state(), so a test sets these before it
 * constructs the card. The judge card and the import window are built on an open frmEvent, write
 * to that card's event and bring its list up to date. The checks compare the controls, the
 * database rows and the messages that ScriptedDialogs has recorded.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "support/fakemain.h"

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/readbook.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "event/frmevent.h"
#include "event/frmeventjudge.h"
#include "event/frmopenjudges.h"
#include "event/logo.h"
#include "event/register.h"
#include "fixture.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/click.h"
#include "support/escape.h"
#include "support/shots.h"
#include "support/wait.h"
#include "support/zipfile.h"
#include "tree/competitiontree.h"

using namespace event;
using data::Table;
using platform::Answer;

namespace {

using FakeMain = TreeFakeMain;

// The fake main window and the scripted dialogs are members, so they outlive the windows made in a
// test body. Those windows are destroyed at the end of the body, before TearDown closes the
// database they use.
struct CardTest : ::testing::Test {
  FakeMain main;
  platform::ScriptedDialogs dialogs;
  void SetUp() override {
    core::setDb(data::Database::createInMemory());
    // The state is global and would otherwise carry the key and mode of the previous test into
    // this one.
    core::state() = core::MainState{};
  }
  void TearDown() override { core::closeDb(); }
  data::Database& db() { return core::db(); }
  // An existing event opened in a card.
  data::NewRow storedEvent(const data::FieldValues& more = {}) {
    // Fields in more replace the defaults of the same name and add to the rest, so passing
    // EVENT_CITY alone still gives a complete event.
    return support::Builder(db()).event(QStringLiteral("Кубок"),
                                        support::overlay({{"EVENT_START", "05.03.2024"},
                                                          {"EVENT_END", "07.03.2024"},
                                                          {"EVENT_CITY", "Казань"},
                                                          {"EVENT_PLACE", "Дворец спорта"}},
                                                         more));
  }
  // Call this before constructing a frmEvent: the constructor reads both values to decide between
  // a new card and a stored event.
  void editMode(const QString& key) {
    core::state().AddEvent = false;
    core::state().CurKey = key;
  }
  // Fills in what a save requires. The last day is included, so the end is days - 1 after 5 March:
  // 3 gives 7 March.
  void fillNew(frmEvent& c, const QString& name, int days) {
    c.Text1->setText(name);
    c.Combo1->setEditText(QStringLiteral("Казань"));
    c.Combo2->setEditText(QStringLiteral("Дворец спорта"));
    c.DTPicker1[0]->setDate(QDate(2024, 3, 5));
    c.DTPicker1[1]->setDate(QDate(2024, 3, 5).addDays(days - 1));
  }
  qint64 judge(const QString& ev, const QString& name, int pos, data::FieldValues more = {}) {
    return support::Builder(db()).judge(ev, name, pos, more);
  }
  // The names in the order shown, which is compared with the stored order that pos and panelOf
  // read.
  QStringList listNames(const frmEvent& c) {
    QStringList out;
    for (int i = 0; i < c.ListView1->topLevelItemCount(); ++i)
      out << c.ListView1->topLevelItem(i)->text(0);
    return out;
  }
  // Reads the position from the database on each call, so it shows what was stored and not what
  // the list displays. The judge must exist.
  qint64 pos(qint64 id) {
    return db().first(Table::JUDGES, data::Where::eq("JUDGE_ID", id))->integer("JUDGE_POS");
  }
};

TEST_F(CardTest, NewCardDefaultsAndAClosingWithoutChanges) {
  core::state().AddEvent = true;
  frmEvent c;
  EXPECT_EQ(c.windowTitle(), QStringLiteral("Соревнование"));
  EXPECT_TRUE(c.Text1->text().isEmpty());
  EXPECT_EQ(c.DTPicker1[0]->date(), QDate::currentDate());
  EXPECT_TRUE(c.DTPicker1[1]->isEnabled());
  EXPECT_EQ(c.Label3->text(), QStringLiteral("1"));
  EXPECT_TRUE(c.Option1[1]->isChecked());
  EXPECT_TRUE(c.Option2[0]->isChecked());
  EXPECT_TRUE(c.Option3[0]->isChecked());
  EXPECT_FALSE(c.Check1->isChecked());
  EXPECT_EQ(c.Label6->text(), QStringLiteral("96 x 96"));
  // The defaults set while the card is built must not count as edits, or an untouched card would
  // ask to be saved.
  EXPECT_FALSE(c.ChangeEv);
  // Day count follows the pickers.
  c.DTPicker1[0]->setDate(QDate(2024, 3, 10));
  c.DTPicker1[1]->setDate(QDate(2024, 3, 8));
  // From the 10th back to the 8th, both ends counted: the card shows the same negative count as
  // dayCount.
  EXPECT_EQ(c.Label3->text(), QStringLiteral("-3"));
  // Cleared by hand, so that exitCard further down has no changes to ask about.
  c.ChangeEv = false;
  // With no judges the signs box cannot be ticked.
  c.Check2->click();
  EXPECT_FALSE(c.Check2->isChecked());
  // The judges list and the document refuse an unsaved event.
  c.judgeCommand(0);
  c.judgeCommand(6);
  c.Command4_Click();
  // The two judge commands and the document button each refuse with the same message, and none of
  // them saves the event to get on with its work.
  EXPECT_EQ(dialogs.messages(),
            QStringList(3, QStringLiteral("Сначала необходимо сохранить соревнование!")));
  EXPECT_EQ(db().count(Table::EVENTS), 0);
  dialogs.clear();
  EXPECT_TRUE(c.exitCard());
  EXPECT_TRUE(dialogs.messages().isEmpty());

  // The calendar's range opens the next new card, once.
  presetNewEventDates(QDate(2024, 5, 1), QDate(2024, 5, 4));
  frmEvent ranged;
  EXPECT_EQ(ranged.DTPicker1[1]->date(), QDate(2024, 5, 4));
  EXPECT_EQ(ranged.Label3->text(), QStringLiteral("4"));
  // A preset range is a starting value like today's date, so it does not mark the card as changed.
  EXPECT_FALSE(ranged.ChangeEv);
  frmEvent plain;
  EXPECT_EQ(plain.DTPicker1[0]->date(), QDate::currentDate());
}

TEST_F(CardTest, SavingANewEventMakesItsNodesAndThenUpdatesIt) {
  core::state().AddEvent = true;
  frmEvent c;
  c.Text1->setText(QString());
  EXPECT_FALSE(c.SaveEvent());
  EXPECT_EQ(dialogs.messages().value(0),
            QStringLiteral("Не заполнено название Соревнования в Общей информации!!"));
  fillNew(c, QStringLiteral("Кубок \"Весна\""), 3);
  c.Combo2->setEditText(QString());
  // The card is moved to another tab first, to show that a refused save brings back the first tab,
  // where the missing field is.
  c.SSTab1->setCurrentIndex(2);
  EXPECT_FALSE(c.SaveEvent());
  EXPECT_EQ(c.SSTab1->currentIndex(), 0);
  EXPECT_EQ(dialogs.messages().value(1),
            QStringLiteral("Не заполнено место/адрес в Общей информации!"));
  // Neither of the refused saves has written anything.
  EXPECT_EQ(db().count(Table::EVENTS), 0);

  c.Combo2->setEditText(QStringLiteral("Дворец спорта"));
  ASSERT_TRUE(c.SaveEvent());
  // Straight quotes in the name become « and » on saving, and the text box shows the name as it
  // was stored.
  EXPECT_EQ(c.Text1->text(), QStringLiteral("Кубок «Весна»"));
  // After the first save the card turns into an editing card: AddEvent is off and CurKey holds the
  // new key. Without this the next save would create a second event.
  EXPECT_FALSE(core::state().AddEvent);
  const QString key = core::state().CurKey;
  EXPECT_EQ(key, QStringLiteral("1R"));
  // The dates are locked from here on, because an update keeps the stored days.
  EXPECT_FALSE(c.DTPicker1[0]->isEnabled());
  EXPECT_FALSE(c.ChangeEv);
  QTreeWidgetItem* node = tree::FindNode(*main.tv, key);
  ASSERT_TRUE(node);
  EXPECT_EQ(tree::nodeTag(node), QStringLiteral("2024.03.05-2024.03.07, Кубок «Весна»"));
  ASSERT_EQ(node->childCount(), 3);
  EXPECT_EQ(tree::nodeTag(node->child(0)),
            QStringLiteral("1-й день: 05.03.2024. Время: 09:00-09:00"));
  EXPECT_EQ(tree::SelectedKey(*main.tv), key);
  // The new node is selected and its click is handled exactly once.
  EXPECT_EQ(main.clicks, 1);

  // The second save updates the same event; its node follows the name.
  c.Text1->setText(QStringLiteral("Кубок \"Осень\""));
  ASSERT_TRUE(c.SaveEvent());
  EXPECT_EQ(db().count(Table::EVENTS), 1);
  EXPECT_EQ(db().count(Table::DATES), 3);
  // node was looked up before the second save, so this relies on the node being renamed in place;
  // a rebuilt tree would leave the pointer dangling.
  EXPECT_EQ(tree::nodeTag(node), QStringLiteral("2024.03.05-2024.03.07, Кубок «Осень»"));
  EXPECT_TRUE(node->text(0).startsWith(QStringLiteral("2024.03.05-2024.03.07, Кубок «Осень»")));
}

TEST_F(CardTest, EditingShowsTheStoredEventAndTracksEveryField) {
  const auto ev = storedEvent(
      {{"EVENT_SKIP_POS", true}, {"EVENT_ORGANIZER", "Федерация"}, {"EVENT_LOGO_DIM", 64}});
  storedEvent({{"EVENT_CITY", "Омск"}});
  db().insert(Table::EVENTS, {{"EVENT_KEY", "9R"}});  // Null city: not listed
  editMode(ev.key);
  frmEvent c;
  EXPECT_EQ(c.Text1->text(), QStringLiteral("Кубок"));
  EXPECT_EQ(c.Combo1->currentText(), QStringLiteral("Казань"));
  // The cities are Казань and Омск, and the row with a Null city adds none. Both complete events
  // have the same place, so that list has one entry.
  EXPECT_EQ(c.Combo1->count(), 2);
  EXPECT_EQ(c.Combo2->count(), 1);
  EXPECT_EQ(c.Combo3->currentText(), QStringLiteral("Федерация"));
  EXPECT_FALSE(c.DTPicker1[0]->isEnabled());
  EXPECT_FALSE(c.DTPicker1[1]->isEnabled());
  EXPECT_EQ(c.Label3->text(), QStringLiteral("3"));
  // Set by EVENT_SKIP_POS being true; a new card starts with the other option, Option1[1].
  EXPECT_TRUE(c.Option1[0]->isChecked());
  EXPECT_TRUE(c.Option3[0]->isChecked());  // EVENT_JUDGE Null
  EXPECT_EQ(c.Slider1->value(), 64);
  EXPECT_FALSE(c.ChangeEv);
  // Showing the stored logo is not a change of it. The flag has to stay off for a save to leave
  // the stored picture alone.
  EXPECT_FALSE(c.logoChanged);

  // A city edit alone is not lost on exit.
  c.Combo1->setEditText(QStringLiteral("Самара"));
  dialogs.answer(Answer::Cancel);
  // Cancel makes exitCard return false, so the card stays open with the edit. Yes, below, saves
  // first and then lets it close.
  EXPECT_FALSE(c.exitCard());
  EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("Данные изменены! Сохранить исправления?"));
  dialogs.answer(Answer::Yes);
  EXPECT_TRUE(c.exitCard());
  EXPECT_EQ(db().first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key))->text("EVENT_CITY"),
            QStringLiteral("Самара"));
}

TEST_F(CardTest, RankingNoticeOnlyWithResults) {
  const auto ev = storedEvent();
  // The result sits four levels below the event. Each row is added under the full key of the row
  // above it, and the card has to find the result through that chain.
  const auto day = data::addTreeRow(db(), Table::DATES, 'D', ev.fullKey, {});
  const auto grp = data::addTreeRow(db(), Table::FLOWS, 'F', day.fullKey, {});
  const auto fl = data::addTreeRow(db(), Table::SUBFLOWS, 'S', grp.fullKey, {});
  data::addTreeRow(db(), Table::GIRLS, 'G', fl.fullKey, {{"GIRL_RESULT", 12.5}});
  editMode(ev.key);
  frmEvent c;
  EXPECT_TRUE(c.resultsPresent);
  // This option is an edit like any other and brings no notice, even with results present; Option2
  // does.
  c.Option3[1]->click();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_TRUE(c.ChangeEv);
  c.Option2[1]->click();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(
      dialogs.messages()[0].startsWith(QStringLiteral("Если есть уже выставленные оценки")));

  const auto quiet = storedEvent();
  editMode(quiet.key);
  frmEvent q;
  EXPECT_FALSE(q.resultsPresent);
  q.Option1[0]->click();
  // The messages were not cleared, so the one counted is still the first card's notice and the
  // second card has added none.
  EXPECT_EQ(dialogs.messages().size(), 1);
}

// The judges' columns fit the card: no horizontal scroll bar on an empty list.
TEST_F(CardTest, JudgesTabFitsItsColumns) {
  const auto ev = storedEvent();
  editMode(ev.key);
  frmEvent c;
  // A scroll bar in a hidden window is never visible, so the check means something only once the
  // card is shown, the judges' tab is in front and the layout has been processed.
  c.show();
  c.SSTab1->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_FALSE(c.ListView1->horizontalScrollBar()->isVisible());
}

TEST_F(CardTest, JudgesListOrderDeleteAndSigns) {
  const auto ev = storedEvent();
  // The stored positions differ from the order of insertion, so the list can come out right only
  // if it is sorted by position.
  const qint64 a = judge(ev.key, "A", 3);
  const qint64 b = judge(ev.key, "B", 1, {{"JUDGE_REGION", "Татарстан"}});
  const qint64 cc = judge(ev.key, "C", 2, {{"JUDGE_SIGN", true}});
  editMode(ev.key);
  frmEvent c;
  EXPECT_EQ(listNames(c), (QStringList{"B", "C", "A"}));
  EXPECT_EQ(c.ListView1->topLevelItem(0)->text(jcRegion), QStringLiteral("Татарстан"));
  EXPECT_EQ(c.ListView1->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_TRUE(c.ListView1->isColumnHidden(jcId));

  // Down on the last row does nothing; down on row 2 carries C to row 3.
  c.ListView1->setCurrentItem(c.ListView1->topLevelItem(2));
  // The argument is the direction, 1 being down. With no row below, the stored position stays at
  // 3.
  c.G_Move(1);
  EXPECT_EQ(pos(a), 3);
  c.ListView1->setCurrentItem(c.ListView1->topLevelItem(1));
  c.judgeCommand(3);
  EXPECT_EQ(listNames(c), (QStringList{"B", "A", "C"}));
  EXPECT_EQ(c.ListView1->currentItem()->text(0), QStringLiteral("C"));
  // The tick travels with the judge; it does not stay on the row.
  EXPECT_EQ(c.ListView1->currentItem()->checkState(0), Qt::Checked);
  EXPECT_EQ(pos(b), 1);
  EXPECT_EQ(pos(a), 2);
  EXPECT_EQ(pos(cc), 3);

  // Ticking an unselected row selects it and stores its sign alone.
  c.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(c.ListView1->currentItem()->text(0), QStringLiteral("B"));
  // Check2 shows the sign of the selected judge, so it follows the new selection.
  EXPECT_TRUE(c.Check2->isChecked());
  EXPECT_TRUE(db().first(Table::JUDGES, data::Where::eq("JUDGE_ID", b))->yes("JUDGE_SIGN"));
  EXPECT_FALSE(db().first(Table::JUDGES, data::Where::eq("JUDGE_ID", a))->yes("JUDGE_SIGN"));
  // The check box clears it again.
  c.Check2->click();
  EXPECT_EQ(c.ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(db().first(Table::JUDGES, data::Where::eq("JUDGE_ID", b))->yes("JUDGE_SIGN"));

  // Delete: No keeps, Yes removes and renumbers.
  c.ListView1->setCurrentItem(c.ListView1->topLevelItem(1));
  dialogs.answer(Answer::No);
  c.judgeCommand(2);
  EXPECT_EQ(c.ListView1->topLevelItemCount(), 3);
  dialogs.answer(Answer::Yes);
  c.judgeCommand(2);
  EXPECT_EQ(dialogs.messages().back(), QStringLiteral("Удалить судью \"A\" ?"));
  EXPECT_EQ(listNames(c), (QStringList{"B", "C"}));
  EXPECT_EQ(db().count(Table::JUDGES), 2);
  // C moves up from 3 to 2 to close the gap that A left.
  EXPECT_EQ(pos(cc), 2);
  // Judges are written to the database at once, apart from the card's own save, so none of these
  // steps marks the card as changed.
  EXPECT_FALSE(c.ChangeEv);
}

TEST_F(CardTest, JudgeCardAddsEditsAndLooksUpNames) {
  const auto old = storedEvent();
  // Two rows with one name and different contents: a lookup has to use the later one whole and
  // must not borrow the grade or title from this one.
  judge(old.key, "Петрова А.А.", 1,
        {{"JUDGE_CITY", "Омск"}, {"JUDGE_GRADE", "ССВК"}, {"JUDGE_RANK", "МС"}});
  judge(old.key, "Петрова А.А.", 2, {{"JUDGE_CITY", "Томск"}, {"JUDGE_CATEGORY", "Судья E"}});
  const auto ev = storedEvent();
  editMode(ev.key);
  frmEvent c;
  // The judge card takes its mode from the event card: true adds a judge, false edits the selected
  // row.
  c.addNew = true;
  {
    frmEventJudge card(&c);
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Судья"));
    // A judge being added has no place in the list yet, so the buttons that move between judges
    // are off.
    for (QToolButton* b : card.Command3) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(card.save());
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Не заполнено обязательное поле \"Ф.И.О.\"!"));
    // Combo1[4] is the name, [1] the role, [2] the city and [0] the grade. Blanks pass as a name,
    // so the check goes on to the role.
    card.Combo1[4]->setEditText(QStringLiteral("  "));
    EXPECT_FALSE(card.save());
    EXPECT_EQ(dialogs.messages().back(),
              QStringLiteral("Не заполнено обязательное поле \"Роль\\Бригада\"!"));
    EXPECT_EQ(dialogs.messages().size(), 2);

    // A pick from the name list fills the rest from the latest row.
    const int i = card.Combo1[4]->findText(QStringLiteral("Петрова А.А."));
    ASSERT_GE(i, 0);
    card.Combo1[4]->setCurrentIndex(i);
    // Qt emits activated only when the user picks an item, not when setCurrentIndex is called, so
    // the test sends it to start the lookup.
    emit card.Combo1[4]->activated(i);
    EXPECT_EQ(card.Combo1[2]->currentText(), QStringLiteral("Томск"));
    EXPECT_EQ(card.Combo1[1]->currentText(), QStringLiteral("Судья E"));
    EXPECT_EQ(card.Combo1[5]->currentText(), QString());
    EXPECT_TRUE(card.changed());
    card.Check1->setChecked(true);
    ASSERT_TRUE(card.save());
    // After a save in adding mode the card stays open and empties its fields, ready for the next
    // judge.
    EXPECT_TRUE(card.Combo1[4]->currentText().isEmpty());
    EXPECT_FALSE(card.Check1->isChecked());
    card.Combo1[4]->setEditText(QStringLiteral("Второй"));
    card.Combo1[1]->setEditText(QStringLiteral("Главный судья"));
    ASSERT_TRUE(card.save());
  }
  EXPECT_EQ(listNames(c), (QStringList{"Петрова А.А.", "Второй"}));
  // The judge added last becomes the current row.
  EXPECT_EQ(c.ListView1->currentItem()->text(0), QStringLiteral("Второй"));
  const auto panel = panelOf(db(), ev.key);
  ASSERT_EQ(panel.size(), 2u);
  EXPECT_TRUE(panel[0].sign);
  EXPECT_EQ(panel[0].city, QStringLiteral("Томск"));
  EXPECT_EQ(pos(panel[1].id), 2);

  // Edit mode on the first row: a changed role is stored, the list follows.
  c.ListView1->setCurrentItem(c.ListView1->topLevelItem(0));
  c.addNew = false;
  {
    frmEventJudge card(&c);
    EXPECT_EQ(card.Label13->text(), QStringLiteral("1-я из 2"));
    // Command3[0] is off on the first row, as there is nothing before it; on the last row it is
    // Command3[1] that goes off.
    EXPECT_FALSE(card.Command3[0]->isEnabled());
    EXPECT_TRUE(card.Command3[3]->isEnabled());
    card.Combo1[0]->setEditText(QStringLiteral("Новая категория"));
    dialogs.answer(Answer::Yes);
    card.Command3_Click(3);  // Last: asks, saves, moves
    EXPECT_EQ(card.Label13->text(), QStringLiteral("2-я из 2"));
    EXPECT_EQ(card.Combo1[4]->currentText(), QStringLiteral("Второй"));
    EXPECT_FALSE(card.Command3[1]->isEnabled());
    // After the move, the values of the new row are what changes are measured against, so the
    // saved edit no longer counts.
    EXPECT_FALSE(card.changed());
    // A value typed by hand joins the choices once it has been saved.
    EXPECT_GE(card.Combo1[0]->findText(QStringLiteral("Новая категория")), 0);

    // Closing a changed card: Yes saves and the card stays to show what was
    // stored; unchanged, it closes without asking.
    card.show();
    card.Combo1[0]->setEditText(QStringLiteral("Третья категория"));
    dialogs.answer(Answer::Yes);
    // The number of messages so far, so that a new question can be told from the earlier ones.
    const int asked = int(dialogs.messages().size());
    card.close();
    EXPECT_EQ(dialogs.messages().size(), asked + 1);
    EXPECT_TRUE(card.isVisible());
    EXPECT_FALSE(card.changed());
    EXPECT_EQ(panelOf(db(), ev.key)[1].grade, QStringLiteral("Третья категория"));
    card.reject();  // Esc
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(dialogs.messages().size(), asked + 1);
  }
  EXPECT_EQ(c.ListView1->topLevelItem(0)->text(jcGrade), QStringLiteral("Новая категория"));
  EXPECT_EQ(panelOf(db(), ev.key)[0].grade, QStringLiteral("Новая категория"));
  // Storing the changed grade has left the other fields of the judge alone.
  EXPECT_EQ(panelOf(db(), ev.key)[0].city, QStringLiteral("Томск"));
}

TEST_F(CardTest, ImportWindowSaysADamagedFileAndKeepsItsList) {
  // A sheet cut inside a cell is damaged, not a list with its last rows gone.
  QTemporaryDir dir;
  std::vector<std::array<QString, 6>> rows;
  rows.push_back({"Сидорова Наталья", "Казань", "", "", "", ""});
  rows.push_back({"Орлов Пётр", "Омск", "", "", "", ""});
  editMode(storedEvent().key);
  frmEvent c;
  frmOpenJudges w(&c);
  w.openWorkbook(evtest::writeJudgesBook(dir.filePath("judges.xlsx"), rows));
  ASSERT_EQ(w.Label4->text(), QStringLiteral("2"));
  w.openWorkbook(
      QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/hostile/truncated_sheet.xlsx"));
  EXPECT_EQ(dialogs.messages().back(),
            QStringLiteral("Файл повреждён или имеет неверный формат: truncated_sheet.xlsx"));
  // The failed opening must leave the preview alone: the count and both rows still come from the
  // good file.
  EXPECT_EQ(w.Label4->text(), QStringLiteral("2"));
  EXPECT_EQ(w.ListView1->topLevelItemCount(), 2);
}

// A list that takes long to read shows the read's progress; "Отмена" stops
// it without a message, and the window keeps the list it had.
TEST_F(CardTest, ImportWindowStopsALongReadOnCancel) {
  QTemporaryDir dir;
  std::vector<std::array<QString, 6>> rows;
  rows.push_back({"Сидорова Наталья", "Казань", "", "", "", ""});
  rows.push_back({"Орлов Пётр", "Омск", "", "", "", ""});
  const QString large = dir.filePath(QStringLiteral("large.xlsx"));
  // Nine sheets of a million cells: seconds to read.
  ASSERT_TRUE(support::writeNumberGrid(large, 100000, 10, QStringList(9, QStringLiteral("Лист"))));
  editMode(storedEvent().key);
  frmEvent c;
  frmOpenJudges w(&c);
  w.openWorkbook(evtest::writeJudgesBook(dir.filePath("judges.xlsx"), rows));
  ASSERT_EQ(w.Label4->text(), QStringLiteral("2"));
  dialogs.clear();
  bool pressed = false;
  QTimer watch;
  // openWorkbook returns only when the read has ended, so the press has to come from a timer that
  // fires during the read. The progress window is looked up on each tick because it is there only
  // while the read runs.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* bar = w.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
    // One press is enough; ticks before the window is visible or after the press do nothing.
    if (pressed || !bar || !bar->isVisible()) return;
    bar->findChild<QPushButton*>()->click();
    pressed = true;
  });
  watch.start(10);
  w.openWorkbook(large);
  // Shows that the read really was interrupted and did not end before the button could be pressed.
  EXPECT_TRUE(pressed);
  EXPECT_EQ(dialogs.messages(), QStringList());
  // The sheet names are still those of the first workbook; the large one calls its sheets "Лист".
  EXPECT_EQ(w.Combo1->itemText(0), QStringLiteral("Судьи"));
  EXPECT_EQ(w.Label4->text(), QStringLiteral("2"));
  EXPECT_EQ(w.ListView1->topLevelItemCount(), 2);
  // The file shown is the one the next preview reads.
  w.ListView1->clear();
  w.Preview();
  EXPECT_EQ(dialogs.messages(), QStringList());
  ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(w.ListView1->topLevelItem(1)->text(1), QStringLiteral("Омск"));
}

TEST_F(CardTest, ImportWindowReadsEachSheetOfAMovedWorkbookAndRefusesWhatItCannotRead) {
  const QString readers = QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/readers/");
  const QString hostile = QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/hostile/");
  editMode(storedEvent().key);
  frmEvent c;
  {
    // Sheet ids 3 and 7: the judges' sheet gives the judges, with the
    // texts its formulas keep.
    frmOpenJudges w(&c);
    w.openWorkbook(readers + "sheetid_gap.xlsx");
    ASSERT_EQ(w.Combo1->count(), 2);
    w.Combo1->setCurrentIndex(1);
    w.Preview();
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 12);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(0), QStringLiteral("Судья 1 Ф.И.О."));
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(2), QStringLiteral("E1"));
    EXPECT_EQ(w.ListView1->topLevelItem(11)->text(0), QStringLiteral("Судья 12 Ф.И.О."));
    EXPECT_EQ(w.ListView1->topLevelItem(11)->text(2), QStringLiteral("E4"));
  }
  for (const char* f :
       {"nostyles.xlsx", "nosheets.xlsx", "badns.ods", "zeroblock.xls", "zipbit.xlsx"}) {
    dialogs.clear();
    // Each file gets a window of its own, so the empty sheet list, the empty preview and the count
    // of 0 show that a refused file has left nothing behind.
    frmOpenJudges w(&c);
    w.openWorkbook(hostile + QString::fromLatin1(f));
    // The whole list of messages is compared, so a second message for the same file would fail the
    // test too.
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Файл повреждён или имеет неверный формат: ") +
                          QString::fromLatin1(f)});
    EXPECT_EQ(w.Combo1->count(), 0) << f;
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("0"));
  }
}

TEST_F(CardTest, ImportWindowPreviewsAndAppends) {
  QTemporaryDir dir;
  std::vector<std::array<QString, 6>> rows;
  rows.push_back({"Сидорова Наталья", "Казань", "Татарстан", "ССВК", "Главный судья", "МС"});
  rows.push_back({"Орлов Пётр", "Омск", "", "", "", ""});
  const QString path = evtest::writeJudgesBook(dir.filePath("judges.xlsx"), rows);
  const auto ev = storedEvent();
  judge(ev.key, "Уже есть", 1);
  editMode(ev.key);
  platform::settings::write(core::keys::ColStringJudges, QStringLiteral("0.1.2"));  // too short
  frmEvent c;
  frmOpenJudges w(&c);
  // The stored setting has three numbers where fourteen are needed, so the window starts with the
  // default map, whose sixth column is F.
  EXPECT_EQ(w.Combo2[5]->currentText(), QStringLiteral("6 (F)"));
  // The name is always loaded: its box is half ticked and disabled, so it cannot be switched off.
  EXPECT_EQ(w.Check2[0]->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(w.Check2[0]->isEnabled());
  EXPECT_EQ(w.Combo3[1]->currentText(), QStringLiteral("До конца"));
  EXPECT_FALSE(w.SaveList());
  EXPECT_EQ(dialogs.messages().back(), QStringLiteral("Не выбран файл для загрузки!"));

  w.openWorkbook(path);
  EXPECT_EQ(w.Combo1->count(), 2);
  EXPECT_EQ(w.Combo1->itemText(0), QStringLiteral("Судьи"));
  EXPECT_EQ(w.Label4->text(), QStringLiteral("2"));
  // A refused choice keeps the preview.
  w.Combo3[0]->setCurrentIndex(19);
  w.Combo3[1]->setCurrentIndex(10);
  w.Preview();
  EXPECT_EQ(dialogs.messages().back(),
            QStringLiteral("Номер строки ''с'' не может превышать ''по''!"));
  EXPECT_EQ(w.ListView1->topLevelItemCount(), 2);
  w.Combo3[0]->setCurrentIndex(0);
  w.Combo3[1]->setCurrentIndex(0);

  // A tick in the preview becomes the judge's sign on import, which panel[2] shows below.
  w.ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
  dialogs.answer(Answer::No);  // append
  w.SaveColumns();
  ASSERT_TRUE(w.SaveList());
  EXPECT_EQ(dialogs.messages().back(), QStringLiteral("Загрузка завершена. Загружено судей: 2"));
  // SaveColumns has replaced the short setting with the full map that the window was using.
  EXPECT_EQ(platform::settings::read(core::keys::ColStringJudges),
            QString::fromLatin1(kDefaultJudgesMap));
  EXPECT_EQ(listNames(c), (QStringList{"Уже есть", "Сидорова Наталья", "Орлов Пётр"}));
  const auto panel = panelOf(db(), ev.key);
  ASSERT_EQ(panel.size(), 3u);
  EXPECT_EQ(panel[1].region, QStringLiteral("Татарстан"));
  EXPECT_EQ(panel[1].role, QStringLiteral("Главный судья"));
  EXPECT_TRUE(panel[2].sign);
  // One judge was there before, so the two added ones take positions 2 and 3.
  EXPECT_EQ(pos(panel[2].id), 3);
  // The hidden id column has to hold the new database id, as it ties the row to its judge.
  EXPECT_EQ(c.ListView1->topLevelItem(2)->text(jcId), QString::number(panel[2].id));

  // Replace: the old rows go, positions start again at 1.
  dialogs.answer(Answer::Yes);
  // The same preview is loaded again without reopening the file.
  ASSERT_TRUE(w.SaveList());
  EXPECT_EQ(listNames(c), (QStringList{"Сидорова Наталья", "Орлов Пётр"}));
  EXPECT_EQ(db().count(Table::JUDGES), 2);
  EXPECT_EQ(pos(panelOf(db(), ev.key)[0].id), 1);
}

// The preview of a long list shows its first 1000 rows, and runs as the
// program's other long steps do: an Escape pressed while it works (given as
// soon as the window takes events again), held and let go, stops it and
// closes nothing; the window keeps its file and the rows it showed. Left to
// run, the preview follows the choice; once the key has settled, Escape
// closes the window as ever.
TEST_F(CardTest, ImportWindowPreviewStopsOnEscapeAndClosesNothing) {
  QTemporaryDir dir;
  std::vector<std::array<QString, 6>> rows;
  for (int i = 1; i <= 1500; ++i)
    rows.push_back({QStringLiteral("Судья %1").arg(i), QStringLiteral("Казань"),
                    QStringLiteral("Татарстан"), QStringLiteral("ССВК"), QString(), QString()});
  const QString path = evtest::writeJudgesBook(dir.filePath("judges.xlsx"), rows);
  editMode(storedEvent().key);
  frmEvent c;
  frmOpenJudges w(&c);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The answer to the file dialog is queued before the click, because the click opens that dialog
  // and waits for it.
  dialogs.answerFile(path);
  ASSERT_TRUE(support::clickAt(w.Command2));
  ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000);
  EXPECT_EQ(w.ListView1->topLevelItem(999)->text(0), QStringLiteral("Судья 1000"));
  EXPECT_EQ(w.Label4->text(), QStringLiteral("1000"));
  // Escape is held back for a while after a long step. The test waits for that to end, so that the
  // next Escape belongs to the next preview.
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
  // "Область" no longer loaded: the click's preview, stopped, keeps it.
  ASSERT_TRUE(support::escapeWhile(&w, [&] { return support::clickAt(w.Check2[2]); }));
  // Two more presses and a release, 30 ms apart, as a key held down would send them. They arrive
  // around the end of the stopped preview and must not close the window.
  for (const bool press : {true, true, false}) {
    QTest::qWait(30);
    support::sendEscape(&w, press, press);
  }
  QTest::qWait(50);
  EXPECT_TRUE(w.isVisible());
  // QDialog::Rejected is 0 as well, so this rules out an accepted window only; that it is still
  // open is shown by isVisible.
  EXPECT_EQ(w.result(), 0);
  EXPECT_EQ(w.Text1->text(), path);
  ASSERT_EQ(w.ListView1->topLevelItemCount(), 1000);
  // The region is still shown although its box is now off, since the stopped preview has kept the
  // old rows.
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(2), QStringLiteral("Татарстан"));
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);

  // The stopped click left the box off, so it takes one click to turn it on and another to turn it
  // off and let the preview run to its end.
  ASSERT_TRUE(support::clickAt(w.Check2[2]));  // loaded again
  ASSERT_TRUE(support::clickAt(w.Check2[2]));  // and not: the preview follows
  EXPECT_FALSE(w.Check2[2]->isChecked());
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(2), QString());
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(3), QStringLiteral("ССВК"));
  support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
  // The key goes to the window handle and not to a widget, so it takes the route of a real key
  // press.
  QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(CardTest, ExportOpensTheListAsShown) {
  const auto ev = storedEvent();
  judge(ev.key, "Сидорова", 2, {{"JUDGE_CITY", "Казань"}});
  judge(ev.key, "Орлов", 1, {{"JUDGE_RANK", "МС"}});
  editMode(ev.key);
  frmEvent c;
  // The export takes its title from the text box, so a name that has not been saved yet is the one
  // used.
  c.Text1->setText(QStringLiteral("Несохранённое имя"));
  // The record of opened documents is shared by the whole program, so entries of earlier tests are
  // removed first.
  platform::clearOpenedDocuments();
  dialogs.answer(Answer::No);
  c.toExcel();
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  dialogs.answer(Answer::Yes);
  c.judgeCommand(7);
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_EQ(r.open(platform::openedDocuments()[0]).message, QString());
  EXPECT_EQ(r.text(1, 1, 1), QStringLiteral("Судейская бригада. Несохранённое имя"));
  // Орлов has position 1 and comes first, in row 3, although he was stored second.
  EXPECT_EQ(r.text(1, 3, 1), QStringLiteral("Орлов"));
  EXPECT_EQ(r.text(1, 3, 6), QStringLiteral("МС"));
  EXPECT_EQ(r.text(1, 4, 2), QStringLiteral("Казань"));
}

TEST_F(CardTest, LogoLoadResizeStoreAndClear) {
  QTemporaryDir dir;
  const auto ev = storedEvent();
  editMode(ev.key);
  frmEvent c;
  const QString good = dir.filePath("logo.jpg");
  ASSERT_TRUE(evtest::solidImage(200, 100, qRgb(0, 0, 255)).save(good, "JPEG"));
  const QString broken = dir.filePath("broken.png");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The signature is right but what follows is not PNG data, so the file is recognised and then
    // fails to decode.
    f.write("\x89PNG\r\n\x1a\n garbage");
  }
  dialogs.answerFile(good);
  c.mnuLoad_Click();
  ASSERT_FALSE(c.logo().isNull());
  EXPECT_TRUE(c.logoChanged);
  dialogs.answerFile(broken);
  c.mnuLoad_Click();
  EXPECT_EQ(dialogs.messages().back(),
            QStringLiteral("Ошибка 481, недопустимый формат изображения."));
  EXPECT_EQ(c.logo().size(), QSize(200, 100));  // the old logo stays

  c.Slider1->setValue(16);
  EXPECT_EQ(c.Label6->text(), QStringLiteral("16 x 16"));
  // The picture is kept in the middle of a 128 x 128 area: 56 + 16 + 56 = 128.
  EXPECT_EQ(c.Image1->geometry(), QRect(56, 56, 16, 16));
  ASSERT_TRUE(c.SaveEvent());
  EXPECT_EQ(c.W1, 240);
  auto row = *db().first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key));
  // The save stores the logo at the size of the slider, so the 200 x 100 picture becomes 16 x 16
  // in the database.
  EXPECT_EQ(pictureFromBytes(row.bytes("EVENT_LOGO")).size(), QSize(16, 16));
  EXPECT_EQ(row.integer("EVENT_LOGO_DIM"), 16);

  // Reopened, the card shows it; a save without touching it keeps it.
  {
    frmEvent again;
    EXPECT_EQ(again.Slider1->value(), 16);
    EXPECT_FALSE(again.logo().isNull());
    again.Text1->setText(QStringLiteral("Другое"));
    ASSERT_TRUE(again.SaveEvent());
    // The bytes are identical: a logo that was not touched is neither scaled nor encoded again.
    EXPECT_EQ(db().first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key))->bytes("EVENT_LOGO"),
              row.bytes("EVENT_LOGO"));
    // Copy then paste gives the picture back; clear stores Null.
    again.mnuCopy_Click();
    // The picture is removed after the copy, so the one found after the paste can only have come
    // from the clipboard.
    again.DelPicture();
    again.mnuPaste_Click();
    EXPECT_FALSE(again.logo().isNull());
    again.mnuClear_Click();
    ASSERT_TRUE(again.SaveEvent());
  }
  EXPECT_TRUE(db().first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key))->isNull("EVENT_LOGO"));
}

TEST_F(CardTest, RegisteredUnderTheNamesTheMainWindowAndPopupsRun) {
  core::Commands cmds;
  registerCommands(cmds);
  // Menus and popups run these commands by their text, so a renamed entry would fail only when
  // used; this loop catches it.
  for (const char* n :
       {"frmEvent", "frmEvent.mnuAddJ_Click", "frmEvent.mnuEditJ_Click", "frmEvent.mnuDelJ_Click",
        "frmEvent.mnuLoad_Click", "frmEvent.mnuPaste_Click", "frmEvent.mnuCopy_Click",
        "frmEvent.mnuClear_Click"})
    EXPECT_TRUE(cmds.has(QString::fromLatin1(n))) << n;
  // A popup item reaches the open card.
  core::state().AddEvent = true;
  frmEvent c;
  // A command has no card passed to it; the open card registers itself, and this is how it is
  // found.
  EXPECT_EQ(core::Card::current<frmEvent>(), &c);
  cmds.run(QStringLiteral("frmEvent.mnuAddJ_Click"));
  // The refusal for an unsaved event comes from the card itself, which shows that the command has
  // reached it.
  EXPECT_EQ(dialogs.messages().value(0),
            QStringLiteral("Сначала необходимо сохранить соревнование!"));
}

}  // namespace
