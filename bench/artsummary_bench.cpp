// The artistic summary protocol of a men's group of 300 gymnasts on six
// apparatus with 30 signing judges: read from a database file, the
// all-around sheet alone and both sheets built and saved as .xlsx.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "documents/protocols/artistic.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// kGymnasts also bounds the apparatus places made below, so they stay within the group when the
// number changes.
constexpr int kGymnasts = 300, kJudges = 30;

// The folder is declared before the database so that it is destroyed after it: the file is closed
// before its folder is deleted.
struct Competition {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey, groupKey;
};

// The first call fills the database and later calls return the same one, so both protocol kinds
// are measured on equal data and the filling is done before the timed loop.
Competition& competition() {
  static Competition c = [] {
    Competition x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    Transaction tx(db);
    support::Builder b(db);
    const auto ev =
        b.event(QStringLiteral("Первенство"), {{fld::EVENT_CITY, QStringLiteral("Тверь")},
                                               {fld::EVENT_START, QStringLiteral("12.03.2021")},
                                               {fld::EVENT_END, QStringLiteral("14.03.2021")}});
    x.eventKey = ev.key;
    const auto day = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    const auto grp = b.group(day, QStringLiteral("10:00-18:00 Группа: Юниоры"),
                             {{fld::FLOW_ART, -1},
                              {fld::FLOW_ART_MAN, -1},
                              {fld::FLOW_ART_GRADE_NUMBER, 3},
                              {fld::FLOW_ART_GRADE_NAME, QStringLiteral("1 разряд")},
                              {fld::FLOW_ART_AGE_NAME, QStringLiteral("Юниоры (13-15 лет)")},
                              {fld::FLOW_ART_AGE_NUMBER, 3},
                              {fld::FLOW_AGE_FROM, QStringLiteral("2009")},
                              {fld::FLOW_AGE_TO, QStringLiteral("2011")}});
    x.groupKey = grp.key;
    const auto flow = b.add(Table::SUBFLOWS, 'S', grp.fullKey, {});
    for (int i = 0; i < kGymnasts; ++i) {
      // Results fall by 0.1 from 80.0 to 50.1, so the place i + 1 agrees with them. Cities, clubs
      // and coaches repeat after 40, 50 and 70 gymnasts.
      FieldValues v = {{fld::GIRL_NAME, QStringLiteral("Иванов Пётр %1").arg(i)},
                       {fld::GIRL_START_N, i + 1},
                       {fld::GIRL_DOB, QStringLiteral("2010")},
                       {fld::GIRL_CATEGORY, QStringLiteral("1р")},
                       {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                       {fld::GIRL_TEAM, QStringLiteral("Клуб %1").arg(i % 50)},
                       {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 70)},
                       {fld::GIRL_RESULT, 80.0 - i * 0.1},
                       {fld::GIRL_POS, i + 1}};
      for (int k = 0; k < 6; ++k) {
        // The lowest score is 14.0 - 2.99 - 0.5 = 10.51, for the last gymnast on the last
        // apparatus.
        v.emplace_back(fld::GIRL_RESULT_V_N[k], 14.0 - i * 0.01 - k * 0.1);
        // The places are spread by a formula, not ranked from the scores. For k = 0 and i = 50,
        // 350 % 300 + 1 = 51. The factors 7 and 11 give each gymnast a place of their own; the
        // others share a divisor with 300 and make ties: with 8 there are 75 places, each held by
        // four gymnasts.
        v.emplace_back(fld::GIRL_POS_V_N[k], (i * (k + 7)) % kGymnasts + 1);
      }
      b.add(Table::GIRLS, 'G', flow.fullKey, v);
    }
    // All the judges are marked as signing, so the protocol has kJudges signatures to place.
    for (int j = 0; j < kJudges; ++j)
      db.insert(Table::JUDGES, {{fld::JUDGE_EVENT, ev.key},
                                {fld::JUDGE_NAME, QStringLiteral("Судья %1").arg(j)},
                                {fld::JUDGE_CATEGORY, QStringLiteral("Судья")},
                                {fld::JUDGE_CITY, QStringLiteral("Тверь")},
                                {fld::JUDGE_SIGN, -1}});
    // Must come before the return, as the benchmark reads these rows through the same database.
    tx.commit();
    return x;
  }();
  return c;
}

// Argument: the kind, 0 the all-around sheet alone, 2 both sheets.
void BM_ProtocolBuiltAndSaved(benchmark::State& state) {
  Competition& c = competition();
  const QString file = c.dir.filePath(QStringLiteral("Итоговый протокол.xlsx"));
  const int kind = int(state.range(0));
  // The summary is read again in each pass, so the time covers the database as well as the sheets
  // and the file.
  for (auto _ : state) {
    const documents::ArtSummary s = documents::readArtSummary(*c.db, c.groupKey, c.eventKey, 0);
    office::Workbook wb;
    documents::writeArtSummary(wb, s, kind);
    if (!wb.save(file)) state.SkipWithError("save failed");
  }
}
// Each Arg is a run of its own and reaches the function as state.range(0).
BENCHMARK(BM_ProtocolBuiltAndSaved)
    ->Arg(documents::kArtAllAround)
    ->Arg(documents::kArtBoth)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A QGuiApplication is enough for text and fonts, but code run from here must not create a
  // widget, which needs a QApplication. The Qt platform is left to the environment.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
