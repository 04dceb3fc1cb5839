/*
 * Follows artistic marks from typed text to stored places. Text is normalised into cells, compute
 * turns the cells of a sheet into scores, formulas, struck marks and a total, and saveSheet writes
 * them to the entry's rows and ranks its group. The scoring model runs through it all: FIG has one
 * D and up to four E marks, the simplified model two D and three E marks, so the same column can
 * mean different fields. Scores are filled in by compute, so a sheet built or loaded from cells
 * needs that call before its scores are read.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "data/fields.h"
#include "data/records.h"
#include "scoring/artistic/cells.h"
#include "scoring/artistic/keypad.h"
#include "scoring/artistic/sheet.h"
#include "scoring/artistic/store.h"
#include "support/builder.h"

using namespace scoring::artistic;
using support::Sport;

namespace {

// Cells are taken as given, without normalising, so the cases must pass them in their completed
// form.
Row row(std::array<const char*, 6> cells) {
  Row r;
  for (size_t c = 0; c < 6; ++c) r.cells[c] = QString::fromLatin1(cells[c]);
  return r;
}

// One row computed alone on a women's panel.
Row computed(bool fig, std::array<const char*, 6> cells, QString* total = nullptr) {
  // The other three rows stay empty and add nothing, so the sheet's total must equal the score of
  // this row.
  Sheet s = Sheet::empty(false, fig);
  s.rows[0] = row(cells);
  compute(s);
  if (total) *total = s.total;
  return s.rows[0];
}

// Gives one character per column, so ".x..x." means that columns 1 and 4 are struck, which under
// FIG are E1 and E4.
std::string struck(const Row& r) {
  std::string t;
  for (size_t c = 0; c < 6; ++c) t += r.struck[c] ? 'x' : '.';
  return t;
}

}  // namespace

// Without a typed point, the point goes after the first digit: 925 becomes 9.250 and 05 becomes
// 0.500. A bare 10 is the exception and stays ten, while 11 is 1.100 and 100 is 1.000. The number
// of decimals is not uniform, as 10 ends up as 10.00 but 10.5 as 10.500.
TEST(ArtisticCells, TypedMarksAreCompletedToThreeDecimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"0", "0.000"},
      {"00", "0.000"},
      {"0.", "0.000"},
      {"0.0", "0.000"},
      {"0.00", "0.000"},
      {"5", "5.000"},
      {"05", "0.500"},
      {"95", "9.500"},
      {"925", "9.250"},
      {"9255", "9.255"},
      {"9.5", "9.500"},
      {"9.25", "9.250"},
      {"10", "10.00"},
      {"10.", "10.00"},
      {"10.0", "10.00"},
      {"11", "1.100"},
      {"100", "1.000"},
      {"10.5", "10.500"},
      {"12.", "12.000"},
      {"15.0", "15.000"},
      {"12.25", "12.25"},
      {".5", ".5"},
      {"5.", "5."},
      // Mended: no second point, and a lone point is no mark.
      {"05.5", "05.50"},
      {"123.5", "123.5"},
      {".", ""},
  };
  for (const auto& [typed, shown] : cases)
    EXPECT_EQ(normalise(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
}

TEST(ArtisticCells, KeypadScoresAreCompletedToTwoDecimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5.00"},     {"95", "9.50"},   {"0", "0.00"},     {"10", "10.00"},  {"13.45", "13.45"},
      {"1345", "1.345"}, {"13.", "13.00"}, {"13.5", "13.50"}, {"9.25", "9.25"}, {"9.005", "9.005"},
  };
  for (const auto& [typed, shown] : cases)
    EXPECT_EQ(normalise(QString::fromLatin1(typed), 2), QString::fromLatin1(shown)) << typed;
}

// The second argument is the text already in the cell. A separator becomes a point only if that
// text has none yet; a refused key gives an empty result, while digits pass in either case.
TEST(ArtisticCells, KeysTurnSeparatorsIntoOnePoint) {
  EXPECT_EQ(filterKey(QLatin1Char(','), QStringLiteral("9")), QChar(u'.'));
  EXPECT_EQ(filterKey(QLatin1Char('?'), QStringLiteral("9")), QChar(u'.'));
  EXPECT_EQ(filterKey(QLatin1Char('/'), QStringLiteral("9")), QChar(u'.'));
  EXPECT_FALSE(filterKey(QLatin1Char(','), QStringLiteral("9.5")));
  EXPECT_FALSE(filterKey(QLatin1Char('a'), QString()));
  EXPECT_FALSE(filterKey(QLatin1Char('-'), QString()));
  EXPECT_EQ(filterKey(QLatin1Char('7'), QStringLiteral("9.5")), QChar(u'7'));
}

TEST(ArtisticCells, CellsMapToTheirFieldsUnderEachModel) {
  // Men's cell 13 (slot 3, column 1), women's 65 (slot 4, column 5), men's 34.
  EXPECT_EQ(slotOfCell(13), 3);
  // Men's cells start at 0 and women's at 42, six to a slot: 65 - 42 = 23 = 3 x 6 + 5, hence slot
  // 4, column 5. Cell 36 lies between the two blocks and gives slot 0.
  EXPECT_EQ(slotOfCell(65), 4);
  EXPECT_EQ(slotOfCell(34), 6);
  EXPECT_EQ(slotOfCell(36), 0);
  // Column 1 is the second D mark under the simplified model but E1 under FIG, which shifts the E
  // marks by one: column 4 is E3 or E4. Column 5 is the penalty.
  EXPECT_EQ(resField(3, 1, false), QStringLiteral("RES_V3D2"));
  EXPECT_EQ(resField(3, 1, true), QStringLiteral("RES_V3E1"));
  EXPECT_EQ(resField(4, 5, false), QStringLiteral("RES_PV4D"));
  EXPECT_EQ(resField(6, 4, true), QStringLiteral("RES_V6E4"));
  EXPECT_EQ(resField(6, 4, false), QStringLiteral("RES_V6E3"));
  EXPECT_EQ(resField(1, 0, true), QStringLiteral("RES_V1D1"));
  // Scores 0 to 5 are men's and give 6 times their number; 8 to 11 are women's and start from 42,
  // so 10 gives 42 + 2 x 6 = 54. Other numbers give 0, the same as score 0, so the result alone
  // does not show that a number was out of range.
  const std::pair<int, int> scoreToBase[] = {{0, 0},  {1, 6},   {5, 30},  {6, 0},  {7, 0},
                                             {8, 42}, {10, 54}, {11, 60}, {12, 0}, {-1, 0}};
  for (const auto& [score, base] : scoreToBase) EXPECT_EQ(baseOfScore(score), base) << score;
  EXPECT_EQ(apparatusName(true, 6), QStringLiteral("Перекладина"));
  EXPECT_EQ(apparatusName(false, 4), QStringLiteral("Вольные упражнения"));
}

TEST(ArtisticCells, StoredAndShownMarks) {
  // An empty cell and a typed zero must stay apart in the database. Empty is stored as 0.0 and
  // shown blank again, while a typed zero is stored as kZeroMark and comes back as 0.000.
  EXPECT_EQ(storedValue(QString()), 0.0);
  EXPECT_EQ(storedValue(QStringLiteral("0.000")), data::kZeroMark);
  EXPECT_EQ(storedValue(QStringLiteral("9.500")), 9.5);
  const std::pair<QVariant, const char*> shown[] = {
      {QVariant(), ""},
      {0.0, ""},
      {-1.0, ""},
      {data::kZeroMark, "0.000"},
      {10.0, "10.000"},
      {8.5, "8.500"},
      {0.5, "0.500"},
      {9.1234, "9.123"},
      {QStringLiteral("8,5"), "8.500"},
  };
  for (const auto& [stored, text] : shown)
    EXPECT_EQ(shownMark(stored), QString::fromLatin1(text)) << stored.toString().toStdString();
  EXPECT_EQ(scoreValue(QStringLiteral("54,300")), 54.3);
  EXPECT_EQ(scoreValue(QString()), 0.0);
}

// The score is D plus 10 less the average E deduction, less the penalty. With four E marks the
// highest and lowest are struck first: 0.5 and 0.9 go, 0.65 is the average, and 5.3 + 9.35 =
// 14.65. D must be above zero and at least two E marks given, otherwise score and formula stay
// empty.
TEST(ArtisticComputation, FigModel) {
  struct Case {
    std::array<const char*, 6> cells;
    // The formula differs with the number of E marks: only the four-mark form puts brackets round
    // the part from 10. A penalty of zero is left out of it.
    const char* score;  // empty: no score
    const char* formula;
    const char* struck;
  } cases[] = {
      {{"5.300", "0.500", "0.700", "0.600", "0.900", ""},
       "14.650",
       "5.3+(10-(0.7+0.6)/2)",
       ".x..x."},
      {{"4.000", "1.000", "2.000", "", "", ""}, "12.500", "4+10-(1+2)/2", "......"},
      {{"4.000", "1.000", "2.000", "3.000", "", "0.300"}, "11.700", "4+10-(1+2+3)/3-0.3", "......"},
      // Four equal marks: E1 and E2 drop.
      {{"5.000", "0.500", "0.500", "0.500", "0.500", ""}, "14.500", "5+(10-(0.5+0.5)/2)", ".xx..."},
      // The last of equals is the highest and the lowest.
      {{"5.000", "0.500", "0.900", "0.500", "0.900", ""}, "14.300", "5+(10-(0.5+0.9)/2)", "...xx."},
      {{"5.000", "1.000", "", "", "", ""}, "", "", "......"},
      {{"", "1.000", "2.000", "3.000", "4.000", ""}, "", "", ".x..x."},
      {{"0.000", "1.000", "2.000", "", "", ""}, "", "", "......"},
      // E of 0 or less: no score.
      {{"5.000", "10.00", "10.00", "", "", ""}, "", "", "......"},
      // Mended: the two marks given are averaged wherever they stand.
      {{"4.000", "1.000", "", "3.000", "", ""}, "12.000", "4+10-(1+3)/2", "......"},
      {{"4.000", "", "1.000", "2.000", "3.000", ""}, "12.000", "4+10-(1+2+3)/3", "......"},
      {{"4.000", "1.000", "2.000", "", "", "0.000"}, "12.500", "4+10-(1+2)/2", "......"},
      {{"4.000", "1.000", "2.000", "", "", "0.100"}, "12.400", "4+10-(1+2)/2-0.1", "......"},
      // A penalty larger than the score leaves it negative, still shown.
      {{"0.500", "9.000", "9.000", "", "", "2.000"}, "-0.500", "0.5+10-(9+9)/2-2", "......"},
  };
  for (const Case& c : cases) {
    QString total;
    const Row r = computed(true, c.cells, &total);
    EXPECT_EQ(r.score, QString::fromLatin1(c.score)) << c.cells[0] << " " << c.cells[1];
    EXPECT_EQ(r.formula, QString::fromLatin1(c.formula)) << c.score;
    // Striking does not depend on there being a score: the case without D still has its highest
    // and lowest E marks struck.
    EXPECT_EQ(struck(r), c.struck) << c.score;
    // A row without a score leaves the total at 0.000, not empty.
    EXPECT_EQ(total, QString::fromLatin1(*c.score ? c.score : "0.000"));
  }
}

TEST(ArtisticComputation, SimplifiedModel) {
  struct Case {
    std::array<const char*, 6> cells;
    const char* score;
    const char* formula;
  } cases[] = {
      {{"5.000", "5.400", "1.000", "1.200", "1.100", "0.100"},
       "4.000",
       "(5.000+5.400)/2-(1.000+1.200+1.100)/3-0.100"},
      {{"5.000", "5.400", "1.000", "1.200", "1.100", ""},
       "4.100",
       "(5.000+5.400)/2-(1.000+1.200+1.100)/3"},
      {{"5.000", "5.400", "1.000", "1.200", "1.100", "0.000"},
       "4.100",
       "(5.000+5.400)/2-(1.000+1.200+1.100)/3-0.000"},
      {{"1.000", "1.000", "2.000", "2.000", "2.000", ""},
       "-1.000",
       "(1.000+1.000)/2-(2.000+2.000+2.000)/3"},
      {{"5.000", "", "1.000", "1.200", "1.100", ""}, "", ""},
      {{"5.000", "5.400", "1.000", "1.200", "", "0.100"}, "", ""},
  };
  for (const Case& c : cases) {
    QString total;
    const Row r = computed(false, c.cells, &total);
    EXPECT_EQ(r.score, QString::fromLatin1(c.score)) << c.formula;
    // The formula quotes the cells as they stand, so a penalty of 0.000 appears in it, unlike
    // under FIG.
    EXPECT_EQ(r.formula, QString::fromLatin1(c.formula));
    EXPECT_EQ(struck(r), "......");
    EXPECT_EQ(total, QString::fromLatin1(*c.score ? c.score : "0.000"));
  }
}

TEST(ArtisticComputation, TotalsOfTheSixMensAndTheFourWomensApparatus) {
  Sheet men = Sheet::empty(true, true);
  ASSERT_EQ(men.rows.size(), 6u);
  for (Row& r : men.rows) r = row({"5.300", "0.500", "0.700", "0.600", "0.900", ""});
  // A row without a score is skipped and does not spoil the total of the other five.
  men.rows[2] = row({"4.000", "1.000", "", "", "", ""});  // one E mark: no score
  compute(men);
  EXPECT_EQ(men.rows[5].score, QStringLiteral("14.650"));
  EXPECT_EQ(men.total, QStringLiteral("73.250"));  // 5 x 14.65

  Sheet women = Sheet::empty(false, false);
  ASSERT_EQ(women.rows.size(), 4u);
  for (Row& r : women.rows) r = row({"5.000", "5.400", "1.000", "1.200", "1.100", "0.100"});
  women.rows[3].cells[5] = QStringLiteral("2.100");  // 5.2 - 1.1 - 2.1 = 2
  compute(women);
  // Three rows of 4.000 and the last one of 2.000.
  EXPECT_EQ(women.total, QStringLiteral("14.000"));

  Sheet none = Sheet::empty(true, false);
  compute(none);
  EXPECT_EQ(none.total, QStringLiteral("0.000"));
  for (const Row& r : none.rows) EXPECT_TRUE(r.score.isEmpty() && r.formula.isEmpty());

  // A four-mark row changed to three marks loses its struck marks.
  Sheet s = Sheet::empty(false, true);
  s.rows[0] = row({"5.300", "0.500", "0.700", "0.600", "0.900", ""});
  compute(s);
  // With one E mark gone nothing may be struck any more, so the second compute has to reset the
  // flags left by the first.
  s.rows[0].cells[4].clear();
  compute(s);
  EXPECT_EQ(struck(s.rows[0]), "......");
  EXPECT_EQ(s.rows[0].score, QStringLiteral("14.700"));  // 5.3 + 10 - 1.8/3
}

TEST(ArtisticKeypad, SplitMarksGiveTheTypedScoreBack) {
  // Under FIG each E mark is 9, which leaves 10 - 9 = 1, so D is the score less 1: 12.45. Under
  // the simplified model each E mark is 1, so both D marks are the score plus 1: 14.45.
  const auto fig = splitTotal(13.45f, true);
  EXPECT_EQ(fig, (std::array<QString, 5>{QStringLiteral("12.450"), QStringLiteral("9.000"),
                                         QStringLiteral("9.000"), QStringLiteral("9.000"),
                                         QStringLiteral("9.000")}));
  const auto plain = splitTotal(13.45f, false);
  EXPECT_EQ(plain, (std::array<QString, 5>{QStringLiteral("14.450"), QStringLiteral("14.450"),
                                           QStringLiteral("1.000"), QStringLiteral("1.000"),
                                           QStringLiteral("1.000")}));
  for (bool model : {true, false})
    for (const char* penalty : {"", "0.300"}) {
      const auto m = splitTotal(13.45f, model);
      // The pointers from qPrintable last only until the end of this statement. That is enough,
      // because computed copies the text into the row's strings during the call.
      const Row r = computed(model, {qPrintable(m[0]), qPrintable(m[1]), qPrintable(m[2]),
                                     qPrintable(m[3]), qPrintable(m[4]), penalty});
      // The split knows nothing of a penalty, which is still deducted afterwards: 13.45 - 0.3 =
      // 13.15.
      EXPECT_EQ(r.score, *penalty ? QStringLiteral("13.150") : QStringLiteral("13.450"));
    }
  // A score of 1 or less gives no D under the FIG model.
  const auto low = splitTotal(1.0f, true);
  // 1 - 1 leaves a D of zero, and a FIG row without a D above zero has no score, so such a total
  // is not given back.
  EXPECT_EQ(low[0], QStringLiteral("0.000"));
  EXPECT_TRUE(computed(true, {"0.000", "9.000", "9.000", "9.000", "9.000", ""}).score.isEmpty());
}

namespace {

// An event with a women's FIG qualification and final, and groups judged
// otherwise in which the same gymnast is entered too.
struct ArtisticStore : ::testing::Test {
  // Members are initialised in the order they are declared: the builder has to come first, then
  // the event and the day, since women() already uses day while the groups below are being set up.
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"), {{"EVENT_SKIP_POS", true}});
  support::Node day = ev.day(QStringLiteral("1-й день"));
  support::Node qual = women(QStringLiteral("Квалификация"), true);
  support::Node fin = women(QStringLiteral("Финал"), true);
  support::Node simple = women(QStringLiteral("ДЮСШ"), false);
  // Differs from the qualification in the men's flag alone, as the group above does in the FIG
  // flag, so each tests one condition for sharing marks.
  support::Node men = day.group(QStringLiteral("Мужчины"), Sport::Artistic,
                                {{"FLOW_ART_MAN", true}, {"FLOW_ART_FIG", true}});
  support::Node rhythmic = day.group(QStringLiteral("ХГ"));
  // Women's FIG like the qualification; only the age number sets it apart as the class that is not
  // ranked.
  support::Node teams =
      day.group(QStringLiteral("Команда"), Sport::Artistic,
                {{"FLOW_ART_MAN", false}, {"FLOW_ART_FIG", true}, {"FLOW_ART_AGE_NUMBER", 11}});
  // The birth date must stay first, because a test replaces it by its index to make a near match.
  const data::FieldValues anna{{"GIRL_DOB", QStringLiteral("2010")},
                               {"GIRL_CITY", QStringLiteral("Вельск")},
                               {"GIRL_TEAM", QStringLiteral("Олимп")},
                               {"GIRL_COACH", QStringLiteral("Петрова")}};

  support::Node women(const QString& name, bool fig) {
    return day.group(name, Sport::Artistic, {{"FLOW_ART_MAN", false}, {"FLOW_ART_FIG", fig}});
  }
  support::Node entry(const support::Node& group, const QString& name, int n,
                      const data::FieldValues& more = {}) {
    return group.flow(QStringLiteral("Поток 1")).girl(name, n, more);
  }
  data::Database& db() { return b.database(); }
  data::Row girl(const support::Node& g) { return b.row(data::Table::GIRLS, g.key); }
  // Gives an empty optional while no marks have been stored for the entry, which tests use to show
  // that it was left alone.
  std::optional<data::Row> res(const support::Node& g) {
    return db().first(data::Table::RES, data::Where::eq(fld::RES_PARENT, g.key));
  }
  // A women's FIG sheet: vault 14.650, bars 12.500, total 27.150.
  static Sheet judged(bool fig = true) {
    Sheet s = Sheet::empty(false, fig);
    s.rows[0] = row({"5.300", "0.500", "0.700", "0.600", "0.900", ""});
    // The zero penalty does not change the score, 4 + 10 - 1.5 = 12.5, but it lets the tests see a
    // typed zero being stored.
    s.rows[1] = row({"4.000", "1.000", "2.000", "", "", "0.000"});
    compute(s);
    return s;
  }
};

}  // namespace

TEST_F(ArtisticStore, SaveWritesTheModelsFieldsAndAReloadShowsThemAgain) {
  // The fifth result and the two marks below lie outside a women's FIG sheet. They are set
  // beforehand to show that a save touches only the fields of its own model and apparatus.
  const auto a = entry(qual, QStringLiteral("Анна"), 1, {{"GIRL_RESULT_V5", 7.5}});
  b.marks(a, {{"RES_V1D2", 3.25}, {"RES_V5D1", 6.0}});
  const auto r = saveSheet(db(), judged(), a.key, false);
  EXPECT_EQ(r.written, QStringList{a.key});
  EXPECT_EQ(r.ranked, QStringList{qual.key});
  // The entry already had a row of marks, so the save must update that row instead of adding a
  // second.
  EXPECT_EQ(db().count(data::Table::RES, data::Where::eq(fld::RES_PARENT, a.key)), 1);
  auto m = res(a);
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1D1), 5.3);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1E1), 0.5);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1E4), 0.9);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1D2), 3.25);  // not a FIG field: kept
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V2E3), 0.0);   // empty cell
  EXPECT_DOUBLE_EQ(m->real(fld::RES_PV2D), data::kZeroMark);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V5D1), 6.0);  // no fifth women's apparatus
  const data::Row g = girl(a);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_RESULT), 27.15);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_RESULT_V1), 14.65);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_RESULT_V2), 12.5);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_RESULT_V3), 0.0);
  EXPECT_DOUBLE_EQ(g.real(fld::GIRL_RESULT_V5), 7.5);
  EXPECT_EQ(g.integer(fld::GIRL_POS), 1);

  // The same row under the other model: D2 is its second cell, E4 is kept.
  Sheet plain = Sheet::empty(false, false);
  // The E3 of zero is a real mark here. Were it stored like an empty cell, the reloaded row would
  // have four marks and no score.
  plain.rows[0] = row({"5.000", "5.400", "1.000", "1.200", "0.000", ""});
  compute(plain);
  saveSheet(db(), plain, a.key, true);
  EXPECT_EQ(db().count(data::Table::RES, data::Where::eq(fld::RES_PARENT, a.key)), 1);
  m = res(a);
  // This field held 3.25 through the FIG save and is now overwritten, since the simplified model
  // does own it.
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1D2), 5.4);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1E3), data::kZeroMark);
  EXPECT_DOUBLE_EQ(m->real(fld::RES_V1E4), 0.9);

  // A typed zero survives the reload: the row still has all five marks.
  Sheet back = loadSheet(*m, false, false);
  EXPECT_EQ(back.rows[0].cells,
            (std::array<QString, 6>{QStringLiteral("5.000"), QStringLiteral("5.400"),
                                    QStringLiteral("1.000"), QStringLiteral("1.200"),
                                    QStringLiteral("0.000"), QString()}));
  // The score is worked out anew from the loaded cells.
  compute(back);
  EXPECT_EQ(back.rows[0].score, QStringLiteral("4.467"));  // 5.2 - 2.2/3
  // Read under FIG, the same row mixes both saves: E1 is from the simplified one, and E4 is still
  // that of the first.
  const Sheet fig = loadSheet(*m, false, true);
  EXPECT_EQ(fig.rows[0].cells[1], QStringLiteral("1.000"));  // E1, not D2
  EXPECT_EQ(fig.rows[0].cells[4], QStringLiteral("0.900"));
}

TEST_F(ArtisticStore, TotalsWithADecimalCommaAndEmptyTotals) {
  const auto a = entry(qual, QStringLiteral("Анна"), 1);
  Sheet s = Sheet::empty(false, true);
  // The texts are set by hand and compute is not called, so the save has to read the comma itself.
  s.total = QStringLiteral("54,300");
  s.rows[0].score = QStringLiteral("13,250");
  saveSheet(db(), s, a.key, false);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT), 54.3);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT_V1), 13.25);
  saveSheet(db(), Sheet::empty(false, true), a.key, false);
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT), 0.0);
  // Saving an empty sheet stores a real 0, which is not the same as an entry that was never judged
  // and holds Null.
  EXPECT_FALSE(girl(a).isNull(fld::GIRL_RESULT));
}

TEST_F(ArtisticStore, SamePersonGetsTheMarksOnlyWhereJudgedAlike) {
  const auto a = entry(qual, QStringLiteral("Анна"), 1, anna);
  auto other = anna;
  other[0].second = QVariant();  // a Null birth date matches
  // The name is in capitals here and must still match.
  const auto inFinal = entry(fin, QStringLiteral("АННА"), 1, other);
  const auto rival = entry(fin, QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 30.0}});
  // These three are the same person in full, but the group's model, the men's flag or the sport
  // differs, so they must get no marks.
  const auto inSimple = entry(simple, QStringLiteral("Анна"), 1, anna);
  const auto inMen = entry(men, QStringLiteral("Анна"), 1, anna);
  const auto inRhythmic = entry(rhythmic, QStringLiteral("Анна"), 1, anna);
  auto empty = anna;
  empty[0].second = QString();  // an empty birth date is another person
  const auto stranger = entry(fin, QStringLiteral("Анна"), 3, empty);

  const auto r = saveSheet(db(), judged(), a.key, false);
  // The entry being saved comes first, then the others of the same person; the ranked groups
  // follow the same order.
  EXPECT_EQ(r.written, (QStringList{a.key, inFinal.key}));
  EXPECT_EQ(r.ranked, (QStringList{qual.key, fin.key}));
  EXPECT_TRUE(r.ownRanked);
  EXPECT_DOUBLE_EQ(girl(inFinal).real(fld::GIRL_RESULT), 27.15);
  EXPECT_TRUE(res(inFinal));
  for (const auto& n : {inSimple, inMen, inRhythmic, stranger}) {
    EXPECT_FALSE(res(n)) << n.key.toStdString();
    EXPECT_TRUE(girl(n).isNull(fld::GIRL_RESULT));
  }
  // Both groups ranked.
  EXPECT_EQ(girl(inFinal).integer(fld::GIRL_POS), 2);
  // The rival's 30 stays ahead of the 27.15 that has just been copied into the final.
  EXPECT_EQ(girl(rival).integer(fld::GIRL_POS), 1);

  // Only this entry: the final keeps what it had.
  Sheet s = judged();
  // The penalty takes bars from 12.5 to 12, so the total drops from 27.15 to 26.65. The last
  // argument, now true, keeps the save to this one entry.
  s.rows[1].cells[5] = QStringLiteral("0.500");
  compute(s);
  const auto only = saveSheet(db(), s, a.key, true);
  EXPECT_EQ(only.written, QStringList{a.key});
  EXPECT_DOUBLE_EQ(girl(a).real(fld::GIRL_RESULT), 26.65);
  EXPECT_DOUBLE_EQ(girl(inFinal).real(fld::GIRL_RESULT), 27.15);
}

TEST_F(ArtisticStore, PlacesWithTiesOutOfCompetitionAndTheTeamClass) {
  const auto a = entry(qual, QStringLiteral("Анна"), 1);
  // Exactly the total that judged() gives, to force a tie for first place.
  const auto v = entry(qual, QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 27.15}});
  const auto o = entry(qual, QStringLiteral("Ольга"), 3, {{"GIRL_RESULT", 26.0}});
  const auto guest =
      entry(qual, QStringLiteral("Гостья"), 4, {{"GIRL_RESULT", 40.0}, {"GIRL_ART_VK", true}});
  saveSheet(db(), judged(), a.key, false);
  EXPECT_EQ(girl(a).integer(fld::GIRL_POS), 1);
  EXPECT_EQ(girl(v).integer(fld::GIRL_POS), 1);
  EXPECT_EQ(girl(o).integer(fld::GIRL_POS), 3);  // the shared first place uses up the second
  // The highest result of all does not help an entry out of competition: it gets the fixed place
  // 1001 and pushes nobody down, so the two tied gymnasts are still first.
  EXPECT_EQ(girl(guest).integer(fld::GIRL_POS), 1001);
  EXPECT_EQ(placesOf(girl(guest), false).allAround, QStringLiteral("ВК"));
  const Places p = placesOf(girl(a), false);
  EXPECT_EQ(p.allAround, QStringLiteral("1"));
  ASSERT_EQ(p.apparatus.size(), 4u);
  EXPECT_EQ(p.apparatus[0], QStringLiteral("1"));
  EXPECT_EQ(p.apparatus[2], QString());  // no result on the beam

  // Only 1001 is turned into letters, and 1000 is still shown as a number. Zero, negative and Null
  // places are blank.
  const std::pair<QVariant, const char*> shown[] = {{1001, "ВК"}, {1000, "1000"}, {3, "3"},
                                                    {0, ""},      {-2, ""},       {QVariant(), ""}};
  for (const auto& [stored, text] : shown) EXPECT_EQ(shownPlace(stored), QString::fromUtf8(text));

  // The team class stores the marks but ranks nobody.
  const auto t = entry(teams, QStringLiteral("Анна"), 1, {{"GIRL_POS", 5}});
  entry(teams, QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 10.0}});
  const auto r = saveSheet(db(), judged(), t.key, true);
  EXPECT_TRUE(r.ranked.isEmpty());
  EXPECT_FALSE(r.ownRanked);
  EXPECT_EQ(r.lastGroup, teams.key);  // the group to rank is named, even unranked
  EXPECT_DOUBLE_EQ(girl(t).real(fld::GIRL_RESULT), 27.15);
  EXPECT_EQ(girl(t).integer(fld::GIRL_POS), 5);
}

// Under a comma locale the scores, totals and FIG formula numbers take the
// comma; the simplified formula keeps the cells as typed; what is stored
// is the same number.
TEST_F(ArtisticStore, ScoresAndFormulasTakeTheRegionalSign) {
  // The member old is initialised with the default locale before the constructor body replaces it.
  // The destructor puts it back even when an ASSERT leaves the test early, so later tests do not
  // inherit the comma.
  struct Russian {
    QLocale old;
    Russian() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~Russian() { QLocale::setDefault(old); }
  } russian;
  struct Case {
    bool man, fig;
    std::array<const char*, 6> cells;
    const char *score, *formula;
    double stored;
  } cases[] = {
      {false,
       true,
       {"5.300", "0.500", "0.700", "0.600", "0.900", "0.100"},
       "14,550",
       "5,3+(10-(0,7+0,6)/2)-0,1",
       14.55},
      {true,
       true,
       {"4.000", "1.000", "2.000", "3.000", "", "0.300"},
       "11,700",
       "4+10-(1+2+3)/3-0,3",
       11.7},
      {false,
       false,
       {"5.000", "5.400", "1.000", "1.200", "1.100", "0.100"},
       "4,000",
       "(5.000+5.400)/2-(1.000+1.200+1.100)/3-0.100",
       4.0},
      {true,
       false,
       {"1.000", "1.000", "2.000", "2.000", "2.000", ""},
       "-1,000",
       "(1.000+1.000)/2-(2.000+2.000+2.000)/3",
       -1.0},
  };
  int n = 0;
  for (const Case& c : cases) {
    Sheet s = Sheet::empty(c.man, c.fig);
    // The last row is used because its number differs, 6 for men and 4 for women; this also tests
    // that the result reaches the right apparatus field.
    s.rows.back() = row(c.cells);
    compute(s);
    const Row& r = s.rows.back();
    EXPECT_EQ(r.score, QString::fromLatin1(c.score)) << c.man << c.fig;
    EXPECT_EQ(r.formula, QString::fromLatin1(c.formula)) << c.man << c.fig;
    EXPECT_EQ(s.total, QString::fromLatin1(c.score)) << c.man << c.fig;
    const auto g = c.man ? men : c.fig ? qual : simple;
    // A new name for each case keeps the entries from being taken for the same person.
    ++n;
    const auto e = entry(g, QStringLiteral("Гимнастка %1").arg(n), n);
    saveSheet(db(), s, e.key, true);
    EXPECT_DOUBLE_EQ(girl(e).real(fld::GIRL_RESULT), c.stored) << c.man << c.fig;
    const int last = slotCount(c.man);
    EXPECT_DOUBLE_EQ(girl(e).real(qPrintable(QStringLiteral("GIRL_RESULT_V%1").arg(last))),
                     c.stored);
    // The cells themselves keep the point under this locale; only computed texts take the comma.
    EXPECT_NEAR(res(e)->real(qPrintable(resField(last, 0, c.fig))), cellValue(r.cells[0]), 1e-6);
  }
  Sheet none = Sheet::empty(true, true);
  compute(none);
  // The total of an empty sheet is computed text too, so its zero also takes the comma.
  EXPECT_EQ(none.total, QStringLiteral("0,000"));
}
