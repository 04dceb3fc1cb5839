/*
 * Checks kata scoring from mark texts to stored places. The first tests run compute() on a Sheet
 * in memory and try the text helpers; the next ones rank plain Ranked values with placeWalk(); the
 * last ones save sheets into a built database and read the rows back. KataLocale switches the
 * process-wide default locale and restores it, and Kata adds the groups on top. A sheet passes
 * through compute() before saveSheet() stores it, and saving also ranks the groups it touched.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "data/fields.h"
#include "data/records.h"
#include "scoring/kata/places.h"
#include "scoring/kata/sheet.h"
#include "scoring/kata/store.h"
#include "support/builder.h"

using namespace scoring::kata;
using support::Sport;

namespace {

// Score texts use the point unless a test chooses another locale.
struct KataLocale : ::testing::Test {
  void SetUp() override {
    // A default-built QLocale copies the current default, which is global to the process and must
    // be put back for the tests that follow.
    old = QLocale();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override { QLocale::setDefault(old); }
  QLocale old;
};

// An empty text stands for an empty cell. Sum, tip and dropped marks keep their initial values
// until compute() runs.
Round round(std::array<const char*, kMarks> marks) {
  Round r;
  for (int k = 0; k < kMarks; ++k) r.marks[size_t(k)] = QString::fromLatin1(marks[size_t(k)]);
  return r;
}

using Struck = std::array<bool, kMarks>;

}  // namespace

// ---------------------------------------------------------------- computation

TEST_F(KataLocale, RoundsFromTheirMarks) {
  // Rows are filled by position: after the struck flags come lowest value, highest value, lowest
  // cell, highest cell. Empty braces mean that nothing was struck or dropped, and an empty sum
  // means too few marks. In the plain case 9.5 (cell 1) and 6.5 (cell 4) go, so 7.0 + 8.0 + 8.5 =
  // 23.5; the tip omits trailing zeros where the sum keeps one decimal.
  struct Case {
    const char* what;
    std::array<const char*, kMarks> marks;
    const char* sum;
    const char* tip;
    Struck struck;
    std::optional<double> min, max;
    std::optional<int> minCell, maxCell;
  } cases[] = {
      // Of equal extremes the later cell goes: the second 8.5 and the second 8.0.
      {"extremes twice",
       {"8.5", "8.0", "8.5", "8.0", "8.2"},
       "24.7",
       "8.5+8+8.2",
       {false, false, true, true, false},
       8.0,
       8.5,
       3,
       2},
      // All five equal: the referee's and the first judge's marks go.
      {"five equal",
       {"8.0", "8.0", "8.0", "8.0", "8.0"},
       "24.0",
       "8+8+8",
       {true, true, false, false, false},
       8.0,
       8.0,
       0,
       1},
      {"plain five",
       {"7.0", "9.5", "8.0", "8.5", "6.5"},
       "23.5",
       "7+8+8.5",
       {false, true, false, false, true},
       6.5,
       9.5,
       4,
       1},
      // Four marks: cells 0 to 2, whatever they hold.
      {"four, cell 2 empty",
       {"7.5", "7.0", "", "8.0", "8.5"},
       "14.5",
       "7.5+7+0",
       {},
       {},
       {},
       {},
       {}},
      {"a zero is no mark",
       {"8.0", "7.5", "0.0", "7.0", "9.0"},
       "15.5",
       "8+7.5+0",
       {},
       {},
       {},
       {},
       {}},
      {"three", {"8.0", "7.0", "9.0", "", ""}, "24.0", "8+7+9", {}, {}, {}, {}, {}},
      {"two", {"8.0", "", "", "", "9.0"}, "", "", {}, {}, {}, {}, {}},
      {"a comma reads as a point",
       {"8,5", "8", "9", "", ""},
       "25.5",
       "8.5+8+9",
       {},
       {},
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    Sheet s;
    s.rounds[1] = round(c.marks);
    compute(s);
    const Round& r = s.rounds[1];
    EXPECT_EQ(r.sum, QString::fromLatin1(c.sum)) << c.what;
    EXPECT_EQ(r.tip, QString::fromLatin1(c.tip)) << c.what;
    EXPECT_EQ(r.struck, c.struck) << c.what;
    EXPECT_EQ(r.dropped.min, c.min) << c.what;
    EXPECT_EQ(r.dropped.max, c.max) << c.what;
    EXPECT_EQ(r.dropped.minCell, c.minCell) << c.what;
    EXPECT_EQ(r.dropped.maxCell, c.maxCell) << c.what;
  }
}

TEST_F(KataLocale, TotalOfRoundsOneAndTwoAndTheFinal) {
  Sheet s;
  s.rounds[0] = round({"8.5", "8.0", "8.5", "8.0", "8.2"});  // 24.7
  s.rounds[1] = round({"8.0", "8.4", "8.1", "", ""});        // 24.5
  s.rounds[2] = round({"9.0", "8.0", "9.5", "", ""});        // a short final counts too
  compute(s);
  // 24.7 + 24.5 = 49.2; the final's 26.5 stays out of the total.
  EXPECT_EQ(s.total, QStringLiteral("49.2"));
  EXPECT_EQ(s.totalTip, QStringLiteral("24.7 +24.5"));
  EXPECT_EQ(s.rounds[2].sum, QStringLiteral("26.5"));

  // Round 1 with two marks: no sum of its own, no total.
  s.rounds[0] = round({"8.5", "8.0", "", "", ""});
  compute(s);
  EXPECT_TRUE(s.rounds[0].sum.isEmpty());
  // The total of the first computation has to be cleared, not left standing; round 2 keeps its own
  // sum.
  EXPECT_TRUE(s.total.isEmpty());
  EXPECT_TRUE(s.totalTip.isEmpty());
  EXPECT_EQ(s.rounds[1].sum, QStringLiteral("24.5"));
}

TEST_F(KataLocale, AShorterRoundAfterAFullOneDropsNothing) {
  Sheet s;
  s.rounds[0] = round({"8.5", "8.0", "8.5", "8.0", "8.2"});
  compute(s);
  ASSERT_TRUE(s.rounds[0].dropped.minCell);
  // Four marks count cells 0 to 2, so 8.5 + 8.0 + 8.5 = 25.0, and the 8.0 in cell 3 adds nothing.
  s.rounds[0] = round({"8.5", "8.0", "8.5", "8.0", ""});
  compute(s);
  EXPECT_EQ(s.rounds[0].sum, QStringLiteral("25.0"));
  EXPECT_FALSE(s.rounds[0].dropped.min);
  EXPECT_FALSE(s.rounds[0].dropped.max);
  EXPECT_FALSE(s.rounds[0].dropped.minCell);
  EXPECT_FALSE(s.rounds[0].dropped.maxCell);
  EXPECT_EQ(s.rounds[0].struck, Struck{});
}

TEST(KataTexts, SumsAndFormulasInTheUsersDecimalSign) {
  const QLocale old;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Sheet s;
  s.rounds[0] = round({"8.5", "8.0", "8.5", "8.0", "8.2"});
  s.rounds[1] = round({"8.0", "8.5", "8.3", "", ""});
  compute(s);
  // The texts are already made, so the default can go back before the checks. cellValue() below
  // has to read 49,5 without relying on the German default.
  QLocale::setDefault(old);
  EXPECT_EQ(s.rounds[0].sum, QStringLiteral("24,7"));
  EXPECT_EQ(s.rounds[0].tip, QStringLiteral("8,5+8+8,2"));
  EXPECT_EQ(s.rounds[1].sum, QStringLiteral("24,8"));
  EXPECT_EQ(s.total, QStringLiteral("49,5"));
  EXPECT_EQ(cellValue(s.total), 49.5);
}

TEST(KataTexts, TypedMarksAreCompletedWhenTheCellIsLeft) {
  // Digits without a point get one after the first digit: 05 becomes 0.5 and 725 becomes 7.25.
  // Exactly 10 is taken as ten, yet 100 becomes 1.00. A text that already holds a point stays as
  // typed, apart from a zero with a bare point, which is completed, and a lone point, which
  // becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},        {"0", "0.0"},    {"00", "0.0"},    {"0.", "0.0"},  {"05", "0.5"},
      {"025", "0.25"}, {"5", "5.0"},    {"5.", "5."},     {".5", ".5"},   {"95", "9.5"},
      {"11", "1.1"},   {"725", "7.25"}, {"9.5", "9.5"},   {"10", "10.0"}, {"10.", "10."},
      {"100", "1.00"}, {"12.", "12."},  {"12.5", "12.5"}, {".", ""},
  };
  for (const auto& [typed, shown] : cases)
    EXPECT_EQ(normalise(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
}

TEST(KataTexts, StoredMarksAsTheCellsShowThem) {
  EXPECT_EQ(shownMark(8.0), QStringLiteral("8.0"));
  EXPECT_EQ(shownMark(8.25), QStringLiteral("8.25"));  // every typed decimal is kept
  EXPECT_EQ(shownMark(24.7), QStringLiteral("24.7"));
  // An empty cell is stored as 0.0, so zero, negative and missing values have to show as an empty
  // cell.
  EXPECT_EQ(shownMark(0.0), QString());
  EXPECT_EQ(shownMark(-1.0), QString());
  EXPECT_EQ(shownMark(std::nullopt), QString());
}

// ---------------------------------------------------------------- places

namespace {

using P = std::vector<std::optional<int>>;

P placesOf(const std::vector<scoring::rhythmic::Place>& p) {
  P v;
  for (const auto& x : p) v.push_back(x.value);
  return v;
}

// The four tie keys stay fixed (lowest dropped marks, highest dropped marks, referee, flag), so
// entries differ by result alone.
Ranked equalBut(double result) { return Ranked{result, 16.0, 17.0, 17.0, 0.0}; }

}  // namespace

TEST(KataPlaces, BothTieRules) {
  std::vector<Ranked> e;
  // With true, a shared place uses up the following numbers: three entries on 2 are followed by 5.
  // With false the next place is simply 3.
  for (double r : {50.1, 49.8, 49.8, 49.8, 48.0}) e.push_back(equalBut(r));
  EXPECT_EQ(placesOf(placeWalk(e, true)), (P{1, 2, 2, 2, 5}));
  EXPECT_EQ(placesOf(placeWalk(e, false)), (P{1, 2, 2, 2, 3}));
  e.erase(e.begin() + 1);
  EXPECT_EQ(placesOf(placeWalk(e, true)), (P{1, 2, 2, 4}));
  EXPECT_EQ(placesOf(placeWalk(e, false)), (P{1, 2, 2, 3}));
}

TEST(KataPlaces, EachTieKeyInTurn) {
  struct Case {
    const char* what;
    // In the first three rows a later key favours the first entry: the row for the lowest dropped
    // marks gives it the better referee value, 17.0 against 16.0. Expecting 2, 1 thus proves the
    // order of the keys, and also that places come back in input order.
    Ranked first, second;  // equal results; `second` wins on the key named
  } cases[] = {
      {"lowest dropped marks", {49.8, 16.0, 17.0, 17.0, 0}, {49.8, 16.5, 17.0, 16.0, 0}},
      {"highest dropped marks", {49.8, 16.0, 17.0, 17.0, 1}, {49.8, 16.0, 17.5, 16.0, 0}},
      {"referee", {49.8, 16.0, 17.0, 16.0, 1}, {49.8, 16.0, 17.0, 16.5, 0}},
      {"flag", {49.8, 16.0, 17.0, 17.0, 0}, {49.8, 16.0, 17.0, 17.0, 1}},
  };
  for (const Case& c : cases)
    for (bool skip : {false, true})
      EXPECT_EQ(placesOf(placeWalk({c.first, c.second}, skip)), (P{2, 1})) << c.what;
  // Equal on all five: one place.
  EXPECT_EQ(placesOf(placeWalk({equalBut(49.8), equalBut(49.8)}, false)), (P{1, 1}));
}

TEST(KataPlaces, NoResultKeepsThePlaceAndZeroLosesIt) {
  // touch tells whether the stored place is to be written. A result of zero or below is touched
  // without a value, which clears the place; an entry with no result is left alone; the entry with
  // 30 takes place 1 although it stands third.
  const auto p = placeWalk({equalBut(0), Ranked{}, equalBut(30), equalBut(-2)}, false);
  EXPECT_TRUE(p[0].touch);
  EXPECT_FALSE(p[0].value);
  EXPECT_FALSE(p[1].touch);
  EXPECT_EQ(p[2].value, 1);
  EXPECT_TRUE(p[3].touch);
  EXPECT_FALSE(p[3].value);
  // An empty key counts as equal to the entry ranked before it.
  EXPECT_EQ(placesOf(placeWalk({equalBut(30), Ranked{30.0, std::nullopt, 17.0, 17.0, 0.0}}, false)),
            (P{1, 1}));
}

// ---------------------------------------------------------------- the database

namespace {

// One event with a two-round group, a group with a final and a rhythmic group.
struct Kata : KataLocale {
  // Members are initialised in declaration order, so the builder must come first and each node
  // after its parent.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  support::Node two = day.group(QStringLiteral("Ката 2"), Sport::Kata, {{"FLOW_KAT_EX", 2}});
  support::Node three = day.group(QStringLiteral("Ката 3"), Sport::Kata, {{"FLOW_KAT_EX", 3}});
  support::Node rg = day.group(QStringLiteral("Художественная"));
  support::Node twoFlow = two.flow(QStringLiteral("Поток 1"));
  support::Node threeFlow = three.flow(QStringLiteral("Поток 1"));
  support::Node rgFlow = rg.flow(QStringLiteral("Поток 1"));
  // Personal data shared by the entries of one person. No coach is given, which leaves that field
  // Null.
  data::FieldValues ivan{{"GIRL_DOB", QStringLiteral("2010")},
                         {"GIRL_CITY", QStringLiteral("Вельск")},
                         {"GIRL_TEAM", QStringLiteral("Додзё")}};

  data::Database& db() { return b.database(); }
  data::Row girl(const support::Node& n) { return b.row(data::Table::GIRLS, n.key); }
  // Round 1 of five marks (24.7), round 2 of three (24.5), a final of five (25.5).
  Sheet judged() {
    Sheet s;
    s.rounds[0] = round({"8.5", "8.0", "8.5", "8.0", "8.2"});
    s.rounds[1] = round({"8.0", "8.4", "8.1", "", ""});
    // The 7.5 in cell 3 and the 9.0 in cell 1 are dropped, which leaves 8.5 + 8.0 + 8.5 = 25.0.
    s.rounds[2] = round({"8.5", "9.0", "8.0", "7.5", "8.5"});
    compute(s);
    s.flag2 = true;
    return s;
  }
};

}  // namespace

TEST_F(Kata, SaveWritesMarksSumsDroppedMarksAndFlags) {
  const auto a = twoFlow.girl(QStringLiteral("Иван"), 1, ivan);
  // The last argument false lets the save reach other entries of the same person; here there are
  // none, so one key and one group come back.
  const auto r = saveSheet(db(), judged(), a.key, false);
  EXPECT_EQ(r.written, QStringList{a.key});
  EXPECT_EQ(r.groups, QStringList{two.key});
  const data::Row g = girl(a);
  // Field names count rounds from 1 and cells from 0, while the sheet counts both from 0:
  // GIRL_KAT_1_RES_2 holds rounds[0].marks[2].
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_1_RES_2), 8.5);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_2_RES_1), 8.4);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_2_RES_4), 0.0);  // empty cell
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_F_RES_3), 7.5);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_1_RES), 24.7);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_2_RES), 24.5);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_F_RES), 25.0);  // 8.5 + 8.0 + 8.5
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_1_2_RES), 49.2);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_RESULT), 49.2);  // two rounds decide
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_1_MIN), 8.0);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_1_MAX), 8.5);
  EXPECT_EQ(g.integer(fld::GIRL_KAT_1_MIN_N), 3);
  EXPECT_EQ(g.integer(fld::GIRL_KAT_1_MAX_N), 2);
  // Round 2 dropped nothing: no cell named, so no protocol strikes one.
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_KAT_2_MIN), 0.0);
  EXPECT_TRUE(g.isNull(fld::GIRL_KAT_2_MIN_N));
  EXPECT_TRUE(g.isNull(fld::GIRL_KAT_2_MAX_N));
  EXPECT_EQ(g.integer(fld::GIRL_KAT_F_MIN_N), 3);
  EXPECT_EQ(g.integer(fld::GIRL_KAT_F_MAX_N), 1);
  EXPECT_EQ(g.integer(fld::GIRL_KAT_FLAG1), 0);
  EXPECT_EQ(g.integer(fld::GIRL_KAT_FLAG2), 1);
  EXPECT_EQ(g.integer(fld::GIRL_KAT_1_2_POS), 1);
  // The final is ranked here too, although a two-round group takes its result from the total.
  EXPECT_EQ(g.integer(fld::GIRL_KAT_F_POS), 1);
  EXPECT_EQ(g.integer(fld::GIRL_POS), 1);
  // Null personal fields became empty texts.
  EXPECT_FALSE(g.isNull(fld::GIRL_COACH));

  // What was saved loads back as the cells showed it.
  const Sheet back = loadSheet(girl(a));
  EXPECT_EQ(back.rounds[0].marks[3], QStringLiteral("8.0"));
  EXPECT_EQ(back.rounds[1].marks[4], QString());
  EXPECT_EQ(back.rounds[0].sum, QStringLiteral("24.7"));
  EXPECT_EQ(back.total, QStringLiteral("49.2"));
  EXPECT_EQ(back.place12, QStringLiteral("1"));
  EXPECT_FALSE(back.flag1);
  EXPECT_TRUE(back.flag2);
}

TEST_F(Kata, AFinalDecidesAGroupOfThreeRounds) {
  const auto a = threeFlow.girl(QStringLiteral("Иван"), 1);
  const auto b1 = threeFlow.girl(QStringLiteral("Пётр"), 2);
  saveSheet(db(), judged(), a.key, true);
  Sheet noFinal = judged();
  noFinal.rounds[2] = Round{};
  // 9.5 + 9.0 + 9.5 = 28.0, and 28.0 + 24.5 = 52.5 beats the other entry's 49.2, but the final
  // stays empty.
  noFinal.rounds[0] = round({"9.5", "9.0", "9.5", "", ""});  // better rounds 1 and 2
  compute(noFinal);
  saveSheet(db(), noFinal, b1.key, true);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT), 25.0);
  EXPECT_DOUBLE_EQ(girl(b1).real(fld::GIRL_RESULT), 0.0);
  EXPECT_EQ(girl(b1).integer(fld::GIRL_KAT_1_2_POS), 1);
  // Saving the second entry ranked the whole group again and moved this one from 1 to 2.
  EXPECT_EQ(girl(a).integer(fld::GIRL_KAT_1_2_POS), 2);
  // No final sum: no final place and no overall place.
  EXPECT_TRUE(girl(b1).isNull(fld::GIRL_KAT_F_POS));
  EXPECT_TRUE(girl(b1).isNull(fld::GIRL_POS));
  EXPECT_EQ(girl(a).integer(fld::GIRL_POS), 1);
}

TEST_F(Kata, SamePersonInKataGroupsOnly) {
  auto own = ivan;  // coach Null
  const auto a = twoFlow.girl(QStringLiteral("Иван"), 1, own);
  // Null and an empty coach count as equal, while a different coach makes another person.
  auto emptyCoach = ivan;
  emptyCoach.emplace_back("GIRL_COACH", QStringLiteral(""));
  const auto twin = threeFlow.girl(QStringLiteral("ИВАН"), 1, emptyCoach);  // case ignored
  auto otherCoach = ivan;
  otherCoach.emplace_back("GIRL_COACH", QStringLiteral("Сато"));
  const auto stranger = threeFlow.girl(QStringLiteral("Иван"), 2, otherCoach);
  const auto rgTwin = rgFlow.girl(QStringLiteral("Иван"), 1, own);
  const auto r = saveSheet(db(), judged(), a.key, false);
  // The saved entry comes first, then its twin; the entry with another coach and the rhythmic one
  // are absent.
  EXPECT_EQ(r.written, (QStringList{a.key, twin.key}));
  EXPECT_EQ(r.groups, (QStringList{two.key, three.key}));
  const data::Row t = girl(twin);
  // The twin gets the same marks and total, but its result follows the round count of its own
  // group.
  EXPECT_DOUBLE_EQ(t.real(fld::GIRL_KAT_1_2_RES), 49.2);
  EXPECT_DOUBLE_EQ(t.real(fld::GIRL_RESULT), 25.0);  // its own group has a final
  EXPECT_EQ(t.integer(fld::GIRL_KAT_1_MIN_N), 3);
  EXPECT_EQ(t.integer(fld::GIRL_KAT_FLAG2), 1);
  EXPECT_EQ(t.integer(fld::GIRL_POS), 1);  // its group was ranked
  EXPECT_TRUE(girl(stranger).isNull(fld::GIRL_KAT_1_2_RES));
  // The rhythmic entry of the same person keeps its own results.
  EXPECT_TRUE(girl(rgTwin).isNull(fld::GIRL_KAT_1_2_RES));
  EXPECT_TRUE(girl(rgTwin).isNull(fld::GIRL_RESULT));

  // With the switch, only the entry itself.
  Sheet s = judged();
  s.flag1 = true;
  saveSheet(db(), s, a.key, true);
  EXPECT_EQ(girl(a).integer(fld::GIRL_KAT_FLAG1), 1);
  EXPECT_EQ(girl(twin).integer(fld::GIRL_KAT_FLAG1), 0);
}

TEST_F(Kata, AFailedSaveStoresNothing) {
  const auto a = twoFlow.girl(QStringLiteral("Иван"), 1, ivan);
  const auto twin = threeFlow.girl(QStringLiteral("Иван"), 1, ivan);
  // The trigger refuses the twin's row alone. As the entry itself heads the list of written keys,
  // its row may already be updated when the error comes, so the save has to undo it for the
  // comparison below to hold.
  db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GIRL_RESULT ON GIRLS "
                           "WHEN NEW.GIRL_KEY = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(twin.key));
  const auto before = support::snapshot(db(), data::Table::GIRLS);
  EXPECT_THROW(saveSheet(db(), judged(), a.key, false), data::DbError);
  EXPECT_EQ(support::describeDiff(db(), data::Table::GIRLS, before,
                                  support::snapshot(db(), data::Table::GIRLS)),
            QString());
}

TEST_F(Kata, PlacesFollowTheEventsTieRuleAndLeaveUnjudgedEntries) {
  db().update(data::Table::EVENTS, ev.id, {{"EVENT_SKIP_POS", true}});
  const auto flow2 = two.flow(QStringLiteral("Поток 2"));
  // Each tie key gets a value, since an empty one would count as equal.
  auto judgedWith = [](double result, double referee) {
    return data::FieldValues{{"GIRL_KAT_1_2_RES", result}, {"GIRL_KAT_1_MIN", 8.0},
                             {"GIRL_KAT_2_MIN", 8.0},      {"GIRL_KAT_1_MAX", 9.0},
                             {"GIRL_KAT_2_MAX", 9.0},      {"GIRL_KAT_1_RES_0", referee},
                             {"GIRL_KAT_2_RES_0", 8.5},    {"GIRL_KAT_FLAG1", 0}};
  };
  const auto a = twoFlow.girl(QStringLiteral("А"), 1, judgedWith(50.0, 8.5));
  const auto b1 = flow2.girl(QStringLiteral("Б"), 2, judgedWith(50.0, 8.5));
  // A better referee mark does not help: 49.0 is below 50.0, and tie keys matter between equal
  // results alone. Places run across both flows of the group, and the skip rule makes the place
  // after two firsts a 3.
  const auto c = flow2.girl(QStringLiteral("В"), 3, judgedWith(49.0, 9.5));
  const auto zero = twoFlow.girl(QStringLiteral("Г"), 4, judgedWith(0.0, 8.5));
  // Old places are planted here and in the next entry: a zero result has to clear them, while an
  // entry without a result keeps its 7.
  db().update(data::Table::GIRLS, zero.id, {{"GIRL_KAT_1_2_POS", 2}, {"GIRL_POS", 2}});
  const auto never = twoFlow.girl(QStringLiteral("Д"), 5, {{"GIRL_KAT_1_2_POS", 7}});
  ASSERT_TRUE(calcPosition(db(), two.key));
  EXPECT_EQ(girl(a).integer(fld::GIRL_KAT_1_2_POS), 1);
  EXPECT_EQ(girl(b1).integer(fld::GIRL_KAT_1_2_POS), 1);
  EXPECT_EQ(girl(c).integer(fld::GIRL_KAT_1_2_POS), 3);
  EXPECT_EQ(girl(c).integer(fld::GIRL_POS), 3);
  EXPECT_TRUE(girl(zero).isNull(fld::GIRL_KAT_1_2_POS));
  EXPECT_TRUE(girl(zero).isNull(fld::GIRL_POS));
  EXPECT_EQ(girl(never).integer(fld::GIRL_KAT_1_2_POS), 7);
  EXPECT_FALSE(calcPosition(db(), QStringLiteral("999F")));
}
