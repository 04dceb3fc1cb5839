/*
 * Checks rhythmic scoring from the typed mark to the stored place. Cell functions filter keys and
 * complete mark texts, computeRow turns a sheet's texts into D, E and A scores, a result and sheet
 * totals, and formulaTip spells out how a score came about. saveSheet then writes a computed sheet
 * to the RES and GIRLS tables for the loaded entry and its matching entries, and ranks their
 * groups by the rules that placeWalk is tested for on plain structs. Scores are held as locale
 * texts, so the fixtures switch the default locale to C and restore it afterwards.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "data/fields.h"
#include "data/records.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/places.h"
#include "scoring/rhythmic/sheet.h"
#include "scoring/rhythmic/store.h"
#include "scoring/rhythmic/tips.h"
#include "support/builder.h"

using namespace scoring::rhythmic;
using support::Sport;

namespace {

// Score texts in these tests use the point whatever the user's locale.
struct CLocale : ::testing::Test {
  void SetUp() override {
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault replaces it.
    old = QLocale();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override { QLocale::setDefault(old); }
  QLocale old;
};

// Each array holds the cells of four judges. An empty text means that the judge gave no mark,
// which the computation treats differently from a typed 0.00.
Row marks(std::array<QString, 4> d, std::array<QString, 4> e, std::array<QString, 4> a,
          QString penalty = QString()) {
  Row r;
  r.D = std::move(d);
  r.E = std::move(e);
  r.A = std::move(a);
  r.penalty = std::move(penalty);
  return r;
}

}  // namespace

// Without a point, one is put after the first digit and zeros fill up two decimals: 5 gives 5.00,
// 95 gives 9.50 and 955 gives 9.55. A typed 10 is the exception and reads as ten, while 100 gives
// 1.00.
TEST(MarkCells, TypedMarksAreCompletedWhenTheCellIsLeft) {
  struct Case {
    // The kind decides the edge cases. A typed 0 becomes 0.00 in a mark cell but 0. in a penalty
    // cell, and 10 becomes 10.00 in an A or D cell but stays 10 as a penalty. A trailing point
    // gives 10.0 from 10. in an E cell, yet 12.00 from 12. in a D cell.
    CellKind kind;
    const char* typed;
    const char* shown;
  } cases[] = {
      {CellKind::E, "05", "0.50"},
      {CellKind::E, "5", "5.00"},
      {CellKind::E, "95", "9.50"},
      {CellKind::E, "955", "9.55"},
      {CellKind::A, "100", "1.00"},
      {CellKind::A, "10", "10.00"},
      {CellKind::E, "10.", "10.0"},
      {CellKind::E, "0", "0.00"},
      {CellKind::E, "00", "0.00"},
      {CellKind::A, "0.", "0.00"},
      {CellKind::A, "0.0", "0.00"},
      {CellKind::E, ".5", ".5"},
      {CellKind::E, "9.55", "9.55"},
      {CellKind::E, "", ""},
      {CellKind::E, ".", ""},
      {CellKind::D, "12.5", "12.50"},
      {CellKind::D, "12.", "12.00"},
      {CellKind::D, "125", "1.25"},
      {CellKind::D, "10", "10.00"},
      {CellKind::D, "10.5", "10.50"},
      {CellKind::D, "0", "0.00"},
      {CellKind::Penalty, "0", "0."},
      {CellKind::Penalty, "10", "10"},
      {CellKind::Penalty, "15", "1.50"},
      {CellKind::Penalty, "3", "3.00"},
      {CellKind::Penalty, "05", "0.50"},
      {CellKind::Penalty, "0.3", "0.30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(normalise(c.kind, QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown))
        << c.typed << " kind " << int(c.kind);
}

// The second argument is the text already in the cell. The filter returns the character to insert,
// which may differ from the key pressed, or nothing when the key is refused.
TEST(MarkCells, KeyFilterTakesDigitsAndOnePoint) {
  EXPECT_EQ(filterKey(QLatin1Char(','), QString()), QChar(QLatin1Char('.')));
  EXPECT_EQ(filterKey(QLatin1Char('/'), QString()), QChar(QLatin1Char('.')));
  EXPECT_EQ(filterKey(QLatin1Char('?'), QStringLiteral("9")), QChar(QLatin1Char('.')));
  EXPECT_EQ(filterKey(QLatin1Char('7'), QStringLiteral("9.")), QChar(QLatin1Char('7')));
  // Character 8 is backspace. It must pass even when the text already has a point, or a typing
  // error could not be taken back.
  EXPECT_EQ(filterKey(QChar(8), QStringLiteral("9.")), QChar(8));
  // A second point, also when the text holding the first is selected.
  EXPECT_FALSE(filterKey(QLatin1Char('.'), QStringLiteral("9.5")));
  // A comma counts as a point here too, so it is refused once the cell has one.
  EXPECT_FALSE(filterKey(QLatin1Char(','), QStringLiteral(".")));
  for (QChar c : {QChar(u'a'), QChar(u'-'), QChar(u' '), QChar(22) /* Ctrl+V */})
    EXPECT_FALSE(filterKey(c, QString())) << int(c.unicode());
}

// Three outcomes must stay apart: an empty cell is stored as 0.0, a typed zero as kZeroMark, and a
// text that is no number gives no value, which lets the save keep the mark already stored.
TEST(MarkCells, MarkRuleStoresTypedZerosAndLeavesNonsenseAlone) {
  struct Case {
    const char* text;
    std::optional<double> stored;
  } cases[] = {
      {"", 0.0},    {"0", data::kZeroMark}, {"0.0", data::kZeroMark}, {"0.00", data::kZeroMark},
      {"8.5", 8.5}, {"8,5", 8.5},           {"abc", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto v = markValue(QString::fromLatin1(c.text));
    // Must be an ASSERT: once both sides agree on having a value, the expected one can be
    // dereferenced below.
    ASSERT_EQ(v.has_value(), c.stored.has_value()) << c.text;
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.stored) << c.text;
    }
  }
}

// The reverse of the mark rule: a stored 0.0 or null shows an empty cell and only kZeroMark shows
// 0.00. An E value of 85.0 is read as 8.50, while a D value above ten, such as 12.0, stays as it
// is. Stored text with a comma is accepted too.
TEST(MarkCells, StoredValuesShowAsTheCellsShowTypedMarks) {
  struct Case {
    CellKind kind;
    QVariant stored;
    const char* shown;
  } cases[] = {
      {CellKind::D, 8.0, "8.00"},
      {CellKind::D, 8.5, "8.50"},
      {CellKind::D, 10.0, "10.00"},
      {CellKind::D, 12.0, "12.00"},
      {CellKind::D, 12.5, "12.50"},
      {CellKind::D, 9.25, "9.25"},
      {CellKind::E, 8.0, "8.00"},
      {CellKind::E, 8.5, "8.50"},
      {CellKind::E, 10.0, "10"},
      {CellKind::A, 9.25, "9.25"},
      {CellKind::E, 85.0, "8.50"},
      {CellKind::E, 0.0, ""},
      {CellKind::E, data::kZeroMark, "0.00"},
      {CellKind::D, QVariant(), ""},
      {CellKind::E, QStringLiteral("8,5"), "8.50"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shownMark(c.kind, c.stored), QString::fromLatin1(c.shown))
        << c.stored.toString().toStdString();
  EXPECT_EQ(shownDeduction(0.3), QStringLiteral("0.30"));
  // A deduction has no marker for a typed zero, so zero and null both show as empty.
  EXPECT_EQ(shownDeduction(0.0), QString());
  EXPECT_EQ(shownDeduction(QVariant()), QString());
}

using RowComputation = CLocale;

TEST_F(RowComputation, DOfTheExerciseWithoutApparatusFollowsTheGroupAndTheOption) {
  struct Case {
    int row;
    // The cases fill this struct by position, so a change in the order of its members would change
    // what they mean.
    Rules rules;
    const char* d;
  } cases[] = {
      {0, {false, false, false, 0, false}, "4.400"},  // individual women: average
      {0, {false, false, false, 1, false}, "8.800"},  // sum by the event's choice
      {0, {false, true, false, 0, false}, "8.800"},   // men's
      {0, {true, false, false, 0, false}, "8.800"},   // teams
      {1, {false, false, false, 0, false}, "8.800"},  // other rows always add
  };
  // Both D marks are the same in each case, 4.50 and 4.30, so only the row and the rules choose
  // between the sum 8.80 and its half 4.40. Row 0 is the one that can be halved.
  for (const Case& c : cases) {
    Sheet s;
    s.rows[size_t(c.row)] = marks({"4.50", "4.30", "", ""}, {}, {});
    computeRow(s, c.row, c.rules);
    EXPECT_EQ(s.rows[size_t(c.row)].dScore, QString::fromLatin1(c.d)) << c.row << c.rules.calcDWA;
  }
  // A text of 0 or 1 overrules the last argument, which is why the opposite number is passed with
  // it. With the second argument true, an empty text gives 0 although the last argument is 1.
  EXPECT_EQ(calcDWAFor(QString(), true, 1), 0);
  EXPECT_EQ(calcDWAFor(QStringLiteral("0"), false, 1), 0);
  EXPECT_EQ(calcDWAFor(QStringLiteral("1"), false, 0), 1);
  EXPECT_EQ(calcDWAFor(QStringLiteral("x"), false, 1), 1);
}

TEST_F(RowComputation, FourJudgesDropTheHighestAndTheLowest) {
  Sheet s;
  s.rows[0] = marks({"4.00", "4.60", "4.20", "5.40"}, {"0.50", "0.50", "0.50", "0.50"}, {});
  Rules r;
  r.check2 = true;
  computeRow(s, 0, r);
  const Row& row = s.rows[0];
  // Four D marks above zero switch the row to averaging the two middle marks.
  EXPECT_TRUE(row.fourJudgeD);
  EXPECT_EQ(row.dScore, QStringLiteral("4.400"));  // (4.60 + 4.20) / 2
  // The spread is 5.40 - 4.00 = 1.40, more than one point, so with check2 on the lowest and the
  // highest cell turn red and the sheet raises its warning.
  EXPECT_EQ(row.dRed, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_TRUE(s.warning);
  // Four equal E marks: the first and the fourth go.
  EXPECT_EQ(row.eStruck, (std::array<bool, 4>{true, false, false, true}));
  // One cell is struck at each end even among equal marks, so two are left for the mean: 10 -
  // (0.50 + 0.50) / 2.
  EXPECT_EQ(row.eScore, QStringLiteral("9.500"));

  // A zero among them leaves two-panel mode: D from the first two cells.
  s.rows[0].D = {"4.00", "0.00", "4.20", "5.40"};
  computeRow(s, 0, Rules{});
  EXPECT_FALSE(s.rows[0].fourJudgeD);
  // This is (4.00 + 0.00) / 2 by the averaging rule of row 0; the third and fourth cells no longer
  // count.
  EXPECT_EQ(s.rows[0].dScore, QStringLiteral("2.000"));
}

// The limit itself is still allowed: 1.30 - 0.30 is 1.00 and leaves the cells alone, while 1.31 -
// 0.30 is 1.01 and marks them.
TEST_F(RowComputation, ASpreadOfMoreThanOnePointIsMarked) {
  struct Case {
    const char* low;
    const char* high;
    bool red;
  } cases[] = {{"0.30", "1.30", false}, {"0.30", "1.31", true}};
  for (const Case& c : cases) {
    Sheet s;
    s.rows[2] =
        marks({}, {QString::fromLatin1(c.low), "0.80", "1.00", QString::fromLatin1(c.high)}, {});
    Rules r;
    r.check2 = true;
    computeRow(s, 2, r);
    EXPECT_EQ(s.rows[2].eRed[0], c.red) << c.high;
    EXPECT_EQ(s.rows[2].eRed[3], c.red) << c.high;
    EXPECT_EQ(s.warning, c.red) << c.high;
    // Without the switch the marks keep their colours.
    computeRow(s, 2, Rules{});
    // The same sheet is computed again, so the colour and the warning left by the first pass must
    // be cleared, not merely left unset.
    EXPECT_FALSE(s.rows[2].eRed[3]);
    EXPECT_FALSE(s.warning);
  }
  // A red cell of another row keeps the warning up.
  Sheet s;
  // The red cell is set by hand in row 2 while only row 4 is computed, so the warning has to take
  // in the cells of the whole sheet.
  s.rows[2].eRed[0] = true;
  s.rows[4] = marks({"4.50", "3.20", "", ""}, {"0.50", "0.60", "", ""}, {"0.30", "0.40", "", ""});
  Rules r;
  r.check2 = true;
  computeRow(s, 4, r);
  EXPECT_TRUE(s.warning);
}

TEST_F(RowComputation, ScoresResultAndTotals) {
  Sheet s;
  s.rows[1] =
      marks({"4.50", "4.30", "", ""}, {"0.50", "0.50", "", ""}, {"0.30", "0.40", "", ""}, "0.30");
  computeRow(s, 1, Rules{});
  const Row& row = s.rows[1];
  EXPECT_EQ(row.dScore, QStringLiteral("8.800"));
  EXPECT_EQ(row.eScore, QStringLiteral("9.500"));
  EXPECT_EQ(row.aScore, QStringLiteral("9.650"));
  EXPECT_EQ(row.result, QStringLiteral("27.650"));
  EXPECT_EQ(s.total, QStringLiteral("27.650"));
  EXPECT_EQ(s.penalty, QStringLiteral("0.30"));
  EXPECT_EQ(s.subtotal, QStringLiteral("27.950"));

  // A hidden E deduction lowers the result, not the E score.
  s.rows[1].eDeduction = QStringLiteral("0.10");
  computeRow(s, 1, Rules{});
  EXPECT_EQ(s.rows[1].eScore, QStringLiteral("9.500"));
  EXPECT_EQ(s.rows[1].result, QStringLiteral("27.550"));
  // The sheet's penalty gathers both kinds of deduction: 0.30 + 0.10.
  EXPECT_EQ(s.penalty, QStringLiteral("0.40"));

  // Duets add two A marks; three A marks give them no score and no result.
  Rules duet;
  duet.duetTrio = true;
  computeRow(s, 1, duet);
  // The duet rule does not halve the marks: 10 - (0.30 + 0.40).
  EXPECT_EQ(s.rows[1].aScore, QStringLiteral("9.300"));
  s.rows[1].A = {"0.30", "0.40", "0.50", ""};
  computeRow(s, 1, duet);
  EXPECT_EQ(s.rows[1].aScore, QString());
  // The result has to become empty together with the A score, otherwise the row would go on
  // showing the figure from the previous computation.
  EXPECT_EQ(s.rows[1].result, QString());
  // Three A marks elsewhere: the mean.
  computeRow(s, 1, Rules{});
  // The same three marks now give 10 - (0.30 + 0.40 + 0.50) / 3.
  EXPECT_EQ(s.rows[1].aScore, QStringLiteral("9.600"));
}

TEST_F(RowComputation, MissingBrigadeOrZeroMarks) {
  Sheet s;
  s.rows[3] = marks({"4.50", "4.30", "", ""}, {"0.50", "", "", ""}, {"0.30", "0.40", "", ""});
  computeRow(s, 3, Rules{});
  // A single E mark is not enough for a score, and without an E score there is no result even
  // though D and A are complete.
  EXPECT_EQ(s.rows[3].eScore, QString());
  EXPECT_EQ(s.rows[3].result, QString());
  // Two typed zeros: 10 less the zero mark, shown as 10.000.
  s.rows[3].E = {"0.00", "0.00", "", ""};
  computeRow(s, 3, Rules{});
  EXPECT_EQ(s.rows[3].eScore, QStringLiteral("10.000"));
  // The two zeros do count as marks: 8.80 + 10.00 + 9.65. The tiny amount that kZeroMark takes off
  // disappears in rounding to three decimals.
  EXPECT_EQ(s.rows[3].result, QStringLiteral("28.450"));
}

// The marks are typed with a point, but the computed scores come out with the locale's comma. The
// totals are built from such scores, so reading them back must follow the same locale or the
// fractions would be lost.
TEST(RowComputationLocale, CommaScoresStillAddUp) {
  const QLocale old;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Sheet s;
  s.rows[0] = marks({"4.50", "4.30", "", ""}, {"0.50", "0.50", "", ""}, {"0.30", "0.40", "", ""});
  s.rows[1] = s.rows[0];
  computeAll(s, Rules{});
  // The default is restored by hand because this test runs without the fixture. The sheet already
  // holds finished texts, so the checks below do not depend on it.
  QLocale::setDefault(old);
  EXPECT_EQ(s.rows[0].dScore, QStringLiteral("4,400"));
  // 4.4 + 9.5 + 9.65 and 8.8 + 9.5 + 9.65.
  EXPECT_EQ(s.total, QStringLiteral("51,500"));
}

// In the first row the tip follows the score: the same marks 4.50 and 4.30 are explained as a mean
// when the score is 4.400 and as a sum when it is 8.800. Under the men's rule the tip is a sum
// either way. Empty cells are left out of the formula, struck marks too, and a missing score gives
// no tip.
TEST(FormulaTips, FormulasUseTheMarksTexts) {
  Rules women;
  Rules man;
  man.man = true;
  Rules duet;
  duet.duetTrio = true;
  struct Case {
    char kind;
    int row;
    Row cells;
    QString score;
    Rules rules;
    const char* tip;
  } cases[] = {
      {'D', 2, marks({"4.50", "3.20", "", ""}, {}, {}), "7.700", women, "4.50+3.20"},
      {'D', 0, marks({"4.50", "4.30", "", ""}, {}, {}), "4.400", women, "(4.50+4.30)/2"},
      {'D', 0, marks({"4.50", "4.30", "", ""}, {}, {}), "8.800", women, "4.50+4.30"},
      {'D', 0, marks({"4.50", "4.30", "", ""}, {}, {}), "4.400", man, "4.50+4.30"},
      {'E', 0, marks({}, {"0.40", "", "0.50", ""}, {}), "9.550", women, "10 - (0.40+0.50)/2"},
      {'E', 0, marks({}, {"0.40", "0.30", "0.50", ""}, {}), "9.600", women,
       "10 - (0.40+0.30+0.50)/3"},
      {'A', 0, marks({}, {}, {"0.30", "0.30", "0.30", "0.30"}), "9.700", women,
       "10 - (0.30+0.30)/2"},
      {'A', 0, marks({}, {}, {"0.30", "0.40", "", ""}), "9.300", duet, "10 - (0.30+0.40)"},
      {'A', 0, marks({}, {}, {"0.30", "0.40", "0.20", ""}), "9.700", man, ""},
      {'E', 0, marks({}, {"0.40", "", "", ""}, {}), "", women, ""},
  };
  // The score text is put in by hand, so the tip is tested apart from computeRow.
  for (Case& c : cases) {
    (c.kind == 'D' ? c.cells.dScore : c.kind == 'E' ? c.cells.eScore : c.cells.aScore) = c.score;
    EXPECT_EQ(formulaTip(c.kind, c.row, c.cells, c.rules), QString::fromLatin1(c.tip))
        << c.kind << c.row << " " << c.tip;
  }
  // Four D marks in the first row: the two middle ones, in cell order.
  Row four = marks({"4.00", "4.20", "5.40", "4.60"}, {}, {});
  four.fourJudgeD = true;
  four.dScore = QStringLiteral("4.400");
  EXPECT_EQ(formulaTip('D', 0, four, women), QStringLiteral("(4.20+4.60)/2"));
  // The score text stays at 4.400 although these marks average 4.50: in four-judge mode the tip
  // takes its numbers from the cells. With 4.00 and 5.40 dropped, 4.40 and 4.60 remain.
  four.D = {"4.40", "4.00", "5.40", "4.60"};
  EXPECT_EQ(formulaTip('D', 0, four, women), QStringLiteral("(4.40+4.60)/2"));
}

// ---------------------------------------------------------------- places

namespace {

// An empty value stands for an entry that has not been judged, which is not the same as a result
// of zero.
std::vector<Ranked> results(std::initializer_list<std::optional<double>> r) {
  std::vector<Ranked> v;
  for (const auto& x : r) v.push_back(Ranked{x});
  return v;
}

// placeWalk answers in the order of its input, not in order of rank, so each expected list lines
// up with the results passed in.
std::vector<std::optional<int>> placesOf(const std::vector<Place>& p) {
  std::vector<std::optional<int>> v;
  for (const Place& x : p) v.push_back(x.value);
  return v;
}

using P = std::vector<std::optional<int>>;

}  // namespace

// After three entries share second place, the next one is third by default. With skipPos it is
// fifth, because four entries are ahead of it.
TEST(Places, BothTieRules) {
  const auto e = results({20, 19, 19, 19, 18});
  EXPECT_EQ(placesOf(placeWalk(e, PlaceRules{}, false)), (P{1, 2, 2, 2, 3}));
  PlaceRules skip;
  skip.skipPos = true;
  EXPECT_EQ(placesOf(placeWalk(e, skip, false)), (P{1, 2, 2, 2, 5}));
  // Order of the input does not matter.
  EXPECT_EQ(placesOf(placeWalk(results({18, 19, 20, 19, 19}), skip, false)), (P{5, 2, 1, 2, 2}));
}

TEST(Places, OutOfCompetitionEntriesAreRankedApartUnderEveryRule) {
  for (bool ead : {false, true}) {
    auto e = results({20, 19.5, 19, 19.5});
    e[1].outOfCompetition = e[3].outOfCompetition = true;
    PlaceRules r;
    r.checkEAD = ead;
    // Places out of competition have 1000 added and are counted on their own: the two at 19.5
    // share 1001, and the 19 is second behind the 20 as if they were absent.
    EXPECT_EQ(placesOf(placeWalk(e, r, false)), (P{1, 1001, 2, 1001})) << ead;
  }
}

TEST(Places, EqualTotalsUnderTheEadRule) {
  PlaceRules r;
  r.checkEAD = true;
  std::vector<Ranked> e(4);
  // The columns are total, E, A and D, in the order of the Ranked members. Each line adds up to
  // 25, so only the parts can separate the entries.
  const double v[4][4] = {
      {25, 9.0, 9.5, 6.5}, {25, 9.1, 9.0, 6.9}, {25, 9.1, 9.2, 6.7}, {25, 9.1, 9.2, 6.7}};
  for (int i = 0; i < 4; ++i) e[size_t(i)] = Ranked{v[i][0], v[i][1], v[i][2], v[i][3]};
  // Higher E first, then A; all four equal share.
  EXPECT_EQ(placesOf(placeWalk(e, r, false)), (P{3, 2, 1, 1}));
  // The total is left at 25 on purpose, so that D alone breaks the last tie.
  e[3].d = 6.8;  // then D decides
  EXPECT_EQ(placesOf(placeWalk(e, r, false)), (P{4, 3, 2, 1}));
  // Without the rule they all share the first place.
  EXPECT_EQ(placesOf(placeWalk(e, PlaceRules{}, false)), (P{1, 1, 1, 1}));
}

// The touch flag tells whether the stored place is to be changed. Zero and negative results are
// touched without a value, which clears the place, while an entry without a result is left as it
// is. None of them takes a rank from the 17.
TEST(Places, ZeroLosesThePlaceAndNullKeepsIt) {
  const auto p = placeWalk(results({0, std::nullopt, 17, -1}), PlaceRules{}, false);
  EXPECT_TRUE(p[0].touch);
  EXPECT_FALSE(p[0].value);
  EXPECT_FALSE(p[1].touch);
  EXPECT_EQ(p[2].value, 1);
  EXPECT_TRUE(p[3].touch);
  EXPECT_FALSE(p[3].value);
}

// The last argument chooses slot ranking. With it, equal slot results of 13 are ordered by the
// all-around total, so 52 beats 50 and the two at 52 still share. Without it the three are simply
// equal.
TEST(Places, ArtisticSlotTiesNeedEqualAllAround) {
  PlaceRules r;
  r.artistic = true;
  std::vector<Ranked> e = results({13, 13, 13});
  e[0].allAround = 50;
  e[1].allAround = 52;
  e[2].allAround = 52;
  EXPECT_EQ(placesOf(placeWalk(e, r, true)), (P{2, 1, 1}));
  EXPECT_EQ(placesOf(placeWalk(e, r, false)), (P{1, 1, 1}));
}

// The picture number grows with the place: place 1 gives 3 and place 3 gives 5, and with the first
// flag set place 2 gives 8 and no place gives 6. When the second flag is false, place 1 gives
// plain 10 or 11 instead.
TEST(Places, ListPictures) {
  EXPECT_EQ(listPicture(false, true, false, QStringLiteral("1")), 3);
  EXPECT_EQ(listPicture(false, true, false, QStringLiteral("3")), 5);
  EXPECT_EQ(listPicture(false, true, false, QStringLiteral("ВК")), 1);
  EXPECT_EQ(listPicture(true, true, false, QStringLiteral("2")), 8);
  EXPECT_EQ(listPicture(true, true, false, QString()), 6);
  EXPECT_EQ(listPicture(false, true, true, QStringLiteral("1")), 43);
  EXPECT_EQ(listPicture(false, false, false, QStringLiteral("1")), 10);
  EXPECT_EQ(listPicture(true, false, false, QStringLiteral("1")), 11);
}

// ---------------------------------------------------------------- the database

namespace {

// One event with a qualification and a final group, and a fitness test.
struct Competition : CLocale {
  // Members are initialised in the order they are declared, and each node is made from one above
  // it, so these lines cannot be reordered freely.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  support::Node qual = day.group(QStringLiteral("Квалификация"));
  support::Node fin = day.group(QStringLiteral("Финал"));
  support::Node ofp = day.group(QStringLiteral("ОФП"), Sport::Fitness);
  support::Node qualFlow = qual.flow(QStringLiteral("Поток 1"));
  support::Node finFlow = fin.flow(QStringLiteral("Поток 1"));
  support::Node ofpFlow = ofp.flow(QStringLiteral("Поток 1"));
  // The order counts: tests reach the coach field as element 3.
  data::FieldValues anna{{"GIRL_DOB", QStringLiteral("2010")},
                         {"GIRL_CITY", QStringLiteral("Вельск")},
                         {"GIRL_TEAM", QStringLiteral("ДЮСШ")},
                         {"GIRL_COACH", QStringLiteral("Петрова")}};

  data::Database& db() { return b.database(); }
  data::Row girl(const support::Node& n) { return b.row(data::Table::GIRLS, n.key); }
  // Gives no row while nothing has been saved for the entry; the sheet is tied to it by the parent
  // key.
  std::optional<data::Row> res(const support::Node& n) {
    return db().first(data::Table::RES, data::Where::eq(fld::RES_PARENT, n.key));
  }
  // A sheet with row 2 computed: 27.650.
  Sheet judged() {
    Sheet s;
    s.rows[1] =
        marks({"4.50", "4.30", "", ""}, {"0.50", "0.50", "", ""}, {"0.30", "0.40", "", ""}, "0.30");
    computeAll(s, Rules{});
    return s;
  }
};

}  // namespace

TEST_F(Competition, SaveWritesMarksScoresAndTotals) {
  const auto a = qualFlow.girl(QStringLiteral("Анна"), 1, anna);
  Sheet s = judged();
  // Typed after the sheet was computed, so row 0 has marks but no scores. Two spellings of zero
  // must be stored as the same value.
  s.rows[0].E[0] = QStringLiteral("0.00");
  s.rows[0].E[1] = QStringLiteral("0");
  const auto r = saveSheet(db(), s, a.key, false);
  EXPECT_EQ(r.written, QStringList{a.key});
  const auto row = res(a);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(fld::RES_PARENT), a.key);
  EXPECT_DOUBLE_EQ(row->real(fld::RES_V2D1), 4.5);
  EXPECT_DOUBLE_EQ(row->real(fld::RES_V2A2), 0.4);
  EXPECT_DOUBLE_EQ(row->real(fld::RES_V1E1), data::kZeroMark);
  EXPECT_DOUBLE_EQ(row->real(fld::RES_V1E2), data::kZeroMark);
  EXPECT_DOUBLE_EQ(row->real(fld::RES_V1E3), 0.0);  // empty cell
  EXPECT_DOUBLE_EQ(row->real(fld::RES_PV2K), 0.3);
  EXPECT_NEAR(row->real(fld::RES_TV2A), 9.65, 1e-9);
  const data::Row g = girl(a);
  EXPECT_NEAR(g.real(fld::GIRL_RESULT), 27.65, 1e-9);
  // Sheet rows count from 0 and database slots from 1, so row 1 lands in the V2 fields.
  EXPECT_NEAR(g.real(fld::GIRL_RESULT_V2), 27.65, 1e-9);
  EXPECT_NEAR(g.real(fld::GIRL_TOTAL_D_V2), 8.8, 1e-5);
  EXPECT_NEAR(g.real(fld::GIRL_TOTAL_E), 9.5, 1e-5);
  EXPECT_NEAR(g.real(fld::GIRL_SUBRESULT), 27.95, 1e-9);
  EXPECT_NEAR(g.real(fld::GIRL_PENALTY), 0.3, 1e-9);
  EXPECT_EQ(g.integer(fld::GIRL_POS), 1);
  EXPECT_EQ(g.integer(fld::GIRL_POS_V2), 1);
  // Slot 1 has no result, so the save must not rank the entry there.
  EXPECT_TRUE(g.isNull(fld::GIRL_POS_V1));

  // A later save updates the same row; a text that is no mark keeps the mark.
  s.rows[1].D[0] = QStringLiteral("abc");
  saveSheet(db(), s, a.key, false);
  EXPECT_EQ(db().count(data::Table::RES, data::Where::eq(fld::RES_PARENT, a.key)), 1);
  EXPECT_DOUBLE_EQ(res(a)->real(fld::RES_V2D1), 4.5);
}

TEST_F(Competition, SamePersonGetsTheMarksInGroupsOfTheSameDiscipline) {
  const auto a = qualFlow.girl(QStringLiteral("Анна"), 1, anna);
  auto other = anna;
  other.emplace_back("GIRL_NAME", QStringLiteral("АННА"));  // letter case ignored
  other[3].second = QVariant();                             // Null coach matches any coach
  const auto inFinal = finFlow.girl(QStringLiteral("АННА"), 1, other);
  // The identity is the same here but the discipline is not, so this entry must stay without
  // marks.
  const auto inOfp = ofpFlow.girl(QStringLiteral("Анна"), 1, anna);
  auto emptyCoach = anna;
  emptyCoach[3].second = QStringLiteral("");  // the empty text matches only itself
  const auto stranger = finFlow.girl(QStringLiteral("Анна"), 2, emptyCoach);
  // Her 30.0 beats the copied 27.65, which proves that the final is ranked on its own and does not
  // take over the place from the qualification.
  const auto rival = finFlow.girl(QStringLiteral("Вера"), 3, {{"GIRL_RESULT", 30.0}});

  const auto r = saveSheet(db(), judged(), a.key, false);
  EXPECT_EQ(r.written, (QStringList{a.key, inFinal.key}));
  EXPECT_EQ(r.groups, (QStringList{qual.key, fin.key}));
  EXPECT_NEAR(girl(inFinal).real(fld::GIRL_RESULT), 27.65, 1e-9);
  EXPECT_TRUE(res(inFinal));
  EXPECT_FALSE(res(inOfp));
  EXPECT_TRUE(girl(inOfp).isNull(fld::GIRL_RESULT));
  EXPECT_FALSE(res(stranger));
  // Both groups were ranked.
  EXPECT_EQ(girl(a).integer(fld::GIRL_POS), 1);
  EXPECT_EQ(girl(inFinal).integer(fld::GIRL_POS), 2);
  EXPECT_EQ(girl(rival).integer(fld::GIRL_POS), 1);

  // Only this entry when the switch says so.
  Sheet s = judged();
  s.rows[1].penalty = QStringLiteral("0.50");
  computeAll(s, Rules{});
  saveSheet(db(), s, a.key, true);
  // The subtotal 27.95 less the new penalty of 0.50; the entry in the final keeps the result of
  // the first save.
  EXPECT_NEAR(girl(a).real(fld::GIRL_RESULT), 27.45, 1e-9);
  EXPECT_NEAR(girl(inFinal).real(fld::GIRL_RESULT), 27.65, 1e-9);
  EXPECT_EQ(samePersonCount(db(), a.key), 3);  // the fitness test entry too
}

// Read as a pattern, a name with these characters could match others or fail to match itself. The
// two entries in the final share the other identity fields, so the name alone separates them.
TEST_F(Competition, PatternCharactersInANameMatchOnlyThatName) {
  const auto a = qualFlow.girl(QStringLiteral("Ан*?#[а"), 1, anna);
  const auto b2 = finFlow.girl(QStringLiteral("Анна"), 1, anna);
  const auto c = finFlow.girl(QStringLiteral("Ан*?#[а"), 2, anna);
  const auto r = saveSheet(db(), judged(), a.key, false);
  EXPECT_EQ(r.written, (QStringList{a.key, c.key}));
  EXPECT_FALSE(res(b2));
}

TEST_F(Competition, EmptyIdentityFieldsBecomeEmptyTextsOnSave) {
  const auto a = qualFlow.girl(QStringLiteral("Анна"), 1);
  EXPECT_TRUE(girl(a).isNull(fld::GIRL_COACH));
  saveSheet(db(), judged(), a.key, false);
  // The null check is needed beside the text check, because Qt treats a null QString and an empty
  // one as equal.
  EXPECT_FALSE(girl(a).isNull(fld::GIRL_COACH));
  EXPECT_EQ(girl(a).text(fld::GIRL_COACH), QString());
}

// The entry the panel loaded is written even when the lookup by its values
// misses it (a fold gone wrong while the program runs), and a save with no
// entry to write fails instead of storing nothing in silence.
TEST_F(Competition, TheLoadedEntryIsWrittenOrTheSaveFails) {
  const auto a = qualFlow.girl(QStringLiteral("Анна"), 1, anna);
  // Only the folded name is changed, so the search by values misses the entry while its key still
  // leads to it.
  db().exec(QStringLiteral("UPDATE GIRLS SET GIRL_NAME_FOLD = 'другая' WHERE GIRL_KEY = '%1'")
                .arg(a.key));
  const auto r = saveSheet(db(), judged(), a.key, false);
  EXPECT_EQ(r.written, QStringList{a.key});
  EXPECT_TRUE(res(a));
  EXPECT_NEAR(girl(a).real(fld::GIRL_RESULT), 27.65, 1e-9);
  // An unknown key must throw with either setting of the switch.
  EXPECT_THROW(saveSheet(db(), judged(), QStringLiteral("404G"), false), data::DbError);
  EXPECT_THROW(saveSheet(db(), judged(), QStringLiteral("404G"), true), data::DbError);
}

// A save writes only the fields whose stored value differs: a changed mark
// still reaches both entries' scores and totals, and a value changed behind
// the panel's back is put right though the panel did not change it.
TEST_F(Competition, ASaveWritesWhatDiffersFromWhatIsStored) {
  const auto a = qualFlow.girl(QStringLiteral("Анна"), 1, anna);
  const auto inFinal = finFlow.girl(QStringLiteral("Анна"), 1, anna);
  saveSheet(db(), judged(), a.key, false);
  // Neither a text in a mark field nor a null score equals what the sheet holds, so a comparison
  // by value must find both and write them again.
  db().update(data::Table::RES, res(a)->id(),
              {{"RES_V2D1", QStringLiteral("x")}, {"RES_TV2A", QVariant()}});
  db().update(data::Table::GIRLS, inFinal.id, {{"GIRL_TOTAL_A", 1.0}});

  Sheet s = judged();
  s.rows[1].E[1] = QStringLiteral("0.70");  // E 10 - (0.50 + 0.70) / 2 = 9.40
  computeAll(s, Rules{});
  const auto r = saveSheet(db(), s, a.key, false);
  EXPECT_EQ(r.written, (QStringList{a.key, inFinal.key}));
  // Both entries must end up the same, although the damaged fields were spread between them.
  for (const support::Node& n : {a, inFinal}) {
    SCOPED_TRACE(n.key.toStdString());
    const auto m = res(n);
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->real(fld::RES_V2E2), 0.7);
    EXPECT_DOUBLE_EQ(m->real(fld::RES_V2E1), 0.5);
    EXPECT_DOUBLE_EQ(m->real(fld::RES_V2D1), 4.5);
    EXPECT_NEAR(m->real(fld::RES_TV2E), 9.4, 1e-9);
    EXPECT_NEAR(m->real(fld::RES_TV2A), 9.65, 1e-9);
    const data::Row g = girl(n);
    EXPECT_NEAR(g.real(fld::GIRL_TOTAL_E), 9.4, 1e-5);
    EXPECT_NEAR(g.real(fld::GIRL_TOTAL_E_V2), 9.4, 1e-5);
    EXPECT_NEAR(g.real(fld::GIRL_TOTAL_A), 9.65, 1e-5);
    EXPECT_NEAR(g.real(fld::GIRL_RESULT), 27.55, 1e-9);     // 9.40 + 8.80 + 9.65 - 0.30
    EXPECT_NEAR(g.real(fld::GIRL_SUBRESULT), 27.85, 1e-9);  // 8.80 + 9.40 + 9.65
    EXPECT_NEAR(g.real(fld::GIRL_PENALTY), 0.3, 1e-9);
    EXPECT_EQ(g.integer(fld::GIRL_POS), 1);
  }
}

TEST_F(Competition, AFailedSaveStoresNothing) {
  const auto a = qualFlow.girl(QStringLiteral("Анна"), 1, anna);
  const auto inFinal = finFlow.girl(QStringLiteral("Анна"), 1, anna);
  // The trigger refuses the second entry, so the save fails when it has already begun with the
  // first one. Only undoing the whole save can leave the tables as they were.
  db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GIRL_RESULT ON GIRLS "
                           "WHEN NEW.GIRL_KEY = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(inFinal.key));
  const auto before = support::snapshot(db(), data::Table::GIRLS);
  EXPECT_THROW(saveSheet(db(), judged(), a.key, false), data::DbError);
  // Not even the first entry's sheet may remain.
  EXPECT_EQ(db().count(data::Table::RES), 0);
  EXPECT_EQ(support::describeDiff(db(), data::Table::GIRLS, before,
                                  support::snapshot(db(), data::Table::GIRLS)),
            QString());
}

TEST_F(Competition, PlacesOfAWholeGroupAcrossFlows) {
  const auto flow2 = qual.flow(QStringLiteral("Поток 2"));
  const auto a = qualFlow.girl(QStringLiteral("А"), 1, {{"GIRL_RESULT", 20.0}});
  const auto b1 = qualFlow.girl(QStringLiteral("Б"), 2, {{"GIRL_RESULT", 19.0}});
  const auto c = flow2.girl(QStringLiteral("В"), 3, {{"GIRL_RESULT", 19.0}});
  const auto d = flow2.girl(QStringLiteral("Г"), 4, {{"GIRL_RESULT", 0.0}, {"GIRL_POS", 4}});
  const auto e = flow2.girl(QStringLiteral("Д"), 5, {{"GIRL_POS", 7}});  // never judged
  const auto vk =
      flow2.girl(QStringLiteral("Е"), 6, {{"GIRL_RESULT", 25.0}, {"GIRL_ART_VK", true}});
  // Skipping places is an option of the event, so it is changed there, before the places are
  // worked out.
  db().update(data::Table::EVENTS, ev.id, {{"EVENT_SKIP_POS", true}});
  const auto f = qualFlow.girl(QStringLiteral("Ж"), 7, {{"GIRL_RESULT", 18.0}});
  ASSERT_TRUE(calcPosition(db(), qual.key));
  EXPECT_EQ(girl(a).integer(fld::GIRL_POS), 1);
  EXPECT_EQ(girl(b1).integer(fld::GIRL_POS), 2);
  EXPECT_EQ(girl(c).integer(fld::GIRL_POS), 2);
  // A result of zero clears the old place 4, while the entry that was never judged keeps its 7.
  EXPECT_TRUE(girl(d).isNull(fld::GIRL_POS));
  EXPECT_EQ(girl(e).integer(fld::GIRL_POS), 7);
  EXPECT_EQ(girl(vk).integer(fld::GIRL_POS), 1001);
  // Three entries of the competition are ahead, a tie among them, so 18.0 is fourth. The 25.0 out
  // of competition does not push anyone down.
  EXPECT_EQ(girl(f).integer(fld::GIRL_POS), 4);
  EXPECT_EQ(placeText(1001), QStringLiteral("ВК"));
  EXPECT_FALSE(calcPosition(db(), QStringLiteral("404F")));
}

// Slots run from 1 to 7 and judges from 1 to 4 in the field names. slotField starts from the name
// of the first slot and changes its number, so it needs a V1 field as its base.
TEST(Store, FieldNamesOfEverySlotAndJudge) {
  EXPECT_EQ(markField(1, 'D', 1), QStringLiteral("RES_V1D1"));
  EXPECT_EQ(markField(7, 'A', 4), QStringLiteral("RES_V7A4"));
  EXPECT_EQ(scoreField(3, 'E'), QStringLiteral("RES_TV3E"));
  EXPECT_EQ(deductionField(7, 'K'), QStringLiteral("RES_PV7K"));
  EXPECT_EQ(slotField(fld::GIRL_POS_V1, 7), QStringLiteral("GIRL_POS_V7"));
  EXPECT_EQ(slotField(fld::GIRL_TOTAL_E_V1, 2), QStringLiteral("GIRL_TOTAL_E_V2"));
}
