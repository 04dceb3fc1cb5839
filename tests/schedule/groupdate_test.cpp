/*
 * Covers moving a group to another day or time and copying it with its flows, items, entries and
 * teams. A move keeps every row's own key but rewrites the full keys, which spell out the path
 * from the event down. A copy creates new keys at each level and chooses which fields to take over
 * from two options, one for marks and one for kata fields. Both calls take the target day's key, a
 * date text and a start in minutes. After a move, recomputeEvent is what turns the requested start
 * into a place in the day's chain.
 */
#include <gtest/gtest.h>

#include "data/schema.h"
#include "fixture.h"
#include "schedule/groupdate.h"
#include "schedule/timing.h"

using namespace schedule;
using data::Table;
using data::Where;

// A group with one flow, one item and one entry, plus a neighbour without members and a results
// day. FLOW_AER_FINAL, FLOW_STEP_NAME and GIRL_MEDAL are set to values a copy must not carry, so
// that a field copied by mistake shows up.
struct TwoDays : SchedFixture {
  data::NewRow ev = event();
  data::NewRow d1 = day(ev, 1, QStringLiteral("10.05.2015"));
  data::NewRow d2 = day(ev, 2, QStringLiteral("11.05.2015"), QStringLiteral("10"));
  data::NewRow res =
      day(ev, 0, QStringLiteral("20.05.2015"), QStringLiteral("12"), QStringLiteral("00"), 'V');
  data::NewRow g =
      group(d1, QStringLiteral("А"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 90,
            {{"FLOW_KAT", false}, {"FLOW_AER_FINAL", true}, {"FLOW_STEP_NAME", "шаг"}});
  data::NewRow other =
      group(d1, QStringLiteral("Б"), QStringLiteral("09:30"), QStringLiteral("10:00"));
  data::NewRow f1 = member(g, 'S', QStringLiteral("09:00"), QStringLiteral("09:20"));
  data::NewRow k1 = member(g, 'K', QStringLiteral("09:20"), QStringLiteral("09:30"),
                           QStringLiteral("Награждение"));
  data::NewRow girl;
  TwoDays() {
    // Inserted in the constructor body through the flow's full key; the mark and team rows below
    // then attach to the entry's plain key.
    girl = data::addTreeRow(*db, Table::GIRLS, 'G', f1.fullKey,
                            {{"GIRL_NAME", "Иванова"},
                             {"GIRL_START_N", 7},
                             {"GIRL_PERFORM", false},
                             {"GIRL_RESULT", 12.5},
                             {"GIRL_POS", 1},
                             {"GIRL_RESULT_OFP1", 3.0},
                             {"GIRL_KAT_1_RES", 4.0},
                             {"GIRL_MEDAL", false}});
    db->insert(Table::RES, {{"RES_PARENT", girl.key}, {"RES_V1D1", 2.5}});
    db->insert(Table::TEAMS, {{"TEAM_PARENT", girl.key}, {"TEAM_MEMBER1", "Петрова"}});
  }
};

TEST(GroupDate, MoveRewritesEveryFullKeyBelowTheGroup) {
  TwoDays f;
  ASSERT_TRUE(ChangeDate(*f.db, f.g.key, {f.d2.key, QStringLiteral("11.05.2015"), 10 * 60 + 30}));
  // Only the day part of the path changes; the group's own key stays the last element.
  const QString full = f.d2.fullKey + '.' + f.g.key;
  const data::Row g = f.row(Table::FLOWS, f.g.key);
  EXPECT_EQ(g.text("FLOW_PARENT"), f.d2.key);
  EXPECT_EQ(g.text("FLOW_FULLKEY"), full);
  EXPECT_EQ(g.text("FLOW_DATE"), QStringLiteral("11.05.2015"));
  // The move stores the requested 10:30 as it is. Chaining happens later, in recomputeEvent.
  EXPECT_EQ(g.text("FLOW_HOUR_FROM") + g.text("FLOW_MIN_FROM"), QStringLiteral("1030"));
  EXPECT_EQ(f.row(Table::SUBFLOWS, f.k1.key).text("SUBFLOW_FULLKEY"), full + '.' + f.k1.key);
  EXPECT_EQ(f.row(Table::GIRLS, f.girl.key).text("GIRL_FULLKEY"),
            full + '.' + f.f1.key + '.' + f.girl.key);
  // Marks and members hang on the entry's key and stay.
  EXPECT_EQ(f.db->count(Table::RES, Where::eq("RES_PARENT", f.girl.key)), 1);
  // No member may still be filed under the old day's path, or branch queries on that day would
  // keep finding it.
  EXPECT_EQ(f.db->count(Table::SUBFLOWS, data::branchOf(Table::SUBFLOWS, f.d1.fullKey)), 0);
  // The old day closes the gap, the new one takes the group at its place.
  recomputeEvent(*f.db, f.ev.key);
  EXPECT_EQ(f.times(Table::FLOWS, f.other.key), QStringLiteral("09:00-09:30"));
  // The day starts at 10:00, so the group moves there from 10:30. Its flow has no performing entry
  // and gets the minimum of 5 minutes, and the item keeps its 10, which makes 10:15.
  EXPECT_EQ(f.times(Table::FLOWS, f.g.key), QStringLiteral("10:00-10:15"));
}

TEST(GroupDate, MoveWithinTheDayKeepsKeys) {
  TwoDays f;
  // 10:05 lies after the neighbour's stored 09:30, so the recomputation swaps the two groups
  // although the day stays the same.
  ASSERT_TRUE(ChangeDate(*f.db, f.g.key, {f.d1.key, QStringLiteral("10.05.2015"), 10 * 60 + 5}));
  EXPECT_EQ(f.row(Table::GIRLS, f.girl.key).text("GIRL_FULLKEY"), f.f1.fullKey + '.' + f.girl.key);
  recomputeEvent(*f.db, f.ev.key);
  EXPECT_EQ(f.times(Table::FLOWS, f.other.key), QStringLiteral("09:00-09:30"));
  EXPECT_EQ(f.times(Table::FLOWS, f.g.key).left(5), QStringLiteral("09:30"));
}

TEST(GroupDate, CopyWithAndWithoutMarks) {
  for (bool marks : {false, true}) {
    TwoDays f;
    // The two flags are marks, then kata fields. The target text carries a label after the date,
    // and only the date part may reach FLOW_DATE.
    const QString key = CopyDate(
        *f.db, f.g.key, {f.res.key, QStringLiteral("20.05.2015 Итоги"), 12 * 60}, {marks, false});
    ASSERT_FALSE(key.isEmpty());
    const data::Row g = f.row(Table::FLOWS, key);
    EXPECT_EQ(g.text("FLOW_PARENT"), f.res.key);
    EXPECT_EQ(g.text("FLOW_DATE"), QStringLiteral("20.05.2015"));
    // The name is copied with the source's time range, not rewritten for the requested 12:00.
    EXPECT_EQ(g.text("FLOW_FULLNAME"), QStringLiteral("09:00-09:30 Группа: А"));
    EXPECT_EQ(g.integer("FLOW_SEC"), 90);
    EXPECT_FALSE(g.yes("FLOW_AER_FINAL")) << "a copy is never a final";
    EXPECT_TRUE(g.isNull("FLOW_STEP_NAME"));
    // Ordering by id shows the order of insertion: the flow comes first and the item second, as in
    // the source.
    const auto subs = f.db->select(Table::SUBFLOWS, Where::eq("SUBFLOW_PARENT", key),
                                   QStringLiteral("SUBFLOW_ID"));
    ASSERT_EQ(subs.recordCount(), 2);
    EXPECT_EQ(data::kindOf(subs.at(1).text("SUBFLOW_KEY")), QLatin1Char('K'));
    EXPECT_EQ(subs.at(1).text("SUB_BRAKE_NAME"), QStringLiteral("Награждение"));
    EXPECT_EQ(subs.at(1).text("SUBFLOW_FULLKEY"),
              g.text("FLOW_FULLKEY") + '.' + subs.at(1).text("SUBFLOW_KEY"));
    const auto girls =
        f.db->select(Table::GIRLS, Where::eq("GIRL_PARENT", subs.at(0).text("SUBFLOW_KEY")));
    ASSERT_EQ(girls.recordCount(), 1);
    const data::Row& c = girls.at(0);
    EXPECT_EQ(c.text("GIRL_NAME"), QStringLiteral("Иванова"));
    EXPECT_EQ(c.integer("GIRL_START_N"), 7);
    EXPECT_FALSE(c.yes("GIRL_PERFORM"));
    // This result is copied with or without marks, unlike GIRL_RESULT and GIRL_POS below.
    EXPECT_EQ(c.real("GIRL_RESULT_OFP1"), 3.0);
    EXPECT_EQ(c.isNull("GIRL_RESULT"), !marks);
    EXPECT_EQ(c.isNull("GIRL_POS"), !marks);
    // Stays empty even when marks are copied, because the kata flag is false in both rounds.
    EXPECT_TRUE(c.isNull("GIRL_KAT_1_RES"));
    EXPECT_TRUE(c.yes("GIRL_MEDAL")) << "not copied: a new entry's default";
    const QString ck = c.text("GIRL_KEY");
    EXPECT_EQ(f.db->count(Table::RES, Where::eq("RES_PARENT", ck)), marks ? 1 : 0);
    if (marks) {
      EXPECT_EQ(f.db->first(Table::RES, Where::eq("RES_PARENT", ck))->real("RES_V1D1"), 2.5);
    }
    // Team members are copied in both rounds, while the RES row depends on the marks flag.
    const auto team = f.db->first(Table::TEAMS, Where::eq("TEAM_PARENT", ck));
    ASSERT_TRUE(team);
    EXPECT_EQ(team->text("TEAM_MEMBER1"), QStringLiteral("Петрова"));
    // The source stays as it was.
    EXPECT_EQ(f.db->count(Table::GIRLS, Where::eq("GIRL_PARENT", f.f1.key)), 1);
  }
}

TEST(GroupDate, CopyTakesKataFieldsForKataGroupsAndFreeKeys) {
  TwoDays f;
  // The autonumber's key is taken: the new key gets "0" in front.
  const qint64 next = f.db->scalar(Table::FLOWS, QStringLiteral("MAX(FLOW_ID)")).toLongLong() + 1;
  // Gives the neighbour the key that the next inserted row would get from its id, which forces a
  // clash.
  f.db->updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, f.other.key),
                    {{"FLOW_KEY", QString::number(next) + 'F'}});
  const QString key =
      CopyDate(*f.db, f.g.key, {f.d1.key, QStringLiteral("10.05.2015"), 11 * 60}, {false, true});
  EXPECT_EQ(key, QStringLiteral("0") + QString::number(next) + 'F');
  const auto sub =
      f.db->first(Table::SUBFLOWS, Where::eq("SUBFLOW_PARENT", key), QStringLiteral("SUBFLOW_ID"));
  const auto c = f.db->first(Table::GIRLS, Where::eq("GIRL_PARENT", sub->text("SUBFLOW_KEY")));
  // The kata flag works without the marks flag: the kata result is copied while the general result
  // stays empty.
  EXPECT_EQ(c->real("GIRL_KAT_1_RES"), 4.0);
  EXPECT_TRUE(c->isNull("GIRL_RESULT"));
  // Takes the group's full key, not its plain key. The neighbour has no entries, so it has no
  // results.
  EXPECT_TRUE(groupHasResults(*f.db, f.g.fullKey));
  EXPECT_FALSE(groupHasResults(*f.db, f.other.fullKey));
}
