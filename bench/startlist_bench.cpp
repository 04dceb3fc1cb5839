// The start list of a day of 1,000 entries in 20 groups (two flows each),
// every entry with apparatus pictures in three slots, one group in four a
// group exercise with five members listed per team; built and saved.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <map>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/lists/startlist.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

using namespace data;

namespace {

// 1000 entries over 20 * 2 = 40 flows make 25 per flow and 50 per group.
constexpr int kGroups = 20, kFlows = 2, kEntries = 1000;

// An in-memory database filled by the constructor, with the event and day keys that writeList
// needs to address the day.
struct Day {
  std::unique_ptr<Database> db = Database::createInMemory();
  QString eventKey, dayKey;
  Day() {
    Transaction tx(*db);
    support::Builder b(*db);
    const auto ev = b.event(QStringLiteral("Кубок города"), {{fld::EVENT_LOGO_PRINT, 0}});
    eventKey = ev.key;
    const auto day =
        b.day(ev, QStringLiteral("1-й день"), {{fld::DATE_VALUE, QStringLiteral("12.03.2021")}});
    dayKey = day.key;
    std::vector<NewRow> flows;
    for (int g = 0; g < kGroups; ++g) {
      // Groups 3, 7, 11, 15 and 19 are the group exercises. The entry loop below derives the same
      // rule from the flow index, so both must change together.
      const bool teams = g % 4 == 3;
      // The start hour wraps after 12 groups: group 11 starts at 19:00, group 12 at 08:00 again
      // and group 13 at 09:00, with the year 2013 in its title.
      const auto grp = b.group(day,
                               QStringLiteral("%1:00-%1:45 Группа: %2 г.р.")
                                   .arg(8 + g % 12, 2, 10, QLatin1Char('0'))
                                   .arg(2000 + g),
                               {{fld::FLOW_GROUP, teams ? 1 : 0}});
      // Flows are appended group by group, so flows[f] belongs to group f / kFlows.
      for (int f = 0; f < kFlows; ++f)
        flows.push_back(b.flow(grp, QStringLiteral("Поток %1").arg(f + 1),
                               {{fld::SUBFLOW_FULLNAME, QStringLiteral("Поток %1").arg(f + 1)},
                                {fld::SUBFLOW_HOUR_FROM, QStringLiteral("10")},
                                {fld::SUBFLOW_MIN_FROM, QStringLiteral("00")},
                                {fld::SUBFLOW_HOUR_TO, QStringLiteral("10")},
                                {fld::SUBFLOW_MIN_TO, QStringLiteral("30")}}));
    }
    for (int i = 0; i < kEntries; ++i) {
      // Entries go round the flows in turn: entry 87 lands in flow 87 % 40 = 7, which is the
      // second flow of group 3, a group exercise.
      const size_t f = size_t(i % (kGroups * kFlows));
      // The three picture numbers run from 0 to 6 and differ within an entry; entry 87 gets 3, 4
      // and 6.
      const auto e = b.girl(flows[f], QStringLiteral("Иванова Мария Петровна %1").arg(i), i + 1,
                            {{fld::GIRL_DOB, QStringLiteral("01.02.2012")},
                             {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                             {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                             {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 60)},
                             {fld::GIRL_CATEGORY, QStringLiteral("КМС")},
                             {fld::GIRL_V1, i % 7},
                             {fld::GIRL_V2, (i + 1) % 7},
                             {fld::GIRL_V4, (i + 3) % 7}});
      if (f / kFlows % 4 == 3) {
        FieldValues team{{fld::TEAM_PARENT, e.key}};
        for (int m = 1; m <= 5; ++m) {
          team.emplace_back(QStringLiteral("TEAM_MEMBER%1").arg(m),
                            QStringLiteral("Участница Анна Ивановна %1").arg(m));
          team.emplace_back(QStringLiteral("TEAM_DOB%1").arg(m), QStringLiteral("2012"));
        }
        // One row per team, tied to its entry by TEAM_PARENT; 5 groups of 50 entries give 250 such
        // rows.
        db->insert(Table::TEAMS, team);
      }
    }
    tx.commit();
  }
};

// Seven 32 × 32 pictures per set, as the program's apparatus pictures.
documents::ApparatusPictures pictures() {
  // The cache is held by a shared_ptr so that copies of the returned function use one map and do
  // not encode the same picture again.
  auto cache = std::make_shared<std::map<int, QByteArray>>();
  return [cache](int n) {
    // operator[] adds an empty array for a new number, and the buffer below writes the PNG
    // straight into it, so a later call with that number finds it filled.
    QByteArray& bytes = (*cache)[n];
    if (bytes.isEmpty()) {
      QImage img(32, 32, QImage::Format_ARGB32);
      img.fill(QColor::fromHsv(n * 10 % 360, 200, 220));
      QBuffer buf(&bytes);
      buf.open(QIODevice::WriteOnly);
      img.save(&buf, "PNG");
    }
    return bytes;
  };
}

// The list with pictures (v1), the coach column and team members.
void writeList(office::Workbook& wb, const Day& day, const documents::ApparatusPictures& pics) {
  documents::StartListOptions o;
  o.picVar = 1;
  o.ShowJudge = true;
  o.ShowCom = 1;
  documents::writeStartList(wb, *day.db, {day.eventKey, day.dayKey, QStringLiteral("12.03.2021")},
                            o, pics);
}

void BM_StartListDay(benchmark::State& state) {
  Day day;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("start.xlsx"));
  const documents::ApparatusPictures pics = pictures();
  for (auto _ : state) {
    office::Workbook wb;
    writeList(wb, day, pics);
    if (!wb.save(path)) state.SkipWithError("save failed");
  }
  // The size is that of the last save, cut to whole kilobytes by the integer division: 1535 bytes
  // would show as 1.
  state.counters["file_KB"] = static_cast<double>(QFileInfo(path).size() / 1024);
}
BENCHMARK(BM_StartListDay)->Unit(benchmark::kMillisecond);

// The sheet alone, without the save.
void BM_StartListSheet(benchmark::State& state) {
  // The data and options are those of BM_StartListDay, so the difference between the two times is
  // about the cost of save().
  Day day;
  const documents::ApparatusPictures pics = pictures();
  for (auto _ : state) {
    office::Workbook wb;
    writeList(wb, day, pics);
    benchmark::DoNotOptimize(wb.sheet(1).pictures().size());
  }
}
BENCHMARK(BM_StartListSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the QGuiApplication, which picks its platform plugin on construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
