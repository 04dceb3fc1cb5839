#pragma once

#include <QDate>
#include <ostream>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/records.h"
#include "testutil.h"

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace grtest {

inline int year() { return QDate::currentDate().year(); }
inline QString yr(int back) { return QString::number(year() - back); }

// One event with one day (09:00 to 12:00) in the program's database.
struct Competition {
  data::NewRow event, day;

  Competition() {
    data::Database& db = core::db();
    event = data::addTreeRow(db, data::Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", "Кубок"}});
    day = data::addTreeRow(db, data::Table::DATES, 'D', event.fullKey,
                           {{"DATE_NAME", "1-й день"}, {"DATE_HOUR_FROM", "09"}, {"DATE_MIN_FROM", "00"},
                            {"DATE_HOUR_TO", "12"}, {"DATE_MIN_TO", "00"}});
  }

  // A group row holding every field the card writes, as its save writes them.
  data::NewRow group(const QString& name, data::FieldValues more, const data::NewRow* onDay = nullptr,
                     const QString& from = "09:00", const QString& to = "10:00") {
    data::FieldValues v = {
        {"FLOW_FULLNAME", from + "-" + to + QString::fromUtf8(" Группа: ") + name},
        {"FLOW_DATE", "05.03.2024"},
        {"FLOW_HOUR_FROM", from.left(2)}, {"FLOW_MIN_FROM", from.right(2)},
        {"FLOW_HOUR_TO", to.left(2)},     {"FLOW_MIN_TO", to.right(2)},
        {"FLOW_GROUP", 0},                {"FLOW_WA", "0"},
        {"FLOW_VID", ""},                 {"FLOW_SEC", 60},
        {"FLOW_EX", 1},                   {"FLOW_LETTER", ""},
        {"FLOW_PROG", "1"},               {"FLOW_MAX_D", 20},
        {"FLOW_VERT", 0},                 {"FLOW_STEP_NUM", 0},
        {"FLOW_CATEGORY", ""},            {"FLOW_AGE_FROM", "2015"},
        {"FLOW_AGE_TO", "2016"},
        {"FLOW_OFP", false}, {"FLOW_EST", false}, {"FLOW_AER", false},
        {"FLOW_MAN", false}, {"FLOW_KAT", false}, {"FLOW_ART", false},
    };
    for (int i = 1; i <= 6; ++i) v.emplace_back(QStringLiteral("FLOW_V%1").arg(i), -1);
    // Later values replace the defaults.
    for (auto& m : more) {
      bool found = false;
      for (auto& d : v)
        if (d.first == m.first) {
          d.second = m.second;
          found = true;
        }
      if (!found) v.push_back(m);
    }
    return data::addTreeRow(core::db(), data::Table::FLOWS, 'F', (onDay ? *onDay : day).fullKey, v);
  }
  data::NewRow flow(const data::NewRow& grp, const QString& name) {
    return data::addTreeRow(core::db(), data::Table::SUBFLOWS, 'S', grp.fullKey,
                            {{"SUBFLOW_NAME", name}, {"SUBFLOW_FULLNAME", name}});
  }
  data::NewRow girl(const data::NewRow& fl, const QString& name, int startN, data::FieldValues more = {}) {
    more.emplace_back("GIRL_NAME", name);
    more.emplace_back("GIRL_START_N", startN);
    more.emplace_back("GIRL_PERFORM", true);
    return data::addTreeRow(core::db(), data::Table::GIRLS, 'G', fl.fullKey, more);
  }
};

// Every row of a table, field by field, to compare before and after.
inline std::vector<QVariantList> snapshot(data::Table t) {
  std::vector<QVariantList> out;
  for (const data::Row& r : core::db().select(t, data::Where(), QStringLiteral("1"))) {
    QVariantList l;
    for (int i = 0; i < r.columnCount(); ++i) l << r.value(i);
    out.push_back(l);
  }
  return out;
}

inline QString describeDiff(data::Table t, const std::vector<QVariantList>& a, const std::vector<QVariantList>& b) {
  if (a.size() != b.size()) return QStringLiteral("row count");
  const data::Row first = *core::db().first(t);
  for (size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < a[i].size(); ++c)
      if (a[i][c] != b[i][c])
        return first.columnName(c) + ": " + a[i][c].toString() + " -> " + b[i][c].toString();
  return QString();
}

}  // namespace grtest
