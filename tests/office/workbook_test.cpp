// The spreadsheet model without files: colours, names, values, formats,
// structure changes and the computed autofit.
#include <gtest/gtest.h>

#include <utility>

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "office/formulaeval.h"
#include "office/workbook.h"
#include "support/printers.h"

using namespace office;

TEST(SheetColors, ThemeAndTintGiveTheSpreadsheetsRgb) {
  struct Case {
    int theme;
    double tint;
    Rgb expected;
  };
  // These must match to the last bit. In the grey cases the tint moves each channel towards black
  // when negative and towards white when positive: 255 * (1 - 0.15) = 216.75 rounds to 0xD9, and
  // black at 0.5 gives 127.5, rounded up to 0x80. An unknown theme index such as 99 falls back to
  // black.
  const Case exact[] = {
      {ThemeDark1, -0.149998474074526, 0xD9D9D9},
      {ThemeDark1, -0.249977111117893, 0xBFBFBF},
      {ThemeDark1, -0.0499893185216834, 0xF2F2F2},
      {ThemeAccent2, 0.799981688894314, 0xF2DCDB},
      {ThemeDark1, 0.0, 0xFFFFFF},
      {ThemeLight1, 0.5, 0x808080},
      {ThemeLight1, -0.5, 0x000000},
      {99, 0.0, 0x000000},
  };
  for (const Case& c : exact)
    EXPECT_EQ(themeColor(c.theme, c.tint), c.expected)
        << "theme " << c.theme << " tint " << c.tint << " got " << std::hex
        << themeColor(c.theme, c.tint);
  // The spreadsheet's palette shows these; the rule computed in floating
  // point lands within a step or two of each channel.
  const Case palette[] = {
      {ThemeDark2, -0.0999786370433668, 0xDDD9C4}, {ThemeAccent1, 0.599993896298105, 0xB8CCE4},
      {ThemeAccent6, 0.599993896298105, 0xFCD5B4}, {ThemeAccent4, 0.399975585192419, 0xB1A0C7},
      {ThemeAccent6, 0.399975585192419, 0xFABF8F},
  };
  for (const Case& c : palette) {
    const Rgb got = themeColor(c.theme, c.tint);
    // Channels are compared one at a time, because a step of one in red would be a difference of
    // 65536 in the packed value.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2)
          << "theme " << c.theme << " got " << std::hex << got;
  }
}

TEST(SheetColors, ColorLongsIncludingNegativeOnes) {
  // A colour long holds red in the low byte and blue in the third: 10085887 is 0x99E5FF, which
  // reads back to front as 0xFFE599.
  EXPECT_EQ(fromColorLong(10085887), 0xFFE599u);
  // As 32 bits this is 0xFF0000FF. The top byte that makes the number negative is ignored, and the
  // low byte 0xFF is red.
  EXPECT_EQ(fromColorLong(-16776961), 0xFF0000u);
  EXPECT_EQ(fromColorLong(-10477568), 0x002060u);
  EXPECT_EQ(fromColorLong(12040119), rgb(0xB7, 0xB7, 0xB7));
  EXPECT_EQ(paletteColor(3), 0xFF0000u);
  EXPECT_EQ(paletteColor(15), 0xC0C0C0u);
  EXPECT_EQ(paletteColor(56), 0x333333u);
  // Indexes outside the palette, zero and negative ones included, give black instead of failing.
  EXPECT_EQ(paletteColor(0), 0x000000u);
  EXPECT_EQ(paletteColor(-4105), 0x000000u);
}

TEST(SheetNames, AreCleanedShortenedAndMadeUnique) {
  Workbook wb;
  EXPECT_EQ(wb.sheet(1).name(), "Лист1");
  const QString longName = QString(40, u'Ж');
  // setName returns the name really given, which can differ from the one asked for: here 40
  // characters are cut to 31.
  EXPECT_EQ(wb.sheet(1).setName(longName), QString(31, u'Ж'));
  // The reference is used again after more sheets are added, so addSheet has to leave existing
  // Sheet objects where they are.
  Sheet& second = wb.addSheet(longName);
  // The cut name is already taken, so a suffix is needed. Its 4 characters count towards the limit
  // of 31, which leaves 27 for the name itself.
  EXPECT_EQ(second.name(), QString(27, u'Ж') + " (2)");
  EXPECT_EQ(second.name().size(), 31);
  // Each of the seven characters a sheet name may not contain becomes an underscore.
  EXPECT_EQ(wb.addSheet("a:b/c?d*e[f]g\\h").name(), "a_b_c_d_e_f_g_h");
  EXPECT_EQ(wb.addSheet("A_B_C_D_E_F_G_H").name(), "A_B_C_D_E_F_G_H (2)");  // letter case ignored
  // Apostrophes and spaces at the ends are stripped; nothing is left, so the default word without
  // a number is used.
  EXPECT_EQ(wb.addSheet("'  '").name(), "Лист");
  // No sheet here is called History. The spreadsheet reserves that name, so it is treated as
  // taken.
  EXPECT_EQ(wb.addSheet("History").name(), "History (2)");
  // Renaming a sheet to its own name is no clash.
  EXPECT_EQ(second.setName(second.name()), second.name());
}

TEST(Sheets, AddGoesAfterTheActiveSheetAndRemoveKeepsOne) {
  Workbook wb;
  wb.addSheet("B");
  // C ends up after B only because adding B made it the active sheet. If addSheet left the
  // selection on the first sheet, the order would be C, B.
  wb.addSheet("C");
  wb.selectSheet(1);
  Sheet& mid = wb.addSheet();
  // The default number does not follow the sheet count: three sheets exist already, but only Лист1
  // uses the numbered name, so 2 is free.
  EXPECT_EQ(mid.name(), "Лист2");
  EXPECT_EQ(wb.indexOf(mid), 2);
  EXPECT_EQ(wb.activeIndex(), 2);
  QStringList names;
  for (int i = 1; i <= wb.sheetCount(); ++i) names << wb.sheet(i).name();
  EXPECT_EQ(names, QStringList({"Лист1", "Лист2", "B", "C"}));
  EXPECT_TRUE(wb.removeSheet(2));  // the active one: the next becomes active
  EXPECT_EQ(wb.activeSheet().name(), "B");
  // The name is free again after the removal, so no suffix is added. B is active, so the order is
  // now Лист1, B, Лист2, C, and sheet 4 is C.
  wb.addSheet("Лист2");
  wb.selectSheet(4);
  EXPECT_TRUE(wb.removeSheet(4));  // the last: the one before becomes active
  EXPECT_EQ(wb.activeSheet().name(), "Лист2");
  EXPECT_TRUE(wb.removeSheet(1));
  EXPECT_TRUE(wb.removeSheet(1));
  // Two removals took three sheets down to one, and the last one is refused by the return value,
  // not by an exception.
  EXPECT_FALSE(wb.removeSheet(1));
  EXPECT_EQ(wb.sheetCount(), 1);
  // A sheet that is not there is the caller's fault, never another sheet.
  wb.addSheet("Второй");
  // Sheet numbers start at 1 and two sheets exist, so 3 is the first number past the end.
  for (int bad : {0, -1, 3}) EXPECT_THROW(wb.sheet(bad), RangeError) << bad;
  EXPECT_EQ(std::as_const(wb).sheet(2).name(), "Второй");
}

TEST(CellValues, TextStaysTextAndValuesReadBack) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  // A leading equals sign does not turn text into a formula; only the setFormula calls do that.
  // Likewise "00123" below keeps its zeros.
  s.setText(1, 1, "=Иванова");
  s.setText(1, 2, "00123");
  s.setNumber(1, 3, 9.25);
  s.setBool(1, 4, true);
  s.setFormula(1, 5, "SUM(C1:C1)");
  s.setFormulaR1C1(2, 5, "=R[-1]C[-2]*2");
  s.setNumber(1, 6, std::nan(""));
  EXPECT_EQ(s.value(1, 1).type, CellValue::Text);
  EXPECT_EQ(s.text(1, 1), "=Иванова");
  EXPECT_EQ(s.value(1, 2).type, CellValue::Text);
  EXPECT_EQ(s.value(1, 3).type, CellValue::Number);
  EXPECT_DOUBLE_EQ(s.value(1, 3).number, 9.25);
  EXPECT_TRUE(s.value(1, 4).boolean);
  EXPECT_EQ(s.value(1, 5).type, CellValue::Formula);
  // The formula was given without its equals sign and reads back with one, so both spellings are
  // accepted.
  EXPECT_EQ(s.text(1, 5), "=SUM(C1:C1)");
  // Offsets count from the cell that holds the formula: from E2, one row up and two columns left
  // is C1.
  EXPECT_EQ(s.text(2, 5), "=C1*2");
  // Kept: the save refuses it (SavedWorkbook.CellTheFileCannotHoldFailsTheSave).
  EXPECT_EQ(s.value(1, 6).type, CellValue::Number);
  EXPECT_TRUE(std::isnan(s.value(1, 6).number));
  EXPECT_TRUE(s.value(9, 9).isEmpty());
  s.clearValue(1, 1);
  EXPECT_TRUE(s.value(1, 1).isEmpty());
}

TEST(CellReferences, A1AndR1C1) {
  int r = 0, c = 0;
  EXPECT_TRUE(parseCell(u"$AF$12", r, c));
  // Dollar signs are skipped, and the letters count in base 26 without a zero: AF is 1 * 26 + 6 =
  // 32.
  EXPECT_EQ(r, 12);
  EXPECT_EQ(c, 32);
  EXPECT_FALSE(parseCell(u"12A", r, c));
  EXPECT_EQ(columnName(1), "A");
  EXPECT_EQ(columnName(26), "Z");
  EXPECT_EQ(columnName(27), "AA");
  EXPECT_EQ(columnName(16384), "XFD");
  // A Rect is top, left, bottom, right, and the corners are put in order whichever way round they
  // were typed.
  EXPECT_EQ(parseRange(u"G1:A3"), (Rect{1, 1, 3, 7}));
  EXPECT_EQ(parseRange(u"B:C"), (Rect{1, 2, kMaxRows, 3}));
  EXPECT_EQ(parseRange(u"2:2"), (Rect{2, 1, 2, kMaxColumns}));
  EXPECT_FALSE(parseRange(u"A1:"));
  // A lone column letter is not a range; the whole column has to be written as B:B.
  EXPECT_FALSE(parseRange(u"B"));
  Workbook wb;
  // The parse functions report bad input by their result, while access through a sheet throws.
  EXPECT_THROW(wb.sheet(1).range("A0:B2"), RangeError);
  EXPECT_THROW(wb.sheet(1).setText(1, kMaxColumns + 1, "x"), RangeError);

  struct Case {
    const char* r1c1;
    int row, col;
    const char* a1;
  };
  // row and col name the cell holding the formula. From C10, R2C3 is absolute and becomes $C$2,
  // while R[-1]C is relative and becomes C9. RC2 mixes both: from A4 it is $B4. The R that starts
  // ROUND and the quoted "RC" must come through untouched.
  const Case cases[] = {
      {"=RC[-1]+RC[-2]", 5, 4, "=C5+B5"},
      {"=SUM(R2C3:R[-1]C)", 10, 3, "=SUM($C$2:C9)"},
      {"=ROUND(R1C1,2)", 3, 3, "=ROUND($A$1,2)"},
      {"=IF(RC2=\"RC\",R[1]C[1],\"\")", 4, 1, "=IF($B4=\"RC\",B5,\"\")"},
      {"=Лист2!R[0]C[0]", 2, 2, "=Лист2!B2"},
  };
  for (const Case& k : cases) EXPECT_EQ(r1c1ToA1(k.r1c1, k.row, k.col), QString(k.a1)) << k.r1c1;
}

TEST(NumberText, AsTheNumberFormatShowsIt) {
  struct Case {
    double v;
    const char* fmt;
    const char* text;
  };
  // 8.25 is exact in binary, so "0.0" meets a true tie, which goes up to 8.3; rounding half to
  // even would give 8.2. The comma in a pattern asks for grouping, but the groups are parted by a
  // space. A # digit is dropped when it has nothing to show.
  const Case cases[] = {{8.25, "0.0", "8.3"},    {8.25, "0.00", "8.25"},
                        {8.2, "0.000", "8.200"}, {7.5, "0", "8"},
                        {12.0, "General", "12"}, {0.1, "@", "0.1"},
                        {0.256, "0%", "26%"},    {1234567.5, "#,##0.00", "1 234 567.50"},
                        {2.5, "0.##", "2.5"}};
  for (const Case& c : cases) EXPECT_EQ(formatNumberAs(c.v, c.fmt), QString(c.text)) << c.fmt;
}

TEST(CellFormats, LaterChangesOverrideEarlierOnesPropertyByProperty) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.range("A1:C3").setBold().setFill(0xFF0000).setAlign(HAlign::Center, VAlign::Center);
  // Only italic, fill and number format change for B2; the bold and the centring set by the range
  // before must survive.
  s.cell(2, 2).setItalic().setFill(0x00FF00).setNumberFormat("0.00");
  // Only the horizontal half of the alignment is replaced, so B2 stays centred vertically.
  s.range("B1:B3").setHAlign(HAlign::Right);
  const Format& b2 = s.format(2, 2);
  EXPECT_TRUE(b2.font.bold);
  EXPECT_TRUE(b2.font.italic);
  EXPECT_EQ(b2.fill, std::optional<Rgb>(0x00FF00));
  EXPECT_EQ(b2.hAlign, HAlign::Right);
  EXPECT_EQ(b2.vAlign, VAlign::Center);
  EXPECT_EQ(b2.numberFormat, "0.00");
  const Format& a1 = s.format(1, 1);
  EXPECT_FALSE(a1.font.italic);
  EXPECT_EQ(a1.fill, std::optional<Rgb>(0xFF0000));
  EXPECT_EQ(a1.hAlign, HAlign::Center);
  EXPECT_FALSE(s.format(4, 4).font.bold);
}

TEST(CellFormats, WholeColumnsAndRowsReachCellsWrittenLater) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(2, 2, "before");
  // The format has to reach B2, which is already written, and also B5, which gets its text only
  // afterwards.
  s.column(2).setBold();
  s.row(3).setItalic();
  s.setText(5, 2, "after");
  s.setText(3, 7, "row");
  EXPECT_TRUE(s.format(2, 2).font.bold);
  EXPECT_TRUE(s.format(5, 2).font.bold);
  EXPECT_TRUE(s.format(3, 7).font.italic);
  EXPECT_FALSE(s.format(5, 3).font.bold);
  // B3 is where the column and the row cross. It was not written at all, yet it carries both
  // formats.
  EXPECT_TRUE(s.format(3, 2).font.bold);
  EXPECT_TRUE(s.format(3, 2).font.italic);
}

TEST(CellBorders, EdgesInsideLinesAndDiagonals) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  Range grid = s.range("A2:C4");
  grid.setBorders({Edge::DiagonalDown, Edge::DiagonalUp}, noLine());
  grid.setGrid(thinLine());
  // The bottom edge of the first row lies on the inside line drawn by setGrid, and the later call
  // wins for these cells.
  s.range("A2:C2").setBorder(Edge::Bottom, mediumLine(0x0000FF));
  const Format& a2 = s.format(2, 1);
  EXPECT_EQ(a2.left, thinLine());
  EXPECT_EQ(a2.top, thinLine());
  EXPECT_EQ(a2.bottom, mediumLine(0x0000FF));
  EXPECT_EQ(a2.right, thinLine());  // inside vertical
  const Format& b3 = s.format(3, 2);
  EXPECT_EQ(b3.left, thinLine());
  EXPECT_EQ(b3.right, thinLine());
  // Drawing a line changes only the cell's own side: B2 now has a medium bottom, but the top of B3
  // below it stays thin. Removing a line works differently, as shown further down.
  EXPECT_EQ(b3.top, thinLine());
  EXPECT_EQ(b3.bottom, thinLine());
  EXPECT_TRUE(b3.diagonalDown.isNone());
  // Taking away the left edge of B also takes the line A draws there.
  s.range("B2:B4").setBorder(Edge::Left, noLine());
  EXPECT_TRUE(s.format(3, 1).right.isNone());
  EXPECT_TRUE(s.format(3, 2).left.isNone());
  EXPECT_EQ(s.format(3, 2).right, thinLine());
  // Nothing outside the range.
  EXPECT_TRUE(s.format(5, 1).top.isNone());
}

TEST(SheetMerges, OverlapsJoinAndOnlyTheTopLeftValueStays) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(1, 1, "keep");
  s.setText(1, 2, "drop");
  s.range("A1:B1").merge();
  EXPECT_TRUE(s.value(1, 2).isEmpty());
  // B1 already belongs to A1:B1, so the two become their bounding rectangle A1:C2. Its top left is
  // still A1, which is why "keep" survives.
  s.range("B1:C2").merge();
  ASSERT_EQ(s.merges().size(), 1u);
  EXPECT_EQ(s.merges()[0], (Rect{1, 1, 2, 3}));
  EXPECT_EQ(s.text(1, 1), "keep");
  s.cell(1, 1).merge();  // a single cell is no merge
  EXPECT_EQ(s.merges().size(), 1u);
  // B2 is neither the corner nor the whole merge; touching one cell of it dissolves it entirely.
  s.cell(2, 2).unmerge();
  EXPECT_TRUE(s.merges().empty());
}

TEST(SheetStructure, DeletingColumnsShiftsCellsFormatsMergesAndPictures) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  // Each cell holds its own column letter, so after the deletion the text tells which column it
  // came from.
  for (int c = 1; c <= 10; ++c) s.setText(1, c, columnName(c));
  s.column(5).setBold();
  s.setColumnWidth(5, 20);
  s.setColumnHidden(6, true);
  s.range("A3:F3").merge();
  s.range("C4:D4").merge();
  s.range("H5:J5").merge();
  s.range("D6:E6").merge();
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  ASSERT_TRUE(s.addPicture(2, 8, png));
  s.freezePanes(2, 6);
  s.setAutoFilter({1, 1, 9, 10});

  s.columns(3, 4).deleteColumns();  // C:D

  EXPECT_EQ(s.text(1, 3), "E");
  EXPECT_EQ(s.text(1, 8), "J");
  EXPECT_TRUE(s.value(1, 9).isEmpty());
  EXPECT_TRUE(s.format(1, 3).font.bold);
  EXPECT_DOUBLE_EQ(s.columnWidth(3), 20.0);
  EXPECT_TRUE(s.columnHidden(4));
  // A3:F3 loses two columns inside it and becomes A3:D3; H5:J5 lies to the right and moves to
  // F5:H5. D6:E6 is left with a single cell, which is no merge.
  std::vector<Rect> expected{{3, 1, 3, 4}, {5, 6, 5, 8}};  // C4:D4 and the half of D6:E6 go
  EXPECT_EQ(s.merges(), expected);
  EXPECT_EQ(s.pictures()[0].col, 6);
  // The split stood at column 6 and two columns before it went, so it is now at 4; the row is
  // untouched.
  EXPECT_EQ(s.frozenAt(), std::make_optional(std::make_pair(2, 4)));
  EXPECT_EQ(s.autoFilter(), std::make_optional(Rect{1, 1, 9, 8}));
}

TEST(SheetStructure, InsertingRowsShiftsAndTakesTheFormatAbove) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(1, 1, "head");
  s.row(1).setBold();
  s.cell(1, 2).setFill(0xFFFF00);
  s.setText(2, 1, "data");
  s.setRowHeight(2, 30);
  s.range("C1:C3").merge();
  s.range("B5:C6").merge();
  s.freezePanes(3, 1);
  // Two rows go in before row 2, so "data" moves from row 2 to row 4 together with its height.
  s.rows(2, 3).insertRows();
  EXPECT_EQ(s.text(4, 1), "data");
  EXPECT_EQ(s.explicitRowHeight(4), std::optional<double>(30.0));
  EXPECT_TRUE(s.value(2, 1).isEmpty());
  EXPECT_TRUE(s.format(2, 1).font.bold);
  // The new rows copy cell formats as well as the row format: the fill of B1 appears in B3.
  EXPECT_EQ(s.format(3, 2).fill, std::optional<Rgb>(0xFFFF00));
  EXPECT_EQ(s.merges()[0], (Rect{1, 3, 5, 3}));  // grows: the rows went inside it
  EXPECT_EQ(s.merges()[1], (Rect{7, 2, 8, 3}));
  EXPECT_EQ(s.frozenAt(), std::make_optional(std::make_pair(5, 1)));
  // C1:C5 shrinks to the single cell C1 and is dropped, while B7:C8 moves up four rows to B3:C4.
  s.rows(1, 4).deleteRows();
  EXPECT_EQ(s.text(1, 1), "");
  EXPECT_TRUE(s.merges().size() == 1 && s.merges()[0] == (Rect{3, 2, 4, 3}));
}

TEST(Autofit, ColumnWidthsFollowTheText) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(1, 1, "Ан");
  s.setText(1, 2, "Анастасия Владимировна Петрова-Водкина");
  s.setText(2, 2, "коротко");
  s.setText(1, 3, "Анастасия Владимировна Петрова-Водкина");
  s.cell(1, 3).setBold().setFontSize(14);
  // D1 and E1 hold the same number. Only the formats differ, so a wider column E shows that the
  // displayed text is measured, not the stored value.
  s.setNumber(1, 4, 8.123456);
  s.cell(1, 4).setNumberFormat("0.000");
  s.setNumber(1, 5, 8.123456);
  s.cell(1, 5).setNumberFormat("0.000000");
  s.setText(1, 6, "merged cells do not count at all in the width");
  s.range("F1:G1").merge();
  s.columns(1, 7).autofitColumns();
  EXPECT_GT(s.columnWidth(1), 1.0);
  EXPECT_LT(s.columnWidth(1), 4.0);
  EXPECT_GT(s.columnWidth(2), 25.0);
  EXPECT_GT(s.columnWidth(3), s.columnWidth(2) * 1.2);
  EXPECT_GT(s.columnWidth(5), s.columnWidth(4));
  // The only text in F belongs to a merge, so neither F nor G has anything to fit and both keep
  // the default width.
  EXPECT_DOUBLE_EQ(s.columnWidth(6), kDefaultColumnWidth);
  EXPECT_DOUBLE_EQ(s.columnWidth(7), kDefaultColumnWidth);
}

TEST(Autofit, RowHeightsFollowWrappedTextAndFontSize) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(1, 1, "одна строка");
  s.setText(2, 1, "Длинный текст, который в узкой колонке переносится на несколько строк");
  s.cell(2, 1).setWrap();
  s.setText(3, 1, "Крупно");
  s.cell(3, 1).setFontSize(20);
  s.setText(4, 1, "мелко");
  s.cell(4, 1).setFontSize(8);
  s.setText(5, 1, "задано");
  s.setRowHeight(5, 70);
  EXPECT_DOUBLE_EQ(s.rowHeight(1), kDefaultRowHeight);
  EXPECT_GT(s.rowHeight(2), 3 * kDefaultRowHeight);
  EXPECT_GT(s.rowHeight(3), 22.0);
  EXPECT_LT(s.rowHeight(4), kDefaultRowHeight);
  EXPECT_DOUBLE_EQ(s.rowHeight(5), 70.0);
  s.rows(8, 10).setRowHeight(20);  // rows not yet written
  EXPECT_DOUBLE_EQ(s.rowHeight(10), 20.0);
  EXPECT_DOUBLE_EQ(s.rowHeight(11), kDefaultRowHeight);
  // Autofit drops the height set by hand, and the row goes back to the one computed from its text.
  s.rows(5, 5).autofitRows();
  EXPECT_DOUBLE_EQ(s.rowHeight(5), kDefaultRowHeight);
  // Widening the column takes lines away.
  const double narrow = s.rowHeight(2);
  // No autofit call follows: an unset row height is worked out from the current column width when
  // it is asked for.
  s.setColumnWidth(1, 80);
  EXPECT_LT(s.rowHeight(2), narrow);
}

TEST(RichText, CharactersGetTheirOwnFont) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(3, 1, "Категория: взрослые");
  FontPatch bold;
  bold.bold = true;
  // The first character is number 1 here, while the stored run starts at 0. Ten characters cover
  // the word and its colon.
  s.formatCharacters(3, 1, 1, 10, bold);
  const CellValue v = s.value(3, 1);
  ASSERT_EQ(v.runs.size(), 1u);
  EXPECT_EQ(v.runs[0].start, 0);
  EXPECT_EQ(v.runs[0].length, 10);
  // A new value drops the character formats, as in the spreadsheet.
  s.setText(3, 1, "Категория");
  EXPECT_TRUE(s.value(3, 1).runs.empty());
}

TEST(SheetPictures, OwnSizeOrScaledAndRefusedWhenNoPicture) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  img.setDotsPerMeterX(2835);  // 72 dpi in the file: still its own size in pixels
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  EXPECT_FALSE(s.addPicture(1, 1, QByteArray("not a picture")));
  EXPECT_FALSE(s.addPictureFile(1, 1, "/nonexistent/tmpPic.jpg"));
  EXPECT_FALSE(s.addPicture(1, 1, QImage()));
  ASSERT_TRUE(s.addPicture(1, 1, png));
  PictureOptions o;
  o.width = 60.0;  // points: twice its own 30 pt
  o.offsetX = 3.0;
  ASSERT_TRUE(s.addPicture(2, 3, png, o));
  // The three refused pictures must leave nothing behind, so only the two accepted ones are
  // counted.
  ASSERT_EQ(s.pictures().size(), 2u);
  EXPECT_EQ(s.pictures()[0].widthPx, 40);
  EXPECT_DOUBLE_EQ(s.pictures()[0].scaleX, 1.0);
  // 40 pixels at 96 dpi are 30 points, so a width of 60 points is a scale of 2. No height was
  // given, so the vertical scale follows the width.
  EXPECT_DOUBLE_EQ(s.pictures()[1].scaleX, 2.0);
  EXPECT_DOUBLE_EQ(s.pictures()[1].scaleY, 2.0);
  // Cell positions for placing pictures at a cell's corner.
  s.setColumnWidth(1, 10);
  // A width of 10 characters is 75 pixels, and a pixel is 0.75 point, so column 2 starts at 56.25
  // points.
  EXPECT_DOUBLE_EQ(s.cellLeft(2), 75 * 0.75);
  s.setRowHeight(1, 70);
  EXPECT_DOUBLE_EQ(s.cellTop(3), 70 + kDefaultRowHeight);
}

TEST(FileNames, SayWhatTheFileHolds) {
  EXPECT_EQ(xlsxFileName("/d/Список.xls"), "/d/Список.xlsx");
  EXPECT_EQ(xlsxFileName("/d/Список.XLSX"), "/d/Список.XLSX");
  // The part after the last dot is a year, not a file type, so the ending is added instead of
  // replacing it.
  EXPECT_EQ(xlsxFileName("/d/Протокол 05.03.2021"), "/d/Протокол 05.03.2021.xlsx");
  EXPECT_EQ(pdfFileName("/d/a.PDF"), "/d/a.PDF");
  EXPECT_EQ(pdfFileName("/d/a"), "/d/a.pdf");
}

TEST(FormulaResults, SimpleFormulasAreComputedOthersLeftAlone) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setNumber(1, 1, 9.5);
  s.setNumber(1, 2, 8.25);
  s.setNumber(1, 3, 7);
  s.setText(1, 4, "текст");
  s.setFormula(1, 5, "SUM(A1:D1)");  // text is skipped by SUM
  s.setFormula(2, 1, "A1*2+B1/4");
  s.setFormula(3, 1, "E1");           // a formula's own value
  s.setFormula(4, 1, "A4+1");         // refers to itself
  s.setFormulaR1C1(5, 8, "=RC[-3]");  // an empty score cell
  struct Case {
    const char* f;
    std::optional<double> v;
  };
  // An empty result means the formula is left without a value. Text is skipped by SUM but spoils a
  // plain addition, and a circular reference, another sheet, IF, a division by zero and a broken
  // formula give no number either. An empty cell counts as 0, also when reached through H5.
  const Case cases[] = {
      {"=SUM(A1:D1)", 24.75},
      {"=A1*2+B1/4", 21.0625},
      {"=ROUND(A1/3,2)", 3.17},
      {"=MAX(A1:C1)-MIN(A1:C1)", 2.5},
      {"=AVERAGE(A1:C1)", 24.75 / 3},
      {"=COUNT(A1:D1)", 3.0},
      {"=-(A1-C1)*2", -5.0},
      {"=E1", 24.75},
      {"=E5", 0.0},
      {"=H5", 0.0},
      {"=A1+D1", std::nullopt},
      {"=A4", std::nullopt},
      {"=Лист2!A1", std::nullopt},
      {"=IF(A1>1,1,0)", std::nullopt},
      {"=A1/0", std::nullopt},
      {"=A1 +", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = evaluateFormula(s, c.f);
    // This has to stop the test on a mismatch, because the expected value is dereferenced below on
    // the strength of got alone.
    ASSERT_EQ(got.has_value(), c.v.has_value()) << c.f;
    if (got) {
      EXPECT_NEAR(*got, *c.v, 1e-12) << c.f;
    }
  }
}
