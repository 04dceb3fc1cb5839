// The export and the import of one event of 10,000 entries in 100 groups,
// each entry with a result and a marks row of twelve marks, one in ten a team
// with members, a logo and a journal of 5,000 network marks; kept in a
// database file. The import and the round trip also run on an event of as
// many entries with every field of every row filled.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "exchange/format.h"
#include "exchange/frmeventload.h"
#include "exchange/frmeventunload.h"
#include "exchange/loader.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "tests/support/builder.h"
#include "tests/support/child.h"
#include "tests/support/filledevent.h"
#include "tests/support/zipfile.h"

using namespace data;

namespace {

constexpr int kGroups = 100;
constexpr int kEntries = 10000;

struct Loaded {
  QTemporaryDir dir;
  QString eventKey;
  std::unique_ptr<Database> db;
  Loaded() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    db = Database::open(file);
    Transaction tx(*db);
    support::Builder b(*db);
    const auto ev =
        b.event(QStringLiteral("Кубок"), {{fld::EVENT_FULLNAME, QStringLiteral("Кубок города")},
                                          {fld::EVENT_LOGO, support::filledEventLogo()}});
    eventKey = ev.key;
    const auto day = b.day(ev, QStringLiteral("01"));
    std::vector<NewRow> flows;
    for (int g = 0; g < kGroups; ++g) {
      const auto grp = b.group(day, QStringLiteral("09:00-10:00 Группа: %1 г.р.").arg(2000 + g));
      flows.push_back(b.flow(grp, QStringLiteral("1")));
    }
    for (int i = 0; i < kEntries; ++i) {
      const auto e =
          b.girl(flows[size_t(i % kGroups)], QStringLiteral("Иванова Мария %1").arg(i), i + 1,
                 {{fld::GIRL_DOB, QStringLiteral("2012")},
                  {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                  {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                  {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 60)},
                  {fld::GIRL_IS_GROUP, i % 10 == 0 ? 1 : 0},
                  {fld::GIRL_RESULT, 20.0 + (i % 100) / 10.0},
                  {fld::GIRL_POS, i / kGroups % 10 + 1}});
      FieldValues marks;
      for (int m = 1; m <= 4; ++m)
        for (const char* k : {"D", "E", "A"})
          marks.emplace_back(QStringLiteral("RES_V1%1%2").arg(QLatin1String(k)).arg(m),
                             5.0 + m / 10.0);
      e.marks(marks);
      if (i % 10 == 0) e.team({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
    }
    for (int j = 0; j < 5000; ++j)
      db->insert(Table::RESTABLE, {{fld::RESTABLE_EVENT_KEY, eventKey},
                                   {fld::RESTABLE_DATETIME, QDateTime::currentDateTime()},
                                   {fld::RESTABLE_JUDGE, QStringLiteral("E%1").arg(j % 4 + 1)},
                                   {fld::RESTABLE_BALL, 8.5}});
    tx.commit();
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// The window's export from the click to the saved file, progress shown.
void BM_ExportThroughTheWindow(benchmark::State& state) {
  Loaded& l = loaded();
  platform::ScriptedDialogs dialogs;
  const QString path = l.dir.filePath(QStringLiteral("out.xlsx"));
  for (auto _ : state) {
    QFile::remove(path);
    dialogs.answer(platform::Answer::No);
    exchange::frmEventUnload w(*l.db, l.eventKey);
    w.Text1->setText(path);
    if (!w.UnloadEvent()) state.SkipWithError("export failed");
  }
  state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_ExportThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

// The event with every field of every row filled (tests/support/filledevent.h).
struct Filled {
  QTemporaryDir dir;
  QString eventKey;
  std::unique_ptr<Database> db;
  Filled() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    db = Database::open(file);
    eventKey = support::addFilledEvent(*db, kEntries);
  }
};

// Data set 0: the export's event above; 1: every field filled.
std::pair<Database*, QString> source(int set) {
  if (set == 0) return {loaded().db.get(), loaded().eventKey};
  static Filled f;
  return {f.db.get(), f.eventKey};
}

QString saveWorkbook(int set, const QString& file) {
  const auto [db, key] = source(set);
  office::Workbook wb;
  exchange::writeEvent(*db, key, wb);
  return wb.save(file) ? file : QString();
}

// The event's workbook in a file, written once for the import benchmarks.
const QString& workbookFile(int set) {
  static QString paths[2];
  if (paths[set].isEmpty())
    paths[set] = saveWorkbook(set, loaded().dir.filePath(QStringLiteral("event%1.xlsx").arg(set)));
  return paths[set];
}

// A second database file the imports go into.
Database& target() {
  static std::unique_ptr<Database> db = [] {
    const QString file = loaded().dir.filePath(QStringLiteral("target.mdb"));
    Database::create(file).reset();
    return Database::open(file);
  }();
  return *db;
}

// The nine sheets filled in memory from the database.
void BM_WriteEventModel(benchmark::State& state) {
  const auto [db, key] = source(int(state.range(0)));
  for (auto _ : state) {
    office::Workbook wb;
    exchange::writeEvent(*db, key, wb);
    benchmark::DoNotOptimize(wb.sheetCount());
  }
}
BENCHMARK(BM_WriteEventModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The export's way: the workbook written from the database and saved.
void BM_ExportToFile(benchmark::State& state) {
  const QString file = loaded().dir.filePath(QStringLiteral("export.xlsx"));
  for (auto _ : state)
    if (saveWorkbook(int(state.range(0)), file).isEmpty()) state.SkipWithError("save failed");
}
BENCHMARK(BM_ExportToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading the workbook file alone.
void BM_ReadWorkbook(benchmark::State& state) {
  const QString& file = workbookFile(int(state.range(0)));
  for (auto _ : state) {
    office::SheetReader r;
    if (!r.open(file, exchange::readLimits()).message.isEmpty()) state.SkipWithError("read failed");
  }
  state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_ReadWorkbook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The rows written from the read workbook, in one transaction.
void BM_LoadEventRows(benchmark::State& state) {
  office::SheetReader r;
  r.open(workbookFile(int(state.range(0))), exchange::readLimits());
  for (auto _ : state) benchmark::DoNotOptimize(exchange::loadEvent(target(), r).key);
}
BENCHMARK(BM_LoadEventRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The import window's run from the click to the success message: the file
// read, the rows written, progress shown.
void BM_ImportThroughTheWindow(benchmark::State& state) {
  const QString& file = workbookFile(int(state.range(0)));
  platform::ScriptedDialogs dialogs;
  for (auto _ : state) {
    exchange::frmEventLoad w(target());
    w.Text1->setText(file);
    if (!w.LoadEvent()) state.SkipWithError("import failed");
  }
}
BENCHMARK(BM_ImportThroughTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Export and import back to back: the workbook written, saved, read and
// loaded into the second database.
void BM_RoundTrip(benchmark::State& state) {
  const int set = int(state.range(0));
  const QString file = loaded().dir.filePath(QStringLiteral("round.xlsx"));
  for (auto _ : state) {
    if (saveWorkbook(set, file).isEmpty()) state.SkipWithError("save failed");
    office::SheetReader r;
    if (!r.open(file, exchange::readLimits()).message.isEmpty()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(exchange::loadEvent(target(), r).key);
  }
}
BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The filled workbook with one stray cell far out in GIRLS (XFD1048576):
// the import window's run from the click to its refusal.
void BM_RefuseStrayFarCell(benchmark::State& state) {
  const QString path = loaded().dir.filePath(QStringLiteral("stray.xlsx"));
  QFile::remove(path);
  QFile::copy(workbookFile(1), path);
  const QString part = QStringLiteral("xl/worksheets/sheet6.xml");
  QByteArray xml = support::zipEntry(path, part);
  xml.replace("</sheetData>",
              "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>x</t></is></c>"
              "</row></sheetData>");
  if (!support::addZipEntries(path, {{part, xml}})) return state.SkipWithError("no file");
  platform::ScriptedDialogs dialogs;
  for (auto _ : state) {
    exchange::frmEventLoad w(target());
    w.Text1->setText(path);
    if (w.LoadEvent()) state.SkipWithError("loaded");
  }
}
BENCHMARK(BM_RefuseStrayFarCell)->Unit(benchmark::kMillisecond)->Iterations(2);

// Peak memory of this process since the last reset, and the reset.
long peakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}
long residentKb() { return support::pagesKb(1); }
// Freed memory goes back to the system first, so that what a run takes is
// not hidden in what the process kept from building the event.
void resetPeak() {
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The filled event of range(0) entries through both windows: exported by
// the export window's run, imported by the import window's into a new
// database. Times of each, the file's size and what each window's run took
// in memory at its peak beyond what the process held before it.
void BM_FilledRoundTripThroughTheWindows(benchmark::State& state) {
  const int entries = int(state.range(0));
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("source.mdb"));
  Database::create(source).reset();
  auto db = Database::open(source);
  const QString key = support::addFilledEvent(*db, entries);
  const QString file = dir.filePath(QStringLiteral("filled.xlsx"));
  platform::ScriptedDialogs dialogs;
  double exportS = 0, importS = 0;
  long exportKb = 0, importKb = 0;
  for (auto _ : state) {
    QFile::remove(file);
    dialogs.answer(platform::Answer::No);
    resetPeak();
    long base = residentKb();
    QElapsedTimer t;
    t.start();
    {
      exchange::frmEventUnload w(*db, key);
      w.Text1->setText(file);
      if (!w.UnloadEvent()) state.SkipWithError("export failed");
    }
    exportS = double(t.elapsed()) / 1000;
    exportKb = peakKb() - base;

    const QString into = dir.filePath(QStringLiteral("target.mdb"));
    QFile::remove(into);
    Database::create(into).reset();
    auto target = Database::open(into);
    resetPeak();
    base = residentKb();
    t.restart();
    {
      exchange::frmEventLoad w(*target);
      w.Text1->setText(file);
      if (!w.LoadEvent()) state.SkipWithError("import failed");
    }
    importS = double(t.elapsed()) / 1000;
    importKb = peakKb() - base;
    if (target->count(Table::GIRLS) != entries) state.SkipWithError("entries missing");
  }
  state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
  state.counters["export_s"] = exportS;
  state.counters["import_s"] = importS;
  state.counters["export_peak_MB"] = double(exportKb) / 1024;
  state.counters["import_peak_MB"] = double(importKb) / 1024;
  state.counters["cells"] = double(exchange::workbookCells(*db, key));
}
BENCHMARK(BM_FilledRoundTripThroughTheWindows)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Compressed bombs of under 1 MB that inflate to 300 MB, under the
// exchange's limits: the time to their refusal, and in a child process the
// memory they take (peak_MB) and its processor time.
void BM_RefuseBomb(benchmark::State& state) {
  static const char* const formats[] = {"xlsx", "xlsm", "ods"};
  const QString format = QLatin1String(formats[state.range(0)]);
  const QString path = loaded().dir.filePath(QStringLiteral("bomb.") + format);
  if (!support::writeBomb(path, format, 300)) return state.SkipWithError("no bomb");
  for (auto _ : state) {
    office::SheetReader r;
    if (r.open(path, exchange::readLimits()).message.isEmpty()) state.SkipWithError("read");
  }
  const support::Outcome child = support::inChild([&] {
    office::SheetReader r;
    return r.open(path, exchange::readLimits()).message.isEmpty() ? 1 : 0;
  });
  state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
  state.counters["peak_MB"] = double(child.grownMb);
  state.counters["child_cpu_s"] = child.cpuSeconds;
}
BENCHMARK(BM_RefuseBomb)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
