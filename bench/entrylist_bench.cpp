// The entry list of an event of 10,000 entries in 100 groups over two
// days, 30 of them team groups whose entries have six members each: read
// from a database file, laid out on the sheet and saved as .xlsx.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/lists/entrylist.h"
#include "office/workbook.h"
#include "tests/support/builder.h"

namespace {

using data::Database;
using data::Table;

// Every group gets 100 entries, so the 30 team groups hold 3,000 entries and as many TEAMS rows.
constexpr int kGroups = 100, kTeamGroups = 30, kEntries = 10000, kMembers = 6;

// The constructor fills the whole event in one transaction. The directory is declared before the
// database so that it is removed only after the database has closed.
struct Event {
  QTemporaryDir dir;
  QString eventKey;
  std::unique_ptr<Database> db;
  Event() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    db = Database::open(file);
    data::Transaction tx(*db);
    support::Builder b(*db);
    const auto ev =
        b.event(QStringLiteral("Кубок области"), {{fld::EVENT_START, QStringLiteral("01.03.2024")},
                                                  {fld::EVENT_END, QStringLiteral("02.03.2024")}});
    eventKey = ev.key;
    data::NewRow days[2];
    for (int d = 0; d < 2; ++d)
      days[d] = b.day(ev, QString::number(d + 1),
                      {{fld::DATE_VALUE, QStringLiteral("0%1.03.2024").arg(d + 1)}});
    std::vector<data::NewRow> flows;
    for (int g = 0; g < kGroups; ++g) {
      // The team groups are the first 30, so all of them fall on the first day.
      const bool team = g < kTeamGroups;
      // Evaluated from left to right as (g % 50) / 4, so up to four groups of a day share an hour,
      // from 08 to 20. Group 30 starts at 8 + 7 = 15, and group 53, the fourth of the second day,
      // at 08.
      const QString hour = QStringLiteral("%1").arg(8 + g % 50 / 4, 2, 10, QLatin1Char('0'));
      const auto grp = b.group(
          days[g / 50],
          hour + QStringLiteral(":00-") + hour + QStringLiteral(":45 Группа: Группа %1").arg(g + 1),
          {{fld::FLOW_PARENT, days[g / 50].key},
           {fld::FLOW_DATE, QStringLiteral("0%1.03.2024").arg(g / 50 + 1)},
           {fld::FLOW_HOUR_FROM, hour},
           {fld::FLOW_MIN_FROM, QStringLiteral("00")},
           {fld::FLOW_HOUR_TO, hour},
           {fld::FLOW_MIN_TO, QStringLiteral("45")},
           {fld::FLOW_AGE_FROM, QString::number(2008 + g % 6)},
           {fld::FLOW_AGE_TO, QString::number(2009 + g % 6)},
           {fld::FLOW_MAN, team},
           {fld::FLOW_MAN_CAT, team ? 2 : 0}});
      // Three flows per group are appended in group order, so flow f of group g is at g * 3 + f.
      // The lookup for the entries below relies on this.
      for (int f = 0; f < 3; ++f) flows.push_back(b.flow(grp, QStringLiteral("Поток %1").arg(f)));
    }
    for (int i = 0; i < kEntries; ++i) {
      const int g = i % kGroups;
      // Entries go round the groups, and each full pass of 100 moves on to the next flow and start
      // number. Entry 457 is in group 57 on pass 4, so it takes flow 4 % 3 = 1, index 172, with
      // start number 5.
      const auto e = b.girl(flows[size_t(g * 3 + i / kGroups % 3)],
                            QStringLiteral("Иванова Мария %1").arg(i), i / kGroups + 1,
                            {{fld::GIRL_DOB, QStringLiteral("12.05.2010")},
                             {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 40)},
                             {fld::GIRL_TEAM, QStringLiteral("Олимп %1").arg(i % 50)},
                             {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 60)},
                             {fld::GIRL_CATEGORY, QStringLiteral("КМС")}});
      if (g < kTeamGroups) {
        // One row holds the whole team: the entry's key and three fields for each of the six
        // members. kMembers must not exceed the number of member columns in the field tables.
        data::FieldValues members{{fld::TEAM_PARENT, e.key}};
        for (int m = 0; m < kMembers; ++m) {
          members.emplace_back(fld::TEAM_MEMBER_N[m], QStringLiteral("Петров Иван %1").arg(m));
          members.emplace_back(fld::TEAM_DOB_N[m], QStringLiteral("2009"));
          members.emplace_back(fld::TEAM_CATEGORY_N[m], QStringLiteral("1 р."));
        }
        db->insert(Table::TEAMS, members);
      }
    }
    tx.commit();
  }
};

// The first benchmark to call this builds the event, and the others reuse it. Each calls it before
// its timed loop, so the building is not measured.
Event& event() {
  static Event e;
  return e;
}

// Reads the list and then sets its title and date line here, so both have fixed texts whatever the
// read returned.
documents::EntryList read(Event& e) {
  documents::EntryList list = documents::readEntryList(*e.db, e.eventKey);
  list.eventName = QStringLiteral("Кубок области");
  list.dateLine = QStringLiteral("01 марта 2024 - 02 марта 2024");
  return list;
}

void BM_ReadEntryList(benchmark::State& state) {
  Event& e = event();
  for (auto _ : state) benchmark::DoNotOptimize(read(e).groups.size());
}
BENCHMARK(BM_ReadEntryList)->Unit(benchmark::kMillisecond);

void BM_WriteEntryListSheet(benchmark::State& state) {
  // Read once before the loop, which leaves only the layout on the sheet in the figure.
  const documents::EntryList list = read(event());
  for (auto _ : state) {
    office::Workbook wb;
    documents::writeEntryList(wb.sheet(1), list);
    benchmark::DoNotOptimize(wb.sheet(1).lastRow());
  }
}
BENCHMARK(BM_WriteEntryListSheet)->Unit(benchmark::kMillisecond);

// The goal: under 1 s from the database to the saved file.
void BM_EntryListReadWrittenSaved(benchmark::State& state) {
  Event& e = event();
  const QString path = e.dir.filePath(QStringLiteral("Список спортсменов.xlsx"));
  int rows = 0;
  for (auto _ : state) {
    office::Workbook wb;
    // The read is repeated inside the loop, so each iteration covers the whole way from the
    // database to the file.
    documents::writeEntryList(wb.sheet(1), read(e));
    // Kept outside the loop because the workbook is gone when the counters are set.
    rows = wb.sheet(1).lastRow();
    if (!wb.save(path)) state.SkipWithError("save failed");
  }
  state.counters["rows"] = rows;
  state.counters["file_KB"] = double(QFileInfo(path).size() / 1024);
}
// Shown in milliseconds, so the goal above means a figure below 1,000.
BENCHMARK(BM_EntryListReadWrittenSaved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object, which reads it when built; the run then needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
