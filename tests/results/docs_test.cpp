/*
 * Checks the sheets built from a results list and from a team protocol, and the date and judge
 * lookups a protocol needs. The sheet tests fill a plain ListCopy or Protocol, let buildListCopy
 * or buildProtocol lay it out on sheet 1, then compare cells by row and column, both counted from
 * 1. Where ReadBack is used, values have gone through a saved file, while widths, merges and
 * hidden columns are asked of the sheet in memory. The last test works on a database, since event
 * dates and judges are records there.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "fixture.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "results/resultdocs.h"

using namespace results;
using resultstest::S;

namespace {

// Saves the workbook and reads it back as a user's spreadsheet would.
struct ReadBack {
  // Declared before the reader, so it is destroyed after it and the file outlives the reader.
  QTemporaryDir dir;
  office::SheetReader r;
  // EXPECT, not ASSERT: gtest's fatal checks cannot be used in a constructor.
  explicit ReadBack(const office::Workbook& wb) {
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    wb.save(path);
    EXPECT_TRUE(r.open(path).message.isEmpty());
  }
  QString text(int row, int col) const { return r.text(1, row, col); }
  // Applies the cell's number format: the number 9.35 with three decimals reads "9.350" here.
  QString shown(int row, int col) const { return r.displayText(1, row, col); }
};

// One entry with the padding blanks of the list's cells, so the tests can tell which columns are
// trimmed. Cells not set here are empty strings and stand for missing values.
ListCopy individualCopy() {
  ListCopy c;
  c.heading = S("Результаты в личном зачете по всем группам, 12.05.2024, все виды");
  c.captions = captions();
  c.positions = positions();
  c.widths = widths();
  std::array<QString, kColumns> row;
  row[colName] = S(" Анна ");
  row[colCity] = S(" Омск ");
  row[colStartN] = S("  7");
  row[colResult] = S(" 9,350 ");
  row[colPos] = S("ВК");
  // Index 2 is the third apparatus. Apparatus pairs start at sheet column 11 with score before
  // place, so this score lands in 11 + 2*2 = 15 and its place in 16.
  row[colResultV1 + 2] = S("  8,100");
  row[colPosV1 + 2] = S("  1");
  row[colKey] = S("5G");
  row[colDate] = S("12.05.2024");
  row[colEstPred] = S("7,350");
  c.rows.push_back(row);
  return c;
}

TEST(ListCopyDoc, IndividualListWithAllApparatus) {
  office::Workbook wb;
  auto& sh = wb.sheet(1);
  const ListCopy c = individualCopy();
  buildListCopy(sh, c);
  ReadBack rb(wb);
  EXPECT_EQ(rb.text(1, 1), c.heading);
  const QStringList headers = {S("ст.№"),  S("Дата"),   S("Спортсмен/Команда"),
                               S("Год"),   S("Разряд"), S("Город"),
                               S("Клуб"),  S("Тренер"), S("Сумма"),
                               S("Место"), S("Б/П(б)"), S("Б/П(м)")};
  for (int i = 0; i < headers.size(); ++i) EXPECT_EQ(rb.text(2, i + 1), headers[i]) << i;
  // The list has its key at position 25, and the sheet leaves that column out. What follows moves
  // one to the left, so the list's position 33 becomes the last sheet column, 32.
  EXPECT_EQ(rb.text(2, 25), S("Эст.Пред(б)")) << "the ID column is gone";
  EXPECT_EQ(rb.text(2, 32), S("Ката Финал(м)"));
  EXPECT_EQ(rb.r.lastColumn(1), 32);
  EXPECT_EQ(rb.text(3, 3), S(" Анна ")) << "the first column keeps its blanks";
  EXPECT_EQ(rb.text(3, 6), S("Омск"));
  EXPECT_EQ(rb.text(3, 2), S("12.05.2024"));
  // " 9,350 " has to lose its blanks and decimal comma to become a number; as text it could not be
  // summed in a spreadsheet.
  EXPECT_EQ(rb.r.kind(1, 3, 9), office::CellKind::Number);
  EXPECT_DOUBLE_EQ(*rb.r.number(1, 3, 9), 9.35);
  EXPECT_EQ(rb.shown(3, 9), S("9.350"));
  EXPECT_EQ(rb.text(3, 10), S("ВК"));
  EXPECT_DOUBLE_EQ(*rb.r.number(1, 3, 15), 8.1) << "Обр(б)";
  EXPECT_EQ(rb.text(3, 16), S("1")) << "Обр(м), a place, stays text";
  EXPECT_TRUE(rb.r.isEmpty(1, 3, 11)) << "an empty score";
  EXPECT_EQ(rb.r.numberFormat(1, 3, 11), S("General"));
  EXPECT_EQ(rb.text(3, 25), S("7,350")) << "aesthetic scores are text";
  for (int col = 1; col <= 32; ++col) EXPECT_FALSE(sh.columnHidden(col)) << col;
  EXPECT_EQ(sh.frozenAt(), std::make_pair(3, 4));
  // The border is there even though this row has no text in column 32.
  EXPECT_EQ(sh.format(3, 32).right.style, office::LineStyle::Continuous);
}

TEST(ListCopyDoc, OneApparatusHidesWhatTheListHides) {
  ListCopy c = individualCopy();
  // Apparatus numbers count from 1, so 3 is slot index 2. The other six slots get width 0, which
  // the builder turns into hidden columns.
  c.apparatus = 3;
  for (int s = 0; s < 7; ++s)
    if (s != 2) c.widths[size_t(colPosV1 + s)] = c.widths[size_t(colResultV1 + s)] = 0;
  c.widths[size_t(colKat12Res)] = 0;
  office::Workbook wb;
  auto& sh = wb.sheet(1);
  buildListCopy(sh, c);
  // The date's width is the same as in the test above, where column 2 is visible, so it is the
  // chosen apparatus that hides it.
  EXPECT_TRUE(sh.columnHidden(2)) << "Дата";
  for (int col = 11; col <= 24; ++col)
    EXPECT_EQ(sh.columnHidden(col), col != 15 && col != 16) << col;
  EXPECT_TRUE(sh.columnHidden(29)) << "Ката (1+2)(б)";
  EXPECT_FALSE(sh.columnHidden(25));
}

TEST(ListCopyDoc, TeamModeKeepsTeamTotalAndPlace) {
  for (const Basis basis : {Basis::City, Basis::Club}) {
    ListCopy c;
    c.heading = S("Результаты в командном зачете");
    c.captions = captions();
    c.positions = positions();
    c.widths = widths();
    c.individual = false;
    c.basis = basis;
    std::array<QString, kColumns> row;
    // The other team column stays empty, so taking the wrong one for the basis would show as a
    // blank name.
    row[basis == Basis::City ? colCity : colTeam] = S("Динамо");
    row[colResult] = S(" 45,125");
    row[colPos] = S("  1");
    c.rows.push_back(row);
    office::Workbook wb;
    buildListCopy(wb.sheet(1), c);
    ReadBack rb(wb);
    EXPECT_EQ(rb.text(2, 1), basis == Basis::City ? S("Город") : S("Клуб"));
    EXPECT_EQ(rb.text(2, 2), S("Сумма"));
    EXPECT_EQ(rb.text(2, 3), S("Место"));
    EXPECT_EQ(rb.text(2, 4), S("Ск(б)"));
    // Nine fewer than the 32 of the individual list: seven of its eight descriptive columns go,
    // and so does the Б/П pair, which is why Ск(б) follows the place directly.
    EXPECT_EQ(rb.r.lastColumn(1), 23);
    EXPECT_EQ(rb.text(3, 1), S("Динамо"));
    EXPECT_DOUBLE_EQ(*rb.r.number(1, 3, 2), 45.125);
    EXPECT_EQ(rb.text(3, 3), S("1"));
  }
}

// The teams are identical, place included, so a test can tell the running number from the place.
// No chief secretary is set.
Protocol protocol(int language, int teams) {
  Protocol p;
  p.eventName = S("Кубок города");
  p.dateLine = S("12 мая 2024");
  p.language = language;
  for (int i = 0; i < teams; ++i)
    p.teams.push_back({S(" Омск "), S("Старт"), S("  5,125"), S("  1")});
  p.chiefJudge = S("Петрова А.А.");
  return p;
}

// Three title rows and the captions in row 4 put the first team in row 5. One blank row follows
// the teams, so the chief judge stands in row 6 + teams, here 8, and the secretary three rows
// lower.
TEST(TeamProtocolDoc, RussianProtocolWithTeamsAndSigners) {
  office::Workbook wb;
  auto& sh = wb.sheet(1);
  buildProtocol(sh, protocol(0, 2));
  ReadBack rb(wb);
  EXPECT_EQ(rb.text(1, 1), S("Кубок города"));
  EXPECT_EQ(rb.text(2, 1), S("12 мая 2024"));
  EXPECT_EQ(rb.text(3, 1), S("Итоговый протокол"));
  EXPECT_EQ(rb.text(4, 1), S("№"));
  EXPECT_EQ(rb.text(4, 2), S("Город"));
  EXPECT_EQ(rb.text(5, 1), S("1"));
  EXPECT_EQ(rb.text(6, 1), S("2")) << "numbered in list order, not by place";
  EXPECT_EQ(rb.text(5, 2), S("Омск"));
  EXPECT_DOUBLE_EQ(*rb.r.number(1, 5, 3), 5.125);
  EXPECT_EQ(rb.shown(5, 3), S("5.125"));
  EXPECT_EQ(rb.text(6, 4), S("1")) << "equal places as the list shows them";
  EXPECT_EQ(rb.text(8, 2), S("Главный судья"));
  EXPECT_EQ(rb.text(8, 4), S("Петрова А.А."));
  EXPECT_EQ(rb.text(11, 2), S("Главный секретарь"));
  // The role is printed even without a name, leaving room for a signature.
  EXPECT_TRUE(rb.r.isEmpty(1, 11, 4));
  EXPECT_EQ(sh.format(8, 3).bottom.style, office::LineStyle::Continuous);
  EXPECT_DOUBLE_EQ(sh.columnWidth(2), 40);
  EXPECT_EQ(sh.merges().size(), 3u);
  EXPECT_DOUBLE_EQ(sh.rowHeight(1), 70);
}

TEST(TeamProtocolDoc, UkrainianTextsAndAnEmptyList) {
  office::Workbook wb;
  auto& sh = wb.sheet(1);
  Protocol p = protocol(1, 0);
  p.basis = Basis::City;
  buildProtocol(sh, p);
  EXPECT_EQ(sh.text(3, 1), S("Підсумковий протокол"));
  EXPECT_EQ(sh.text(4, 2), S("Мiсто"));
  EXPECT_EQ(sh.text(4, 3), S("Сума"));
  EXPECT_EQ(sh.text(4, 4), S("Мiсце"));
  EXPECT_EQ(sh.text(6, 2), S("Головний суддя змагань")) << "signers at rows 6 and 9";
  EXPECT_EQ(sh.text(9, 2), S("Головний секретар змагань"));
  // Language 2 has no texts for the title and the roles, but the judge's name is still written, in
  // row 6 + 1 = 7.
  Protocol en = protocol(2, 1);
  office::Workbook wb2;
  buildProtocol(wb2.sheet(1), en);
  EXPECT_TRUE(wb2.sheet(1).text(3, 1).isEmpty()) << "no English title";
  EXPECT_TRUE(wb2.sheet(1).text(7, 2).isEmpty());
  EXPECT_EQ(wb2.sheet(1).text(7, 4), S("Петрова А.А."));
}

TEST(TeamProtocolDoc, DatesInWords) {
  struct Case {
    const char* date;
    int language;
    const char* words;
  };
  // A month without a word, either in language 2 or as month 13, drops out together with its
  // blanks, so day and year join up. A date without leading zeros gives an empty text.
  const Case cases[] = {
      {"05.03.2024", 0, "05 марта 2024"}, {"05.03.2024", 1, "05 березня 2024"},
      {"12.05.2024", 2, "122024"},        {"5.3.2024", 0, ""},
      {"05.13.2024", 0, "052024"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(protocolDate(S(c.date), c.language), S(c.words)) << c.date << " " << c.language;
}

TEST(TeamProtocolDoc, DateLineAndSignersFromTheEvent) {
  support::Builder b;
  auto one =
      b.event(S("Один день"), {{"EVENT_START", S("12.05.2024")}, {"EVENT_END", S("12.05.2024")}});
  auto three =
      b.event(S("Три дня"), {{"EVENT_START", S("12.05.2024")}, {"EVENT_END", S("14.05.2024")}});
  // Equal start and end dates are written once; different ones are joined by a dash.
  EXPECT_EQ(eventDateLine(b.database(), one.key, 0), S("12 мая 2024"));
  EXPECT_EQ(eventDateLine(b.database(), three.key, 0), S("12 мая 2024 - 14 мая 2024"));
  one.judge(S("Иванова"), 1, {{"JUDGE_CATEGORY", S("Судья")}});
  one.judge(S("Петрова"), 2, {{"JUDGE_CATEGORY", S("Главный судья соревнований")}});
  one.judge(S("Сидорова"), 3, {{"JUDGE_CATEGORY", S("Главный судья")}});
  three.judge(S("Чужая"), 1, {{"JUDGE_CATEGORY", S("Главный секретарь")}});
  // The role matches a longer category that begins with it, and the first match wins: judge 2 is
  // returned although judge 3 has exactly this category. The secretary of the other event must not
  // be found.
  EXPECT_EQ(judgeWithRole(b.database(), one.key, S("Главный судья")), S("Петрова"));
  EXPECT_TRUE(judgeWithRole(b.database(), one.key, S("Главный секретарь")).isEmpty());
}

}  // namespace
