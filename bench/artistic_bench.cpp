#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/scoringevent.h"
#include "core/app.h"
#include "core/commands.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/artistic/grid.h"
#include "scoring/artistic/sheet.h"
#include "scoring/artistic/store.h"
#include "scoring/panel.h"

namespace {

// An event of 100 women's FIG groups of 100 gymnasts in a database file; the
// first gymnast of group 0 is entered again in group 1, so her marks go there too.
std::unique_ptr<bench::ScoringEvent> buildEvent() {
  return bench::buildScoringEvent(
      100, 100, QStringLiteral("Группа %1"),
      {{fld::FLOW_ART, true}, {fld::FLOW_ART_MAN, false}, {fld::FLOW_ART_FIG, true}},
      [](int i, int n) -> data::FieldValues {
        const double r = 40.0 + (i * 37 % 100) / 10.0;
        return bench::personFields(QStringLiteral("Иванова Мария %1").arg(n), i,
                                   {{fld::GIRL_RESULT, r}, {fld::GIRL_RESULT_V1, r / 4}});
      });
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

// The same through the grid's cells: computed from the cells into the score
// cells, saved, ranked, the list's results and places refreshed.
void BM_ArtisticMarkInTheGrid(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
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
