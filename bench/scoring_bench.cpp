#include <benchmark/benchmark.h>

#include <QApplication>

#include <QLineEdit>

#include "bench/support/scoringevent.h"
#include "core/app.h"
#include "core/commands.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/panel.h"
#include "scoring/panellayout.h"
#include "scoring/rhythmic/sheet.h"
#include "scoring/rhythmic/store.h"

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

// ---------------------------------------------------------------- marks

// An event of 100 groups of 100 entries in a database file; the first entry
// of group 0 is entered again in group 1, so its marks go there too.
std::unique_ptr<bench::ScoringEvent> buildEvent() {
  return bench::buildScoringEvent(
      100, 100, QStringLiteral("Группа %1"), {}, [](int i, int n) -> data::FieldValues {
        const double r = 20.0 + (i * 37 % 100) / 10.0;
        return bench::personFields(QStringLiteral("Иванова Мария %1").arg(n), i,
                                   {{fld::GIRL_RESULT, r}, {fld::GIRL_RESULT_V2, r}});
      });
}

scoring::rhythmic::Sheet judgedSheet() {
  scoring::rhythmic::Sheet s;
  auto& r = s.rows[1];
  r.D = {QStringLiteral("4.50"), QStringLiteral("4.30"), QString(), QString()};
  r.E = {QStringLiteral("0.50"), QStringLiteral("0.60"), QStringLiteral("0.50"), QString()};
  r.A = {QStringLiteral("0.30"), QStringLiteral("0.40"), QString(), QString()};
  return s;
}

// A mark typed and its cell left: the row computed, the marks saved for the
// entry and its twin in the other group, both groups ranked.
void BM_MarkTypedAndSaved(benchmark::State& state) {
  auto e = buildEvent();
  scoring::rhythmic::Sheet s = judgedSheet();
  int k = 0;
  for (auto _ : state) {
    s.rows[1].E[3] = (++k % 2) ? QStringLiteral("0.70") : QStringLiteral("0.80");
    scoring::rhythmic::computeRow(s, 1, scoring::rhythmic::Rules{});
    benchmark::DoNotOptimize(scoring::rhythmic::saveSheet(core::db(), s, e->judged, false));
  }
  core::closeDb();
}
BENCHMARK(BM_MarkTypedAndSaved)->Unit(benchmark::kMillisecond);

// One entry of a group of 100 shown in the panel.
void BM_FillLabels(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e, false);
  scoring::rhythmic::Sheet s = judgedSheet();
  scoring::rhythmic::computeAll(s, scoring::rhythmic::Rules{});
  scoring::rhythmic::saveSheet(core::db(), s, e->judged, false);
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  for (auto _ : state) panel->FillLabels();
  core::closeDb();
}
BENCHMARK(BM_FillLabels)->Unit(benchmark::kMillisecond);

// The same mark typed into the panel's cell: row computed from the cells,
// saved, both groups ranked, the list's results and places refreshed.
void BM_MarkTypedInThePanel(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e, false);
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->FillLabels();
  const auto& t1 = panel->Text("Text1");
  const auto& t2 = panel->Text("Text2");
  t1(5)->setText(QStringLiteral("4.50"));
  t1(6)->setText(QStringLiteral("4.30"));
  panel->Text("Text8")(5)->setText(QStringLiteral("0.30"));
  panel->Text("Text8")(6)->setText(QStringLiteral("0.40"));
  t2(5)->setText(QStringLiteral("0.50"));
  int k = 0;
  for (auto _ : state) {
    t2(6)->setText((++k % 2) ? QStringLiteral("0.70") : QStringLiteral("0.80"));
    panel->DefCells(6);
    panel->SaveResults();
  }
  core::closeDb();
}
BENCHMARK(BM_MarkTypedInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
