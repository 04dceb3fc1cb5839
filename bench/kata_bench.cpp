#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/kata/panel.h"
#include "scoring/kata/sheet.h"
#include "scoring/kata/store.h"
#include "scoring/panel.h"
#include "tests/support/fakemain.h"
#include "tree/participantlist.h"

namespace {

// An event of 100 kata groups of 100 entries in a database file; the first
// entry of group 0 is entered again in group 1, so its marks go there too.
struct Event {
  QTemporaryDir dir;
  QString dayKey;
  std::vector<QString> groups;
  QString judged;
};

std::unique_ptr<Event> buildEvent() {
  using data::Table;
  auto e = std::make_unique<Event>();
  const QString path = e->dir.filePath(QStringLiteral("VelskoDB.mdb"));
  data::Database::create(path).reset();
  core::setDb(data::Database::open(path));
  data::Database& db = core::db();
  data::Transaction tx(db);
  const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                   {{fld::EVENT_NAME, QStringLiteral("Кубок")}});
  const auto day = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
  e->dayKey = day.key;
  for (int g = 0; g < 100; ++g) {
    const auto grp = data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey,
                                      {{fld::FLOW_FULLNAME, QStringLiteral("Ката %1").arg(g)},
                                       {fld::FLOW_KAT, true},
                                       {fld::FLOW_KAT_EX, 2}});
    const auto fl = data::addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey,
                                     {{fld::SUBFLOW_NAME, QStringLiteral("Поток 1")}});
    e->groups.push_back(grp.key);
    for (int i = 0; i < 100; ++i) {
      const int n = g == 1 && i == 0 ? 0 : g * 100 + i;
      const double r = 40.0 + (i * 37 % 100) / 10.0;
      const auto girl = data::addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
                                         {{fld::GIRL_NAME, QStringLiteral("Иванов Пётр %1").arg(n)},
                                          {fld::GIRL_DOB, QStringLiteral("2012")},
                                          {fld::GIRL_CITY, QStringLiteral("Тверь")},
                                          {fld::GIRL_TEAM, QStringLiteral("Додзё")},
                                          {fld::GIRL_COACH, QStringLiteral("Сато")},
                                          {fld::GIRL_START_N, i + 1},
                                          {fld::GIRL_PERFORM, true},
                                          {fld::GIRL_KAT_1_2_RES, r},
                                          {fld::GIRL_RESULT, r},
                                          {fld::GIRL_KAT_1_MIN, 7.0},
                                          {fld::GIRL_KAT_2_MIN, 7.0},
                                          {fld::GIRL_KAT_1_MAX, 9.0},
                                          {fld::GIRL_KAT_2_MAX, 9.0},
                                          {fld::GIRL_KAT_1_RES_0, 8.0},
                                          {fld::GIRL_KAT_2_RES_0, 8.0},
                                          {fld::GIRL_KAT_FLAG1, 0}});
      if (g == 0 && i == 0) e->judged = girl.key;
    }
  }
  tx.commit();
  return e;
}

scoring::kata::Sheet judgedSheet() {
  scoring::kata::Sheet s;
  s.rounds[0].marks = {QStringLiteral("8.5"), QStringLiteral("8.0"), QStringLiteral("8.5"),
                       QStringLiteral("8.0"), QStringLiteral("8.2")};
  s.rounds[1].marks = {QStringLiteral("8.4"), QStringLiteral("8.1"), QStringLiteral("8.6"),
                       QStringLiteral("8.3"), QString()};
  return s;
}

// A mark typed and its cell left: the rounds computed, the marks saved for
// the entry and its twin in the other group, both groups ranked twice.
void BM_KataMarkSaved(benchmark::State& state) {
  auto e = buildEvent();
  scoring::kata::Sheet s = judgedSheet();
  int k = 0;
  for (auto _ : state) {
    s.rounds[1].marks[4] = (++k % 2) ? QStringLiteral("7.9") : QStringLiteral("9.1");
    scoring::kata::compute(s);
    benchmark::DoNotOptimize(scoring::kata::saveSheet(core::db(), s, e->judged, false));
  }
  core::closeDb();
}
BENCHMARK(BM_KataMarkSaved)->Unit(benchmark::kMillisecond);

class PanelMain : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  QWidget* p1 = new QWidget(&window);
  QTreeWidget* listView() override { return lv; }
  QWidget* scorePanel() override { return p1; }
};

// The same through the kata panel's cells: computed from the cells, saved,
// ranked, the list's kata columns and the panel's places refreshed.
void BM_KataMarkInThePanel(benchmark::State& state) {
  auto e = buildEvent();
  PanelMain mw;
  mw.window.resize(1920, 1000);
  mw.p1->setGeometry(500, 400, 1400, 300);
  core::state() = core::MainState();
  tree::BuildTree(*mw.tv, core::db(), 0, 1);
  tree::SelectNode(*mw.tv, e->groups[0]);
  const auto g =
      core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, e->groups[0]));
  core::state().setDiscipline(core::Discipline::fromFlow(*g));
  tree::BuildList(*mw.lv, core::state());
  tree::FillTable(*mw.lv, core::db(), e->groups[0], e->dayKey, core::state());
  mw.lv->setCurrentItem(mw.lv->topLevelItem(0));
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->ShownKey = e->judged;
  scoring::kata::KataPanel* kata = scoring::kata::KataPanel::get();
  const scoring::kata::Sheet s = judgedSheet();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c)
      panel->Text(r == 0 ? "Text23" : "Text24")(c)->setText(s.rounds[size_t(r)].marks[size_t(c)]);
  int k = 0;
  for (auto _ : state) {
    panel->Text("Text24")(4)->setText((++k % 2) ? QStringLiteral("7.9") : QStringLiteral("9.1"));
    kata->CalcResults();
    kata->SaveResults();
  }
  core::closeDb();
}
BENCHMARK(BM_KataMarkInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
