// Participant list import: a 2,000-row list of seven columns read into the
// preview and appended to the builder's list, through the plain code and
// through the real window, from each format the import reads; the lists
// real tools write, and long lists loaded into the builder.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/app.h"
#include "data/database.h"
#include "groups/frmlist.h"
#include "groups/import/frmopenfile.h"
#include "groups/import/importlogic.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "sheetread_fixture.h"
#include "support/child.h"
#include "support/zipfile.h"

namespace {

constexpr int kRows = 2000;

struct Files {
  QTemporaryDir dir;
  QString xlsx, xls, ods;
  Files() {
    xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    office::Workbook wb;
    office::Sheet& s = wb.activeSheet();
    const QString clubs[4] = {QStringLiteral("\"Олимп\""), QStringLiteral("ДЮСШ №2"),
                              QStringLiteral("Заря"), QStringLiteral("СК \"Юность\"")};
    for (int r = 1; r <= kRows; ++r) {
      s.setText(r, 1, QStringLiteral("Участница %1 Иванова").arg(r));
      s.setNumber(r, 2, 2010 + r % 4);
      s.setText(r, 3, r % 2 ? QStringLiteral("Москва") : QStringLiteral("Санкт-Петербург"));
      s.setText(r, 4, clubs[r % 4]);
      s.setText(r, 5, QStringLiteral("Тренер %1").arg(r % 40));
      s.setText(r, 6, QStringLiteral("КМС"));
      s.setText(r, 7, QString(QChar(u'A' + r % 3)));
    }
    wb.save(xlsx);
    xls = sheetfixture::convert(xlsx, QStringLiteral("xls"), dir.path());
    ods = sheetfixture::convert(xlsx, QStringLiteral("ods"), dir.path());
  }
};

Files& files() {
  static Files f;
  return f;
}

// Open, preview and rows for the builder, without a window.
void plain(benchmark::State& state, const QString& path) {
  if (path.isEmpty()) {
    state.SkipWithError("no fixture (office suite missing)");
    return;
  }
  groups::PreviewRequest r;
  r.map = groups::parseColumnMap(QString::fromLatin1(groups::kDefaultListMap), 7,
                                 groups::kDefaultListMap, 999);
  r.yearFrom = 2010;
  r.yearTo = 2013;
  size_t rows = 0;
  for (auto _ : state) {
    office::SheetReader book;
    if (const QString err = book.open(path).message; !err.isEmpty()) {
      state.SkipWithError(err.toUtf8().constData());
      return;
    }
    const auto preview = groups::readPreview(book, r);
    groups::BuilderList list;
    for (const auto& p : preview) list.add(groups::builderRowOf(p, false, {}, 0));
    rows = size_t(list.count());
  }
  if (rows != kRows) state.SkipWithError("not every row was read");
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The real window: the file chosen, the refresh, the load into the builder
// (its list redrawn and recalculated).
void window(benchmark::State& state, const QString& path) {
  if (path.isEmpty()) {
    state.SkipWithError("no fixture (office suite missing)");
    return;
  }
  platform::ScriptedDialogs dialogs;
  int loaded = 0;
  for (auto _ : state) {
    groups::frmList b;
    groups::frmOpenFile w(&b);
    w.Check4->setChecked(false);
    w.openWorkbook(path);
    w.Command3_Click();
    w.LoadToList();
    b.CalcLabels();
    loaded = b.ListView1->model()->rowCount();
  }
  if (loaded != kRows) state.SkipWithError("not every row was loaded");
}

void BM_PreviewAndLoadXlsx(benchmark::State& s) { plain(s, files().xlsx); }
void BM_PreviewAndLoadXls(benchmark::State& s) { plain(s, files().xls); }
void BM_PreviewAndLoadOds(benchmark::State& s) { plain(s, files().ods); }
void BM_WindowXlsx(benchmark::State& s) { window(s, files().xlsx); }
void BM_WindowXls(benchmark::State& s) { window(s, files().xls); }
void BM_WindowOds(benchmark::State& s) { window(s, files().ods); }

// The lists of every tool at 100,000 rows (support::writeToolLists: the
// office suite's and openpyxl's, a long club text, rows all alike, ruled
// forms) through the real window, file chosen, refreshed and loaded; the
// window run once more in a child for its memory (peak_MB).
constexpr int kToolRows = 100000;
const char* const kToolFiles[] = {"suite.ods",        "suite.xlsx",         "openpyxl.xlsx",
                                  "club.ods",         "club.xlsx",          "alike.ods",
                                  "ruled_suite.xlsx", "ruled_openpyxl.xlsx"};

void BM_WindowToolList(benchmark::State& state) {
  static QTemporaryDir dir;
  static const bool written = support::writeToolLists(dir.path(), kToolRows);
  if (!written) return state.SkipWithError("lists not written");
  const char* name = kToolFiles[state.range(0)];
  const QString path = dir.filePath(QString::fromLatin1(name));
  const bool ruled = QString::fromLatin1(name).startsWith(QLatin1String("ruled"));
  const bool twoColumns = QString::fromLatin1(name).startsWith(QLatin1String("club"));
  platform::ScriptedDialogs dialogs;
  auto run = [&] {
    groups::frmList b;
    b.Combo1->setCurrentText(QStringLiteral("2000"));
    b.Combo2->setCurrentText(QStringLiteral("2020"));
    groups::frmOpenFile w(&b);
    w.Check4->setChecked(false);
    w.openWorkbook(path);
    if (twoColumns) w.Combo2[3]->setCurrentIndex(1);
    w.Command3_Click();
    w.LoadToList();
    return b.list().count();
  };
  int loaded = 0;
  for (auto _ : state) loaded = run();
  if (loaded != (ruled ? 1 : kToolRows)) state.SkipWithError("not every row was loaded");
  const support::Outcome child = support::inChild([&] { return run() > 0 ? 0 : 1; });
  state.SetLabel(name);
  state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
  state.counters["peak_MB"] = double(child.grownMb);
}

// The builder and its import window, the file chosen and refreshed (the
// year range wide enough for every row).
struct Previewed {
  groups::frmList b;
  groups::frmOpenFile w{&b};
  explicit Previewed(const QString& path) {
    b.Combo1->setCurrentText(QStringLiteral("2000"));
    b.Combo2->setCurrentText(QStringLiteral("2020"));
    w.Check4->setChecked(false);
    w.openWorkbook(path);
    w.Command3_Click();
  }
};

// One step of a fresh run for BM_LoadToList: the list written, or the
// program started, the file read, refreshed or loaded; 0 when it went well.
int loadStep(const QString& step, const QString& path, int rows, int kind) {
  if (step == QLatin1String("write")) {
    if (kind == 0)
      return support::writeXlsxList(path, support::ListWriter::Suite,
                                    support::ListFile{rows, QByteArray(), false, false})
                 ? 0
                 : 1;
    QByteArray text;
    text.reserve(qsizetype(rows) * 2);
    for (int i = 1; i <= rows; ++i) text += QByteArray::number(i % 10) + '\n';
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() ? 0 : 1;
  }
  if (step == QLatin1String("start")) return 0;
  if (step == QLatin1String("reader")) {
    office::SheetReader book;
    return book.open(path).message.isEmpty() ? 0 : 1;
  }
  platform::ScriptedDialogs dialogs;
  Previewed p(path);
  if (step == QLatin1String("preview")) return p.w.preview().count() == rows ? 0 : 1;
  p.w.LoadToList();
  return p.b.list().count() == rows ? 0 : 1;
}

// Runs one step in a fresh run of this program; its peak memory in MB, or
// -1 when it failed. The run tells its own peak: that of a process
// started from this one would count this one's pages.
long stepPeakMb(const char* step, const QString& path, int rows, int kind) {
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--load-step"), QString::fromLatin1(step), path, QString::number(rows),
             QString::number(kind)});
  if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
    return -1;
  return run.readAllStandardOutput().trimmed().toLong() / 1024;
}

// The peak memory of this process in kB.
long peakKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Loading a previewed list into the builder: LoadToList alone, timed by
// hand. Argument 1: 0 a list of distinct athletes as the office suite saves
// it (.xlsx, seven columns), 1 a text file of one column holding a digit in
// every row to the sheet's last row. Counters: the file's choice and
// refresh before (refresh_ms), the recalculation the next keystroke in the
// builder runs (recalc_ms), and the peak memory of a fresh run of this
// program (as /usr/bin/time -v gives it) that only starts (start_MB), opens
// the file in the reader (reader_MB), chooses it in the window and
// refreshes (preview_MB), and goes on to load (load_MB).
void BM_LoadToList(benchmark::State& state) {
  const int rows = int(state.range(0));
  const int kind = int(state.range(1));
  static QTemporaryDir dir;
  const QString path =
      dir.filePath(QStringLiteral("list%1-%2.%3")
                       .arg(rows)
                       .arg(kind)
                       .arg(kind == 0 ? QStringLiteral("xlsx") : QStringLiteral("csv")));
  if (!QFileInfo::exists(path) && stepPeakMb("write", path, rows, kind) < 0)
    return state.SkipWithError("list not written");
  platform::ScriptedDialogs dialogs;
  int loaded = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Previewed p(path);
    const auto t0 = std::chrono::steady_clock::now();
    state.counters["refresh_ms"] = std::chrono::duration<double, std::milli>(t0 - start).count();
    p.w.LoadToList();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    loaded = p.b.list().count();
    const auto t1 = std::chrono::steady_clock::now();
    p.b.CalcLabels();
    state.counters["recalc_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
  }
  if (loaded != rows) return state.SkipWithError("not every row was loaded");
  for (const char* step : {"start", "reader", "preview", "load"}) {
    const long mb = stepPeakMb(step, path, rows, kind);
    if (mb < 0) return state.SkipWithError("a fresh run failed");
    state.counters[std::string(step) + "_MB"] = double(mb);
  }
}

BENCHMARK(BM_PreviewAndLoadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewAndLoadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewAndLoadOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowToolList)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadToList)
    ->Args({100000, 0})
    ->Args({400000, 0})
    ->Args({1048576, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir store;
  platform::settings::setStoreFile(store.filePath(QStringLiteral("s.ini")));
  core::setDb(data::Database::createInMemory());
  if (argc == 6 && QByteArray(argv[1]) == "--load-step") {
    const int code = loadStep(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QByteArray(argv[4]).toInt(), QByteArray(argv[5]).toInt());
    std::printf("%ld\n", peakKb());
    return code;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
