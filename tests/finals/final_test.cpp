/*
 * Makes a finals event out of a qualification with finals::makeFinal and checks what reaches the
 * database. Each MakeFinal test starts from a fresh Qualification and picks a kind: 0 takes the
 * ranked gymnasts, 1 cuts them at a limit, 2 makes flows by apparatus. The keys returned for the
 * new event, day, groups and flows are then used to read the copies. Source and final share the
 * same tables, so a whole-table count covers both. The random generator is passed in with a fixed
 * seed, which keeps a draw repeatable.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "data/fields.h"
#include "data/records.h"
#include "finals/final.h"
#include "support/builder.h"

using data::Table;
using data::Where;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

TEST(FinalGroupName, LastPartsGiveWayToTheEnding) {
  // The number says how many comma-separated parts go from the end. The comma before them stays,
  // so the ending brings its own leading space. Here 1 removes "Б.П.+2 вида" and 2 removes "1-й"
  // as well.
  const QString n = S("09:00-10:30 Группа: 2010-2011 г.р., 1-й, Б.П.+2 вида");
  EXPECT_EQ(finals::finalGroupName(n, 1, S(" Б.П.+3 вида")),
            S("09:00-10:30 Группа: 2010-2011 г.р., 1-й, Б.П.+3 вида"));
  EXPECT_EQ(finals::finalGroupName(n, 2, S(" 2 вида, групповые")),
            S("09:00-10:30 Группа: 2010-2011 г.р., 2 вида, групповые"));
  // Both parts go, and no comma is left in front of the ending.
  EXPECT_EQ(finals::finalGroupName(S("a, b"), 2, S(" Виды")), S(" Виды"));
  // A name without a comma is kept whole, even when one part is to be dropped.
  EXPECT_EQ(finals::finalGroupName(S("Группа"), 1, S(" Виды")), S("Группа Виды"));
}

// A qualification: one "1-й" group with places 1..7, two 8s, a 0 and a
// 1000; a second "КМС" group in which Анна (no birth date) stands again.
struct Qualification {
  support::Builder b;
  QString eventKey, groupKey;
  data::NewRow anna;
  Qualification() {
    auto ev = b.event(
        S("Кубок"),
        {{"EVENT_PARENT", S("0")}, {"EVENT_CITY", S("Омск")}, {"EVENT_END", S("02.03.2024")}});
    eventKey = ev.key;
    ev.judge(S("Судья 1"), 1).judge(S("Судья 2"), 2);
    auto day = ev.day(S("1"));
    const data::FieldValues app = {{"FLOW_V1", 1},     {"FLOW_V2", 2},  {"FLOW_V3", 3},
                                   {"FLOW_V4", -1},    {"FLOW_V5", -1}, {"FLOW_V6", -1},
                                   {"FLOW_WA", S("1")}};
    auto g = day.group(S("09:00-10:30 Группа: 2010-2011 г.р., 1-й, Б.П.+2 вида"), Sport::Rhythmic,
                       support::overlay(app, {{"FLOW_STEP_NUM", 6}, {"FLOW_AGE_FROM", S("2010")}}));
    groupKey = g.key;
    auto f = g.flow(S("П1"));
    // The places belong to Г1, Г2 and so on in turn: Г2 is first, Г3 second, Г1 third, and Г4 and
    // Г9 share 8. Г10 with 0 and Г11 with 1000 are not taken, which leaves nine of eleven.
    const int places[] = {3, 1, 2, 8, 4, 5, 6, 7, 8, 0, 1000};
    int n = 0;
    for (int p : places) {
      ++n;
      // On the second apparatus the places run against the entry order: 12 - n gives Г1 11 and Г9
      // 3. Г11 gets 1 there and would lead that final if its overall 1000 did not keep it out.
      auto e = f.girl(S("Г") + QString::number(n), n,
                      {{"GIRL_DOB", S("2010")},
                       {"GIRL_CITY", S("Омск")},
                       {"GIRL_POS", p},
                       {"GIRL_POS_V2", p == 1000 ? 1 : (p ? 12 - n : 0)},
                       {"GIRL_RESULT", 20.0 - p}});
      // Г1 alone has marks and a team, so a second RES or TEAMS row after a run is a copy of hers.
      if (n == 1) e.marks({{"RES_V1D1", 2.5}}).team({S("Г1")});
      if (n == 2) anna = e;
    }
    // Г2 becomes Анна with a null birth date. The "анна" of "омск" in the second group has no
    // birth date either, so the two match once letter case is ignored.
    b.database().update(Table::GIRLS, anna.id,
                        {{"GIRL_NAME", S("Анна")}, {"GIRL_DOB", QVariant()}});
    auto g2 =
        day.group(S("Группа: КМС"), Sport::Rhythmic,
                  support::overlay(app, {{"FLOW_STEP_NUM", 8}, {"FLOW_AGE_FROM", S("2011")}}));
    g2.flow(S("П1")).girl(S("анна"), 1, {{"GIRL_CITY", S("омск")}, {"GIRL_POS", 1}});
    // Never carried over: aesthetic, a "3-й" group and a group exercise.
    day.group(S("Э"), Sport::Aesthetic, {{"FLOW_STEP_NUM", 6}})
        .flow(S("П"))
        .girl(S("x"), 1, {{"GIRL_POS", 1}});
    day.group(S("3"), Sport::Rhythmic, {{"FLOW_STEP_NUM", 4}})
        .flow(S("П"))
        .girl(S("y"), 1, {{"GIRL_POS", 1}});
    day.group(S("Гр"), Sport::Rhythmic, {{"FLOW_STEP_NUM", 6}, {"FLOW_GROUP", 1}})
        .flow(S("П"))
        .girl(S("z"), 1, {{"GIRL_POS", 1}});
  }
  data::Database& db() { return b.database(); }
  // For kind 0 the limit of 1000 lies far above the number of entries, so it cuts nobody off; the
  // other kinds start with 8.
  finals::FinalOptions options(int kind) {
    finals::FinalOptions o;
    o.sourceKey = eventKey;
    o.sourceCity = S("Омск");
    o.kindIndex = kind;
    o.limit = kind == 0 ? 1000 : 8;
    o.name = S("Финал");
    o.date = QDate(2024, 3, 15);
    return o;
  }
  // Names of a flow's entries in start-number order.
  QStringList names(const QString& flowKey) {
    QStringList out;
    for (const data::Row& r : db().select(Table::GIRLS, Where::eq("GIRL_PARENT", flowKey),
                                          QStringLiteral("GIRL_START_N")))
      out << r.text("GIRL_NAME");
    return out;
  }
};

TEST(MakeFinal, CompetitionOneTakesEveryRankedGymnastWithMarks) {
  Qualification q;
  auto o = q.options(0);
  o.copyMarks = true;
  std::mt19937_64 rng(1);
  const auto r = finals::makeFinal(q.db(), o, rng);
  const auto ev = q.b.row(Table::EVENTS, r.eventKey);
  EXPECT_EQ(ev.text("EVENT_FULLNAME"), S("2024.03.15, Финал"));
  EXPECT_EQ(ev.text("EVENT_PARENT"), S("1"));
  EXPECT_TRUE(ev.yes("EVENT_FINAL"));
  EXPECT_EQ(ev.text("EVENT_CITY"), S("Омск"));
  EXPECT_EQ(q.db().count(Table::JUDGES, Where::eq("JUDGE_EVENT", r.eventKey)), 2);
  EXPECT_EQ(q.b.row(Table::DATES, r.dayKey).text("DATE_NAME"),
            S("1-й день: 15.03.2024. Время: 09:00-09:00"));
  ASSERT_EQ(r.groupKeys.size(), 2);  // "1-й" and "КМС"
  const auto g = q.b.row(Table::FLOWS, r.groupKeys[0]);
  EXPECT_EQ(g.text("FLOW_FULLNAME"), S("09:00-10:30 Группа: 2010-2011 г.р., 1-й, Б.П.+3 вида"));
  // Four exercises are "Б.П." and the three of "+3 вида"; they fill GIRL_V1 to GIRL_V4, and
  // GIRL_V5 stays at -1.
  EXPECT_EQ(g.integer("FLOW_EX"), 4);
  // Start numbers follow the places, and of the two 8s the one entered first, Г4, goes first. The
  // replace call simply yields "Анна", the new name of Г2.
  EXPECT_EQ(q.names(r.flowKeys[0]),
            (QStringList{S("Г2").replace(S("Г2"), S("Анна")), S("Г3"), S("Г1"), S("Г5"), S("Г6"),
                         S("Г7"), S("Г8"), S("Г4"), S("Г9")}));
  // Slot 1 is "Б.П." (FLOW_WA "1"), then the group's 7, 7, 7.
  const auto first = q.db().first(Table::GIRLS, Where::eq("GIRL_PARENT", r.flowKeys[0]),
                                  QStringLiteral("GIRL_START_N"));
  EXPECT_EQ(first->integer("GIRL_V1"), 0);
  EXPECT_EQ(first->integer("GIRL_V2"), 7);
  EXPECT_EQ(first->integer("GIRL_V5"), -1);
  // Г1's marks and team come along.
  const auto g1 = q.db().first(
      Table::GIRLS, Where::eq("GIRL_PARENT", r.flowKeys[0]) && Where::eq("GIRL_NAME", S("Г1")));
  EXPECT_EQ(q.db().count(Table::RES, Where::eq("RES_PARENT", g1->text("GIRL_KEY"))), 1);
  EXPECT_EQ(q.db().count(Table::TEAMS, Where::eq("TEAM_PARENT", g1->text("GIRL_KEY"))), 1);
  // Анна without a birth date, entered as "анна" of "омск" in the КМС group, is taken once.
  EXPECT_TRUE(q.names(r.flowKeys[1]).isEmpty());
}

// Two gymnasts whose name and birth differ only in where a U+001F falls
// are two people: both are taken.
TEST(MakeFinal, FieldsThatDifferOnlyWhereASeparatorFallsAreTwoPeople) {
  Qualification q;
  const QString us(QChar(0x1F));
  // ASSERT_TRUE leaves only this lambda when it fails, not the test; it does keep the empty
  // optional from being dereferenced.
  auto rename = [&](const char* from, const QString& name, const QString& dob) {
    const auto g = q.db().first(Table::GIRLS, Where::eq("GIRL_NAME", S(from)));
    ASSERT_TRUE(g.has_value());
    q.db().update(Table::GIRLS, g->integer("GIRL_ID"), {{"GIRL_NAME", name}, {"GIRL_DOB", dob}});
  };
  // Name and birth joined with U+001F would read the same for both: Г, 3, 2010 with a separator
  // between each.
  rename("Г3", S("Г") + us + S("3"), S("2010"));
  rename("Г5", S("Г"), S("3") + us + S("2010"));
  std::mt19937_64 rng(1);
  const auto r = finals::makeFinal(q.db(), q.options(0), rng);
  EXPECT_EQ(q.names(r.flowKeys[0]), (QStringList{S("Анна"), S("Г") + us + S("3"), S("Г1"), S("Г"),
                                                 S("Г6"), S("Г7"), S("Г8"), S("Г4"), S("Г9")}));
}

TEST(MakeFinal, AllAroundFinalStopsAtTheLimitAndCopiesNoMarks) {
  Qualification q;
  auto o = q.options(1);
  o.copyMarks = true;
  std::mt19937_64 rng(1);
  const auto r = finals::makeFinal(q.db(), o, rng);
  // Places 1..7, then the first of the two 8s.
  EXPECT_EQ(q.names(r.flowKeys[0]), (QStringList{S("Анна"), S("Г3"), S("Г1"), S("Г5"), S("Г6"),
                                                 S("Г7"), S("Г8"), S("Г4")}));
  // RES keeps just the source row: this kind leaves marks behind even though copyMarks is set.
  EXPECT_EQ(q.db().count(Table::RES), 1);
  EXPECT_EQ(q.db().count(Table::TEAMS), 2);  // the team row travels in every kind
  EXPECT_EQ(q.b.row(Table::FLOWS, r.groupKeys[0]).text("FLOW_FULLNAME"),
            S("09:00-10:30 Группа: 2010-2011 г.р., 1-й, Б.П.+2 вида"));
}

TEST(MakeFinal, ApparatusFinalsGetAFlowPerApparatusPlaced) {
  Qualification q;
  auto o = q.options(2);
  // Nine gymnasts in competition have a place on this apparatus, so the limit cuts the flow to the
  // best three.
  o.limit = 3;
  std::mt19937_64 rng(1);
  const auto r = finals::makeFinal(q.db(), o, rng);
  ASSERT_EQ(r.flowKeys.size(), 1);  // only apparatus 2 has places; the КМС group none
  const auto flow = q.b.row(Table::SUBFLOWS, r.flowKeys[0]);
  EXPECT_EQ(flow.text("SUBFLOW_FULLNAME"), S("1 Скакалка"));
  // GIRL_POS_V2 = 12 - n for the placed: best are Г9 (3), Г8 (4), Г7 (5); Г11 is out of
  // competition.
  EXPECT_EQ(q.names(r.flowKeys[0]), (QStringList{S("Г9"), S("Г8"), S("Г7")}));
  const auto e = q.db().first(Table::GIRLS, Where::eq("GIRL_PARENT", r.flowKeys[0]));
  EXPECT_EQ(e->integer("GIRL_V1"), 1);
  EXPECT_EQ(q.b.row(Table::FLOWS, r.groupKeys[0]).text("FLOW_FULLNAME"),
            S("09:00-10:30 Группа: 2010-2011 г.р., 1-й, Виды"));
}

TEST(MakeFinal, TheDrawGivesEachStartNumberOnce) {
  Qualification q;
  auto o = q.options(0);
  o.draw = true;
  std::mt19937_64 rng(42);
  const auto r = finals::makeFinal(q.db(), o, rng);
  QSet<qint64> numbers;
  for (const data::Row& e : q.db().select(Table::GIRLS, Where::eq("GIRL_PARENT", r.flowKeys[0])))
    numbers.insert(e.integer("GIRL_START_N"));
  // Nine entries with a repeated number could not fill the whole set from 1 to 9, so this catches
  // repeats as well as gaps.
  EXPECT_EQ(numbers, (QSet<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Without a draw the order would begin with Анна and Г3. The check leans on the seed: under
  // another one a proper draw might put these two first and fail here.
  EXPECT_NE(q.names(r.flowKeys[0]).first() + q.names(r.flowKeys[0]).at(1), S("АннаГ3"));
}

TEST(MakeFinal, AGroupThatCannotBeMadeStopsWithNothingWritten) {
  Qualification q;
  // A null FLOW_GROUP is what makes the group impossible to carry over. It is written before the
  // snapshots, so it belongs to the state that must survive.
  q.db().update(Table::FLOWS, q.b.row(Table::FLOWS, q.groupKey).id(), {{"FLOW_GROUP", QVariant()}});
  std::vector<std::vector<QVariantList>> before;
  const Table tables[] = {Table::EVENTS, Table::JUDGES, Table::DATES, Table::FLOWS, Table::GIRLS};
  for (Table t : tables) before.push_back(support::snapshot(q.db(), t));
  std::mt19937_64 rng(1);
  EXPECT_THROW(finals::makeFinal(q.db(), q.options(0), rng), finals::FinalError);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(
        support::describeDiff(q.db(), tables[i], before[i], support::snapshot(q.db(), tables[i])),
        QString());
}

// A write refused by the file mid-run (the fourth gymnast copied) leaves
// every table as it was.
TEST(MakeFinal, AFailureMidRunLeavesTheDatabaseAsItWas) {
  Qualification q;
  const Table tables[] = {Table::EVENTS,   Table::JUDGES, Table::DATES, Table::FLOWS,
                          Table::SUBFLOWS, Table::GIRLS,  Table::RES,   Table::TEAMS};
  std::vector<std::vector<QVariantList>> before;
  for (Table t : tables) before.push_back(support::snapshot(q.db(), t));
  // The source holds 11 + 1 + 3 = 15 gymnasts, so the trigger fires from 18 rows on: three copies
  // pass and the fourth aborts. Kind 0 takes nine, so the run does get that far.
  q.db().exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON GIRLS WHEN (SELECT COUNT(*) "
                             "FROM GIRLS) >= %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .arg(q.db().count(Table::GIRLS) + 3));
  auto o = q.options(0);
  o.copyMarks = true;
  std::mt19937_64 rng(1);
  EXPECT_THROW(finals::makeFinal(q.db(), o, rng), data::DbError);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(
        support::describeDiff(q.db(), tables[i], before[i], support::snapshot(q.db(), tables[i])),
        QString())
        << i;
}

}  // namespace
