/*
 * Checks how team standings are computed and stored, working on built databases without any
 * window. teamGroups reads the groups with their coefficients, and teamRows uses them to weigh the
 * ticked results, add them up per city or club and assign places. teamMembers lists the people
 * behind one team, and countersOf sums that list. Expected totals are worked out by hand from the
 * entries, so changing an entry or a coefficient means recalculating them.
 */
#include <gtest/gtest.h>

#include "data/records.h"
#include "fixture.h"
#include "results/teams.h"
#include "support/printers.h"

using namespace results;
using resultstest::S;
using resultstest::timed;

namespace {

// Three groups: A (coefficient 0.5), B (never set: 1), C (0); ticked and
// unticked entries of two cities and of clubs that share a name across cities.
class Teams : public ::testing::Test {
 protected:
  // The expected texts use a decimal comma, so number formatting must not depend on the machine's
  // settings.
  resultstest::RussianNumbers ru;
  support::Builder b;
  support::Node ev = b.event(S("Кубок"));
  support::Node day = ev.day(S("1-й день"));
  // The starting ages 10, 8 and 6 fix the order in which the groups are expected.
  support::Node a = day.group(timed("Юниорки"), support::Sport::Rhythmic,
                              {{"FLOW_AGE_FROM", 10}, {"FLOW_TEAM_K", 0.5}});
  // No coefficient is written here at all, which differs from the stored 0 of the next group:
  // absent counts as 1, zero cancels the results.
  support::Node bGroup =
      day.group(timed("Девочки"), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 8}});
  support::Node c = day.group(timed("Малыши"), support::Sport::Rhythmic,
                              {{"FLOW_AGE_FROM", 6}, {"FLOW_TEAM_K", 0}});

  void SetUp() override {
    auto fa = a.flow(S("1")), fb = bGroup.flow(S("1")), fc = c.flow(S("1"));
    entry(fa, "Анна", "Москва", "Динамо", 18.0, true);
    entry(fa, "Белла", "Москва", "Олимп", 9.5, true);
    entry(fa, "Вера", "Тверь", "Динамо", 10.0, true);
    entry(fa, "Галя", "Тверь", "Олимп", 7.0, false);
    entry(fb, "Дина", "Москва", "Динамо", 12.25, true);
    entry(fb, "Ева", "Тверь", "Динамо", 15.125, true);
    // Жанна bypasses entry(), which would write a result and a club. She is ticked with neither,
    // so she appears among the members from Москва, adds nothing to the total and belongs to no
    // club.
    fb.girl(S("Жанна"), 9, {{"GIRL_CITY", S("Москва")}, {"GIRL_CHECKED", true}});
    entry(fc, "Зоя", "Тверь", "Старт", 20.0, true);
  }
  support::Node entry(const support::Node& flow, const char* name, const char* city,
                      const char* club, double result, bool ticked) {
    return flow.girl(S(name), 1,
                     {{"GIRL_CITY", S(city)},
                      {"GIRL_TEAM", S(club)},
                      {"GIRL_RESULT", result},
                      {"GIRL_CHECKED", ticked}});
  }
  // Groups are read again on each call, so a coefficient stored between two calls takes effect in
  // the second.
  std::vector<TeamRow> rows(Basis basis) {
    return teamRows(b.database(), ev.key, basis, teamGroups(b.database(), ev.key));
  }
};

TEST_F(Teams, GroupsComeOldestFirstWithTheirCoefficients) {
  const auto g = teamGroups(b.database(), ev.key);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].name, S("Юниорки"));
  EXPECT_FLOAT_EQ(g[0].k, 0.5f);
  EXPECT_FLOAT_EQ(g[1].k, 1.0f) << "never set counts as 1";
  EXPECT_FLOAT_EQ(g[2].k, 0.0f);
  EXPECT_EQ(coefficientText(g[0].k), S("0.50")) << "whatever the regional settings";
}

TEST_F(Teams, CityTotalsWeighTheTickedResultsByTheGroupCoefficient) {
  // Москва: (18 + 9.5) * 0.5 + 12.25 (Жанна has no result) = 26.
  // Тверь: 10 * 0.5 (Галя unticked) + 15.125 + 20 * 0 = 20.125.
  const auto r = rows(Basis::City);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].team.name, S("Москва"));
  // The leading spaces matter: totals are padded to seven characters and places to three.
  EXPECT_EQ(r[0].totalText, S(" 26,000"));
  EXPECT_EQ(r[0].place, S("  1"));
  EXPECT_EQ(r[1].team.name, S("Тверь"));
  EXPECT_EQ(r[1].totalText, S(" 20,125"));
  EXPECT_EQ(r[1].place, S("  2"));
}

TEST_F(Teams, AClubIsOneTeamWhateverItsMembersCities) {
  // Динамо: (18 + 10) * 0.5 + 12.25 + 15.125 = 41.375; Олимп: 9.5 * 0.5 = 4.75
  // (Галя unticked); Старт only in a group of coefficient 0.
  const auto r = rows(Basis::Club);
  // Старт has one ticked entry, but 20 * 0 gives nothing, so it gets no row here, while teams()
  // below still lists it.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].team.name, S("Динамо"));
  EXPECT_EQ(r[0].totalText, S(" 41,375"));
  EXPECT_EQ(r[0].place, S("  1"));
  EXPECT_EQ(r[1].team.name, S("Олимп"));
  EXPECT_EQ(r[1].totalText, S("  4,750"));
  EXPECT_EQ(r[1].place, S("  2"));
  QStringList names;
  for (const Team& x : teams(b.database(), ev.key, Basis::Club)) names << x.name;
  EXPECT_EQ(names, (QStringList{S("Динамо"), S("Олимп"), S("Старт")}));
}

TEST_F(Teams, MembersShowResultAndCreditAndTheCountersAddTheTicked) {
  // The four are Анна, Белла, Дина and Жанна, by name; they come from two groups.
  const auto m = teamMembers(b.database(), ev.key, Basis::City, {S("Москва")});
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].name, S("Анна"));
  EXPECT_EQ(m[0].group, S("Юниорки"));
  // The result is padded to six characters while the credit is not, as the 9,500 and 4,750 of the
  // next member show.
  EXPECT_EQ(m[0].resultText, S("18,000"));
  EXPECT_EQ(m[0].creditText, S("9,000")) << "0.50 x 18";
  EXPECT_EQ(m[1].resultText, S(" 9,500"));
  EXPECT_EQ(m[1].creditText, S("4,750"));
  EXPECT_EQ(m[3].name, S("Жанна"));
  EXPECT_EQ(m[3].resultText, S(" 0,000")) << "no result shows 0";
  // The sum adds credits, not raw results: 9 + 4.75 + 12.25 + 0 = 26, the same figure as the total
  // of Москва in the team table.
  const Counters c = countersOf(m);
  EXPECT_EQ(c.listed, 4);
  EXPECT_EQ(c.ticked, 4);
  EXPECT_EQ(c.sumText, S("26,000"));
}

TEST_F(Teams, ATickOrACoefficientChangesTheTotal) {
  // Unticked entries are listed as members too, which is how Галя's key can be found before she is
  // ticked.
  const auto galya = teamMembers(b.database(), ev.key, Basis::City, {S("Тверь")});
  QString key;
  for (const Member& m : galya)
    if (m.name == S("Галя")) key = m.girlKey;
  storeTick(b.database(), key, true);
  EXPECT_EQ(rows(Basis::City)[1].totalText, S(" 23,625")) << "20.125 + 7 * 0.5";
  const auto g = teamGroups(b.database(), ev.key);
  // g[0] is Юниорки, the group with 0.5, so raising it to 1 doubles what its entries bring and
  // leaves Девочки as they were.
  storeCoefficient(b.database(), g[0].flowKey, 1.0f);
  // Москва 27.5 + 12.25 = 39.75; Тверь 17 + 15.125 = 32.125.
  const auto r = rows(Basis::City);
  EXPECT_EQ(r[0].totalText, S(" 39,750"));
  EXPECT_EQ(r[1].totalText, S(" 32,125"));
  // The stored record is read back directly, so this checks the write itself and not a total
  // derived from it.
  storeTicks(b.database(), {key}, false);
  const auto row = b.database().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, key));
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->yes("GIRL_CHECKED"));
}

TEST(TeamPlaces, EqualShownTotalsShareAPlaceAndTheNextTakesTheNextNumber) {
  resultstest::RussianNumbers ru;
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto flow = ev.day(S("д")).group(timed("Г")).flow(S("1"));
  // 30.1251 and 30.1249 differ as numbers but both show as 30,125, so they must share a place:
  // ties are decided on the shown total.
  const std::pair<const char*, double> entries[] = {{"Омск", 45.125},  {"Орёл", 45.125},
                                                    {"Пенза", 40},     {"Рязань", 30.1251},
                                                    {"Сочи", 30.1249}, {"Тула", 2}};
  for (const auto& [city, result] : entries)
    flow.girl(S(city), 1,
              {{"GIRL_CITY", S(city)}, {"GIRL_RESULT", result}, {"GIRL_CHECKED", true}});
  flow.girl(S("Уфа"), 1, {{"GIRL_CITY", S("Уфа")}, {"GIRL_RESULT", 50}});  // not ticked: no row
  const auto r = teamRows(b.database(), ev.key, Basis::City, teamGroups(b.database(), ev.key));
  QStringList places, totals;
  for (const TeamRow& x : r) {
    places << x.place;
    totals << x.totalText;
  }
  // After two teams in first place the next is second, not third; places run on without gaps.
  EXPECT_EQ(places, (QStringList{S("  1"), S("  1"), S("  2"), S("  3"), S("  3"), S("  4")}));
  EXPECT_EQ(totals[0], S(" 45,125"));
  EXPECT_EQ(totals[5], S("  2,000"));
}

// Two groups of one day.
class TeamMembersList : public ::testing::Test {
 protected:
  resultstest::RussianNumbers ru;
  support::Builder b;
  support::Node ev = b.event(S("Кубок"));
  support::Node day = ev.day(S("д"));
  // Neither group sets a coefficient, so results count in full. This one has the higher starting
  // age and is read first, which decides whose data represent a person entered in both.
  support::Node f1 =
      day.group(timed("Первая"), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 9}}).flow(S("1"));
  support::Node f2 =
      day.group(timed("Вторая"), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 5}}).flow(S("1"));
};

TEST_F(TeamMembersList, OnePersonInTwoGroupsIsListedOnceAndNullNeverMergesTwoPeople) {
  // The fields that identify the person are shared by both entries; only the result laid over them
  // differs.
  const data::FieldValues anna = {{"GIRL_CITY", S("Омск")},
                                  {"GIRL_DOB", S("2010")},
                                  {"GIRL_TEAM", S("Старт")},
                                  {"GIRL_CHECKED", true}};
  f1.girl(S("Анна"), 1, support::overlay(anna, {{"GIRL_RESULT", 10}}));
  f2.girl(S("Анна"), 2, support::overlay(anna, {{"GIRL_RESULT", 12}}));
  // Two Ира, one without a birth year: different people.
  f1.girl(S("Ира"), 3, {{"GIRL_CITY", S("Омск")}, {"GIRL_DOB", S("2011")}});
  f1.girl(S("Ира"), 4, {{"GIRL_CITY", S("Омск")}});
  const auto m = teamMembers(b.database(), ev.key, Basis::City, {S("Омск")});
  // Анна's two entries collapse into one member, while the two Ира stay apart: a missing birth
  // year does not match 2011, nor does it act as a wildcard.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].name, S("Анна"));
  EXPECT_EQ(m[0].group, S("Первая")) << "the first row read";
  EXPECT_EQ(m[0].resultText, S("10,000"));
  EXPECT_EQ(m[1].name, S("Ира"));
  EXPECT_EQ(m[2].name, S("Ира"));
  // The team total still adds every ticked row of the team.
  const auto r = teamRows(b.database(), ev.key, Basis::City, teamGroups(b.database(), ev.key));
  ASSERT_EQ(r.size(), 1u);
  // 10 + 12: merging affects the member list only. Neither Ира is ticked, so they add nothing.
  EXPECT_EQ(r[0].totalText, S(" 22,000"));
}

// One club whose members give two cities, one city, or leave the city
// empty: one team all the same, counted, listed and totalled as one.
TEST(ClubTeams, OneTeamInTwoCitiesInOneAndWithACityLeftEmpty) {
  struct Case {
    const char* what;
    const char* secondCity;
    QStringList cityRows;  // the city basis stays as it was
  };
  // Only Белла's city changes between cases. Анна and Вера always give Москва 26.1 + 15.5 = 41.6;
  // Белла's 20 goes to Казань, joins Москва to make 61.6, or drops out of the city table when her
  // city is empty.
  const Case cases[] = {
      {"two cities", "Казань", {S("Москва = 41,600"), S("Казань = 20,000")}},
      {"one city", "Москва", {S("Москва = 61,600")}},
      {"a city left empty", "", {S("Москва = 41,600")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resultstest::RussianNumbers ru;
    support::Builder b;
    auto ev = b.event(S("Кубок"));
    auto flow = ev.day(S("д")).group(timed("Г")).flow(S("1"));
    auto entry = [&](const char* name, const char* city, const char* club, double result) {
      flow.girl(S(name), 1,
                {{"GIRL_CITY", S(city)},
                 {"GIRL_TEAM", S(club)},
                 {"GIRL_RESULT", result},
                 {"GIRL_CHECKED", true}});
    };
    // Белла is entered first and spells the club differently, so taking the spelling of the first
    // entry stored would show the wrong name.
    entry("Белла", c.secondCity, "сШоР оЛиМп", 20.0);
    entry("Анна", "Москва", "СШОР Олимп", 26.10);
    entry("Вера", "Москва", "Динамо", 15.5);
    // The padding of the total supplies the space after "=", so a total of seven characters reads
    // as "Динамо = 15,500 /  2".
    auto rows = [&](Basis basis) {
      QStringList out;
      for (const TeamRow& r :
           teamRows(b.database(), ev.key, basis, teamGroups(b.database(), ev.key)))
        out << r.team.name + S(" =") + r.totalText + S(" /") + r.place;
      return out;
    };
    const auto clubs = teams(b.database(), ev.key, Basis::Club);
    // teams() goes by name, with Динамо first, whereas the rows below go by total, with Динамо
    // second.
    ASSERT_EQ(clubs.size(), 2u);
    EXPECT_EQ(clubs[0].name, S("Динамо"));
    EXPECT_EQ(clubs[1].name, S("СШОР Олимп")) << "Анна's spelling: first by name";
    QStringList members;
    for (const Member& m : teamMembers(b.database(), ev.key, Basis::Club, clubs[1]))
      members << m.name;
    EXPECT_EQ(members, (QStringList{S("Анна"), S("Белла")}));
    // 26.1 + 20, both spellings of the club included.
    EXPECT_EQ(countersOf(teamMembers(b.database(), ev.key, Basis::Club, clubs[1])).sumText,
              S("46,100"));
    // However the team is written when it is asked for.
    EXPECT_EQ(teamMembers(b.database(), ev.key, Basis::Club, {S("сшор олимп")}).size(), 2u);
    EXPECT_EQ(rows(Basis::Club),
              (QStringList{S("СШОР Олимп = 46,100 /  1"), S("Динамо = 15,500 /  2")}));
    QStringList cityRows;
    // Cuts off the place, leaving only name and total to compare with the case.
    for (const QString& r : rows(Basis::City)) cityRows << r.section(S(" /"), 0, 0);
    EXPECT_EQ(cityRows, c.cityRows);
  }
}

// A city written in several letter cases is one team, shown as its first
// entry by name writes it (Анна, though Белла was entered first).
TEST(CityTeams, OneCityWhateverItsLetterCase) {
  resultstest::RussianNumbers ru;
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto flow = ev.day(S("д")).group(timed("Г")).flow(S("1"));
  auto entry = [&](const char* name, const char* city, double result) {
    flow.girl(S(name), 1,
              {{"GIRL_CITY", S(city)}, {"GIRL_RESULT", result}, {"GIRL_CHECKED", true}});
  };
  entry("Белла", "МОСКВА", 26.55);
  entry("Анна", "Москва", 26.10);
  entry("Вера", "Тверь", 20.0);
  const auto r = teamRows(b.database(), ev.key, Basis::City, teamGroups(b.database(), ev.key));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].team.name, S("Москва"));
  // 26.55 + 26.10, the two spellings added together.
  EXPECT_EQ(r[0].totalText, S(" 52,650"));
  QStringList members;
  // The team is asked for in a third spelling that no entry uses.
  for (const Member& m : teamMembers(b.database(), ev.key, Basis::City, {S("москва")}))
    members << m.name;
  EXPECT_EQ(members, (QStringList{S("Анна"), S("Белла")}));
}

// The same person entered in two groups, her city written in two letter
// cases: listed once, both results counted.
TEST_F(TeamMembersList, OnePersonWhateverTheLetterCaseOfHerCity) {
  f1.girl(S("Анна"), 1,
          {{"GIRL_CITY", S("Омск")},
           {"GIRL_DOB", S("2010")},
           {"GIRL_RESULT", 10},
           {"GIRL_CHECKED", true}});
  // The name differs in letter case as well as the city, so the comparison of people has to ignore
  // case in both. The birth year must be present in both entries for them to merge.
  f2.girl(S("анна"), 2,
          {{"GIRL_CITY", S("ОМСК")},
           {"GIRL_DOB", S("2010")},
           {"GIRL_RESULT", 12},
           {"GIRL_CHECKED", true}});
  const auto m = teamMembers(b.database(), ev.key, Basis::City, {S("Омск")});
  ASSERT_EQ(m.size(), 1u);
  // The spelling comes from the entry in the group that is read first.
  EXPECT_EQ(m[0].name, S("Анна"));
  const auto r = teamRows(b.database(), ev.key, Basis::City, teamGroups(b.database(), ev.key));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].totalText, S(" 22,000"));
}

TEST(TeamOptions, StoredOnTheEventAndCoefficientAsTwoDecimals) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto g = ev.day(S("д")).group(timed("Г"));
  storeTeamOptions(b.database(), ev.key, 1, 12);
  const auto row = b.row(ev);
  EXPECT_EQ(row.integer("EVENT_TEAM_TYPE"), 1);
  EXPECT_EQ(row.integer("EVENT_TEAM_N"), 12);
  storeCoefficient(b.database(), g.key, 0.01f);
  // 0.01f widened to double is not 0.01 to double precision, so this passes only if the value is
  // rounded to two decimals before it is stored.
  EXPECT_DOUBLE_EQ(b.row(g).real("FLOW_TEAM_K"), 0.01);
  // A name that does not have the form timed() produces is returned unchanged.
  EXPECT_EQ(groupName(S("Вольная строка")), S("Вольная строка"));
}

}  // namespace
