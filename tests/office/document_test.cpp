// The text-document model as the writers type it: what the insertion point
// carries from paragraph to paragraph, where a table goes, and what the
// table handle does to cells, merges and lines.
#include <gtest/gtest.h>

#include <QImage>

#include "office/document.h"
#include "support/printers.h"

using namespace office;

namespace {

const Paragraph& para(const Document& d, std::size_t i) {
  return std::get<Paragraph>(d.blocks().at(i));
}
bool isTable(const Document& d, std::size_t i) {
  return std::holds_alternative<std::unique_ptr<Table>>(d.blocks().at(i));
}

}  // namespace

TEST(TypingPoint, FontGoesToTheNextTextAlignmentToTheWholeParagraph) {
  Document doc;
  TypingPoint at(doc);
  EXPECT_EQ(at.font(), doc.defaultFont());
  at.setFontName("Times New Roman");
  at.setFontSize(16);
  at.typeText("Имя ");
  at.setBold();
  at.typeText("Фамилия");
  at.typeText(" Отчество");            // same font: the same run
  at.setAlignment(ParaAlign::Center);  // also the text already typed
  at.typeParagraph();
  at.setFontSize(14);
  at.setBold(false);
  at.typeText("a\nb\r\nc");

  ASSERT_EQ(doc.blocks().size(), 4u);
  const Paragraph& first = para(doc, 0);
  EXPECT_EQ(first.format.align, ParaAlign::Center);
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_EQ(first.runs[0].text, "Имя ");
  EXPECT_FALSE(first.runs[0].font.bold);
  EXPECT_EQ(first.runs[1].text, "Фамилия Отчество");
  EXPECT_TRUE(first.runs[1].font.bold);
  EXPECT_EQ(first.runs[1].font.name, "Times New Roman");
  EXPECT_EQ(first.runs[1].font.size, 16);
  // The next paragraphs keep the centring; line ends in a text are paragraph ends.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(para(doc, i).format.align, ParaAlign::Center);
  EXPECT_EQ(para(doc, 1).text(), "a");
  EXPECT_EQ(para(doc, 2).text(), "b");
  EXPECT_EQ(para(doc, 3).text(), "c");
  EXPECT_EQ(para(doc, 3).runs[0].font.size, 14);
  EXPECT_EQ(doc.plainText(), "Имя Фамилия Отчество\na\nb\nc");

  EXPECT_THROW(at.setFontSize(0), RangeError);
}

TEST(TypingPoint, AnEmptyLineIsMeasuredInTheFontItWouldBeTypedIn) {
  Document doc;
  TypingPoint at(doc);
  at.setFontSize(16);
  at.setBold();
  at.typeText("Имя");
  at.typeParagraph();
  at.typeParagraph();
  at.setFontSize(14);
  EXPECT_EQ(para(doc, 1).markFont.size, 16);  // ended while 16 pt was in force
  EXPECT_EQ(para(doc, 2).markFont.size, 14);  // the one being typed follows the font
  EXPECT_TRUE(para(doc, 2).markFont.bold);
}

TEST(TypingPoint, ATableGoesAfterTypedTextOrInPlaceOfAnEmptyLine) {
  Document doc;
  TypingPoint at(doc);
  at.setFontName("Times New Roman");
  at.setFontSize(16);
  at.setAlignment(ParaAlign::Center);
  at.typeText("Первенство города");
  at.setFontSize(12);  // the table takes the font in force, not the name's
  TableRef dates = at.insertTable(1, 2);
  // name, table, the paragraph typing goes on in
  ASSERT_EQ(doc.blocks().size(), 3u);
  EXPECT_EQ(para(doc, 0).text(), "Первенство города");
  EXPECT_TRUE(isTable(doc, 1));
  EXPECT_TRUE(para(doc, 2).isEmpty());
  EXPECT_EQ(para(doc, 2).format.align, ParaAlign::Center);
  const TableCell& c = dates.cell(1, 2);
  EXPECT_EQ(c.paragraphs.front().format.align, ParaAlign::Center);
  EXPECT_EQ(c.paragraphs.front().format.spaceAfter, 0);
  dates.setText(1, 2, "Москва");
  const office::Run& r = dates.cell(1, 2).paragraphs.front().runs.front();
  EXPECT_EQ(r.font.size, 12);
  EXPECT_EQ(r.font.name, "Times New Roman");
  // As wide as the text area, columns equal; every line on.
  EXPECT_DOUBLE_EQ(dates.table().widths[0], doc.page().textWidth() / 2);
  EXPECT_EQ(dates.table().lines, thinLine());

  // At an empty line after a typed paragraph end: the table takes its place.
  at.typeParagraph();
  at.insertTable(2, 2);
  ASSERT_EQ(doc.blocks().size(), 5u);
  EXPECT_TRUE(para(doc, 2).isEmpty());
  EXPECT_TRUE(isTable(doc, 3));
  EXPECT_TRUE(para(doc, 4).isEmpty());
  // Right after a table an empty line stays between, so they do not join.
  at.insertTable(1, 1);
  ASSERT_EQ(doc.blocks().size(), 7u);
  EXPECT_FALSE(isTable(doc, 4));
  EXPECT_TRUE(isTable(doc, 5));

  EXPECT_THROW(at.insertTable(0, 2), RangeError);
  EXPECT_THROW(at.insertTable(2, 64), RangeError);
}

TEST(TypingPoint, PageBreakAndPictures) {
  Document doc;
  TypingPoint at(doc);
  QImage logo(200, 100, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(at.insertPicture(logo));
  EXPECT_FALSE(at.insertPicture(QByteArray("no picture")));
  EXPECT_FALSE(at.insertPicture(QImage()));
  EXPECT_FALSE(at.insertPictureFile("/nonexistent/logo.png"));
  QImage wide(2000, 100, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(at.insertPicture(wide));
  at.typeText("Тренер");
  at.insertPageBreak();
  at.typeText("Вторая");

  const Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.runs.size(), 3u);
  ASSERT_TRUE(p.runs[0].isPicture());
  // 96 dpi: 200 × 100 px is 150 × 75 pt.
  EXPECT_DOUBLE_EQ(p.runs[0].picture->width, 150);
  EXPECT_DOUBLE_EQ(p.runs[0].picture->height, 75);
  // 1500 pt wide shrinks to the text width, keeping its shape.
  const double tw = doc.page().textWidth();
  EXPECT_DOUBLE_EQ(p.runs[1].picture->width, tw);
  EXPECT_DOUBLE_EQ(p.runs[1].picture->height, 75 * tw / 1500);
  EXPECT_TRUE(std::holds_alternative<PageBreak>(doc.blocks().at(1)));
  EXPECT_EQ(para(doc, 2).text(), "Вторая");
  EXPECT_EQ(doc.plainText(), "Тренер\n\f\nВторая");
}

TEST(TableRef, TextsAlignmentsShadingAndLines) {
  Document doc;
  TypingPoint at(doc);
  TableRef t = at.insertTable(2, 3);
  t.setText(1, 1, "\nГлавный судья");
  ASSERT_EQ(t.cell(1, 1).paragraphs.size(), 2u);
  EXPECT_TRUE(t.cell(1, 1).paragraphs[0].isEmpty());
  EXPECT_EQ(t.cell(1, 1).text(), "\nГлавный судья");
  t.setText(1, 2, "a");
  t.setText(1, 2, "b");  // replaces
  EXPECT_EQ(t.cell(1, 2).text(), "b");
  t.setAlignment(1, 1, ParaAlign::Right);
  for (const Paragraph& p : t.cell(1, 1).paragraphs) EXPECT_EQ(p.format.align, ParaAlign::Right);
  t.setText(1, 3, "9,500");
  t.setVerticalAlignment(1, 3, CellVAlign::Bottom).setShading(1, 3, 0xBFBFBF);
  FontPatch strike;
  strike.strike = true;
  t.setFont(1, 3, strike);
  EXPECT_TRUE(t.cell(1, 3).paragraphs[0].runs[0].font.strike);
  EXPECT_EQ(t.cell(1, 3).vAlign, CellVAlign::Bottom);
  EXPECT_EQ(t.cell(1, 3).shading, Rgb(0xBFBFBF));

  t.setBorders(false);
  t.setCellBorder(2, 2, Edge::Bottom, thinLine());
  EXPECT_TRUE(t.table().edge(2, 1, Edge::Bottom).isNone());
  EXPECT_EQ(t.table().edge(2, 2, Edge::Bottom), thinLine());
  EXPECT_THROW(t.setCellBorder(2, 2, Edge::DiagonalUp, thinLine()), RangeError);
  t.setBorders(true);  // every line, the cell's own dropped
  EXPECT_FALSE(t.cell(2, 2).edges[std::size_t(edgeIndex(Edge::Bottom))].has_value());

  t.setColumnWidth(2, 75);
  EXPECT_EQ(t.table().widths[1], 75);
  for (double bad : {0.0, -5.0, 2000.0}) EXPECT_THROW(t.setColumnWidth(1, bad), RangeError);
  EXPECT_THROW(t.setColumnWidth(4, 10), RangeError);
  EXPECT_THROW(t.setText(3, 1, "x"), RangeError);
  EXPECT_THROW(t.setText(1, 0, "x"), RangeError);
}

TEST(TableRef, MergesKeepTheGridAndTheTexts) {
  Document doc;
  TypingPoint at(doc);
  TableRef t = at.insertTable(4, 9);
  t.setText(2, 8, "17,250");
  t.setText(4, 7, "8,1");
  t.setText(4, 8, "8,2");
  t.setShading(2, 8, 0xDDDDDD);
  t.merge(2, 8, 3, 8);  // down: the text of the first, the others were empty
  t.merge(4, 7, 4, 8);  // right: both texts
  EXPECT_EQ(t.cell(2, 8).vMerge, TableCell::VMerge::Restart);
  EXPECT_EQ(t.cell(3, 8).vMerge, TableCell::VMerge::Continue);
  EXPECT_EQ(t.cell(3, 8).shading, Rgb(0xDDDDDD));
  EXPECT_EQ(t.cell(2, 8).text(), "17,250");
  EXPECT_EQ(t.cell(4, 7).span, 2);
  EXPECT_TRUE(t.cell(4, 8).covered);
  EXPECT_EQ(t.cell(4, 7).text(), "8,1\n8,2");
  // Grid numbers stay: (4, 9) is still the ninth column.
  t.setText(4, 9, "1");
  EXPECT_EQ(t.cell(4, 9).text(), "1");
  // The parts taken into a merge are out of reach.
  EXPECT_THROW(t.setText(3, 8, "x"), RangeError);
  EXPECT_THROW(t.setText(4, 8, "x"), RangeError);
  // A rectangle cutting through a merged cell.
  EXPECT_THROW(t.merge(3, 8, 4, 8), RangeError);
  EXPECT_THROW(t.merge(4, 8, 4, 9), RangeError);
  EXPECT_THROW(t.merge(1, 1, 5, 1), RangeError);
  // A merge inside a larger one is taken in.
  t.merge(1, 1, 1, 2);
  t.merge(1, 1, 2, 3);
  EXPECT_EQ(t.cell(1, 1).span, 3);
  EXPECT_EQ(t.cell(2, 1).vMerge, TableCell::VMerge::Continue);
  EXPECT_EQ(t.cell(2, 1).span, 3);
  EXPECT_TRUE(t.cell(2, 2).covered);
}

TEST(Document, DocFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/Справка", "/d/Справка.docx"},
      {"/d/a.doc", "/d/a.docx"},
      {"/d/a.DOC", "/d/a.DOCx"},
      {"/d/a.docx", "/d/a.docx"},
      {"/d/Бригада 01.02.2024", "/d/Бригада 01.02.2024.docx"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(docxFileName(in), out) << in;
}
