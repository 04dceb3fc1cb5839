#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeWidget>
#include <array>

#include "core/app.h"
#include "data/records.h"
#include "medals_fixture.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "results/medals/counting.h"
#include "results/medals/sheets.h"
#include "results/medals/windows.h"
#include "results/search/findquery.h"
#include "results/teams.h"
#include "support/fakemain.h"

using namespace results::medals;
using medalstest::S;

namespace {

bool medalOf(data::Database& db, const support::Node& n) {
  return db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, n.key))->yes("GIRL_MEDAL");
}

struct Counts {
  QString value;
  int gold, silver, bronze, points;
};

void expectMedals(const std::vector<MedalRow>& rows, const std::vector<Counts>& want) {
  ASSERT_EQ(rows.size(), want.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(want[i].value.toStdString());
    EXPECT_EQ(rows[i].value, want[i].value);
    EXPECT_EQ(rows[i].gold, want[i].gold);
    EXPECT_EQ(rows[i].silver, want[i].silver);
    EXPECT_EQ(rows[i].bronze, want[i].bronze);
    EXPECT_EQ(rows[i].points, want[i].points);
  }
}

TEST(MedalCounting, CountsPeopleOncePerPlaceAndOnlyTickedOnes) {
  support::Builder b;
  medalstest::Cup cup(b);
  const EventData ev = loadEvent(b.database(), cup.ev.key);
  // Омск: Анна first twice (one gold), the team second, Вера third; Ева is
  // out of competition. Тверь: Жанна's gold does not count, a tie for
  // second, the namesake's bronze. Зоя has no city.
  expectMedals(medalTable(ev, Key::City, {}),
               {{S(""), 1, 0, 0, 3}, {S("Омск"), 1, 1, 1, 6}, {S("Тверь"), 0, 2, 1, 5}});
  expectMedals(medalTable(ev, Key::Coach, {5, 0, 1}), {{S(""), 1, 0, 0, 5},
                                                       {S("Иванова"), 0, 2, 0, 0},
                                                       {S("Петрова"), 1, 1, 1, 6},
                                                       {S("Сидорова"), 0, 0, 1, 1}});

  const auto omsk = winners(ev, Key::City, S("Омск"));
  ASSERT_EQ(omsk.size(), 3u);
  EXPECT_EQ(omsk[0].name, S("Анна"));
  EXPECT_EQ(omsk[0].groupKey, cup.g1.fullKey);
  EXPECT_EQ(omsk[1].name, S("Вера"));
  EXPECT_EQ(omsk[2].name, S("Олимп-команда"));
  EXPECT_EQ(omsk[2].place, 2);
  const auto tver = winners(ev, Key::City, S("Тверь"));
  ASSERT_EQ(tver.size(), 4u);
  EXPECT_EQ(tver[3].name, S("Жанна"));
  EXPECT_FALSE(tver[3].ticked);
  EXPECT_TRUE(tver[0].ticked);
  EXPECT_EQ(tver[0].city, S("Тверь"));  // the namesake's own entry, not Омск's Анна

  EXPECT_EQ(sortCopy(7), S("0007"));
  EXPECT_EQ(sortCopy(12345), S("12345"));
  EXPECT_EQ(groupKeyOf(cup.anna1.fullKey), cup.g1.fullKey);
  EXPECT_EQ(groupOwnName(resultstest::timed("Юниорки")), S("Юниорки"));
  EXPECT_EQ(groupOwnName(S("09:00-10:00 Группа: ")), S(""));
}

TEST(MedalCounting, TickReachesThePersonNotHerNamesake) {
  support::Builder b;
  medalstest::Cup cup(b);
  auto other = b.event(S("Другой")).day(S("01")).group(S("Г")).flow(S("П"));
  auto elsewhere = cup.girl(other, "Анна", "2010", "Омск", "Олимп", "Петрова", 1);
  data::Database& db = b.database();
  EXPECT_EQ(setMedalInEvent(db, cup.ev.key, false,
                            {{S("анна"), S("2010"), S("Омск"), S("Олимп"), S("Петрова")}}, false),
            2);
  EXPECT_FALSE(medalOf(db, cup.anna1));
  EXPECT_FALSE(medalOf(db, cup.anna2));
  EXPECT_TRUE(medalOf(db, cup.namesake));
  EXPECT_TRUE(medalOf(db, elsewhere));
  expectMedals(medalTable(loadEvent(db, cup.ev.key), Key::City, {}),
               {{S(""), 1, 0, 0, 3}, {S("Омск"), 0, 1, 1, 3}, {S("Тверь"), 0, 2, 1, 5}});
  // The regional tick reaches every event.
  setMedalEverywhere(db, {{S("Анна"), S("2010"), S("Омск"), S("Олимп"), S("Петрова")}}, false);
  EXPECT_FALSE(medalOf(db, elsewhere));
  EXPECT_TRUE(medalOf(db, cup.namesake));

  // A rename of the unfilled value fills the Null city too; other events keep theirs.
  EXPECT_EQ(renameValue(db, cup.ev.key, Key::City, S(""), S("Самара")), 1);
  EXPECT_EQ(renameValue(db, cup.ev.key, Key::City, S("омск"), S("Омск-2")), 5);
  EXPECT_EQ(db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, elsewhere.key))
                ->text("GIRL_CITY"),
            S("Омск"));
}

// Namesakes that differ only by an empty field: a Null city and an empty
// one are the same person to the counting, a filled city another. A tick
// reaches exactly the entries the counting puts under the winner ticked.
TEST(MedalCounting, TicksOfNamesakesWithEmptyFieldsKeepToTheirPerson) {
  struct Case {
    const char* city;  // of the winner ticked off
    int written;
    bool omsk, nullCity, emptyCity, nullCoach;
    int unfilledGold, omskGold;
  };
  const Case cases[] = {
      {"Омск", 1, false, true, true, true, 1, 1},
      {"", 2, true, false, false, true, 0, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.city);
    support::Builder b;
    auto ev = b.event(S("Кубок"));
    auto f = ev.day(S("01")).group(S("Юниорки")).flow(S("Поток 1"));
    auto other = ev.day(S("02")).group(S("Многоборье")).flow(S("Поток 1"));
    auto anna = [](const support::Node& fl, int n, data::FieldValues v) {
      v.insert(v.end(), {{"GIRL_DOB", S("2010")}, {"GIRL_TEAM", S("Олимп")}, {"GIRL_POS", 1}});
      return fl.girl(S("Анна"), n, v);
    };
    const auto omsk = anna(f, 1, {{"GIRL_CITY", S("Омск")}, {"GIRL_COACH", S("Петрова")}});
    const auto nullCity = anna(other, 1, {{"GIRL_COACH", S("Петрова")}});
    const auto emptyCity = anna(f, 2, {{"GIRL_CITY", S("")}, {"GIRL_COACH", S("Петрова")}});
    const auto nullCoach = anna(other, 2, {{"GIRL_CITY", S("Омск")}});
    data::Database& db = b.database();
    // New entries count: the field's default.
    for (const auto& n : {omsk, nullCity, emptyCity, nullCoach}) ASSERT_TRUE(medalOf(db, n));
    expectMedals(medalTable(loadEvent(db, ev.key), Key::City, {}),
                 {{S(""), 1, 0, 0, 3}, {S("Омск"), 2, 0, 0, 6}});

    EXPECT_EQ(setMedalInEvent(db, ev.key, false,
                              {{S("Анна"), S("2010"), S(k.city), S("Олимп"), S("Петрова")}}, false),
              k.written);
    EXPECT_EQ(medalOf(db, omsk), k.omsk);
    EXPECT_EQ(medalOf(db, nullCity), k.nullCity);
    EXPECT_EQ(medalOf(db, emptyCity), k.emptyCity);
    EXPECT_EQ(medalOf(db, nullCoach), k.nullCoach) << "another coach is another person";
    // The table counts what the tick wrote: the person ticked off lost her gold.
    const auto rows = medalTable(loadEvent(db, ev.key), Key::City, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].gold, k.unfilledGold);
    EXPECT_EQ(rows[1].gold, k.omskGold);
  }
}

TEST(RegionCounting, AthletesMembersAndMedalsByCity) {
  support::Builder b;
  medalstest::Cup cup(b);
  const EventData ev = loadEvent(b.database(), cup.ev.key);
  RegionTotals t;
  const auto rows = regionTable(ev, Key::City, &t);
  ASSERT_EQ(rows.size(), 3u);
  // Омск: Анна, Вера, Ева and the team's two members.
  EXPECT_EQ(rows[1].athletes, 5);
  EXPECT_EQ(rows[1].gold, 1);
  EXPECT_EQ(rows[1].silver, 1);
  EXPECT_EQ(rows[1].bronze, 1);
  // Тверь: Жанна's gold counts here (the flag is the medal table's).
  EXPECT_EQ(rows[2].athletes, 4);
  EXPECT_EQ(rows[2].gold, 1);
  EXPECT_EQ(rows[2].silver, 2);
  EXPECT_EQ(rows[2].bronze, 1);
  EXPECT_EQ(t.rows, 3);
  EXPECT_EQ(t.athletes, 10);
  EXPECT_EQ(t.medals(), 8);

  const AthleteList omsk = athletes(ev, Key::City, S("Омск"));
  QStringList names, teams;
  for (const auto& a : omsk.rows) {
    names << a.name;
    teams << a.teamName;
  }
  EXPECT_EQ(names, (QStringList{S("Анна"), S("Вера"), S("Ева"), S("Оля"), S("Поля")}));
  EXPECT_EQ(teams[3], S("Олимп-команда"));
  EXPECT_EQ(omsk.rows[0].group, S("Юниорки"));
  EXPECT_EQ(omsk.rows[3].group, S("Многоборье"));
  EXPECT_EQ(omsk.individual, 3);
  EXPECT_EQ(omsk.members, 2);

  // A team without named members: no athlete, its own row.
  support::Builder c;
  auto e2 = c.event(S("Э"));
  auto f = e2.day(S("01")).group(S("Г")).flow(S("П"));
  f.girl(S("Команда"), 1, {{"GIRL_CITY", S("Омск")}, {"GIRL_POS", 1}}).team({});
  const EventData ev2 = loadEvent(c.database(), e2.key);
  EXPECT_EQ(regionTable(ev2, Key::City)[0].athletes, 0);
  const AthleteList l = athletes(ev2, Key::City, S("Омск"));
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_TRUE(l.rows[0].teamItself);
  EXPECT_EQ(l.individual + l.members, 0);
}

// The event is read in stored order whatever its keys, and an entry with two
// TEAMS rows keeps the earlier one, both when every TEAMS row is read and when
// the table is larger than the event and only the event's rows are sought.
TEST(RegionCounting, StoredOrderAndTheEarlierTeamRow) {
  support::Builder b;
  auto ev = b.event(S("Э"));
  auto day = ev.day(S("01"));
  auto f1 = day.group(S("Г1")).flow(S("П"));
  auto f2 = day.group(S("Г2")).flow(S("П"));  // its keys sort after f1's
  auto first = f2.girl(S("Команда"), 1, {{"GIRL_CITY", S("омск")}, {"GIRL_POS", 1}});
  first.team({S("Оля"), S("Поля")});
  first.team({S("Яна")});
  f1.girl(S("Ира"), 2, {{"GIRL_CITY", S("Омск")}});
  auto read = [&] {
    const EventData e = loadEvent(b.database(), ev.key);
    EXPECT_EQ(e.entries.size(), 2u);
    EXPECT_EQ(e.entries[0].key, first.key);
    EXPECT_EQ(e.entries[0].members, (QStringList{S("Оля"), S("Поля")}));
    const auto rows = regionTable(e, Key::City);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value, S("Омск")) << "Ира's spelling: first by name";
    EXPECT_EQ(rows[0].athletes, 3);
  };
  read();
  for (int i = 0; i < 5; ++i) b.database().insert(data::Table::TEAMS, {{"TEAM_PARENT", S("9G")}});
  read();
}

TEST(RegionCounting, AResultsSectionCountsOnlyPlacedEntries) {
  support::Builder b;
  auto ev = b.event(S("Э"));
  auto f = ev.day(S("01")).group(S("Г")).flow(S("П"));
  b.day(ev, S("Итоги: "), QLatin1Char('V'));
  f.girl(S("А"), 1, {{"GIRL_CITY", S("Омск")}, {"GIRL_POS", 2}});
  f.girl(S("Б"), 2, {{"GIRL_CITY", S("Омск")}});
  const EventData e = loadEvent(b.database(), ev.key);
  EXPECT_TRUE(e.resultsSection);
  EXPECT_EQ(regionTable(e, Key::City)[0].athletes, 1);
  EXPECT_EQ(athletes(e, Key::City, S("Омск")).rows.size(), 2u);
}

// Each value counts a person from her own entries under it. Мария's first
// entry is 4th for Клин, her second 1st for Москва: the gold is Москва's,
// Москва's list shows her Москва entry, and a tick there writes only the
// entries that list names.
//   Клин:   Мария 4th, Ира 1st      -> 2 athletes, 1 gold
//   Москва: Мария 1st, Ольга 2nd    -> 2 athletes, 1 gold, 1 silver
//   totals: 4 athletes, 2 gold, 1 silver, no bronze, 3 medals
TEST(RegionCounting, EachValueCountsAPersonFromHerOwnEntries) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto day = ev.day(S("01"));
  auto f1 = day.group(resultstest::timed("Юниорки")).flow(S("Поток 1"));
  auto f2 = day.group(resultstest::timed("Многоборье")).flow(S("Поток 1"));
  auto girl = [](const support::Node& f, const char* name, const char* dob, const char* city,
                 int pos) {
    return f.girl(
        S(name), pos,
        {{"GIRL_DOB", S(dob)}, {"GIRL_CITY", S(city)}, {"GIRL_POS", pos}, {"GIRL_MEDAL", false}});
  };
  const auto klin = girl(f1, "Мария", "2011", "Клин", 4);
  const auto moscow = girl(f2, "Мария", "2011", "Москва", 1);
  girl(f1, "Ира", "2012", "Клин", 1);
  girl(f2, "Ольга", "2011", "Москва", 2);
  const EventData e = loadEvent(b.database(), ev.key);
  RegionTotals t;
  const auto rows = regionTable(e, Key::City, &t);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].value, S("Клин"));
  EXPECT_EQ((std::array{rows[0].athletes, rows[0].gold, rows[0].silver, rows[0].bronze}),
            (std::array{2, 1, 0, 0}));
  EXPECT_EQ(rows[1].value, S("Москва"));
  EXPECT_EQ((std::array{rows[1].athletes, rows[1].gold, rows[1].silver, rows[1].bronze}),
            (std::array{2, 1, 1, 0}));
  EXPECT_EQ((std::array{t.rows, t.athletes, t.gold, t.silver, t.bronze, t.medals()}),
            (std::array{2, 4, 2, 1, 0, 3}));

  // Her row in each list, with that value's entry (the lists go by name).
  auto maria = [&e](const char* city) {
    const AthleteList l = athletes(e, Key::City, S(city));
    EXPECT_EQ(l.rows.size(), 2u);
    for (const Athlete& a : l.rows)
      if (a.name == S("Мария")) return a;
    ADD_FAILURE() << "no Мария under " << city;
    return Athlete{};
  };
  EXPECT_EQ(maria("Клин").city + '/' + maria("Клин").group, S("Клин/Юниорки"));
  const Athlete inMoscow = maria("Москва");
  EXPECT_EQ(inMoscow.city + '/' + inMoscow.group, S("Москва/Многоборье"));
  EXPECT_EQ(
      setMedalEverywhere(
          b.database(),
          {{inMoscow.name, inMoscow.dob, inMoscow.city, inMoscow.team, inMoscow.coach}}, true),
      1);
  EXPECT_TRUE(medalOf(b.database(), moscow));
  EXPECT_FALSE(medalOf(b.database(), klin));
}

// One club and its city written three ways: the team list, the medal
// table, the statistics and the search's criterion list all show them as
// the first entry by name writes them (Анна's; of her two entries the
// earlier one's), whatever order the entries were made in.
TEST(OneSpelling, EveryListShowsAGroupAsItsFirstEntryByNameWritesIt) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto f = ev.day(S("01")).group(resultstest::timed("Юниорки")).flow(S("Поток 1"));
  auto girl = [&](const char* name, const char* city, const char* club, std::optional<int> pos) {
    static int n = 0;
    data::FieldValues v = {{"GIRL_DOB", S("2010")}, {"GIRL_CITY", S(city)},
                           {"GIRL_TEAM", S(club)},  {"GIRL_COACH", S("Петрова")},
                           {"GIRL_RESULT", 10.0},   {"GIRL_CHECKED", true},
                           {"GIRL_MEDAL", true}};
    if (pos) v.emplace_back(QStringLiteral("GIRL_POS"), *pos);
    f.girl(S(name), ++n, v);
  };
  girl("Вера", "омск", "сшор олимп", 1);
  girl("Белла", "ОМСК", "сШоР оЛиМп", 2);
  girl("Анна", "Омск", "СШОР Олимп", 3);
  girl("анна", "оМСК", "сшор олимп", std::nullopt);
  data::Database& db = b.database();
  const EventData e = loadEvent(db, ev.key);
  const std::pair<Key, QString> cases[] = {{Key::Club, S("СШОР Олимп")}, {Key::City, S("Омск")}};
  for (const auto& [key, shown] : cases) {
    SCOPED_TRACE(shown.toStdString());
    const auto basis = key == Key::Club ? results::Basis::Club : results::Basis::City;
    const auto teams = results::teams(db, ev.key, basis);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].name, shown);
    expectMedals(medalTable(e, key, {}), {{shown, 1, 1, 1, 6}});
    const auto regions = regionTable(e, key);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].value, shown);
    EXPECT_EQ(regions[0].athletes, 3);
    const int criterion = key == Key::Club ? results::search::crTeam : results::search::crCity;
    EXPECT_EQ(results::search::criterionValues(db, ev.key, criterion), QStringList{shown});
  }
}

TEST(MedalSheets, LayoutsAndSignatures) {
  support::Builder b;
  medalstest::Cup cup(b);
  const EventData ev = loadEvent(b.database(), cup.ev.key);
  MedalSheet m;
  m.event = {S("Кубок"), S("Омск"), S("12.05.2024")};
  m.keyCaption = S("Город");
  m.rows = medalTable(ev, Key::City, {});
  m.rows.push_back({S("Пусто"), 0, 0, 0, 0});  // no medals: not written
  m.signers = {{S("Главный судья"), S("Иванова"), S("Омск")},
               {S("Секретарь"), S("Петрова"), S("")}};
  {
    office::Workbook wb;
    office::Sheet& sh = wb.activeSheet();
    EXPECT_EQ(buildMedalSheet(sh, m), 7);
    EXPECT_EQ(sh.text(1, 1), S("Кубок"));
    EXPECT_EQ(sh.mergeAt(1, 6)->col2, 6);
    EXPECT_EQ(sh.text(2, 6), S("12.05.2024"));
    EXPECT_EQ(sh.text(4, 1), S("Город"));
    EXPECT_EQ(sh.text(5, 1), S("[Не заполнено]"));
    EXPECT_EQ(sh.text(6, 1), S("Омск"));
    EXPECT_EQ(sh.value(6, 6).number, 6.0);
    EXPECT_TRUE(sh.value(7, 2).isEmpty());
    EXPECT_EQ(sh.text(10, 1), S("Главный судья"));
    EXPECT_EQ(sh.text(10, 4), S("Иванова (Омск)"));
    EXPECT_EQ(sh.text(12, 4), S("Петрова ()"));
    EXPECT_EQ(sh.lastRow(), 12);
    EXPECT_EQ(sh.pageSetup().fitWide, 1);
    EXPECT_EQ(sh.pageSetup().orientation, office::Orientation::Portrait);
  }
  m.withWinners = true;
  for (const auto& r : m.rows) m.winners.push_back(winners(ev, Key::City, r.value));
  office::Workbook wb;
  office::Sheet& sh = wb.activeSheet();
  // Зоя in row 5; Омск's three winners 6-8; Тверь's three ticked ones 9-11.
  EXPECT_EQ(buildMedalSheet(sh, m), 11);
  EXPECT_EQ(sh.mergeAt(1, 12)->col2, 12);
  EXPECT_EQ(sh.text(4, 7), S("Участники зачета"));
  EXPECT_EQ(sh.text(5, 7), S("Зоя"));
  ASSERT_TRUE(sh.mergeAt(7, 1));
  EXPECT_EQ(*sh.mergeAt(7, 1), (office::Rect{6, 1, 8, 1}));
  EXPECT_EQ(sh.text(8, 7), S("Олимп-команда"));
  EXPECT_EQ(sh.text(11, 7), S("Дина"));  // Жанна is not counted
  EXPECT_EQ(sh.format(6, 12).right.weight, office::Weight::Thick);
  EXPECT_EQ(sh.text(14, 1), S("Главный судья"));
  EXPECT_EQ(sh.pageSetup().fitWide, 1) << "one page wide, the names beside the table";
  EXPECT_EQ(sh.pageSetup().orientation, office::Orientation::Landscape);
}

TEST(MedalSheets, RegionBlocksAndTotals) {
  support::Builder b;
  medalstest::Cup cup(b);
  const EventData ev = loadEvent(b.database(), cup.ev.key);
  RegionSheet g;
  g.event = {S("Кубок"), S(""), S("12.05.2024 - 13.05.2024")};
  g.rows = regionTable(ev, Key::City, &g.totals);
  g.signers = {{S("Главный судья"), S("Иванова"), S("Омск")}};
  {
    office::Workbook wb;
    office::Sheet& sh = wb.activeSheet();
    EXPECT_EQ(buildRegionSheet(sh, g), 8);
    EXPECT_EQ(sh.text(4, 2), S("Спортсменов"));
    EXPECT_EQ(sh.value(6, 2).number, 5.0);
    EXPECT_EQ(sh.text(8, 1), S("Итого: городов 3"));
    EXPECT_EQ(sh.value(8, 2).number, 10.0);
    EXPECT_EQ(sh.value(8, 6).number, 8.0);
    EXPECT_EQ(sh.format(8, 1).top.weight, office::Weight::Thick);
    EXPECT_EQ(sh.text(10, 1), S("Главный судья"));
  }
  g.withAthletes = true;
  for (const auto& r : g.rows) g.athletes.push_back(athletes(ev, Key::City, r.value));
  office::Workbook wb;
  office::Sheet& sh = wb.activeSheet();
  // Зоя row 5, Омск's five 6-10, Тверь's four 11-14, totals 15.
  EXPECT_EQ(buildRegionSheet(sh, g), 15);
  EXPECT_EQ(sh.text(2, 13), S("12.05.2024 - 13.05.2024"));
  EXPECT_EQ(*sh.mergeAt(8, 1), (office::Rect{6, 1, 10, 1}));
  EXPECT_EQ(sh.text(9, 7), S("Оля"));
  EXPECT_EQ(sh.text(9, 9), S("Олимп-команда"));
  EXPECT_EQ(sh.text(6, 10), S("Юниорки"));
  EXPECT_EQ(sh.text(15, 1), S("Итого: городов 3"));
}

// ---------------------------------------------------------------- windows

class Windows : public ::testing::Test {
 protected:
  platform::ScriptedDialogs dialogs;
  support::Builder* b = new support::Builder;
  medalstest::Cup cup{*b};
  std::unique_ptr<TreeFakeMain> main;
  void SetUp() override {
    b->judge(cup.ev.key, S("Иванова"), 1,
             {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}});
    core::setDb(b->release());
    main = std::make_unique<TreeFakeMain>();
    main->BuildTree();
    tree::SelectNode(*main->tv, cup.f2.key);
    platform::settings::remove("GoldBall");
    platform::settings::remove("SilverBall");
    platform::settings::remove("BronzeBall");
  }
  void TearDown() override {
    main.reset();
    core::closeDb();
    delete b;
  }
  static QStringList column(const QTreeWidget* lv, int c) {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(c);
    return out;
  }
};

TEST_F(Windows, MedalTableCountsSortsTicksAndRenames) {
  frmMedals w;
  EXPECT_EQ(w.StatusBar1->currentMessage(), S("Кубок, 12.05.2024 - 13.05.2024, Омск"));
  EXPECT_EQ(column(w.ListView1, 0), (QStringList{S("[Не заполнено]"), S("Омск"), S("Тверь")}));
  EXPECT_EQ(column(w.ListView1, 5), (QStringList{S("3"), S("6"), S("5")}));
  EXPECT_EQ(w.Text4->text(), S("3"));
  EXPECT_EQ(column(w.ListView2, 0), QStringList{S("Зоя")});

  // Points follow the up-downs; closing stores them.
  w.UpDown1[0]->setValue(10);
  EXPECT_EQ(column(w.ListView1, 5), (QStringList{S("10"), S("13"), S("5")}));

  // "Золото" twice: ascending (empty first), then descending; "Серебро" ascending again.
  w.sortUpper(1);
  EXPECT_EQ(column(w.ListView1, 0).last(), S("Омск"));
  EXPECT_EQ(column(w.ListView1, 0).first(), S("Тверь"));
  w.sortUpper(1);
  EXPECT_TRUE(w.upperDescending());
  EXPECT_EQ(column(w.ListView1, 0).last(), S("Тверь"));
  w.sortUpper(2);
  EXPECT_FALSE(w.upperDescending());
  EXPECT_EQ(w.upperSortColumn(), 7);
  w.sortUpper(0);

  // Омск's winners; unticking Анна takes her gold away at once.
  w.ListView1->setCurrentItem(w.ListView1->topLevelItem(1));
  w.FillWinnersList();
  EXPECT_EQ(column(w.ListView2, 0), (QStringList{S("Анна"), S("Вера"), S("Олимп-команда")}));
  EXPECT_EQ(w.Text3->text(), S("Юниорки"));
  EXPECT_EQ(w.Text2->text(), S("3"));
  w.ListView2->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(w.ListView1->topLevelItem(1)->text(1), S(""));
  EXPECT_EQ(w.Text2->text(), S("2"));
  EXPECT_EQ(w.ListView2->topLevelItemCount(), 3);
  EXPECT_EQ(w.ListView1->currentItem()->text(0), S("Омск"));
  // Untick all empties the row's medals; tick all brings them back.
  w.tickAll(false);
  EXPECT_EQ(w.ListView1->topLevelItem(1)->text(4), S(""));
  EXPECT_EQ(w.Text2->text(), S("0"));
  w.tickAll(true);
  EXPECT_EQ(w.ListView1->topLevelItem(1)->text(4), S("3"));

  // By club, and a rename of a club across the event.
  w.Combo1->setCurrentIndex(1);
  EXPECT_EQ(w.ListView1->headerItem()->text(0), S("Клуб"));
  EXPECT_EQ(w.FrameCount->title(), S("Всего клубов"));
  EXPECT_EQ(column(w.ListView1, 0), (QStringList{S("[Не заполнено]"), S("Олимп"), S("Спарта")}));
  w.ListView1->setCurrentItem(w.ListView1->topLevelItem(1));
  dialogs.answerInput(S("Олимп-2"));
  w.mnuChangeName_Click();
  EXPECT_EQ(column(w.ListView1, 0), (QStringList{S("[Не заполнено]"), S("Олимп-2"), S("Спарта")}));
  EXPECT_EQ(core::db().count(data::Table::GIRLS, data::Where::eq("GIRL_TEAM", S("Олимп-2"))), 5);
  dialogs.answerInput(std::nullopt);
  w.mnuChangeName_Click();
  EXPECT_EQ(column(w.ListView1, 0)[1], S("Олимп-2"));

  // Export with winners, read back from the file that would have been opened.
  platform::clearOpenedDocuments();
  dialogs.answer(platform::Answer::Yes);
  w.toExcel();
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_TRUE(r.open(platform::openedDocuments().first()).message.isEmpty());
  EXPECT_EQ(r.text(1, 4, 1), S("Клуб"));
  EXPECT_EQ(r.text(1, 6, 1), S("Олимп-2"));
  EXPECT_EQ(r.text(1, 6, 7), S("Анна"));
  EXPECT_FALSE(w.ProgressBar1->isVisible());
  dialogs.answer(platform::Answer::Cancel);
  platform::clearOpenedDocuments();
  w.toExcel();
  EXPECT_TRUE(platform::openedDocuments().isEmpty());

  w.reject();
  EXPECT_EQ(platform::settings::read("GoldBall"), S("10"));
  frmMedals again;
  EXPECT_EQ(again.UpDown1[0]->value(), 10);
}

TEST_F(Windows, RegionsCountListTickAndExport) {
  frmRegions w;
  EXPECT_EQ(column(w.ListView1, 12), (QStringList{S("1"), S("5"), S("4")}));
  EXPECT_EQ(w.Text4[1]->text(), S("10"));
  EXPECT_EQ(w.Text4[5]->text(), S("8"));
  w.ListView1->setCurrentItem(w.ListView1->topLevelItem(1));
  QTreeWidgetItem* omsk = w.ListView1->topLevelItem(1);
  emit w.ListView1->itemClicked(omsk, 0);
  EXPECT_EQ(w.fills, 2);
  emit w.ListView1->itemClicked(omsk, 0);
  EXPECT_EQ(w.fills, 2);  // the row already shown is not filled again
  EXPECT_EQ(column(w.ListView2, 0),
            (QStringList{S("Анна"), S("Вера"), S("Ева"), S("Оля"), S("Поля")}));
  EXPECT_EQ(w.Text6->text(), S("3"));
  EXPECT_EQ(w.Text7->text(), S("2"));
  // The ticks show the stored flags.
  EXPECT_EQ(w.Text2->text(), S("3"));
  w.ListView2->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(medalOf(core::db(), cup.anna2));
  EXPECT_TRUE(medalOf(core::db(), cup.namesake));
  EXPECT_EQ(w.Text2->text(), S("2"));
  EXPECT_EQ(w.ListView1->topLevelItem(1)->text(1), S("1"));  // counts do not read the flag

  platform::clearOpenedDocuments();
  dialogs.answer(platform::Answer::No);
  w.toExcel();
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_TRUE(r.open(platform::openedDocuments().first()).message.isEmpty());
  EXPECT_EQ(r.text(1, 8, 1), S("Итого: городов 3"));
  EXPECT_EQ(r.text(1, 10, 1), S("Главный судья"));
  EXPECT_EQ(w.ListView1->currentItem()->text(0), S("Омск"));
}

TEST_F(Windows, AnEventWithoutEntriesGivesOnlyTheMessage) {
  auto empty = support::Builder(core::db()).event(S("Пусто"));
  main->BuildTree();
  tree::SelectNode(*main->tv, empty.key);
  frmMedals w;
  EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
  EXPECT_EQ(w.Text4->text(), S("0"));
  dialogs.clear();
  w.toExcel();
  EXPECT_EQ(dialogs.messages(), QStringList{S("Таблица результатов не заполнена!")});
  w.tickAll(true);
  w.mnuChangeName_Click();
  EXPECT_TRUE(dialogs.shown().size() == 1);
}

// The shown columns share the list's width in their design proportions, so
// none is left past the window's edge, and follow a change of its size.
TEST_F(Windows, ListColumnsFitTheWindow) {
  frmMedals w;
  w.resize(1000, 600);
  w.show();
  QCoreApplication::processEvents();
  auto check = [](QTreeWidget* lv, int first, int total) {
    int sum = 0;
    for (int c = 0; c < lv->columnCount(); ++c)
      if (!lv->isColumnHidden(c)) sum += lv->columnWidth(c);
    const int width = lv->viewport()->width();
    EXPECT_EQ(sum, width);
    EXPECT_NEAR(lv->columnWidth(0), double(width) * first / total, 1.0);
  };
  check(w.ListView1, 7408, 7408 + 5 * 2540);
  check(w.ListView2, 6880, 6880 + 5 * 2646);
  w.resize(1400, 600);
  QCoreApplication::processEvents();
  check(w.ListView1, 7408, 7408 + 5 * 2540);
}

}  // namespace
