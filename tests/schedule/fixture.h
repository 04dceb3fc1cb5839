/*
 * Builds small schedules in a database for the tests: an event, its days, groups and day-level
 * items, the members inside a group, and the entries inside a flow. Each helper turns readable
 * hh:mm texts into the separate hour and minute columns and composes the matching display name,
 * then leaves the insert to Builder. The returned NewRow carries the keys that the next level down
 * needs, so rows are created from the event downwards. A stored time can be read back as one
 * string to compare with an expected range.
 */
#pragma once

#include <memory>

#include "support/builder.h"
#include "support/printers.h"

// A small event in an in-memory database, with the times the schedule reads.
struct SchedFixture : support::Builder {
  // Initialised before the members of derived fixtures, whose own initialisers already insert
  // rows.
  data::Database* db = &database();

  data::NewRow event(const QString& name = QStringLiteral("Кубок"),
                     const QString& start = QStringLiteral("10.05.2015"),
                     const QString& end = QStringLiteral("10.05.2015")) {
    // The helper's name hides Builder's event, so the qualified call is needed to reach the base
    // version; day, group and brake do the same.
    return Builder::event(name, {{"EVENT_START", start}, {"EVENT_END", end}});
  }
  data::NewRow day(const data::NewRow& ev, int n, const QString& date,
                   const QString& from = QStringLiteral("09"),
                   const QString& fromMin = QStringLiteral("00"), QChar letter = 'D') {
    // The first arg call fills %1, the second fills %2 to %4 in one pass, and both uses of %3 and
    // %4 are replaced. A new day therefore has zero length, such as 09:00-09:00.
    return Builder::day(
        ev, QStringLiteral("%1-й день: %2. Время: %3:%4-%3:%4").arg(n).arg(date, from, fromMin),
        {{"DATE_N", n},
         {"DATE_VALUE", date},
         {"DATE_HOUR_FROM", from},
         {"DATE_MIN_FROM", fromMin},
         {"DATE_HOUR_TO", from},
         {"DATE_MIN_TO", fromMin}},
        letter);
  }
  // A group stored at hh:mm-hh2:mm2 with `ex` performances of `sec` seconds.
  data::NewRow group(const data::NewRow& day, const QString& name, const QString& from,
                     const QString& to, int ex = 1, int sec = 90, data::FieldValues more = {}) {
    // The times must be two-digit hh:mm: left(2) of "9:00" would store "9:" as the hour.
    return Builder::group(day, from + QLatin1Char('-') + to + QStringLiteral(" Группа: ") + name,
                          support::overlay({{"FLOW_HOUR_FROM", from.left(2)},
                                            {"FLOW_MIN_FROM", from.right(2)},
                                            {"FLOW_HOUR_TO", to.left(2)},
                                            {"FLOW_MIN_TO", to.right(2)},
                                            {"FLOW_EX", ex},
                                            {"FLOW_SEC", sec},
                                            {"FLOW_DATE", QString()}},
                                           more));
  }
  // A day-level item.
  data::NewRow brake(const data::NewRow& day, const QString& name, const QString& from,
                     const QString& to, int type = 2) {
    return Builder::brake(
        day, name,
        {{"FLOW_FULLNAME", from + QLatin1Char('-') + to + QLatin1Char(' ') + name},
         {"BRAKE_TYPE", type},
         {"FLOW_HOUR_FROM", from.left(2)},
         {"FLOW_MIN_FROM", from.right(2)},
         {"FLOW_HOUR_TO", to.left(2)},
         {"FLOW_MIN_TO", to.right(2)}});
  }
  // A flow ('S') or a group-level item ('K').
  data::NewRow member(const data::NewRow& grp, QChar kind, const QString& from, const QString& to,
                      const QString& name = QStringLiteral("Поток 1")) {
    data::FieldValues v{
        {"SUBFLOW_FULLNAME", from + QLatin1Char('-') + to + QLatin1Char(' ') + name},
        {"SUBFLOW_HOUR_FROM", from.left(2)},
        {"SUBFLOW_MIN_FROM", from.right(2)},
        {"SUBFLOW_HOUR_TO", to.left(2)},
        {"SUBFLOW_MIN_TO", to.right(2)}};
    // Only a group-level item gets the brake columns; a flow leaves them unset.
    if (kind == QLatin1Char('K')) {
      v.emplace_back("SUB_BRAKE_NAME", name);
      v.emplace_back("SUB_BRAKE_TYPE", 2);
    }
    return flow(grp, name, v, kind);
  }
  void girls(const data::NewRow& fl, int performing, int notPerforming = 0) {
    // Performing entries come first: girls(fl, 5, 2) adds seven rows, and those with i from 0 to 4
    // have GIRL_PERFORM set.
    for (int i = 0; i < performing + notPerforming; ++i)
      girl(fl, QStringLiteral("Участница %1").arg(i), i + 1, {{"GIRL_PERFORM", i < performing}});
  }
  // Joins the column texts exactly as stored, without padding, so an hour saved as "9" would not
  // match an expected "09". Tables other than SUBFLOWS and DATES are read with the FLOW_ prefix.
  QString times(data::Table t, const QString& key) {
    const data::Row r = row(t, key);
    const QString p = t == data::Table::SUBFLOWS ? QStringLiteral("SUBFLOW_")
                      : t == data::Table::DATES  ? QStringLiteral("DATE_")
                                                 : QStringLiteral("FLOW_");
    return r.text(p + "HOUR_FROM") + ':' + r.text(p + "MIN_FROM") + '-' + r.text(p + "HOUR_TO") +
           ':' + r.text(p + "MIN_TO");
  }
};
