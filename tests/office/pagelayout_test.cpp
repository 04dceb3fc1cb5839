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
                            "Сбавки", "Место", "Оценка"};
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
    const bool under = s.cellLeft(m.col1) < logo.right - 0.5 && s.cellTop(m.row1) < logo.bottom - 0.5;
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
               {8.333, 1, "8.333"}, {8.5, 2, "8.50"}, {8.125, 2, "8.125"}};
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

double wordPt(const QString& w) {
  return metrics::textWidthPx(times12(), w) * 0.75;
}

TEST(PageLayout, TextTablesKeepWordsWholeWithinTheWidth) {
  // The certificate's judges: a grade column too narrow for its word.
  Table t = table({{S("Смирнова Наталья Викторовна"), S("Всероссийская"), S("Ленинградская область"),
                    S("Тверь")}},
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
}

}  // namespace
