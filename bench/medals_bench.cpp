// Medal table and regional statistics of an event of 10,000 entries in 100
// groups, 40 cities and 50 clubs, places 1 to 10 in every group and one
// team in ten with three members; kept in a database file.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "results/medals/counting.h"
#include "results/medals/windows.h"
#include "tests/support/builder.h"
#include "tests/support/fakemain.h"
#include "tree/competitiontree.h"

using namespace data;
namespace m = results::medals;

namespace {

// Also the divisor that deals out entries and places below: 10,000 entries over 100 groups make
// 100 in each.
constexpr int kGroups = 100;
constexpr int kEntries = 10000;

// The constructor does all the work: it fills the file, hands the database to core, then builds
// the tree and selects the event.
struct Loaded {
  QTemporaryDir dir;
  QString eventKey;
  std::unique_ptr<FakeMainBase> main;
  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    auto db = Database::open(file);
    {
      // The transaction and the builder refer to *db, so the block ends them before the database
      // is moved away below.
      Transaction tx(*db);
      support::Builder b(*db);
      const auto ev = b.event(QStringLiteral("Кубок"));
      eventKey = ev.key;
      const auto day = b.day(ev, QStringLiteral("01"));
      std::vector<NewRow> flows;
      for (int g = 0; g < kGroups; ++g) {
        const auto grp = b.group(day, QStringLiteral("09:00-10:00 Группа: %1 г.р.").arg(2000 + g));
        flows.push_back(b.flow(grp, QStringLiteral("1")));
      }
      for (int i = 0; i < kEntries; ++i) {
        // Entries are dealt to the groups in turn. Entry 1234 goes to group 34 and gets place 1234
        // / 100 % 10 + 1 = 3, so each place occurs ten times in a group. Names repeat every 2,500
        // entries: 7, 2507, 5007 and 7507 share name, birth year, club and group, but their cities
        // alternate between 7 and 27.
        const auto e = b.add(Table::GIRLS, 'G', flows[size_t(i % kGroups)].fullKey,
                             {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(i % 2500)},
                              {fld::GIRL_DOB, QStringLiteral("2012")},
                              {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                              {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                              {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 60)},
                              {fld::GIRL_POS, i / kGroups % 10 + 1},
                              {fld::GIRL_MEDAL, true}});
        // As groups go by i % 100, these teams fill groups 0, 10, 20 up to 90 entirely and leave
        // the others without any.
        if (i % 10 == 0) e.team({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
      }
      tx.commit();
    }
    // Ownership passes to core here, so db is empty from now on. The tree is built from core::db()
    // and therefore has to come after.
    core::setDb(std::move(db));
    main = std::make_unique<FakeMainBase>();
    tree::BuildTree(*main->tv, core::db(), 0, 1);
    tree::SelectNode(*main->tv, eventKey);
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// The event read and its medal table counted by city.
void BM_MedalTableOfAnEvent(benchmark::State& st) {
  auto& l = loaded();
  size_t rows = 0;
  for (auto _ : st) {
    const auto ev = m::loadEvent(core::db(), l.eventKey);
    // Only the size is kept, and it is reported as a counter, so a change in the number of rows
    // shows beside the time.
    rows = m::medalTable(ev, m::Key::City, {}).size();
  }
  st.counters["rows"] = double(rows);
}
BENCHMARK(BM_MedalTableOfAnEvent)->Unit(benchmark::kMillisecond);

// The event read and its statistics counted by club.
void BM_RegionalStatisticsOfAnEvent(benchmark::State& st) {
  auto& l = loaded();
  int athletes = 0;
  for (auto _ : st) {
    const auto ev = m::loadEvent(core::db(), l.eventKey);
    // New totals each round, filled through the pointer; the returned table is not used.
    m::RegionTotals t;
    m::regionTable(ev, m::Key::Club, &t);
    athletes = t.athletes;
  }
  st.counters["athletes"] = athletes;
}
BENCHMARK(BM_RegionalStatisticsOfAnEvent)->Unit(benchmark::kMillisecond);

// The windows' fills: table, winners or athletes of the first row, lists built.
void BM_MedalWindowFill(benchmark::State& st) {
  // Called for what it sets up, the core database and the selected event, since the window is
  // passed neither.
  loaded();
  m::frmMedals w;
  // One window is filled again and again: its construction is not timed, and rounds after the
  // first replace an earlier fill.
  for (auto _ : st) w.FillMedalTable();
  st.counters["winners"] = w.ListView2->topLevelItemCount();
}
BENCHMARK(BM_MedalWindowFill)->Unit(benchmark::kMillisecond);

void BM_RegionsWindowFill(benchmark::State& st) {
  loaded();
  m::frmRegions w;
  for (auto _ : st) w.FillRegions();
  // The length of the second list as the last fill left it.
  st.counters["athletes"] = w.ListView2->topLevelItemCount();
}
BENCHMARK(BM_RegionsWindowFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The database is closed before the static Loaded is destroyed at exit and its temporary folder
  // removed.
  core::closeDb();
  return 0;
}
