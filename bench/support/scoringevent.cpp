/*
 * Builds an event in a database file, opens it as core::db() and shows its first group in a fake
 * main window. buildScoringEvent has to run before showGroup, which reads that global database and
 * finds its nodes by the keys kept in the ScoringEvent. The same object owns the temporary folder
 * of the file, so it must outlive the use of the database.
 */
#include "bench/support/scoringevent.h"

#include "core/app.h"
#include "core/discipline.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "tests/support/builder.h"
#include "tree/participantlist.h"

namespace bench {

data::FieldValues personFields(const QString& name, int place, const data::FieldValues& more,
                               const QString& team, const QString& coach) {
  data::FieldValues f{{fld::GIRL_NAME, name},
                      {fld::GIRL_DOB, QStringLiteral("2012")},
                      {fld::GIRL_CITY, QStringLiteral("Тверь")},
                      {fld::GIRL_TEAM, team},
                      {fld::GIRL_COACH, coach},
                      {fld::GIRL_START_N, place + 1},
                      {fld::GIRL_PERFORM, true}};
  // The extra fields are appended without a check for repeats, so a field given in both places
  // stands in the list twice.
  f.insert(f.end(), more.begin(), more.end());
  return f;
}

std::unique_ptr<ScoringEvent> buildScoringEvent(int groupCount, int perGroup,
                                                const QString& groupName,
                                                const data::FieldValues& groupFields,
                                                const EntryFields& entryFields) {
  using data::Table;
  auto e = std::make_unique<ScoringEvent>();
  const QString path = e->dir.filePath(QStringLiteral("VelskoDB.mdb"));
  data::Database::create(path).reset();
  core::setDb(data::Database::open(path));
  data::Database& db = core::db();
  data::Transaction tx(db);
  support::Builder b(db);
  const auto ev = b.event(QStringLiteral("Кубок"));
  const auto day = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
  e->eventKey = ev.key;
  e->dayKey = day.key;
  for (int g = 0; g < groupCount; ++g) {
    const auto grp = b.group(day, groupName.arg(g), groupFields);
    const auto fl = b.flow(grp, QStringLiteral("Поток 1"));
    e->groups.push_back(grp.key);
    e->flows.push_back(fl.key);
    for (int i = 0; i < perGroup; ++i) {
      // Numbers run on across groups, so with 100 per group place 5 of group 2 is person 205.
      // Place 0 of group 1 takes number 0 instead of 100, which makes the twin.
      const int n = g == 1 && i == 0 ? 0 : g * perGroup + i;
      const auto entry = b.add(Table::GIRLS, 'G', fl.fullKey, entryFields(i, n));
      if (g == 0 && i == 0) e->judged = entry.key;
    }
  }
  tx.commit();
  return e;
}

void showGroup(PanelMain& mw, const ScoringEvent& e, bool discipline) {
  mw.window.resize(1920, 1000);
  mw.p1->setGeometry(500, 400, 1400, 300);
  // A fresh state drops what an earlier run left; the discipline is set after this and before
  // BuildList, which is given the state.
  core::state() = core::MainState();
  tree::BuildTree(*mw.tv, core::db(), 0, 1);
  tree::SelectNode(*mw.tv, e.groups[0]);
  if (discipline) {
    const auto g =
        core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, e.groups[0]));
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
  }
  tree::BuildList(*mw.lv, core::state());
  tree::FillTable(*mw.lv, core::db(), e.groups[0], e.dayKey, core::state());
}

}  // namespace bench
