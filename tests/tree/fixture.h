#pragma once

#include <QLocale>
#include <memory>
#include <ostream>

#include "data/records.h"
#include "testutil.h"

// Lets a QString follow << in an assertion's message.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// A small competition in an in-memory database, built through the record API.
struct Fixture {
  std::unique_ptr<data::Database> db = data::Database::createInMemory();

  data::NewRow event(const QString& name, data::FieldValues more = {}) {
    more.emplace_back("EVENT_FULLNAME", name);
    return data::addTreeRow(*db, data::Table::EVENTS, 'R', QString(), more);
  }
  data::NewRow day(const data::NewRow& ev, const QString& name, QChar letter = 'D') {
    return data::addTreeRow(*db, data::Table::DATES, letter, ev.fullKey, {{"DATE_NAME", name}});
  }
  data::NewRow group(const data::NewRow& day, const QString& name, data::FieldValues more = {}) {
    more.emplace_back("FLOW_FULLNAME", name);
    return data::addTreeRow(*db, data::Table::FLOWS, 'F', day.fullKey, more);
  }
  // A rhythmic group of individual gymnasts.
  data::NewRow rhythmic(const data::NewRow& day, const QString& name) {
    return group(day, name, {{"FLOW_OFP", false}, {"FLOW_EST", false}, {"FLOW_GROUP", 0}});
  }
  data::NewRow flow(const data::NewRow& grp, const QString& name, const QString& full = {}) {
    return data::addTreeRow(*db, data::Table::SUBFLOWS, 'S', grp.fullKey,
                            {{"SUBFLOW_NAME", name}, {"SUBFLOW_FULLNAME", full.isEmpty() ? name : full}});
  }
  data::NewRow girl(const data::NewRow& fl, const QString& name, int startN,
                    data::FieldValues more = {}) {
    auto has = [&](const char* field) {
      for (const auto& fv : more)
        if (fv.first == QLatin1String(field)) return true;
      return false;
    };
    if (!has("GIRL_NAME")) more.emplace_back("GIRL_NAME", name);
    if (!has("GIRL_START_N")) more.emplace_back("GIRL_START_N", startN);
    if (!has("GIRL_PERFORM")) more.emplace_back("GIRL_PERFORM", true);
    return data::addTreeRow(*db, data::Table::GIRLS, 'G', fl.fullKey, more);
  }
  data::Row row(data::Table t, const QString& key) {
    return *db->first(t, data::keyIs(t, key));
  }
};

// Number texts in these tests use "." and no grouping unless a test says so.
struct CLocale {
  QLocale old;
  explicit CLocale(const QLocale& l = QLocale::c()) { QLocale::setDefault(l); }
  ~CLocale() { QLocale::setDefault(old); }
};
