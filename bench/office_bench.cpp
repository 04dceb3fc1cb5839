// A large protocol sheet: 2,000 rows by 30 columns with a grid of borders,
// a header fill and number formats, built and saved as .xlsx.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "office/workbook.h"

namespace {

constexpr int kRows = 2000, kCols = 30;

void build(office::Workbook& wb) {
  office::Sheet& s = wb.sheet(1);
  for (int c = 1; c <= kCols; ++c) s.setText(1, c, QStringLiteral("Колонка %1").arg(c));
  s.range(1, 1, 1, kCols)
      .setBold()
      .setWrap()
      .setAlign(office::HAlign::Center, office::VAlign::Center)
      .setFillTheme(office::ThemeDark1, -0.149998474074526);
  for (int r = 2; r <= kRows + 1; ++r) {
    s.setNumber(r, 1, r - 1);
    s.setText(r, 2, QStringLiteral("Участница %1").arg(r));
    s.setText(r, 3, QStringLiteral("Город"));
    for (int c = 4; c <= kCols; ++c) s.setNumber(r, c, 7.0 + (r * c % 300) / 100.0);
  }
  s.range(2, 4, kRows + 1, kCols).setNumberFormat(QStringLiteral("0.000"));
  s.range(2, kCols, kRows + 1, kCols).setNumberFormat(QStringLiteral("0.00")).setBold();
  s.range(1, 1, kRows + 1, kCols).setGrid(office::thinLine());
  s.range(1, 1, 1, kCols).setOutline(office::mediumLine());
  s.columns(2, 3).autofitColumns();
  s.pageSetup().orientation = office::Orientation::Landscape;
  s.pageSetup().fitToPages(1, 0);
  s.freezePanes(2, 1);
  s.setAutoFilterRow(1);
}

long peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

void BM_BuildSheet(benchmark::State& state) {
  for (auto _ : state) {
    office::Workbook wb;
    build(wb);
    benchmark::DoNotOptimize(wb.formatCount());
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakRssMb());
}
BENCHMARK(BM_BuildSheet)->Unit(benchmark::kMillisecond);

void BM_BuildAndSaveSheet(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
  for (auto _ : state) {
    office::Workbook wb;
    build(wb);
    if (!wb.save(path)) state.SkipWithError("save failed");
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakRssMb());
  state.counters["file_KB"] = static_cast<double>(QFileInfo(path).size() / 1024);
}
BENCHMARK(BM_BuildAndSaveSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts for the computed autofit need a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
