// Summary protocols read from a database file, built and saved as .xlsx:
// the rhythmic one of a group of 300 entries with seven apparatus and 30
// signing judges, the aerobics one of 300 entries marked by six E and six
// A judges with 20 signing judges.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "data/fields.h"
#include "data/records.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/rhythmic.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

constexpr int kEntries = 300, kJudges = 30, kAerJudges = 20;

struct Competition {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey, groupKey;
};

// An event of one day and one group of kEntries entries in one flow with
// `judges` signing judges; `entry` gives the fields of entry i.
std::unique_ptr<Competition> makeCompetition(const FieldValues& group, int judges,
                                             const std::function<FieldValues(int)>& entry) {
  auto x = std::make_unique<Competition>();
  const QString file = x->dir.filePath(QStringLiteral("VelskoDB.mdb"));
  Database::create(file).reset();
  x->db = Database::open(file);
  Database& db = *x->db;
  Transaction tx(db);
  support::Builder b(db);
  const auto ev =
      b.event(QStringLiteral("Кубок"), {{fld::EVENT_CITY, QStringLiteral("Тверь")},
                                        {fld::EVENT_START, QStringLiteral("12.03.2021")},
                                        {fld::EVENT_END, QStringLiteral("14.03.2021")}});
  x->eventKey = ev.key;
  const auto day = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
  const auto grp = b.add(Table::FLOWS, 'F', day.fullKey, group);
  x->groupKey = grp.key;
  const auto flow = b.add(Table::SUBFLOWS, 'S', grp.fullKey, {});
  for (int i = 0; i < kEntries; ++i) b.add(Table::GIRLS, 'G', flow.fullKey, entry(i));
  for (int j = 0; j < judges; ++j)
    db.insert(Table::JUDGES, {{fld::JUDGE_EVENT, ev.key},
                              {fld::JUDGE_NAME, QStringLiteral("Судья %1").arg(j)},
                              {fld::JUDGE_CATEGORY, QStringLiteral("Судья")},
                              {fld::JUDGE_GRADE, QStringLiteral("МК")},
                              {fld::JUDGE_CITY, QStringLiteral("Тверь")},
                              {fld::JUDGE_SIGN, -1}});
  tx.commit();
  return x;
}

FieldValues person(int i) {
  return {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(i)},
          {fld::GIRL_START_N, i + 1},
          {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
          {fld::GIRL_TEAM, QStringLiteral("Клуб %1").arg(i % 50)},
          {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 70)},
          {fld::GIRL_POS, i + 1}};
}

Competition& competition() {
  static const auto c = makeCompetition(
      {{fld::FLOW_FULLNAME, QStringLiteral("10:00-18:00 Группа: Юниорки 2010 г.р., 6 видов")},
       {fld::FLOW_GROUP, 0}},
      kJudges, [](int i) {
        FieldValues v = person(i);
        v.emplace_back(fld::GIRL_DOB, QStringLiteral("2010"));
        v.emplace_back(fld::GIRL_CATEGORY, QStringLiteral("КМС"));
        v.emplace_back(fld::GIRL_RESULT, 140.0 - i * 0.1);
        for (int k = 0; k < 7; ++k) v.emplace_back(fld::GIRL_RESULT_V_N[k], 20.0 - i * 0.01 - k);
        return v;
      });
  return *c;
}

// Six E and six A judges' marks on every entry.
Competition& aerobicsCompetition() {
  static const auto c = makeCompetition(
      {{fld::FLOW_FULLNAME, QStringLiteral("10:00-18:00 Группа: Девушки")},
       {fld::FLOW_AER, true},
       {fld::FLOW_AER_CAT, 0},
       {fld::FLOW_AER_SEX, 1},
       {fld::FLOW_AER_AGE, 1},
       {fld::FLOW_AER_YEAR, QStringLiteral("2008-2009")}},
      kAerJudges, [](int i) {
        FieldValues v = person(i);
        for (const auto& [f, x] : std::initializer_list<std::pair<const char*, double>>{
                 {fld::GIRL_RESULT, 25.0 - i * 0.01},
                 {fld::GIRL_RESULT_AER, 25.0 - i * 0.01},
                 {fld::GIRL_RESULT_AER_E, 8.5},
                 {fld::GIRL_RESULT_AER_A, 8.0},
                 {fld::GIRL_RESULT_AER_D, 1.2},
                 {fld::GIRL_RESULT_AER_D1D2, 2.4},
                 {fld::GIRL_PENALTY_AER, 0.5},
                 {fld::GIRL_PENALTY_AER_DD, 0.5}})
          v.emplace_back(f, x);
        for (int k = 0; k < 6; ++k) {
          v.emplace_back(fld::GIRL_RESULT_AER_E_N[k], 8.0 + k * 0.1);
          v.emplace_back(fld::GIRL_RESULT_AER_A_N[k], 7.5 + k * 0.1);
        }
        return v;
      });
  return *c;
}

QByteArray apparatusPicture(int index) {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(QColor::fromHsv(index * 10 % 360, 200, 200));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

void BM_AllAroundProtocolBuiltAndSaved(benchmark::State& state) {
  Competition& c = competition();
  documents::DocOptions o;
  o.AllVids = true;
  o.SelRes = QString::fromLatin1(fld::GIRL_RESULT);
  o.SelPos = QString::fromLatin1(fld::GIRL_POS);
  const QString file = c.dir.filePath(QStringLiteral("Итоговый протокол.xlsx"));
  for (auto _ : state) {
    const documents::RhythmicProtocol p =
        documents::readRhythmicProtocol(*c.db, c.groupKey, c.eventKey, o, 0);
    office::Workbook wb;
    if (wb.sheetCount() == 0) wb.addSheet();
    documents::writeRhythmicProtocol(wb.sheet(1), p, apparatusPicture);
    if (!wb.save(file)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_AllAroundProtocolBuiltAndSaved)->Unit(benchmark::kMillisecond);

void BM_AerobicsProtocolBuiltAndSaved(benchmark::State& state) {
  Competition& c = aerobicsCompetition();
  documents::DocOptions o;
  o.AER_PRINT_CITY = 1;
  o.AER_PRINT_COACH = 1;
  const QString file = c.dir.filePath(QStringLiteral("Итоговый протокол.xlsx"));
  for (auto _ : state) {
    const documents::AerobicsProtocol p =
        documents::readAerobicsProtocol(*c.db, c.groupKey, c.eventKey, o, 0);
    if (p.judgeCount != 6 || p.lines.size() != size_t(kEntries)) state.SkipWithError("read");
    office::Workbook wb;
    if (wb.sheetCount() == 0) wb.addSheet();
    documents::writeAerobicsProtocol(wb.sheet(1), p);
    if (!wb.save(file)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_AerobicsProtocolBuiltAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
