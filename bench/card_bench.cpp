// Participant card figures on a database file of 10,000 entries: the save
// of an entry whose person has five entries, and type-ahead.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "data/fields.h"
#include "data/records.h"
#include "participants/cardsave.h"
#include "participants/typeahead.h"
#include "tests/support/builder.h"

using namespace data;
using namespace participants;

namespace {

constexpr int kEntries = 10000;

struct Competition {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QString eventKey;
  QStringList personKeys;  // the five entries of one person
};

// 5 days, 20 groups a day, 3 flows a group; one person enters every day.
Competition& competition() {
  static Competition c = [] {
    Competition x;
    const QString file = x.dir.filePath(QStringLiteral("VelskoDB.mdb"));
    Database::create(file).reset();
    x.db = Database::open(file);
    Database& db = *x.db;
    Transaction tx(db);
    support::Builder b(db);
    const auto ev = b.event("Cup");
    x.eventKey = ev.key;
    std::vector<QString> flows;
    for (int d = 0; d < 5; ++d) {
      const auto day = b.add(Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, d + 1}});
      for (int g = 0; g < 20; ++g) {
        const auto grp = b.group(day, QStringLiteral("Группа %1").arg(g));
        for (int f = 0; f < 3; ++f)
          flows.push_back(b.add(Table::SUBFLOWS, 'S', grp.fullKey, {}).fullKey);
      }
    }
    for (int i = 0; i < kEntries; ++i)
      b.add(Table::GIRLS, 'G', flows[size_t(i) % flows.size()],
            {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(i)},
             {fld::GIRL_DOB, QStringLiteral("2012")},
             {fld::GIRL_CITY, QStringLiteral("Город %1").arg(i % 300)},
             {fld::GIRL_TEAM, QStringLiteral("Клуб %1").arg(i % 500)},
             {fld::GIRL_COACH, QStringLiteral("Тренер %1").arg(i % 700)}});
    for (int d = 0; d < 5; ++d)
      x.personKeys << b.add(Table::GIRLS, 'G', flows[size_t(d * 60)],
                            {{fld::GIRL_NAME, QStringLiteral("Петрова Анна")},
                             {fld::GIRL_DOB, QStringLiteral("2011")},
                             {fld::GIRL_CITY, QStringLiteral("Тверь")}})
                          .key;
    tx.commit();
    return x;
  }();
  return c;
}

// The save of an existing entry: all five entries of the person (found
// when the card loaded the entry) rewritten in one transaction.
void BM_SaveEntryOfAPersonWithFiveEntries(benchmark::State& state) {
  Competition& c = competition();
  CardData card;
  card.name = QStringLiteral("Петрова Анна");
  card.dob = QStringLiteral("2011");
  card.city = QStringLiteral("Тверь");
  const std::vector<Order> vids(5, Order{1, 2, 3, -1, -1, -1});
  static int n = 0;
  for (auto _ : state) {
    card.coach = QStringLiteral("Тренер %1").arg(n++);
    saveExistingEntries(*c.db, card, core::Discipline{}, c.personKeys, c.personKeys, vids);
  }
}
BENCHMARK(BM_SaveEntryOfAPersonWithFiveEntries)->Unit(benchmark::kMillisecond);

// What the load adds: the person's entries among the 10,000.
void BM_SamePersonOnLoad(benchmark::State& state) {
  Competition& c = competition();
  const Athlete who{QStringLiteral("Петрова Анна"), QStringLiteral("2011"), QStringLiteral("Тверь"),
                    QString(), QString()};
  for (auto _ : state) benchmark::DoNotOptimize(samePersonKeys(*c.db, c.eventKey, who));
}
BENCHMARK(BM_SamePersonOnLoad)->Unit(benchmark::kMillisecond);

// The lists read when the card opens.
void BM_TypeAheadListsLoaded(benchmark::State& state) {
  Competition& c = competition();
  for (auto _ : state) {
    TypeAhead t;
    t.load(*c.db);
    benchmark::DoNotOptimize(t.size(TypeAhead::Names));
  }
}
BENCHMARK(BM_TypeAheadListsLoaded)->Unit(benchmark::kMillisecond);

// One keystroke: the worst case scans every name and finds none.
void BM_TypeAheadKeystroke(benchmark::State& state) {
  Competition& c = competition();
  static TypeAhead t;
  if (t.size(TypeAhead::Names) == 0) t.load(*c.db);
  const QString typed = state.range(0) ? QStringLiteral("Петрова А") : QStringLiteral("Яковлева");
  for (auto _ : state) benchmark::DoNotOptimize(t.find(TypeAhead::Names, typed));
}
BENCHMARK(BM_TypeAheadKeystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
