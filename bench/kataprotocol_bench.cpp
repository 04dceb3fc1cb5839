// The kata competition protocol of a group of 300 entries in the final
// layout with 20 signing judges: read from a database file, built and
// saved as .xlsx.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "documents/protocols/kata.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// Used both to fill the database and to check what is read back, so changing kEntries keeps the
// two in step.
constexpr int kEntries = 300, kJudges = 20;

// Besides the open database it keeps the two keys that the protocol is read by. The folder comes
// first so that it outlives the database in it.
struct Competition {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey, groupKey;
};

// Filled on the first call and kept until the program ends. The benchmark calls it ahead of its
// loop, which leaves the inserts untimed.
Competition& competition() {
  static Competition c = [] {
    Competition x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    Transaction tx(db);
    support::Builder b(db);
    const auto ev = b.event(QStringLiteral("Кубок по карате"),
                            {{fld::EVENT_START, QStringLiteral("15.03.2024")},
                             {fld::EVENT_END, QStringLiteral("17.03.2024")},
                             {fld::EVENT_CITY, QStringLiteral("Омск")}});
    x.eventKey = ev.key;
    const auto day = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    const auto grp = b.group(day, QStringLiteral("10:00-18:00 Группа: Ката"),
                             {{fld::FLOW_KAT, -1},
                              {fld::FLOW_KAT_EX, 3},
                              {fld::FLOW_KAT_TYPE, 1},
                              {fld::FLOW_KAT_NAME, QStringLiteral("Юноши 12-13 лет")},
                              {fld::FLOW_KAT_KATA_NAME1, QStringLiteral("Хэйан Сёдан")},
                              {fld::FLOW_KAT_KATA_NAME2, QStringLiteral("Хэйан Нидан")},
                              {fld::FLOW_KAT_KATA_NAME3, QStringLiteral("Бассай Дай")}});
    x.groupKey = grp.key;
    // The flow has no fields of its own; it only gives the entries a parent, through its full key.
    const auto flow = b.add(Table::SUBFLOWS, 'S', grp.fullKey, {});
    // Field names are put together from these: r = 2 and k = 4 give "GIRL_KAT_F_RES_4". The
    // prefixes must match the column names of the table.
    const char* const prefix[3] = {"GIRL_KAT_1_", "GIRL_KAT_2_", "GIRL_KAT_F_"};
    for (int i = 0; i < kEntries; ++i) {
      // Totals fall as i grows, from 50.0 for the first entry to 20.1 for the last, so the places
      // i + 1 agree with them and there are no ties.
      FieldValues v = {{fld::GIRL_NAME, QStringLiteral("Иванов %1, Петров, Сидоров").arg(i)},
                       {fld::GIRL_START_N, i + 1},
                       {fld::GIRL_CITY, QStringLiteral("Область %1").arg(i % 40)},
                       {fld::GIRL_KAT_1_2_RES, 50.0 - i * 0.1},
                       {fld::GIRL_KAT_1_2_POS, i + 1},
                       {fld::GIRL_KAT_F_POS, i + 1}};
      for (int r = 0; r < 3; ++r) {
        const QString p = QString::fromLatin1(prefix[r]);
        // Five marks rising by 0.2, from 8.0 at k = 0 to 8.8 at k = 4.
        for (int k = 0; k < 5; ++k)
          v.emplace_back(p + QStringLiteral("RES_%1").arg(k), 8.0 + k * 0.2);
        v.emplace_back(p + QStringLiteral("RES"), 25.0 - i * 0.05);
        // MIN_N and MAX_N hold indexes, not marks: 0 is where the lowest mark, 8.0, stands and 4
        // where the highest, 8.8, does. Changing the marks above means changing these too.
        v.emplace_back(p + QStringLiteral("MIN_N"), 0);
        v.emplace_back(p + QStringLiteral("MAX_N"), 4);
      }
      b.add(Table::GIRLS, 'G', flow.fullKey, v);
    }
    // Judges are tied to the event by its key, not to the group, which is why the read below needs
    // eventKey as well as groupKey.
    for (int j = 0; j < kJudges; ++j)
      db.insert(Table::JUDGES, {{fld::JUDGE_EVENT, ev.key},
                                {fld::JUDGE_NAME, QStringLiteral("Судья %1").arg(j)},
                                {fld::JUDGE_CATEGORY, QStringLiteral("Судья")},
                                {fld::JUDGE_GRADE, QStringLiteral("МК")},
                                {fld::JUDGE_SIGN, -1}});
    tx.commit();
    return x;
  }();
  return c;
}

void BM_FinalLayoutBuiltAndSaved(benchmark::State& state) {
  Competition& c = competition();
  const QString file = c.dir.filePath(QStringLiteral("Протокол проведения.xlsx"));
  for (auto _ : state) {
    const documents::KataProtocol p = documents::readKataProtocol(*c.db, c.groupKey, c.eventKey);
    // A read that missed the final or some entries would do less work and look fast, so it is
    // reported as an error instead of a time.
    if (!p.hasFinal || p.lines.size() != size_t(kEntries)) state.SkipWithError("not read");
    office::Workbook wb;
    // A sheet has to exist before sheet(1) is asked for below.
    if (wb.sheetCount() == 0) wb.addSheet();
    documents::writeKataProtocol(wb.sheet(1), p, true);
    if (!wb.save(file)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_FinalLayoutBuiltAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No widgets are used here, so the GUI application is enough. The platform is not set, so it
  // comes from the environment or Qt's default.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
