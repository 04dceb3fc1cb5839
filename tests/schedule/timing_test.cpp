/*
 * Checks how a day's timetable is computed, from rounding single durations up to relabelling the
 * tree. recomputeEvent goes through an event's days and lays the rows end to end from the day's
 * start; stored starts only decide their order. A flow's length comes from its performing entries,
 * while items keep their stored length, and both end on a five-minute grid. The new times are
 * written to members, groups and days together with the names that contain them. TimeControll does
 * the same for an open window and then refreshes its tree, label and state.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "fixture.h"
#include "schedule/host.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"

using namespace schedule;
using data::Table;

TEST(Timing, LastDigitRoundingAndDurations) {
  // The last digit decides: 1 goes down to 0, 4 and 6 go to 5, and 7 goes up to 10. This is not
  // plain nearest rounding, since 12 goes to 15 although 10 is closer.
  const std::pair<int, int> grid[] = {{1, 0},   {4, 5},   {6, 5}, {7, 10},  {11, 10},
                                      {12, 15}, {58, 60}, {0, 0}, {65, 65}, {719, 720}};
  for (auto [in, out] : grid) EXPECT_EQ(lastDigitRound(in), out) << in;
  // Entries × performances × seconds, on the grid, never under five minutes.
  EXPECT_EQ(flowMinutes(5, 1, 90), 10);
  // 12 × 4 × 90 s is 72 minutes, and the last digit 2 goes up to 5, giving 75.
  EXPECT_EQ(flowMinutes(12, 4, 90), 75);
  EXPECT_EQ(flowMinutes(11, 1, 60), 10);
  // 150 s is 2.5 minutes, which ends at the five-minute minimum.
  EXPECT_EQ(flowMinutes(3, 1, 50), 5);
  EXPECT_EQ(flowMinutes(0, 1, 90), 5);
  // An item uses its stored length, the last argument: 12 becomes 15.
  EXPECT_EQ(memberMinutes('K', 0, 1, 90, 12), 15);
  EXPECT_EQ(memberMinutes('K', 0, 1, 90, 0), 5);
  // A flow ignores the stored 40 minutes; without performing entries it gets the minimum.
  EXPECT_EQ(memberMinutes('S', 0, 1, 90, 40), 5);
}

TEST(Timing, TextsCarryIntoTheHour) {
  // Hours run on past 24 instead of wrapping, so a chain that crosses midnight still reads in
  // order.
  EXPECT_EQ(rangeText(9 * 60 + 5, 24 * 60 + 5), QStringLiteral("09:05-24:05"));
  EXPECT_EQ(listTime(10 * 60), QStringLiteral("10 : 00"));
  EXPECT_EQ(parseListTime(QStringLiteral("09 : 30")), 9 * 60 + 30);
  // Missing minutes count as zero, but a missing or non-numeric hour gives no value at all.
  EXPECT_EQ(toMinutes(QStringLiteral("9"), QStringLiteral("")), 540);
  EXPECT_FALSE(toMinutes(QStringLiteral(""), QStringLiteral("00")));
  EXPECT_FALSE(toMinutes(QStringLiteral("x"), QStringLiteral("00")));
}

// Day-level items keep their length; the end goes onto the grid.
TEST(Timing, ItemsKeepTheirLengthOnTheGrid) {
  // 12:00 + 63 is 13:03 and goes to 13:05. At 09:01 with no length the grid would give 09:00,
  // before the start, so the end stays at 09:01.
  struct Case {
    int dayStart, length, end;
  } cases[] = {{11 * 60 + 55, 60, 12 * 60 + 55}, {12 * 60, 63, 13 * 60 + 5},
               {12 * 60, 58, 13 * 60},           {23 * 60 + 58, 0, 24 * 60},
               {9 * 60 + 1, 0, 9 * 60 + 1},      {9 * 60 + 59, 0, 10 * 60}};
  for (const Case& c : cases) {
    std::vector<ChainRow> rows(1);
    rows[0].kind = 'B';
    rows[0].start = 600;
    rows[0].end = 600 + c.length;
    EXPECT_EQ(chainDay(c.dayStart, rows), c.end) << c.dayStart << "+" << c.length;
    // The stored start of 10:00 has no influence on the new one; the first row begins with the
    // day.
    EXPECT_EQ(rows[0].newStart, c.dayStart);
  }
}

TEST(Timing, GroupNamesKeepTheirTextWhateverTheWidthOfTheirTime) {
  EXPECT_EQ(flowDisplayName('F', 600, 615, QStringLiteral("09:00-09:45 Группа: Юниорки"), {}),
            QStringLiteral("10:00-10:15 Группа: Юниорки"));
  // The old range is recognised as such and not cut at fixed positions, so a one-digit or
  // three-digit hour leaves no remains in the name.
  EXPECT_EQ(flowDisplayName('F', 600, 615, QStringLiteral("9:00-100:45 Группа: Юниорки"), {}),
            QStringLiteral("10:00-10:15 Группа: Юниорки"));
  // For a day-level item the name is built from the separate item name, and an item without length
  // shows its start alone.
  EXPECT_EQ(flowDisplayName('B', 600, 600, QStringLiteral("09:00 Обед"), QStringLiteral("Обед")),
            QStringLiteral("10:00 Обед"));
  EXPECT_EQ(flowDisplayName('B', 600, 660, QStringLiteral("09:00 Обед"), QStringLiteral("Обед")),
            QStringLiteral("10:00-11:00 Обед"));
}

// One day that meets the main duration cases together: rounding up and down, the five-minute
// minimum, a flow in which nobody performs, and items that keep their length. The expected times
// in the tests follow from the entry counts and the FLOW_EX and FLOW_SEC values given here.
struct Worked : SchedFixture {
  data::NewRow ev = event();
  data::NewRow d1 = day(ev, 1, QStringLiteral("10.05.2015"));
  data::NewRow g1, g2, g3, g4, f1, f2, f3, f4a, f4b, k4, lunch;
  Worked() {
    // Stored starts only order the rows; the first is stored before the day.
    g1 = group(d1, QStringLiteral("А"), QStringLiteral("08:00"), QStringLiteral("08:30"), 1, 90);
    g2 = group(d1, QStringLiteral("Б"), QStringLiteral("09:30"), QStringLiteral("09:40"), 4, 90);
    g3 = group(d1, QStringLiteral("В"), QStringLiteral("10:00"), QStringLiteral("10:10"), 1, 60);
    g4 = group(d1, QStringLiteral("Г"), QStringLiteral("11:00"), QStringLiteral("11:10"), 1, 50);
    lunch = brake(d1, QStringLiteral("Обед"), QStringLiteral("13:00"), QStringLiteral("13:45"));
    f1 = member(g1, 'S', QStringLiteral("08:00"), QStringLiteral("08:30"));
    f2 = member(g2, 'S', QStringLiteral("09:30"), QStringLiteral("09:40"));
    f3 = member(g3, 'S', QStringLiteral("10:00"), QStringLiteral("10:10"));
    f4a = member(g4, 'S', QStringLiteral("11:00"), QStringLiteral("11:01"));
    f4b = member(g4, 'S', QStringLiteral("11:01"), QStringLiteral("11:02"));
    k4 = member(g4, 'K', QStringLiteral("11:02"), QStringLiteral("11:14"),
                QStringLiteral("Награждение"));
    // Only the five performing entries count: 5 × 90 s is 7.5 minutes and gives 10. All seven
    // would give 10.5.
    girls(f1, 5, 2);
    girls(f2, 12);
    girls(f3, 11);
    girls(f4a, 3);
    // Four entries but none performing: the flow still takes five minutes.
    girls(f4b, 0, 4);
  }
};

TEST(Timing, WorkedRecomputationAndASecondRun) {
  Worked w;
  const RecomputeResult r = recomputeEvent(*w.db, w.ev.key);
  EXPECT_EQ(r.days, 1);
  // Stored at 08:00, the group is pulled forward to the day's start and pushes the rest of the
  // chain.
  EXPECT_EQ(w.times(Table::FLOWS, w.g1.key), QStringLiteral("09:00-09:10"));
  // 12 entries × 4 performances × 90 s make 72 minutes, rounded to 75.
  EXPECT_EQ(w.times(Table::FLOWS, w.g2.key), QStringLiteral("09:10-10:25"));
  EXPECT_EQ(w.times(Table::FLOWS, w.g3.key), QStringLiteral("10:25-10:35"));
  EXPECT_EQ(w.times(Table::SUBFLOWS, w.f4a.key), QStringLiteral("10:35-10:40"));
  EXPECT_EQ(w.times(Table::SUBFLOWS, w.f4b.key), QStringLiteral("10:40-10:45"));
  EXPECT_EQ(w.times(Table::SUBFLOWS, w.k4.key), QStringLiteral("10:45-11:00"));
  // A group spans its members: 5 + 5 minutes for the flows and 15 for the item, whose stored 12
  // minutes were rounded.
  EXPECT_EQ(w.times(Table::FLOWS, w.g4.key), QStringLiteral("10:35-11:00"));
  EXPECT_EQ(w.times(Table::FLOWS, w.lunch.key), QStringLiteral("11:00-11:45"));
  EXPECT_EQ(w.times(Table::DATES, w.d1.key), QStringLiteral("09:00-11:45"));
  EXPECT_EQ(w.row(Table::FLOWS, w.g2.key).text("FLOW_FULLNAME"),
            QStringLiteral("09:10-10:25 Группа: Б"));
  EXPECT_EQ(w.row(Table::FLOWS, w.lunch.key).text("FLOW_FULLNAME"),
            QStringLiteral("11:00-11:45 Обед"));
  EXPECT_EQ(w.row(Table::DATES, w.d1.key).text("DATE_NAME"),
            QStringLiteral("1-й день: 10.05.2015. Время: 09:00-11:45"));
  EXPECT_EQ(r.lastFlowKey, w.row(Table::FLOWS, w.lunch.key).text("FLOW_FULLKEY"));

  // A second run writes the same values, names included.
  auto snapshot = [&] {
    QStringList s;
    for (Table t : {Table::DATES, Table::FLOWS, Table::SUBFLOWS})
      for (const data::Row& row : w.db->select(t))
        for (int c = 0; c < row.columnCount(); ++c) s << row.value(c).toString();
    return s;
  };
  const QStringList first = snapshot();
  recomputeEvent(*w.db, w.ev.key);
  EXPECT_EQ(snapshot(), first);
}

TEST(Timing, EditedStartsReorderAndChainsRunPastMidnight) {
  Worked w;
  recomputeEvent(*w.db, w.ev.key);
  // An editor puts the lunch before group В: everything after it shifts.
  w.db->updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, w.lunch.key),
                    {{"FLOW_HOUR_FROM", "10"},
                     {"FLOW_MIN_FROM", "24"},
                     {"FLOW_HOUR_TO", "11"},
                     {"FLOW_MIN_TO", "09"}});
  recomputeEvent(*w.db, w.ev.key);
  // At 10:24 the lunch sorts between the group at 09:10 and the one at 10:25. It then starts where
  // the former ends, at 10:25, and keeps its 45 minutes.
  EXPECT_EQ(w.times(Table::FLOWS, w.lunch.key), QStringLiteral("10:25-11:10"));
  EXPECT_EQ(w.times(Table::FLOWS, w.g3.key), QStringLiteral("11:10-11:20"));
  // A late day start carries the chain past 24:00 in rows and name.
  w.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, w.d1.key),
                    {{"DATE_HOUR_FROM", "22"}, {"DATE_MIN_FROM", "30"}});
  recomputeEvent(*w.db, w.ev.key);
  // The rows together still take 165 minutes, so 22:30 leads to 25:15.
  EXPECT_EQ(w.times(Table::DATES, w.d1.key), QStringLiteral("22:30-25:15"));
  EXPECT_TRUE(
      w.row(Table::DATES, w.d1.key).text("DATE_NAME").endsWith(QStringLiteral("22:30-25:15")));
}

TEST(Timing, EmptyDaysResultsDaysAndGroupsWithoutFlows) {
  SchedFixture f;
  const auto ev = f.event();
  EXPECT_EQ(recomputeEvent(*f.db, ev.key).days, 0);
  const auto empty = f.day(ev, 1, QStringLiteral("10.05.2015"));
  // A day without rows must be left alone, so it gets an end and a name that a recomputation would
  // otherwise replace.
  f.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, empty.key),
                    {{"DATE_HOUR_TO", "17"}, {"DATE_NAME", "свой"}});
  const auto res =
      f.day(ev, 2, QStringLiteral("11.05.2015"), QStringLiteral("10"), QStringLiteral("00"), 'V');
  f.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, res.key), {{"DATE_NAME", "Итоги"}});
  const auto g =
      f.group(res, QStringLiteral("Финал"), QStringLiteral("12:00"), QStringLiteral("12:40"));
  recomputeEvent(*f.db, ev.key);
  EXPECT_EQ(f.row(Table::DATES, empty.key).text("DATE_NAME"), QStringLiteral("свой"));
  EXPECT_EQ(f.times(Table::DATES, empty.key), QStringLiteral("09:00-17:00"));
  // Without flows there is nothing to count, so the group keeps its stored 40 minutes and only
  // moves to the day's start.
  EXPECT_EQ(f.times(Table::FLOWS, g.key), QStringLiteral("10:00-10:40"));
  EXPECT_EQ(f.times(Table::DATES, res.key), QStringLiteral("10:00-10:40"));
  // A results day gets its new end time, but its name is not rebuilt.
  EXPECT_EQ(f.row(Table::DATES, res.key).text("DATE_NAME"), QStringLiteral("Итоги"));
}

// The day name keeps what its writer put before the range: the event card
// numbers the days of a long event "01-й", "02-й", …
TEST(Timing, DayNamesKeepTheirStoredPrefix) {
  Worked w;
  w.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, w.d1.key),
                    {{"DATE_NAME", QStringLiteral("01-й день: 10.05.2015. Время: 09:00-09:00")}});
  recomputeEvent(*w.db, w.ev.key);
  EXPECT_EQ(w.row(Table::DATES, w.d1.key).text("DATE_NAME"),
            QStringLiteral("01-й день: 10.05.2015. Время: 09:00-11:45"));
  // A name without a range is rebuilt from the day's date and number.
  w.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, w.d1.key),
                    {{"DATE_NAME", QStringLiteral("день")}});
  // No range to replace, so the zero-padded number is lost and the plain "1-й" from DATE_N
  // returns.
  recomputeEvent(*w.db, w.ev.key);
  EXPECT_EQ(w.row(Table::DATES, w.d1.key).text("DATE_NAME"),
            QStringLiteral("1-й день: 10.05.2015. Время: 09:00-11:45"));
}

// FlowKey is left on the last chained row's full key: no caller reads it
// after a recomputation, and every node selection sets it again.
TEST(Timing, TimeControllRelabelsTheTreeAndLeavesFlowKeyOnTheLastRow) {
  Worked w;
  core::MainState st;
  st.FlowKey = QStringLiteral("mine");
  QWidget win;
  // The tree is a local with a parent, so it must be declared after the window: it is then
  // destroyed first and leaves the window's children. In the other order the window would delete a
  // stack object.
  QTreeWidget tv(&win);
  auto* label7 = new QLabel(&win);
  // The label is not passed to TimeControll; the test offers it only through its object name under
  // the owner window.
  label7->setObjectName(QStringLiteral("Label7"));
  tree::BuildTree(tv, *w.db, 0, 2);
  ASSERT_TRUE(tree::SelectNode(tv, w.g2.key));
  core::Context h = bareContext(tv, *w.db, st);
  h.owner = &win;
  TimeControll(h);
  EXPECT_EQ(st.FlowKey, w.lunch.fullKey) << "the lunch, stored last, is chained last";
  EXPECT_EQ(tree::nodeTag(tree::FindNode(tv, w.g2.key)), QStringLiteral("09:10-10:25 Группа: Б"));
  // The node's tag holds the bare name, while the visible text continues with a bracket after it.
  EXPECT_TRUE(
      tree::FindNode(tv, w.g2.key)->text(0).startsWith(QStringLiteral("09:10-10:25 Группа: Б (")));
  EXPECT_EQ(tree::nodeTag(tree::FindNode(tv, w.d1.key)),
            QStringLiteral("1-й день: 10.05.2015. Время: 09:00-11:45"));
  // The label shows the selected group with its new time, not the row that was chained last.
  EXPECT_EQ(label7->text(), QStringLiteral("09:10-10:25 Группа: Б"));
  // The flows were renumbered from their new times.
  EXPECT_EQ(w.row(Table::SUBFLOWS, w.f2.key).text("SUBFLOW_FULLNAME"),
            QStringLiteral("09:10-10:25 Поток 2"));
}
