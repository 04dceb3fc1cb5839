/*
 * Pins the rules for fitting one item into a day's schedule: how a picked list entry turns into a
 * new start, which start times are offered, and whether the item still ends before midnight. Times
 * travel as minutes since midnight, while the rows store hours and minutes as separate text
 * columns. CheckTiming is more than a question, since an accepted call can also write a new day
 * start or push another row by a minute. That is why the tests read the rows back after calling
 * it.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "schedule/brake.h"
#include "schedule/startlist.h"

using namespace schedule;
using data::Table;

// Entries 09:00, 09:30, 10:00, 10:30; the row's own entry is 09:30 (position 1).
TEST(StartList, FiveMinuteShift) {
  // Position decides, not time: 10:00 picked at position 0 goes back to 09:55 although the own
  // start is 09:30. Results stay within the day, so 00:00 does not go negative and 23:55 stops at
  // 23:59.
  struct Case {
    int entry, pos, want;
  } cases[] = {{10 * 60, 2, 10 * 60 + 5},      {9 * 60, 0, 8 * 60 + 55},
               {9 * 60 + 30, 1, 9 * 60 + 30},  {10 * 60 + 55, 3, 11 * 60},
               {10 * 60, 0, 9 * 60 + 55},      {0, 0, 0},
               {23 * 60 + 55, 3, 23 * 60 + 59}};
  for (const Case& c : cases)
    EXPECT_EQ(fiveMinuteShift(c.entry, 9 * 60 + 30, 1, c.pos), c.want)
        << c.entry << " at " << c.pos;
  // No own entry: the picked time against the row's own start decides.
  EXPECT_EQ(fiveMinuteShift(10 * 60, 9 * 60 + 35, -1, 2), 10 * 60 + 5);
  EXPECT_EQ(fiveMinuteShift(9 * 60, 9 * 60 + 35, -1, 0), 8 * 60 + 55);
  // With nothing picked (position -1) the time comes back unchanged.
  EXPECT_EQ(fiveMinuteShift(9 * 60, 9 * 60 + 35, 1, -1), 9 * 60);
}

TEST(StartList, DayAndGroupListsOfferDistinctEnds) {
  SchedFixture f;
  const auto ev = f.event();
  const auto d = f.day(ev, 1, QStringLiteral("10.05.2015"));
  const auto g = f.group(d, QStringLiteral("А"), QStringLiteral("09:00"), QStringLiteral("09:30"));
  f.brake(d, QStringLiteral("Обед"), QStringLiteral("09:30"), QStringLiteral("09:30"));
  f.member(g, 'S', QStringLiteral("09:00"), QStringLiteral("09:00"));
  f.member(g, 'K', QStringLiteral("09:00"), QStringLiteral("09:20"));
  // The group and the brake both end at 09:30, yet 570 appears once.
  EXPECT_EQ(dayStartTimes(*f.db, d.key), (QList<int>{540, 570}));
  EXPECT_EQ(groupStartTimes(*f.db, g.key), (QList<int>{540, 560}));
}

TEST(CheckTiming, TheDayMustEndBeforeMidnight) {
  SchedFixture f;
  const auto ev = f.event();
  const auto d = f.day(ev, 1, QStringLiteral("10.05.2015"));
  f.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, d.key),
                    {{"DATE_HOUR_TO", "23"}, {"DATE_MIN_TO", "45"}});
  // The projected end is the day's stored end plus the duration: 23:45 + 15 gives 24:00, while 10
  // gives 23:55.
  TimingInput in{d.key, {}, false, 10 * 60, 15, 0};
  EXPECT_FALSE(CheckTiming(*f.db, in)) << "24:00 itself is refused";
  in.duration = 10;
  EXPECT_TRUE(CheckTiming(*f.db, in));
  // An edit counts only the change of its duration.
  in = {d.key, QStringLiteral("x"), false, 10 * 60, 30, 20};
  EXPECT_TRUE(CheckTiming(*f.db, in));
  // Now 30 - 15 adds 15 minutes and reaches 24:00; with 20 at load the change was only 10.
  in.durationAtLoad = 15;
  EXPECT_FALSE(CheckTiming(*f.db, in));
  // Starting before the day shortens the projected end by as much.
  in = {d.key, {}, false, 8 * 60, 60, 0};
  // Starting an hour before 09:00 cancels the 60 minutes, so the end stays 23:45. The accepted
  // call also stores 08:00 as the day's start.
  EXPECT_TRUE(CheckTiming(*f.db, in));
  EXPECT_EQ(f.times(Table::DATES, d.key), QStringLiteral("08:00-23:45"));
}

TEST(CheckTiming, TheRowAtTheSameStartMovesOneMinuteIntoTheNextHour) {
  SchedFixture f;
  const auto ev = f.event();
  const auto d = f.day(ev, 1, QStringLiteral("10.05.2015"));
  const auto g = f.group(d, QStringLiteral("А"), QStringLiteral("10:59"), QStringLiteral("11:30"));
  const auto own =
      f.brake(d, QStringLiteral("Обед"), QStringLiteral("10:59"), QStringLiteral("11:10"));
  // The item's own row is never moved, the other is, with the carry.
  EXPECT_TRUE(CheckTiming(*f.db, {d.key, own.key, false, 10 * 60 + 59, 10, 10}));
  // Only the start moves; the end stays at 11:30, so the group loses a minute.
  EXPECT_EQ(f.times(Table::FLOWS, g.key), QStringLiteral("11:00-11:30"));
  EXPECT_EQ(f.times(Table::FLOWS, own.key), QStringLiteral("10:59-11:10"));
  // Group level: nothing is moved.
  EXPECT_TRUE(CheckTiming(*f.db, {d.key, {}, true, 11 * 60, 10, 0}));
  EXPECT_EQ(f.times(Table::FLOWS, g.key), QStringLiteral("11:00-11:30"));
}

TEST(CheckTiming, TheBuilderIsNeverRefusedAndGetsTheDaysFullKey) {
  SchedFixture f;
  const auto ev = f.event();
  const auto d = f.day(ev, 1, QStringLiteral("10.05.2015"));
  f.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, d.key),
                    {{"DATE_HOUR_TO", "23"}, {"DATE_MIN_TO", "50"}});
  const auto g = f.group(d, QStringLiteral("А"), QStringLiteral("09:00"), QStringLiteral("23:50"));
  TimingInput in{d.key, {}, false, 9 * 60, 120, 0};
  // 23:50 + 120 would run past midnight. Without the end test it is accepted, but a row at the
  // same start is still moved.
  in.endTest = false;
  QString full;
  EXPECT_TRUE(CheckTiming(*f.db, in, &full));
  EXPECT_EQ(full, d.fullKey);
  EXPECT_EQ(f.times(Table::FLOWS, g.key), QStringLiteral("09:01-23:50"))
      << "the group at the day's start makes room";
  EXPECT_EQ(f.times(Table::DATES, d.key), QStringLiteral("09:00-23:50"));
  EXPECT_FALSE(CheckTiming(*f.db, {QStringLiteral("nope"), {}, false, 0, 0, 0}));
}

TEST(Brake, TypesAndPictures) {
  EXPECT_EQ(brakeTypeText(1), QStringLiteral("Открытие"));
  EXPECT_EQ(brakeTypeText(11), QStringLiteral("N смена"));
  EXPECT_EQ(brakeTypePicture(10), 41);
  EXPECT_TRUE(brakeTypeText(12).isEmpty());
}
