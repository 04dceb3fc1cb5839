// The artistic programme and schedule of a day of 300 rows in 10 shifts:
// 200 groups of one flow of 20 gymnasts and 90 schedule items, read, built
// and saved. Goal: under 1 s.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmwait.h"
#include "documents/programme/artistic.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// Members are destroyed in reverse order, so the database is closed before the temporary folder
// that holds its file is removed.
struct Day {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString dayKey;
};

// Rows start at 08:00 and are two minutes apart: row 35 is minute 550 of the day, "09:10-09:11".
// The start minute is always even, 58 at most, so adding 1 never runs into the next hour, and the
// last row, 299, ends at 17:59.
QString at(int row) {
  const int m = 8 * 60 + row * 2;
  return QStringLiteral("%1:%2-%1:%3")
      .arg(m / 60, 2, 10, QChar('0'))
      .arg(m % 60, 2, 10, QChar('0'))
      .arg(m % 60 + 1, 2, 10, QChar('0'));
}

Day& day() {
  // Built by the first call and kept until the program ends, so repeated runs of the benchmark
  // read the same day.
  static Day d = [] {
    Day x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    // The result of create() is dropped at once; the file is then opened afresh for use.
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    // One transaction spans all the inserts, about 4,000 gymnasts among them, instead of one for
    // each row.
    Transaction tx(db);
    support::Builder b(db);
    const auto ev = b.event("Cup");
    const auto dd = b.add(Table::DATES, 'D', ev.fullKey,
                          {{fld::DATE_N, 1}, {fld::DATE_VALUE, QStringLiteral("12.03.2026")}});
    x.dayKey = dd.key;
    // Each shift of 30 rows: its item, 9 schedule items and 20 groups.
    for (int row = 0; row < 300; ++row) {
      const int inShift = row % 30;
      const QString time = at(row);
      // The cuts at 0, 3, 6 and 9 rely on the fixed "HH:MM-HH:MM" shape that at() keeps by padding
      // with zeros.
      const FieldValues times = {{fld::FLOW_HOUR_FROM, time.mid(0, 2)},
                                 {fld::FLOW_MIN_FROM, time.mid(3, 2)},
                                 {fld::FLOW_HOUR_TO, time.mid(6, 2)},
                                 {fld::FLOW_MIN_TO, time.mid(9, 2)}};
      // Places 0 to 9 of a shift are schedule items and 10 to 29 are groups. Row 30 has place 0,
      // so it opens the second shift with the title "2 смена"; row 34 is an ordinary item.
      if (inShift < 10) {
        FieldValues v = times;
        v.push_back({fld::FLOW_FULLNAME, time + QStringLiteral(" Пункт %1").arg(row)});
        v.push_back({fld::BRAKE_NAME, inShift == 0 ? QStringLiteral("%1 смена").arg(row / 30 + 1)
                                                   : QStringLiteral("Пункт %1").arg(row)});
        v.push_back({fld::BRAKE_TYPE, inShift == 0 ? 11 : 1});
        b.add(Table::FLOWS, 'B', dd.fullKey, v);
        continue;
      }
      FieldValues v = times;
      v.push_back({fld::FLOW_FULLNAME, time + QStringLiteral(" Группа: %1").arg(row)});
      v.push_back({fld::FLOW_ART, true});
      // Even rows are men's groups, which makes ten of the twenty in each shift.
      v.push_back({fld::FLOW_ART_MAN, row % 2 == 0});
      v.push_back({fld::FLOW_ART_GRADE_NAME, QStringLiteral("КМС")});
      v.push_back({fld::FLOW_ART_AGE_NAME, QStringLiteral("Юниоры (14-15 лет)")});
      v.push_back({fld::FLOW_ART_AGE_NUMBER, 3});
      v.push_back({fld::FLOW_AGE_FROM, QStringLiteral("2011")});
      v.push_back({fld::FLOW_AGE_TO, QStringLiteral("2012")});
      const auto grp = b.add(Table::FLOWS, 'F', dd.fullKey, v);
      const auto flow = b.flow(grp, QStringLiteral("Поток 1"));
      // The GIRL_ART_VK flag falls on i = 0, 7 and 14, three gymnasts of each twenty.
      for (int i = 0; i < 20; ++i)
        b.girl(flow, QStringLiteral("Иванова Анна %1").arg(i), i + 1,
               {{fld::GIRL_DOB, QStringLiteral("01.02.2011")},
                {fld::GIRL_CATEGORY, QStringLiteral("КМС")},
                {fld::GIRL_COACH, QStringLiteral("Петрова")},
                {fld::GIRL_ART_VK, i % 7 == 0}});
    }
    tx.commit();
    return x;
  }();
  return d;
}

void BM_ArtEventProgOfADay(benchmark::State& state) {
  Day& d = day();
  const QString out = d.dir.filePath(QStringLiteral("Программа.xlsx"));
  // Reading, building and saving are all timed; each pass starts with a new workbook and writes
  // over the same file.
  for (auto _ : state) {
    const auto prog = documents::artProgDay(*d.db, d.dayKey);
    office::Workbook wb;
    documents::Progress progress;
    documents::writeArtEventProg(wb, prog, progress);
    if (!wb.save(out)) state.SkipWithError("save failed");
  }
  // Done once after the loop, so it is not part of the measured time, and while the QApplication
  // still exists.
  documents::frmWait::unload();
}
BENCHMARK(BM_ArtEventProgOfADay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
