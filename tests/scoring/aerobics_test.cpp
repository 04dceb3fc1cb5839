/*
 * Checks the aerobics scoring from typed marks to stored places. Typed cells are completed by
 * normaliseCell, brigade() turns one panel's marks into a score, and compute() joins the E and A
 * panels with difficulty and penalties into a total. The store tests then write a Panel through
 * save(), which also renews the places in the group, and call calcPosition() directly for the tie
 * rules. Expected scores are compared as text, so the number of decimals and the decimal sign are
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "data/fields.h"
#include "data/records.h"
#include "scoring/aerobics/cells.h"
#include "scoring/aerobics/compute.h"
#include "scoring/aerobics/store.h"
#include "support/builder.h"

using data::Table;
using namespace scoring::aerobics;
using support::Sport;

namespace {

// Cells beyond the given marks stay empty, which is how a smaller brigade is written. The list may
// hold at most kJudges marks, as the index is not checked.
std::array<QString, kJudges> six(std::initializer_list<const char*> marks) {
  std::array<QString, kJudges> a;
  size_t i = 0;
  for (const char* m : marks) a[i++] = QString::fromLatin1(m);
  return a;
}

// Gives the struck cells as zero-based digits in rising order, so "03" means the first and the
// fourth cell.
std::string struckCells(const Brigade& b) {
  std::string s;
  for (int i = 0; i < kJudges; ++i)
    if (b.struck[size_t(i)]) s += char('0' + i);
  return s;
}

}  // namespace

TEST(Aerobics, TypedMarksAreCompletedWhenTheCellIsLeft) {
  // Digits without a point get one after the first digit: 95 becomes 9.5, 725 becomes 7.25 and
  // even 100 becomes 1.00. The text 10 is the exception and becomes 10.0, and a single digit gets
  // a zero decimal.
  struct Case {
    const char* typed;
    const char* fitness;
    const char* aerobics;
  } cases[] = {
      {"", "", ""},
      {"0", "0.0", "0.0"},
      {"00", "0.0", "0.0"},
      {"0.", "0.0", "0.0"},
      {"05", "0.5", "0.5"},
      {"025", "0.25", "0.25"},
      {"5", "5.0", "5.0"},
      {"5.", "5.0", "5."},
      {".5", ".50", ".5"},
      {"95", "9.5", "9.5"},
      {"11", "1.1", "1.1"},
      {"725", "7.25", "7.25"},
      {"9.5", "9.5", "9.5"},
      {"10", "10.0", "10.0"},
      {"10.", "10.", "10."},
      {"100", "1.00", "1.00"},
      {"12.", "12.0", "12."},
      {"12.5", "12.5", "12.5"},
      // A lone point is no mark; a point is never put into a text holding one.
      {".", "", ""},
      {"00.5", "00.5", "00.5"},
      {"115.5", "115.5", "115.5"},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromLatin1(c.typed);
    // The two rules part over texts that already hold a point: Fitness pads "5." to "5.0" and ".5"
    // to ".50", while AerobicsKata leaves both as typed. "10." stays as it is under either rule.
    EXPECT_EQ(normaliseCell(typed, CellRule::Fitness), QString::fromLatin1(c.fitness)) << c.typed;
    EXPECT_EQ(normaliseCell(typed, CellRule::AerobicsKata), QString::fromLatin1(c.aerobics))
        << c.typed;
  }
}

TEST(Aerobics, StoredMarksShowWithAtLeastOneDecimal) {
  EXPECT_EQ(shownAerobicsMark(8.0), QStringLiteral("8.0"));
  EXPECT_EQ(shownAerobicsMark(7.5), QStringLiteral("7.5"));
  EXPECT_EQ(shownAerobicsMark(7.25), QStringLiteral("7.25"));  // kept, not rounded away
  EXPECT_EQ(shownAerobicsMark(0.5), QStringLiteral("0.5"));
  // Zero shows as an empty cell because saving an empty cell stores zero, so a panel that was left
  // blank comes back blank.
  EXPECT_EQ(shownAerobicsMark(0.0), QString());
  EXPECT_EQ(shownAerobicsMark(-1.0), QString());
  EXPECT_EQ(shownAerobicsMark(QVariant()), QString());
}

// Brigades of two to six judges by hand: which cells drop, the score and
// its formula, and whether the middle marks lie too far apart.
TEST(Aerobics, BrigadeDropsExtremesAndAveragesAllMarksWhenDisputed) {
  // The flag e selects the rule of the E panel over that of the A panel, which matters when equal
  // marks compete to be struck. struck lists cell indexes, and tip is the formula behind the
  // score.
  struct Case {
    const char* what;
    std::array<QString, kJudges> cells;
    bool e;
    const char* struck;
    const char* score;
    const char* tip;
    bool disputed;
  } cases[] = {
      {"two judges", six({"8", "8"}), true, "", "", "", false},
      {"three judges", six({"8", "8.5", "9"}), true, "", "", "", false},
      {"four, inside the band", six({"8.2", "8.4", "8.0", "9.0"}), true, "23", "8.300",
       "(8.2+8.4)/2", false},
      {"four, 0.7 apart at 7.85", six({"7.0", "7.5", "8.2", "8.5"}), true, "03", "7.800",
       "(7+7.5+8.2+8.5)/4", true},
      // Equal extremes: A takes the first, E the last. Middle marks 9.0 and
      // 8.5 average 8.75 with the limit 0.3: disputed, the mean of all four.
      {"A 9 8 9 8.5", six({"9.0", "8.0", "9.0", "8.5"}), false, "01", "8.625", "(9+8+9+8.5)/4",
       true},
      {"E 9 8 9 8.5", six({"9.0", "8.0", "9.0", "8.5"}), true, "12", "8.625", "(9+8+9+8.5)/4",
       true},
      {"four equal", six({"7.5", "7.5", "7.5", "7.5"}), true, "01", "7.500", "(7.5+7.5)/2", false},
      {"exactly 0.3 apart from 8", six({"8.0", "8.3", "7.0", "9.5"}), true, "23", "8.150",
       "(8+8.3)/2", false},
      {"five: the fifth takes no part", six({"8.0", "8.2", "8.4", "8.6", "5.0"}), true, "03",
       "8.300", "(8.2+8.4)/2", false},
      {"five with cell 3 empty", six({"8.0", "8.4", "8.2", "", "9.0", "9.0"}), true, "13", "8.100",
       "(8+8.2)/2", false},
      {"six equal", six({"8.5", "8.5", "8.5", "8.5", "8.5", "8.5"}), true, "0145", "8.500",
       "(8.5+8.5)/2", false},
      {"six, four equal inside", six({"8", "8", "8", "8", "8", "7.5"}), true, "2345", "8.000",
       "(8+8)/2", false},
      {"six spread", six({"8.0", "8.5", "8.3", "8.6", "8.1", "8.4"}), false, "0134", "8.350",
       "(8.3+8.4)/2", false},
      {"six, 0.6 apart at 6.5", six({"6.0", "6.2", "7.0", "6.8", "9.0", "5.0"}), true, "0245",
       "6.667", "(6+6.2+7+6.8+9+5)/6", true},
      {"six, 0.6 apart below 6", six({"4.0", "5.0", "5.6", "6.5", "4.5", "6.0"}), true, "0345",
       "5.300", "(5+5.6)/2", false},
      // 7.82 and 8.16 average 7.99: band 7 to 7.99, limit 0.4.
      {"mean 7.99 in decimal", six({"7.82", "8.16", "7.0", "9.0"}), true, "23", "7.990",
       "(7.82+8.16)/2", false},
      {"6.77 and 7.21 average 6.99", six({"6.77", "7.21", "6.0", "8.0"}), true, "23", "6.990",
       "(6.77+7.21)/2", false},
      // 0.305 apart rounds to 0.30 (half to even): within 0.3.
      {"distance rounded half to even", six({"8.0", "8.305", "7.0", "9.5"}), true, "23", "8.153",
       "(8+8.305)/2", false},
  };
  // With six marks the two highest and two lowest are struck: 8.0 8.5 8.3 8.6 8.1 8.4 loses cells
  // 0, 1, 3 and 4, and 8.3 and 8.4 average 8.350. With four or five marks the first four cells
  // count and one is struck at each end; an empty cell among them goes as the lowest.
  for (const Case& c : cases) {
    const Brigade b = brigade(c.cells, c.e, true);
    EXPECT_EQ(struckCells(b), c.struck) << c.what;
    EXPECT_EQ(b.score, QString::fromLatin1(c.score)) << c.what;
    EXPECT_EQ(b.tip, QString::fromLatin1(c.tip)) << c.what;
    // A dispute needs a distance above the limit, not equal to it. 7.5 and 8.2 average 7.85, where
    // 0.4 is allowed, so their 0.7 brings in all four marks: 31.2 / 4 = 7.800. The struck cells
    // are still reported.
    EXPECT_EQ(b.disputed, c.disputed) << c.what;
    EXPECT_FALSE(b.over10) << c.what;
  }
}

TEST(Aerobics, DisputedMiddleMarksAreRedOnlyUnderCheck2) {
  const auto cells = six({"7.0", "7.5", "8.2", "8.5"});
  const Brigade on = brigade(cells, true, true);
  // Cells 1 and 2 hold 7.5 and 8.2, the middle marks; the struck extremes in cells 0 and 3 are not
  // coloured.
  EXPECT_EQ(on.red, (std::array<bool, kJudges>{false, true, true, false, false, false}));
  const Brigade off = brigade(cells, true, false);
  EXPECT_EQ(off.red, (std::array<bool, kJudges>{}));
  // The last argument affects the colouring alone, so a disputed score is the same either way.
  EXPECT_EQ(off.score, on.score);
}

TEST(Aerobics, DeviationLimitByBand) {
  // The limit is in hundredths, so 30 stands for 0.30. A mean just below a bound stays in the
  // lower band without rounding: 7.995 gives 40, not the 30 that begins at 8. Means above 10 keep
  // the limit of the top band.
  struct Case {
    double mean;
    int limit;
  } cases[] = {{10, 30},   {8, 30}, {7.995, 40}, {7.99, 40}, {7, 40},
               {6.99, 50}, {6, 50}, {5.99, 60},  {0, 60},    {10.5, 30}};
  for (const Case& c : cases) EXPECT_EQ(limitHundredths(c.mean), c.limit) << c.mean;
}

TEST(Aerobics, BrigadeAboveTenIsFlagged) {
  const Brigade b = brigade(six({"11", "11", "11", "11"}), true, false);
  // The score is still worked out and shown when it exceeds ten; the flag and the warning added to
  // the formula are all that differ.
  EXPECT_EQ(b.score, QStringLiteral("11.000"));
  EXPECT_TRUE(b.over10);
  EXPECT_EQ(b.tip, QStringLiteral("(11+11)/2") + over10Warning());
}

namespace {

// The two panels are the same for each performance and together give 16.650, so the totals differ
// only through difficulty, penalties and category.
Marks performance(const char* d1d2, std::array<const char*, 3> penalties) {
  Marks m;
  m.E = six({"8.2", "8.4", "8.0", "9.0"});                // 8.300
  m.A = six({"8.0", "8.5", "8.3", "8.6", "8.1", "8.4"});  // 8.350
  m.D1D2 = QString::fromLatin1(d1d2);
  // The order is that of the stored fields DD, CJP and L, and an empty text means no penalty.
  for (size_t i = 0; i < 3; ++i) m.penalties[i] = QString::fromLatin1(penalties[i]);
  return m;
}

}  // namespace

TEST(Aerobics, ScoreOfThePerformanceByCategory) {
  struct Case {
    const char* what;
    Marks marks;
    // Categories 0 to 3 add the difficulty to the total, 4 and 5 leave it out, and the unknown 6
    // gets no total at all.
    int category;
    // The coefficient is a float, and 1.3f is not exactly 1.3; the quotient 6.5/1.3 must still
    // show as 5.000 and the coefficient as 1.3.
    float cfD;
    const char *d, *dTip, *penalty, *penaltyTip, *total, *totalTip;
    DifficultyRow row;
    const char* coef;
  } cases[] = {
      {"individual with penalties", performance("7.2", {"0.5", "", "1"}), 0, 2.0f, "3.600", "7.2/2",
       "1.50", "0.5+1", "18.750", "8.300+8.350+3.600-1.500", DifficultyRow::Enabled, "2.0"},
      {"no penalties", performance("7.2", {"", "", ""}), 3, 2.0f, "3.600", "7.2/2", "", "",
       "20.250", "8.300+8.350+3.600", DifficultyRow::Enabled, "2.0"},
      {"no D1D2", performance("", {"", "", ""}), 0, 2.0f, "", "0/2", "", "", "", "",
       DifficultyRow::Enabled, "2.0"},
      {"no coefficient", performance("7.2", {"", "", ""}), 1, 0.0f, "", "7.2/0", "", "", "", "",
       DifficultyRow::Enabled, "0.0"},
      {"coefficient 1.3", performance("6.5", {"", "", ""}), 2, 1.3f, "5.000", "6.5/1.3", "", "",
       "21.650", "8.300+8.350+5.000", DifficultyRow::Enabled, "1.3"},
      {"dance gymnastics: no D in the total", performance("7.2", {"0.2", "", ""}), 4, 2.0f, "3.600",
       "7.2/2", "0.20", "0.2", "16.450", "8.300+8.350-0.200", DifficultyRow::Disabled, ""},
      {"platform", performance("", {"", "", ""}), 5, 2.0f, "", "0/2", "", "", "16.650",
       "8.300+8.350", DifficultyRow::Disabled, ""},
      {"unknown category", performance("7.2", {"", "", ""}), 6, 2.0f, "3.600", "7.2/2", "", "", "",
       "", DifficultyRow::Unchanged, ""},
  };
  for (const Case& c : cases) {
    const Result r = compute(c.marks, c.category, c.cfD, false);
    EXPECT_EQ(r.E.score, QStringLiteral("8.300")) << c.what;
    EXPECT_EQ(r.A.score, QStringLiteral("8.350")) << c.what;
    // A zero coefficient gives an empty D and no division, though the formula still shows 7.2/0.
    EXPECT_EQ(r.D, QString::fromLatin1(c.d)) << c.what;
    EXPECT_EQ(r.dTip, QString::fromLatin1(c.dTip)) << c.what;
    EXPECT_EQ(r.penalty, QString::fromLatin1(c.penalty)) << c.what;
    EXPECT_EQ(r.penaltyTip, QString::fromLatin1(c.penaltyTip)) << c.what;
    // In the first case 8.300 + 8.350 + 3.600 - 1.500 = 18.750. Where D counts, an empty D leaves
    // the total empty, but category 5 reaches 16.650 without one.
    EXPECT_EQ(r.total, QString::fromLatin1(c.total)) << c.what;
    EXPECT_EQ(r.totalTip, QString::fromLatin1(c.totalTip)) << c.what;
    EXPECT_EQ(r.difficulty, c.row) << c.what;
    EXPECT_EQ(r.coefText, QString::fromLatin1(c.coef)) << c.what;
    // The caption goes with the coefficient row: it is present when the row is enabled and empty
    // when it is disabled or left unchanged.
    EXPECT_EQ(r.coefCaption.isEmpty(), c.row != DifficultyRow::Enabled) << c.what;
  }
}

// Shown in the user's decimal sign, read back whatever the sign.
TEST(Aerobics, ScoresShowInTheRegionalFormatAndReadBack) {
  // The default locale applies to the whole process, so it is set just around compute() and put
  // back before the checks, which keeps a failed check from leaving it on.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const Result r = compute(performance("7.2", {"0.5", "", "1"}), 0, 2.0f, false);
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(r.E.score, QStringLiteral("8,300"));
  EXPECT_EQ(r.E.tip, QStringLiteral("(8,2+8,4)/2"));
  EXPECT_EQ(r.total, QStringLiteral("18,750"));
  EXPECT_EQ(r.penaltyTip, QStringLiteral("0,5+1"));
  EXPECT_EQ(r.coefText, QStringLiteral("2,0"));
  Panel p;
  p.total = r.total;
  p.eScore = r.E.score;
  // By now the default locale is C again, so the comma in "18,750" has to be understood without
  // the locale's help.
  const data::FieldValues v = storedValues(p);
  // The total is expected as the first pair of the list.
  EXPECT_DOUBLE_EQ(v.front().second.toDouble(), 18.75);
  for (const auto& [f, x] : v)
    if (f == QLatin1String(fld::GIRL_RESULT_AER_E)) {
      EXPECT_DOUBLE_EQ(x.toDouble(), 8.3);
    }
}

TEST(Aerobics, TooFewJudgesLeaveTheTotalEmpty) {
  Marks m = performance("7.2", {"", "", ""});
  // Three marks are one short of the four a score needs. The missing E score alone empties the
  // total, although A and D are complete.
  m.E = six({"8", "8", "8"});
  const Result r = compute(m, 0, 2.0f, true);
  EXPECT_EQ(r.E.score, QString());
  EXPECT_EQ(r.E.tip, QString());
  EXPECT_EQ(r.total, QString());
  EXPECT_FALSE(r.note);
}

TEST(Aerobics, TheNoteFollowsCheck2) {
  Marks m = performance("7.2", {"", "", ""});
  // The middle marks 9.0 and 8.5 lie 0.5 apart where 0.3 is allowed, so this panel is disputed.
  m.A = six({"9.0", "8.0", "9.0", "8.5"});
  // The note needs both a dispute and the flag; the total is the same with the flag off.
  EXPECT_TRUE(compute(m, 0, 2.0f, true).note);
  EXPECT_FALSE(compute(m, 0, 2.0f, false).note);
  EXPECT_EQ(compute(m, 0, 2.0f, true).total, compute(m, 0, 2.0f, false).total);
}

// ---------------------------------------------------------------- store

namespace {

// The reference db points into the builder, so b has to be declared first and lives as long as the
// fixture.
struct Store : ::testing::Test {
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  data::Database& db = b.database();

  // Each call adds a new group to the same day, so a test can hold separate groups side by side.
  support::Node group(const data::FieldValues& more = {}) {
    return day.group(QStringLiteral("Аэробика"), Sport::Aerobics, more);
  }
  // Reads the row afresh from the database at each call. The result is dereferenced unchecked, so
  // the entry must exist.
  QVariant field(const support::Node& girl, const char* f) {
    return db.first(Table::GIRLS, data::keyIs(Table::GIRLS, girl.key))->value(f);
  }
  // The tie rule is stored with the event and therefore holds for all groups below it.
  void skipPos(bool on) {
    db.update(Table::EVENTS, b.row(ev).id(), {{QLatin1StringView(fld::EVENT_SKIP_POS), on}});
  }
};

}  // namespace

TEST_F(Store, SaveWritesEveryFieldOfThePanel) {
  const auto g = group();
  const auto anna = g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  Panel p;
  p.marks = performance("7,2", {"0.5", "", "1"});
  p.marks.E[1] = QStringLiteral("8,4");  // a decimal comma reads as a point
  p.eScore = QStringLiteral("8,300");
  p.aScore = QStringLiteral("8.350");
  p.dScore = QStringLiteral("3.600");
  p.penalty = QStringLiteral("1.50");
  p.total = QStringLiteral("18,750");
  // save() returns the key of the group the entry belongs to, not that of the entry or its flow.
  EXPECT_EQ(save(db, anna.key, p, true), g.key);
  // The total goes into two fields, and the cells E5 and E6, which performance() leaves empty, are
  // expected as zeros.
  const struct {
    const char* field;
    double value;
  } expected[] = {
      {fld::GIRL_RESULT, 18.75},        {fld::GIRL_RESULT_AER, 18.75},
      {fld::GIRL_RESULT_AER_E1, 8.2},   {fld::GIRL_RESULT_AER_E2, 8.4},
      {fld::GIRL_RESULT_AER_E3, 8.0},   {fld::GIRL_RESULT_AER_E4, 9.0},
      {fld::GIRL_RESULT_AER_E5, 0},     {fld::GIRL_RESULT_AER_E6, 0},
      {fld::GIRL_RESULT_AER_A1, 8.0},   {fld::GIRL_RESULT_AER_A6, 8.4},
      {fld::GIRL_RESULT_AER_D1D2, 7.2}, {fld::GIRL_PENALTY_AER_DD, 0.5},
      {fld::GIRL_PENALTY_AER_CJP, 0},   {fld::GIRL_PENALTY_AER_L, 1},
      {fld::GIRL_RESULT_AER_E, 8.3},    {fld::GIRL_RESULT_AER_A, 8.35},
      {fld::GIRL_RESULT_AER_D, 3.6},    {fld::GIRL_PENALTY_AER, 1.5},
  };
  for (const auto& e : expected) {
    const QVariant v = field(anna, e.field);
    // A null value also converts to 0, so without this check a field never written would pass
    // where zero is expected.
    EXPECT_FALSE(v.isNull()) << e.field;
    EXPECT_DOUBLE_EQ(v.toDouble(), e.value) << e.field;
  }
  // The place appears without a separate call: save() renews the group's places, and the only
  // scored entry comes first.
  EXPECT_EQ(field(anna, fld::GIRL_POS).toInt(), 1);
}

TEST_F(Store, AnEmptyPanelStoresZerosAndTakesThePlaceAway) {
  const auto g = group();
  const auto anna = g.flow(QStringLiteral("П"))
                        .girl(QStringLiteral("Анна"), 1, {{"GIRL_RESULT", 17.0}, {"GIRL_POS", 1}});
  save(db, anna.key, Panel{}, true);
  for (const char* f : {fld::GIRL_RESULT, fld::GIRL_RESULT_AER_E1, fld::GIRL_RESULT_AER_A6,
                        fld::GIRL_RESULT_AER_D1D2, fld::GIRL_PENALTY_AER_L, fld::GIRL_RESULT_AER_D,
                        fld::GIRL_PENALTY_AER, fld::GIRL_RESULT_AER}) {
    EXPECT_FALSE(field(anna, f).isNull()) << f;
    EXPECT_EQ(field(anna, f).toDouble(), 0.0) << f;
  }
  // A total of zero earns no place, so the earlier place 1 is cleared to null and not left
  // standing.
  EXPECT_TRUE(field(anna, fld::GIRL_POS).isNull());
}

TEST_F(Store, SaveNeverTouchesTheSamePersonElsewhere) {
  // The two entries share name, birth year and city and differ only in their group, so a save that
  // matched by person would reach both.
  const data::FieldValues who{{"GIRL_DOB", QStringLiteral("2010")},
                              {"GIRL_CITY", QStringLiteral("Вельск")}};
  const auto anna = group().flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, who);
  const auto twin = group().flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, who);
  Panel p;
  p.total = QStringLiteral("17.5");
  save(db, anna.key, p, true);
  EXPECT_DOUBLE_EQ(field(anna, fld::GIRL_RESULT).toDouble(), 17.5);
  EXPECT_TRUE(field(twin, fld::GIRL_RESULT).isNull());
  EXPECT_TRUE(field(twin, fld::GIRL_POS).isNull());
}

// Scores 18.5, 18.3 x 3 (equal E, A and D), 18.1 under both tie rules;
// equal scores split by E, then A, then D.
TEST_F(Store, PlacesByScoreThenEThenAThenD) {
  // After 18.5 come three entries equal in everything, which share place 2. The next, 18.1, is
  // fifth when places are skipped and third when they are not. The four at 17.0 part by E first,
  // then by A (6.5 before 6), then by D (2.5 before 2.0).
  struct Entry {
    QVariant result;
    double e, a, d;
    // The old place tells apart the entries without a score: a null result keeps its place 4,
    // while results of 0 and -1 lose theirs.
    QVariant oldPos;
    QVariant skip, next;  // places with the skipping rule and without
  };
  // The entries are out of order on purpose for the ranking, so places taken from the row order
  // would not match.
  const std::vector<Entry> entries = {
      {18.3, 8, 8, 2.3, QVariant(), 2, 2},       {18.5, 8, 8, 2.5, QVariant(), 1, 1},
      {18.3, 8, 8, 2.3, QVariant(), 2, 2},       {18.1, 8, 8, 2.1, QVariant(), 5, 3},
      {18.3, 8, 8, 2.3, QVariant(), 2, 2},       {17.0, 8.5, 6, 2.5, QVariant(), 7, 5},
      {17.0, 8.0, 7, 2.0, QVariant(), 9, 7},     {17.0, 8.5, 6.5, 2.0, QVariant(), 6, 4},
      {17.0, 8.0, 7, 2.5, QVariant(), 8, 6},     {QVariant(), 0, 0, 0, 4, 4, 4},
      {0.0, 0, 0, 0, 3, QVariant(), QVariant()}, {-1.0, 0, 0, 0, 2, QVariant(), QVariant()},
  };
  for (bool on : {true, false}) {
    // A new group for each rule starts from the old places again, since the first pass has already
    // written over its own.
    const auto g = group();
    const auto f = g.flow(QStringLiteral("П"));
    std::vector<support::Node> girls;
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      girls.push_back(f.girl(QStringLiteral("У%1").arg(i), int(i) + 1,
                             {{"GIRL_RESULT", e.result},
                              {"GIRL_RESULT_AER_E", e.e},
                              {"GIRL_RESULT_AER_A", e.a},
                              {"GIRL_RESULT_AER_D", e.d},
                              {"GIRL_POS", e.oldPos}}));
    }
    // The rule has to be in the event's row before calcPosition() runs, because the call itself is
    // given only the database and the group.
    skipPos(on);
    ASSERT_TRUE(calcPosition(db, g.key));
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(field(girls[i], fld::GIRL_POS), on ? entries[i].skip : entries[i].next)
          << "entry " << i << (on ? " skipping" : " next");
  }
}
