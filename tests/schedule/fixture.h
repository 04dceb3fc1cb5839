#pragma once

#include <memory>
#include <ostream>

#include "data/records.h"
#include "testutil.h"

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// A small event in an in-memory database, built through the record API.
struct SchedFixture {
  std::unique_ptr<data::Database> db = data::Database::createInMemory();

  data::NewRow event(const QString& name = QStringLiteral("Кубок"), const QString& start = QStringLiteral("10.05.2015"),
                     const QString& end = QStringLiteral("10.05.2015")) {
    return data::addTreeRow(*db, data::Table::EVENTS, 'R', QString(),
                            {{"EVENT_NAME", name},
                             {"EVENT_FULLNAME", name},
                             {"EVENT_START", start},
                             {"EVENT_END", end}});
  }
  data::NewRow day(const data::NewRow& ev, int n, const QString& date, const QString& from = QStringLiteral("09"),
                   const QString& fromMin = QStringLiteral("00"), QChar letter = 'D') {
    return data::addTreeRow(*db, data::Table::DATES, letter, ev.fullKey,
                            {{"DATE_N", n},
                             {"DATE_VALUE", date},
                             {"DATE_NAME", QStringLiteral("%1-й день: %2. Время: %3:%4-%3:%4").arg(n).arg(date, from, fromMin)},
                             {"DATE_HOUR_FROM", from},
                             {"DATE_MIN_FROM", fromMin},
                             {"DATE_HOUR_TO", from},
                             {"DATE_MIN_TO", fromMin}});
  }
  // A group stored at hh:mm-hh2:mm2 with `ex` performances of `sec` seconds.
  data::NewRow group(const data::NewRow& day, const QString& name, const QString& from, const QString& to, int ex = 1,
                     int sec = 90, data::FieldValues more = {}) {
    more.emplace_back("FLOW_FULLNAME", from + QLatin1Char('-') + to + QStringLiteral(" Группа: ") + name);
    more.emplace_back("FLOW_HOUR_FROM", from.left(2));
    more.emplace_back("FLOW_MIN_FROM", from.right(2));
    more.emplace_back("FLOW_HOUR_TO", to.left(2));
    more.emplace_back("FLOW_MIN_TO", to.right(2));
    more.emplace_back("FLOW_EX", ex);
    more.emplace_back("FLOW_SEC", sec);
    more.emplace_back("FLOW_DATE", QString());
    return data::addTreeRow(*db, data::Table::FLOWS, 'F', day.fullKey, more);
  }
  // A day-level item.
  data::NewRow brake(const data::NewRow& day, const QString& name, const QString& from, const QString& to, int type = 2) {
    return data::addTreeRow(*db, data::Table::FLOWS, 'B', day.fullKey,
                            {{"FLOW_FULLNAME", from + QLatin1Char('-') + to + QLatin1Char(' ') + name},
                             {"BRAKE_NAME", name},
                             {"BRAKE_TYPE", type},
                             {"FLOW_HOUR_FROM", from.left(2)},
                             {"FLOW_MIN_FROM", from.right(2)},
                             {"FLOW_HOUR_TO", to.left(2)},
                             {"FLOW_MIN_TO", to.right(2)}});
  }
  data::NewRow member(const data::NewRow& grp, QChar kind, const QString& from, const QString& to,
                      const QString& name = QStringLiteral("Поток 1")) {
    data::FieldValues v{{"SUBFLOW_NAME", name},
                        {"SUBFLOW_FULLNAME", from + QLatin1Char('-') + to + QLatin1Char(' ') + name},
                        {"SUBFLOW_HOUR_FROM", from.left(2)},
                        {"SUBFLOW_MIN_FROM", from.right(2)},
                        {"SUBFLOW_HOUR_TO", to.left(2)},
                        {"SUBFLOW_MIN_TO", to.right(2)}};
    if (kind == QLatin1Char('K')) {
      v.emplace_back("SUB_BRAKE_NAME", name);
      v.emplace_back("SUB_BRAKE_TYPE", 2);
    }
    return data::addTreeRow(*db, data::Table::SUBFLOWS, kind, grp.fullKey, v);
  }
  void girls(const data::NewRow& fl, int performing, int notPerforming = 0) {
    for (int i = 0; i < performing + notPerforming; ++i)
      data::addTreeRow(*db, data::Table::GIRLS, 'G', fl.fullKey,
                       {{"GIRL_NAME", QStringLiteral("Участница %1").arg(i)},
                        {"GIRL_START_N", i + 1},
                        {"GIRL_PERFORM", i < performing}});
  }
  data::Row row(data::Table t, const QString& key) { return *db->first(t, data::keyIs(t, key)); }
  QString times(data::Table t, const QString& key) {
    const data::Row r = row(t, key);
    const QString p = t == data::Table::SUBFLOWS ? QStringLiteral("SUBFLOW_") : t == data::Table::DATES ? QStringLiteral("DATE_") : QStringLiteral("FLOW_");
    return r.text(p + "HOUR_FROM") + ':' + r.text(p + "MIN_FROM") + '-' + r.text(p + "HOUR_TO") + ':' + r.text(p + "MIN_TO");
  }
};
