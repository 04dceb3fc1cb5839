// Reading participant lists: a 5,000-row, 20-column workbook opened and
// every cell taken as text, in each format the reader takes; a 30,000-row
// list as the office suite saves it; compressed bombs and the hostile
// files refused, with the time and memory they take; how soon a read sees
// a stop; and a file of one's own.
#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "exchange/loader.h"
#include "office/sheetreader.h"
#include "sheetread_fixture.h"
#include "support/child.h"
#include "support/zipfile.h"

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
    const QString err = r.open(path).message;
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

// The 30,000 x 20 list as the office suite saves it as .ods (2 MB that
// inflate 45 times), opened under the list import's limits.
void BM_ReadOfficeSuiteList(benchmark::State& state) {
  static const QString path = [] {
    const QString p = files().dir.filePath(QStringLiteral("suite.ods"));
    return support::writeOfficeList(p, 30000) ? p : QString();
  }();
  if (path.isEmpty()) return state.SkipWithError("no list");
  for (auto _ : state) {
    office::SheetReader r;
    if (const office::ReadResult res = r.open(path); !res)
      return state.SkipWithError(res.message.toUtf8().constData());
  }
  state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
}

// 393,216 cells of 0.5 (6,144 rows by 64) under one time format of "h" and
// 8,190 zeros, each cell's text() taken once, as the list import's preview
// takes it; the read itself outside the timing.
void BM_TextUnderLongFormat(benchmark::State& state) {
  static const QString path = [] {
    const QString p = files().dir.filePath(QStringLiteral("longformat.xlsx"));
    QByteArray rows;
    QByteArray row;
    for (int col = 0; col < 64; ++col) row += "<c s=\"1\"><v>0.5</v></c>";
    for (int r = 1; r <= 6144; ++r)
      rows += "<row r=\"" + QByteArray::number(r) + "\">" + row + "</row>";
    return sheetfixture::writeMinimalXlsx(p, rows, u'h' + QString(8190, u'0')) ? p : QString();
  }();
  office::SheetReader r;
  if (path.isEmpty() || !r.open(path)) return state.SkipWithError("no file");
  qint64 chars = 0;
  for (auto _ : state)
    for (int row = 1; row <= 6144; ++row)
      for (int col = 1; col <= 64; ++col) chars += r.text(1, row, col).size();
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * 393216);
}

// A file that must be refused, read in a child process: the time to the
// refusal, the memory it took (peak_MB) and its processor time.
void refuse(benchmark::State& state, const QString& path, const office::ReadLimits& limits) {
  if (path.isEmpty()) return state.SkipWithError("no file");
  for (auto _ : state) {
    office::SheetReader r;
    if (r.open(path, limits)) return state.SkipWithError("read, not refused");
  }
  const support::Outcome child = support::inChild([&] {
    office::SheetReader r;
    return r.open(path, limits) ? 1 : 0;
  });
  if (child.code != 0) state.SkipWithError("not refused in the child");
  state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
  state.counters["peak_MB"] = double(child.grownMb);
  state.counters["child_cpu_s"] = child.cpuSeconds;
}

office::ReadLimits limitsOf(int which) {
  return which == 0 ? office::ReadLimits() : exchange::readLimits();
}

// Bombs of under 1 MB that inflate to 300 MB of one-letter text cells (as
// the exchange's tests make them), under the list import's limits (0) and
// the exchange's (1).
void BM_RefuseBomb(benchmark::State& state) {
  static const char* const formats[] = {"xlsx", "xlsm", "ods"};
  const QString format = QLatin1String(formats[state.range(0)]);
  const QString path = files().dir.filePath(QStringLiteral("bomb.") + format);
  if (!QFileInfo::exists(path) && !support::writeBomb(path, format, 300))
    return state.SkipWithError("no bomb");
  refuse(state, path, limitsOf(int(state.range(1))));
}

// 64 MB of blanks in one sheet part, packed into a few hundred kB.
void BM_RefuseBlanks(benchmark::State& state) {
  static const QString path = [] {
    const QString p = files().dir.filePath(QStringLiteral("blanks.xlsx"));
    if (!QFile::copy(files().xlsx, p)) return QString();
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    QByteArray huge =
        "<?xml version=\"1.0\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    huge += QByteArray(64 << 20, ' ');
    huge += "<sheetData/></worksheet>";
    return sheetfixture::addZipEntries(p, {{QStringLiteral("xl/worksheets/sheet1.xml"), huge}})
               ? p
               : QString();
  }();
  refuse(state, path, limitsOf(int(state.range(0))));
}

// Every hostile fixture the readers' tests take, one after another: the
// time for all, and the most memory one of them took.
void BM_HostileFixtures(benchmark::State& state) {
  const QDir dir(QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/hostile"));
  const QStringList names = dir.entryList(QDir::Files);
  const office::ReadLimits limits = limitsOf(int(state.range(0)));
  for (auto _ : state)
    for (const QString& n : names) {
      office::SheetReader r;
      benchmark::DoNotOptimize(r.open(dir.filePath(n), limits).error);
    }
  long peak = 0;
  for (const QString& n : names)
    peak = std::max(peak, support::inChild([&] {
                            office::SheetReader r;
                            r.open(dir.filePath(n), limits);
                            return 0;
                          }).grownMb);
  state.counters["files"] = double(names.size());
  state.counters["peak_MB"] = double(peak);
}

// Lists whose every step of a read takes its time (0: 3 million cells out
// of order, each copy of the rows over the one before; 1: the 5,000-row
// list as .xls; 2: the office suite's 30,000-row .ods), read with a
// progress that only watches.
QString watchedList(int which) {
  static const QString repeated = [] {
    const QString p = files().dir.filePath(QStringLiteral("repeated.xlsx"));
    return support::writeRepeatedList(p, 10000, 10, 30, 100000) ? p : QString();
  }();
  static const QString suite = [] {
    const QString p = files().dir.filePath(QStringLiteral("suite30k.ods"));
    return support::writeOfficeList(p, 30000) ? p : QString();
  }();
  return which == 0 ? repeated : which == 1 ? files().xls : suite;
}

// The longest wait between two questions of the progress (from the start
// to the first and from the last to the end counted too): how long a stop
// may wait to be seen (max_gap_ms).
void gapsOf(benchmark::State& state, const QString& path) {
  qint64 gap = 0, asked = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    qint64 last = 0;
    const office::ReadProgress watch = [&](qint64, qint64) {
      gap = std::max(gap, clock.elapsed() - last);
      last = clock.elapsed();
      ++asked;
      return true;
    };
    office::SheetReader r;
    clock.start();
    if (const office::ReadResult res = r.open(path, office::ReadLimits(), watch); !res)
      return state.SkipWithError(res.message.toUtf8().constData());
    gap = std::max(gap, clock.elapsed() - last);
  }
  state.counters["max_gap_ms"] = double(gap);
  state.counters["questions"] = double(asked) / double(state.iterations());
}

void BM_ProgressGaps(benchmark::State& state) {
  const QString path = watchedList(int(state.range(0)));
  if (path.isEmpty()) return state.SkipWithError("no list");
  gapsOf(state, path);
}

// Stops at twenty moments spread over the read: the longest time from the
// stop to the read's end (max_stop_ms), every one of them ending stopped.
void BM_StopToEnd(benchmark::State& state) {
  const QString path = watchedList(int(state.range(0)));
  if (path.isEmpty()) return state.SkipWithError("no list");
  QElapsedTimer clock;
  office::SheetReader r;
  clock.start();
  if (!r.open(path)) return state.SkipWithError("not read");
  const qint64 whole = clock.elapsed();
  qint64 worst = 0;
  for (auto _ : state)
    for (int k = 0; k < 20; ++k) {
      const qint64 at = whole * k / 20;
      qint64 stoppedAt = -1;
      const office::ReadProgress stop = [&](qint64, qint64) {
        if (stoppedAt < 0 && clock.elapsed() >= at) stoppedAt = clock.elapsed();
        return stoppedAt < 0;
      };
      clock.restart();
      const office::ReadResult res = r.open(path, office::ReadLimits(), stop);
      if (stoppedAt < 0) continue;  // the read ended first
      if (res.error != office::ReadError::Cancelled) return state.SkipWithError("not stopped");
      worst = std::max(worst, clock.elapsed() - stoppedAt);
    }
  state.counters["read_ms"] = double(whole);
  state.counters["max_stop_ms"] = double(worst);
}

// A file of one's own (TARVEX_BENCH_FILE: one too large to keep, such as
// the office suite's 65,536 x 52 numbers as .xls), read whole with a
// progress that only watches, as BM_ProgressGaps reads.
void BM_ReadGivenFile(benchmark::State& state) {
  const QString path = qEnvironmentVariable("TARVEX_BENCH_FILE");
  if (path.isEmpty()) return state.SkipWithError("TARVEX_BENCH_FILE not set");
  gapsOf(state, path);
  state.counters["file_MB"] = double(QFileInfo(path).size()) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayTextXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOfficeSuiteList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextUnderLongFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseBomb)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_RefuseBlanks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HostileFixtures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressGaps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StopToEnd)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadGivenFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the fixture draws its logo with QPainter
  files();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
