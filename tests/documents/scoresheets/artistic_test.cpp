// The artistic gymnastics score sheets of the score panel and the marks
// view, filled from the texts the windows show.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "documents/scoresheets/artistic.h"
#include "documents/scoresheets/frame.h"
#include "office/workbook.h"
#include "support/references.h"

using namespace documents;
using namespace documents::scoresheets;

namespace {

// Fills artistic score sheets from hand-built snapshots and reads the finished cells back, for the
// score panel's grid and for the marks view. The builders men(), women() and view() supply the
// texts, filled() runs a fill function on the active sheet of a new workbook with a recording
// sink, and the tests then look at values, formats and merges by row and column counted from 1.
// Both sheets share one plan: the heading over rows 1 and 2, captions in row 3, an apparatus per
// row from row 4, and the total straight after the last one. Finished workbooks are also dumped to
// text and compared with stored references.
QString S(const char* s) { return QString::fromUtf8(s); }

// Keeps the step values in the order they arrive, repeats included, so a test can compare the
// whole sequence. The range is dropped because these tests check steps alone.
struct Recorder : ProgressSink {
  std::vector<int> steps;
  void setRange(int) override {}
  void setStep(int k) override { steps.push_back(k); }
};

// The order is the row order of the sheet: index r lands in row 4 + r. men() relies on it too,
// with index 1 left unjudged (row 5) and index 2 carrying the penalty (row 6).
const char* const kMen[] = {"Вольные упражнения",  "Конь",       "Кольца", "Опорный прыжок",
                            "Параллельные брусья", "Перекладина"};
const char* const kWomen[] = {"Опорный прыжок", "Разновысокие брусья", "Бревно",
                              "Вольные упражнения"};

// Men under the FIG model: D1D2, four E marks with the highest and lowest
// struck, a penalty on the rings; the pommel horse not judged.
ArtisticPanelSnapshot men() {
  ArtisticPanelSnapshot s;
  s.heading = S("Петров Иван, 2010, Тверь\n12.03.2024 Спортивная гимнастика, юноши");
  s.fig = true;
  for (int r = 0; r < 6; ++r) {
    ArtisticPanelSnapshot::Row row;
    row.name = S(kMen[r]);
    // The skipped apparatus still gets its row with a name, so the tests can check that a row
    // without marks keeps its place and its lines.
    if (r != 1) {
      // The six cells go to columns 2 to 7 in this order: the D mark, four E marks, the penalty.
      // Marks are written with a dot and scores with a comma, so both separators pass through the
      // fill.
      row.cells = {S("4.200"), S("8.100"), S("8.400"),
                   S("8.000"), S("8.300"), r == 2 ? S("0.300") : QString()};
      // The flags run parallel to the cells. Of the four E marks 8.400 is the highest and 8.000
      // the lowest, at indexes 2 and 3, which become columns 4 and 5 of the sheet.
      row.struck = {false, false, true, true, false, false};
      row.score = QStringLiteral("12,%1").arg(400 + r);
      row.place = QString::number(r + 1);
    }
    s.rows.push_back(row);
  }
  // The five scores run from 12,400 to 12,405 without 12,401 and add up to 62.014, so a sheet
  // showing 62.01 has taken this text and has not added the column itself.
  s.total = S("62,010");
  s.place = S("1");
  return s;
}

// Women under the simplified model, out of competition.
ArtisticPanelSnapshot women() {
  ArtisticPanelSnapshot s;
  s.heading = S("Иванова Мария, 2012, Тверь (НЕ ВЫСТУПАЕТ!)\n12.03.2024 Спортивная гимнастика");
  for (int r = 0; r < 4; ++r) {
    ArtisticPanelSnapshot::Row row;
    row.name = S(kWomen[r]);
    // 9.375 has one decimal more than the sheet's number format shows, which lets a test tell the
    // stored value from the displayed one.
    row.cells = {S("2.000"), S("1.500"), S("9.375"), S("9.000"), S("8.800"), QString()};
    row.score = S("12,375");
    // A place need not be a number; this one has to arrive in the cell as text.
    row.place = S("ВК");
    s.rows.push_back(row);
  }
  s.total = S("49,500");
  s.place = S("ВК");
  return s;
}

// The sheet a fill function makes of a snapshot, with the steps it took.
template <class Snapshot>
std::unique_ptr<office::Workbook> filled(void (*fill)(office::Sheet&, const Snapshot&, Progress&),
                                         const Snapshot& snap, std::vector<int>* steps) {
  // The workbook is returned to the caller because the tests hold a reference to its sheet; the
  // pointer must live as long as that reference is used.
  auto wb = std::make_unique<office::Workbook>();
  Recorder rec;
  // The progress object gets the address of the recorder, so the recorder is declared first and
  // destroyed last.
  Progress p(&rec);
  fill(wb->activeSheet(), snap, p);
  // Assigning replaces what the vector held before. Null means the caller does not care about the
  // steps.
  if (steps) *steps = rec.steps;
  return wb;
}

std::unique_ptr<office::Workbook> panel(const ArtisticPanelSnapshot& s,
                                        std::vector<int>* steps = nullptr) {
  return filled(&fillArtisticPanelSheet, s, steps);
}

ArtisticViewSnapshot view(bool man) {
  ArtisticViewSnapshot v;
  v.heading = man ? S("Петров Иван, 2010 г.р., Тверь") : S("Иванова Мария, Тверь");
  v.apparatusCaption = S("Снаряд");
  v.scoreCaption = S("Оценка");
  v.placeCaption = S("Место");
  v.totalCaption = S("Всего");
  const int n = man ? 6 : 4;
  // Index 1 gets no score for men and women alike, which leaves cell (5, 2) empty in both sheets.
  for (int k = 0; k < n; ++k)
    v.rows.push_back({S(man ? kMen[k] : kWomen[k]), k == 1 ? QString() : S("12,40"),
                      man ? QString::number(k + 1) : S("ВК")});
  // The women's view has neither total nor place, so it covers a total row that must stay although
  // it has nothing to show.
  v.total = man ? S("62,00") : QString();
  v.place = man ? S("2") : QString();
  return v;
}

std::unique_ptr<office::Workbook> viewSheet(const ArtisticViewSnapshot& v,
                                            std::vector<int>* steps = nullptr) {
  return filled(&fillArtisticViewSheet, v, steps);
}

}  // namespace

TEST(ArtisticPanelSheet, TableEndsAtTheTotalRowForMenAndWomen) {
  const office::Rgb grey = office::themeColor(office::ThemeDark1, kGreyTint);
  for (bool man : {true, false}) {
    SCOPED_TRACE(man);
    std::vector<int> steps;
    const auto wb = panel(man ? men() : women(), &steps);
    const office::Sheet& s = wb->activeSheet();
    // Three rows of heading and captions plus the apparatus rows, then the total: 3 + 6 + 1 = 10
    // for men and 3 + 4 + 1 = 8 for women.
    const int t = man ? 10 : 8;
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.value(t, 1).text, S("Итого:"));
    // The merge is looked up at its last cell, so a range that stops short of column G is noticed.
    // A Rect reads first row, first column, last row, last column.
    EXPECT_EQ(*s.mergeAt(t, 7), (office::Rect{t, 2, t, 7})) << "B:G of the total row";
    EXPECT_EQ(*s.mergeAt(2, 9), (office::Rect{1, 1, 2, 9}));
    // The exact count rules out a further merge, such as one left at row 10 in the women's shorter
    // table.
    EXPECT_EQ(s.merges().size(), 2u);
    for (int c = 1; c <= 9; ++c) {
      EXPECT_EQ(s.format(t, c).bottom, office::thinLine()) << c;
      EXPECT_EQ(s.format(t, c).fill, grey) << c;
      EXPECT_TRUE(s.format(t, c).font.bold) << c;
      EXPECT_EQ(s.format(3, c).fill, grey) << c;
      EXPECT_FALSE(s.format(4, c).fill) << c;
      // The row after the total must be untouched. For women this is row 9, which a layout fixed
      // at six apparatus would fill.
      EXPECT_EQ(s.value(t + 1, c).type, office::CellValue::Empty) << c;
      EXPECT_TRUE(s.format(t + 1, c).top.isNone()) << c;
      EXPECT_FALSE(s.format(t + 1, c).fill) << c;
    }
    EXPECT_EQ(s.format(t, 8).numberFormat, S("0.00"));
    EXPECT_EQ(s.format(t, 9).numberFormat, S("General")) << "places";
    EXPECT_EQ(s.format(t, 9).vAlign, office::VAlign::Bottom);
    EXPECT_EQ(s.format(t, 1).vAlign, office::VAlign::Bottom) << "column A as it was";
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 20.0);
    const char* const* names = man ? kMen : kWomen;
    for (int r = 0; r < (man ? 6 : 4); ++r) EXPECT_EQ(s.value(4 + r, 1).text, S(names[r]));
  }
}

TEST(ArtisticPanelSheet, HeaderOfEitherModel) {
  const char* fig[] = {"Снаряд", "D1D2", "E1", "E2", "E3", "E4", "Сбавка", "Оценка", "Место"};
  const char* simple[] = {"Снаряд", "D1", "D2", "E1", "E2", "E3", "Сбавка", "Оценка", "Место"};
  ArtisticPanelSnapshot m = men();
  const auto a = panel(m);
  // The first workbook is already filled, so changing the flag affects just the second. The same
  // snapshot then shows that the model changes the captions and leaves the cells alone.
  m.fig = false;
  const auto b = panel(m);
  for (int c = 1; c <= 9; ++c) {
    EXPECT_EQ(a->activeSheet().value(3, c).text, S(fig[c - 1])) << c;
    EXPECT_EQ(b->activeSheet().value(3, c).text, S(simple[c - 1])) << c;
  }
  EXPECT_DOUBLE_EQ(b->activeSheet().value(4, 2).number, 4.2) << "cells are the same";
}

TEST(ArtisticPanelSheet, StrikeIsSetOnStruckMarksAndExplicitlyOffElsewhere) {
  const auto wb = panel(men());
  const office::Sheet& s = wb->activeSheet();
  for (int r = 4; r <= 9; ++r)
    for (int c = 2; c <= 7; ++c) {
      // Row 5 is the unjudged pommel horse. Elsewhere flag indexes 2 and 3 shift by two into
      // columns 4 and 5.
      const bool struck = r != 5 && (c == 4 || c == 5);
      EXPECT_EQ(s.format(r, c).font.strike, struck) << r << "," << c;
    }
}

TEST(ArtisticPanelSheet, ValuesScoresPlacesAndAnUnjudgedApparatus) {
  const auto m = panel(men());
  const office::Sheet& s = m->activeSheet();
  EXPECT_DOUBLE_EQ(s.value(4, 8).number, 12.4) << "a comma score arrives as a number";
  EXPECT_DOUBLE_EQ(s.value(10, 8).number, 62.01);
  // Row 6 is the rings, index 2, and column 7 is the penalty, cell index 5.
  EXPECT_DOUBLE_EQ(s.value(6, 7).number, 0.3);
  for (int c = 2; c <= 9; ++c) {
    EXPECT_EQ(s.value(5, c).type, office::CellValue::Empty) << c;
    EXPECT_EQ(s.format(5, c).left, office::thinLine()) << c;
  }
  EXPECT_EQ(s.value(5, 1).text, S("Конь"));
  EXPECT_EQ(s.value(1, 1).text, men().heading);

  const auto w = panel(women());
  const office::Sheet& ws = w->activeSheet();
  EXPECT_EQ(ws.value(4, 9).text, S("ВК"));
  EXPECT_EQ(ws.value(8, 9).text, S("ВК"));
  EXPECT_DOUBLE_EQ(ws.value(4, 4).number, 9.375);
  EXPECT_EQ(ws.format(4, 4).numberFormat, S("0.00")) << "9.375 shows 9.38";
  // The mark in brackets stays on the first line of the heading, directly before the line break.
  EXPECT_TRUE(ws.value(1, 1).text.contains(S(" (НЕ ВЫСТУПАЕТ!)\n")));
}

TEST(ArtisticPanelSheet, MatchesItsReferences) {
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*panel(men())),
                                        "documents/scoresheets/references/artistic_men.txt"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*panel(women())),
                                        "documents/scoresheets/references/artistic_women.txt"));
}

TEST(ArtisticViewSheet, TableEndsAtTheTotalRowAndAnEmptyTotalKeepsItsRow) {
  const office::Rgb grey = office::themeColor(office::ThemeDark1, kGreyTint);
  for (bool man : {true, false}) {
    SCOPED_TRACE(man);
    std::vector<int> steps;
    const auto wb = viewSheet(view(man), &steps);
    const office::Sheet& s = wb->activeSheet();
    const int t = man ? 10 : 8;
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.value(t, 1).text, S("Всего"));
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(s.format(t, c).fill, grey) << c;
      EXPECT_TRUE(s.format(t, c).font.bold) << c;
      EXPECT_EQ(s.format(t, c).bottom, office::thinLine()) << c;
      EXPECT_TRUE(s.format(t + 1, c).top.isNone()) << c;
      EXPECT_EQ(s.value(t + 1, c).type, office::CellValue::Empty) << c;
    }
    // The view's table is three columns wide, so a line at column 4 would mean the grid ran too
    // far.
    EXPECT_TRUE(s.format(3, 4).left.isNone());
    EXPECT_FALSE(s.format(4, 1).font.bold);
    EXPECT_EQ(s.value(5, 2).type, office::CellValue::Empty) << "no score";
    EXPECT_EQ(s.format(5, 2).left, office::thinLine());
    EXPECT_DOUBLE_EQ(s.value(4, 2).number, 12.4) << "the regional score is the number shown";
    EXPECT_EQ(s.format(4, 2).numberFormat, S("General"));
    EXPECT_EQ(s.format(4, 3).vAlign, office::VAlign::Bottom);
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 22.0);
    EXPECT_TRUE(s.format(1, 1).wrap);
    EXPECT_EQ(*s.mergeAt(2, 3), (office::Rect{1, 1, 2, 3}));
  }
  const auto w = viewSheet(view(false));
  EXPECT_EQ(w->activeSheet().value(4, 3).text, S("ВК"));
  // The total cell is empty here while its row keeps the caption, fill and border checked in the
  // loop.
  EXPECT_EQ(w->activeSheet().value(8, 2).type, office::CellValue::Empty);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*viewSheet(view(true))),
                                        "documents/scoresheets/references/artistic_view_men.txt"));
  EXPECT_TRUE(support::matchesReference(
      support::dumpWorkbook(*w), "documents/scoresheets/references/artistic_view_women.txt"));
}
