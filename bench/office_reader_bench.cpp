// Reading participant lists: a 5,000-row, 20-column workbook opened and
// every cell taken as text, in each format the reader takes.
#include <benchmark/benchmark.h>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "office/sheetreader.h"
#include "sheetread_fixture.h"

namespace {

constexpr int kRows = 5000;
constexpr int kCols = 20;

struct Files {
  QTemporaryDir dir;
  QString xlsx, ods, xls;
  Files() {
    xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    sheetfixture::writeLargeWorkbook(xlsx, kRows, kCols);
    ods = sheetfixture::convert(xlsx, QStringLiteral("ods"), dir.path());
    xls = sheetfixture::convert(xlsx, QStringLiteral("xls"), dir.path());
  }
};

Files& files() {
  static Files f;
  return f;
}

void readAll(benchmark::State& state, const QString& path) {
  if (path.isEmpty()) {
    state.SkipWithError("no fixture (office suite missing)");
    return;
  }
  qint64 chars = 0;
  for (auto _ : state) {
    office::SheetReader r;
    const QString err = r.open(path);
    if (!err.isEmpty()) {
      state.SkipWithError(err.toUtf8().constData());
      return;
    }
    for (int row = 1; row <= r.lastRow(1); ++row)
      for (int col = 1; col <= r.lastColumn(1); ++col) chars += r.text(1, row, col).size();
  }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_ReadXlsx(benchmark::State& state) { readAll(state, files().xlsx); }
void BM_ReadOds(benchmark::State& state) { readAll(state, files().ods); }
void BM_ReadXls(benchmark::State& state) { readAll(state, files().xls); }

void BM_DisplayTextXlsx(benchmark::State& state) {
  office::SheetReader r;
  r.open(files().xlsx);
  qint64 chars = 0;
  for (auto _ : state)
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) chars += r.displayText(1, row, col, u',').size();
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

}  // namespace

BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayTextXlsx)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the fixture draws its logo with QPainter
  files();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
