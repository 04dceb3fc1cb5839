/*
 * Measures what one changed mark costs in an event of 10,000 entries, for aerobics and for
 * fitness. Two benchmarks call the scoring functions directly, computing a total and saving it;
 * the other two put the panel on a fake main window and leave a cell, so that the work starts from
 * the widget's events. Each run builds its own event, which becomes core::db(), and closes that
 * database before the event and its temporary folder are destroyed. The timed loops alternate
 * between two values, so consecutive passes save different marks.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "bench/support/scoringevent.h"
#include "core/app.h"
#include "core/commands.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/aerobics/compute.h"
#include "scoring/aerobics/panel.h"
#include "scoring/aerobics/store.h"
#include "scoring/fitness/panel.h"
#include "scoring/fitness/sheet.h"
#include "scoring/fitness/store.h"
#include "scoring/panel.h"

namespace {

// An event of 100 groups of 100 entries of one discipline in a database
// file; the first entry of group 0 is entered again in group 1.
std::unique_ptr<bench::ScoringEvent> buildEvent(bool aerobics) {
  data::FieldValues group;
  if (aerobics) {
    group.emplace_back(fld::FLOW_AER, true);
    group.emplace_back(fld::FLOW_AER_CAT, 0);
    group.emplace_back(fld::FLOW_AER_DD_K, 2.0);
  } else {
    group.emplace_back(fld::FLOW_OFP, true);
    group.emplace_back(fld::FLOW_OFP_N, 5);
  }
  return bench::buildScoringEvent(
      100, 100, QStringLiteral("Группа %1"), group, [aerobics](int i, int n) -> data::FieldValues {
        // 37 and 100 share no factor, so the 100 places of a group get 100 different results from
        // 15.0 to 24.9, out of start order: place 0 gets 15.0, place 1 gets 18.7 and place 3 gets
        // 16.1. The built data therefore has no ties within a group.
        const double result = 15.0 + (i * 37 % 100) / 10.0;
        return bench::personFields(QStringLiteral("Иванова Мария %1").arg(n), i,
                                   {{fld::GIRL_AER, aerobics},
                                    {fld::GIRL_RESULT, result},
                                    {fld::GIRL_RESULT_AER_E, result / 3}});
      });
}

scoring::aerobics::Marks performance() {
  scoring::aerobics::Marks m;
  m.E = {QStringLiteral("8.2"), QStringLiteral("8.4"), QStringLiteral("8.0"),
         QStringLiteral("9.0")};
  m.A = {QStringLiteral("8.0"), QStringLiteral("8.5"), QStringLiteral("8.3"),
         QStringLiteral("8.6"), QStringLiteral("8.1"), QStringLiteral("8.4")};
  m.D1D2 = QStringLiteral("7.2");
  m.penalties = {QStringLiteral("0.5"), QString(), QString()};
  return m;
}

// A mark changed: the performance computed, written, the group ranked.
void BM_AerobicsMarkSaved(benchmark::State& state) {
  auto e = buildEvent(true);
  scoring::aerobics::Panel p;
  p.marks = performance();
  int k = 0;
  for (auto _ : state) {
    p.marks.E[1] = (++k % 2) ? QStringLiteral("8.4") : QStringLiteral("8.5");
    // The 0 and 2.0 repeat the FLOW_AER_CAT and FLOW_AER_DD_K that buildEvent gives the group;
    // change them together.
    const auto r = scoring::aerobics::compute(p.marks, 0, 2.0f, true);
    p.eScore = r.E.score;
    p.aScore = r.A.score;
    p.dScore = r.D;
    p.penalty = r.penalty;
    p.total = r.total;
    benchmark::DoNotOptimize(scoring::aerobics::save(core::db(), e->judged, p, true));
  }
  core::closeDb();
}
BENCHMARK(BM_AerobicsMarkSaved)->Unit(benchmark::kMillisecond);

// A test changed: the total, the entry and its twin written, both groups
// ranked.
void BM_FitnessMarkSaved(benchmark::State& state) {
  auto e = buildEvent(false);
  std::vector<QString> cells = {QStringLiteral("8.5"), QStringLiteral("7.0"), QStringLiteral("9.0"),
                                QString(), QStringLiteral("6.5")};
  int k = 0;
  for (auto _ : state) {
    cells[3] = (++k % 2) ? QStringLiteral("5.0") : QStringLiteral("5.5");
    std::vector<double> tests;
    for (const QString& c : cells) tests.push_back(scoring::fitness::cellValue(c));
    // The total passes through its text form and back, so the number saved is the one read from
    // that text, not the raw result of total().
    const double total =
        scoring::fitness::storedTotal(scoring::fitness::totalText(scoring::fitness::total(cells)));
    benchmark::DoNotOptimize(scoring::fitness::save(core::db(), e->judged, tests, total, false));
  }
  core::closeDb();
}
BENCHMARK(BM_FitnessMarkSaved)->Unit(benchmark::kMillisecond);

// The first entry of group 0 shown in the real panel.
scoring::ScorePanel* showFirst(bench::PanelMain& mw, const bench::ScoringEvent& e) {
  // showGroup comes first because it replaces core::state() and fills the tree and list that the
  // panel is then shown against.
  bench::showGroup(mw, e);
  scoring::registerCommands(core::commands());
  scoring::fitness::registerCommands(core::commands());
  scoring::aerobics::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->FillLabels();
  return panel;
}

// A cell changed and left: the cell's completion, the computation into the
// cells, the save, the ranking and the list's places refreshed.
void leaveCell(QLineEdit* cell, const QString& typed) {
  cell->setText(typed);
  // setText() does not emit textEdited, which Qt keeps for typing by the user, so the signal is
  // sent by hand.
  emit cell->textEdited(typed);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // sendEvent() delivers the focus loss at once, so its handlers have run when leaveCell returns
  // and their time counts in the pass.
  QCoreApplication::sendEvent(cell, &out);
}

void BM_AerobicsCellLeftInThePanel(benchmark::State& state) {
  auto e = buildEvent(true);
  bench::PanelMain mw;
  scoring::ScorePanel* panel = showFirst(mw, *e);
  const auto m = performance();
  // Six cells are filled from each array, so E must have at least six slots although performance()
  // names four marks for it.
  for (int j = 0; j < 6; ++j) {
    panel->Text("Text20")(j)->setText(m.E[size_t(j)]);
    panel->Text("Text21")(j)->setText(m.A[size_t(j)]);
  }
  panel->Text("Text22")(0)->setText(m.D1D2);
  int k = 0;
  for (auto _ : state)
    leaveCell(panel->Text("Text20")(1), (++k % 2) ? QStringLiteral("84") : QStringLiteral("85"));
  core::closeDb();
}
BENCHMARK(BM_AerobicsCellLeftInThePanel)->Unit(benchmark::kMillisecond);

void BM_FitnessCellLeftInThePanel(benchmark::State& state) {
  auto e = buildEvent(false);
  bench::PanelMain mw;
  scoring::ScorePanel* panel = showFirst(mw, *e);
  for (int i = 0; i < 5; ++i) panel->Text("Text11")(i)->setText(QStringLiteral("7.5"));
  int k = 0;
  for (auto _ : state)
    leaveCell(panel->Text("Text11")(3), (++k % 2) ? QStringLiteral("5") : QStringLiteral("55"));
  core::closeDb();
}
BENCHMARK(BM_FitnessCellLeftInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform is read when QApplication is constructed, so it has to be set before; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
