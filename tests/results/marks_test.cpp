/*
 * Checks the texts made from one entry's marks in the different disciplines. The rhythmic table
 * joins two sources, the already formatted cells in a SourceRow and the marks record from table
 * RES; the other tables read the entry's own row, and fitness needs its group's row as well. What
 * a zero looks like differs from field to field, and much of the checking is about that.
 */
#include <gtest/gtest.h>

#include "data/records.h"
#include "fixture.h"
#include "results/marks.h"

using namespace results;
using resultstest::S;
using support::Sport;

namespace {

class Marks : public ::testing::Test {
 protected:
  // Sets the decimal comma, which also proves that kata and aerobics cells keep their point in
  // spite of it.
  resultstest::RussianNumbers ru;
  support::Builder b;
  support::Node ev = b.event(S("Кубок"));
  support::Node day = ev.day(S("д"));

  // Stores an entry in a new group of its own and returns its row; the last argument holds fields
  // of the group, not of the entry.
  data::Row girl(Sport s, const data::FieldValues& f, const data::FieldValues& group = {}) {
    return b.row(day.group(S("Г"), s, group).flow(S("1")).girl(S("А"), 1, f));
  }
  // Marks are a separate record tied to the entry by RES_PARENT. The result is optional because an
  // entry may have none, a case rhythmicTable accepts.
  std::optional<data::Row> resOf(const data::FieldValues& marks) {
    auto g = day.group(S("Г")).flow(S("1")).girl(S("А"), 1);
    g.marks(marks);
    return b.database().first(data::Table::RES, data::Where::eq("RES_PARENT", g.key));
  }
};

// A mark typed as zero is stored as 0.00001 and shows "0,00", while 0 and negative values show
// nothing. Marks have two decimals, computed values three.
TEST_F(Marks, RhythmicMarksComputedValuesAndSums) {
  const auto res = resOf({{"RES_V1D1", 0.00001},
                          {"RES_V1D2", 0},
                          {"RES_V1A3", 2.5},
                          {"RES_V1E4", 8.25},
                          {"RES_TV1D", 8.5},
                          {"RES_TV1A", 9.25},
                          {"RES_TV1E", 2.125},
                          {"RES_PV1K", 0.3},
                          {"RES_PV3K", 0.05},
                          {"RES_V2D1", -1}});
  SourceRow src;
  src.slotScore[0] = S(" 19,875");
  src.slotPlace[0] = S("  2");
  src.place = S("ВК");
  const RhythmicTable t = rhythmicTable(src, res);
  EXPECT_EQ(t.D[0], S("0,00")) << "a mark typed as zero";
  EXPECT_TRUE(t.D[1].isEmpty()) << "an empty mark";
  EXPECT_EQ(t.A[2], S("2,50"));
  EXPECT_EQ(t.E[3], S("8,25"));
  // The marks of all apparatus share one array with five places per apparatus, so RES_V2D1 is at
  // index 5.
  EXPECT_TRUE(t.D[5].isEmpty()) << "a negative mark";
  EXPECT_EQ(t.compD[0], S("8,500"));
  EXPECT_EQ(t.compA[0], S("9,250"));
  EXPECT_EQ(t.compE[0], S("2,125"));
  EXPECT_EQ(t.scoreSum, S("19,875"));
  // Penalties are added up across apparatus: 0.3 from the first and 0.05 from the third.
  EXPECT_EQ(t.penaltySum, S("0,35"));
  EXPECT_EQ(t.score[0], S("19,875"));
  EXPECT_EQ(t.place[0], S("2"));
  EXPECT_EQ(t.total, S("0,000")) << "an empty total";
  EXPECT_EQ(t.totalPlace, S("ВК"));
  const RhythmicTable none = rhythmicTable(src, std::nullopt);
  EXPECT_TRUE(none.D[0].isEmpty());
  // The score sum depends on the marks record: without one it is zero, although the source row
  // still has 19,875 for the first apparatus.
  EXPECT_EQ(none.scoreSum, S("0,000"));
  EXPECT_EQ(none.penaltySum, S("0,00"));
}

// Index 6 holds the total for men and women alike, whatever the number of apparatus. An apparatus
// score of 0 is blank but a total of 0 shows, and a total that was never stored is blank. Place
// 1001 becomes ВК, while 1000 is printed as a number.
TEST_F(Marks, ArtisticRowsForMenAndWomen) {
  const ArtTable women = artTable(girl(Sport::Artistic, {{"GIRL_ART", true},
                                                         {"GIRL_RESULT_V1", 13.4},
                                                         {"GIRL_RESULT_V2", 0},
                                                         {"GIRL_POS_V1", 1001},
                                                         {"GIRL_POS_V2", 1000},
                                                         {"GIRL_RESULT", 0}}));
  EXPECT_EQ(women.count, 4);
  EXPECT_EQ(women.names[0], S("Опорный прыжок"));
  EXPECT_EQ(women.names[3], S("Вольные упражнения"));
  EXPECT_EQ(women.score[0], S("13,40"));
  EXPECT_TRUE(women.score[1].isEmpty()) << "an apparatus score of 0";
  EXPECT_EQ(women.score[6], S("0,00")) << "a total of 0 shows";
  EXPECT_EQ(women.place[0], S("ВК"));
  EXPECT_EQ(women.place[1], S("1000"));
  EXPECT_TRUE(women.place[6].isEmpty());
  const ArtTable men =
      artTable(girl(Sport::Artistic, {{"GIRL_ART", true}, {"GIRL_ART_BOY", true}}));
  EXPECT_EQ(men.count, 6);
  EXPECT_EQ(men.names[5], S("Перекладина"));
  EXPECT_TRUE(men.score[6].isEmpty()) << "no total stored";
}

// Each discipline has its own format: kata one decimal and aerobics scores three, both with a
// point, while aesthetic and fitness values use the comma and no trailing zeros.
TEST_F(Marks, KataAerobicsAestheticAndFitnessCells) {
  const auto kata = kataCells(girl(Sport::Kata, {{"GIRL_KAT_1_RES", 17},
                                                 {"GIRL_KAT_2_RES", 0},
                                                 {"GIRL_KAT_1_2_RES", 34.5},
                                                 {"GIRL_KAT_1_2_POS", 0}}));
  EXPECT_EQ(kata[0], S("17.0")) << "a point whatever the regional settings";
  EXPECT_TRUE(kata[1].isEmpty());
  EXPECT_TRUE(kata[2].isEmpty()) << "no final";
  EXPECT_EQ(kata[3], S("34.5"));
  EXPECT_TRUE(kata[4].isEmpty()) << "a place of 0";
  const auto aer = aerobicsCells(girl(
      Sport::Aerobics, {{"GIRL_RESULT_AER_E", 7.5}, {"GIRL_PENALTY_AER", 0}, {"GIRL_POS", 2}}));
  EXPECT_EQ(aer[0], S("7.500"));
  EXPECT_TRUE(aer[3].isEmpty()) << "a penalty of 0";
  EXPECT_EQ(aer[5], S("2"));
  // Penalties have two decimals, unlike the three of the aerobics scores.
  EXPECT_EQ(aerobicsCells(girl(Sport::Aerobics, {{"GIRL_PENALTY_AER", 0.3}}))[3], S("0.30"));
  const auto est = aestheticCells(
      girl(Sport::Aesthetic,
           {{"GIRL_RESULT_EST_TV", 7.35}, {"GIRL_RESULT_EST_PRED_POS", 0}, {"GIRL_RESULT", 19.5}}));
  EXPECT_EQ(est[0], S("7,35"));
  EXPECT_TRUE(est[9].isEmpty());
  EXPECT_TRUE(est[4].isEmpty()) << "no final";
  EXPECT_EQ(est[8], S("19,5"));
  const data::Row ofp =
      girl(Sport::Fitness,
           {{"GIRL_RESULT_OFP1", 9.5},
            {"GIRL_RESULT_OFP2", 0},
            {"GIRL_RESULT_OFP6", 7},
            {"GIRL_RESULT", 0}},
           {{"FLOW_OFP_N", 5}, {"FLOW_OFP_EX1", S("Бег")}, {"FLOW_OFP_EX2", S("Прыжок")}});
  // GIRL_FULLKEY is a path of keys joined by dots: event, day, group. Index 2 is therefore the
  // group, whose record names the exercises.
  const auto group = b.database().first(
      data::Table::FLOWS, data::keyIs(data::Table::FLOWS, ofp.text("GIRL_FULLKEY").split('.')[2]));
  const FitnessTable t = fitnessTable(ofp, &*group);
  // The group's FLOW_OFP_N sets the number of rows, so the sixth mark is left out. ASSERT stops
  // the test before rows are indexed below.
  ASSERT_EQ(t.rows.size(), 5u) << "five exercises, a sixth mark stored";
  EXPECT_EQ(t.rows[0], std::make_pair(S("Бег"), S("9,5")));
  EXPECT_TRUE(t.rows[1].second.isEmpty());
  EXPECT_EQ(t.sum, S("0")) << "a sum of 0 shows";
  EXPECT_TRUE(t.place.isEmpty());
}

// A missing year disappears together with its comma, but a missing city leaves the comma and blank
// at the end.
TEST(AthleteLine, YearAndCity) {
  SourceRow r;
  r.name = S("Анна");
  r.city = S("Омск");
  EXPECT_EQ(athleteLine(r), S("Анна, Омск"));
  r.dob = S("2010");
  r.city.clear();
  EXPECT_EQ(athleteLine(r), S("Анна, 2010 г.р., "));
}

}  // namespace
