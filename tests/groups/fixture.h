/*
 * Puts one event with one day into the database that core::db() returns, and adds group rows to it
 * on request. The database must be set before a Competition is built, because the constructor
 * inserts rows at once. The helpers at the end compare table contents through the same database.
 */
#pragma once

#include <QDate>

#include "core/app.h"
#include "core/mainstate.h"
#include "support/builder.h"
#include "support/printers.h"

namespace grtest {

// Read from the clock, so expected years move with the date: during 2024, yr(2) gives "2022".
inline int year() { return QDate::currentDate().year(); }
inline QString yr(int back) { return QString::number(year() - back); }

// One event with one day (09:00 to 12:00) in the program's database.
struct Competition : support::Builder {
  data::NewRow event, day;

  // The event comes first because the day is inserted under its row.
  Competition() : support::Builder(core::db()) {
    event = Builder::event(QStringLiteral("Кубок"));
    day = Builder::day(event, QStringLiteral("1-й день"),
                       {{"DATE_HOUR_FROM", "09"},
                        {"DATE_MIN_FROM", "00"},
                        {"DATE_HOUR_TO", "12"},
                        {"DATE_MIN_TO", "00"}});
  }

  // A group row holding every field the card writes, as its save writes them.
  data::NewRow group(const QString& name, const data::FieldValues& more,
                     const data::NewRow* onDay = nullptr, const QString& from = "09:00",
                     const QString& to = "10:00") {
    // Times must be "HH:MM" with a leading zero: "09:00" splits into "09" and "00", while "9:00"
    // would give "9:" as the hour.
    data::FieldValues v = {
        {"FLOW_DATE", "05.03.2024"},
        {"FLOW_HOUR_FROM", from.left(2)},
        {"FLOW_MIN_FROM", from.right(2)},
        {"FLOW_HOUR_TO", to.left(2)},
        {"FLOW_MIN_TO", to.right(2)},
        {"FLOW_WA", "0"},
        {"FLOW_VID", ""},
        {"FLOW_SEC", 60},
        {"FLOW_EX", 1},
        {"FLOW_LETTER", ""},
        {"FLOW_PROG", "1"},
        {"FLOW_MAX_D", 20},
        {"FLOW_VERT", 0},
        {"FLOW_STEP_NUM", 0},
        {"FLOW_CATEGORY", ""},
        {"FLOW_AGE_FROM", "2015"},
        {"FLOW_AGE_TO", "2016"},
    };
    for (int i = 1; i <= 6; ++i) v.emplace_back(QStringLiteral("FLOW_V%1").arg(i), -1);
    // Without onDay the group goes under the fixture's own day. For name "A" and the default times
    // the caption is "09:00-10:00 Группа: A".
    return Builder::group(onDay ? *onDay : day,
                          from + "-" + to + QString::fromUtf8(" Группа: ") + name,
                          support::Sport::Rhythmic, support::overlay(v, more));
  }
};

// Every row of a table of the program's database, to compare before and after.
inline std::vector<QVariantList> snapshot(data::Table t) {
  return support::snapshot(core::db(), t);
}
inline QString describeDiff(data::Table t, const std::vector<QVariantList>& a,
                            const std::vector<QVariantList>& b) {
  return support::describeDiff(core::db(), t, a, b);
}

}  // namespace grtest
