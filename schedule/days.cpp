#include "schedule/days.h"

#include <algorithm>

#include "data/records.h"
#include "schedule/timing.h"
#include "tree/treecommands.h"

namespace schedule {

using data::Table;
using data::Where;

namespace {

data::Recordset competitionDayRows(data::Database& db, const QString& eventKey) {
  return db.select(Table::DATES, Where::eq("DATE_PARENT", eventKey) && data::ofKind(Table::DATES, 'D'),
                   QStringLiteral("DATE_N, DATE_ID"));
}

QString eventName(data::Database& db, const QString& eventKey) {
  const auto ev = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey));
  return ev ? ev->text("EVENT_NAME") : QString();
}

void updateEvent(data::Database& db, const QString& eventKey) {
  const EventDates d = eventDates(db, eventKey);
  if (!d.start.isValid()) return;
  tree::UpdateEventDates(db, eventKey, data::dateText(d.start), data::dateText(d.end), eventName(db, eventKey));
}

}  // namespace

int competitionDays(data::Database& db, const QString& eventKey) {
  return int(db.count(Table::DATES, Where::eq("DATE_PARENT", eventKey) && data::ofKind(Table::DATES, 'D')));
}

DayPosition dayPosition(data::Database& db, const QString& eventKey, const QString& dayKey) {
  const auto days = competitionDayRows(db, eventKey);
  const int n = days.recordCount();
  for (int i = 0; i < n; ++i) {
    if (days.at(i).text("DATE_KEY").compare(dayKey, Qt::CaseInsensitive) != 0) continue;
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
  d.start = data::parseDateText(days.at(0).text("DATE_VALUE"));
  d.end = data::parseDateText(days.at(days.recordCount() - 1).text("DATE_VALUE"));
  return d;
}

QString addDay(data::Database& db, const QString& eventKey, bool beforeFirst, int from, int to) {
  data::Transaction tx(db);
  const EventDates ev = eventDates(db, eventKey);
  const QDate today = QDate::currentDate();
  const QDate date = beforeFirst ? (ev.start.isValid() ? ev.start.addDays(-1) : today)
                                 : (ev.end.isValid() ? ev.end.addDays(1) : today);
  const int number = beforeFirst ? 0 : competitionDays(db, eventKey) + 1;
  const QString dateText = data::dateText(date);
  const QString name = tree::MakeDayName(dateText, std::max(number, 1), hourText(from), minuteText(from),
                                         hourText(to), minuteText(to));
  const QString eventFull = data::fullKeyOfNode(db, eventKey);
  const data::NewRow row = data::addTreeRow(db, Table::DATES, 'D', eventFull.isEmpty() ? eventKey : eventFull,
                                            {{"DATE_VALUE", dateText},
                                             {"DATE_NAME", name},
                                             {"DATE_HOUR_FROM", hourText(from)},
                                             {"DATE_MIN_FROM", minuteText(from)},
                                             {"DATE_HOUR_TO", hourText(to)},
                                             {"DATE_MIN_TO", minuteText(to)},
                                             {"DATE_N", number},
                                             {"DATE_PARENT", eventKey}});
  // In front of the first day: the new day is number 0 until the renumbering
  // gives every day its number and consecutive date from the new start.
  if (beforeFirst) tree::RenumberDays(db, eventKey, date);
  updateEvent(db, eventKey);
  tx.commit();
  return row.key;
}

bool ShiftDates(data::Database& db, const QString& eventKey, const QString& dayKey, const QDate& date) {
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey));
  if (!day || !date.isValid()) return false;
  if (data::parseDateText(day->text("DATE_VALUE")) == date) return false;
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
  const QString eventKey = day->text("DATE_PARENT");
  const QString name = tree::MakeDayName(day->text("DATE_VALUE"), int(day->integer("DATE_N")), hourText(from),
                                         minuteText(from), hourText(to), minuteText(to));
  db.update(Table::DATES, day->id(),
            {{"DATE_HOUR_FROM", hourText(from)},
             {"DATE_MIN_FROM", minuteText(from)},
             {"DATE_HOUR_TO", hourText(to)},
             {"DATE_MIN_TO", minuteText(to)},
             {"DATE_NAME", name}});
  const bool shifted = data::kindOf(dayKey) == QLatin1Char('D') && ShiftDates(db, eventKey, dayKey, date);
  tx.commit();
  return shifted;
}

}  // namespace schedule
