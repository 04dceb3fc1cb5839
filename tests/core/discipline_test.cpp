/*
 * Checks how a stored flow row becomes one Discipline value and how that value drives the flags of
 * the main state. Rows are written to an in-memory database and read back, so fields left out of
 * an insert arrive as the database returns them. The tests then cover which sport wins when
 * several flags are set, which values are taken over for that sport, and how replacing the value
 * clears what the earlier one had set.
 */
#include <gtest/gtest.h>

#include "core/discipline.h"
#include "core/mainstate.h"
#include "data/database.h"
#include "support/printers.h"

using core::Discipline;
using core::Sport;
using data::Table;

namespace {

struct Rows {
  std::unique_ptr<data::Database> db = data::Database::createInMemory();
  // Looks the row up by the id just inserted, so several flows can share one database within a
  // test. The result is dereferenced unchecked, which relies on the insert having worked.
  data::Row flow(const data::FieldValues& fields) {
    const qint64 id = db->insert(Table::FLOWS, fields);
    return *db->first(Table::FLOWS, data::Where::eq("FLOW_ID", id));
  }
};

TEST(Discipline, FirstFlagSetInTheNodeClicksOrder) {
  Rows r;
  struct Case {
    const char* what;
    data::FieldValues fields;
    Sport sport;
  };
  // Most cases set two flags at once to pin down which is tested first: with both FLOW_AER and
  // FLOW_MAN true the sport is AER, and with FLOW_MAN and FLOW_KAT it is MAN.
  const Case cases[] = {
      {"no flag", {{"FLOW_OFP", false}, {"FLOW_EST", false}}, Sport::Rhythmic},
      {"fitness before aerobics", {{"FLOW_OFP", true}, {"FLOW_AER", true}}, Sport::OFP},
      {"aesthetic", {{"FLOW_EST", true}, {"FLOW_ART", true}}, Sport::EST},
      {"aerobics before men's", {{"FLOW_AER", true}, {"FLOW_MAN", true}}, Sport::AER},
      {"men's before kata", {{"FLOW_MAN", true}, {"FLOW_KAT", true}}, Sport::MAN},
      {"kata before artistic", {{"FLOW_KAT", true}, {"FLOW_ART", true}}, Sport::KAT},
      {"artistic", {{"FLOW_ART", true}, {"FLOW_OFP", false}}, Sport::ART},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Discipline::fromFlow(r.flow(c.fields)).sport, c.sport) << c.what;
}

TEST(Discipline, ReadsOnlyItsOwnSportsValuesAndKeepsNullFields) {
  Rows r;
  const Discipline aer = Discipline::fromFlow(r.flow({{"FLOW_AER", true},
                                                      {"FLOW_AER_CAT", 3},
                                                      {"FLOW_AER_SEX", 1},
                                                      {"FLOW_AER_AGE", 2},
                                                      {"FLOW_AER_YEAR", QStringLiteral("2010")},
                                                      {"FLOW_AER_FINAL", true},
                                                      {"FLOW_AER_DD_K", 1.5},
                                                      {"FLOW_MAN_CAT", 2},
                                                      {"FLOW_GROUP", 1},
                                                      {"FLOW_GROUP_TYPE", 2},
                                                      {"FLOW_EST", false}}));
  EXPECT_EQ(aer.AER_CAT, 3);
  EXPECT_EQ(aer.AER_SEX, 1);
  EXPECT_EQ(aer.AER_AGE, 2);
  EXPECT_EQ(aer.AER_YEAR, QStringLiteral("2010"));
  EXPECT_TRUE(aer.AER_FINAL);
  EXPECT_FLOAT_EQ(aer.AER_cfD, 1.5f);
  EXPECT_EQ(aer.MAN_CAT, 0) << "a men's value of an aerobics group";
  // Group type 2 means a trio and 1 a duet, and either counts only while FLOW_GROUP is set.
  EXPECT_TRUE(aer.group && aer.TRIO && !aer.DUET);
  EXPECT_EQ(aer.stored.EST, false);
  // The stored copy tells a missing field from a false one: FLOW_EST was written as false and
  // stays false, while FLOW_OFP was never written and stays empty. It also keeps the men's
  // category 2 that the working value above reports as 0.
  EXPECT_EQ(aer.stored.OFP, std::nullopt);
  EXPECT_EQ(aer.stored.MAN_CAT, 2);

  // A duet type without a group exercise is no duet.
  EXPECT_FALSE(Discipline::fromFlow(r.flow({{"FLOW_GROUP", 0}, {"FLOW_GROUP_TYPE", 1}})).DUET);

  const Discipline art = Discipline::fromFlow(r.flow({{"FLOW_ART", true},
                                                      {"FLOW_ART_MAN", true},
                                                      {"FLOW_ART_FIG", true},
                                                      {"FLOW_ART_GRADE_NUMBER", 0},
                                                      {"FLOW_ART_AGE_NUMBER", 11}}));
  EXPECT_TRUE(art.ART_MAN && art.ART_FIG && art.ART_YG && art.artTeam());
  EXPECT_FALSE(Discipline::fromFlow(r.flow({{"FLOW_ART", true}})).ART_YG)
      << "an empty grade is not grade 0";

  const Discipline ofp = Discipline::fromFlow(r.flow({{"FLOW_OFP", true},
                                                      {"FLOW_OFP_N", 2},
                                                      {"FLOW_OFP_EX1", QStringLiteral("Бег")},
                                                      {"FLOW_OFP_EX2", QStringLiteral("Прыжок")}}));
  EXPECT_EQ(ofp.OFP_ExN, 2);
  // The list has 15 places however many exercises the flow uses, here 2. Columns count from 1 and
  // the list from 0, so FLOW_OFP_EX2 lands at index 1 and the unused index 2 is an empty string.
  ASSERT_EQ(ofp.OFP_EX.size(), 15);
  EXPECT_EQ(ofp.OFP_EX[1], QStringLiteral("Прыжок"));
  EXPECT_EQ(ofp.OFP_EX[2], QString());

  const Discipline est =
      Discipline::fromFlow(r.flow({{"FLOW_EST", true}, {"FLOW_EST_GR", 4}, {"FLOW_EST_SHORT", 1}}));
  EXPECT_TRUE(est.EST_SHORT);
  EXPECT_EQ(est.EST_GR, 4);
}

TEST(Discipline, StateFlagsFollowTheOneValue) {
  core::MainState st;
  Discipline d;
  d.sport = Sport::KAT;
  d.KAT_TYPE = 1;
  d.group = d.DUET = true;
  st.setDiscipline(d);
  EXPECT_TRUE(st.KAT && st.group && st.DUET);
  EXPECT_FALSE(st.OFP || st.EST || st.AER || st.MAN || st.ART || st.TRIO);
  EXPECT_EQ(st.KAT_TYPE, 1);
  // A default value replaces the whole discipline, so flags and numbers of the kata group must
  // both fall back.
  st.setDiscipline(Discipline{});
  EXPECT_FALSE(st.KAT || st.group || st.DUET);
  EXPECT_EQ(st.KAT_TYPE, 0) << "an earlier group's value does not stay";

  // Turning a flag off leaves rhythmic gymnastics only when it was the sport.
  EXPECT_EQ(d.withFlag(Sport::AER, true).sport, Sport::AER);
  // withFlag returns a new value and leaves d alone: d is still KAT after the call above gave AER,
  // so turning AER off changes nothing.
  EXPECT_EQ(d.withFlag(Sport::AER, false).sport, Sport::KAT);
  EXPECT_EQ(d.withFlag(Sport::KAT, false).sport, Sport::Rhythmic);
}

}  // namespace
