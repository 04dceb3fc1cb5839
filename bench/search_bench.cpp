// Extended search over an event of 10,000 entries in 100 groups, 40 cities,
// 50 clubs, 60 coaches and 5 birth years; kept in a database file. Three
// criteria (city, club, birth year) find 50 entries.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "results/search/findquery.h"
#include "results/search/frmfind.h"
#include "tests/support/builder.h"
#include "tests/support/fakemain.h"
#include "tree/competitiontree.h"

using namespace data;
namespace s = results::search;

namespace {

constexpr int kGroups = 100;
constexpr int kEntries = 10000;

struct Loaded {
  QTemporaryDir dir;
  QString eventKey;
  std::unique_ptr<FakeMainBase> main;
  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    auto db = Database::open(file);
    {
      Transaction tx(*db);
      support::Builder b(*db);
      const auto ev = b.event(QStringLiteral("Кубок"));
      eventKey = ev.key;
      const auto day =
          b.day(ev, QStringLiteral("01"), {{fld::DATE_VALUE, QStringLiteral("01.03.2026")}});
      std::vector<NewRow> flows;
      for (int g = 0; g < kGroups; ++g) {
        const auto grp = b.group(day, QStringLiteral("09:00-10:00 Группа: %1 г.р.").arg(2000 + g),
                                 {{fld::FLOW_AGE_FROM, QString::number(g % 12 + 6)}});
        flows.push_back(b.flow(grp, QStringLiteral("1")));
      }
      for (int i = 0; i < kEntries; ++i)
        b.girl(flows[size_t(i % kGroups)], QStringLiteral("Иванова Мария %1").arg(i % 2500),
               i / kGroups + 1,
               {{fld::GIRL_DOB, QString::number(2008 + i % 5)},
                {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 60)},
                {fld::GIRL_RESULT, 10.0 + (i % 97) / 10.0},
                {fld::GIRL_POS, i / kGroups % 10 + 1},
                {fld::GIRL_CHECKED, true}});
      tx.commit();
    }
    core::setDb(std::move(db));
    main = std::make_unique<FakeMainBase>();
    tree::BuildTree(*main->tv, core::db(), 0, 1);
    tree::SelectNode(*main->tv, eventKey);
    core::state().CallFrom = core::kCallFromMain;
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// The city, club and birth year typed in another letter case.
s::Criteria threeCriteria() {
  s::Criteria c;
  c.shown[s::crCity] = QStringLiteral("ГОРОД 7");
  c.shown[s::crTeam] = QStringLiteral("олимп 7");
  c.shown[s::crDob] = QStringLiteral("2010");
  return c;
}

// The query built and run, its rows made.
void BM_SearchByThreeCriteria(benchmark::State& st) {
  auto& l = loaded();
  size_t rows = 0;
  for (auto _ : st)
    rows =
        s::findRows(core::db(), l.eventKey, s::buildQuery(l.eventKey, threeCriteria())).rows.size();
  st.counters["found"] = double(rows);
}
BENCHMARK(BM_SearchByThreeCriteria)->Unit(benchmark::kMillisecond);

// Through the window: the three lists set, the query run and the found list
// filled with its first row's captions.
void BM_SearchWindowThreeCriteria(benchmark::State& st) {
  loaded();
  results::frmFind w;
  const s::Criteria c = threeCriteria();
  for (int i : {s::crCity, s::crTeam, s::crDob})
    w.Combo1[size_t(i)]->setEditText(c.shown[size_t(i)]);
  for (auto _ : st) w.FillRequest();
  st.counters["found"] = w.lvListView->topLevelItemCount();
}
BENCHMARK(BM_SearchWindowThreeCriteria)->Unit(benchmark::kMillisecond);

// The window's list of every entry (what opening the window fills).
void BM_SearchWindowEveryEntry(benchmark::State& st) {
  loaded();
  results::frmFind w;
  for (auto _ : st) w.FillRequest();
  st.counters["found"] = w.lvListView->topLevelItemCount();
}
BENCHMARK(BM_SearchWindowEveryEntry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  core::closeDb();
  return 0;
}
