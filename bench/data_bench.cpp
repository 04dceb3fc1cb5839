// Record-layer figures on an event of 100 groups, 300 flows and 10,000
// entries, kept in a database file like the program's.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// 100 groups of 3 make 300 flows. Dealt out in turn, the first 100 flows get 34 entries and the
// others 33.
constexpr int kGroups = 100;
constexpr int kFlowsPerGroup = 3;
constexpr int kEntries = 10000;

// The event is kept by its key, for queries and deletes, and the flows by their full keys, which
// new entries take as their parent.
struct Event {
  QString eventKey;
  std::vector<QString> flowFullKeys;
};

QString dbFile(QTemporaryDir& dir) { return dir.filePath(QStringLiteral("VelskoDB.mdb")); }

// A new database file, opened the way the program opens it.
std::unique_ptr<Database> freshDb(QTemporaryDir& dir) {
  // The handle from create is dropped at once, so the file is closed before open takes it.
  Database::create(dbFile(dir)).reset();
  return Database::open(dbFile(dir));
}

// Writes the event, its days, groups and flows in one transaction and returns the keys that
// addEntries needs. Groups are dealt to the four days in turn, 25 to each, and flow f of group g
// ends up at index g * 3 + f.
Event buildSkeleton(Database& db) {
  Transaction tx(db);
  support::Builder b(db);
  Event e;
  const auto ev = b.event(QStringLiteral("Кубок"));
  e.eventKey = ev.key;
  std::vector<NewRow> days;
  for (int d = 0; d < 4; ++d)
    days.push_back(b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, d + 1}}));
  for (int g = 0; g < kGroups; ++g) {
    const auto grp = b.group(days[size_t(g % 4)], QStringLiteral("Группа %1").arg(g));
    for (int f = 0; f < kFlowsPerGroup; ++f)
      e.flowFullKeys.push_back(b.flow(grp, QStringLiteral("Поток %1").arg(f + 1)).fullKey);
  }
  tx.commit();
  return e;
}

// Straight through the record API: BM_CreateEntriesWithKeys times this.
void addEntries(Database& db, const Event& e) {
  Transaction tx(db);
  // Names repeat every 2,500 entries and teams every 50. As 2,500 is a multiple of 50, a repeated
  // name always comes with the same team: entries 17, 2517, 5017 and 7517 are one athlete, which
  // BM_SameAthlete counts on. Start numbers rise by one per full pass over the flows: entry 299
  // gets 1, entry 300 gets 2.
  for (int i = 0; i < kEntries; ++i) {
    const QString& flow = e.flowFullKeys[size_t(i) % e.flowFullKeys.size()];
    addTreeRow(db, Table::GIRLS, 'G', flow,
               {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(i % 2500)},
                {fld::GIRL_DOB, QStringLiteral("2012")},
                {fld::GIRL_CITY, QStringLiteral("Тверь")},
                {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                {fld::GIRL_COACH, QStringLiteral("Сидорова")},
                {fld::GIRL_START_N, i / int(e.flowFullKeys.size()) + 1},
                {fld::GIRL_PERFORM, true}});
  }
  tx.commit();
}

// Members are destroyed in reverse order, so the database is closed before the temporary directory
// holding its file is removed. Keep dir declared first.
struct Loaded {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  Event event;
  Loaded() {
    db = freshDb(dir);
    event = buildSkeleton(*db);
    addEntries(*db, event);
  }
};

// Built on the first call and then shared, so a benchmark that uses it must leave the event with
// exactly kEntries entries.
Loaded& loaded() {
  static Loaded l;
  return l;
}

void BM_CreateEntriesWithKeys(benchmark::State& st) {
  for (auto _ : st) {
    // The new file and the skeleton are made with the clock stopped; every iteration needs an
    // empty set of flows to fill.
    st.PauseTiming();
    QTemporaryDir dir;
    auto db = freshDb(dir);
    const Event e = buildSkeleton(*db);
    st.ResumeTiming();
    addEntries(*db, e);
  }
  // Lets the library report entries per second beside the time per run.
  st.SetItemsProcessed(st.iterations() * kEntries);
}
BENCHMARK(BM_CreateEntriesWithKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BranchQueryOfTheEvent(benchmark::State& st) {
  auto& l = loaded();
  for (auto _ : st) {
    int n = 0;
    auto c = l.db->cursor(Table::GIRLS, branchOf(Table::GIRLS, l.event.eventKey));
    while (c.next()) ++n;
    // A query that finds too few or too many rows is reported as an error, not as a good time.
    if (n != kEntries) st.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_BranchQueryOfTheEvent)->Unit(benchmark::kMillisecond);

// The same branch, reading the fields the participant list shows.
void BM_BranchQueryListFields(benchmark::State& st) {
  auto& l = loaded();
  const QStringList fields = {fld::GIRL_KEY,    fld::GIRL_PARENT,   fld::GIRL_NAME,
                              fld::GIRL_DOB,    fld::GIRL_CATEGORY, fld::GIRL_CITY,
                              fld::GIRL_TEAM,   fld::GIRL_COACH,    fld::GIRL_START_N,
                              fld::GIRL_RESULT, fld::GIRL_POS,      fld::GIRL_PERFORM};
  for (auto _ : st) {
    int n = 0;
    auto c =
        l.db->cursor(Table::GIRLS, branchOf(Table::GIRLS, l.event.eventKey), QString(), fields);
    while (c.next()) {
      benchmark::DoNotOptimize(c.text(fld::GIRL_NAME));
      ++n;
    }
    if (n != kEntries) st.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_BranchQueryListFields)->Unit(benchmark::kMillisecond);

void BM_BranchQueryRangeOnly(benchmark::State& st) {
  auto& l = loaded();
  for (auto _ : st) {
    int n = 0;
    // The closing dot ends the event's key, so a longer key that merely starts with the same
    // characters does not match.
    auto c =
        l.db->cursor(Table::GIRLS, Where::keyPrefix(fld::GIRL_FULLKEY, l.event.eventKey + "."));
    while (c.next()) ++n;
    if (n != kEntries) st.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_BranchQueryRangeOnly)->Unit(benchmark::kMillisecond);

void BM_BranchRecordsetOfTheEvent(benchmark::State& st) {
  auto& l = loaded();
  for (auto _ : st) {
    auto rs = branchRows(*l.db, Table::GIRLS, l.event.eventKey);
    benchmark::DoNotOptimize(rs.recordCount());
  }
}
BENCHMARK(BM_BranchRecordsetOfTheEvent)->Unit(benchmark::kMillisecond);

void BM_SameAthlete(benchmark::State& st) {
  auto& l = loaded();
  // The name is in lower case while the stored one has capitals, so the four matches also depend
  // on the comparison ignoring case.
  const Athlete a{QStringLiteral("иванова мария 17"), QStringLiteral("2012"),
                  QStringLiteral("Тверь"), QStringLiteral("Олимп 17"), QStringLiteral("Сидорова")};
  for (auto _ : st) {
    auto rs = sameAthleteRows(*l.db, l.event.eventKey, a);
    if (rs.recordCount() != 4) st.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_SameAthlete)->Unit(benchmark::kMicrosecond);

// Each iteration adds a group to the shared event and deletes it again, which keeps the entry
// count right for the other benchmarks.
void BM_BranchDeleteOfAGroup(benchmark::State& st) {
  auto& l = loaded();
  for (auto _ : st) {
    st.PauseTiming();
    // A fresh group of 100 entries to delete.
    Transaction tx(*l.db);
    support::Builder b(*l.db);
    const auto grp = b.add(Table::FLOWS, 'F', l.event.eventKey + QStringLiteral(".1D"), {});
    const auto fl = b.add(Table::SUBFLOWS, 'S', grp.fullKey, {});
    for (int i = 0; i < 100; ++i) {
      const auto g = b.add(Table::GIRLS, 'G', fl.fullKey, {});
      // Each entry also gets a RES row that refers to it by key.
      l.db->insert(Table::RES, {{fld::RES_PARENT, g.key}});
    }
    // Committed before the clock restarts, so writing the fresh rows is not counted.
    tx.commit();
    st.ResumeTiming();
    deleteNode(*l.db, grp.key);
  }
}
BENCHMARK(BM_BranchDeleteOfAGroup)->Unit(benchmark::kMillisecond);

// Opening checks the indexes and the folded names of every entry.
void BM_OpenTheFile(benchmark::State& st) {
  auto& l = loaded();
  // The file is opened a second time while the shared handle stays open. The new handle is dropped
  // in each iteration, so closing it is timed too.
  for (auto _ : st) benchmark::DoNotOptimize(Database::open(l.db->path()));
}
BENCHMARK(BM_OpenTheFile)->Unit(benchmark::kMillisecond);

void BM_BranchDeleteOfTheEvent(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    QTemporaryDir dir;
    auto db = freshDb(dir);
    const Event e = buildSkeleton(*db);
    addEntries(*db, e);
    st.ResumeTiming();
    deleteNode(*db, e.eventKey);
  }
}
// The count is fixed because the library would otherwise repeat until the timed part is long
// enough, rebuilding 10,000 entries untimed before each delete.
BENCHMARK(BM_BranchDeleteOfTheEvent)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
