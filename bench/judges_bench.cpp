// The artistic judges' protocols of a day of 20 men's groups, three flows
// of 20 gymnasts each (360 blocks), read, built and saved. Goal: under 1 s.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmwait.h"
#include "documents/judges/artistic.h"
#include "documents/lists/artistic.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// The database file lives inside dir, so dir is declared first: members are destroyed in reverse
// order, which closes db before the temporary folder is deleted.
struct Day {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString dayKey;
};

// The day is built once, on the first call, and both benchmarks share it. They call this before
// their loops, so filling the database is not in their times.
Day& day() {
  static Day d = [] {
    Day x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    // The handle that create returns is dropped at once, and the next line opens the file again as
    // an existing database.
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    Transaction tx(db);
    support::Builder b(db);
    const auto ev = b.event("Cup");
    const auto dd = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    x.dayKey = dd.key;
    for (int g = 0; g < 20; ++g) {
      // Groups are numbered 00 to 19 by the two-digit padding, and only the even ones have
      // FLOW_ART_FIG set, so both values occur ten times.
      const auto grp =
          b.group(dd, QStringLiteral("10:00-11:00 Группа: %1").arg(g, 2, 10, QChar('0')),
                  {{fld::FLOW_ART, true},
                   {fld::FLOW_ART_MAN, true},
                   {fld::FLOW_ART_FIG, g % 2 == 0},
                   {fld::FLOW_ART_GRADE_NAME, QStringLiteral("КМС")},
                   {fld::FLOW_ART_GRADE_NUMBER, 2},
                   {fld::FLOW_ART_AGE_NAME, QStringLiteral("Юниоры %1 (14-15 лет)").arg(g)},
                   {fld::FLOW_ART_AGE_NUMBER, 3}});
      for (int f = 0; f < 3; ++f) {
        const auto flow = b.flow(grp, QStringLiteral("Поток %1").arg(f + 1));
        // Start numbers run from 1 to 20 in each flow. GIRL_ART_VK is true for i = 0, 7 and 14,
        // three gymnasts of the twenty.
        for (int i = 0; i < 20; ++i)
          b.girl(flow, QStringLiteral("Иванов Пётр %1").arg(i), i + 1,
                 {{fld::GIRL_CATEGORY, QStringLiteral("КМС")}, {fld::GIRL_ART_VK, i % 7 == 0}});
      }
    }
    tx.commit();
    return x;
  }();
  return d;
}

void BM_ArtJudgesProtOfADay(benchmark::State& state) {
  Day& d = day();
  const QString out = d.dir.filePath(QStringLiteral("Протоколы.xlsx"));
  // Each iteration reads the groups again and starts a new workbook, so nothing built in one round
  // is reused by the next.
  for (auto _ : state) {
    const auto groups = documents::artJudgesDay(*d.db, d.dayKey);
    office::Workbook wb;
    if (wb.sheetCount() == 0) wb.addSheet();
    documents::Progress progress;
    documents::writeArtJudgesProt(wb, groups, progress);
    if (!wb.save(out)) state.SkipWithError("save failed");
  }
  // Unloaded after the loop, so that this is not counted.
  documents::frmWait::unload();
}
BENCHMARK(BM_ArtJudgesProtOfADay)->Unit(benchmark::kMillisecond);

// The artistic start protocol of the same day (men's full layout: 60 flow
// blocks with six apparatus blocks each), read, built and saved. Goal: under 1 s.
void BM_ArtStartProtOfADay(benchmark::State& state) {
  Day& d = day();
  // A file name of its own keeps this output apart from the judges' protocols in the shared
  // folder.
  const QString out = d.dir.filePath(QStringLiteral("Старт.xlsx"));
  for (auto _ : state) {
    const auto groups = documents::artStartDay(*d.db, d.dayKey);
    office::Workbook wb;
    if (wb.sheetCount() == 0) wb.addSheet();
    documents::Progress progress;
    documents::writeArtStartProt(wb, groups, progress);
    if (!wb.save(out)) state.SkipWithError("save failed");
  }
  documents::frmWait::unload();
}
BENCHMARK(BM_ArtStartProtOfADay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform plugin when the application object is constructed, so this must come
  // first. With "offscreen" no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
