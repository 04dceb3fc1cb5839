#include <benchmark/benchmark.h>

#include <QApplication>

#include "scoring/panel.h"
#include "scoring/panellayout.h"

namespace {

core::Discipline of(core::Sport s, bool artMan = false) {
  core::Discipline d;
  d.sport = s;
  d.OFP_ExN = 15;
  d.ART_MAN = artMan;
  return d;
}

// Picture1 of a 1,920 px window: about 1,400 px wide.
scoring::Geometry wide() {
  scoring::Geometry g = scoring::designGeometry();
  g[QStringLiteral("Picture1")].width = 1400 * 15;
  return g;
}

// One group after another through the seven layouts, judging on.
void BM_SwitchSevenLayouts(benchmark::State& state) {
  scoring::Geometry g = wide();
  const core::Discipline ds[] = {of(core::Sport::Rhythmic), of(core::Sport::OFP),
                                 of(core::Sport::EST),      of(core::Sport::AER),
                                 of(core::Sport::KAT),      of(core::Sport::ART, true),
                                 of(core::Sport::ART)};
  for (auto _ : state)
    for (const auto& d : ds) scoring::startEvent(g, d, true, true);
}
BENCHMARK(BM_SwitchSevenLayouts)->Unit(benchmark::kMicrosecond);

void BM_LayOutAt1920(benchmark::State& state) {
  scoring::Geometry g = wide();
  const core::Discipline d = of(core::Sport::EST);
  scoring::startEvent(g, d, true, true);
  for (auto _ : state) benchmark::DoNotOptimize(scoring::formatFor(g, d));
}
BENCHMARK(BM_LayOutAt1920)->Unit(benchmark::kMicrosecond);

// The same switch on the real widgets: geometry written to every cell.
void BM_SwitchWidgets(benchmark::State& state) {
  QWidget host;
  host.resize(1920, 1000);
  auto* p1 = new QWidget(&host);
  p1->setGeometry(500, 400, 1400, 300);
  scoring::ScorePanel panel(p1);
  const core::Discipline ds[] = {of(core::Sport::OFP),       of(core::Sport::EST),
                                 of(core::Sport::AER),       of(core::Sport::KAT),
                                 of(core::Sport::ART, true), of(core::Sport::ART)};
  for (auto _ : state)
    for (const auto& d : ds) panel.format(d);
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_SwitchWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
