// Finals figures: the artistic classification of 1,000 gymnasts (two days,
// every class and grade) and a final from a rhythmic qualification of 500
// ranked gymnasts in 10 groups, each on a database of its own; each also
// with its progress shown as the program shows it.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmwait.h"
#include "finals/classification.h"
#include "finals/final.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// Each pass of the two benchmark loops builds a fresh in-memory database with the timer paused,
// then times one call into the finals code, so no pass sees data changed by an earlier one.
// Argument 0 makes the call bare; argument 1 feeds its progress to widgets and pumps the event
// loop, so the gap between the two figures is what showing progress costs.
const char* const kGrades[] = {"Юн", "3ю", "2ю", "1ю", "3", "2", "1", "КМС", "МС"};

// range(0) 1: through the progress window, as the classification command runs it.
void classification(benchmark::State& state) {
  const bool shown = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = Database::createInMemory();
    support::Builder b(*db);
    const NewRow ev =
        b.event(QStringLiteral("Кубок"), {{fld::EVENT_START, QStringLiteral("01.03.2024")}});
    for (int d = 0; d < 2; ++d) {
      const NewRow day = b.add(Table::DATES, 'D', ev.fullKey,
                               {{fld::DATE_VALUE, QStringLiteral("0%1.03.2024").arg(d + 1)}});
      const NewRow g = b.add(Table::FLOWS, 'F', day.fullKey, {{fld::FLOW_ART, true}});
      const NewRow f = b.add(Table::SUBFLOWS, 'S', g.fullKey, {});
      Transaction tx(*db);
      // 26 and 9 share no factor, so every pairing of birth year (1996 to 2021) and grade comes
      // round within 234 rows, and 500 rows hold each at least twice. For example, i = 27 gives
      // 1997, the first grade and GIRL_ART_BOY false.
      for (int i = 0; i < 500; ++i)
        b.add(Table::GIRLS, 'G', f.fullKey,
              {{fld::GIRL_NAME, QStringLiteral("Г%1").arg(i)},
               {fld::GIRL_DOB, QString::number(1996 + i % 26)},
               {fld::GIRL_CATEGORY, QString::fromUtf8(kGrades[i % 9])},
               {fld::GIRL_ART_BOY, i % 2 == 0}});
      tx.commit();
    }
    state.ResumeTiming();
    if (!shown) {
      benchmark::DoNotOptimize(finals::classify(*db, ev.key, 2024, false));
      continue;
    }
    // Made inside the timed part, so opening and closing the window counts in each pass.
    documents::WaitScope wait(QStringLiteral("Распределение по категориям"));
    wait->setRange(40);
    benchmark::DoNotOptimize(
        finals::classify(*db, ev.key, 2024, false, [&](int step, const QString& label) {
          if (!label.isEmpty()) wait->Label3->setText(label);
          wait->setStep(step);
          // Lets the window repaint during the call; user input is held back so that no click or
          // key starts other work meanwhile.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }));
  }
}
BENCHMARK(classification)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0) 1: with the window's progress bar and percent line.
void finalFromQualification(benchmark::State& state) {
  const bool shown = state.range(0) == 1;
  QProgressBar bar;
  QLabel percent;
  if (shown) {
    bar.show();
    percent.show();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto db = Database::createInMemory();
    support::Builder b(*db);
    const NewRow ev = b.event(QStringLiteral("Кубок"), {{fld::EVENT_PARENT, QStringLiteral("0")}});
    const NewRow day = b.add(Table::DATES, 'D', ev.fullKey, {});
    Transaction tx(*db);
    for (int g = 0; g < 10; ++g) {
      const NewRow grp = b.group(day, QStringLiteral("Группа: КМС, 4 вида"),
                                 {{fld::FLOW_STEP_NUM, 7}, {fld::FLOW_GROUP, 0}});
      const NewRow f = b.add(Table::SUBFLOWS, 'S', grp.fullKey, {});
      // Places restart at 1 in each group, so ten entries share every place from 1 to 50.
      for (int i = 0; i < 50; ++i) {
        b.add(Table::GIRLS, 'G', f.fullKey,
              {{fld::GIRL_NAME, QStringLiteral("Г%1-%2").arg(g).arg(i)}, {fld::GIRL_POS, i + 1}})
            .marks({});
      }
    }
    tx.commit();
    finals::FinalOptions o;
    o.sourceKey = ev.key;
    o.name = QStringLiteral("Финал");
    o.date = QDate(2024, 3, 2);
    o.copyMarks = true;
    o.draw = true;
    // Seeded alike in every pass, so each draw starts from the same random sequence.
    std::mt19937_64 rng(1);
    state.ResumeTiming();
    finals::FinalProgress progress;
    if (shown)
      progress = [&](int counter, int maximum) {
        // The maximum goes first: QProgressBar ignores a value outside its range, so a counter
        // above the default 100 would be lost.
        bar.setMaximum(maximum);
        bar.setValue(counter);
        percent.setText(QString::number(documents::waitPercent(counter, maximum)) +
                        QLatin1Char('%'));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      };
    benchmark::DoNotOptimize(finals::makeFinal(*db, o, rng, progress));
  }
}
BENCHMARK(finalFromQualification)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this while constructing the QApplication, so it has to be set before.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
