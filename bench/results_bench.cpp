// Results window and team scoring figures: a day of 2,000 entries in 20
// groups, and an event of 10,000 entries in 100 groups over 5 days, 40
// cities and 50 clubs, every entry ticked; kept in a database file.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "results/frmresults.h"
#include "results/teams.h"
#include "tests/support/builder.h"
#include "tests/support/fakemain.h"
#include "tree/competitiontree.h"

using namespace data;

namespace {

// Times the results window and the team scoring functions against one shared database. The first
// benchmark to call loaded() builds the event, hands the database to core, builds the tree and
// selects the first day; later calls reuse all of it, so the order of the benchmarks doesn't
// matter. The window benchmarks work on that selected day, while the team benchmarks call the
// results functions directly with the event's key.
constexpr int kDays = 5;
constexpr int kGroups = 100;
constexpr int kEntries = 10000;

// The constants fix the shape of the data: 100 groups over 5 days give 20 groups a day, and 10,000
// entries over 100 groups give 100 a group, hence 2,000 rows for one day.
struct Loaded {
  QTemporaryDir dir;
  QString eventKey, firstDayKey;
  std::unique_ptr<FakeMainBase> main;
  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    // The handle from create() is dropped at once, so the file is opened afresh by the next line.
    Database::create(file).reset();
    auto db = Database::open(file);
    {
      // The inner block ends the transaction and the builder, which both refer to *db, before the
      // database is moved into core.
      Transaction tx(*db);
      support::Builder b(*db);
      const auto ev = b.event(QStringLiteral("Кубок"));
      eventKey = ev.key;
      std::vector<NewRow> days, flows;
      // The day number is put after a literal 0, so the names and dates keep two digits only while
      // kDays stays below 10.
      for (int d = 0; d < kDays; ++d)
        days.push_back(b.day(ev, QStringLiteral("0%1").arg(d + 1),
                             {{fld::DATE_VALUE, QStringLiteral("0%1.03.2026").arg(d + 1)}}));
      firstDayKey = days[0].key;
      for (int g = 0; g < kGroups; ++g) {
        // Groups are dealt to the days in turn: group 7 goes to day index 2, together with groups
        // 2, 12, 17 and so on.
        const auto grp = b.group(days[size_t(g % kDays)],
                                 QStringLiteral("09:00-10:00 Группа: %1 г.р.").arg(2000 + g),
                                 {{fld::FLOW_AGE_FROM, QString::number(g % 12 + 6)},
                                  {fld::FLOW_TEAM_K, g % 3 == 0 ? 0.5 : 1.0}});
        flows.push_back(b.flow(grp, QStringLiteral("1")));
      }
      // Entry i goes to group i % 100 at place i / 100 + 1, so entry 1234 is number 13 in group
      // 34. As 50 divides 100, a group holds one club, and each club has 200 entries in two
      // groups: club 7 is in groups 7 and 57.
      for (int i = 0; i < kEntries; ++i)
        b.girl(flows[size_t(i % kGroups)], QStringLiteral("Иванова Мария %1").arg(i % 2500),
               i / kGroups + 1,
               {{fld::GIRL_DOB, QStringLiteral("2012")},
                {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                {fld::GIRL_RESULT, 20.0 + (i % 100) / 10.0},
                {fld::GIRL_POS, i % 100 + 1},
                {fld::GIRL_RESULT_V1, 10.5},
                {fld::GIRL_RESULT_V2, 9.75},
                {fld::GIRL_POS_V1, i % 50 + 1},
                {fld::GIRL_CHECKED, true}});
      tx.commit();
    }
    // The tree is built from core::db(), so the database must be handed over first, and a day can
    // be selected only once the tree exists.
    core::setDb(std::move(db));
    main = std::make_unique<FakeMainBase>();
    tree::BuildTree(*main->tv, core::db(), 0, 1);
    tree::SelectNode(*main->tv, firstDayKey);
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// The window opened on a day and switched to all its groups (2,000 rows),
// shown on screen.
void BM_ResultsWindowOfADay(benchmark::State& st) {
  auto& l = loaded();
  int rows = 0;
  for (auto _ : st) {
    // The window is made inside the loop, so each iteration includes its construction and
    // destruction.
    results::frmResults w;
    w.Combo1->setCurrentIndex(w.Combo1->count() - 1);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand.
    emit w.Combo1->activated(w.Combo1->currentIndex());
    w.show();
    // repaint() paints at once, which brings the drawing into the measured time without an event
    // loop.
    w.repaint();
    // Read here because the window is gone once the iteration ends.
    rows = w.lvListView->topLevelItemCount();
  }
  st.counters["rows"] = rows;
  (void)l;
}
BENCHMARK(BM_ResultsWindowOfADay)->Unit(benchmark::kMillisecond);

// One refill of the all-groups list of the open window.
void BM_RefillOfADay(benchmark::State& st) {
  // Called for its effect: the database and the selected day must be in place before the window is
  // made.
  loaded();
  results::frmResults w;
  w.Combo1->setCurrentIndex(w.Combo1->count() - 1);
  w.show();
  for (auto _ : st) {
    emit w.Combo1->activated(w.Combo1->currentIndex());
    w.repaint();
  }
  st.counters["rows"] = w.lvListView->topLevelItemCount();
}
BENCHMARK(BM_RefillOfADay)->Unit(benchmark::kMillisecond);

// Team rows of the whole event: every city's total over the 100 groups.
void BM_TeamScoringOfAnEvent(benchmark::State& st) {
  auto& l = loaded();
  size_t teams = 0;
  for (auto _ : st) {
    const auto groups = results::teamGroups(core::db(), l.eventKey);
    const auto rows = results::teamRows(core::db(), l.eventKey, results::Basis::City, groups);
    // Kept for the counter, which can be checked against the 40 cities in the data.
    teams = rows.size();
    benchmark::DoNotOptimize(rows);
  }
  st.counters["teams"] = double(teams);
}
BENCHMARK(BM_TeamScoringOfAnEvent)->Unit(benchmark::kMillisecond);

// The team rows by clubs, and one club's members list.
void BM_TeamScoringByClubsAndMembers(benchmark::State& st) {
  auto& l = loaded();
  for (auto _ : st) {
    const auto groups = results::teamGroups(core::db(), l.eventKey);
    benchmark::DoNotOptimize(
        results::teamRows(core::db(), l.eventKey, results::Basis::Club, groups));
    const auto clubs = results::teams(core::db(), l.eventKey, results::Basis::Club);
    // front() needs a non-empty list; the 50 clubs written by Loaded provide it.
    benchmark::DoNotOptimize(
        results::teamMembers(core::db(), l.eventKey, results::Basis::Club, clubs.front()));
  }
}
BENCHMARK(BM_TeamScoringByClubsAndMembers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is made, so this has to come first;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  core::closeDb();
  return 0;
}
