/*
 * Measures what one changed mark costs in a large aesthetic event, first through the compute and
 * store functions alone and then through the score panel's cells. Both benchmarks build their own
 * event file and the same judged sheet before the timed loop, so only the change, the computing
 * and the saving are counted. They work on the program's shared database and close it when the
 * loop is done. The difference between the two times is about what the panel and the list add.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/scoringevent.h"
#include "core/app.h"
#include "core/commands.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/aesthetic/panel.h"
#include "scoring/aesthetic/sheet.h"
#include "scoring/aesthetic/store.h"
#include "scoring/panel.h"

namespace {

namespace est = scoring::aesthetic;

// An event of 167 aesthetic groups of 60 teams (10,020 entries) in a
// database file; the first team of group 0 is entered again in group 1.
std::unique_ptr<bench::ScoringEvent> buildEvent() {
  return bench::buildScoringEvent(167, 60, QStringLiteral("Группа %1"),
                                  {{fld::FLOW_EST, true}, {fld::FLOW_GROUP, 1}},
                                  [](int i, int n) -> data::FieldValues {
                                    // For i = 3, 111 % 100 = 11 gives 41.1. The totals lie between
                                    // 40.0 and 49.9 and do not follow the start order, so ranking
                                    // has real sorting to do; 37 and 100 share no factor, so a
                                    // total repeats only after 100 values of i.
                                    const double total = 40.0 + (i * 37 % 100) / 10.0;
                                    return {{fld::GIRL_NAME, QStringLiteral("Команда %1").arg(n)},
                                            {fld::GIRL_CITY, QStringLiteral("Тверь")},
                                            {fld::GIRL_COACH, QStringLiteral("Сидорова")},
                                            {fld::GIRL_START_N, i + 1},
                                            {fld::GIRL_PERFORM, true},
                                            {fld::GIRL_RESULT, total},
                                            {fld::GIRL_RESULT_EST_PRED, total / 2},
                                            {fld::GIRL_RESULT_EST_FINAL, total / 2}};
                                  });
}

est::Sheet judgedSheet() {
  est::Sheet s;
  // One row per component and one column per judge: kComponents may not exceed the 8 rows here,
  // nor kJudges the 4 columns, or the loop below reads past the table.
  const char* marks[][4] = {{"8.300", "8.500", "8.600", "8.400"}, {"4.000", "4.200", "", ""},
                            {"4.400", "4.600", "", ""},           {"8.000", "8.400", "", ""},
                            {"9.000", "9.000", "", ""},           {"4.500", "4.500", "", ""},
                            {"4.300", "4.400", "", ""},           {"8.500", "8.700", "", ""}};
  for (int c = 0; c < est::kComponents; ++c)
    for (int j = 0; j < est::kJudges; ++j)
      s.c[size_t(c)].marks[size_t(j)] = QString::fromLatin1(marks[c][j]);
  return s;
}

// A mark changed and its cell left: both stages computed, the marks saved
// for the team and its entry in the other group, both groups ranked.
void BM_CellLeft(benchmark::State& state) {
  auto e = buildEvent();
  est::Sheet s = judgedSheet();
  int k = 0;
  for (auto _ : state) {
    // Odd passes write 8.400 and even ones 8.300, so from the second pass on the saved mark
    // differs from the one before.
    s.c[3].marks[1] = (++k % 2) ? QStringLiteral("8.400") : QStringLiteral("8.300");
    est::compute(s, true);
    benchmark::DoNotOptimize(est::saveSheet(core::db(), s, e->judged, false));
  }
  core::closeDb();
}
BENCHMARK(BM_CellLeft)->Unit(benchmark::kMillisecond);

// The same through the panel's cells, with the list's results, places and
// pictures and the panel's place cells refreshed.
void BM_CellLeftInThePanel(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
  scoring::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  mw.lv->setCurrentItem(mw.lv->topLevelItem(0));
  panel->FillLabels();
  est::Panel& p = est::Panel::of(*panel);
  const est::Sheet s = judgedSheet();
  for (int c = 0; c < est::kComponents; ++c)
    for (int j = 0; j < est::kJudges; ++j)
      panel->Text(est::arrayOf(c))(j)->setText(s.c[size_t(c)].marks[size_t(j)]);
  QLineEdit* cell = panel->Text("Text14")(1);
  int k = 0;
  for (auto _ : state) {
    cell->setText((++k % 2) ? QStringLiteral("8.400") : QStringLiteral("8.300"));
    // Computing comes before saving, the same order as compute() and saveSheet() in the benchmark
    // above.
    p.EST_CalcResults();
    p.EST_SaveResults();
  }
  core::closeDb();
}
BENCHMARK(BM_CellLeftInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while the QApplication is constructed, so this must be set first;
  // the run then needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
