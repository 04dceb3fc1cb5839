// The aerobics and kata score sheets of the score panel and the marks view,
// filled from the texts the windows show.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "documents/scoresheets/aerobics.h"
#include "documents/scoresheets/frame.h"
#include "documents/scoresheets/kata.h"
#include "office/workbook.h"
#include "support/progresssteps.h"
#include "support/references.h"

using namespace documents;
using namespace documents::scoresheets;

namespace {

// Fills score sheets from hand-made snapshots of window texts and checks the resulting cells in
// memory, without opening a window or saving a file. Each test builds a snapshot, passes it with
// its fill function to a shared helper and inspects the active sheet of the returned workbook.
// Single checks pin values, number formats, merges and struck marks, while most tests also compare
// a dump of the whole workbook with a stored reference text. A deliberate layout change therefore
// has to be carried into both the single checks and the reference.
QString S(const char* s) { return QString::fromUtf8(s); }

// Runs one fill function on the active sheet of a new workbook. The recorder lives only inside
// this call, so its steps are copied out before returning when the caller asks for them. The
// caller must keep the returned pointer as long as it uses a reference to the sheet.
template <class Snap, class Fill>
std::unique_ptr<office::Workbook> sheetOf(const Snap& snap, Fill fill,
                                          std::vector<int>* steps = nullptr) {
  auto wb = std::make_unique<office::Workbook>();
  support::ProgressSteps rec;
  Progress p(&rec);
  fill(wb->activeSheet(), snap, p);
  if (steps) *steps = rec.steps;
  return wb;
}

// Scans row by row from cell (1, 1), so expected lists must be sorted by row and then by column.
// Struck cells beyond the given bounds are not reported.
std::vector<std::pair<int, int>> struckCells(const office::Sheet& s, int rows, int cols) {
  std::vector<std::pair<int, int>> out;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (s.format(r, c).font.strike) out.emplace_back(r, c);
  return out;
}

// Six judges per brigade, the two highest and two lowest marks set aside;
// the computed scores in a comma locale.
AerobicsPanelSnapshot aerobicsPanel() {
  AerobicsPanelSnapshot s;
  s.heading = S("Петрова Анна, Тверь\n12.03.2024 Аэробика, ИЖ");
  // The order matters: the corner, three row labels, then the column heads from left to right. The
  // last entry is the group head that spans the four penalty columns.
  s.captions = {S("Бригада"), S(" E"), S(" A"),    S(" D1D2"),  S("1"),     S("2"),
                S("3"),       S("4"),  S("5"),     S("6"),      S("Итого"), S("DD"),
                S("CJP"),     S("L"),  S("Итого"), S("Оценка"), S("Место"), S("Сбавки")};
  // Entry i goes to column i + 2 of row 5: six marks, their result in column 8, three penalties,
  // the penalty sum 0.5 + 0.2 = 0.7 in column 12, then score and place. The texts mix decimal
  // points and commas on purpose, as both must become numbers.
  s.E = {S("8.5"), S("8.0"), S("8.7"), S("7.9"),  S("8.2"),    S("8.4"), S("8,250"),
         S("0.5"), S("0.2"), {},       S("0,70"), S("17,350"), S("2")};
  s.struckE = {true, true, true, true, false, false};
  s.A = {S("7.5"), S("7.6"), S("7.0"), S("7.8"), S("7.1"), S("7.7"), S("7,550")};
  s.struckA = {false, true, true, true, true, false};
  // This row mixes numbers with a label: 0.9 times the factor 2,0 gives 1,800, which sits in the
  // seventh entry and so in column 8.
  s.D = {S("0.9"), S("Коэфф="), S("2,0"), {}, {}, {}, S("1,800")};
  return s;
}

KataPanelSnapshot kataPanel() {
  KataPanelSnapshot s;
  s.heading = S("Сидоров Иван, Тверь\n12.03.2024 Ката, юноши");
  s.captions = {S("Этап\\Судья"), S(" 1-й круг"), S(" 2-й круг"), S(" Финал"),
                S("Рефери"),      S("1"),         S("2"),         S("3"),
                S("4"),           S("Итого"),     S("Всего"),     S("Место")};
  // Five marks: the highest and the lowest struck; four marks: none.
  s.rounds[0] = {{S("8.0"), S("8.5"), S("7.5"), S("8.0"), S("8.0"), S("24,0")},
                 {false, true, true, false, false}};
  // The fifth mark is empty and no flag is set, so all four marks count: 8.5 + 8.0 + 8.5 + 9.0 =
  // 34,0. Both rounds together make the total 58,0.
  s.rounds[1] = {{S("8.5"), S("8.0"), S("8.5"), S("9.0"), {}, S("34,0")}, {}};
  s.total = S("58,0");
  s.place = S("1");
  return s;
}

}  // namespace

TEST(AerobicsPanelSheet, StrikeValuesAndFormats) {
  std::vector<int> steps;
  const auto wb = sheetOf(aerobicsPanel(), fillAerobicsPanelSheet, &steps);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  // The flags alone decide the strikes, at column index + 2: struckE 0 to 3 gives columns 2 to 5,
  // struckA 1 to 4 gives columns 3 to 6.
  EXPECT_EQ(struckCells(s, 7, 14),
            (std::vector<std::pair<int, int>>{
                {5, 2}, {5, 3}, {5, 4}, {5, 5}, {6, 3}, {6, 4}, {6, 5}, {6, 6}}));
  EXPECT_DOUBLE_EQ(s.value(5, 8).number, 8.25);
  // The comma text "8,250" is stored as the number 8.25; the three decimals come back through the
  // cell format.
  EXPECT_EQ(office::formatNumberAs(s.value(5, 8).number, s.format(5, 8).numberFormat), S("8.250"));
  EXPECT_DOUBLE_EQ(s.value(5, 9).number, 0.5) << "a penalty as the panel shows it";
  EXPECT_EQ(s.format(5, 9).numberFormat, S("0.0"));
  EXPECT_DOUBLE_EQ(s.value(5, 12).number, 0.7);
  EXPECT_DOUBLE_EQ(s.value(5, 13).number, 17.35);
  EXPECT_EQ(s.format(5, 13).numberFormat, S("0.000"));
  EXPECT_EQ(s.format(5, 14).numberFormat, S("General")) << "the place";
  // The blank L penalty must leave a truly empty cell, not an empty text or a zero.
  EXPECT_EQ(s.value(5, 11).type, office::CellValue::Empty);
  EXPECT_EQ(s.value(7, 3).text, S("Коэфф="));
  // The label is aligned right and its factor left, so the two read as one expression across the
  // cell border.
  EXPECT_EQ(s.format(7, 3).hAlign, office::HAlign::Right);
  EXPECT_DOUBLE_EQ(s.value(7, 4).number, 2.0);
  EXPECT_EQ(s.format(7, 4).hAlign, office::HAlign::Left);
  EXPECT_EQ(s.value(5, 1).text, S(" E")) << "leading blank kept";
  EXPECT_EQ(s.format(5, 1).hAlign, office::HAlign::Left);
  EXPECT_EQ(s.value(3, 9).text, S("Сбавки"));
  EXPECT_EQ(s.value(4, 12).text, S("Итого"));
  EXPECT_EQ(s.value(3, 2).text, S("1")) << "captions stay texts";
  // A merge is found from any cell it covers, here the lower one; the rectangle reads top row,
  // left column, bottom row, right column.
  EXPECT_EQ(*s.mergeAt(4, 1), (office::Rect{3, 1, 4, 1}));
  EXPECT_EQ(*s.mergeAt(3, 12), (office::Rect{3, 9, 3, 12}));
  EXPECT_EQ(*s.mergeAt(7, 14), (office::Rect{5, 14, 7, 14}));
  EXPECT_EQ(*s.mergeAt(2, 14), (office::Rect{1, 1, 2, 14}));
  EXPECT_EQ(s.merges().size(), 18u);
  EXPECT_TRUE(s.format(1, 1).font.bold);
  EXPECT_FALSE(s.format(4, 9).wrap) << "the penalty captions keep the table's block";
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/scoresheets/references/aerobics_panel.txt"));
}

TEST(AerobicsPanelSheet, FourJudgesAndNoDifficulty) {
  AerobicsPanelSnapshot a = aerobicsPanel();
  // Judges five and six are entries 4 and 5, so columns 6 and 7 of rows 5 and 6 must come out
  // empty yet keep their format and border.
  for (size_t j = 4; j < 6; ++j) {
    a.E[j].clear();
    a.A[j].clear();
    a.struckE[j] = a.struckA[j] = false;
  }
  a.D = {S("0.9"), {}, {}, {}, {}, {}, {}};
  const auto wb = sheetOf(a, fillAerobicsPanelSheet);
  const office::Sheet& s = wb->activeSheet();
  for (int r = 5; r <= 6; ++r)
    for (int c = 6; c <= 7; ++c) {
      EXPECT_EQ(s.value(r, c).type, office::CellValue::Empty) << r << "," << c;
      EXPECT_EQ(s.format(r, c).numberFormat, S("0.0"));
      EXPECT_EQ(s.format(r, c).left, office::thinLine());
    }
  // With only the first D entry left, the label, factor and result cells stay empty, while 0.9
  // still goes to column 2.
  for (int c : {3, 4, 8}) EXPECT_EQ(s.value(7, c).type, office::CellValue::Empty) << c;
  EXPECT_DOUBLE_EQ(s.value(7, 2).number, 0.9);
  EXPECT_TRUE(support::matchesReference(
      support::dumpWorkbook(*wb), "documents/scoresheets/references/aerobics_panel_four.txt"));
}

TEST(AerobicsViewSheet, AnEmptyPenaltyKeepsTheTable) {
  AerobicsViewSnapshot v;
  v.heading = S("Петрова Анна, 2010 г.р., Тверь");
  v.captions = {S(" Бригада"),
                S("Оценка Исполнения (Е)"),
                S("Оценка Артистизма (А)"),
                S("Оценка Сложности (D)"),
                S("Итого"),
                S("Сбавка"),
                S("Оценка"),
                S("Место")};
  // The first three values run down column 2 from row 4; penalty, score and place run across row 4
  // in columns 3 to 5. With no penalty the score is 8.250 + 7.550 + 1.800 = 17.600.
  v.values = {S("8.250"), S("7.550"), S("1.800"), {}, S("17.600"), S("3")};
  std::vector<int> steps;
  const auto wb = sheetOf(v, fillAerobicsViewSheet, &steps);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(s.value(3, 1).text, S(" Бригада"));
  EXPECT_EQ(s.value(3, 3).text, S("Сбавка"));
  EXPECT_EQ(s.value(6, 1).text, S("Оценка Сложности (D)"));
  EXPECT_DOUBLE_EQ(s.value(6, 2).number, 1.8);
  EXPECT_EQ(s.value(4, 3).type, office::CellValue::Empty);
  EXPECT_EQ(s.format(4, 3).numberFormat, S("0.00"));
  EXPECT_DOUBLE_EQ(s.value(4, 4).number, 17.6);
  EXPECT_EQ(s.format(4, 5).numberFormat, S("General"));
  // The penalty cell spans all three brigade rows even when it has no value.
  EXPECT_EQ(*s.mergeAt(6, 3), (office::Rect{4, 3, 6, 3}));
  EXPECT_EQ(*s.mergeAt(2, 5), (office::Rect{1, 1, 2, 5}));
  EXPECT_DOUBLE_EQ(s.columnWidth(1), 22);
  EXPECT_TRUE(s.format(1, 1).wrap);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/scoresheets/references/aerobics_view.txt"));
}

TEST(KataPanelSheet, StrikesOnlyTheSetAsideMarksOfAFiveMarkRound) {
  std::vector<int> steps;
  const auto wb = sheetOf(kataPanel(), fillKataPanelSheet, &steps);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  // Only row 4 has strikes, at entries 1 and 2 of the first round; the four-mark round in row 5
  // must add none.
  EXPECT_EQ(struckCells(s, 6, 9), (std::vector<std::pair<int, int>>{{4, 3}, {4, 4}}));
  EXPECT_DOUBLE_EQ(s.value(4, 7).number, 24.0);
  EXPECT_DOUBLE_EQ(s.value(4, 8).number, 58.0);
  EXPECT_EQ(s.format(4, 8).numberFormat, S("0.0"));
  EXPECT_EQ(s.format(4, 9).numberFormat, S("General"));
  // No final: row 6 keeps its label, lines and formats.
  EXPECT_EQ(s.value(6, 1).text, S(" Финал"));
  for (int c = 2; c <= 9; ++c) {
    EXPECT_EQ(s.value(6, c).type, office::CellValue::Empty) << c;
    EXPECT_EQ(s.format(6, c).bottom, office::thinLine()) << c;
  }
  EXPECT_EQ(s.format(6, 2).numberFormat, S("0.0"));
  // In the final's row the result takes columns 7 and 8 together, whereas the rounds above keep
  // column 8 for their common total.
  EXPECT_EQ(*s.mergeAt(6, 8), (office::Rect{6, 7, 6, 8}));
  EXPECT_EQ(*s.mergeAt(5, 9), (office::Rect{4, 9, 5, 9}));
  EXPECT_EQ(*s.mergeAt(2, 9), (office::Rect{1, 1, 2, 9}));
  EXPECT_EQ(s.merges().size(), 4u);
  EXPECT_EQ(s.explicitRowHeight(1), 28.2);
  EXPECT_DOUBLE_EQ(s.columnWidth(1), 11.44);
  EXPECT_EQ(s.value(3, 1).text, S("Этап\\Судья"));
  EXPECT_TRUE(s.format(3, 1).wrap);
  EXPECT_EQ(s.format(3, 1).hAlign, office::HAlign::Left);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/scoresheets/references/kata_panel.txt"));
}

TEST(KataPanelSheet, NoParticipantLeavesTheLineBreakAlone) {
  KataPanelSnapshot k;
  k.heading = S("\n");
  const auto wb = sheetOf(k, fillKataPanelSheet);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(s.value(1, 1).text, S("\n"));
  EXPECT_EQ(s.value(4, 8).type, office::CellValue::Empty);
  // The same four merges as with a full snapshot: the layout does not depend on the data.
  EXPECT_EQ(s.merges().size(), 4u);
}

TEST(KataViewSheet, RoundsOnlyAndAnEmptyResult) {
  KataViewSnapshot v;
  v.heading = S("Сидоров Иван, 2011 г.р., Тверь");
  v.captions = {S(" Этап"),  S(" 1-й круг"), S(" 2-й круг"), S(" Финал"),
                S("Оценка"), S("Всего"),     S("Место")};
  // The view leaves a zero final result and an unstored place empty.
  v.values = {S("24.0"), S("34.0"), {}, S("58.0"), S("1"), {}};
  std::vector<int> steps;
  const auto wb = sheetOf(v, fillKataViewSheet, &steps);
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_DOUBLE_EQ(s.value(5, 2).number, 34.0);
  EXPECT_DOUBLE_EQ(s.value(4, 3).number, 58.0);
  EXPECT_EQ(s.value(6, 2).type, office::CellValue::Empty);
  EXPECT_EQ(s.format(6, 2).numberFormat, S("0.0"));
  EXPECT_EQ(s.value(3, 4).text, S("Место"));
  // The final's result cell is merged and formatted although it holds nothing.
  EXPECT_EQ(*s.mergeAt(6, 3), (office::Rect{6, 2, 6, 3}));
  EXPECT_EQ(*s.mergeAt(5, 4), (office::Rect{4, 4, 5, 4}));
  EXPECT_EQ(*s.mergeAt(2, 4), (office::Rect{1, 1, 2, 4}));
  EXPECT_DOUBLE_EQ(s.columnWidth(1), 22);
  EXPECT_EQ(s.format(5, 1).hAlign, office::HAlign::Left);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/scoresheets/references/kata_view.txt"));
}
