/*
 * Runs the tree commands on rows from a Fixture database, a Qt tree and scripted dialog answers,
 * then checks the rows left behind, the nodes and selection, and the messages shown. Event and
 * Clubs prepare the data and hand out a core::Context that points at their own widgets and state,
 * and its callbacks count the refreshes a command asks for. Order matters throughout: rows must
 * exist before BuildTree, and the target node must be selected before the command, because
 * commands work on the selection. The later tests cover flow numbering, bulk changes by club, the
 * rebuild warning and folding.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/mainstate.h"
#include "fixture.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"
#include "tree/treecommands.h"

using namespace tree;
using data::Table;
using platform::Answer;

namespace {

// A competition of `days` consecutive days from 01.03.2024 with a results
// day, a group on each day; and the tree and state the commands work on.
struct Event : Fixture {
  core::MainState st;
  QTreeWidget tv, lv;
  data::NewRow ev, results;
  // dayRows[i] and groups[i] both belong to day i + 1, because the loop pushes one of each per
  // day; the results day is kept apart in results.
  std::vector<data::NewRow> dayRows, groups;
  // Raised by the callbacks from ctx(), so a test can check both that a refresh ran and how often.
  int clicks = 0, counts = 0, schedules = 0, finds = 0;

  // days must be 1 to 31, as every date is built as a day of March 2024 and a larger number gives
  // an invalid QDate.
  explicit Event(int days = 3, const QString& name = QStringLiteral("Кубок")) {
    ev = event(QString(), {{"EVENT_NAME", name},
                           {"EVENT_START", QStringLiteral("01.03.2024")},
                           {"EVENT_END", data::dateText(QDate(2024, 3, days))}});
    for (int i = 1; i <= days; ++i) {
      const QString date = data::dateText(QDate(2024, 3, i));
      // The closing minute equals the day number, padded to two digits: day 2 ends at 18:02 and
      // day 3 at 18:03. After a renumbering this shows whether a caption was made from the day's
      // own times or from a neighbour's.
      dayRows.push_back(data::addTreeRow(
          *db, Table::DATES, 'D', ev.fullKey,
          {{"DATE_N", i},
           {"DATE_VALUE", date},
           {"DATE_NAME",
            MakeDayName(date, i, "09", "00", "18", QString::number(i).rightJustified(2, '0'))},
           {"DATE_HOUR_FROM", "09"},
           {"DATE_MIN_FROM", "00"},
           {"DATE_HOUR_TO", "18"},
           {"DATE_MIN_TO", QString::number(i).rightJustified(2, '0')}}));
      groups.push_back(
          group(dayRows.back(), QStringLiteral("Группа %1").arg(i), {{"FLOW_DATE", date}}));
    }
    // Kind 'V' sets this row apart from the 'D' days. Its number 100 and its date outside the
    // event's range make it obvious if a shift of the days touches it by mistake.
    results = data::addTreeRow(*db, Table::DATES, 'V', ev.fullKey,
                               {{"DATE_N", 100},
                                {"DATE_VALUE", QStringLiteral("31.12.2024")},
                                {"DATE_NAME", QStringLiteral("Итоги")}});
  }
  // Clears the widget first, so a second call starts from an empty tree. Must run before select(),
  // which needs the node to be there.
  void build() {
    tv.clear();
    BuildTree(tv, *db, 0, 2);
    SortTree(tv);
  }
  // The context holds pointers into this Event and the lambdas capture this, so the Event has to
  // outlive the context and stay where it is.
  core::Context ctx() {
    core::Context c;
    c.tv = &tv;
    c.lv = &lv;
    c.db = [this]() -> data::Database& { return *db; };
    c.st = &st;
    c.nodeClick = [this] { ++clicks; };
    // Unlike the other callbacks this one also does the work, so the captions in the tree can be
    // checked after a command.
    c.calcGirls = [this] {
      ++counts;
      CalcGirls(tv, *db);
    };
    c.timeControll = [this] { ++schedules; };
    c.fillFindCombo = [this] { ++finds; };
    return c;
  }
  // A failed ASSERT inside a helper leaves only the helper. The test is marked as failed, but it
  // runs on with whatever was selected before.
  void select(const QString& key) { ASSERT_TRUE(SelectNode(tv, key)); }
  data::Row row(Table t, const QString& key) { return Fixture::row(t, key); }
};

}  // namespace

TEST(DayTexts, NamesAndFullNames) {
  EXPECT_EQ(MakeDayName("02.03.2024", 2, "09", "00", "18", "30"),
            QStringLiteral("2-й день: 02.03.2024. Время: 09:00-18:30"));
  EXPECT_EQ(MakeDayName("10.03.2024", 10, "09", "00", "18", "30").left(10),
            QStringLiteral("10-й день:"));
  EXPECT_EQ(eventFullName("01.03.2024", "02.03.2024", "Кубок"),
            QStringLiteral("2024.03.01-2024.03.02, Кубок"));
  // With equal start and end the date is written once instead of as a range.
  EXPECT_EQ(eventFullName("01.03.2024", "01.03.2024", "Кубок"),
            QStringLiteral("2024.03.01, Кубок"));
  const QString longName(100, QChar(u'Я'));
  const QString full = eventFullName("01.03.2024", "01.03.2024", longName);
  // The prefix "2024.03.01, " takes 12 characters, so the uncut text would have 112. The result
  // keeps 90 of them, the prefix and 78 letters, and adds three dots: 93.
  EXPECT_EQ(full.size(), 93);
  EXPECT_TRUE(full.endsWith(QStringLiteral("Я...")));
}

// Of three days the first goes: day 2 becomes number 1 on 01.03 and day 3 becomes number 2 on
// 02.03, so the event now ends on 02.03 instead of 03.03.
TEST(DelDate, FirstDayGoneRenumbersAndRedatesOnlyCompetitionDays) {
  Event e(3);
  e.build();
  e.select(e.dayRows[0].key);
  platform::ScriptedDialogs dlg;
  // The answer is queued before the call, because DelDate asks its question while it runs.
  dlg.answer(Answer::Yes);
  core::Context c = e.ctx();
  ASSERT_EQ(DelDate(c), DeleteResult::Deleted);
  // The note in brackets is there because competition days follow the deleted one; deleting the
  // last day gives the question without it.
  EXPECT_EQ(dlg.messages().value(0),
            QStringLiteral("Удалить день соревнований \"01.03.2024\"? (последующие даты будут "
                           "смещены на один день)"));

  const data::Row d2 = e.row(Table::DATES, e.dayRows[1].key),
                  d3 = e.row(Table::DATES, e.dayRows[2].key);
  EXPECT_EQ(d2.integer("DATE_N"), 1);
  EXPECT_EQ(d2.text("DATE_VALUE"), QStringLiteral("01.03.2024"));
  EXPECT_EQ(d2.text("DATE_NAME"),
            QStringLiteral("1-й день: 01.03.2024. Время: 09:00-18:02"));  // its own times
  EXPECT_EQ(d3.text("DATE_NAME"), QStringLiteral("2-й день: 02.03.2024. Время: 09:00-18:03"));
  // The results day keeps its number, date and name.
  const data::Row v = e.row(Table::DATES, e.results.key);
  EXPECT_EQ(v.integer("DATE_N"), 100);
  EXPECT_EQ(v.text("DATE_VALUE"), QStringLiteral("31.12.2024"));
  EXPECT_EQ(v.text("DATE_NAME"), QStringLiteral("Итоги"));
  // Groups go with their day's new date; the deleted day's group is gone.
  EXPECT_EQ(e.row(Table::FLOWS, e.groups[1].key).text("FLOW_DATE"), QStringLiteral("01.03.2024"));
  EXPECT_EQ(e.row(Table::FLOWS, e.groups[2].key).text("FLOW_DATE"), QStringLiteral("02.03.2024"));
  EXPECT_EQ(e.db->count(Table::FLOWS, data::keyIs(Table::FLOWS, e.groups[0].key)), 0);

  const data::Row ev = e.row(Table::EVENTS, e.ev.key);
  EXPECT_EQ(ev.text("EVENT_END"), QStringLiteral("02.03.2024"));
  EXPECT_EQ(ev.text("EVENT_FULLNAME"), QStringLiteral("2024.03.01-2024.03.02, Кубок"));
  // The tree: the event is selected, the day gone, captions recounted.
  EXPECT_EQ(SelectedKey(e.tv), e.ev.key);
  EXPECT_EQ(FindNode(e.tv, e.dayRows[0].key), nullptr);
  EXPECT_EQ(FindNode(e.tv, e.dayRows[1].key)->text(0),
            QStringLiteral("1-й день: 01.03.2024. Время: 09:00-18:02 (0)"));
  // Two days moved, yet the recount and the node click each run once for the whole command.
  EXPECT_EQ(e.counts, 1);
  EXPECT_EQ(e.clicks, 1);
}

TEST(DelDate, LastDayAsksWithoutTheShiftNoteAndDeclineKeepsAll) {
  Event e(2);
  e.build();
  e.select(e.dayRows[1].key);
  platform::ScriptedDialogs dlg;
  dlg.answer(Answer::No);
  core::Context c = e.ctx();
  EXPECT_EQ(DelDate(c), DeleteResult::Declined);
  // The results day after it does not count as a later day.
  EXPECT_EQ(dlg.messages().value(0), QStringLiteral("Удалить день соревнований \"02.03.2024\"?"));
  // Two competition days and the results day.
  EXPECT_EQ(e.db->count(Table::DATES), 3);

  // Declining left the selection on the day, so the second call needs no new select().
  dlg.answer(Answer::Yes);
  EXPECT_EQ(DelDate(c), DeleteResult::Deleted);
  const data::Row ev = e.row(Table::EVENTS, e.ev.key);
  EXPECT_EQ(ev.text("EVENT_END"), QStringLiteral("01.03.2024"));
  // One day is left, so start and end are equal and the full name falls back to a single date.
  EXPECT_EQ(ev.text("EVENT_FULLNAME"), QStringLiteral("2024.03.01, Кубок"));
}

// The table holds two day rows, but the guard counts competition days only, so the single 'D' day
// may not go. No answer is queued, since the refusal comes before any question.
TEST(DelDate, OnlyCompetitionDayIsRefusedDespiteTheResultsDay) {
  Event e(1);
  e.build();
  e.select(e.dayRows[0].key);
  platform::ScriptedDialogs dlg;
  core::Context c = e.ctx();
  EXPECT_EQ(DelDate(c), DeleteResult::Refused);
  EXPECT_EQ(dlg.messages(),
            QStringList{QStringLiteral("Соревнование должно содержать хотя бы одну дату!")});
  EXPECT_EQ(dlg.shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(e.db->count(Table::DATES), 2);
}

// Twelve days bring in two-digit numbers: sorted as text, "10-й день" would stand before "2-й
// день".
TEST(DelDate, TwelveDaysStayInNumberOrder) {
  Event e(12);
  e.build();
  // Day nodes sort by their number, not by their caption's text.
  QTreeWidgetItem* ev = FindNode(e.tv, e.ev.key);
  ASSERT_EQ(ev->childCount(), 13);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(nodeKey(ev->child(i)), e.dayRows[size_t(i)].key) << i;
  EXPECT_EQ(nodeKey(ev->child(12)), e.results.key);

  e.select(e.dayRows[4].key);
  platform::ScriptedDialogs dlg;
  dlg.answer(Answer::Yes);
  core::Context c = e.ctx();
  ASSERT_EQ(DelDate(c), DeleteResult::Deleted);
  // The node is looked up again, so the checks don't depend on DelDate keeping the same item
  // objects.
  ev = FindNode(e.tv, e.ev.key);
  ASSERT_EQ(ev->childCount(), 12);
  for (int i = 0; i < 11; ++i) {
    // Day 5, at index 4, is gone. Up to i = 3 the source index is the same; from i = 4 it is one
    // higher, so dayRows[5], the former day 6, now stands fifth and is captioned as day 5.
    const size_t src = size_t(i < 4 ? i : i + 1);
    EXPECT_EQ(nodeKey(ev->child(i)), e.dayRows[src].key) << i;
    EXPECT_TRUE(
        nodeTag(ev->child(i)).startsWith(QString::number(i + 1) + QStringLiteral("-й день: ")))
        << i;
  }
  // The former day 12 is now number 11 and moved from 12.03 to 11.03. The first 27 characters end
  // just before the times.
  EXPECT_EQ(e.row(Table::DATES, e.dayRows[11].key).text("DATE_NAME").left(27),
            QStringLiteral("11-й день: 11.03.2024. Врем"));
  EXPECT_EQ(e.row(Table::EVENTS, e.ev.key).text("EVENT_END"), QStringLiteral("11.03.2024"));
}

// The setup puts at least one row into every table checked below, so the zero counts show that the
// deletion reaches each level, including marks and judges, which refer to their owner by a key
// field.
TEST(DelEvent, RemovesTheWholeBranchAndLeavesTheEmptyTreeState) {
  Event e(2);
  const auto fl = e.flow(e.groups[0], QStringLiteral("Поток 1"));
  const auto g = e.girl(fl, QStringLiteral("Иванова"), 1);
  e.db->insert(Table::RES, {{"RES_PARENT", g.key}});
  e.db->insert(Table::JUDGES, {{"JUDGE_EVENT", e.ev.key}});
  e.build();
  // The command gets this window through c.owner and finds the labels by object name, so the names
  // have to match exactly. The window is their Qt parent and deletes them.
  QWidget win;
  auto* title0 = new QLabel(&win);
  title0->setObjectName("lblTitle(0)");
  auto* status = new QLabel(&win);
  status->setObjectName("sbDatabase");
  e.select(e.groups[0].key);
  platform::ScriptedDialogs dlg;
  core::Context c = e.ctx();
  c.owner = &win;
  // Only an event node is deleted (the toolbar's button calls it on any node).
  EXPECT_EQ(DelEvent(c), DeleteResult::NotApplicable);
  EXPECT_TRUE(dlg.messages().isEmpty());

  e.select(e.ev.key);
  dlg.answer(Answer::Yes);
  ASSERT_EQ(DelEvent(c), DeleteResult::Deleted);
  EXPECT_TRUE(
      dlg.messages().value(0).startsWith(QStringLiteral("Удалить безвозвратно соревнование ")));
  for (Table t : {Table::EVENTS, Table::DATES, Table::FLOWS, Table::SUBFLOWS, Table::GIRLS,
                  Table::RES, Table::JUDGES})
    EXPECT_EQ(e.db->count(t), 0);
  EXPECT_EQ(e.tv.topLevelItemCount(), 0);
  EXPECT_EQ(title0->text(), QStringLiteral("Добавьте соревнование"));
  EXPECT_EQ(status->text(), QStringLiteral("Добавьте соревнование"));
  // With no event left there is no node to select, so the node click is not run.
  EXPECT_EQ(e.clicks, 0);
}

// While another event remains, the selection moves to it and its node is clicked once; the message
// for an empty tree belongs only to the last event.
TEST(DelEvent, NextEventIsSelected) {
  Event e(1);
  const auto second = e.event(QStringLiteral("Второе"));
  e.build();
  e.select(e.ev.key);
  platform::ScriptedDialogs dlg;
  dlg.answer(Answer::Yes);
  core::Context c = e.ctx();
  ASSERT_EQ(DelEvent(c), DeleteResult::Deleted);
  EXPECT_EQ(SelectedKey(e.tv), second.key);
  EXPECT_EQ(e.clicks, 1);
}

// Three commands run one after another on the same data, each relying on what the previous one
// left: a refused flow, a deleted item, then the whole group. Moving a step changes the counts
// that follow.
TEST(DelFlowAndItems, GuardsQuestionsAndWhatFollows) {
  Event e(1);
  const auto f1 = e.flow(e.groups[0], QStringLiteral("Поток 1"));
  // Kind 'K' sits directly under the group beside f1, so the group has two children but only one
  // flow.
  const auto item = data::addTreeRow(*e.db, Table::SUBFLOWS, 'K', e.groups[0].fullKey,
                                     {{"SUBFLOW_FULLNAME", QStringLiteral("Разминка")}});
  const auto g = e.girl(f1, QStringLiteral("Иванова"), 1);
  e.build();
  platform::ScriptedDialogs dlg;
  core::Context c = e.ctx();
  // The only flow stays, the group-level item beside it does not count.
  e.select(f1.key);
  EXPECT_EQ(DelSubflow(c), DeleteResult::Refused);
  EXPECT_EQ(dlg.messages().value(0),
            QStringLiteral("В Группе должен остаться хотя бы один поток! (можно пустой)"));
  EXPECT_EQ(dlg.shown()[0].icon, platform::Icon::Information);

  // A break takes no entries along: the list and the find box stay.
  new QTreeWidgetItem(&e.lv, {QStringLiteral("Иванова")});
  // The list is set up by hand as if it showed f1: one row, and ListKey naming the flow. If
  // deleting the item cleared the list, both would change.
  e.st.ListKey = f1.key;
  e.select(item.key);
  dlg.answer(Answer::Yes);
  EXPECT_EQ(DelBrake(c), DeleteResult::Deleted);
  EXPECT_EQ(SelectedKey(e.tv), e.groups[0].key);
  EXPECT_EQ(e.schedules, 1);  // TimeCheck is on
  EXPECT_EQ(e.lv.topLevelItemCount(), 1);
  EXPECT_EQ(e.st.ListKey, f1.key);
  EXPECT_EQ(e.finds, 0);

  e.st.TimeCheck = false;
  e.select(e.groups[0].key);
  dlg.answer(Answer::Yes);
  EXPECT_EQ(DelFlow(c), DeleteResult::Deleted);
  EXPECT_EQ(e.schedules, 1);  // no recomputation with the switch off
  // After a deletion the selection goes to the parent: to the group after an item, to the day
  // after a group.
  EXPECT_EQ(SelectedKey(e.tv), e.dayRows[0].key);
  // The entry hangs under f1, which hangs under the group, so its row must go two levels below the
  // deleted node.
  EXPECT_EQ(e.db->count(Table::GIRLS, data::keyIs(Table::GIRLS, g.key)), 0);
  EXPECT_EQ(e.db->count(Table::SUBFLOWS), 0);
  EXPECT_TRUE(dlg.messages().last().startsWith(QStringLiteral("Удалить группу ")));
  // The group's entries went: the list empties and the find box is filled anew.
  EXPECT_EQ(e.lv.topLevelItemCount(), 0);
  EXPECT_TRUE(e.st.ListKey.isEmpty());
  EXPECT_EQ(e.finds, 1);
}

// ---------------------------------------------------------------- numbering

namespace {

// Times must be written "HH:MM" with both digits, as left(2) and right(2) cut out the parts:
// "09:40" gives "09" and "40". The name starts as "старое", which lets a test tell a renamed flow
// from one left alone. SUB_BRAKE_NAME is written only when itemName is given.
data::NewRow timedFlow(Fixture& f, const data::NewRow& grp, QChar kind, const QString& from,
                       const QString& to, const QString& itemName = QString()) {
  data::FieldValues v = {{"SUBFLOW_HOUR_FROM", from.left(2)},
                         {"SUBFLOW_MIN_FROM", from.right(2)},
                         {"SUBFLOW_HOUR_TO", to.left(2)},
                         {"SUBFLOW_MIN_TO", to.right(2)},
                         {"SUBFLOW_NAME", QStringLiteral("старое")}};
  if (!itemName.isEmpty()) v.emplace_back("SUB_BRAKE_NAME", itemName);
  return data::addTreeRow(*f.db, Table::SUBFLOWS, kind, grp.fullKey, v);
}

// Serves both groups ('F') and breaks ('B'), which share a table. With brakeType 0 no BRAKE_TYPE
// is written at all.
data::NewRow timedItem(Fixture& f, const data::NewRow& day, QChar kind, const QString& from,
                       int brakeType = 0) {
  data::FieldValues v = {{"FLOW_HOUR_FROM", from.left(2)}, {"FLOW_MIN_FROM", from.right(2)}};
  if (brakeType) v.emplace_back("BRAKE_TYPE", brakeType);
  return data::addTreeRow(*f.db, Table::FLOWS, kind, day.fullKey, v);
}

}  // namespace

// Numbering goes by time, not by insertion. Group A's flows at 09:00 and 09:40 get 1 and 2, the
// type 11 break at 12:00 restarts the count, and group B's flows at 13:00 and 13:30 get 1 and 2
// again.
TEST(sfNumeration, RunningOrderAcrossGroupsWithANewShift) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Кубок"));
  const auto day = f.day(ev, QStringLiteral("1"));
  const auto day2 = f.day(ev, QStringLiteral("2"));
  // Made out of order: B starts later than A but is made first.
  const auto b = timedItem(f, day, 'F', "13:00");
  const auto a = timedItem(f, day, 'F', "09:00");
  const auto shift = timedItem(f, day, 'B', "12:00", 11);
  timedItem(f, day, 'B', "10:30", 3);  // another type does not restart
  // The later flow is inserted first, so numbering by row order would swap the two names.
  const auto a2 = timedFlow(f, a, 'S', "09:40", "10:20");
  const auto a1 = timedFlow(f, a, 'S', "09:00", "09:40");
  // A 'K' item takes its text from SUB_BRAKE_NAME and uses up no number, as the count without the
  // shift shows at the end.
  const auto k = timedFlow(f, a, 'K', "10:20", "10:30", QStringLiteral("Награждение"));
  const auto b1 = timedFlow(f, b, 'S', "13:00", "13:30");
  const auto b2 = timedFlow(f, b, 'S', "13:30", "14:00");
  const auto c = timedItem(f, day2, 'F', "09:00");
  std::vector<data::NewRow> many;
  // Ten flows, one an hour from 10:00 to 19:00; the last, i = 9, runs 19:00-19:30 and must become
  // number 10.
  for (int i = 0; i < 10; ++i)
    many.push_back(timedFlow(f, c, 'S', QStringLiteral("%1:00").arg(10 + i),
                             QStringLiteral("%1:30").arg(10 + i)));

  const auto out = numberFlows(*f.db, ev.key);
  // Both lambdas read the row anew at every call, so after the second numberFlows they return the
  // new texts.
  auto name = [&](const data::NewRow& r) {
    return f.row(Table::SUBFLOWS, r.key).text("SUBFLOW_NAME");
  };
  auto full = [&](const data::NewRow& r) {
    return f.row(Table::SUBFLOWS, r.key).text("SUBFLOW_FULLNAME");
  };
  EXPECT_EQ(name(a1), QStringLiteral("Поток 1"));
  EXPECT_EQ(full(a1), QStringLiteral("09:00-09:40 Поток 1"));
  EXPECT_EQ(name(a2), QStringLiteral("Поток 2"));
  EXPECT_EQ(full(k), QStringLiteral("10:20-10:30 Награждение"));
  EXPECT_EQ(name(b1), QStringLiteral("Поток 1"));  // after the new shift
  EXPECT_EQ(name(b2), QStringLiteral("Поток 2"));
  EXPECT_EQ(name(many[9]), QStringLiteral("Поток 10"));  // each day from 1
  EXPECT_EQ(full(many[9]), QStringLiteral("19:00-19:30 Поток 10"));
  // Five rows from the first day, the 'K' item among them, and ten from the second.
  EXPECT_EQ(out.size(), 15u);

  // Without the shift the count runs on through the day.
  data::deleteNode(*f.db, shift.key);
  numberFlows(*f.db, ev.key);
  // A's two flows count first, so B goes on with 3 and 4. The type 3 break at 10:30 is still there
  // and again restarts nothing.
  EXPECT_EQ(name(b1), QStringLiteral("Поток 3"));
  EXPECT_EQ(name(b2), QStringLiteral("Поток 4"));
}

// In an event with EVENT_PARENT "3" the day decides: on the DATE_ART day the flow is renamed to a
// team number, on the other day it keeps its name and only its full name is made anew with the
// times.
TEST(sfNumeration, ArtisticDaysAndApparatusFinals) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Финал"), {{"EVENT_PARENT", "3"}});
  const auto artDay = data::addTreeRow(*f.db, Table::DATES, 'D', ev.fullKey, {{"DATE_ART", true}});
  const auto day = data::addTreeRow(*f.db, Table::DATES, 'D', ev.fullKey, {{"DATE_ART", false}});
  const auto g1 = timedItem(f, artDay, 'F', "09:00");
  const auto g2 = timedItem(f, day, 'F', "09:00");
  const auto s1 = timedFlow(f, g1, 'S', "09:00", "09:30");
  const auto s2 = timedFlow(f, g2, 'S', "10:00", "10:30");
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 2);
  // The selected flow lies on the ordinary day, yet s1 on the DATE_ART day is renamed too: the
  // selection only leads to the event, and the whole event is numbered.
  ASSERT_TRUE(SelectNode(tv, s2.key));  // three levels up is the event
  core::Context c;
  c.tv = &tv;
  c.db = [&]() -> data::Database& { return *f.db; };
  int counts = 0;
  c.calcGirls = [&] { ++counts; };
  sfNumeration(c);
  EXPECT_EQ(f.row(Table::SUBFLOWS, s1.key).text("SUBFLOW_NAME"), QStringLiteral("Команда № 1"));
  EXPECT_EQ(f.row(Table::SUBFLOWS, s1.key).text("SUBFLOW_FULLNAME"),
            QStringLiteral("09:00-09:30 Команда № 1"));
  EXPECT_EQ(f.row(Table::SUBFLOWS, s2.key).text("SUBFLOW_NAME"), QStringLiteral("старое"));
  EXPECT_EQ(f.row(Table::SUBFLOWS, s2.key).text("SUBFLOW_FULLNAME"),
            QStringLiteral("10:00-10:30 старое"));
  // The tree was built before the numbering and is not rebuilt here, so sfNumeration itself has to
  // update the nodes. This calcGirls only counts its calls, so no number of entries is added to
  // the caption.
  EXPECT_EQ(FindNode(tv, s1.key)->text(0), QStringLiteral("09:00-09:30 Команда № 1"));
  EXPECT_EQ(nodeTag(FindNode(tv, s2.key)), QStringLiteral("10:00-10:30 старое"));
  EXPECT_EQ(counts, 1);
}

// ---------------------------------------------------------------- bulk

namespace {

// Event ev has two groups: flow f1 holds Анна (a), Бэла (b) and Галя (d), flow f2 holds Вера (c).
// The list shows f1 alone, so a bulk command must also reach Вера, who has no row in it. The entry
// other has the same club in a second event and must never be touched.
struct Clubs : Fixture {
  core::MainState st;
  QTreeWidget tv, lv;
  data::NewRow ev, day, g1, g2, f1, f2, other, a, b, c, d;
  // The name contains double quotes, so it has to be matched and shown as plain text.
  const QString club = QStringLiteral("СДЮСШОР \"Олимп\" №1");

  Clubs() {
    ev = event(QStringLiteral("Кубок"));
    // The member day hides the helper of the same name, hence the explicit Fixture::.
    day = Fixture::day(ev, QStringLiteral("1"));
    g1 = rhythmic(day, QStringLiteral("Г1"));
    g2 = rhythmic(day, QStringLiteral("Г2"));
    f1 = flow(g1, QStringLiteral("П1"));
    f2 = flow(g2, QStringLiteral("П2"));
    const auto ev2 = event(QStringLiteral("Другое"));
    const auto day2 = Fixture::day(ev2, QStringLiteral("1"));
    other = girl(flow(rhythmic(day2, QStringLiteral("Г")), QStringLiteral("П")),
                 QStringLiteral("Чужая"), 1, {{"GIRL_TEAM", club}});
    a = girl(f1, QStringLiteral("Анна"), 1, {{"GIRL_TEAM", club}});
    b = girl(f1, QStringLiteral("Бэла"), 2, {{"GIRL_TEAM", QStringLiteral("Другой клуб")}});
    // The same club typed in another letter case, in another group, withdrawn.
    c = girl(f2, QStringLiteral("Вера"), 1,
             {{"GIRL_TEAM", club.toUpper()}, {"GIRL_PERFORM", false}});
    d = girl(f1, QStringLiteral("Галя"), 3, {{"GIRL_TEAM", club}});
    db->insert(Table::RES, {{"RES_PARENT", a.key}});
    BuildTree(tv, *db, 0, 2);
    // The list is prepared, then the flow selected, then the rows filled in. All of it uses the
    // same st that ctx() passes on, so a command sees the list as it was filled.
    BuildList(lv, st);
    SelectNode(tv, f1.key);
    FillTable(lv, *db, f1.key, g1.key, st);
  }
  // Callbacks are left unset; a test adds those it wants to count.
  core::Context ctx() {
    core::Context t;
    t.tv = &tv;
    t.lv = &lv;
    t.db = [this]() -> data::Database& { return *db; };
    t.st = &st;
    return t;
  }
  bool performs(const data::NewRow& r) { return row(Table::GIRLS, r.key).yes("GIRL_PERFORM"); }
  // Sets both the current item and the selected flag, so it makes no difference which of them a
  // command reads.
  void selectRow(int i) {
    lv.setCurrentItem(lv.topLevelItem(i));
    lv.topLevelItem(i)->setSelected(true);
  }
};

}  // namespace

TEST(BulkByClub, WithdrawRestoreAndDeleteAcrossTheEventOnly) {
  Clubs t;
  ASSERT_EQ(t.lv.topLevelItemCount(), 3);
  t.selectRow(0);  // Анна, performing
  platform::ScriptedDialogs dlg;
  dlg.answer(Answer::No);
  int checked = 0, refreshed = 0;
  core::Context c = t.ctx();
  c.listCheckChanged = [&](QTreeWidgetItem*) { ++checked; };
  c.calcNumbers = [&] { ++refreshed; };
  // The selected row decides what No does. Анна performs, so the whole club is withdrawn; on the
  // second call she is withdrawn, so the club is brought back.
  ASSERT_EQ(bulkByValue(c, BulkField::Club), BulkResult::Toggled);
  EXPECT_EQ(
      dlg.messages().value(0),
      QStringLiteral("Удалить всех участников соревнования из Клуба ") + t.club +
          QStringLiteral("?\r'Да' - Удалить безвозвратно\r'Нет' - Пометить как 'Не выступает'"));
  EXPECT_FALSE(t.performs(t.a));
  EXPECT_FALSE(t.performs(t.c));  // already withdrawn, stays so
  EXPECT_FALSE(t.performs(t.d));
  EXPECT_TRUE(t.performs(t.b));
  EXPECT_TRUE(t.performs(t.other));  // another competition
  EXPECT_EQ(t.lv.topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(t.lv.topLevelItem(1)->checkState(0), Qt::Checked);
  // Анна and Галя are the listed rows that change. Вера is not in this list, and the refresh runs
  // once for the whole batch.
  EXPECT_EQ(checked, 2);
  EXPECT_EQ(refreshed, 1);

  // From a withdrawn entry, No brings them all back.
  dlg.answer(Answer::No);
  ASSERT_EQ(bulkByValue(c, BulkField::Club), BulkResult::Toggled);
  EXPECT_TRUE(dlg.messages().value(1).endsWith(QStringLiteral("'Выступает'")));
  EXPECT_TRUE(t.performs(t.a));
  // Вера was withdrawn before the first call and comes back as well: restoring goes by club and
  // keeps no record of who was withdrawn earlier.
  EXPECT_TRUE(t.performs(t.c));

  dlg.answer(Answer::Cancel);
  EXPECT_EQ(bulkByValue(c, BulkField::Club), BulkResult::Cancelled);

  dlg.answer(Answer::Yes);
  ASSERT_EQ(bulkByValue(c, BulkField::Club), BulkResult::Deleted);
  // Of the event's four entries the three of the club are gone.
  EXPECT_EQ(t.db->count(Table::GIRLS, data::branchOf(Table::GIRLS, t.ev.key)), 1);  // Бэла
  EXPECT_EQ(t.db->count(Table::RES), 0);  // with their marks
  EXPECT_EQ(t.db->count(Table::GIRLS, data::keyIs(Table::GIRLS, t.other.key)), 1);
  ASSERT_EQ(t.lv.topLevelItemCount(), 1);
  EXPECT_EQ(t.lv.topLevelItem(0)->text(colName), QStringLiteral("Бэла"));
}

TEST(BulkByClub, RowsOfTheClubInAnotherLetterCaseLeaveTheListToo) {
  Clubs t;
  // Галя's club is stored in lower case, and the list is filled again to show it. The selected
  // row, Анна, has the original spelling, so an exact text comparison would leave Галя's row
  // behind.
  t.db->update(Table::GIRLS, t.row(Table::GIRLS, t.d.key).id(), {{"GIRL_TEAM", t.club.toLower()}});
  FillTable(t.lv, *t.db, t.f1.key, t.g1.key, t.st);
  t.selectRow(0);
  platform::ScriptedDialogs dlg;
  dlg.answer(Answer::Yes);
  core::Context c = t.ctx();
  ASSERT_EQ(bulkByValue(c, BulkField::Club), BulkResult::Deleted);
  ASSERT_EQ(t.lv.topLevelItemCount(), 1);
  EXPECT_EQ(t.lv.topLevelItem(0)->text(colName), QStringLiteral("Бэла"));
}

TEST(BulkByClub, EmptyValueAndNoRow) {
  Clubs t;
  core::Context c = t.ctx();
  platform::ScriptedDialogs dlg;
  // Both are cleared, because a current item can remain when nothing is selected.
  t.lv.clearSelection();
  t.lv.setCurrentItem(nullptr);
  EXPECT_EQ(bulkByValue(c, BulkField::City), BulkResult::NotApplicable);
  t.selectRow(0);
  EXPECT_EQ(bulkByValue(c, BulkField::City), BulkResult::EmptyValue);
  EXPECT_EQ(bulkByValue(c, BulkField::Coach), BulkResult::EmptyValue);
  EXPECT_FALSE(renameAllowed(c, RenameField::Coach));
  EXPECT_TRUE(renameAllowed(c, RenameField::Club));
  // The whole list is compared, so the call without a row and the allowed club rename must have
  // shown nothing. The two coach messages differ in one letter: bulkByValue writes "тренера",
  // renameAllowed "Тренера".
  EXPECT_EQ(dlg.messages(), (QStringList{QStringLiteral("Название Города не заполнено!"),
                                         QStringLiteral("Имя тренера не заполнено!"),
                                         QStringLiteral("Имя Тренера не заполнено!")}));
  // A node that is no group or flow: nothing at all.
  SelectNode(t.tv, t.day.key);
  // The list row is still selected and has a club, so it is the day node that stops the command.
  EXPECT_EQ(bulkByValue(c, BulkField::Club), BulkResult::NotApplicable);
}

TEST(Rebuild, WarnsOnlyWhenAnEntryHasAResult) {
  Clubs t;
  core::Context c = t.ctx();
  platform::ScriptedDialogs dlg;
  SelectNode(t.tv, t.g1.key);
  EXPECT_TRUE(rebuildAllowed(c));
  EXPECT_TRUE(dlg.messages().isEmpty());
  // The check also stores the key of the selected group in the state.
  EXPECT_EQ(t.st.chFlowCode, t.g1.key);
  // One result, for Галя in flow f1 of this group, is enough to bring up the question.
  t.db->updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, t.d.key), {{"GIRL_KAT_F_RES", 7.5}});
  dlg.answer(Answer::No);
  EXPECT_FALSE(rebuildAllowed(c));
  EXPECT_EQ(dlg.messages().value(0),
            QStringLiteral("В группе имеются спортсмены с выставленными оценками. При "
                           "пересоздании группы все результаты будут удалены. Продолжить?"));
}

// ---------------------------------------------------------------- folding

TEST(Fold, CompetitionAndDayCommands) {
  Fixture f;
  const auto ev1 = f.event(QStringLiteral("А"));
  const auto ev2 = f.event(QStringLiteral("Б"));
  const auto d1 = f.day(ev1, QStringLiteral("1"));
  const auto d2 = f.day(ev2, QStringLiteral("1"));
  const auto empty = f.day(ev1, QStringLiteral("2"));
  const auto withFlow = f.rhythmic(d1, QStringLiteral("Г1"));
  const auto onlyItems = f.rhythmic(d1, QStringLiteral("Г2"));
  f.flow(withFlow, QStringLiteral("П"));
  // An item gives the group a child node but no flow, which is what the folding commands
  // distinguish.
  data::addTreeRow(*f.db, Table::SUBFLOWS, 'K', onlyItems.fullKey, {});
  f.rhythmic(empty, QStringLiteral("Г3"));
  f.flow(f.rhythmic(d2, QStringLiteral("Г4")), QStringLiteral("П"));
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 2);
  auto node = [&](const data::NewRow& r) { return FindNode(tv, r.key); };
  for (QTreeWidgetItemIterator it(&tv); *it; ++it) (*it)->setExpanded(true);
  // Everything starts open except this day, whose only group has no flow, so a command that opened
  // it by mistake would show.
  node(empty)->setExpanded(false);

  SelectNode(tv, ev1.key);
  mnuCollaps_Click(tv);
  // Every competition collapses; branches without flows keep their state.
  EXPECT_FALSE(node(ev1)->isExpanded());
  EXPECT_FALSE(node(ev2)->isExpanded());
  // isExpanded() is each node's own flag, so it can be checked even under a collapsed parent.
  EXPECT_FALSE(node(d1)->isExpanded());
  EXPECT_FALSE(node(withFlow)->isExpanded());
  EXPECT_TRUE(node(onlyItems)->isExpanded());

  mnuEnsureVisible_Click(tv);
  EXPECT_TRUE(node(ev1)->isExpanded());
  EXPECT_TRUE(node(d1)->isExpanded());
  EXPECT_TRUE(node(withFlow)->isExpanded());
  EXPECT_FALSE(node(empty)->isExpanded());
  EXPECT_FALSE(node(ev2)->isExpanded());  // only the selected competition

  SelectNode(tv, d1.key);
  mnuCollapsDate_Click(tv);
  EXPECT_FALSE(node(d1)->isExpanded());
  // Unlike the command for whole competitions, the day command folds every group of the day, even
  // one without flows.
  EXPECT_FALSE(node(onlyItems)->isExpanded());
  mnuEnsureVisibleDate_Click(tv);
  EXPECT_TRUE(node(d1)->isExpanded());
  EXPECT_TRUE(node(withFlow)->isExpanded());
  // Opening is not the exact reverse of folding: only groups with a flow open again, so this one
  // stays closed.
  EXPECT_FALSE(node(onlyItems)->isExpanded());
}
