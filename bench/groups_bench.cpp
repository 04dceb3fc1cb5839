// The save of a built group and its re-build, in an event of 10,000 entries
// kept in a database file like the program's.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/flowlogic.h"
#include "groups/frmlist.h"
#include "groups/saving/builderwindow.h"
#include "groups/saving/groupload.h"
#include "groups/saving/groupsave.h"
#include "platform/dialogs.h"
#include "schedule/host.h"
#include "schedule/timing.h"
#include "tests/support/builder.h"
#include "tree/competitiontree.h"

using namespace data;
using namespace groups;
using namespace groups::saving;

namespace {

// Measures saving, re-building and opening a group against one shared event in a database file.
// The first call of loaded() fills the file and hands the database to core, where the benchmarks
// and the windows find it through core::db(). input() makes the group to save, and the re-build
// loops carry the key of each newly saved group into the next pass. Groups saved by the plain save
// benchmarks are deleted with the timer paused, so the event stays the same size from pass to
// pass.
constexpr int kEntries = 10000;

struct Loaded {
  QTemporaryDir dir;
  QString eventKey, dayKey;
  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    core::setDb(Database::open(file));
    Database& db = core::db();
    Transaction tx(db);
    support::Builder b(db);
    const auto ev =
        b.add(Table::EVENTS, 'R', QString(), {{fld::EVENT_FULLNAME, QStringLiteral("Кубок")}});
    eventKey = ev.key;
    std::vector<NewRow> days, flows;
    for (int d = 0; d < 4; ++d)
      days.push_back(b.day(ev, QStringLiteral("%1-й день").arg(d + 1),
                           {{fld::DATE_N, d + 1},
                            {fld::DATE_VALUE, QStringLiteral("0%1.03.2026").arg(d + 1)},
                            {fld::DATE_HOUR_FROM, QStringLiteral("08")},
                            {fld::DATE_MIN_FROM, QStringLiteral("00")},
                            {fld::DATE_HOUR_TO, QStringLiteral("20")},
                            {fld::DATE_MIN_TO, QStringLiteral("00")}}));
    dayKey = days[0].key;
    // Groups go round the four days, and the hour moves on after each round, from 08 to 17 and
    // back: g = 43 falls on the fourth day at hour 08, since 43 / 4 % 10 is 0.
    for (int g = 0; g < 100; ++g) {
      const auto grp = b.group(
          days[size_t(g % 4)], QStringLiteral("09:00-09:45 Группа %1").arg(g),
          {{fld::FLOW_HOUR_FROM, QStringLiteral("%1").arg(8 + g / 4 % 10, 2, 10, QLatin1Char('0'))},
           {fld::FLOW_MIN_FROM, QStringLiteral("00")},
           {fld::FLOW_SEC, 20},
           {fld::FLOW_EX, 1},
           {fld::FLOW_GROUP, 0}});
      for (int f = 0; f < 3; ++f)
        flows.push_back(b.flow(grp, QStringLiteral("Поток %1").arg(f + 1)));
    }
    // Entries are dealt one per flow over the 300 flows, and the position grows by one after each
    // round: i = 299 is position 1 of the last flow, i = 300 position 2 of the first. Each name
    // occurs four times.
    for (int i = 0; i < kEntries; ++i)
      b.girl(flows[size_t(i) % flows.size()], QStringLiteral("Иванова Мария %1").arg(i % 2500),
             i / int(flows.size()) + 1, {{fld::GIRL_DOB, QStringLiteral("2012")}});
    tx.commit();
  }
};

// Callers also rely on the side effect: core::db() has this database only after the first call.
Loaded& loaded() {
  static Loaded l;
  return l;
}

SaveInput input(int entries, int flows, bool teams) {
  SaveInput in;
  in.s.sec = 90;
  in.s.vidPos = 1;
  in.s.vid = QStringLiteral("1 вид");
  in.s.orderPos[0] = 4;  // the ball
  in.s.ex = 1;
  if (teams) {
    in.s.discipline = 6;  // men's groups: teams of six
    in.s.manCat = 2;
    in.s.memberSlots = 6;
  }
  for (int i = 0; i < entries; ++i) {
    BuilderRow r;
    r.number = QString::number(i + 1);
    r.name = QStringLiteral("Петрова Анна %1").arg(i);
    r.birth = QStringLiteral("2013");
    r.city = QStringLiteral("Тверь");
    // Splits the rows into equal runs in list order: with 300 entries in 10 flows, rows 0 to 29
    // give 0 and row 30 gives 1. With no entries the loop is skipped, so the division by zero
    // never happens.
    const int f = i * flows / entries;
    r.flow = QString::number(f + 1);
    r.flowTime = flowTimeText(600 + f * 30, 630 + f * 30);
    r.vid[0] = QStringLiteral("Мяч");
    if (teams)
      for (int m = 0; m < 6; ++m) r.members += QStringLiteral("Член %1*2012*1|").arg(m);
    in.rows.push_back(r);
  }
  // Needs the finished rows, and the name below needs this table in turn.
  in.flows = flowTable(in.rows, 600);
  in.name = timeRange(in.flows) + QStringLiteral(" Группа");
  in.dayKey = loaded().dayKey;
  in.orderItems = standardOrderItems();
  return in;
}

void saveAndRemove(benchmark::State& st, const SaveInput& in) {
  loaded();
  Database& db = core::db();
  for (auto _ : st) {
    const SavedGroup g = saveGroup(db, in);
    st.PauseTiming();
    deleteNode(db, g.group.key);
    st.ResumeTiming();
  }
  st.counters["entries"] = double(in.rows.size());
}

void BM_Save300In10Flows(benchmark::State& st) { saveAndRemove(st, input(300, 10, false)); }
BENCHMARK(BM_Save300In10Flows)->Unit(benchmark::kMillisecond);

void BM_Save100TeamsOf6(benchmark::State& st) { saveAndRemove(st, input(100, 4, true)); }
BENCHMARK(BM_Save100TeamsOf6)->Unit(benchmark::kMillisecond);

// The stored group read back and saved again in its place.
void BM_Rebuild300(benchmark::State& st) {
  loaded();
  Database& db = core::db();
  // The first save is setup, outside the timing; the loop starts from a group already stored.
  QString key = saveGroup(db, input(300, 10, false)).group.key;
  for (auto _ : st) {
    const auto g = readStoredGroup(db, key);
    // Asked for no rows, input() supplies just the settings, the day and the order items; the rows
    // come from the stored group.
    SaveInput in = input(0, 1, false);
    for (const StoredEntry& e : g->entries) in.rows.push_back(e.row);
    for (size_t i = 0; i < in.rows.size(); ++i) {
      // Deals the rows into ten flows again by their place in the list: of 300 rows, row 29 goes
      // to flow 1 and row 30 to flow 2.
      in.rows[i].flow = QString::number(i * 10 / in.rows.size() + 1);
      in.rows[i].flowTime = flowTimeText(600, 630);
    }
    in.flows = flowTable(in.rows, 600);
    in.replaces = key;
    // The save returns the key of the group now stored, which the next pass must read and replace.
    key = saveGroup(db, in).group.key;
  }
}
BENCHMARK(BM_Rebuild300)->Unit(benchmark::kMillisecond);

// The whole re-build as the secretary sees it: the builder opened on the
// group, then its save with the tree, two schedule recomputations of the
// event, the numbering and the counts.
void BM_RebuildThroughTheWindow(benchmark::State& st) {
  auto& l = loaded();
  Database& db = core::db();
  QString key = saveGroup(db, input(300, 10, false)).group.key;
  platform::ScriptedDialogs dialogs;
  QTreeWidget tv;
  core::MainState& ms = core::state();
  tree::BuildTree(tv, db, 0, 1);
  core::Context c = schedule::bareContext(tv, db, ms);
  for (auto _ : st) {
    // Both fields must be set before frmList is constructed, because the window loads the group
    // named here as it is built. They are set in every pass since the key can change with each
    // save.
    ms.ChangeFlow = true;
    ms.chFlowCode = key;
    tree::SelectNode(tv, key);
    frmList w;
    w.MixDone = true;
    w.DayKeys = {l.dayKey};
    w.Combo6->addItem(QStringLiteral("01.03.2026"));
    w.Combo6->setCurrentIndex(0);
    BuildFlows(w, c);
    // The new key is taken from the tree's selection, so the check below also proves that the
    // re-build left a group node selected.
    key = tree::SelectedKey(tv);
    if (w.list().count() != 300 || data::kindOf(key) != QLatin1Char('F') ||
        dialogs.messages().value(0) != QStringLiteral("Группа пересоздана.")) {
      st.SkipWithError("the re-build did not load or save the group");
      break;
    }
    // Emptied so that message 0 in the next pass is that pass's own.
    dialogs.clear();
  }
}
BENCHMARK(BM_RebuildThroughTheWindow)->Unit(benchmark::kMillisecond);

// What the follow-up of a save costs on its own: the builder opened on the
// group (the load and its recalculations), and one schedule recomputation.
void BM_OpenTheBuilderOnTheGroup(benchmark::State& st) {
  loaded();
  const QString key = saveGroup(core::db(), input(300, 10, false)).group.key;
  for (auto _ : st) {
    core::state().ChangeFlow = true;
    core::state().chFlowCode = key;
    frmList w;
    if (w.list().count() != 300) st.SkipWithError("not loaded");
  }
  // Takes the extra group out again, so later benchmarks do not find it in the event.
  deleteNode(core::db(), key);
}
BENCHMARK(BM_OpenTheBuilderOnTheGroup)->Unit(benchmark::kMillisecond);

void BM_TimeControllOfTheEvent(benchmark::State& st) {
  auto& l = loaded();
  QTreeWidget tv;
  tree::BuildTree(tv, core::db(), 0, 1);
  // The day is selected before the context is made from the tree, and the recomputation then
  // starts from that selection in every pass.
  tree::SelectNode(tv, l.dayKey);
  core::Context c = schedule::bareContext(tv, core::db(), core::state());
  for (auto _ : st) schedule::TimeControll(c);
}
BENCHMARK(BM_TimeControllOfTheEvent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform already set in the environment is kept, so the windows can be watched on a real
  // display; unset or empty falls back to offscreen.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
