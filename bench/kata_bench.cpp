#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/scoringevent.h"
#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/kata/panel.h"
#include "scoring/kata/sheet.h"
#include "scoring/kata/store.h"
#include "scoring/panel.h"

namespace {

// An event of 100 kata groups of 100 entries in a database file; the first
// entry of group 0 is entered again in group 1, so its marks go there too.
std::unique_ptr<bench::ScoringEvent> buildEvent() {
  return bench::buildScoringEvent(
      100, 100, QStringLiteral("Ката %1"), {{fld::FLOW_KAT, true}, {fld::FLOW_KAT_EX, 2}},
      [](int i, int n) -> data::FieldValues {
        const double r = 40.0 + (i * 37 % 100) / 10.0;
        return bench::personFields(QStringLiteral("Иванов Пётр %1").arg(n), i,
                                   {{fld::GIRL_KAT_1_2_RES, r},
                                    {fld::GIRL_RESULT, r},
                                    {fld::GIRL_KAT_1_MIN, 7.0},
                                    {fld::GIRL_KAT_2_MIN, 7.0},
                                    {fld::GIRL_KAT_1_MAX, 9.0},
                                    {fld::GIRL_KAT_2_MAX, 9.0},
                                    {fld::GIRL_KAT_1_RES_0, 8.0},
                                    {fld::GIRL_KAT_2_RES_0, 8.0},
                                    {fld::GIRL_KAT_FLAG1, 0}},
                                   QStringLiteral("Додзё"), QStringLiteral("Сато"));
      });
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

// The same through the kata panel's cells: computed from the cells, saved,
// ranked, the list's kata columns and the panel's places refreshed.
void BM_KataMarkInThePanel(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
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
