/*
 * Adds competition days to an event and moves its dates, keeping the event's own dates in step
 * with its days. dayPosition and eventDates both read through competitionDayRows, so they agree on
 * which day is first and last. addDay and ShiftDates work in the same order: change or renumber
 * the day rows, then read them back to update the event. saveDay writes times and name itself and
 * leaves a date change to ShiftDates, which moves the whole event.
 */
#include "schedule/days.h"

#include <algorithm>

#include "data/fields.h"
#include "data/records.h"
#include "schedule/timing.h"
#include "tree/treecommands.h"

namespace schedule {

using data::Table;
using data::Where;

namespace {

// DATE_ID settles the order of days that share a DATE_N. The parent and kind filter must stay the
// same as in competitionDays, because ShiftDates combines that count with a position found here.
data::Recordset competitionDayRows(data::Database& db, const QString& eventKey) {
  return db.select(Table::DATES,
                   Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'D'),
                   QStringLiteral("DATE_N, DATE_ID"));
}

QString eventName(data::Database& db, const QString& eventKey) {
  const auto ev = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey));
  return ev ? ev->text(fld::EVENT_NAME) : QString();
}

// Reads the dates from the day rows, so it must run after they are written. An event without a
// valid first date keeps what it has.
void updateEvent(data::Database& db, const QString& eventKey) {
  const EventDates d = eventDates(db, eventKey);
  if (!d.start.isValid()) return;
  tree::UpdateEventDates(db, eventKey, data::dateText(d.start), data::dateText(d.end),
                         eventName(db, eventKey));
}

}  // namespace

int competitionDays(data::Database& db, const QString& eventKey) {
  return int(db.count(Table::DATES,
                      Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'D')));
}

// Compares keys without regard to case. The single-day test comes before the others, since a lone
// day is both first and last. A results day is not among the rows and gives Missing.
DayPosition dayPosition(data::Database& db, const QString& eventKey, const QString& dayKey) {
  const auto days = competitionDayRows(db, eventKey);
  const int n = days.recordCount();
  for (int i = 0; i < n; ++i) {
    if (days.at(i).text(fld::DATE_KEY).compare(dayKey, Qt::CaseInsensitive) != 0) continue;
    if (n == 1) return DayPosition::Only;
    if (i == 0) return DayPosition::First;
    if (i == n - 1) return DayPosition::Last;
    return DayPosition::Middle;
  }
  return DayPosition::Missing;
}

EventDates eventDates(data::Database& db, const QString& eventKey) {
  const auto days = competitionDayRows(db, eventKey);
  EventDates d;
  if (days.empty()) return d;
  d.start = data::parseDateText(days.at(0).text(fld::DATE_VALUE));
  d.end = data::parseDateText(days.at(days.recordCount() - 1).text(fld::DATE_VALUE));
  return d;
}

QString addDay(data::Database& db, const QString& eventKey, bool beforeFirst, int from, int to) {
  data::Transaction tx(db);
  const EventDates ev = eventDates(db, eventKey);
  const QDate today = QDate::currentDate();
  const QDate date = beforeFirst ? (ev.start.isValid() ? ev.start.addDays(-1) : today)
                                 : (ev.end.isValid() ? ev.end.addDays(1) : today);
  // With three days, a day added at the end gets number 4.
  const int number = beforeFirst ? 0 : competitionDays(db, eventKey) + 1;
  const QString dateText = data::dateText(date);
  // The name never shows day 0: a day put in front is named as day 1 while its row holds 0.
  const QString name = tree::MakeDayName(dateText, std::max(number, 1), hourText(from),
                                         minuteText(from), hourText(to), minuteText(to));
  const QString eventFull = data::fullKeyOfNode(db, eventKey);
  const data::NewRow row =
      data::addTreeRow(db, Table::DATES, 'D', eventFull.isEmpty() ? eventKey : eventFull,
                       {{fld::DATE_VALUE, dateText},
                        {fld::DATE_NAME, name},
                        {fld::DATE_HOUR_FROM, hourText(from)},
                        {fld::DATE_MIN_FROM, minuteText(from)},
                        {fld::DATE_HOUR_TO, hourText(to)},
                        {fld::DATE_MIN_TO, minuteText(to)},
                        {fld::DATE_N, number},
                        {fld::DATE_PARENT, eventKey}});
  // In front of the first day: the new day is number 0 until the renumbering
  // gives every day its number and consecutive date from the new start.
  if (beforeFirst) tree::RenumberDays(db, eventKey, date);
  updateEvent(db, eventKey);
  tx.commit();
  return row.key;
}

// Turns the day's new date into a new start for the event. When the last of three days goes to the
// 12th, the start is 12 - (3 - 1), the 10th.
bool ShiftDates(data::Database& db, const QString& eventKey, const QString& dayKey,
                const QDate& date) {
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey));
  if (!day || !date.isValid()) return false;
  if (data::parseDateText(day->text(fld::DATE_VALUE)) == date) return false;
  const int c = competitionDays(db, eventKey);
  QDate start;
  switch (dayPosition(db, eventKey, dayKey)) {
    case DayPosition::Only:
    case DayPosition::First: start = date; break;
    case DayPosition::Last: start = date.addDays(-(c - 1)); break;
    default: return false;
  }
  data::Transaction tx(db);
  tree::RenumberDays(db, eventKey, start);
  updateEvent(db, eventKey);
  tx.commit();
  return true;
}

bool saveDay(data::Database& db, const QString& dayKey, const QDate& date, int from, int to) {
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey));
  if (!day) return false;
  data::Transaction tx(db);
  const QString eventKey = day->text(fld::DATE_PARENT);
  // The name takes the stored date, since `date` has an effect only through ShiftDates below.
  const QString name =
      tree::MakeDayName(day->text(fld::DATE_VALUE), int(day->integer(fld::DATE_N)), hourText(from),
                        minuteText(from), hourText(to), minuteText(to));
  db.update(Table::DATES, day->id(),
            {{fld::DATE_HOUR_FROM, hourText(from)},
             {fld::DATE_MIN_FROM, minuteText(from)},
             {fld::DATE_HOUR_TO, hourText(to)},
             {fld::DATE_MIN_TO, minuteText(to)},
             {fld::DATE_NAME, name}});
  // The kind test comes first, so a results day keeps its date but still gets its times and name.
  // False therefore means only that no dates moved, also when the row was not found.
  const bool shifted =
      data::kindOf(dayKey) == QLatin1Char('D') && ShiftDates(db, eventKey, dayKey, date);
  tx.commit();
  return shifted;
}

}  // namespace schedule
