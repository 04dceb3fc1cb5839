#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/artistic/grid.h"
#include "scoring/artistic/sheet.h"
#include "scoring/artistic/store.h"
#include "scoring/panel.h"
#include "tests/support/fakemain.h"
#include "tree/participantlist.h"

namespace {

// An event of 100 women's FIG groups of 100 gymnasts in a database file; the
// first gymnast of group 0 is entered again in group 1, so her marks go there too.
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
                                      {{fld::FLOW_FULLNAME, QStringLiteral("Группа %1").arg(g)},
                                       {fld::FLOW_ART, true},
                                       {fld::FLOW_ART_MAN, false},
                                       {fld::FLOW_ART_FIG, true}});
    const auto fl = data::addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey,
                                     {{fld::SUBFLOW_NAME, QStringLiteral("Поток 1")}});
    e->groups.push_back(grp.key);
    for (int i = 0; i < 100; ++i) {
      const int n = g == 1 && i == 0 ? 0 : g * 100 + i;
      const double r = 40.0 + (i * 37 % 100) / 10.0;
      const auto girl =
          data::addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
                           {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(n)},
                            {fld::GIRL_DOB, QStringLiteral("2012")},
                            {fld::GIRL_CITY, QStringLiteral("Тверь")},
                            {fld::GIRL_TEAM, QStringLiteral("Олимп")},
                            {fld::GIRL_COACH, QStringLiteral("Сидорова")},
                            {fld::GIRL_START_N, i + 1},
                            {fld::GIRL_PERFORM, true},
                            {fld::GIRL_RESULT, r},
                            {fld::GIRL_RESULT_V1, r / 4}});
      if (g == 0 && i == 0) e->judged = girl.key;
    }
  }
  tx.commit();
  return e;
}

scoring::artistic::Sheet judgedSheet() {
  scoring::artistic::Sheet s = scoring::artistic::Sheet::empty(false, true);
  for (auto& r : s.rows)
    r.cells = {QStringLiteral("5.300"), QStringLiteral("0.500"), QStringLiteral("0.700"),
               QStringLiteral("0.600"), QStringLiteral("0.900"), QString()};
  return s;
}

// A mark changed and its cell left: the panel computed, the marks saved for
// the gymnast and her twin in the other group, both groups ranked.
void BM_ArtisticMarkSaved(benchmark::State& state) {
  auto e = buildEvent();
  scoring::artistic::Sheet s = judgedSheet();
  int k = 0;
  for (auto _ : state) {
    s.rows[2].cells[3] = (++k % 2) ? QStringLiteral("0.800") : QStringLiteral("0.400");
    scoring::artistic::compute(s);
    benchmark::DoNotOptimize(scoring::artistic::saveSheet(core::db(), s, e->judged, false));
  }
  core::closeDb();
}
BENCHMARK(BM_ArtisticMarkSaved)->Unit(benchmark::kMillisecond);

class PanelMain : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  QWidget* p1 = new QWidget(&window);
  QTreeWidget* listView() override { return lv; }
  QWidget* scorePanel() override { return p1; }
};

// The same through the grid's cells: computed from the cells into the score
// cells, saved, ranked, the list's results and places refreshed.
void BM_ArtisticMarkInTheGrid(benchmark::State& state) {
  auto e = buildEvent();
  PanelMain mw;
  mw.window.resize(1920, 1000);
  mw.p1->setGeometry(500, 400, 1400, 300);
  core::state() = core::MainState();
  tree::BuildTree(*mw.tv, core::db(), 0, 1);
  tree::SelectNode(*mw.tv, e->groups[0]);
  core::state().setDiscipline(core::Discipline::fromFlow(
      *core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, e->groups[0]))));
  tree::BuildList(*mw.lv, core::state());
  tree::FillTable(*mw.lv, core::db(), e->groups[0], e->dayKey, core::state());
  scoring::registerCommands(core::commands());
  scoring::artistic::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->FillLabels();
  scoring::artistic::Grid& grid = *scoring::artistic::Grid::of(*panel);
  const auto& t = panel->Text("Text28");
  const char* marks[] = {"5.300", "0.500", "0.700", "0.600", "0.900"};
  for (int n = 0; n < 4; ++n)
    for (int c = 0; c < 5; ++c) t(42 + 6 * n + c)->setText(QLatin1String(marks[c]));
  int k = 0;
  for (auto _ : state) {
    t(57)->setText((++k % 2) ? QStringLiteral("0.800") : QStringLiteral("0.400"));
    grid.CalcResults();
    grid.SaveResults();
  }
  core::closeDb();
}
BENCHMARK(BM_ArtisticMarkInTheGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
