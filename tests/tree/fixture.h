#pragma once

#include <QLocale>
#include <memory>

#include "support/builder.h"
#include "support/printers.h"

// A small competition in an in-memory database of its own.
struct Fixture : support::Builder {
  data::Database* db = &database();

  using support::Builder::flow;
  data::NewRow flow(const data::NewRow& grp, const QString& name, const QString& full) {
    return flow(grp, name, {{"SUBFLOW_FULLNAME", full}});
  }
  // A rhythmic group of individual gymnasts.
  data::NewRow rhythmic(const data::NewRow& day, const QString& name) {
    return group(day, name, support::Sport::Rhythmic);
  }
};

// Number texts in these tests use "." and no grouping unless a test says so.
struct CLocale {
  QLocale old;
  explicit CLocale(const QLocale& l = QLocale::c()) { QLocale::setDefault(l); }
  ~CLocale() { QLocale::setDefault(old); }
};
