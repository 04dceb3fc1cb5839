// Entry operations on an event of 100 groups, 300 flows and 10,000 entries
// with marks, kept in a database file like the program's.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "participants/ops/entryops.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

constexpr int kGroups = 100;
constexpr int kFlowsPerGroup = 3;
constexpr int kEntries = 10000;
constexpr int kClubs = 10;  // 1,000 entries each

struct Loaded {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey;
  std::vector<NewRow> groups, flows;
  QStringList firstGroup;  // the 100 entries of the first group

  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    db = Database::open(file);
    Database& d = *db;
    Transaction tx(d);
    support::Builder b(d);
    const auto ev =
        b.add(Table::EVENTS, 'R', QString(), {{fld::EVENT_FULLNAME, QStringLiteral("Кубок")}});
    eventKey = ev.key;
    const auto day = b.day(ev, QStringLiteral("1-й день"), {{fld::DATE_N, 1}});
    for (int g = 0; g < kGroups; ++g) {
      groups.push_back(b.group(day, QStringLiteral("Группа %1").arg(g),
                               {{fld::FLOW_GROUP, 0},
                                {fld::FLOW_VERT, 1},
                                {fld::FLOW_EX, 4},
                                {fld::FLOW_V1, 0},
                                {fld::FLOW_V2, 1},
                                {fld::FLOW_V3, 2},
                                {fld::FLOW_V4, 3}}));
      for (int f = 0; f < kFlowsPerGroup; ++f)
        flows.push_back(b.add(Table::SUBFLOWS, 'S', groups.back().fullKey,
                              {{fld::SUBFLOW_FULLNAME, QStringLiteral("Поток %1").arg(f + 1)}}));
    }
    for (int i = 0; i < kEntries; ++i) {
      const int g = i / (kEntries / kGroups);
      const NewRow& flow = flows[size_t(g * kFlowsPerGroup + i % kFlowsPerGroup)];
      const auto e = b.girl(flow, QStringLiteral("Иванова Мария %1").arg(i), i % 100 + 1,
                            {{fld::GIRL_TEAM, QStringLiteral("Олимп \"%1\"").arg(i % kClubs)},
                             {fld::GIRL_CITY, QStringLiteral("Тверь")},
                             {fld::GIRL_RESULT, 20.0 + (i % 100) / 10.0},
                             {fld::GIRL_POS, i % 40 + 1}});
      d.insert(Table::RES, {{fld::RES_PARENT, e.key}, {fld::RES_V1D1, 2.5}, {fld::RES_V1E1, 8.1}});
      if (g == 0) firstGroup << e.key;
    }
    tx.commit();
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// 100 entries with marks copied into another group, then its rotation.
void BM_PasteCopyWithMarks(benchmark::State& st) {
  Loaded& l = loaded();
  const participants::PasteTarget t{l.groups[1].key, l.flows[3].key, l.flows[3].fullKey};
  participants::PastePlan p;
  p.copy = true;
  p.marks = true;
  for (auto _ : st) {
    const QStringList made = participants::pasteEntries(*l.db, l.firstGroup, t, p);
    participants::MakeVert(*l.db, t.groupKey);
    st.PauseTiming();
    Transaction tx(*l.db);
    for (const QString& k : made) deleteNode(*l.db, k);
    tx.commit();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_PasteCopyWithMarks)->Unit(benchmark::kMillisecond);

// 100 entries moved to another group and back, both groups laid out anew.
void BM_PasteCutBothWays(benchmark::State& st) {
  Loaded& l = loaded();
  const participants::PasteTarget there{l.groups[2].key, l.flows[6].key, l.flows[6].fullKey};
  const participants::PasteTarget back{l.groups[0].key, l.flows[0].key, l.flows[0].fullKey};
  participants::PastePlan p;
  p.copy = false;
  bool out = true;
  for (auto _ : st) {
    const auto& t = out ? there : back;
    participants::pasteEntries(*l.db, l.firstGroup, t, p);
    participants::MakeVert(*l.db, l.groups[0].key);
    participants::MakeVert(*l.db, l.groups[2].key);
    out = !out;
  }
}
BENCHMARK(BM_PasteCutBothWays)->Unit(benchmark::kMillisecond);

// A club of 1,000 entries renamed across the event (and back, untimed).
void BM_RenameClub(benchmark::State& st) {
  Loaded& l = loaded();
  const QString from = QStringLiteral("Олимп \"3\""), to = QStringLiteral("Сокол «3»");
  int n = 0;
  for (auto _ : st) {
    n = participants::renameInEvent(*l.db, l.eventKey, fld::GIRL_TEAM, from, to);
    st.PauseTiming();
    participants::renameInEvent(*l.db, l.eventKey, fld::GIRL_TEAM, to, from);
    st.ResumeTiming();
  }
  st.counters["entries"] = n;
}
BENCHMARK(BM_RenameClub)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
