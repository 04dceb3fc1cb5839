/*
 * Collects the start times a card can offer and works out the start to save for the one picked.
 * Both lists begin with the parent's own start and go on with the ends of its direct children,
 * through one helper that drops unreadable times and repeats.
 */
#include "schedule/startlist.h"

#include <algorithm>

#include "data/fields.h"
#include "data/records.h"
#include "schedule/timing.h"

namespace schedule {

using data::Table;
using data::Where;

namespace {

// Repeats are checked against the whole list, including the start already in it. The comparison is
// in minutes, so 9:00 and 09:00 count as one time.
void addEnds(QList<int>& out, data::Recordset rows, const char* hour, const char* minute) {
  for (const data::Row& r : rows)
    if (auto e = toMinutes(r.text(hour), r.text(minute)); e && !out.contains(*e)) out << *e;
}

}  // namespace

// An unreadable day start is left out, and the list then begins with the first end; an unknown day
// gives an empty list.
QList<int> dayStartTimes(data::Database& db, const QString& dayKey) {
  QList<int> out;
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey));
  if (!day) return out;
  if (auto s = toMinutes(day->text(fld::DATE_HOUR_FROM), day->text(fld::DATE_MIN_FROM))) out << *s;
  addEnds(
      out,
      db.select(Table::FLOWS, Where::eq(fld::FLOW_PARENT, dayKey),
                QStringLiteral("FLOW_FULLNAME, FLOW_ID"), {fld::FLOW_HOUR_TO, fld::FLOW_MIN_TO}),
      fld::FLOW_HOUR_TO, fld::FLOW_MIN_TO);
  return out;
}

QList<int> groupStartTimes(data::Database& db, const QString& groupKey) {
  QList<int> out;
  const auto grp = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
  if (!grp) return out;
  if (auto s = toMinutes(grp->text(fld::FLOW_HOUR_FROM), grp->text(fld::FLOW_MIN_FROM))) out << *s;
  addEnds(out,
          db.select(Table::SUBFLOWS, Where::eq(fld::SUBFLOW_PARENT, groupKey),
                    QStringLiteral("SUBFLOW_FULLNAME, SUBFLOW_ID"),
                    {fld::SUBFLOW_HOUR_TO, fld::SUBFLOW_MIN_TO}),
          fld::SUBFLOW_HOUR_TO, fld::SUBFLOW_MIN_TO);
  return out;
}

// Each pair of comparisons yields 1, 0 or -1. With refPos 1, picking 600 at position 3 gives 605,
// at position 0 it gives 595, and at position 1 it stays 600.
int fiveMinuteShift(int entryTime, int ownStart, int refPos, int pos) {
  int t = entryTime;
  // Without the row's own entry (times edited with the recomputation off),
  // the picked time against the row's own start tells later from earlier.
  const int dir = pos < 0       ? 0
                  : refPos >= 0 ? (pos > refPos) - (pos < refPos)
                                : (entryTime > ownStart) - (entryTime < ownStart);
  t += 5 * dir;
  // An earlier pick at 0 stays 0, and a later one at 1439 stays 1439 rather than passing midnight.
  return std::clamp(t, 0, 24 * 60 - 1);
}

}  // namespace schedule
