/*
 * Checks how stored entries become rows of the results list: their cell texts, picture numbers and
 * apparatus captions, which entries a scope and an apparatus let through, and how cells and
 * columns are ordered. The tests on the Rows fixture build days, groups, flows and entries in a
 * database and turn the stored rows into list rows. The two tests at the end call the ordering
 * functions without a database. Expected numbers have a decimal comma, so the Russian locale must
 * be set before cells are formatted.
 */
#include <gtest/gtest.h>

#include "data/records.h"
#include "fixture.h"
#include "results/listrows.h"

using namespace results;
using resultstest::S;
using support::Sport;

namespace {

// Members are built in the order they are declared: the locale first, then the database, then the
// event and the day that live in it. Destruction runs backwards, so the old locale returns last.
class Rows : public ::testing::Test {
 protected:
  resultstest::RussianNumbers ru;
  support::Builder b;
  support::Node ev = b.event(S("Кубок"));
  support::Node day = ev.day(S("1-й день"), {{"DATE_VALUE", S("12.05.2024")}});

  // The context is read at each call, after the caller has stored its entry, so it reflects the
  // database as it is at that moment.
  ListRow rowOf(const support::Node& girl) {
    const auto ctx = rowContext(b.database(), ev.key);
    return individualRow(b.row(girl), ctx);
  }
};

TEST_F(Rows, CellTextsFollowTheStoredValues) {
  auto flow = day.group(S("Юниорки")).flow(S("Поток 1"));
  struct Case {
    const char* what;
    data::FieldValues fields;
    int column;
    const char* text;
  };
  // A stored 0 means no value, so a zero that was really typed is kept as 0.00001 and shows as "
  // 0,000". Place 1001 means out of competition and shows as ВК. An apparatus place depends on the
  // overall one: 1001 turns it into ВК as well, 0 blanks it, and Null leaves it as stored.
  const Case cases[] = {
      {"total padded to three digits", {{"GIRL_RESULT", 5.25}}, colResult, "  5,250"},
      {"typed zero shows zero", {{"GIRL_RESULT", 0.00001}}, colResult, "  0,000"},
      {"stored zero shows empty", {{"GIRL_RESULT", 0}}, colResult, ""},
      {"three digits, no blank", {{"GIRL_RESULT", 123.4}}, colResult, "123,400"},
      {"out of competition", {{"GIRL_POS", 1001}}, colPos, "ВК"},
      {"slot place of an out-of-competition entry",
       {{"GIRL_POS", 1001}, {"GIRL_POS_V2", 1}},
       colPosV1 + 1,
       "ВК"},
      {"slot place empty while the place is 0",
       {{"GIRL_POS", 0}, {"GIRL_POS_V2", 1}},
       colPosV1 + 1,
       ""},
      {"slot place shown while the place is Null", {{"GIRL_POS_V2", 1}}, colPosV1 + 1, "  1"},
      {"place 12", {{"GIRL_POS", 12}}, colPos, " 12"},
      {"grade of an out-of-competition entry",
       {{"GIRL_CATEGORY", S("КМС")}, {"GIRL_ART_VK", true}},
       colCategory,
       "КМС ВК"},
      {"slot score", {{"GIRL_RESULT_V3", 9.35}}, colResultV1 + 2, "  9,350"},
      {"kata score, one decimal", {{"GIRL_KAT_F_RES", 17}}, colKatFRes, "17,0"},
      {"aesthetic place as stored", {{"GIRL_RESULT_EST_PRED_POS", 3}}, colEstPredPos, "3"},
      {"aesthetic score not padded", {{"GIRL_RESULT_EST_PRED", 7.35}}, colEstPred, "7,350"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const ListRow r = rowOf(flow.girl(S("Анна"), ++n, c.fields));
    EXPECT_EQ(r.cells[size_t(c.column)], S(c.text)) << c.what;
  }
  // An entry without any results still gets its start number, its key and the date, which comes
  // from DATE_VALUE of the day.
  const ListRow r = rowOf(flow.girl(S("Вера"), 7));
  EXPECT_EQ(r.cells[colStartN], S("  7"));
  EXPECT_EQ(r.cells[colDate], S("12.05.2024"));
  EXPECT_FALSE(r.cells[colKey].isEmpty());
}

// The picture depends on the discipline, on the group's category fields and on the place or
// result. Null and 0 are different places here: a rhythmic group without a place gets 11, one with
// place 0 gets 2. Kata entries are told apart by having a result, 1 against 10. Icon 0 stands for
// no picture.
TEST_F(Rows, IconsTellKindAndMedalPlace) {
  struct Case {
    const char* what;
    Sport sport;
    data::FieldValues group, girl;
    int icon;
  };
  const Case cases[] = {
      {"rhythmic group 2nd", Sport::Rhythmic, {}, {{"GIRL_IS_GROUP", 1}, {"GIRL_POS", 2}}, 8},
      {"rhythmic group without place", Sport::Rhythmic, {}, {{"GIRL_IS_GROUP", 1}}, 11},
      {"rhythmic group place 0", Sport::Rhythmic, {}, {{"GIRL_IS_GROUP", 1}, {"GIRL_POS", 0}}, 2},
      {"rhythmic individual 1st", Sport::Rhythmic, {}, {{"GIRL_POS", 1}}, 3},
      {"kata girl with a result",
       Sport::Kata,
       {{"FLOW_KAT_TYPE", 0}, {"FLOW_KAT_SEX", 1}},
       {{"GIRL_KAT", true}, {"GIRL_KAT_2_RES", 5.5}},
       1},
      {"kata girl without",
       Sport::Kata,
       {{"FLOW_KAT_TYPE", 0}, {"FLOW_KAT_SEX", 1}},
       {{"GIRL_KAT", true}},
       10},
      {"aerobics mixed pair 1st",
       Sport::Aerobics,
       {{"FLOW_AER_CAT", 1}},
       {{"GIRL_AER", true}, {"GIRL_POS", 1}},
       33},
      {"men's group without place", Sport::Men, {{"FLOW_MAN_CAT", 2}}, {{"GIRL_MAN", true}}, 56},
      {"fitness 3rd", Sport::Fitness, {}, {{"GIRL_OFP", true}, {"GIRL_POS", 3}}, 14},
      {"men's artistic plain",
       Sport::Artistic,
       {},
       {{"GIRL_ART", true}, {"GIRL_ART_BOY", true}, {"GIRL_POS", 5}},
       42},
      // Group values the pictures do not cover: no picture, as in the found list.
      {"aerobics individual of sex 2",
       Sport::Aerobics,
       {{"FLOW_AER_CAT", 0}, {"FLOW_AER_SEX", 2}},
       {{"GIRL_AER", true}, {"GIRL_POS", 1}},
       0},
      {"men's category 3", Sport::Men, {{"FLOW_MAN_CAT", 3}}, {{"GIRL_MAN", true}}, 0},
      {"kata type 0 of sex 2",
       Sport::Kata,
       {{"FLOW_KAT_TYPE", 0}, {"FLOW_KAT_SEX", 2}},
       {{"GIRL_KAT", true}, {"GIRL_KAT_1_RES", 4.0}},
       0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new group for each case, because part of the choice is made from the group's own fields.
    auto flow = day.group(S("Г"), c.sport, c.group).flow(S("П"));
    EXPECT_EQ(rowOf(flow.girl(S("Анна"), ++n, c.girl)).icon, c.icon) << c.what;
  }
}

// Null and 0 both count as no score, so with apparatus 3 one of the three entries remains. Its
// total is still the overall 20, not the apparatus score. Apparatus 0 switches the filter off.
TEST_F(Rows, ApparatusFilterSkipsEntriesWithoutThatScore) {
  auto flow = day.group(S("Юниорки")).flow(S("Поток 1"));
  flow.girl(S("Null"), 1);
  flow.girl(S("Ноль"), 2, {{"GIRL_RESULT_V3", 0}});
  flow.girl(S("Есть"), 3, {{"GIRL_RESULT_V3", 8.1}, {"GIRL_RESULT", 20}});
  // A scope is a path of keys joined by dots, here event and day.
  const QString scope = ev.key + QLatin1Char('.') + day.key;
  const auto rows = individualRows(b.database(), ev.key, scope, 3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[colName], S("Есть"));
  EXPECT_EQ(rows[0].cells[colResult], S(" 20,000"));
  EXPECT_EQ(individualRows(b.database(), ev.key, scope, 0).size(), 3u);
}

TEST_F(Rows, ScopeOfADayIsNotTheScopeOfAnotherDayWithALongerKey) {
  // Keys of day 1 and day 10 share a beginning.
  auto d1 = ev.day(S("день"));
  for (int i = 0; i < 9; ++i) ev.day(S("x"));
  auto d10 = ev.day(S("день 10"));
  d1.group(S("А")).flow(S("1")).girl(S("Первая"), 1);
  d10.group(S("Б")).flow(S("1")).girl(S("Десятая"), 1);
  // The day's key has to match as a whole; matching the beginning of the path alone could let in a
  // day whose key merely starts the same way.
  const auto rows = individualRows(b.database(), ev.key, ev.key + QLatin1Char('.') + d1.key, 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[colName], S("Первая"));
}

// One slot means different apparatus depending on the entry: Вольные is index 0 for artistic men
// and index 3 for artistic women. Slots the discipline lacks have empty captions, so women end
// after index 3 and men after index 5. (б) marks the score and (м) the place.
TEST_F(Rows, ApparatusCaptionsFollowTheRow) {
  auto g = [&](Sport s, const data::FieldValues& f) {
    return b.row(day.group(S("Г"), s).flow(S("П")).girl(S("А"), 1, f));
  };
  const auto men = slotCaptions(g(Sport::Men, {{"GIRL_MAN", true}}));
  EXPECT_EQ(men.place[2], S("Кол(м)"));
  EXPECT_EQ(men.score[3], S("Пал(б)"));
  EXPECT_EQ(men.place[5], S("1+1об(м)"));
  EXPECT_EQ(men.score[6], S("1+1пр(б)"));
  EXPECT_EQ(men.place[0], S("Б/П(м)"));
  const auto artMen =
      slotCaptions(g(Sport::Artistic, {{"GIRL_ART", true}, {"GIRL_ART_BOY", true}}));
  EXPECT_EQ(artMen.score[0], S("Вольные(б)"));
  EXPECT_TRUE(artMen.place[6].isEmpty());
  const auto artWomen = slotCaptions(g(Sport::Artistic, {{"GIRL_ART", true}}));
  EXPECT_EQ(artWomen.place[3], S("Вольные(м)"));
  EXPECT_TRUE(artWomen.score[4].isEmpty());
  const auto menDuet = slotCaptions(g(Sport::Men, {{"GIRL_MAN", true}, {"GIRL_IS_GROUP_TYPE", 1}}));
  EXPECT_EQ(menDuet.place[1], S("1 тип(м)"));
  EXPECT_TRUE(menDuet.place[3].isEmpty());
}

// Values are compared, not characters: as text "999,000" would come after "1000,000". Numbers go
// first, then ВК, then empty cells.
TEST(ResultsOrder, NumberColumnsSortAsNumbers) {
  resultstest::RussianNumbers ru;
  EXPECT_TRUE(cellLess(colResult, S("  9,500"), S(" 10,000")));
  EXPECT_TRUE(cellLess(colResult, S("999,000"), S("1000,000"))) << "past three digits too";
  EXPECT_TRUE(cellLess(colPos, S(" 12"), S("ВК")));
  EXPECT_TRUE(cellLess(colPos, S("ВК"), QString())) << "empty cells last";
  // The reverse order is checked too, since a sort needs a comparison that holds in one direction
  // only.
  EXPECT_FALSE(cellLess(colPos, QString(), S("  1")));
  // By character code ё comes after Ж, so a plain string comparison would fail here.
  EXPECT_TRUE(cellLess(colName, S("ёлка"), S("Жанна"))) << "names alphabetically";
}

// Positions count from 1. Seven apparatus with two columns each, score then place, fill 11 to 24,
// which puts the key at 25.
TEST(ResultsColumns, DisplayPositionsPutStartNumberFirstAndScoreBeforePlace) {
  const auto& p = positions();
  EXPECT_EQ(p[colStartN], 1);
  EXPECT_EQ(p[colDate], 2);
  EXPECT_EQ(p[colName], 3);
  EXPECT_EQ(p[colResultV1], 11);
  EXPECT_EQ(p[colPosV1], 12);
  EXPECT_EQ(p[colKey], 25);
  EXPECT_EQ(p[colKatFPos], 33);
}

}  // namespace
