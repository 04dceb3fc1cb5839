#pragma once

#include <QList>
#include <QString>

namespace data {
class Database;
}

// The start-time lists of the schedule cards: the start of the day (or
// group) and then the distinct ends of its rows, in the order of their
// names, which begin with their times.
namespace schedule {

// Day: its start and the ends of its groups and day-level items.
QList<int> dayStartTimes(data::Database& db, const QString& dayKey);
// Group: its start and the ends of its flows and group-level items.
QList<int> groupStartTimes(data::Database& db, const QString& groupKey);

// The start a card saves for the entry `entryTime` picked at position `pos`
// of a list whose entry at `refPos` was the row's own: five minutes later
// for a later entry (just after the row beginning there), five earlier for
// an earlier one, unchanged otherwise. In minutes, so it carries into the
// hour; kept inside the day. With no own entry (refPos -1) the picked time
// is compared with `ownStart`. `pos` -1: nothing picked, no shift.
int fiveMinuteShift(int entryTime, int ownStart, int refPos, int pos);

}  // namespace schedule
