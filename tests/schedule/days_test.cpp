/*
 * Checks how competition days are ordered, added, moved and saved, and how the event row follows
 * them. A day's place comes from its DATE_N, and adding or shifting a day keeps the dates
 * consecutive. Each such change also reaches derived text: day names, the event's start and end,
 * and its full name. Results days share the table but stay outside the numbering and the date
 * shifts.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "schedule/days.h"
#include "tree/treecommands.h"

using namespace schedule;
using data::Table;

// Member initialisers run in declaration order, so the event must stay above its days and d1 above
// the group, because each row needs its parent's keys.
struct ThreeDays : SchedFixture {
  data::NewRow ev =
      event(QStringLiteral("Кубок"), QStringLiteral("10.05.2015"), QStringLiteral("12.05.2015"));
  data::NewRow d1 = day(ev, 1, QStringLiteral("10.05.2015"));
  data::NewRow d2 = day(ev, 2, QStringLiteral("11.05.2015"), QStringLiteral("10"));
  data::NewRow d3 = day(ev, 3, QStringLiteral("12.05.2015"));
  // A results day: no competition day, never first or last.
  data::NewRow res =
      day(ev, 0, QStringLiteral("20.05.2015"), QStringLiteral("09"), QStringLiteral("00"), 'V');
  data::NewRow g = group(d1, QStringLiteral("А"), QStringLiteral("09:00"), QStringLiteral("09:30"));
  QString value(const data::NewRow& d) { return row(Table::DATES, d.key).text("DATE_VALUE"); }
  QString ev_(const char* f) { return row(Table::EVENTS, ev.key).text(f); }
};

TEST(Days, PositionsByDayNumberAmongCompetitionDays) {
  ThreeDays f;
  EXPECT_EQ(dayPosition(*f.db, f.ev.key, f.d1.key), DayPosition::First);
  EXPECT_EQ(dayPosition(*f.db, f.ev.key, f.d2.key), DayPosition::Middle);
  EXPECT_EQ(dayPosition(*f.db, f.ev.key, f.d3.key), DayPosition::Last);
  EXPECT_EQ(dayPosition(*f.db, f.ev.key, f.res.key), DayPosition::Missing);
  // The event has four day rows, but the results day is not counted.
  EXPECT_EQ(competitionDays(*f.db, f.ev.key), 3);
}

TEST(Days, AddAfterTheLastDay) {
  ThreeDays f;
  // The new day takes number 4 and the date after 12.05. Had the results day on 20.05 counted as
  // last, the date would be 21.05.
  const QString key = addDay(*f.db, f.ev.key, false, 9 * 60, 9 * 60);
  const data::Row r = f.row(Table::DATES, key);
  EXPECT_EQ(r.integer("DATE_N"), 4);
  EXPECT_EQ(r.text("DATE_VALUE"), QStringLiteral("13.05.2015"));
  EXPECT_EQ(r.text("DATE_NAME"), QStringLiteral("4-й день: 13.05.2015. Время: 09:00-09:00"));
  EXPECT_EQ(key, QString::number(r.id()) + 'D');
  EXPECT_EQ(r.text("DATE_FULLKEY"), f.ev.key + '.' + key);
  EXPECT_EQ(f.ev_("EVENT_START"), QStringLiteral("10.05.2015"));
  EXPECT_EQ(f.ev_("EVENT_END"), QStringLiteral("13.05.2015"));
  EXPECT_EQ(f.ev_("EVENT_FULLNAME"), QStringLiteral("2015.05.10-2015.05.13, Кубок"));
  EXPECT_EQ(f.value(f.d3), QStringLiteral("12.05.2015"));
}

TEST(Days, AddBeforeTheFirstDayRenumbers) {
  ThreeDays f;
  // Existing days move up by one number and get new names, but keep their dates; the new day takes
  // the date before the old first one.
  const QString key = addDay(*f.db, f.ev.key, true, 8 * 60, 8 * 60);
  EXPECT_EQ(f.row(Table::DATES, key).integer("DATE_N"), 1);
  EXPECT_EQ(f.row(Table::DATES, key).text("DATE_VALUE"), QStringLiteral("09.05.2015"));
  EXPECT_EQ(f.row(Table::DATES, f.d1.key).integer("DATE_N"), 2);
  EXPECT_EQ(f.row(Table::DATES, f.d3.key).text("DATE_NAME"),
            QStringLiteral("4-й день: 12.05.2015. Время: 09:00-09:00"));
  EXPECT_EQ(f.value(f.d1), QStringLiteral("10.05.2015"));
  EXPECT_EQ(f.ev_("EVENT_START"), QStringLiteral("09.05.2015"));
  EXPECT_EQ(f.row(Table::DATES, f.res.key).integer("DATE_N"), 0);
}

TEST(Days, ShiftingTheFirstLastOrOnlyDayMovesTheEvent) {
  {
    ThreeDays f;
    // The first day moves by 22 days, from 10.05 to 01.06, and the others follow by the same
    // offset: 11.05 becomes 02.06.
    EXPECT_TRUE(ShiftDates(*f.db, f.ev.key, f.d1.key, QDate(2015, 6, 1)));
    EXPECT_EQ(f.value(f.d2), QStringLiteral("02.06.2015"));
    EXPECT_EQ(f.value(f.d3), QStringLiteral("03.06.2015"));
    // The fixture leaves FLOW_DATE empty, so this value can only come from the shift.
    EXPECT_EQ(f.row(Table::FLOWS, f.g.key).text("FLOW_DATE"), QStringLiteral("01.06.2015"));
    EXPECT_EQ(f.ev_("EVENT_FULLNAME"), QStringLiteral("2015.06.01-2015.06.03, Кубок"));
    EXPECT_EQ(f.value(f.res), QStringLiteral("20.05.2015"));
  }
  {
    ThreeDays f;
    // Moving the last day works backwards with the same offset: 12.05 to 03.06 puts the first day
    // on 01.06.
    EXPECT_TRUE(ShiftDates(*f.db, f.ev.key, f.d3.key, QDate(2015, 6, 3)));
    EXPECT_EQ(f.value(f.d1), QStringLiteral("01.06.2015"));
    EXPECT_EQ(f.ev_("EVENT_START"), QStringLiteral("01.06.2015"));
    EXPECT_EQ(f.ev_("EVENT_END"), QStringLiteral("03.06.2015"));
  }
  {
    ThreeDays f;
    // A middle day cannot move because its neighbours fix its date. Giving the first day the date
    // it already has is no move either, so both calls return false.
    EXPECT_FALSE(ShiftDates(*f.db, f.ev.key, f.d2.key, QDate(2015, 6, 3)));
    EXPECT_FALSE(ShiftDates(*f.db, f.ev.key, f.d1.key, QDate(2015, 5, 10)));
    EXPECT_EQ(f.value(f.d2), QStringLiteral("11.05.2015"));
  }
  {
    SchedFixture f;
    // The long name forces a cut: the 12 characters of "2015.07.04, " plus 78 of the name make 90,
    // and then the dots follow. A one-day event shows a single date, not a range.
    const auto ev = f.event(QString(120, QLatin1Char('x')));
    const auto only = f.day(ev, 1, QStringLiteral("10.05.2015"));
    EXPECT_TRUE(saveDay(*f.db, only.key, QDate(2015, 7, 4), 10 * 60, 10 * 60 + 30));
    const data::Row e = f.row(Table::EVENTS, ev.key);
    EXPECT_EQ(e.text("EVENT_START"), QStringLiteral("04.07.2015"));
    EXPECT_EQ(e.text("EVENT_END"), QStringLiteral("04.07.2015"));
    EXPECT_EQ(e.text("EVENT_FULLNAME"),
              QStringLiteral("2015.07.04, ") + QString(78, 'x') + QStringLiteral("..."));
    EXPECT_EQ(f.row(Table::DATES, only.key).text("DATE_NAME"),
              QStringLiteral("1-й день: 04.07.2015. Время: 10:00-10:30"));
  }
}

TEST(Days, SavingAMiddleDayWritesOnlyItsTimes) {
  ThreeDays f;
  // False here means that the date did not move, not that saving failed: the new times and the
  // day's name are still written.
  EXPECT_FALSE(saveDay(*f.db, f.d2.key, QDate(2015, 8, 1), 11 * 60, 12 * 60));
  EXPECT_EQ(f.times(Table::DATES, f.d2.key), QStringLiteral("11:00-12:00"));
  EXPECT_EQ(f.row(Table::DATES, f.d2.key).text("DATE_NAME"),
            QStringLiteral("2-й день: 11.05.2015. Время: 11:00-12:00"));
  EXPECT_EQ(f.value(f.d1), QStringLiteral("10.05.2015"));
}
