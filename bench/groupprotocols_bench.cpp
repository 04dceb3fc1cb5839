// The fitness-test summary protocol of a group of 300 entries with 15
// tests and 30 signing judges: read from a database file, built and saved
// as .xlsx.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "documents/protocols/fitness.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// Fills one database file on first use, then times whole passes over it: the protocol is read by
// group and event key, written to a new workbook and saved over the same .xlsx. The competition is
// a function-local static, so the repeated calls the benchmark library makes to settle its
// iteration count share one fill.
constexpr int kEntries = 300, kTests = 15, kJudges = 30;

struct Competition {
  // Declared before db so that it is destroyed after it: the database closes before its directory
  // is removed.
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey, groupKey;
};

Competition& competition() {
  static Competition c = [] {
    Competition x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    // Creates the file and closes it at once, so that the next line opens it as an existing
    // database.
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    Transaction tx(db);
    support::Builder b(db);
    const auto ev =
        b.event(QStringLiteral("Кубок"), {{fld::EVENT_START, QStringLiteral("12.03.2021")},
                                          {fld::EVENT_END, QStringLiteral("14.03.2021")}});
    x.eventKey = ev.key;
    const auto day = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    FieldValues g = {{fld::FLOW_FULLNAME, QStringLiteral("10:00-18:00 Группа: Дети 2012 г.р.")},
                     {fld::FLOW_OFP, -1},
                     {fld::FLOW_OFP_N, kTests}};
    // Test columns are addressed by a name built from a number counted from 1, here FLOW_OFP_EX1
    // to FLOW_OFP_EX15; the results below use the same numbering.
    for (int k = 1; k <= kTests; ++k)
      g.emplace_back(QStringLiteral("FLOW_OFP_EX%1").arg(k),
                     QStringLiteral("Упражнение %1").arg(k));
    const auto grp = b.add(Table::FLOWS, 'F', day.fullKey, g);
    x.groupKey = grp.key;
    const auto flow = b.add(Table::SUBFLOWS, 'S', grp.fullKey, {});
    // Results fall as places rise, so the stored order agrees with itself: i = 0 has 300.0 and
    // place 1, i = 299 has 150.5 and place 300.
    for (int i = 0; i < kEntries; ++i) {
      FieldValues v = {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(i)},
                       {fld::GIRL_START_N, i + 1},
                       {fld::GIRL_DOB, QStringLiteral("2012")},
                       {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                       {fld::GIRL_TEAM, QStringLiteral("Клуб %1").arg(i % 50)},
                       {fld::GIRL_RESULT, 300.0 - i * 0.5},
                       {fld::GIRL_POS, i + 1}};
      for (int k = 1; k <= kTests; ++k)
        v.emplace_back(QStringLiteral("GIRL_RESULT_OFP%1").arg(k), 20.0 - i * 0.01 - k * 0.1);
      b.add(Table::GIRLS, 'G', flow.fullKey, v);
    }
    for (int j = 0; j < kJudges; ++j)
      db.insert(Table::JUDGES, {{fld::JUDGE_EVENT, ev.key},
                                {fld::JUDGE_NAME, QStringLiteral("Судья %1").arg(j)},
                                {fld::JUDGE_CATEGORY, QStringLiteral("Судья")},
                                {fld::JUDGE_GRADE, QStringLiteral("МК")},
                                {fld::JUDGE_CITY, QStringLiteral("Тверь")},
                                {fld::JUDGE_SIGN, -1}});
    tx.commit();
    return x;
  }();
  return c;
}

void BM_FitnessProtocolBuiltAndSaved(benchmark::State& state) {
  // Called ahead of the loop to keep the fill out of the measured time.
  Competition& c = competition();
  const QString file = c.dir.filePath(QStringLiteral("Итоговый протокол ОФП.xlsx"));
  for (auto _ : state) {
    const documents::FitnessProtocol p =
        documents::readFitnessProtocol(*c.db, c.groupKey, c.eventKey, 0);
    // Guards the figure: a pass that read fewer entries would look fast, so it is reported as an
    // error instead.
    if (p.lines.size() != size_t(kEntries)) state.SkipWithError("entries missing");
    office::Workbook wb;
    // Sheet 1 is written next, so a workbook that starts with no sheets gets one first.
    if (wb.sheetCount() == 0) wb.addSheet();
    documents::writeFitnessProtocol(wb.sheet(1), p);
    if (!wb.save(file)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_FitnessProtocolBuiltAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
