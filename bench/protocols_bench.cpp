// The rhythmic summary protocol of a group of 300 entries with seven
// apparatus and 30 signing judges: read from a database file, built and
// saved as .xlsx.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "documents/protocols/svodprot.h"
#include "office/workbook.h"

using namespace data;

namespace {

constexpr int kEntries = 300, kJudges = 30;

struct Competition {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey, groupKey;
};

Competition& competition() {
  static Competition c = [] {
    Competition x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    Transaction tx(db);
    const auto ev = addTreeRow(db, Table::EVENTS, 'R', QString(),
                               {{fld::EVENT_NAME, QStringLiteral("Кубок")},
                                {fld::EVENT_START, QStringLiteral("12.03.2021")},
                                {fld::EVENT_END, QStringLiteral("14.03.2021")}});
    x.eventKey = ev.key;
    const auto day = addTreeRow(db, Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    const auto grp = addTreeRow(
        db, Table::FLOWS, 'F', day.fullKey,
        {{fld::FLOW_FULLNAME, QStringLiteral("10:00-18:00 Группа: Юниорки 2010 г.р., 6 видов")},
         {fld::FLOW_GROUP, 0}});
    x.groupKey = grp.key;
    const auto flow = addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey, {});
    for (int i = 0; i < kEntries; ++i) {
      FieldValues v = {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(i)},
                       {fld::GIRL_START_N, i + 1},
                       {fld::GIRL_DOB, QStringLiteral("2010")},
                       {fld::GIRL_CATEGORY, QStringLiteral("КМС")},
                       {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                       {fld::GIRL_TEAM, QStringLiteral("Клуб %1").arg(i % 50)},
                       {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 70)},
                       {fld::GIRL_RESULT, 140.0 - i * 0.1},
                       {fld::GIRL_POS, i + 1}};
      for (int k = 0; k < 7; ++k) v.emplace_back(fld::GIRL_RESULT_V_N[k], 20.0 - i * 0.01 - k);
      addTreeRow(db, Table::GIRLS, 'G', flow.fullKey, v);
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

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
