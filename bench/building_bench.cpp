/*
 * Times the recalculation behind the group builder, with and without its window, and the draw, on
 * generated rows. The plain chain passes data step by step: the settings give counts, the counts
 * give a split, and the split is written to the rows before the order is filled in. The window
 * benchmark reaches the recalculation by changing a spin box instead of calling the steps. Rows
 * are made before each timed loop, so their cost stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include "groups/building/draw.h"
#include "groups/building/names.h"
#include "groups/building/split.h"
#include "groups/frmlist.h"
#include "platform/settings.h"

namespace {

using namespace groups;

// Numbers start at 1 while clubs and coaches count from 0. The row at i = 17 has number 18, club 0
// and coach 17; a pair of club and coach comes back only after 17 * 23 = 391 rows.
std::vector<BuilderRow> entries(int n) {
  std::vector<BuilderRow> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    BuilderRow& r = rows[size_t(i)];
    r.number = QString::number(i + 1);
    r.name = QStringLiteral("Участница %1").arg(i + 1);
    r.birth = QStringLiteral("2012");
    r.city = QStringLiteral("Город");
    r.club = QStringLiteral("Клуб %1").arg(i % 17);
    r.coach = QStringLiteral("Тренер %1").arg(i % 23);
    r.grade = QStringLiteral("КМС");
  }
  return rows;
}

// The plain recalculation: counts, split and times, names, apparatus order.
void BM_RecalculationPlain(benchmark::State& state) {
  std::vector<BuilderRow> rows = entries(int(state.range(0)));
  building::CountSettings c;
  c.seconds[0] = QStringLiteral("90");
  c.vid = 3;
  c.bp = true;
  building::NameSettings n;
  n.yearFrom = n.yearTo = QStringLiteral("2012");
  n.vid = 3;
  n.vidText = QStringLiteral("3 вида");
  building::OrderSettings o;
  // Four of the six places are filled: Б.П. and three kinds of apparatus, in line with bp and vid
  // below.
  o.combos = {QStringLiteral("Б.П."),
              QStringLiteral("Обруч"),
              QStringLiteral("Мяч"),
              QStringLiteral("Лента"),
              {},
              {}};
  o.vid = 3;
  o.bp = true;
  o.rotate = true;
  for (auto _ : state) {
    const building::Counts k = building::countFlows(c, int(rows.size()));
    const building::Split s = building::splitToFlows(k, false, 9 * 60);
    building::writeFlows(rows, s);
    // Nothing uses the name, so it is handed to DoNotOptimize to keep the call from being dropped.
    benchmark::DoNotOptimize(building::groupName(n));
    building::FillOrder(rows, o);
  }
}
BENCHMARK(BM_RecalculationPlain)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same chain in the builder window, with its list view rewritten.
void BM_RecalculationWindow(benchmark::State& state) {
  QTemporaryDir dir;
  platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini")));
  frmList w;
  w.Combo3->setCurrentIndex(3);
  w.Check1->setChecked(true);
  w.Check5->setChecked(true);
  // The temporary vector lives until the loop ends, so r stays valid throughout.
  for (BuilderRow& r : entries(int(state.range(0)))) w.list().add(r);
  w.CalcLabels();
  int perFlow = 8;
  for (auto _ : state) {
    // A keystroke in a setting: another flow size each time.
    perFlow = perFlow == 8 ? 9 : 8;
    w.UpDown1[0]->setValue(perFlow);
  }
}
BENCHMARK(BM_RecalculationWindow)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
  std::vector<BuilderRow> rows = entries(int(state.range(0)));
  std::mt19937_64 g = building::drawGenerator();
  for (auto _ : state) building::MakeRanges(rows, g);
}
BENCHMARK(BM_Draw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
