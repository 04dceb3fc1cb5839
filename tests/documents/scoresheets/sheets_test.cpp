// The fitness-test and aesthetic group score sheets of the score panel and
// the marks view, filled from the texts the windows show.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "documents/dialogs/frmwait.h"
#include "documents/scoresheets/aesthetic.h"
#include "documents/scoresheets/fitness.h"
#include "documents/scoresheets/frame.h"
#include "office/workbook.h"
#include "support/references.h"

using namespace documents;
using namespace documents::scoresheets;

namespace {

// Fills the fitness sheet and the aesthetic panel and view sheets from snapshots and checks what
// lands in the cells, after a test of the formatting helpers on a bare sheet. fitness() and team()
// build the input, fitnessSheet() and panelSheet() run the fill on a new workbook and hand back
// the recorded steps if asked. The fitness sheet grows to the right with the number of tests; the
// aesthetic panel sheet has a fixed frame of eight brigade rows and thirteen columns. Tests change
// a copy of the snapshot before filling, so each one starts from the same data.
QString S(const char* s) { return QString::fromUtf8(s); }

// Records the steps in order; the range is ignored because no test here compares it.
struct Recorder : ProgressSink {
  std::vector<int> steps;
  void setRange(int) override {}
  void setStep(int k) override { steps.push_back(k); }
};

FitnessSnapshot fitness(int n) {
  FitnessSnapshot s;
  s.heading = S("Иванова Мария, 2012, Тверь\n12.03.2024 ОФП, девочки");
  // Test k goes to column k + 1, after the heading column. The mark is k % 10 and a half, so test
  // 3 has 3.5 and test 15 has 5.5.
  for (int k = 1; k <= n; ++k)
    s.tests.push_back({QStringLiteral("Тест %1").arg(k), QStringLiteral("%1.5").arg(k % 10)});
  // A fixed text with a comma, whatever n is: the sheet has to copy the total and not work it out
  // from the marks.
  s.total = S("17,5");
  s.place = S("2");
  return s;
}

std::unique_ptr<office::Workbook> fitnessSheet(const FitnessSnapshot& s, FitnessProgress mode,
                                               std::vector<int>* steps = nullptr) {
  // The steps differ by mode: the panel's mode reports a fixed five, the view's mode one for each
  // test.
  auto wb = std::make_unique<office::Workbook>();
  Recorder rec;
  Progress p(&rec);
  fillFitnessSheet(wb->activeSheet(), s, mode, p);
  if (steps) *steps = rec.steps;
  return wb;
}

// A team judged in both stages: brigades of four, the highest and lowest
// mark of every brigade struck, results and sums in a comma locale.
AestheticPanelSnapshot team() {
  AestheticPanelSnapshot s;
  s.heading = S("Грация, Тверь\n12.03.2024 Эстетическая гимнастика, 12-13 лет");
  s.stageCaption = S("Этап");
  // Eleven captions for columns 3 to 13; the stage caption and the brigade heading take columns 1
  // and 2.
  s.columnCaptions = {S("1"),     S("2"),     S("3"),     S("4"),     S("Сбавка"), S("Бонус"),
                      S("Итоги"), S("Сумма"), S("Место"), S("Всего"), S("Место")};
  s.stages = {S("ПРЕД"), S("ФИНАЛ")};
  s.brigades = {S(" ТЦ"), S(" АЦ-А"), S(" АЦ-В"), S(" ИСП"),
                S(" ТЦ"), S(" АЦ-А"), S(" АЦ-В"), S(" ИСП")};
  // Rows 0 to 3 are the preliminary brigades and 4 to 7 those of the final, which become sheet
  // rows 4 to 7 and 8 to 11.
  for (int r = 0; r < 8; ++r) {
    auto& row = s.rows[size_t(r)];
    // Four marks for columns 3 to 6, then penalty, bonus and the brigade's result in columns 7, 8
    // and 9. The third mark, 9.0 to 9.7, is the highest and the fourth, 7.900, the lowest, which
    // fits the flags below.
    row.cells = {QStringLiteral("8.%1").arg(r),      S("8.500"),
                 QStringLiteral("9.%1").arg(r),      S("7.900"),
                 r == 3 ? S("0.3") : QString(),      r == 0 ? S("0.1") : QString(),
                 QStringLiteral("8,%1").arg(250 + r)};
    row.struck = {false, false, true, true, false, false};
  }
  s.rows[3].struck[4] = true;  // a struck penalty keeps its strike
  // The position decides the cell: index 2 is the overall total in column 12, index 6 the
  // preliminary artistic value in I5, and indexes 4, 5 and 7 belong to the final.
  s.sums = {S("25,750"), S("1"), S("51,600"), S("1"), S("2"), S("25,850"), S("9,250"), S("9,300")};
  return s;
}

std::unique_ptr<office::Workbook> panelSheet(const AestheticPanelSnapshot& s,
                                             std::vector<int>* steps = nullptr) {
  auto wb = std::make_unique<office::Workbook>();
  Recorder rec;
  Progress p(&rec);
  fillAestheticPanelSheet(wb->activeSheet(), s, p);
  if (steps) *steps = rec.steps;
  return wb;
}

}  // namespace

TEST(Frame, BundlesSetTheirPropertiesAndBlockFormatsUnmerge) {
  office::Workbook wb;
  office::Sheet& s = wb.activeSheet();
  // Merged at the start, because the next two calls are told apart by whether the merge survives
  // them. The order of the calls in this test therefore matters.
  s.range(1, 1, 2, 2).merge();
  blockCentredBold(s.range(1, 1, 2, 2));
  EXPECT_TRUE(s.mergeAt(1, 1)) << "the heading's block format keeps the merge";
  EXPECT_TRUE(s.format(1, 1).font.bold);
  blockCentredWrapped(s.range(1, 1, 2, 2));
  EXPECT_FALSE(s.mergeAt(1, 1));
  EXPECT_TRUE(s.format(2, 2).wrap);
  EXPECT_EQ(s.format(2, 2).vAlign, office::VAlign::Center);
  // Applied over a wrapped and centred block, so it must reset both properties and not just add
  // its own.
  blockBottom(s.range(1, 1, 2, 2));
  EXPECT_FALSE(s.format(2, 2).wrap) << "the later block format stands";
  EXPECT_EQ(s.format(2, 2).vAlign, office::VAlign::Bottom);
  thinGrid(s.range(1, 1, 2, 2));
  EXPECT_EQ(s.format(1, 1).right, office::thinLine()) << "inside vertical line";
  EXPECT_EQ(s.format(2, 2).bottom, office::thinLine());
  // The two fills go to different cells, so that neither covers the other before it is checked.
  shadedFill(s.range(1, 1, 1, 1));
  greyShadedFill(s.range(2, 2, 2, 2));
  EXPECT_EQ(s.format(1, 1).fill, office::themeColor(office::ThemeDark2, -0.0999786370433668));
  EXPECT_EQ(s.format(2, 2).fill, office::themeColor(office::ThemeDark1, -0.249977111117893));
}

TEST(FitnessSheet, ExtentsFollowTheNumberOfTests) {
  const office::Rgb shade = office::themeColor(office::ThemeDark2, kShadedTint);
  // Zero checks that the total and place columns exist without any test, 15 that the table can run
  // well past column J.
  for (int n : {0, 1, 6, 15}) {
    SCOPED_TRACE(n);
    const auto wb = fitnessSheet(fitness(n), FitnessProgress::FiveSteps);
    const office::Sheet& s = wb->activeSheet();
    // The heading column and n tests come first: six tests put the total in column 8 and the place
    // in column 9.
    const int total = n + 2, place = n + 3;
    EXPECT_EQ(s.value(3, 1).text, S("ОФП"));
    EXPECT_EQ(s.value(3, total).text, S("Итого"));
    EXPECT_EQ(s.value(3, place).text, S("Место"));
    ASSERT_EQ(s.merges().size(), 1u);
    // The heading spans the whole table, so its merge has to grow with n as well.
    EXPECT_EQ(s.merges()[0], (office::Rect{1, 1, 2, place}));
    EXPECT_EQ(s.format(3, place).fill, shade);
    // One column past the place must be bare, or the formats would reach further than the table.
    EXPECT_FALSE(s.format(3, place + 1).fill);
    EXPECT_TRUE(s.format(3, place).wrap);
    // The one-decimal format covers the whole row up to the total, while the place stays a plain
    // number.
    for (int c = 1; c <= total; ++c) EXPECT_EQ(s.format(4, c).numberFormat, S("0.0")) << c;
    EXPECT_EQ(s.format(4, place).numberFormat, S("General"));
    EXPECT_EQ(s.format(4, place).right, office::thinLine());
    EXPECT_TRUE(s.format(4, place + 1).right.isNone());
    EXPECT_DOUBLE_EQ(s.rowHeight(4), 30.0);
    EXPECT_DOUBLE_EQ(s.value(4, total).number, 17.5) << "the regional total is a number";
    EXPECT_DOUBLE_EQ(s.value(4, place).number, 2.0);
    ASSERT_EQ(s.pictures().size(), 1u);
    EXPECT_EQ(s.pictures()[0].row, 4);
    EXPECT_EQ(s.pictures()[0].col, 1);
    EXPECT_DOUBLE_EQ(s.pictures()[0].offsetX, 11.4);
    EXPECT_DOUBLE_EQ(s.pictures()[0].offsetY, 2.4);
  }
  const auto wb = fitnessSheet(fitness(15), FitnessProgress::FiveSteps);
  EXPECT_EQ(wb->activeSheet().value(3, 16).text, S("Тест 15")) << "P3";
  EXPECT_EQ(wb->activeSheet().value(3, 17).text, S("Итого")) << "Q3";
}

TEST(FitnessSheet, AnEmptyMarkKeepsItsLinesAndFormat) {
  FitnessSnapshot f = fitness(3);
  // The second test belongs to column 3. The third must still be in column 4, so an empty mark
  // leaves a gap and does not pull the rest to the left.
  f.tests[1].mark.clear();
  const auto wb = fitnessSheet(f, FitnessProgress::FiveSteps);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(s.value(4, 3).type, office::CellValue::Empty);
  EXPECT_EQ(s.format(4, 3).numberFormat, S("0.0"));
  EXPECT_EQ(s.format(4, 3).left, office::thinLine());
  EXPECT_EQ(s.format(4, 3).bottom, office::thinLine());
  EXPECT_DOUBLE_EQ(s.value(4, 4).number, 3.5);
}

TEST(FitnessSheet, PanelStepsFiveTimesTheViewOncePerTest) {
  std::vector<int> steps;
  fitnessSheet(fitness(8), FitnessProgress::FiveSteps, &steps);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  // The vector can be used again because the helper replaces its contents.
  fitnessSheet(fitness(8), FitnessProgress::PerTest, &steps);
  ASSERT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> percent;
  for (int k : steps) percent.push_back(waitPercent(k, 8));
  // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
  // 38.
  EXPECT_EQ(percent, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST(FitnessSheet, SixTestsOfPanelAndViewMatchTheirReferences) {
  EXPECT_TRUE(support::matchesReference(
      support::dumpWorkbook(*fitnessSheet(fitness(6), FitnessProgress::FiveSteps)),
      "documents/scoresheets/references/fitness_panel.txt"));
  // The view's heading has one line instead of two; the table data are the same as for the panel.
  FitnessSnapshot view = fitness(6);
  view.heading = S("Иванова Мария, 2012, Тверь");
  EXPECT_TRUE(support::matchesReference(
      support::dumpWorkbook(*fitnessSheet(view, FitnessProgress::PerTest)),
      "documents/scoresheets/references/fitness_view.txt"));
}

TEST(AestheticPanelSheet, StrikeFollowsThePanelOnMarksPenaltyAndBonusOnly) {
  AestheticPanelSnapshot t = team();
  // Flag index 5 is the bonus, column 8 of the first brigade's row.
  t.rows[0].struck[5] = true;  // bonus of the technical brigade
  const auto wb = panelSheet(t);
  const office::Sheet& s = wb->activeSheet();
  // Each cell of the eight rows is scanned, not just the expected ones, so a strike on a result,
  // sum or place fails the test as well.
  std::vector<std::pair<int, int>> struck;
  for (int r = 4; r <= 11; ++r)
    for (int c = 1; c <= 13; ++c)
      if (s.format(r, c).font.strike) struck.emplace_back(r, c);
  std::vector<std::pair<int, int>> expected;
  for (int r = 4; r <= 11; ++r) {
    expected.emplace_back(r, 5);
    expected.emplace_back(r, 6);
    if (r == 4) expected.emplace_back(4, 8);
    // The penalty of the fourth brigade, struck in team(), lies in row 7, column 7.
    if (r == 7) expected.emplace_back(7, 7);
  }
  // Both lists are compared by row and then column, so the order in which the pairs were added
  // does not matter.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(struck, expected);
}

TEST(AestheticPanelSheet, ValuesMergesAndFormats) {
  const auto wb = panelSheet(team());
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(s.merges().size(), 11u);
  EXPECT_EQ(*s.mergeAt(1, 13), (office::Rect{1, 1, 2, 13}));
  // Looked up at the lower row: the artistic value is shared by the two artistic brigades, rows 5
  // and 6.
  EXPECT_EQ(*s.mergeAt(6, 9), (office::Rect{5, 9, 6, 9}));
  EXPECT_EQ(*s.mergeAt(11, 12), (office::Rect{4, 12, 11, 12}));
  // The second brigade's own result is "8,251", so 9.25 can only have come from the sums.
  EXPECT_DOUBLE_EQ(s.value(5, 9).number, 9.25) << "the artistic value, not the AV-A result";
  EXPECT_EQ(s.format(5, 9).numberFormat, S("0.000"));
  EXPECT_DOUBLE_EQ(s.value(4, 9).number, 8.25);
  EXPECT_DOUBLE_EQ(s.value(4, 12).number, 51.6);
  EXPECT_EQ(s.format(4, 11).numberFormat, S("General")) << "places";
  EXPECT_EQ(s.format(4, 13).numberFormat, S("General"));
  EXPECT_EQ(s.value(5, 2).text, S(" АЦ-А")) << "leading blank kept";
  EXPECT_EQ(s.format(5, 2).hAlign, office::HAlign::Left);
  EXPECT_EQ(s.format(8, 1).hAlign, office::HAlign::Center);
  EXPECT_EQ(s.value(3, 2).text, S("Бригада"));
  // As a value, "1" would turn into a number; a caption has to keep it as text.
  EXPECT_EQ(s.value(3, 3).text, S("1")) << "captions stay texts";
}

TEST(AestheticPanelSheet, AnUnjudgedFinalKeepsItsCellsEmptyAndFormatted) {
  AestheticPanelSnapshot t = team();
  // Resets the four brigades of the final, marks, strikes and results together.
  for (int r = 4; r < 8; ++r) t.rows[size_t(r)] = {};
  t.sums[4] = t.sums[5] = t.sums[7] = QString();
  t.sums[6].clear();  // the preliminary artistic value too: I5 stays empty
  std::vector<int> steps;
  const auto wb = panelSheet(t, &steps);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(s.merges().size(), 11u);
  EXPECT_EQ(s.value(5, 9).type, office::CellValue::Empty);
  // Columns 12 and 13 are left out because the overall total and place are merged from row 4 down
  // through the final and keep their values.
  for (int r = 8; r <= 11; ++r)
    for (int c = 3; c <= 11; ++c) {
      EXPECT_EQ(s.value(r, c).type, office::CellValue::Empty) << r << "," << c;
      EXPECT_EQ(s.format(r, c).left, office::thinLine()) << r << "," << c;
    }
  EXPECT_EQ(s.format(11, 10).numberFormat, S("0.000"));
  // The reference is made from a fresh team(), not from the emptied snapshot above.
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*panelSheet(team())),
                                        "documents/scoresheets/references/aesthetic_panel.txt"));
}

TEST(AestheticViewSheet, StagesWithoutFinalAndItsReference) {
  AestheticViewSnapshot v;
  v.heading = S("Грация, Тверь");
  v.captions = {S("Этап"),  S("ТЦ"),    S("АЦ"),   S("ИСП"),
                S("Сумма"), S("Место"), S("ИТОГ"), S("Место")};
  v.stages = {S("Пред"), S("Финал")};
  // The view leaves a stored "0" empty, and there is no final stage.
  v.values = {S("8,250"), S("9,250"), S("8,250"),  S("25,750"), {}, {},
              {},         {},         S("25,750"), S("1"),      {}, S("1")};
  auto wb = std::make_unique<office::Workbook>();
  Recorder rec;
  Progress p(&rec);
  fillAestheticViewSheet(wb->activeSheet(), v, p);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(rec.steps, (std::vector<int>{1, 2, 3, 4, 5}));
  // The second value, "9,250", goes to the artistic column of the preliminary row.
  EXPECT_DOUBLE_EQ(s.value(4, 3).number, 9.25);
  EXPECT_EQ(s.format(4, 3).numberFormat, S("0.000"));
  // A final that did not take place leaves its place cell empty but formatted.
  EXPECT_EQ(s.value(5, 6).type, office::CellValue::Empty);
  EXPECT_EQ(s.format(5, 6).numberFormat, S("General"));
  // The overall total and place span both stage rows, with or without a final.
  EXPECT_EQ(*s.mergeAt(5, 7), (office::Rect{4, 7, 5, 7}));
  EXPECT_EQ(*s.mergeAt(5, 8), (office::Rect{4, 8, 5, 8}));
  EXPECT_EQ(*s.mergeAt(2, 8), (office::Rect{1, 1, 2, 8}));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/scoresheets/references/aesthetic_view.txt"));
}
