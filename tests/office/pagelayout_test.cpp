// How a sheet lands on paper: paper and orientation by the table's width,
// rows that cover their wrapped text, capped column fits, headings whose
// words never break, titles clear of the logo, pictures inside their cells,
// result formats and the widths of text-document tables.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "office/pagelayout.h"
#include "office/textmetrics.h"
#include "office/workbook.h"

using namespace office;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QByteArray png(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Pixels a column of the sheet has for text.
double textRoom(const Sheet& s, int col1, int col2) {
  double px = 0;
  for (int c = col1; c <= col2; ++c) px += metrics::columnPixels(s.columnWidth(c));
  return px - 7.0;
}

TEST(PageLayout, PaperAndOrientationFollowTheTableWidth) {
  struct Case {
    int columns;
    double width;  // characters each
    Orientation orientation;
    int paper;
  } cases[] = {
      {7, 10, Orientation::Portrait, 9},    // about 400 pt: portrait
      {9, 10, Orientation::Portrait, 9},    // a little wider than portrait: shrinks a little
      {26, 5, Orientation::Landscape, 9},   // the 26-column protocols
      {40, 12, Orientation::Landscape, 8},  // A4 landscape would halve it
  };
  for (const Case& c : cases) {
    Workbook wb;
    Sheet& s = wb.sheet(1);
    for (int col = 1; col <= c.columns; ++col) {
      s.setColumnWidth(col, c.width);
      s.setText(5, col, S("x"));
    }
    layOutPage(s, {.headingFirst = 4, .headingLast = 5});
    const PageSetup& p = s.pageSetup();
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(p.orientation, c.orientation);
    EXPECT_EQ(p.paperSize, c.paper);
    // One page wide, as many tall as the rows need, headings on each.
    EXPECT_EQ(p.fitWide, 1);
    EXPECT_EQ(p.fitTall, 0);
    EXPECT_EQ(p.titleRowFirst, 4);
    EXPECT_EQ(p.titleRowLast, 5);
  }
}

TEST(PageLayout, AProtocolTallerThanItsPageShrinksOntoItWhileReadable) {
  // Two protocols of 45 rows in 11 pt type, one a page, on portrait A4
  // (about 740 pt of rows a page): 20 pt rows make 900 pt, shrunk to 82 %
  // (9 pt type); 26 pt rows make 1170 pt, which 63 % would fit, below
  // 7.5 pt type: they run on to pages of their own.
  for (double rowHeight : {20.0, 26.0}) {
    SCOPED_TRACE(rowHeight);
    Workbook wb;
    Sheet& s = wb.sheet(1);
    for (int r = 1; r <= 90; ++r) {
      s.setText(r, 1, S("Иванова"));
      s.setRowHeight(r, rowHeight);
    }
    layOutPage(s, {.pageStarts = {46}});
    const PageSetup& p = s.pageSetup();
    if (rowHeight == 20.0) {
      EXPECT_FALSE(p.fitWide.has_value());
      EXPECT_EQ(p.zoom, 82);
      EXPECT_EQ(p.pageBreaks, (std::vector<int>{46}));
    } else {
      EXPECT_EQ(p.fitWide, 1);
      EXPECT_GT(p.pageBreaks.size(), 2u);
      EXPECT_TRUE(std::find(p.pageBreaks.begin(), p.pageBreaks.end(), 46) != p.pageBreaks.end());
    }
  }
}

TEST(PageLayout, PicturesAndMergesCountInTheWidth) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(1, 1, S("x"));
  s.range(2, 1, 2, 30).merge();
  EXPECT_EQ(usedLastColumn(s), 30);
  ASSERT_TRUE(s.addPicture(3, 40, png(10, 10)));
  EXPECT_EQ(usedLastColumn(s), 40);
}

TEST(PageLayout, RowsGrowToTheirWrappedTextAndNeverShrink) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setColumnWidth(2, 12);
  const QString name = S("Константинопольская Анна Александровна, Санкт-Петербург");
  s.setText(3, 2, name);
  s.cell(3, 2).setWrap();
  s.setRowHeight(3, 15);
  // Merged over two columns: wraps in their joint width.
  s.setText(4, 2, name);
  s.range(4, 2, 4, 3).merge().setWrap();
  s.setRowHeight(4, 15);
  // A high row stays high.
  s.setText(5, 2, S("Анна"));
  s.cell(5, 2).setWrap();
  s.setRowHeight(5, 60);
  growRowsToText(s);
  const Font f;
  const int lines3 = metrics::wrappedLines(f, name, metrics::columnPixels(12) - 6);
  const int lines4 = metrics::wrappedLines(f, name, metrics::columnPixels(12) * 2 - 6);
  ASSERT_GE(lines3, 3);
  EXPECT_GE(s.rowHeight(3), metrics::rowHeightFor(f, lines3));
  EXPECT_GE(s.rowHeight(4), metrics::rowHeightFor(f, lines4));
  EXPECT_LT(s.rowHeight(4), s.rowHeight(3));
  EXPECT_EQ(s.rowHeight(5), 60);
}

TEST(PageLayout, ColumnFitsAreCappedAndLongTextsWrap) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  const QString club =
      S("Спортивная школа олимпийского резерва по художественной гимнастике имени тренера");
  s.setText(1, 3, club);  // a title above the table: not measured
  s.setText(5, 3, S("Олимп"));
  s.setText(6, 3, club);
  s.setText(5, 4, S("КМС"));
  fitColumnsCapped(s, 3, 4, 25, 5);
  EXPECT_DOUBLE_EQ(s.columnWidth(3), metrics::charactersForPixels(metrics::columnPixels(25)));
  EXPECT_TRUE(s.format(6, 3).wrap);
  EXPECT_FALSE(s.format(5, 3).wrap);
  // Short texts get their own width.
  EXPECT_LT(s.columnWidth(4), 8);
  EXPECT_GE(textRoom(s, 4, 4), metrics::textWidthPx(Font{}, S("КМС")));
}

TEST(PageLayout, HeadingWordsNeverBreak) {
  // Headings seen broken inside a word, each in a column too narrow for it.
  const char* headings[] = {"Челночный бег", "Внеконкурсная", "Всероссийская категория",
                            "Сбавки",        "Место",         "Оценка"};
  Workbook wb;
  Sheet& s = wb.sheet(1);
  Font bold;
  bold.bold = true;
  int col = 1;
  for (const char* h : headings) {
    s.setColumnWidth(col, 4);
    s.setText(4, col, S(h));
    s.cell(4, col).setWrap().setBold();
    ++col;
  }
  // A merged heading widens its last column.
  s.setColumnWidth(col, 3);
  s.setColumnWidth(col + 1, 3);
  s.setText(4, col, S("Артистичность"));
  s.range(4, col, 4, col + 1).merge().setWrap().setBold();
  fitWords(s, {4, 1, 4, col + 1});
  col = 1;
  for (const char* h : headings) {
    for (const QString& word : S(h).split(u' '))
      EXPECT_GE(textRoom(s, col, col), metrics::textWidthPx(bold, word)) << h;
    ++col;
  }
  EXPECT_GE(textRoom(s, col, col + 1), metrics::textWidthPx(bold, S("Артистичность")));
  EXPECT_EQ(s.columnWidth(col), 3);
}

TEST(PageLayout, AWidenedHeadingKeepsItsType) {
  // Bold 9 pt apparatus headings, widened to their words, then the word
  // rule over the whole sheet with no room left on the page.
  const char* headings[] = {
      "Опорный прыжок", "Разновысокие брусья", "Бревно",      "Вольные упражнения", "Конь",
      "Кольца",         "Перекладина",         "Параллельные"};
  Workbook wb;
  Sheet& s = wb.sheet(1);
  int col = 1;
  for (const char* h : headings) {
    for (double width : {3.0, 7.5}) {
      s.setColumnWidth(col, width);
      s.setText(1, col, S(h));
      s.cell(1, col).setWrap().setBold().setFontSize(9);
      ++col;
    }
  }
  fitWords(s, {1, 1, 1, col - 1});
  keepWordsWhole(s, {1, 1, 1, col - 1});
  for (int c = 1; c < col; ++c)
    EXPECT_DOUBLE_EQ(s.format(1, c).font.size, 9.0) << s.text(1, c).toStdString();
}

TEST(PageLayout, DataWordsStayWholeInAWiderColumnOrSmallerType) {
  const QString surname = S("Великорецкая-Преображенская Анна");
  const QString club = S("Спортивная школа по художественной гимнастике");
  const QString word = S("Дальневосточнорыбпромсбыт");
  // With no room left on the page, and with 200 pt of room.
  for (double room : {0.0, 200.0}) {
    SCOPED_TRACE(room);
    Workbook wb;
    Sheet& s = wb.sheet(1);
    for (int c = 1; c <= 3; ++c) {
      s.setColumnWidth(c, 12);
      s.cell(2, c).setWrap();
    }
    s.setText(2, 1, surname);
    s.setText(2, 2, club);
    s.setText(2, 3, word);
    s.setText(3, 1, S("Тверь"));
    s.cell(3, 1).setWrap();
    keepWordsWhole(s, {1, 1, 3, 3}, room);
    // The pieces a line may break between, by hand.
    auto fits = [&](int col, const QStringList& pieces) {
      const Font f = s.format(2, col).font;
      for (const QString& p : pieces)
        if (metrics::textWidthPx(f, p) > textRoom(s, col, col)) return false;
      return true;
    };
    EXPECT_TRUE(fits(1, {S("Великорецкая-"), S("Преображенская"), S("Анна")}));
    EXPECT_TRUE(fits(2, {S("художественной")}));
    EXPECT_TRUE(fits(3, {word}));
    EXPECT_DOUBLE_EQ(s.format(3, 1).font.size, 11.0);  // short words keep their type
    if (room > 0) {
      // The page has room: the columns widen, the type stays.
      for (int c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(s.format(2, c).font.size, 11.0) << c;
      EXPECT_GT(s.columnWidth(1), 12);
    } else {
      // Smaller type, at most by a fifth (11 to 9 points); the long word
      // widens its column for what 9 points still lack.
      EXPECT_LT(s.format(2, 1).font.size, 11.0);
      EXPECT_GE(s.format(2, 1).font.size, 9.0);
      EXPECT_DOUBLE_EQ(s.format(2, 3).font.size, 9.0);
      EXPECT_GT(s.columnWidth(3), 12);
    }
  }
}

TEST(PageLayout, LinesBreakAtBlanksAndAfterHyphens) {
  const Font f;
  const QString name = S("Анастасия-Александра Великорецкая-Преображенская");
  EXPECT_EQ(metrics::breakPieces(name), (QStringList{S("Анастасия-"), S("Александра"),
                                                     S("Великорецкая-"), S("Преображенская")}));
  EXPECT_EQ(metrics::breakPieces(S("Юниорки 2008-2010 г.р.")),
            (QStringList{S("Юниорки"), S("2008-2010"), S("г.р.")}));
  // A line as wide as the widest piece holds one piece a line: four lines.
  double widest = 0;
  for (const QString& p : metrics::breakPieces(name))
    widest = std::max(widest, metrics::textWidthPx(f, p));
  ASSERT_GT(metrics::textWidthPx(f, S("Анастасия-Александра")), widest + 1);
  EXPECT_EQ(metrics::wrappedLines(f, name, widest + 1), 4);
  EXPECT_EQ(metrics::wrappedLines(f, name, metrics::textWidthPx(f, name) + 1), 1);
}

namespace {

// Rows 1..count of `height` points each.
void rowsOf(Sheet& s, int count, double height) {
  for (int r = 1; r <= count; ++r) {
    s.setText(r, 1, S("x"));
    s.setRowHeight(r, height);
  }
}

}  // namespace

TEST(PageLayout, PagesBreakBeforeRowsKeptTogether) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  rowsOf(s, 30, 20);
  // Ten rows a page.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {}), (std::vector<int>{11, 21}));
  // A heading in row 9 kept with rows 10 to 12 starts the second page,
  // which then runs to row 18.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {{9, 12}}), (std::vector<int>{9, 19, 29}));
  // A span longer than a page breaks where it must.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {{5, 20}}), (std::vector<int>{11, 21}));
  // Rows 5 to 22 kept: rows 21 and 22 would be a page's only rows of the
  // span; the second page gives up rows 17 to 20 so that the last holds
  // half of the twelve rows left (17 to 22) and runs on to 26.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {{5, 22}}), (std::vector<int>{11, 17, 27}));
  // Row 1 repeated on every later page: nine rows fit under it.
  EXPECT_EQ(pageStartsFor(s, 200, 1, 1, {}, {}), (std::vector<int>{11, 20, 29}));
  // A page that must begin at row 5 begins there, and the count restarts.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {5}, {}), (std::vector<int>{5, 15, 25}));
  // A heading in row 7 kept with rows 8 and 9, a team in row 9 kept with
  // its members 10 to 12: the break at 11 goes up to the team, and with it
  // to the heading; the page from 7 then runs to 16.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {{7, 9}, {9, 12}}), (std::vector<int>{7, 17, 27}));
  // Titles 1-5 kept with a heading in row 6 and its rows 7 and 8, the
  // heading kept with all its rows 7-14: the block goes over the page
  // rather than leave the titles alone on it.
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {{1, 8}, {6, 14}}), (std::vector<int>{11, 21}));
  EXPECT_EQ(pageStartsFor(s, 200, 0, 0, {}, {{6, 14}}), (std::vector<int>{6, 16, 26}));
}

TEST(PageLayout, TitlesKeepTheFirstRowAndALastTeamPartsWhereItStands) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  rowsOf(s, 30, 20);
  // Titles in rows 1-2, the heading in row 3 repeated, a team in rows 4-12
  // that would fit on a page of its own: the first page holds it as far as
  // it goes rather than the titles alone; nine rows a page under the
  // heading then.
  EXPECT_EQ(pageStartsFor(s, 200, 3, 3, {}, {{4, 12}}), (std::vector<int>{11, 20, 29}));
  // Teams in rows 2-7, 8-13 and, the last, 14-19; the signatures to row 26
  // kept with the last two rows or the last one. The last team and the
  // signatures cannot share a page: its heading row and first members
  // stay on the second page, the rest goes on with the signatures (not
  // the team moved on to a page of its own and parted there anyway).
  Workbook wb1;
  Sheet& u = wb1.sheet(1);
  rowsOf(u, 26, 20);
  const std::vector<std::pair<int, int>> teams = {{18, 26}, {19, 26}, {2, 7}, {8, 13}, {14, 19}};
  EXPECT_EQ(pageStartsFor(u, 200, 0, 0, {}, teams), (std::vector<int>{8, 18}));
  // A last team of three rows, the signatures to row 24: rather than its
  // heading row alone on a page (before the signatures with its last two
  // rows), its heading row and first member stay on the page before and
  // the signatures keep its last row.
  Workbook wb2;
  Sheet& t = wb2.sheet(1);
  rowsOf(t, 24, 20);
  EXPECT_EQ(pageStartsFor(t, 200, 0, 0, {}, {{15, 24}, {16, 24}, {2, 7}, {8, 13}, {14, 16}}),
            (std::vector<int>{8, 16}));
}

TEST(PageLayout, AMergeOverAPageBreakIsPartedWithItsText) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  rowsOf(s, 12, 20);
  s.setText(2, 2, S("Бассай Дай"));
  s.range(2, 2, 10, 2).merge().setRotation(90).setFillTheme(4, 0.6).setGrid(thinLine());
  s.setText(2, 3, S("Клуб"));
  s.range(2, 3, 10, 4).merge().setBold(true).setOutline(mediumLine());
  partMergesAt(s, 6);
  partMergesAt(s, 9);
  for (const auto& [from, to] : {std::pair{2, 5}, {6, 8}, {9, 10}}) {
    EXPECT_EQ(s.mergeAt(from, 2), (Rect{from, 2, to, 2})) << from;
    EXPECT_EQ(s.text(from, 2), S("Бассай Дай")) << from;
    EXPECT_EQ(s.format(from, 2).rotation, 90) << from;
    EXPECT_EQ(s.format(from, 2).fill, s.format(2, 2).fill) << from;
    EXPECT_EQ(s.mergeAt(from, 3), (Rect{from, 3, to, 4})) << from;
    EXPECT_EQ(s.text(from, 3), S("Клуб")) << from;
    EXPECT_TRUE(s.format(from, 3).font.bold) << from;
    // Each part framed as the whole: its top and bottom lines.
    for (int c : {3, 4}) {
      EXPECT_EQ(s.format(from, c).top, mediumLine()) << from << " " << c;
      EXPECT_EQ(s.format(to, c).bottom, mediumLine()) << from << " " << c;
    }
  }
  // A break outside the merges leaves them.
  partMergesAt(s, 11);
  EXPECT_EQ(s.merges().size(), 6u);
}

TEST(PageLayout, EveryPageOfATallMergeHoldsItsText) {
  // A name turned up the side of a hundred rows of 15 pt: no planned page
  // break runs through its merge, and every page's part is at least as
  // tall as the name is long (about 120 pt: 22 characters of 11 pt Calibri
  // at about half an em, and the cell's room), its last page included.
  Workbook wb;
  Sheet& s = wb.sheet(1);
  rowsOf(s, 100, 15);
  for (int r = 1; r <= 100; ++r) s.setText(r, 1, QStringLiteral("Участник %1").arg(r));
  s.setText(1, 2, S("Хэйан Сёдан Бассай Дай"));
  s.range(1, 2, 100, 2).merge().setRotation(90).setGrid(thinLine());
  layOutPage(s);
  const std::vector<int>& breaks = s.pageSetup().pageBreaks;
  ASSERT_GE(breaks.size(), 1u);
  std::vector<int> starts = {1};
  starts.insert(starts.end(), breaks.begin(), breaks.end());
  starts.push_back(101);
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    EXPECT_EQ(s.mergeAt(starts[k], 2), (Rect{starts[k], 2, starts[k + 1] - 1, 2})) << k;
    EXPECT_EQ(s.text(starts[k], 2), S("Хэйан Сёдан Бассай Дай")) << k;
    EXPECT_GE((starts[k + 1] - starts[k]) * 15.0, 115.0) << starts[k] << "-" << starts[k + 1];
  }
}

TEST(PageLayout, ATableRunningOverPagesHeadsEachOfThem) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  // Twenty-point rows, five a page: a heading (merged over two columns)
  // over ten rows, a gap, a second heading over four, kept with two.
  rowsOf(s, 17, 20);
  s.setText(1, 2, S("H1"));
  s.merge({1, 2, 1, 3});
  for (int i = 1; i <= 10; ++i) s.setText(1 + i, 2, QStringLiteral("d%1").arg(i));
  s.setText(13, 2, S("H2"));
  for (int i = 1; i <= 4; ++i) s.setText(13 + i, 2, QStringLiteral("e%1").arg(i));
  // Page 1: H1, d1-d4; page 2: H1 again, d5-d8; page 3: H1 again, d9,
  // d10, the gap, and H2 goes on with its two rows to page 4.
  EXPECT_EQ(pageStartsHeaded(s, 100, 0, 0, {}, {{13, 15}}, {{1, 11}, {13, 17}}),
            (std::vector<int>{6, 11, 15}));
  for (int r : {6, 11}) {
    EXPECT_EQ(s.text(r, 2), S("H1")) << r;
    EXPECT_EQ(s.mergeAt(r, 3), (Rect{r, 2, r, 3})) << r;
    EXPECT_EQ(s.explicitRowHeight(r), 20.0) << r;
  }
  EXPECT_EQ(s.text(7, 2), S("d5"));
  EXPECT_EQ(s.text(12, 2), S("d9"));
  EXPECT_EQ(s.text(15, 2), S("H2"));
  EXPECT_EQ(s.text(19, 2), S("e4"));
  EXPECT_EQ(s.lastRow(), 19);
  // Two parts side by side under one heading: columns 2-3, then 5-6,
  // whose rows end at d3. The copies head the first part alone.
  Workbook parted;
  Sheet& u = parted.sheet(1);
  rowsOf(u, 12, 20);
  u.setText(1, 2, S("H1"));
  u.setText(1, 5, S("H2"));
  u.cell(1, 5).setBold(true);
  u.merge({1, 5, 1, 6});
  for (int i = 1; i <= 10; ++i) u.setText(1 + i, 2, QStringLiteral("d%1").arg(i));
  for (int i = 1; i <= 3; ++i) u.setText(1 + i, 6, QStringLiteral("e%1").arg(i));
  EXPECT_EQ(pageStartsHeaded(u, 100, 0, 0, {}, {}, {{1, 11}}, {{2, 3}, {5, 6}}),
            (std::vector<int>{6, 11}));
  for (int r : {6, 11}) {
    EXPECT_EQ(u.text(r, 2), S("H1")) << r;
    EXPECT_EQ(u.text(r, 5), QString()) << r;
    EXPECT_FALSE(u.format(r, 5).font.bold) << r;
    EXPECT_FALSE(u.mergeAt(r, 5).has_value()) << r;
  }
  EXPECT_EQ(u.text(1, 5), S("H2"));
  // A break below the last row of every part heads nothing.
  Workbook ended;
  Sheet& e = ended.sheet(1);
  rowsOf(e, 12, 20);
  e.setText(1, 2, S("H"));
  for (int i = 1; i <= 4; ++i) e.setText(1 + i, 2, QStringLiteral("d%1").arg(i));
  EXPECT_EQ(pageStartsHeaded(e, 100, 0, 0, {}, {}, {{1, 11}}, {{2, 3}}), (std::vector<int>{6, 11}));
  EXPECT_EQ(e.lastRow(), 12);
  // A sheet that breaks outside its tables is left as it is.
  Workbook other;
  Sheet& t = other.sheet(1);
  rowsOf(t, 12, 20);
  EXPECT_EQ(pageStartsHeaded(t, 100, 0, 0, {}, {}, {{1, 5}, {6, 10}}), (std::vector<int>{6, 11}));
  EXPECT_EQ(t.lastRow(), 12);
}

TEST(PageLayout, BlocksGoOnAsFewReadablePagesAsTheyCan) {
  // A 700 pt table, then six 250 pt blocks after 400 pt of repeated
  // columns on a 785 pt page. Two blocks a page need 900 pt: 87 %, which
  // keeps 9 pt type readable (7.8 pt); three need 1150 pt: 68 %, which
  // 12 pt type stands (8.2 pt) and 11 pt does not (7.48 pt).
  const std::vector<double> blocks(6, 250.0);
  const BlockPages nine = blockPages(700, 400, blocks, 785, 9);
  EXPECT_DOUBLE_EQ(nine.scale, 0.87);
  EXPECT_EQ(nine.pageFirstBlock, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(blockPages(700, 400, blocks, 785, 11).pageFirstBlock, (std::vector<int>{0, 2, 4}));
  const BlockPages twelve = blockPages(700, 400, blocks, 785, 12);
  EXPECT_DOUBLE_EQ(twelve.scale, 0.68);
  // At 68 % the first block goes beside the table too (646 pt).
  EXPECT_EQ(twelve.pageFirstBlock, (std::vector<int>{1, 4}));
  // A table wider than the page sets the largest scale.
  const BlockPages wide = blockPages(1570, 400, {250}, 785, 9);
  EXPECT_DOUBLE_EQ(wide.scale, 0.5);
  EXPECT_EQ(wide.pageFirstBlock, (std::vector<int>{0}));
}

TEST(PageLayout, BlocksRepeatTheirColumnsOnA4Landscape) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  // Columns 1-3 the entries, 4-6 a table, then three blocks of three.
  for (int c = 1; c <= 15; ++c) {
    s.setColumnWidth(c, 20);
    s.setText(2, c, S("x"));
  }
  layOutPage(s, {.headingFirst = 2,
                 .headingLast = 2,
                 .blockStarts = {7, 10, 13},
                 .repeatFirst = 1,
                 .repeatLast = 3});
  const PageSetup& p = s.pageSetup();
  EXPECT_EQ(p.orientation, Orientation::Landscape);
  EXPECT_EQ(p.paperSize, 9);
  EXPECT_EQ(p.titleColFirst, 1);
  EXPECT_EQ(p.titleColLast, 3);
  EXPECT_EQ(p.titleRowFirst, 2);
  EXPECT_FALSE(p.fitWide.has_value());
  // 145 px (108.75 pt) a column: the table and each block with the
  // repeated columns take 652.5 pt; with one more block 978.75 pt, which
  // 74 % fits in the 733.8 pt the page gives (785.2 pt, for columns the
  // suite makes 7 % wider), 11 pt type at 8.1 pt: two pages, the first
  // block beside the table.
  EXPECT_EQ(p.zoom, 74);
  EXPECT_EQ(p.columnBreaks, (std::vector<int>{10}));
}

TEST(PageLayout, NoTitleStartsUnderTheLogo) {
  // The 160x90 logo at A1 over a narrow first column, titles merged over
  // the table from A, the table heading below the logo.
  Workbook wb;
  Sheet& s = wb.sheet(1);
  ASSERT_TRUE(s.addPicture(1, 1, png(160, 90)));
  s.setColumnWidth(1, 4);
  for (int c = 2; c <= 9; ++c) s.setColumnWidth(c, 12);
  for (int r = 1; r <= 3; ++r) {
    s.setText(r, 1, S("Открытое первенство Ленинградской области ") + QString::number(r));
    s.range(r, 1, r, 9).merge().setWrap().setAlign(HAlign::Center, VAlign::Center);
    s.setRowHeight(r, 30);
  }
  s.setText(6, 1, S("№"));
  s.range(6, 1, 6, 2).merge();
  const int free = keepTitlesClearOfLogo(s);
  const Extent logo = pictureExtent(s, s.pictures().front());
  EXPECT_GT(free, 1);
  for (const Rect& m : s.merges()) {
    const bool under =
        s.cellLeft(m.col1) < logo.right - 0.5 && s.cellTop(m.row1) < logo.bottom - 0.5;
    EXPECT_FALSE(under) << cellName(m.row1, m.col1).toStdString();
  }
  // The text and format moved with the merge's start.
  EXPECT_EQ(s.text(1, free), S("Открытое первенство Ленинградской области 1"));
  EXPECT_TRUE(s.format(1, free).wrap);
  EXPECT_TRUE(s.text(1, 1).isEmpty());
  EXPECT_EQ(s.mergeAt(6, 1), (Rect{6, 1, 6, 2}));
}

TEST(PageLayout, ALogoWiderThanTheRoomBesideATitleShrinks) {
  // The programme: the title merged over B:C beside a 10-character column A;
  // moving it past the logo would leave it one narrow column.
  Workbook wb;
  Sheet& s = wb.sheet(1);
  ASSERT_TRUE(s.addPicture(1, 1, png(160, 90)));
  s.setColumnWidth(1, 10);
  s.setColumnWidth(2, 50);
  s.setColumnWidth(3, 8);
  s.setText(1, 2, S("Кубок"));
  s.range(1, 2, 1, 3).merge();
  s.setRowHeight(1, 70);
  keepTitlesClearOfLogo(s);
  EXPECT_EQ(s.mergeAt(1, 2), (Rect{1, 2, 1, 3}));
  EXPECT_LE(pictureExtent(s, s.pictures().front()).right, s.cellLeft(2) + 0.5);
}

TEST(PageLayout, PicturesFitInsideTheirCells) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setColumnWidth(7, 2.3);
  s.setRowHeight(5, 18);
  ASSERT_TRUE(s.addPicture(5, 7, png(32, 32)));
  ASSERT_TRUE(s.addPicture(1, 1, png(160, 90)));  // the logo keeps its size
  fitPicturesToCells(s);
  const Extent e = pictureExtent(s, s.pictures()[0]);
  EXPECT_GE(e.left, s.cellLeft(7));
  EXPECT_LE(e.right, s.cellLeft(8) + 0.01);
  EXPECT_GE(e.top, s.cellTop(5));
  EXPECT_LE(e.bottom, s.cellTop(6) + 0.01);
  EXPECT_DOUBLE_EQ(s.pictures()[1].scaleX, 1.0);
}

TEST(PageLayout, SignaturesStayInsideThePrintedWidth) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  for (int c = 1; c <= 9; ++c) s.setText(4, c, S("x"));
  s.setText(10, 7, S("Смирнова Наталья Викторовна, судья всероссийской категории, Тверь"));
  keepInsideWidth(s, 10, 7, 9);
  EXPECT_EQ(s.mergeAt(10, 7), (Rect{10, 7, 10, 9}));
  EXPECT_TRUE(s.format(10, 7).wrap);
  EXPECT_GT(s.rowHeight(10), kDefaultRowHeight);
  EXPECT_EQ(usedLastColumn(s), 9);
}

TEST(PageLayout, ResultFormatsShowEveryStoredDecimal) {
  struct Case {
    double value;
    int decimals;
    const char* shown;
  } cases[] = {{29.75, 1, "29.75"}, {29.7, 1, "29.7"}, {29.0, 1, "29.0"},
               {8.333, 1, "8.333"}, {8.5, 2, "8.50"},  {8.125, 2, "8.125"}};
  for (const Case& c : cases)
    EXPECT_EQ(formatNumberAs(c.value, resultFormat(c.decimals)).replace(u',', u'.'),
              QString::fromLatin1(c.shown))
        << c.value;
}

Font times12() {
  Font f;
  f.name = QStringLiteral("Times New Roman");
  f.size = 12;
  return f;
}

Table table(const std::vector<QStringList>& rows, std::vector<double> widths) {
  Table t;
  t.rows = int(rows.size());
  t.cols = int(widths.size());
  t.widths = std::move(widths);
  for (const QStringList& r : rows)
    for (const QString& text : r) {
      TableCell c;
      Paragraph p;
      if (!text.isEmpty()) p.runs.push_back(Run{text, times12(), nullptr});
      c.paragraphs.push_back(p);
      t.cells.push_back(c);
    }
  return t;
}

double wordPt(const QString& w) { return metrics::textWidthPx(times12(), w) * 0.75; }

TEST(PageLayout, TextTablesKeepWordsWholeWithinTheWidth) {
  // The certificate's judges: a grade column too narrow for its word.
  Table t = table({{S("Смирнова Наталья Викторовна"), S("Всероссийская"),
                    S("Ленинградская область"), S("Тверь")}},
                  {135, 60, 185, 135});
  fitTableColumns(t, 500);
  double total = 0;
  for (double w : t.widths) total += w;
  EXPECT_NEAR(total, 500, 0.5);
  EXPECT_GE(t.widths[1], wordPt(S("Всероссийская")) + 10.8);
  EXPECT_GE(t.widths[0], wordPt(S("Викторовна")));

  // A blank form: the empty name column keeps its room, the narrow mark
  // headings get their words.
  Table form = table({{S("№"), S("Фамилия, имя"), S("Сбавки"), S("Место")}, {S("1"), {}, {}, {}}},
                     {25, 300, 30, 30});
  fitTableWords(form);
  EXPECT_GE(form.widths[2], wordPt(S("Сбавки")) + 10.8);
  EXPECT_GE(form.widths[3], wordPt(S("Место")) + 10.8);
  EXPECT_NEAR(form.widths[0] + form.widths[1] + form.widths[2] + form.widths[3], 385, 0.5);

  // The signature table with long names: its words are wider than the
  // page at 12 points, so it takes smaller type and keeps them whole.
  Table signs = table(
      {{S("Главный секретарь"), S("______________"),
        S("Константинопольская-Преображенская Елена Александровна"), S("Всероссийская категория"),
        S("Ленинградская область"), S("Санкт-Петербург, Ленинградская область")}},
      {100, 100, 90, 55, 100, 90});
  fitTableColumns(signs, 450);
  const Font& small = signs.at(1, 3).paragraphs.front().runs.front().font;
  EXPECT_LT(small.size, 12);
  EXPECT_GE(small.size, 8);
  const QString longest[] = {S("секретарь"),     S("______________"), S("Константинопольская-"),
                             S("Всероссийская"), S("Ленинградская"),  S("Ленинградская")};
  for (int c = 0; c < 6; ++c)
    EXPECT_GE(signs.widths[size_t(c)] + 0.01, metrics::textWidthPx(small, longest[c]) * 0.75 + 10.8)
        << c;
}

}  // namespace
