/*
 * Checks what copying an entry writes to the database, and two rules that govern a paste. The
 * CopyEntry tests build groups, flows and entries, copy one entry with a fixed start number and
 * read the new rows back by the returned key. Results and marks travel only when the plan asks for
 * them, kata rounds excepted, while apparatus and team members depend on the target group. The
 * PasteRules tests call the discipline comparison and the marks decision directly, without copying
 * anything.
 */
#include "fixture.h"

using data::Table;
using participants::PastePlan;
using participants::PasteTarget;

namespace {

class CopyEntry : public ::testing::Test {
 protected:
  support::Builder b;
  // Refers to the builder's own database, so the builder has to be declared, and thus constructed,
  // first.
  data::Database& db = b.database();
  support::Node day = b.event(S("Кубок")).day(S("1-й день"));

  PasteTarget into(const support::Node& group, const support::Node& flow) {
    return {group.key, flow.key, flow.fullKey};
  }
  QString copy(const support::Node& src, const support::Node& group, const support::Node& flow,
               PastePlan p) {
    // The start number is fixed at 999, which no source entry here has, so a number carried over
    // from the source cannot pass for the one handed in.
    return participants::copyEntry(db, src.key, b.row(group), into(group, flow), 999, p);
  }
  data::Row girl(const QString& key) { return b.row(Table::GIRLS, key); }
};

TEST_F(CopyEntry, WithoutMarksTakesThePersonButNoResults) {
  auto g = day.group(S("Юниорки"), support::Sport::Rhythmic, {{"FLOW_V1", 2}, {"FLOW_V2", 4}});
  auto f = g.flow(S("Поток 1"));
  auto src = f.girl(S("Анна"), 3,
                    {{"GIRL_CITY", QVariant()},
                     {"GIRL_TEAM", S("Олимп")},
                     {"GIRL_MUSIC_2", S("вальс.mp3")},
                     {"GIRL_CHECKED", true},
                     {"GIRL_PERFORM", false},
                     {"GIRL_RESULT", 18.5},
                     {"GIRL_POS", 1},
                     {"GIRL_RESULT_V1", 9.25}});
  src.marks({{"RES_V1D1", 3.0}});
  // The target sets a single apparatus, 6, where the source's group has 2 and 4. A copy that kept
  // the source's layout would show up in both slots checked below.
  auto other = day.group(S("Сеньорки"), support::Sport::Rhythmic, {{"FLOW_V1", 6}});
  auto of = other.flow(S("Поток 1"));
  const QString key = copy(src, other, of, PastePlan{});
  const data::Row r = girl(key);
  EXPECT_EQ(r.value("GIRL_CITY"), QVariant(QString())) << "an empty city arrives as empty text";
  EXPECT_EQ(r.text("GIRL_TEAM"), S("Олимп"));
  EXPECT_EQ(r.text("GIRL_MUSIC_2"), S("вальс.mp3"));
  EXPECT_TRUE(r.yes("GIRL_CHECKED"));
  EXPECT_FALSE(r.yes("GIRL_PERFORM"));
  EXPECT_TRUE(r.isNull("GIRL_RESULT"));
  EXPECT_TRUE(r.isNull("GIRL_POS"));
  EXPECT_TRUE(r.isNull("GIRL_RESULT_V1"));
  EXPECT_EQ(db.count(Table::RES, data::Where::eq("RES_PARENT", key)), 0);
  EXPECT_EQ(r.integer("GIRL_START_N"), 999);
  EXPECT_EQ(r.text("GIRL_PARENT"), of.key);
  EXPECT_EQ(r.text("GIRL_FULLKEY"), of.fullKey + "." + key);
  // Another group's apparatus; its empty slots are empty (-1), not apparatus 0.
  EXPECT_EQ(r.integer("GIRL_V1"), 6);
  EXPECT_EQ(r.integer("GIRL_V2"), -1);
}

TEST_F(CopyEntry, WithMarksTakesResultsAndTheMarksRowPlacesUnlessMixed) {
  auto g = day.group(S("Многоборье"), support::Sport::Artistic, {{"FLOW_ART_AGE_NUMBER", 3}});
  auto f = g.flow(S("Поток 1"));
  auto src = f.girl(
      S("Анна"), 1,
      {{"GIRL_RESULT", 50.1}, {"GIRL_POS", 2}, {"GIRL_POS_V3", 4}, {"GIRL_TOTAL_D_V2", 5.5}});
  src.marks({{"RES_V1D1", 3.0}, {"RES_V2E3", 8.25}, {"RES_EST_TV1_F", 1.0}});
  auto mixed = day.group(S("Команды"), support::Sport::Artistic, {{"FLOW_ART_AGE_NUMBER", 11}});
  auto mf = mixed.flow(S("Поток 1"));
  // The same source is copied twice with marks: first into its own group, where the places come
  // along, then into the mixed one, where GIRL_POS must be null although the result and the marks
  // row still arrive.
  for (bool isMixed : {false, true}) {
    PastePlan p;
    p.marks = true;
    p.mixed = isMixed;
    const QString key = isMixed ? copy(src, mixed, mf, p) : copy(src, g, f, p);
    const data::Row r = girl(key);
    EXPECT_DOUBLE_EQ(r.real("GIRL_RESULT"), 50.1);
    EXPECT_DOUBLE_EQ(r.real("GIRL_TOTAL_D_V2"), 5.5);
    EXPECT_EQ(r.isNull("GIRL_POS"), isMixed);
    if (!isMixed) {
      EXPECT_EQ(r.integer("GIRL_POS_V3"), 4);
    }
    const data::Row res = *db.first(Table::RES, data::Where::eq("RES_PARENT", key));
    const data::Row orig = *db.first(Table::RES, data::Where::eq("RES_PARENT", src.key));
    // The new marks row hangs under another entry, so its RES_PARENT has to differ from the
    // source's. Comparison therefore starts at the third column, and from there on each value must
    // be equal.
    for (int i = 2; i < res.columnCount(); ++i)
      EXPECT_EQ(res.value(i), orig.value(i)) << res.columnName(i).toStdString();
  }
}

TEST_F(CopyEntry, MembersGoOnlyIntoATeamGroup) {
  auto g = day.group(S("Группы"), support::Sport::Rhythmic, {{"FLOW_GROUP", 1}});
  auto f = g.flow(S("Поток 1"));
  auto src = f.girl(S("Команда"), 1, {{"GIRL_IS_GROUP", 1}});
  // The second member's birth year is set as well, so the check covers a field beside the names.
  src.team({S("Анна"), S("Вера")}, {{"TEAM_DOB2", "2012"}});
  auto single = day.group(S("Личные"), support::Sport::Rhythmic);
  auto sf = single.flow(S("Поток 1"));

  const QString team = copy(src, g, f, PastePlan{});
  const auto members = db.first(Table::TEAMS, data::Where::eq("TEAM_PARENT", team));
  ASSERT_TRUE(members);
  EXPECT_EQ(members->text("TEAM_MEMBER2"), S("Вера"));
  EXPECT_EQ(members->text("TEAM_DOB2"), "2012");
  EXPECT_EQ(girl(team).integer("GIRL_IS_GROUP"), 1);

  // The same team now goes into a group without FLOW_GROUP: no members row is written, and
  // GIRL_IS_GROUP turns from the source's 1 into 0.
  const QString alone = copy(src, single, sf, PastePlan{});
  EXPECT_EQ(db.count(Table::TEAMS, data::Where::eq("TEAM_PARENT", alone)), 0);
  EXPECT_EQ(girl(alone).integer("GIRL_IS_GROUP"), 0) << "the target's kind";
}

TEST_F(CopyEntry, KataRoundsTravelEvenWithoutMarks) {
  auto g = day.group(S("Ката"), support::Sport::Kata);
  auto f = g.flow(S("Поток 1"));
  // The overall result equals the first round's 7.5 on purpose. The rounds must arrive with an
  // empty plan while GIRL_RESULT stays null, so the two are handled apart even when their values
  // agree.
  auto src = f.girl(S("Иван"), 1,
                    {{"GIRL_KAT_1_RES", 7.5}, {"GIRL_KAT_2_RES_3", 6.0}, {"GIRL_RESULT", 7.5}});
  const data::Row r = girl(copy(src, g, f, PastePlan{}));
  EXPECT_DOUBLE_EQ(r.real("GIRL_KAT_1_RES"), 7.5);
  EXPECT_DOUBLE_EQ(r.real("GIRL_KAT_2_RES_3"), 6.0);
  EXPECT_TRUE(r.isNull("GIRL_RESULT"));
}

TEST_F(CopyEntry, ATakenKeyGetsZerosInFront) {
  auto g = day.group(S("Юниорки"), support::Sport::Rhythmic);
  auto f = g.flow(S("Поток 1"));
  auto src = f.girl(S("Анна"), 1);
  // The copy's row will be the third after the current last one.
  const qint64 next = db.scalar(Table::GIRLS, "MAX(GIRL_ID)").toLongLong() + 3;
  const QString plain = QString::number(next) + 'G';
  db.insert(Table::GIRLS, {{"GIRL_KEY", plain}, {"GIRL_NAME", S("Занят")}});
  db.insert(Table::GIRLS, {{"GIRL_KEY", "0" + plain}, {"GIRL_NAME", S("Занят")}});
  const QString key = copy(src, g, f, PastePlan{});
  EXPECT_EQ(key, "00" + plain);
  EXPECT_NE(copy(src, g, f, PastePlan{}), key) << "two copies, two keys";
}

// A missing value counts as agreement: a group without FLOW_EST matches both a group with true and
// one with false, while those two differ from each other. The comparison is therefore not
// transitive and cannot be used to sort groups into classes.
TEST(PasteRules, DisciplinesDifferOnlyWhereBothGroupsHoldAValue) {
  support::Builder b;
  auto day = b.event(S("Кубок")).day(S("1-й день"));
  auto row = [&](const data::FieldValues& v) { return b.row(b.group(day, S("Г"), v)); };
  const data::Row est = row({{"FLOW_EST", true}, {"FLOW_GROUP", 1}});
  const data::Row notEst = row({{"FLOW_EST", false}, {"FLOW_GROUP", 1}});
  const data::Row unknown = row({{"FLOW_GROUP", 1}});
  // Agrees with the first row on FLOW_EST and differs in FLOW_GROUP alone, so one differing field
  // is enough for a refusal.
  const data::Row single = row({{"FLOW_EST", true}, {"FLOW_GROUP", 0}});
  EXPECT_FALSE(participants::sameDiscipline(est, notEst));
  EXPECT_TRUE(participants::sameDiscipline(est, unknown));
  EXPECT_TRUE(participants::sameDiscipline(unknown, notEst));
  EXPECT_FALSE(participants::sameDiscipline(est, single));
  EXPECT_TRUE(participants::sameDiscipline(est, est));
}

}  // namespace

namespace {

TEST(PasteRules, MarksAreAskedForOnlyWhereTheDisciplineLeavesItOpen) {
  support::Builder b;
  auto f = b.event(S("Кубок")).day(S("1-й день")).group(S("Г")).flow(S("Поток 1"));
  const QString scored = f.girl(S("Анна"), 1, {{"GIRL_RESULT", 9.0}}).key;
  const QString blank = f.girl(S("Бета"), 2).key;
  auto disc = [](core::Sport s) {
    core::Discipline d;
    d.sport = s;
    return d;
  };
  struct Case {
    core::Sport sport;
    QStringList keys;
    bool quiet;
    // Three outcomes: true takes the marks, false leaves them behind, and an empty optional means
    // the question was cancelled.
    std::optional<bool> marks;
    int asked;
  };
  // Only the fourth case reaches the question. EST and OFP settle it by sport, one each way; the
  // rhythmic entry has no result to ask about; the quiet call takes the marks unasked. In the
  // fourth, the blank entry is passed over and the scored one asks, so the count is 1, not 2.
  const Case cases[] = {
      {core::Sport::EST, {scored}, false, true, 0},
      {core::Sport::OFP, {scored}, false, false, 0},
      {core::Sport::Rhythmic, {blank}, false, false, 0},
      {core::Sport::KAT, {blank, scored}, false, std::nullopt, 1},  // the answer: Cancel
      {core::Sport::ART, {scored}, true, true, 0},
  };
  for (const Case& k : cases) {
    int asked = 0;
    const auto got = participants::marksDecision(b.database(), k.keys, disc(k.sport), k.quiet, [&] {
      ++asked;
      return platform::Answer::Cancel;
    });
    EXPECT_EQ(got, k.marks) << int(k.sport);
    EXPECT_EQ(asked, k.asked) << int(k.sport);
  }
}

}  // namespace
