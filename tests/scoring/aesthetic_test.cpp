/*
 * Checks the rules behind the aesthetic panel without a window. compute() turns the mark texts of
 * a Sheet into scores, tooltips, flags and totals; saveSheet() writes such a sheet to an entry
 * and, if asked, to the same person's entries in other aesthetic groups, and updates the places;
 * calcPosition() ranks a group from its stored results. The store tests therefore need a computed
 * sheet, which judged() supplies, or one with its score texts set by hand. The sheet and store
 * tests run under a locale with a decimal comma, so scores read "8,550" while marks are typed with
 * a point.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "data/fields.h"
#include "data/records.h"
#include "scoring/aesthetic/cells.h"
#include "scoring/aesthetic/sheet.h"
#include "scoring/aesthetic/store.h"
#include "support/builder.h"
#include "support/printers.h"

using namespace scoring::aesthetic;
using support::Sport;

namespace {

// The expected tooltips contain Cyrillic text, hence UTF-8 here where marks() gets by with
// Latin-1.
QString s(const char* t) { return QString::fromUtf8(t); }

// The user's decimal sign is a comma, as in the examples the secretaries know.
struct CommaLocale : ::testing::Test {
  // The default locale belongs to the whole process, so the old one is kept and put back even for
  // tests that do not use this fixture.
  void SetUp() override {
    old = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  void TearDown() override { QLocale::setDefault(old); }
  QLocale old;
};

struct AestheticSheet : CommaLocale {};

// Builds a new component with the input texts only. Assigning it to a sheet therefore also drops
// the score, tooltip and flags of an earlier computation. An empty text means the judge gave no
// mark.
Component marks(std::array<const char*, 4> m, const char* penalty = "", const char* bonus = "") {
  Component k;
  for (size_t j = 0; j < 4; ++j) k.marks[j] = QString::fromLatin1(m[j]);
  k.penalty = QString::fromLatin1(penalty);
  k.bonus = QString::fromLatin1(bonus);
  return k;
}

}  // namespace

// ---------------------------------------------------------------- one component

struct ComponentCase {
  // 0 to 3 are the preliminary's technical value, artistic values A and B and execution; 4 to 7
  // are the same four for the final.
  int c;  // 0..7
  std::array<const char*, 4> m;
  const char *penalty, *bonus;
  const char *score, *tip;
  // Both arrays go by judge, as m does. struck tells which marks are left out of the average; red
  // tells which would be coloured if deviations are reported.
  std::array<bool, 4> struck, red;
  bool deviation, overMax;
};

// The penalty is subtracted from the average and the bonus added: (8.5 + 8.4) / 2 - 0.1 + 0.2 =
// 8.55. An empty text and "0.000" both count as no mark, so they decide whether the rule for two,
// three or four marks applies. A spread equal to the limit is still allowed: 8.0 and 8.5 pass in
// technical value, 4.0 and 4.4 in an artistic value. A score equal to the maximum passes too, so
// 10 is accepted and 10.1 is flagged.
TEST_F(AestheticSheet, EachComponentWithTwoThreeAndFourJudges) {
  const bool o = false, X = true;
  // clang-format off
  const ComponentCase cases[] = {
      // Four marks: the highest and the lowest go, the middle two are averaged.
      {0, {"8.3", "8.5", "8.6", "8.4"}, "0.1", "0.2", "8,550", "(8,5+8,4)/2-0,1+0,2", {X, o, X, o}, {o, o, o, o}, o, o},
      // Equal extremes: the preliminary technical value drops the last...
      {0, {"8.3", "8.6", "8.6", "8.3"}, "", "", "8,450", "(8,3+8,6)/2", {o, o, X, X}, {o, o, o, o}, o, o},
      // ...every other component the first.
      {4, {"8.3", "8.6", "8.6", "8.3"}, "", "", "8,450", "(8,6+8,3)/2", {X, X, o, o}, {o, o, o, o}, o, o},
      {1, {"4.3", "4.6", "4.6", "4.3"}, "", "", "4,450", "(4,6+4,3)/2", {X, X, o, o}, {o, o, o, o}, o, o},
      // Four equal marks: cells 0 and 1 go.
      {3, {"8.0", "8.0", "8.0", "8.0"}, "0.5", "0.000", "7,500", "(8+8)/2-0,5", {X, X, o, o}, {o, o, o, o}, o, o},
      {0, {"8.0", "8.0", "8.0", "8.0"}, "", "", "8,000", "(8+8)/2", {X, X, o, o}, {o, o, o, o}, o, o},
      // The remaining pair 0.4 apart: more than 0.3.
      {6, {"4.0", "4.4", "3.9", "4.5"}, "", "", "4,200", "(4+4,4)/2", {o, o, X, X}, {X, X, o, o}, X, o},
      // Three marks: all count; the spread is judged on the last cells of
      // the highest and the lowest value.
      {3, {"8.0", "8.5", "", "8.5"}, "", "", "8,333", "(8+8,5+8,5)/3", {o, o, o, o}, {X, o, o, X}, X, o},
      {7, {"8.0", "8.2", "8.4", "0.000"}, "", "", "8,200", "(8+8,2+8,4)/3", {o, o, o, o}, {o, o, o, o}, o, o},
      // Two marks: 0.5 allowed for technical value and execution, 0.4 for
      // the artistic values.
      {0, {"8.0", "8.6", "", ""}, "", "", "8,300", "(8+8,6)/2", {o, o, o, o}, {X, X, o, o}, X, o},
      {4, {"", "8.0", "", "8.5"}, "0.2", "", "8,050", "(8+8,5)/2-0,2", {o, o, o, o}, {o, o, o, o}, o, o},
      {2, {"4.0", "", "4.4", ""}, "", "", "4,200", "(4+4,4)/2", {o, o, o, o}, {o, o, o, o}, o, o},
      {5, {"4.0", "4.5", "", ""}, "", "", "4,250", "(4+4,5)/2", {o, o, o, o}, {X, X, o, o}, X, o},
      // One counting mark, or none: no score and no formula.
      {0, {"8.0", "0.000", "", ""}, "0.1", "", "", "", {o, o, o, o}, {o, o, o, o}, o, o},
      {3, {"", "", "", ""}, "", "0.3", "", "", {o, o, o, o}, {o, o, o, o}, o, o},
      // Above the maximum the score stays as it is and says so.
      {0, {"10.00", "10.00", "", ""}, "", "", "10,000", "(10+10)/2", {o, o, o, o}, {o, o, o, o}, o, o},
      {4, {"10.00", "10.00", "", ""}, "", "0.1", "10,100", "(10+10)/2+0,1 Сумма превышает допустимую! (10 баллов)", {o, o, o, o}, {o, o, o, o}, o, X},
      {5, {"5.000", "5.000", "", ""}, "", "0.2", "5,200", "(5+5)/2+0,2 Сумма превышает допустимую! (5 баллов)", {o, o, o, o}, {o, o, o, o}, o, X},
  };
  // clang-format on
  for (const ComponentCase& k : cases) {
    // Each case runs with reporting on and off. Score, tooltip, struck marks and the deviation and
    // maximum flags must be the same both times; the colouring and the sheet's warning depend on
    // the switch.
    for (bool check2 : {true, false}) {
      Sheet sh;
      // The other seven components stay empty, so a warning on the sheet can come from this one
      // alone.
      sh.c[size_t(k.c)] = marks(k.m, k.penalty, k.bonus);
      compute(sh, check2);
      const Component& r = sh.c[size_t(k.c)];
      const std::string at = std::to_string(k.c) + " " + k.m[0] + " " + k.m[1] + " " + k.m[2] +
                             " " + k.m[3] + (check2 ? " reported" : "");
      EXPECT_EQ(r.score, s(k.score)) << at;
      EXPECT_EQ(r.tip, s(k.tip)) << at;
      EXPECT_EQ(r.struck, k.struck) << at;
      EXPECT_EQ(r.deviation, k.deviation) << at;
      // Deviating cells are coloured only while deviations are reported.
      const std::array<bool, 4> none{};
      EXPECT_EQ(r.red, check2 ? k.red : none) << at;
      EXPECT_EQ(sh.warning, check2 && k.deviation) << at;
      EXPECT_EQ(r.overMax, k.overMax) << at;
    }
  }
}

// ---------------------------------------------------------------- both stages

TEST_F(AestheticSheet, StageTotalsAddTheUnroundedScores) {
  Sheet sh;
  sh.c[0] = marks({"8.1", "8.2", "8.4", ""});  // 8.2333…
  sh.c[1] = marks({"4.0", "4.2", "", ""});     // 4.1
  sh.c[2] = marks({"4.4", "4.6", "", ""});     // 4.5
  sh.c[3] = marks({"8.1", "", "8.2", "8.4"});  // 8.2333…
  sh.c[4] = marks({"9.0", "9.0", "", ""});     // 9
  sh.c[5] = marks({"4.5", "4.5", "", ""});     // 4.5; no artistic value B
  sh.c[7] = marks({"8.5", "8.7", "", ""});     // 8.6
  compute(sh, false);
  EXPECT_EQ(sh.c[0].score, s("8,233"));
  EXPECT_EQ(sh.artPre, s("8,600"));
  // The tooltip is put together from the rounded scores as shown, while the sum itself uses the
  // exact ones.
  EXPECT_EQ(sh.artPreTip, s("4,100+4,500"));
  // 8.2333 + 8.6 + 8.2333 = 25.0667, where the shown scores would give 25.066.
  EXPECT_EQ(sh.totalPre, s("25,067"));
  EXPECT_EQ(sh.totalPreTip, s("8,233+8,600+8,233"));
  // A missing artistic value B does not hold up the stage: it counts as 0,000 in the artistic sum,
  // and the final still gets its total of 9 + 4.5 + 8.6 = 22.1.
  EXPECT_EQ(sh.c[6].score, QString());
  EXPECT_EQ(sh.artFin, s("4,500"));
  EXPECT_EQ(sh.artFinTip, s("4,500+0,000"));
  EXPECT_EQ(sh.totalFin, s("22,100"));
  EXPECT_EQ(sh.totalFinTip, s("9,000+4,500+8,600"));
  // 25.0667 + 22.1 = 47.1667, again added before rounding.
  EXPECT_EQ(sh.total, s("47,167"));
  EXPECT_EQ(sh.totalTip, s("25,067+22,100"));

  // The preliminary execution without a score: its stage has no total, the
  // artistic sum stays without its tooltip, and the total is the final's.
  sh.c[3] = marks({"8.1", "", "", ""});
  compute(sh, false);
  EXPECT_EQ(sh.c[3].score, QString());
  EXPECT_EQ(sh.artPre, s("8,600"));
  EXPECT_EQ(sh.artPreTip, QString());
  EXPECT_EQ(sh.totalPre, QString());
  EXPECT_EQ(sh.totalPreTip, QString());
  EXPECT_EQ(sh.total, s("22,100"));
  // The stage without a total appears as 0,000 in the formula.
  EXPECT_EQ(sh.totalTip, s("0,000+22,100"));

  // Nothing complete: no total at all.
  for (int c = 4; c < 8; ++c) sh.c[size_t(c)] = Component{};
  compute(sh, false);
  EXPECT_EQ(sh.totalFin, QString());
  EXPECT_EQ(sh.artFin, QString());
  EXPECT_EQ(sh.total, QString());
  EXPECT_EQ(sh.totalTip, QString());
}

TEST_F(AestheticSheet, AComputationStartsAfresh) {
  Sheet sh;
  sh.c[0] = marks({"8.0", "8.6", "", ""});
  compute(sh, true);
  ASSERT_TRUE(sh.warning);
  sh.c[0] = marks({"8.0", "8.2", "", ""});
  // marks() has already cleared the score, so a stale one is put in by hand. compute() must
  // replace it with (8 + 8.2) / 2 = 8.1 and also reset the warning left from the first run, as 0.2
  // apart is within the limit.
  sh.c[0].score = s("1,000");
  compute(sh, true);
  EXPECT_FALSE(sh.warning);
  EXPECT_FALSE(sh.c[0].red[0] || sh.c[0].red[1]);
  EXPECT_EQ(sh.c[0].score, s("8,100"));
}

// ---------------------------------------------------------------- cells

TEST(AestheticCells, TypedMarksAreCompletedWhenTheCellIsLeft) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5.000"},     {"5.5", "5.500"},   {"5.55", "5.550"}, {"5.555", "5.555"},
      {"5.5555", "5.5555"}, {"85", "8.500"},  {"955", "9.550"},  {"9555", "9.555"},
      {"100", "1.000"},   {"11", "1.100"},    {"10", "10.00"},   {"10.", "10.00"},
      {"10.5", "10.50"},  {"12.", "12.00"},   {"0", "0.000"},    {"00", "0.000"},
      {"0.", "0.000"},    {"0.00", "0.000"},  {"05", "0.500"},   {"085", "0.850"},
      {"0123", "0.123"},  {"5.", "5."},       {".5", ".5"},      {".55", ".5500"},
      {"", ""},           {"8,550", "8,550"}, {"10.100", "10.100"},
      // Left to us: zeros before a number with its point further on go, and
      // a lone point is no mark.
      {"05.5", "5.500"},  {"00.5", "0.500"},  {".", ""},
  };
  // clang-format on
  for (const auto& [typed, after] : cases)
    EXPECT_EQ(normalise(QString::fromLatin1(typed)), QString::fromLatin1(after)) << typed;
}

// Null, zero and negative values are no marks and show empty. A value stored as text is read as a
// number even with a comma, so "8,5" shows as 8.500, and a fourth decimal is rounded: 9.2345 shows
// as 9.235.
TEST(AestheticCells, StoredMarksShowWithThreeDecimals) {
  const std::pair<QVariant, const char*> cases[] = {
      {8.5, "8.500"},    {9.25, "9.250"}, {0.3, "0.300"}, {10.0, "10.000"},
      {QVariant(), ""},  {0.0, ""},       {-1.5, ""},     {QStringLiteral("8,5"), "8.500"},
      {9.2345, "9.235"},
  };
  for (const auto& [stored, shown] : cases)
    EXPECT_EQ(markText(stored), QString::fromLatin1(shown)) << stored.toString().toStdString();
}

// ---------------------------------------------------------------- the database

namespace {

// One day with two aesthetic groups and a rhythmic one, so that a test can enter the same person
// in several of them. Here the builder keeps the database, and the tests work on it through db().
struct AestheticStore : CommaLocale {
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  support::Node groupA =
      day.group(QStringLiteral("Группа А"), Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  support::Node fin = day.group(QStringLiteral("Финал"), Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  support::Node rg = day.group(QStringLiteral("Художественная"), Sport::Rhythmic);
  support::Node flowA = groupA.flow(QStringLiteral("Поток 1"));
  support::Node flowFin = fin.flow(QStringLiteral("Поток 1"));
  support::Node flowRg = rg.flow(QStringLiteral("Поток 1"));
  // The fields that, with the name, identify a person. The order matters: a test below reaches the
  // city by its position, index 1.
  data::FieldValues star{{"GIRL_DOB", QStringLiteral("2012")},
                         {"GIRL_CITY", QStringLiteral("Вельск")},
                         {"GIRL_TEAM", QStringLiteral("Олимп")},
                         {"GIRL_COACH", QStringLiteral("Петрова")}};

  data::Database& db() { return b.database(); }
  data::Row girl(const support::Node& n) { return b.row(data::Table::GIRLS, n.key); }
  std::optional<data::Row> res(const support::Node& n) {
    return db().first(data::Table::RES, data::Where::eq(fld::RES_PARENT, n.key));
  }
  // Preliminary 8.55 + 8.6 + 8.2 = 25.35, final 9 + 4.75 + 8.55 = 22.3.
  Sheet judged() {
    // By component: 8.45 - 0.1 + 0.2 = 8.55, 4.1 + 4.5 = 8.6 and (8.0 + 8.4) / 2 = 8.2; then 9,
    // 4.5 + 0.25 = 4.75 and 8.6 - 0.05 = 8.55. The two stages add up to 47.65. Component 6 stays
    // empty, and component 3 has both an empty mark and a typed zero, to see how each is stored.
    Sheet sh;
    sh.c[0] = marks({"8.3", "8.5", "8.6", "8.4"}, "0.1", "0.2");
    sh.c[1] = marks({"4.0", "4.2", "", ""});
    sh.c[2] = marks({"4.4", "4.6", "", ""});
    sh.c[3] = marks({"8.0", "0.000", "", "8.4"});
    sh.c[4] = marks({"9.0", "9.0", "", ""});
    sh.c[5] = marks({"4.5", "4.5", "", ""}, "", "0.25");
    sh.c[7] = marks({"8.5", "8.7", "", ""}, "0.05");
    // The scores must be in the sheet before it is saved, because saveSheet() takes them from its
    // texts and does not compute them from the marks.
    compute(sh, false);
    return sh;
  }
};

}  // namespace

TEST_F(AestheticStore, SaveWritesMarksResultsAndPlaces) {
  const auto a = flowA.girl(QStringLiteral("Звезда"), 1, star);
  // This entry has an overall result only. It wins overall with 60 against 47.65 but has nothing
  // to rank in either stage.
  const auto other = flowA.girl(QStringLiteral("Радуга"), 2, {{"GIRL_RESULT", 60.0}});
  const Sheet sh = judged();
  ASSERT_EQ(sh.total, s("47,650"));
  // With true as the last argument only the given entry is written. The result names the entries
  // written and the groups they belong to.
  const auto r = saveSheet(db(), sh, a.key, true);
  EXPECT_EQ(r.written, QStringList{a.key});
  EXPECT_EQ(r.groups, QStringList{groupA.key});
  const auto row = res(a);
  ASSERT_TRUE(row);  // the first save adds the marks row
  // A cell without a mark is stored as 0 and not as Null, whether it was typed as zero (EX2), left
  // empty (EX3) or belongs to an empty component (AVB1_F). The loop below tests for Null
  // separately from the value.
  const std::pair<const char*, double> stored[] = {
      {fld::RES_EST_TV1, 8.3},     {fld::RES_EST_TV4, 8.4},     {fld::RES_EST_TV_P, 0.1},
      {fld::RES_EST_TV_B, 0.2},    {fld::RES_EST_AVB2, 4.6},    {fld::RES_EST_EX2, 0.0},
      {fld::RES_EST_EX3, 0.0},     {fld::RES_EST_EX4, 8.4},     {fld::RES_EST_TV2_F, 9.0},
      {fld::RES_EST_AV_B_F, 0.25}, {fld::RES_EST_EX_P_F, 0.05}, {fld::RES_EST_AVB1_F, 0.0},
      {fld::RES_EST_EX_B, 0.0},
  };
  for (const auto& [f, v] : stored) {
    EXPECT_FALSE(row->isNull(f)) << f;
    EXPECT_NEAR(row->real(f), v, 1e-9) << f;
  }
  const data::Row g = girl(a);
  const std::pair<const char*, double> results[] = {
      {fld::GIRL_RESULT, 47.65},          {fld::GIRL_RESULT_EST_TV, 8.55},
      {fld::GIRL_RESULT_EST_AV, 8.6},     {fld::GIRL_RESULT_EST_EX, 8.2},
      {fld::GIRL_RESULT_EST_PRED, 25.35}, {fld::GIRL_RESULT_EST_TV_F, 9.0},
      {fld::GIRL_RESULT_EST_AV_F, 4.75},  {fld::GIRL_RESULT_EST_EX_F, 8.55},
      {fld::GIRL_RESULT_EST_FINAL, 22.3},
  };
  for (const auto& [f, v] : results) EXPECT_NEAR(g.real(f), v, 1e-9) << f;
  EXPECT_EQ(g.integer(fld::GIRL_POS), 2);  // behind the 60
  EXPECT_EQ(girl(other).integer(fld::GIRL_POS), 1);
  EXPECT_EQ(g.integer(fld::GIRL_RESULT_EST_PRED_POS), 1);
  EXPECT_EQ(g.integer(fld::GIRL_RESULT_EST_FINAL_POS), 1);

  // Saving the same cells again changes nothing.
  const auto girls = support::snapshot(db(), data::Table::GIRLS);
  const auto marksRows = support::snapshot(db(), data::Table::RES);
  saveSheet(db(), sh, a.key, true);
  EXPECT_EQ(support::describeDiff(db(), data::Table::GIRLS, girls,
                                  support::snapshot(db(), data::Table::GIRLS)),
            QString());
  EXPECT_EQ(support::snapshot(db(), data::Table::RES), marksRows);
}

TEST_F(AestheticStore, ScoresShownWithACommaAreStoredAsNumbers) {
  const auto a = flowA.girl(QStringLiteral("Звезда"), 1, star);
  // No marks and no compute() here: just two texts are set, so what arrives in the database can
  // have come from nowhere else. The empty final total reads back as 0.
  Sheet sh;
  sh.total = s("27,350");
  sh.c[0].score = s("8,550");
  saveSheet(db(), sh, a.key, true);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT), 27.35);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT_EST_TV), 8.55);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT_EST_FINAL), 0.0);
}

TEST_F(AestheticStore, SamePersonGetsTheMarksOnlyInAestheticGroups) {
  const auto a = flowA.girl(QStringLiteral("Звезда"), 1, star);
  data::FieldValues noCity = star;
  // Index 1 is the city in the fixture's star fields.
  noCity.erase(noCity.begin() + 1);  // GIRL_CITY Null
  // This must still count as the same person: the name differs only in its capital letter, and a
  // missing city does not contradict the one known.
  const auto inFinal = flowFin.girl(QStringLiteral("звезда"), 1, noCity);
  const auto rhythmic = flowRg.girl(QStringLiteral("Звезда"), 1, star);
  data::FieldValues elsewhere = star;
  // Two different cities, on the other hand, do make two people, although the name and the
  // remaining fields agree.
  elsewhere[1].second = QStringLiteral("Тверь");
  const auto otherCity = flowFin.girl(QStringLiteral("Звезда"), 2, elsewhere);
  // With the switch set only the shown entry is written.
  auto r = saveSheet(db(), judged(), a.key, true);
  EXPECT_EQ(r.written, QStringList{a.key});
  EXPECT_EQ(r.groups, QStringList{groupA.key});
  EXPECT_FALSE(res(inFinal));

  r = saveSheet(db(), judged(), a.key, false);
  // The saved entry comes first, followed by the match in the other group.
  EXPECT_EQ(r.written, (QStringList{a.key, inFinal.key}));
  EXPECT_EQ(r.groups, (QStringList{groupA.key, fin.key}));
  ASSERT_TRUE(res(inFinal));
  EXPECT_NEAR(res(inFinal)->real(fld::RES_EST_TV1), 8.3, 1e-9);
  EXPECT_NEAR(girl(inFinal).real(fld::GIRL_RESULT), 47.65, 1e-9);
  // The other group is ranked as well, not just the one whose entry was saved.
  EXPECT_EQ(girl(inFinal).integer(fld::GIRL_POS), 1);
  // The rhythmic entry of the same person keeps its own marks; another
  // city is another person.
  EXPECT_FALSE(res(rhythmic));
  EXPECT_TRUE(girl(rhythmic).isNull(fld::GIRL_RESULT));
  EXPECT_FALSE(res(otherCity));
  // One marks row each for the saved entry and its match in the final.
  EXPECT_EQ(db().count(data::Table::RES), 2);

  // The saved entry's own empty fields become empty texts.
  const auto loner = flowA.girl(QStringLiteral("Одна"), 3);
  ASSERT_TRUE(girl(loner).isNull(fld::GIRL_COACH));
  saveSheet(db(), judged(), loner.key, true);
  EXPECT_FALSE(girl(loner).isNull(fld::GIRL_COACH));
  EXPECT_EQ(girl(loner).text(fld::GIRL_COACH), QString());
}

TEST_F(AestheticStore, AFailedSaveStoresNothing) {
  const auto a = flowA.girl(QStringLiteral("Звезда"), 1, star);
  const auto inFinal = flowFin.girl(QStringLiteral("Звезда"), 1, star);
  // The trigger refuses the result of the matching entry in the final but lets that of the shown
  // entry through, so the save breaks off part way. In SQLite ABORT undoes just the statement that
  // failed; for the tables to come out unchanged, the save has to take back the rest of its work
  // itself.
  db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GIRL_RESULT ON GIRLS "
                           "WHEN NEW.GIRL_KEY = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(inFinal.key));
  const auto before = support::snapshot(db(), data::Table::GIRLS);
  EXPECT_THROW(saveSheet(db(), judged(), a.key, false), data::DbError);
  // The marks rows must be gone too, not just the results.
  EXPECT_EQ(db().count(data::Table::RES), 0);
  EXPECT_EQ(support::describeDiff(db(), data::Table::GIRLS, before,
                                  support::snapshot(db(), data::Table::GIRLS)),
            QString());
  // A save that finds no entry to write is a failure, never a quiet success.
  EXPECT_THROW(saveSheet(db(), judged(), QStringLiteral("404G"), false), data::DbError);
}

// ---------------------------------------------------------------- places

namespace {

// The results an entry starts with. A missing value leaves its column Null, which is not the same
// as a stored 0: one means never judged, the other judged without a score.
struct Entry {
  std::optional<double> total, finalSum, ex, exF, tv, tvF, pre;
};

data::FieldValues fieldsOf(const Entry& e) {
  data::FieldValues v;
  auto add = [&](const char* f, const std::optional<double>& x) {
    // Skipping missing values here is what leaves those columns Null.
    if (x) v.emplace_back(QString::fromLatin1(f), *x);
  };
  add(fld::GIRL_RESULT, e.total);
  add(fld::GIRL_RESULT_EST_FINAL, e.finalSum);
  add(fld::GIRL_RESULT_EST_EX, e.ex);
  add(fld::GIRL_RESULT_EST_EX_F, e.exF);
  add(fld::GIRL_RESULT_EST_TV, e.tv);
  add(fld::GIRL_RESULT_EST_TV_F, e.tvF);
  add(fld::GIRL_RESULT_EST_PRED, e.pre);
  return v;
}

}  // namespace

// With skipping, the place after a tie counts everyone ahead: three entries share 2 and the next
// gets 5. Without it the next gets 3. The second pair of cases has the totals out of order, so
// places must follow the totals and not the order of entry. The other results are equal
// throughout, so nothing but the total can part two entries.
TEST_F(AestheticStore, OverallPlacesUnderBothTieRules) {
  struct Case {
    std::vector<double> totals;
    bool skip;
    std::vector<int> places;
  } cases[] = {
      {{30, 28, 28, 28, 25}, true, {1, 2, 2, 2, 5}},
      {{30, 28, 28, 28, 25}, false, {1, 2, 2, 2, 3}},
      {{28, 30, 25, 28}, true, {2, 1, 4, 2}},
      {{28, 30, 25, 28}, false, {2, 1, 3, 2}},
  };
  for (const Case& k : cases) {
    // A new database for each case, so entries of one case are not ranked with those of another.
    support::Builder bb;
    const auto e = bb.event(QStringLiteral("Кубок"), {{"EVENT_SKIP_POS", k.skip}});
    const auto g = e.day(QStringLiteral("День")).group(QStringLiteral("Г"), Sport::Aesthetic);
    // Entries of both flows of the group are ranked together.
    const support::Node flows[] = {g.flow(QStringLiteral("1")), g.flow(QStringLiteral("2"))};
    std::vector<QString> keys;
    // Even entries go to the first flow and odd ones to the second, which puts tied entries in
    // different flows.
    for (size_t i = 0; i < k.totals.size(); ++i)
      keys.push_back(flows[i % 2]
                         .girl(QStringLiteral("К%1").arg(i), int(i + 1),
                               fieldsOf({k.totals[i], 10, 8, 8, 8, 8, {}}))
                         .key);
    ASSERT_TRUE(calcPosition(bb.database(), g.key));
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(bb.row(data::Table::GIRLS, keys[i]).integer(fld::GIRL_POS), k.places[i])
          << k.skip << " " << i;
  }
}

TEST_F(AestheticStore, EqualTotalsAreParted) {
  // Skipping is switched on, so the two entries sharing place 3 are followed by 5.
  db().update(data::Table::EVENTS, ev.id, {{"EVENT_SKIP_POS", true}});
  // Total, final sum, execution of both stages, technical value of both.
  const Entry es[] = {
      {40, 20, 8, 8, 8, 8, 20},    // 3: lower final sum
      {40, 21, 8, 8, 8, 8, 19},    // 1
      {40, 20, 8, 8.5, 8, 8, 20},  // 2: higher execution
      {40, 20, 8, 8, 7, 8, 20},    // 5: lower technical value
      {40, 20, 8, 8, 8, 8, 20},    // 3: equal in every key
      {0, 0, 0, 0, 0, 0, 0},       // no place
      {},                          // never judged: keeps its place
  };
  // 0 stands for a place that must be Null, 9 for the one stored beforehand. With 40 throughout,
  // the final sum of 21 comes first, even though its preliminary is the lowest. Among the rest an
  // execution of 8 + 8.5 beats 8 + 8, and a technical value of 16 beats 15.
  const int expected[] = {3, 1, 2, 5, 3, 0, 9};
  std::vector<QString> keys;
  for (size_t i = 0; i < std::size(es); ++i) {
    data::FieldValues f = fieldsOf(es[i]);
    // Starting from place 9 tells a cleared place from one left alone: the entry with zeros loses
    // its 9, the one without results keeps it.
    f.emplace_back("GIRL_POS", 9);
    keys.push_back(flowA.girl(QStringLiteral("К%1").arg(i), int(i + 1), f).key);
  }
  ASSERT_TRUE(calcPosition(db(), groupA.key));
  for (size_t i = 0; i < keys.size(); ++i) {
    const data::Row g = b.row(data::Table::GIRLS, keys[i]);
    if (expected[i] == 0)
      EXPECT_TRUE(g.isNull(fld::GIRL_POS)) << i;
    else
      EXPECT_EQ(g.integer(fld::GIRL_POS), expected[i]) << i;
  }
  // A key that matches no group is reported by the return value and not by an exception.
  EXPECT_FALSE(calcPosition(db(), QStringLiteral("404F")));
}

TEST_F(AestheticStore, StagePlacesFromTheirOwnFields) {
  // Stage sum, then the stage's execution, then its technical value.
  struct S {
    // The preliminary's sum, execution and technical value, then the same three for the final.
    double pre, ex, tv, fin, exF, tvF;
  } es[] = {
      {20, 8, 7, 0, 0, 0},
      {20, 8.5, 6, 21, 8, 8},
      {20, 8, 7.5, 21, 8, 9},
      {18, 8, 7, 21, 8, 9},
  };
  std::vector<QString> keys;
  for (size_t i = 0; i < std::size(es); ++i) {
    const S& e = es[i];
    keys.push_back(flowA
                       .girl(QStringLiteral("К%1").arg(i), int(i + 1),
                             {{"GIRL_RESULT", e.pre + e.fin},
                              {"GIRL_RESULT_EST_PRED", e.pre},
                              {"GIRL_RESULT_EST_EX", e.ex},
                              {"GIRL_RESULT_EST_TV", e.tv},
                              {"GIRL_RESULT_EST_FINAL", e.fin},
                              {"GIRL_RESULT_EST_EX_F", e.exF},
                              {"GIRL_RESULT_EST_TV_F", e.tvF}})
                       .key);
  }
  ASSERT_TRUE(calcPosition(db(), groupA.key));
  // Null is turned into 0 so that a missing place can be compared like the others.
  auto place = [&](size_t i, const char* f) {
    const data::Row g = b.row(data::Table::GIRLS, keys[i]);
    return g.isNull(f) ? 0 : int(g.integer(f));
  };
  // Preliminary: 20/8.5 first, then 20/8/7.5, then 20/8/7, then 18.
  EXPECT_EQ(place(1, fld::GIRL_RESULT_EST_PRED_POS), 1);
  EXPECT_EQ(place(2, fld::GIRL_RESULT_EST_PRED_POS), 2);
  EXPECT_EQ(place(0, fld::GIRL_RESULT_EST_PRED_POS), 3);
  EXPECT_EQ(place(3, fld::GIRL_RESULT_EST_PRED_POS), 4);
  // Final: 21/8/9 twice shares 1; 21/8/8 next (event without skipping).
  EXPECT_EQ(place(2, fld::GIRL_RESULT_EST_FINAL_POS), 1);
  EXPECT_EQ(place(3, fld::GIRL_RESULT_EST_FINAL_POS), 1);
  EXPECT_EQ(place(1, fld::GIRL_RESULT_EST_FINAL_POS), 2);
  // This entry has a final sum of 0, so it gets no place in the final and does not come last.
  EXPECT_EQ(place(0, fld::GIRL_RESULT_EST_FINAL_POS), 0);
}

// The picture depends on the place as text: 18, 19 and 20 for the first three, 17 for a later
// place or none. When the first argument is false the place no longer matters, and even a first
// place gives 21.
TEST(AestheticPlaces, ListPictures) {
  EXPECT_EQ(listPicture(true, QStringLiteral("1")), 18);
  EXPECT_EQ(listPicture(true, QStringLiteral("2")), 19);
  EXPECT_EQ(listPicture(true, QStringLiteral("3")), 20);
  EXPECT_EQ(listPicture(true, QStringLiteral("4")), 17);
  EXPECT_EQ(listPicture(true, QString()), 17);
  EXPECT_EQ(listPicture(false, QStringLiteral("1")), 21);
}
