/*
 * Opens the schedule cards on a small competition in a database, works their widgets as a user
 * would, and checks what reaches the rows and the tree. The Windows fixture holds the rows, a tree
 * built from them and the shared MainState. A test sets the state flags first, then constructs a
 * card on the context from host(), which selects the node the card is to work on. Edits travel
 * from the widgets through save() to the database, and from there back into the tree's nodes, tags
 * and selection. The calendar tests need no database: they drive the calendar alone, up to the
 * question it asks before a new event.
 */
#include <gtest/gtest.h>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/commands.h"
#include "core/mainstate.h"
#include "fixture.h"
#include "platform/dialogs.h"
#include "schedule/frmbrake.h"
#include "schedule/frmcalendar.h"
#include "schedule/frmchangefldate.h"
#include "schedule/frmdate.h"
#include "schedule/frmsubflow.h"
#include "schedule/widgets.h"
#include "support/shots.h"
#include "tree/competitiontree.h"

using namespace schedule;
using data::Table;

namespace {

// TARVEX_SHOTS=<folder> keeps a picture of each window for a look.
void shot(QWidget& w, const char* name) {
  // Leaving before adjustSize() keeps a run without a folder from resizing the card, so
  // size-dependent behaviour is then the card's own.
  if (support::shotsFolder().isEmpty()) return;
  w.adjustSize();
  support::shot(w, QString::fromLatin1(name));
}

// Members are initialised in the order they are declared, so the event must come before its days,
// the days before their groups, and main before the widgets it parents. Constructor code runs
// after all of them, when every row it needs exists.
struct Windows : SchedFixture {
  data::NewRow ev =
      event(QStringLiteral("Кубок"), QStringLiteral("10.05.2015"), QStringLiteral("12.05.2015"));
  // The three days fill the event's span exactly, 10 to 12 May 2015. The tests rely on d1 and d3
  // being its edges and d2 lying between them.
  data::NewRow d1 = day(ev, 1, QStringLiteral("10.05.2015"));
  data::NewRow d2 = day(ev, 2, QStringLiteral("11.05.2015"));
  data::NewRow d3 = day(ev, 3, QStringLiteral("12.05.2015"));
  // The two groups touch at 09:30 and the later ends at 10:00. That gives the lists of possible
  // starts their three entries: 09:00, 09:30 and 10:00.
  data::NewRow g =
      group(d1, QStringLiteral("Юниорки"), QStringLiteral("09:00"), QStringLiteral("09:30"));
  data::NewRow other =
      group(d1, QStringLiteral("Дети"), QStringLiteral("09:30"), QStringLiteral("10:00"));
  // The flow fills its group to the end, so a further flow is offered 09:30, the same minute at
  // which the other group begins.
  data::NewRow f1 = member(g, 'S', QStringLiteral("09:00"), QStringLiteral("09:30"));
  core::MainState st;
  QWidget main;
  // Both widgets belong to main and are deleted with it, so nothing here deletes them.
  QTreeWidget* tv = new QTreeWidget(&main);
  QCheckBox* check3 = new QCheckBox(&main);
  Windows() {
    // A dialog is handed no pointer to this box; it gets the owner window, and this name is what
    // identifies the box inside it.
    check3->setObjectName(QStringLiteral("Check3"));
    // The entries go in before the tree is built and counted. Their number also decides the
    // recomputed times: this flow and its group shrink from 30 minutes to 5.
    girls(f1, 4);
    tree::BuildTree(*tv, *db, 0, 2);
    tree::CalcGirls(*tv, *db);
  }
  // Needed after a test adds rows straight to the database: the constructor has already filled the
  // tree, and host() could not select a node that is not in it.
  void rebuild() {
    tv->clear();
    tree::BuildTree(*tv, *db, 0, 2);
  }
  // Selecting comes before the context is made, because the cards start from the selected node.
  // The tests see a card's save() change w.st, so the context refers to the fixture's own state
  // and the fixture has to outlive the card.
  core::Context host(const QString& select) {
    EXPECT_TRUE(tree::SelectNode(*tv, select));
    core::Context h = bareContext(*tv, *db, st);
    h.owner = &main;
    return h;
  }
};

}  // namespace

TEST(FrmDate, NewDayAfterTheLastThenEditsIt) {
  Windows w;
  w.st.NewDate = true;
  frmDate card(w.host(w.ev.key));
  shot(card, "frmDate-new");
  EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавить дату"));
  ASSERT_EQ(card.Combo1->count(), 2);
  // A new day must adjoin the event: the day before 10.05 and the day after 12.05 are the two
  // choices, and the later one is preselected.
  EXPECT_EQ(card.Combo1->itemText(0), QStringLiteral("09.05.2015"));
  EXPECT_EQ(card.Combo1->currentText(), QStringLiteral("13.05.2015"));
  EXPECT_EQ(card.Text2[0]->text() + card.Text3[0]->text(), QStringLiteral("0900"));
  EXPECT_FALSE(card.Text2[1]->isEnabled()) << "the recomputation sets the end";
  // The values the card fills in by itself do not count as edits.
  EXPECT_FALSE(card.changed());
  // Five-minute steps carry into the hour; the end moves with the start.
  for (int i = 0; i < 12; ++i) card.UpDown3[0]->click(1);
  // Twelve steps of five minutes make one hour, so 09:00 becomes 10:00 and the minutes return to
  // 00.
  EXPECT_EQ(card.Text2[0]->text() + ':' + card.Text3[0]->text(), QStringLiteral("10:00"));
  EXPECT_EQ(card.Text2[1]->text() + ':' + card.Text3[1]->text(), QStringLiteral("10:00"));
  ASSERT_TRUE(card.save());
  // The save ends the new-day mode and leaves the new day's key in EditKey, so the same card
  // continues as an editor of that day.
  EXPECT_FALSE(w.st.NewDate);
  const data::Row r = w.row(Table::DATES, w.st.EditKey);
  EXPECT_EQ(r.integer("DATE_N"), 4);
  EXPECT_EQ(card.windowTitle(), QStringLiteral("4-й день: 13.05.2015"));
  EXPECT_EQ(tree::SelectedKey(*w.tv), w.st.EditKey);
  EXPECT_TRUE(card.DTPicker1->isEnabled()) << "the new day is the last";
  shot(card, "frmDate-edit");
}

TEST(FrmDate, MovingTheFirstDayMovesTheEventAndRecomputes) {
  Windows w;
  w.st.EditKey = w.d1.key;
  frmDate card(w.host(w.d1.key));
  EXPECT_EQ(card.windowTitle(), QStringLiteral("1-й день: 10.05.2015"));
  card.DTPicker1->setDate(QDate(2015, 6, 1));
  // One click on the hour spinner takes the start from 09:00 to 10:00.
  card.UpDown1[0]->click(1);
  EXPECT_TRUE(card.changed());
  ASSERT_TRUE(card.save());
  // The whole event shifts by the same distance: the first day goes from 10.05 to 01.06, so the
  // third, two days later, goes from 12.05 to 03.06.
  EXPECT_EQ(w.row(Table::DATES, w.d3.key).text("DATE_VALUE"), QStringLiteral("03.06.2015"));
  EXPECT_EQ(w.row(Table::FLOWS, w.g.key).text("FLOW_DATE"), QStringLiteral("01.06.2015"));
  // Recomputed from the new start 10:00: four entries of 90 s, six minutes, go onto the grid as
  // five.
  EXPECT_EQ(w.times(Table::FLOWS, w.g.key), QStringLiteral("10:00-10:05"));
  // The day's end is the sum of its groups: 5 minutes for the first, then the second keeps its 30,
  // so 10:00 plus 35 minutes gives 10:35.
  EXPECT_EQ(tree::nodeTag(tree::FindNode(*w.tv, w.d1.key)),
            QStringLiteral("1-й день: 01.06.2015. Время: 10:00-10:35"));
  // A successful save makes the stored values the new basis for comparison.
  EXPECT_FALSE(card.changed());
}

TEST(FrmDate, MiddleDayAndTheClosingQuestion) {
  Windows w;
  w.st.EditKey = w.d2.key;
  // With TimeCheck off the end is entered by hand, which is why the end boxes are enabled here and
  // disabled in the new-day test.
  w.st.TimeCheck = false;
  frmDate card(w.host(w.d2.key));
  // A middle day is held between its neighbours, so its date cannot be changed; the first and last
  // days can be moved.
  EXPECT_FALSE(card.DTPicker1->isEnabled());
  EXPECT_TRUE(card.Text2[1]->isEnabled());
  // The visibility checks after each close() mean something only if the card has been shown, since
  // a card never shown is not visible either.
  card.show();
  // 00:00 down gives 23:55 for start and end alike.
  for (int i = 0; i < 9; ++i) card.UpDown1[0]->click(-1);
  card.UpDown3[0]->click(-1);
  EXPECT_EQ(card.Text2[0]->text() + ':' + card.Text3[0]->text(), QStringLiteral("23:55"));
  EXPECT_EQ(card.Text2[1]->text() + ':' + card.Text3[1]->text(), QStringLiteral("23:55"));
  platform::ScriptedDialogs dlg;
  // The answer has to be queued before close(), because the question is asked inside that call.
  // Cancel keeps the card open with its edits, and No closes it and drops them.
  dlg.answer(platform::Answer::Cancel);
  card.close();
  EXPECT_TRUE(card.isVisible());
  EXPECT_EQ(dlg.messages(), QStringList{QStringLiteral("Данные изменены, сохранить исправления?")});
  dlg.answer(platform::Answer::No);
  card.close();
  EXPECT_FALSE(card.isVisible());
  // The row still has the times it was created with, so neither the edits nor the two closing
  // attempts wrote anything.
  EXPECT_EQ(w.times(Table::DATES, w.d2.key), QStringLiteral("09:00-09:00"));
}

TEST(FrmChangeFlDate, MoveToAnotherDay) {
  Windows w;
  // AddDate chooses between the dialog's two jobs: false moves the group, true copies it. The
  // window title follows the same flag.
  w.st.AddDate = false;
  frmChangeFlDate dlg(w.host(w.g.key));
  shot(dlg, "frmChangeFlDate");
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Изменить дату/время"));
  ASSERT_EQ(dlg.dateList()->count(), 3);
  EXPECT_EQ(dlg.dateList()->currentIndex(), 0);
  EXPECT_EQ(dlg.timeList()->currentText(), QStringLiteral("09 : 00"));
  QStringList times;
  for (int i = 0; i < dlg.timeList()->count(); ++i) times << dlg.timeList()->itemText(i);
  // The list holds the start of each group of the day and then the end of the last one, 10:00.
  EXPECT_EQ(times, (QStringList{"09 : 00", "09 : 30", "10 : 00"}));
  dlg.dateList()->setCurrentIndex(1);
  EXPECT_EQ(dlg.timeList()->count(), 1) << "a day without rows offers its start";
  dlg.save();
  EXPECT_EQ(w.row(Table::FLOWS, w.g.key).text("FLOW_PARENT"), w.d2.key);
  // The tree is checked apart from the row, since the save has to move the node under its new day
  // as well as change FLOW_PARENT.
  EXPECT_EQ(tree::nodeKey(tree::FindNode(*w.tv, w.g.key)->parent()), w.d2.key);
  EXPECT_EQ(tree::SelectedKey(*w.tv), w.g.key);
  // The group left behind moves up from 09:30 to the day's start and keeps its length of 30
  // minutes.
  EXPECT_EQ(w.times(Table::FLOWS, w.other.key), QStringLiteral("09:00-09:30"))
      << "the old day closed the gap";
}

TEST(FrmChangeFlDate, CopyAsksAboutMarksAndSetsCheck3) {
  Windows w;
  // All four entries get a mark, so that there is something to ask about and something for the
  // copy to leave out.
  w.db->updateWhere(Table::GIRLS, data::branchOf(Table::GIRLS, w.f1.fullKey),
                    {{"GIRL_RESULT", 10.0}});
  w.st.AddDate = true;
  {
    frmChangeFlDate dlg(w.host(w.g.key));
    // Unchanged date and time: nothing is copied.
    dlg.save();
    // The count is still the two groups of the fixture. No dialog answers are queued up to here,
    // as this save has nothing to ask.
    EXPECT_EQ(w.db->count(Table::FLOWS), 2);
  }
  frmChangeFlDate dlg(w.host(w.g.key));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Копировать на дату/время"));
  // Index 2 is 10:00, the end of the day's last row, so the copy goes behind both groups.
  dlg.timeList()->setCurrentIndex(2);
  platform::ScriptedDialogs answers;
  // No copies the entries without their marks; it does not cancel the copy.
  answers.answer(platform::Answer::No);
  dlg.save();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.startsWith(
      QStringLiteral("Копировать уже выставленные оценки?\r(Если")));
  EXPECT_EQ(w.db->count(Table::FLOWS), 3);
  EXPECT_TRUE(w.check3->isChecked());
  // After a copying save groupKey() gives the key of the new group, not of the one the dialog was
  // opened on.
  const QString copy = dlg.groupKey();
  EXPECT_NE(copy, w.g.key);
  EXPECT_EQ(tree::SelectedKey(*w.tv), copy);
  EXPECT_EQ(
      w.db->count(Table::GIRLS,
                  data::branchOf(Table::GIRLS, w.row(Table::FLOWS, copy).text("FLOW_FULLKEY")) &&
                      data::Where::isNull("GIRL_RESULT")),
      4);
  // The day is recomputed from 09:00: the first group takes 5 minutes to 09:05, the second 30 to
  // 09:35, and the copy, with four entries like the first, 5 more to 09:40.
  EXPECT_EQ(w.times(Table::FLOWS, copy), QStringLiteral("09:35-09:40"))
      << "after the last row of the day";
}

TEST(FrmSubFlow, NewFlowThenMovedWithItsLength) {
  Windows w;
  w.st.NewSubFlow = true;
  // With the recomputation off, the flow keeps the time picked in the list, so the expected times
  // come straight from the card.
  w.st.TimeCheck = false;
  frmSubFlow card(w.host(w.g.key));
  shot(card, "frmSubFlow");
  EXPECT_EQ(card.Text1->text(), QStringLiteral("Новый поток"));
  EXPECT_EQ(card.Text5[0]->text() + ':' + card.Text5[1]->text(), QStringLiteral("00:05"));
  EXPECT_EQ(card.Combo1->currentText(), QStringLiteral("09 : 30"))
      << "after the group's last child";
  ASSERT_TRUE(card.save());
  const QString key = card.flowKey();
  EXPECT_EQ(w.times(Table::SUBFLOWS, key), QStringLiteral("09:30-09:35"));
  // Clearing the flag matters for the second save below, which must change this flow instead of
  // adding another.
  EXPECT_FALSE(w.st.NewSubFlow);
  EXPECT_EQ(tree::SelectedKey(*w.tv), key);
  // The numbering pass named it at once.
  EXPECT_EQ(w.row(Table::SUBFLOWS, key).text("SUBFLOW_NAME"), QStringLiteral("Поток 2"));
  // Moved before the first flow: the entry of the group's start, five minutes earlier.
  card.Combo1->setCurrentIndex(0);
  // The list index was set without an activated signal, so save() itself reads the current entry.
  ASSERT_TRUE(card.save());
  // The start is 09:00 less five minutes, and the flow's own five minutes bring its end to 09:00.
  EXPECT_EQ(w.times(Table::SUBFLOWS, key), QStringLiteral("08:55-09:00"));
  EXPECT_EQ(w.db->count(Table::SUBFLOWS), 2) << "the second save moved the same flow";
}

TEST(FrmSubFlow, DurationOnFiveMinuteStepsAndTheClosingQuestion) {
  Windows w;
  // Only the minutes change, so the flow now runs from 09:02 to 09:38. That is 36 minutes, and the
  // card shows 40: the duration goes up to the next step of five although 35 is nearer.
  w.db->updateWhere(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, w.f1.key),
                    {{"SUBFLOW_MIN_FROM", "02"}, {"SUBFLOW_MIN_TO", "38"}});
  w.st.NewSubFlow = false;
  frmSubFlow card(w.host(w.f1.key));
  EXPECT_EQ(card.Text5[0]->text() + ':' + card.Text5[1]->text(), QStringLiteral("00:40"));
  card.show();
  card.Combo1->setCurrentIndex(0);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the test
  // emits it to have the choice taken as an edit.
  emit card.Combo1->activated(0);
  platform::ScriptedDialogs dlg;
  dlg.answer(platform::Answer::Cancel);
  card.close();
  EXPECT_TRUE(card.isVisible());
  // Cancelling the close leaves the picked entry in place.
  EXPECT_EQ(card.Combo1->currentIndex(), 0);
  dlg.answer(platform::Answer::No);
  card.close();
  EXPECT_FALSE(card.isVisible());
}

// The group's and the flow's texts, wider than their boxes, show from
// their start: the time range first, as in the tree.
TEST(FrmSubFlow, LongTextsShowFromTheirStart) {
  Windows w;
  const QString name = QStringLiteral("Девочки (5 лет и младше), B, 3-й юн, 2 вида");
  const data::NewRow g = w.group(w.d2, name, QStringLiteral("10:00"), QStringLiteral("10:30"));
  const data::NewRow f = w.member(g, 'S', QStringLiteral("10:00"), QStringLiteral("10:30"),
                                  QStringLiteral("Поток 1: ") + name);
  w.rebuild();
  w.st.TimeCheck = false;
  // A new flow is opened from its group and an existing one from itself; Text4 must show the
  // group's text either way.
  for (const bool fresh : {true, false}) {
    SCOPED_TRACE(fresh ? "new flow" : "existing flow");
    w.st.NewSubFlow = fresh;
    frmSubFlow card(w.host(fresh ? g.key : f.key));
    card.show();
    ASSERT_TRUE(card.Text4->text().startsWith(QStringLiteral("10:00-10:30 Группа: ") + name))
        << card.Text4->text().toStdString();
    for (QLineEdit* box : {card.Text4, card.Text1}) {
      SCOPED_TRACE(box->objectName().toStdString());
      if (box == card.Text1 && fresh) continue;  // "Новый поток" fits
      // A text that fits is shown from its start in any case, so without this guard the last check
      // could pass while proving nothing.
      ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width())
          << "the text is to be wider than its box";
      box->grab();  // painted: the box scrolls its text as it shows it
      // The first character lies at the box's left edge.
      EXPECT_EQ(box->cursorPositionAt(QPoint(6, box->height() / 2)), 0);
    }
  }
}

TEST(FrmBrake, NewDayItemAfterTheLastRowThenEdited) {
  Windows w;
  // AddFlow together with a day's key in CurKey asks for a new item at day level, beside the
  // groups.
  w.st.AddFlow = true;
  w.st.CurKey = w.d1.key;
  w.st.TimeCheck = false;
  frmBrake card(w.host(w.d1.key));
  shot(card, "frmBrake");
  EXPECT_EQ(card.Text2[0]->text() + ':' + card.Text3[0]->text(), QStringLiteral("10:00"))
      << "end of the latest row";
  EXPECT_EQ(card.Text4[0]->text() + ':' + card.Text4[1]->text(), QStringLiteral("00:15"));
  EXPECT_EQ(card.Combo1->count(), 3);
  card.chooseType(2);
  EXPECT_EQ(card.Text1->text(), QStringLiteral("Перерыв"));
  // Type 11 has a fixed length of five minutes and locks the duration spinners. The card remembers
  // the earlier 15 minutes and gives them back when another type is chosen.
  card.chooseType(11);
  EXPECT_EQ(card.Text4[1]->text(), QStringLiteral("05"));
  EXPECT_FALSE(card.UpDown2[0]->isEnabled());
  card.chooseType(2);
  EXPECT_EQ(card.Text4[1]->text(), QStringLiteral("15")) << "the duration before the marker";
  EXPECT_TRUE(card.UpDown2[1]->isEnabled());
  ASSERT_TRUE(card.save());
  EXPECT_FALSE(w.st.AddFlow);
  // CurKey named the day before the save and now names the new item, so the second save edits it.
  const QString key = w.st.CurKey;
  // An item directly under a day has kind B; one placed inside a group has kind K and is stored
  // among the flows.
  EXPECT_EQ(data::kindOf(key), QLatin1Char('B'));
  const data::Row r = w.row(Table::FLOWS, key);
  EXPECT_EQ(r.text("FLOW_FULLNAME"), QStringLiteral("10:00-10:15 Перерыв"));
  EXPECT_EQ(r.integer("BRAKE_TYPE"), 2);
  EXPECT_EQ(r.text("FLOW_DATE"), QStringLiteral("10.05.2015"));
  EXPECT_EQ(tree::nodeTag(tree::FindNode(*w.tv, key)), QStringLiteral("10:00-10:15 Перерыв"));
  // Put before the group that begins at 09:30: that entry, five minutes earlier.
  card.Combo1->setCurrentIndex(1);
  emit card.Combo1->activated(1);
  ASSERT_TRUE(card.save());
  // The start is 09:30 less five minutes, and the unchanged 15 minutes lead from 09:25 to 09:40.
  EXPECT_EQ(w.times(Table::FLOWS, key), QStringLiteral("09:25-09:40"));
  // Two groups and one item: the second save moved the item and added no row.
  EXPECT_EQ(w.db->count(Table::FLOWS), 3);
}

TEST(FrmBrake, RefusalsWriteNothing) {
  Windows w;
  w.st.AddFlow = true;
  w.st.CurKey = w.d1.key;
  // The day ends at 23:50: fifteen more minutes would pass midnight.
  w.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, w.d1.key),
                    {{"DATE_HOUR_TO", "23"}, {"DATE_MIN_TO", "50"}});
  frmBrake card(w.host(w.d1.key));
  platform::ScriptedDialogs dlg;
  // 23:50 plus the default 15 minutes would be 00:05 of the next day, so the save is refused and
  // only a message is shown.
  EXPECT_FALSE(card.save());
  EXPECT_TRUE(card.refused());
  EXPECT_TRUE(dlg.messages().value(0).startsWith(QStringLiteral(
      "При такой длительности события время окончания соревнований 10.05.2015 выходит")));
  // The hours box already reads 00, so this makes the whole duration zero.
  card.Text4[1]->setText(QStringLiteral("00"));
  EXPECT_FALSE(card.save());
  EXPECT_EQ(dlg.messages().value(1),
            QStringLiteral("Событие должно иметь продолжительность, отличную от нуля!"));
  EXPECT_EQ(w.db->count(Table::FLOWS), 2);
  // Five minutes still fit (23:55).
  card.Text4[1]->setText(QStringLiteral("05"));
  EXPECT_TRUE(card.save());
}

TEST(FrmCalendar, ConfirmedRangeStartsANewEvent) {
  int opened = 0;
  // The counter stands in for the main window's handler, so the test can see whether a confirmed
  // range really starts the command.
  core::commands().set(QStringLiteral("frmMain.mnuNewEvent_Click"), [&] { ++opened; });
  frmCalendar cal;
  shot(cal, "frmCalendar");
  const QString today = data::dateText(QDate::currentDate());
  EXPECT_EQ(cal.Label2[0]->text(), today);
  // The dates are given in reverse, and the labels must still show the earlier one first.
  cal.selectRange(QDate(2015, 5, 12), QDate(2015, 5, 10));
  EXPECT_EQ(cal.Label2[0]->text(), QStringLiteral("10.05.2015"));
  EXPECT_EQ(cal.Label2[1]->text(), QStringLiteral("12.05.2015"));
  platform::ScriptedDialogs dlg;
  dlg.answer(platform::Answer::No);
  EXPECT_FALSE(cal.LaunchEvent());
  EXPECT_EQ(dlg.messages().value(0),
            QStringLiteral("Создать новое соревнование с 10.05.2015 по 12.05.2015?"));
  EXPECT_EQ(opened, 0);
  dlg.answer(platform::Answer::Yes);
  EXPECT_TRUE(cal.LaunchEvent());
  EXPECT_EQ(opened, 1);
  // The handler refers to the local counter, so it must leave the shared command table before this
  // function returns.
  core::commands().remove(QStringLiteral("frmMain.mnuNewEvent_Click"));
}

// "After" a flow means before the member that begins at its end: a new flow
// or group-level item put at 09:30 comes between the flow ending then and
// the one beginning then, though that one is older.
TEST(GroupMembers, ANewMemberLandsAfterThePickedFlow) {
  for (const char* card : {"frmSubFlow", "frmBrake"}) {
    Windows w;
    // This flow begins exactly where f1 ends, which creates the tie at 09:30 that the new member
    // has to win.
    const data::NewRow f2 = w.member(w.g, 'S', QStringLiteral("09:30"), QStringLiteral("09:40"),
                                     QStringLiteral("Поток 2"));
    w.rebuild();
    // The recomputation lays the members end to end in their order, so the order can be read from
    // the times.
    w.st.TimeCheck = true;
    QString key;
    if (QLatin1String(card) == QLatin1String("frmSubFlow")) {
      w.st.NewSubFlow = true;
      w.st.CurKey = w.g.key;
      frmSubFlow c(w.host(w.f1.key));
      ASSERT_TRUE(c.save());
      key = c.flowKey();
    } else {
      w.st.AddFlow = true;
      // CurKey names the day, yet the selected node is a flow, and the item lands inside that
      // flow's group.
      w.st.CurKey = w.d1.key;
      frmBrake c(w.host(w.f1.key));
      ASSERT_TRUE(c.save());
      key = w.st.CurKey;
    }
    // From 09:00: four entries of 90 s take 5 minutes, an empty flow 5, the item its 15.
    const bool item = data::kindOf(key) == QLatin1Char('K');
    EXPECT_EQ(w.times(Table::SUBFLOWS, w.f1.key), QStringLiteral("09:00-09:05")) << card;
    EXPECT_EQ(w.times(Table::SUBFLOWS, key),
              item ? QStringLiteral("09:05-09:20") : QStringLiteral("09:05-09:10"))
        << card;
    // Had the new member come last, f2 would start at 09:05. Its start at 09:20 or 09:10 shows
    // that the item's 15 or the empty flow's 5 minutes lie before it.
    EXPECT_EQ(w.times(Table::SUBFLOWS, f2.key),
              item ? QStringLiteral("09:20-09:25") : QStringLiteral("09:10-09:15"))
        << card;
  }
}

TEST(FrmBrake, SavedUnchangedKeepsAStartOffTheGrid) {
  Windows w;
  const data::NewRow b =
      w.brake(w.d1, QStringLiteral("Обед"), QStringLiteral("10:02"), QStringLiteral("10:47"));
  w.rebuild();
  w.st.AddFlow = false;
  w.st.CurKey = b.key;
  // With TimeCheck off no recomputation replaces the start, so any change to 10:02 would come from
  // the card itself.
  w.st.TimeCheck = false;
  frmBrake card(w.host(b.key));
  EXPECT_EQ(card.Text2[0]->text() + ':' + card.Text3[0]->text(), QStringLiteral("10:02"));
  EXPECT_EQ(card.Text4[0]->text() + ':' + card.Text4[1]->text(), QStringLiteral("00:45"));
  // The list of starts and the five-minute steps must not round an untouched time: 10:02 plus 45
  // minutes has to give 10:47 again.
  ASSERT_TRUE(card.save());
  EXPECT_EQ(w.times(Table::FLOWS, b.key), QStringLiteral("10:02-10:47"));
  EXPECT_EQ(w.row(Table::FLOWS, b.key).text("FLOW_FULLNAME"), QStringLiteral("10:02-10:47 Обед"));
}

// Real mouse presses on the month view of December 2026 (weeks from Monday:
// 30 Nov-6 Dec, …, 28 Dec-3 Jan): the first day is the cell pressed, the
// last the one released on, whichever way the drag went.
TEST(FrmCalendar, MouseRangesOnTheMonthView) {
  frmCalendar cal;
  // The first day of the week otherwise depends on the locale, and the cell positions below count
  // from Monday.
  cal.MonthView1->setFirstDayOfWeek(Qt::Monday);
  cal.show();
  // The window has to be laid out before the cell rectangles can serve as mouse positions.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cal));
  auto* view = cal.MonthView1->findChild<QTableView*>();
  ASSERT_TRUE(view);
  struct Cell {
    int week, col;
    const char* day;
  };
  auto at = [&](Cell c) {
    const QModelIndex i = view->model()->index(c.week + 1, c.col);  // row 0: weekday names
    // This checks the mapping itself: week 4, column 3 has to read 31. A shifted grid then fails
    // here and not as a puzzling wrong range.
    EXPECT_EQ(i.data().toString(), QString::fromLatin1(c.day));
    return view->visualRect(i).center();
  };
  const Cell nov30{0, 0, "30"}, dec5{0, 5, "5"}, dec10{1, 3, "10"}, dec20{2, 6, "20"},
      dec31{4, 3, "31"}, jan2{4, 5, "2"};
  struct Case {
    Cell press, move, release;
    const char *first, *last;
  } cases[] = {
      {dec31, dec31, dec31, "31.12.2026", "31.12.2026"},  // one click, today elsewhere
      {dec10, dec20, dec31, "10.12.2026", "31.12.2026"},
      {dec20, dec10, dec5, "05.12.2026", "20.12.2026"},
      {nov30, dec10, jan2, "30.11.2026", "02.01.2027"},  // over both month edges
  };
  for (const Case& c : cases) {
    // Each case starts from the same selection and page. A release on 2 January could leave
    // another month on view, and the same cells would then mean other days.
    cal.MonthView1->setSelectedDate(QDate(2026, 12, 15));
    cal.MonthView1->setCurrentPage(2026, 12);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(c.press));
    QCoreApplication::processEvents();
    EXPECT_TRUE(cal.Label2[0]->text().isEmpty()) << "a press empties the period";
    QTest::mouseMove(view->viewport(), at(c.move));
    QCoreApplication::processEvents();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(c.release));
    QCoreApplication::processEvents();
    EXPECT_EQ(cal.Label2[0]->text(), QString::fromLatin1(c.first)) << c.first << " " << c.last;
    EXPECT_EQ(cal.Label2[1]->text(), QString::fromLatin1(c.last)) << c.first << " " << c.last;
  }
  platform::ScriptedDialogs dlg;
  // Answering No keeps the new-event command from running; this test registers no handler for it.
  dlg.answer(platform::Answer::No);
  // The range of the last case is still selected, so the question must carry it across both the
  // month and the year.
  cal.LaunchEvent();
  EXPECT_EQ(dlg.messages().value(0),
            QStringLiteral("Создать новое соревнование с 30.11.2026 по 02.01.2027?"));
}

// The edit note is longer than the new-day note: after the first save the
// card grows so that no note is cut off.
TEST(FrmDate, CardFitsItsLongerNoteAfterAddingADay) {
  Windows w;
  w.st.NewDate = true;
  frmDate card(w.host(w.ev.key));
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  // Checks each visible wrapping label twice: it must be as high as its text needs at its present
  // width, and its lower edge must lie within the card.
  auto fits = [&](const char* when) {
    // Pending layout work has to finish first, or the heights measured would be those before the
    // note changed.
    QCoreApplication::processEvents();
    for (QLabel* l : card.findChildren<QLabel*>()) {
      if (!l->isVisible() || !l->wordWrap()) continue;
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << when << ": " << l->text();
      EXPECT_LE(l->mapTo(&card, QPoint(0, l->height())).y(), card.height())
          << when << ": " << l->text();
    }
  };
  fits("new");
  const int before = card.height();
  ASSERT_TRUE(card.save());
  fits("after the save");
  // The comparison is strict: a card of unchanged height would mean that it had room to spare for
  // the longer note and the test showed nothing.
  EXPECT_GT(card.height(), before);
}
