#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The days of an event: adding a day before the first or after the last,
// and moving the whole event when the first, last or only day gets another
// date. Names and numbering go through the tree's day helpers (MakeDayName,
// RenumberDays, UpdateEventDates), which the day deletion uses too. Which
// day is first or last is decided by DATE_N among competition days (D):
// a results day never counts.
namespace schedule {

enum class DayPosition { Only, First, Last, Middle, Missing };
DayPosition dayPosition(data::Database& db, const QString& eventKey, const QString& dayKey);
// Number of competition days of the event.
int competitionDays(data::Database& db, const QString& eventKey);

struct EventDates {
  QDate start, end;  // invalid when the event has no competition day
};
// First and last date of the competition days, by DATE_N.
EventDates eventDates(data::Database& db, const QString& eventKey);

// Adds a competition day the day before the first (`beforeFirst`) or the
// day after the last one, with start `from` and end `to` (minutes); the
// days are renumbered and the event's dates and full name follow. One
// transaction. Returns the new day's node key.
QString addDay(data::Database& db, const QString& eventKey, bool beforeFirst, int from, int to);

// Writes the day's times and name; when `date` differs from the stored date
// of the first, last or only day, every day takes the consecutive date from
// the event's new start (ShiftDates). A middle day keeps its date. One
// transaction. Returns true when the dates shifted.
bool saveDay(data::Database& db, const QString& dayKey, const QDate& date, int from, int to);

// ShiftDates alone: day `dayKey` goes to `date`, the others follow. False
// (nothing written) for a middle day or an unchanged date.
bool ShiftDates(data::Database& db, const QString& eventKey, const QString& dayKey,
                const QDate& date);

}  // namespace schedule
