// Tree and participant-list figures on an event of 100 groups, 300 flows
// and 10,000 entries, kept in a database file like the program's.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "tests/support/builder.h"
#include "tree/competitiontree.h"
#include "tree/find.h"
#include "tree/participantlist.h"

using namespace data;

namespace {

// 100 groups of 3 flows make 300 flows; 10,000 entries put 33 in each with 100 left over, so the
// first 100 flows hold 34.
constexpr int kGroups = 100;
constexpr int kFlowsPerGroup = 3;
constexpr int kEntries = 10000;

struct Event {
  QString eventKey;
  QString bigFlowKey, bigFlowParent;  // the flow with the most entries
  QString bigGroupKey, bigGroupParent;
};

Event build(Database& db) {
  Event e;
  std::vector<NewRow> flows, groups;
  Transaction tx(db);
  support::Builder b(db);
  const auto ev = b.add(Table::EVENTS, 'R', QString(),
                        {{fld::EVENT_FULLNAME, QStringLiteral("2026.03.01-2026.03.04, Кубок")}});
  e.eventKey = ev.key;
  std::vector<NewRow> days;
  for (int d = 0; d < 4; ++d)
    days.push_back(b.day(ev,
                         QStringLiteral("%1-й день: 0%1.03.2026. Время: 09:00-21:00").arg(d + 1),
                         {{fld::DATE_N, d + 1}}));
  for (int g = 0; g < kGroups; ++g) {
    // Groups are dealt to the four days in turn, and the hour moves on once per four groups: group
    // 7 is on the fourth day at 10:00 with the year 2012, and group 48 is back at 09:00.
    const auto grp =
        b.group(days[size_t(g % 4)],
                QStringLiteral("%1:00-%1:45 Группа: %2 г.р.")
                    .arg(9 + g / 4 % 12, 2, 10, QLatin1Char('0'))
                    .arg(2005 + g % 12),
                {{fld::FLOW_OFP, false}, {fld::FLOW_EST, false}, {fld::FLOW_GROUP, 0}});
    groups.push_back(grp);
    for (int f = 0; f < kFlowsPerGroup; ++f)
      flows.push_back(b.flow(grp, QStringLiteral("Поток %1").arg(f + 1),
                             {{fld::SUBFLOW_FULLNAME, QStringLiteral("09:%1-09:%2 Поток %3")
                                                          .arg(f * 15, 2, 10, QLatin1Char('0'))
                                                          .arg(f * 15 + 15)
                                                          .arg(f + 1)}}));
    // Each group also gets an award row timed after its last flow. It is not kept in flows, so no
    // entries are placed in it.
    b.add(Table::SUBFLOWS, 'K', grp.fullKey,
          {{fld::SUBFLOW_FULLNAME, QStringLiteral("09:45-09:50 Награждение")},
           {fld::SUB_BRAKE_TYPE, 4}});
  }
  for (int i = 0; i < kEntries; ++i) {
    // Entries go round the flows, and the start number rises by one per round: entry 1234 goes to
    // flow 34 with number 5.
    const NewRow& flow = flows[size_t(i) % flows.size()];
    // 2,500 names over 10,000 entries put each name in four times; 1234 belongs to entries 1234,
    // 3734, 6234 and 8734, which is where the 4 hits of the find benchmarks come from.
    b.girl(flow, QStringLiteral("Иванова Мария %1").arg(i % 2500), i / int(flows.size()) + 1,
           {{fld::GIRL_DOB, QStringLiteral("2012")},
            {fld::GIRL_CITY, QStringLiteral("Тверь")},
            {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
            {fld::GIRL_COACH, QStringLiteral("Сидорова")},
            {fld::GIRL_RESULT, 20.0 + (i % 100) / 10.0},
            {fld::GIRL_POS, i % 40 + 1},
            {fld::GIRL_RESULT_V1, 10.5},
            {fld::GIRL_RESULT_V2, 9.75},
            {fld::GIRL_IS_GROUP, 0},
            {fld::GIRL_AER, false}});
  }
  tx.commit();
  // The first flows get one entry more than the others.
  e.bigFlowKey = flows[0].key;
  e.bigFlowParent = groups[0].key;
  e.bigGroupKey = groups[0].key;
  e.bigGroupParent = days[0].key;
  return e;
}

// dir is declared before db, so on destruction the database goes first and its folder is removed
// afterwards.
struct Loaded {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  Event event;
  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    db = Database::open(file);
    event = build(*db);
  }
};

Loaded& loaded() {
  // Built on the first call and then shared by all the benchmarks here, which therefore must leave
  // the data unchanged.
  static Loaded l;
  return l;
}

// The whole rebuild as the main window does it, shown on screen.
void BM_BuildTreeShown(benchmark::State& st) {
  auto& l = loaded();
  QTreeWidget tv;
  tv.resize(400, 800);
  tv.show();
  for (auto _ : st) {
    tv.clear();
    tree::BuildTree(tv, *l.db, 0, 1);
    tree::SelectNode(tv, l.event.bigFlowKey);
    tree::CalcGirls(tv, *l.db);
    tree::SortTree(tv);
    // repaint() paints at once, so the painting is timed; update() would wait for an event loop
    // that does not run here.
    tv.repaint();
  }
  // Worked out from the constants, not counted in the widget: 1 event, 4 days, and per group the
  // group itself, 3 flows and the award row, so 1 + 4 + 100 * 5 = 505.
  st.counters["nodes"] =
      double(tv.topLevelItemCount() ? 1 + 4 + kGroups * (kFlowsPerGroup + 2) : 0);
}
BENCHMARK(BM_BuildTreeShown)->Unit(benchmark::kMillisecond);

void BM_FillTableOfAFlow(benchmark::State& st) {
  auto& l = loaded();
  QTreeWidget lv;
  core::MainState ms;
  tree::BuildList(lv, ms);
  lv.resize(1000, 600);
  lv.show();
  int rows = 0;
  for (auto _ : st) {
    rows = tree::FillTable(lv, *l.db, l.event.bigFlowKey, l.event.bigFlowParent, ms).rows;
    lv.repaint();
  }
  st.counters["rows"] = rows;
}
BENCHMARK(BM_FillTableOfAFlow)->Unit(benchmark::kMillisecond);

void BM_FillTableOfAGroup(benchmark::State& st) {
  auto& l = loaded();
  QTreeWidget lv;
  core::MainState ms;
  tree::BuildList(lv, ms);
  lv.resize(1000, 600);
  lv.show();
  int rows = 0;
  for (auto _ : st) {
    // Group 0 has flows 0 to 2, so 3 * 34 = 102 entries.
    rows = tree::FillTable(lv, *l.db, l.event.bigGroupKey, l.event.bigGroupParent, ms).rows;
    lv.repaint();
  }
  st.counters["rows"] = rows;
}
BENCHMARK(BM_FillTableOfAGroup)->Unit(benchmark::kMillisecond);

void BM_FillFindCombo(benchmark::State& st) {
  auto& l = loaded();
  QComboBox combo;
  for (auto _ : st) {
    // Cleared on each pass so that the names do not pile up. BM_FindNamesQuery times the query
    // alone, so the difference is the combo's share.
    combo.clear();
    combo.addItems(tree::findNames(*l.db, l.event.eventKey));
  }
  st.counters["names"] = combo.count();
}
BENCHMARK(BM_FillFindCombo)->Unit(benchmark::kMillisecond);

void BM_FindNamesQuery(benchmark::State& st) {
  auto& l = loaded();
  qsizetype n = 0;
  for (auto _ : st) n = tree::findNames(*l.db, l.event.eventKey).size();
  st.counters["names"] = double(n);
}
BENCHMARK(BM_FindNamesQuery)->Unit(benchmark::kMillisecond);

// One press of the find button: the search, the jump to the flow and its list.
void BM_Find(benchmark::State& st) {
  auto& l = loaded();
  QTreeWidget tv, lv;
  QLineEdit text5;
  QComboBox combo1;
  QPushButton command2;
  core::MainState ms;
  tree::BuildTree(tv, *l.db, 0, 1);
  tree::BuildList(lv, ms);
  tree::SelectNode(tv, l.event.bigFlowKey);
  tree::FindBar::Hooks h;
  // The hook fills the list for the node that is current when it is called. It reads the node's
  // parent, so that node must not be a top-level one; a flow has its group above it.
  h.nodeClick = [&] {
    QTreeWidgetItem* n = tv.currentItem();
    tree::FillTable(lv, *l.db, tree::nodeKey(n), tree::nodeKey(n->parent()), ms);
  };
  tree::FindBar bar(
      &text5, &combo1, &command2, &tv, &lv, [&]() -> Database& { return *l.db; }, h);
  bar.FillFindCombo();
  text5.setText(QStringLiteral("мария 1234"));
  for (auto _ : st) bar.Command2_Click();
  // A fixed figure, not a count from this run; BM_FindQueryAlone is the one that checks it.
  st.counters["hits"] = 4;
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond);

void BM_FindQueryAlone(benchmark::State& st) {
  auto& l = loaded();
  size_t hits = 0;
  for (auto _ : st)
    hits = tree::findHits(*l.db, l.event.eventKey, QStringLiteral("иванова мария 1234")).size();
  if (hits != 4) st.SkipWithError("wrong hit count");
}
BENCHMARK(BM_FindQueryAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform given from outside is kept, for instance to watch the windows on a real display;
  // offscreen is the default.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
