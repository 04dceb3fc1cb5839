// Saved text documents read back from the .docx container, opened by the
// office suite's converter, and delivered the three ways a document reaches
// the user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "office/docoutput.h"
#include "office/document.h"
#include "office/pdfconvert.h"
#include "platform/shell.h"
#include "support/docxread.h"
#include "support/printers.h"
#include "support/references.h"
#include "support/zipfile.h"

using namespace office;

namespace {

// The tests build documents in memory through TypingPoint and TableRef, save them into a temporary
// folder, and check the result from outside: read back from the container's XML, or turned into
// PDF and plain text by the converter. buildCertificate supplies the rich document that the XML
// test and the converter test share, so a change to its texts or sizes must be followed in both.
// Other tests build small documents for one rule each, and the last follows the results and the
// list of opened documents through saving, opening and exporting.
const char kTitle[] = "Справка о составе и квалификации главной судейской коллегии";

// Each call draws a new image with the same pixels, which lets a test place equal pictures that
// are not the same object. The size is chosen to give round points: 160 px at 96 dpi is 120 pt.
QImage logo() {
  QImage img(160, 80, QImage::Format_RGB32);
  img.fill(QColor(30, 90, 200));
  return img;
}

// Shaped like the judges' panel certificate: logo, title, a borderless
// judges' table, a bordered information table, a second page.
void buildCertificate(Document& doc) {
  // Only the left margin is changed, so the right one read back later shows the page's own
  // default.
  doc.page().leftMargin = cmToPoints(1.0);
  TypingPoint at(doc);
  at.insertPicture(logo());
  at.typeParagraph();
  at.setFontName("Times New Roman");
  at.setFontSize(16);
  at.setBold();
  at.setAlignment(ParaAlign::Center);
  at.typeText(QString::fromUtf8(kTitle));
  // Leaves an empty line for the table to replace. Without it the table would follow the title
  // directly, in the same place, since a table goes after typed text or instead of an empty line.
  at.typeParagraph();

  at.setFontSize(12);
  at.setBold(false);
  at.setAlignment(ParaAlign::Left);
  TableRef judges = at.insertTable(2, 4);
  judges.setBorders(false);
  // In points; the file holds twentieths of a point, so 135, 75, 185 and 135 read back as 2700,
  // 1500, 3700 and 2700.
  const double widths[] = {135, 75, 185, 135};
  // Table rows and columns count from 1, the arrays here from 0.
  for (int c = 1; c <= 4; ++c) judges.setColumnWidth(c, widths[c - 1]);
  const char* row1[] = {"Иванова Мария", "ССВК", "Московская область", "Москва"};
  for (int c = 1; c <= 4; ++c) {
    judges.setText(1, c, QString::fromUtf8(row1[c - 1]));
    judges.setVerticalAlignment(1, c, CellVAlign::Bottom);
  }
  judges.setAlignment(1, 4, ParaAlign::Right);
  // The leading line end makes an empty first paragraph, so this cell holds two. Cells 3 and 4 of
  // the row stay empty and still appear as two empty texts when read back.
  judges.setText(2, 1, "\nГлавный секретарь");
  judges.setText(2, 2, "______________");

  // Typing goes on in an empty paragraph after the judges' table. This adds a second one, which
  // the next table replaces, so exactly one empty line stays between the tables.
  at.typeParagraph();
  // Must come before insertTable: the cells take the font in force when the table is made.
  at.setFontSize(14);
  TableRef info = at.insertTable(4, 2);
  info.setColumnWidth(1, 140).setColumnWidth(2, 350);
  const char* labels[] = {
      "Место проведения:", "Дата соревнований:", "Организатор:", "Контактная информация:"};
  const char* values[] = {"Москва, Дворец спорта", "12 марта 2021 - 14 марта 2021", "Федерация",
                          "+7 000 000-00-00"};
  for (int r = 1; r <= 4; ++r) {
    info.setText(r, 1, QString::fromUtf8(labels[r - 1]));
    info.setText(r, 2, QString::fromUtf8(values[r - 1]));
  }
  info.setShading(1, 1, 0xBFBFBF);

  // The break goes into the empty paragraph that follows the information table, so that paragraph
  // carries it and the next text starts a new one.
  at.insertPageBreak();
  at.setItalic();
  at.setUnderline();
  at.typeText("Вторая страница");
}

class SavedDocument : public ::testing::Test {
 protected:
  // The test framework makes a new fixture for each test, so each has its own folder, removed with
  // its contents when the fixture goes. File names may therefore repeat between tests.
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(SavedDocument, CertificateReadsBackFromItsXml) {
  Document doc;
  buildCertificate(doc);
  const SaveResult saved = doc.save(path("Судейская бригада.docx"));
  ASSERT_TRUE(saved) << saved.detail;
  const support::Docx d = support::readDocx(saved.path);
  ASSERT_TRUE(d.ok) << d.error;

  // Page: A4, left margin 1 cm = 567 twips.
  EXPECT_EQ(d.pageWidth, 11906);
  EXPECT_EQ(d.pageHeight, 16838);
  // 1 cm is 28.35 pt, and 28.35 × 20 gives 567.
  EXPECT_EQ(d.marginLeft, 567);
  EXPECT_EQ(d.marginRight, 850);
  EXPECT_EQ(d.defaultFont, "Calibri");
  EXPECT_EQ(d.defaultSize, 11);

  // The texts in order: logo line, title, the judges' cells, the empty
  // line, the information cells, the second page.
  const QStringList expected{"",
                             QString::fromUtf8(kTitle),
                             "Иванова Мария",
                             "ССВК",
                             "Московская область",
                             "Москва",
                             "\nГлавный секретарь",
                             "______________",
                             "",
                             "",
                             "",
                             "Место проведения:",
                             "Москва, Дворец спорта",
                             "Дата соревнований:",
                             "12 марта 2021 - 14 марта 2021",
                             "Организатор:",
                             "Федерация",
                             "Контактная информация:",
                             "+7 000 000-00-00",
                             "",
                             "Вторая страница"};
  EXPECT_EQ(d.texts(), expected);

  // Body paragraphs only: of the 21 texts above, 16 belong to cells (2 × 4 and 4 × 2), which
  // leaves the logo, the title, the line between the tables, the break and the second page.
  const auto paras = d.paragraphs();
  ASSERT_EQ(paras.size(), 5u);
  // One picture, at its size: 160 × 80 px at 96 dpi is 120 × 60 pt.
  ASSERT_EQ(paras[0]->runs.size(), 1u);
  EXPECT_TRUE(paras[0]->runs[0].picture);
  // The target is relative to the document part's folder, while the container's entry below has
  // the full name with "word/".
  EXPECT_EQ(paras[0]->runs[0].pictureTarget, "media/image1.png");
  EXPECT_DOUBLE_EQ(paras[0]->runs[0].pictureWidth, 120);
  EXPECT_DOUBLE_EQ(paras[0]->runs[0].pictureHeight, 60);
  EXPECT_EQ(d.media, QStringList{"word/media/image1.png"});
  EXPECT_FALSE(support::zipEntry(saved.path, "word/media/image1.png").isEmpty());

  const support::DocxRun& title = paras[1]->runs.at(0);
  EXPECT_EQ(paras[1]->align, "center");
  EXPECT_EQ(title.font, "Times New Roman");
  EXPECT_EQ(title.size, 16);
  EXPECT_TRUE(title.bold);
  EXPECT_FALSE(title.italic);

  const auto tables = d.tables();
  ASSERT_EQ(tables.size(), 2u);
  const support::DocxTable& judges = *tables[0];
  EXPECT_EQ(judges.grid, (std::vector<int>{2700, 1500, 3700, 2700}));
  for (const char* e : {"top", "left", "bottom", "right", "insideH", "insideV"})
    EXPECT_EQ(judges.borders.value(e), "nil") << e;
  ASSERT_EQ(judges.rows.size(), 2u);
  const support::DocxCell& city = judges.rows[0][3];
  EXPECT_EQ(city.vAlign, "bottom");
  EXPECT_EQ(city.paragraphs.at(0).align, "right");
  // Left alignment reads back as an empty string, not as "left".
  EXPECT_EQ(judges.rows[0][0].paragraphs.at(0).align, "");
  const support::DocxRun& name = judges.rows[0][0].paragraphs.at(0).runs.at(0);
  EXPECT_EQ(name.font, "Times New Roman");
  EXPECT_EQ(name.size, 12);
  EXPECT_FALSE(name.bold);
  EXPECT_EQ(judges.rows[1][0].paragraphs.size(), 2u);
  EXPECT_EQ(judges.rows[1][0].width, 2700);

  const support::DocxTable& info = *tables[1];
  EXPECT_EQ(info.grid, (std::vector<int>{2800, 7000}));
  // The number after the slash is the line's width in eighths of a point: 4 is half a point.
  for (const char* e : {"top", "left", "bottom", "right", "insideH", "insideV"})
    EXPECT_EQ(info.borders.value(e), "single/4") << e;
  EXPECT_EQ(info.rows.size(), 4u);
  EXPECT_EQ(info.rows[0][0].shading, "BFBFBF");
  EXPECT_EQ(info.rows[0][1].paragraphs.at(0).runs.at(0).size, 14);

  // The break ends the paragraph after the information table; the second
  // page's text is italic and underlined.
  EXPECT_TRUE(paras[3]->pageBreak);
  EXPECT_EQ(paras[3]->text(), "");
  const support::DocxRun& second = paras[4]->runs.at(0);
  EXPECT_TRUE(second.italic);
  EXPECT_EQ(second.underline, "single");

  // Compares a dump of the document in memory, not of the saved file, so it also guards what the
  // checks above do not name.
  EXPECT_TRUE(
      support::matchesReference(support::dumpDocument(doc), "office/references/certificate.txt"));
}

// The two pictures come from separate calls of logo(), so sharing one part has to rest on equal
// content, not on the same image object.
TEST_F(SavedDocument, OnePicturePartForALogoPlacedTwice) {
  Document doc;
  TypingPoint at(doc);
  at.insertPicture(logo());
  at.insertPageBreak();
  at.insertPicture(logo());
  const SaveResult saved = doc.save(path("two.docx"));
  ASSERT_TRUE(saved);
  const support::Docx d = support::readDocx(saved.path);
  EXPECT_EQ(d.media.size(), 1);
  const auto paras = d.paragraphs();
  ASSERT_EQ(paras.size(), 2u);
  EXPECT_EQ(paras[1]->runs.at(0).pictureTarget, "media/image1.png");
}

TEST_F(SavedDocument, TheDefaultFontIsTheDocumentsOwn) {
  Document doc;
  Font tnr;
  tnr.name = "Times New Roman";
  tnr.size = 12;
  // Set before the typing point is made, because that starts with the document's default font.
  doc.setDefaultFont(tnr);
  doc.page().orientation = Orientation::Landscape;
  TypingPoint at(doc);
  at.typeText("обычный");
  at.setFontSize(14);
  at.typeText(" крупный");
  const SaveResult saved = doc.save(path("default.docx"));
  ASSERT_TRUE(saved);
  const support::Docx d = support::readDocx(saved.path);
  EXPECT_EQ(d.defaultFont, "Times New Roman");
  EXPECT_EQ(d.defaultSize, 12);
  EXPECT_EQ(d.orientation, "landscape");
  // Landscape swaps the sides: this is the height of the portrait page.
  EXPECT_EQ(d.pageWidth, 16838);
  const auto& runs = d.paragraphs().at(0)->runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].font, "Times New Roman");
  EXPECT_EQ(runs[0].size, 12);
  EXPECT_EQ(runs[1].size, 14);
}

TEST_F(SavedDocument, MergesAndCellLinesInTheXml) {
  Document doc;
  TypingPoint at(doc);
  TableRef t = at.insertTable(3, 3);
  t.setBorders(false);
  t.setText(1, 1, "A");
  t.setText(1, 2, "B");
  t.merge(1, 1, 1, 2);
  // A merge downwards keeps a cell in every row, unlike one to the right. Row 1 therefore has two
  // cells and the merged column is at index 1, while rows 2 and 3 have three cells and it is at
  // index 2.
  t.merge(1, 3, 3, 3);
  t.setCellBorder(2, 1, Edge::Bottom, mediumLine(0xFF0000));
  t.setCellBorder(2, 1, Edge::Top, Border{LineStyle::Double, Weight::Thin, {}});
  const SaveResult saved = doc.save(path("merge.docx"));
  ASSERT_TRUE(saved);
  const support::Docx d = support::readDocx(saved.path);
  const support::DocxTable& x = *d.tables().at(0);
  ASSERT_EQ(x.rows.size(), 3u);
  ASSERT_EQ(x.rows[0].size(), 2u);  // the merged pair is one cell
  EXPECT_EQ(x.rows[0][0].span, 2);
  EXPECT_EQ(x.rows[0][0].text(), "A\nB");
  EXPECT_EQ(x.rows[0][0].width, x.grid[0] + x.grid[1]);
  EXPECT_EQ(x.rows[0][1].vMerge, "restart");
  EXPECT_EQ(x.rows[1][2].vMerge, "continue");
  EXPECT_EQ(x.rows[2][2].vMerge, "continue");
  EXPECT_EQ(x.rows[1][0].borders.value("bottom"), "single/12");
  EXPECT_EQ(x.rows[1][0].borders.value("top"), "double/4");
  // Only the edges set on the cell itself are written with it; the others are left to the table.
  EXPECT_FALSE(x.rows[1][0].borders.contains("left"));
  EXPECT_TRUE(QString::fromUtf8(support::zipEntry(saved.path, "word/document.xml"))
                  .contains("w:color=\"FF0000\""));
}

TEST_F(SavedDocument, HostileTextStaysWellFormed) {
  // The markup characters must come back as typed, including "&amp;" as five characters. The
  // control characters, U+FFFF and the lone surrogate have no place in XML 1.0 and are dropped,
  // with the text around them kept.
  const QString hostile = QStringLiteral("<b>&amp; \"кавычки\" 'апостроф' ") + QChar(0x01) +
                          QChar(0x0B) + QStringLiteral("конец") + QChar(0xFFFF) + QChar(0xD800);
  const QString longName(10000, u'Я');
  Document doc;
  TypingPoint at(doc);
  at.setFontName("Times <New> & \"Roman\"");
  at.typeText(hostile);
  at.typeParagraph();
  at.typeText(longName + "\tпосле табуляции");
  TableRef t = at.insertTable(1, 1);
  t.setText(1, 1, hostile);
  const SaveResult saved = doc.save(path("hostile.doc"));  // the name is taken as given
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved.path.endsWith("hostile.doc"));
  const support::Docx d = support::readDocx(saved.path);
  ASSERT_TRUE(d.ok) << d.error;
  const QString clean = QStringLiteral("<b>&amp; \"кавычки\" 'апостроф' конец");
  EXPECT_EQ(d.texts(), (QStringList{clean, longName + "\tпосле табуляции", clean, ""}));
  EXPECT_EQ(d.paragraphs()[0]->runs[0].font, "Times <New> & \"Roman\"");
}

TEST_F(SavedDocument, TheConverterOpensItAsPdfAndAsText) {
  if (findConverter().isEmpty())
    GTEST_SKIP() << "no office converter (soffice) installed: scripts/deps installs it";
  Document doc;
  buildCertificate(doc);
  // A second typing point on a filled document goes on at its end, so this text comes after the
  // second page's.
  TypingPoint at(doc);
  at.typeParagraph();
  at.typeText(QStringLiteral("<&> \"x\" ") + QChar(0x02) + QString(10000, u'Щ'));
  const SaveResult saved = doc.save(path("Справка.docx"));
  ASSERT_TRUE(saved);

  const ConvertResult pdf = convertToPdf(saved.path, path("Справка.pdf"), 180000);
  ASSERT_TRUE(pdf) << pdf.detail;
  QFile f(pdf.pdfPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString raw = QString::fromLatin1(f.readAll());
  // The last class keeps out the "/Pages" tree node and counts single pages. Latin-1 turns each
  // byte into one character, so the binary file can be searched as text. The long line may add
  // pages, hence at least two.
  EXPECT_GE(raw.count(QRegularExpression("/Type\\s*/Page[^s]")), 2);  // the page break

  const ConvertResult txt =
      convertTo(saved.path, path("Справка.txt"), "txt:Text (encoded):UTF8", 180000);
  ASSERT_TRUE(txt) << txt.detail;
  // pdfPath names the converted file whatever its format, here the text file.
  QFile t(txt.pdfPath);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(t.readAll());
  qsizetype at0 = 0;
  for (const char* piece :
       {kTitle, "Иванова Мария", "ССВК", "Московская область", "Москва", "Главный секретарь",
        "______________", "Место проведения:", "Москва, Дворец спорта",
        "Дата соревнований:", "Организатор:", "Контактная информация:", "+7 000 000-00-00",
        "Вторая страница", "<&> \"x\" ЩЩЩ"}) {
    // Each search starts where the previous piece was found, so a piece that occurs only earlier
    // in the text fails the test.
    const qsizetype next = text.indexOf(QString::fromUtf8(piece), at0);
    ASSERT_GE(next, 0) << "not in order: " << piece << "\n" << text.left(2000);
    at0 = next;
  }
  EXPECT_TRUE(text.contains(QString(10000, u'Щ')));

  EXPECT_EQ(convertTo(saved.path, path("x"), ":nothing").status, ConvertResult::Failed);
}

TEST_F(SavedDocument, SavedOpenedLeftOpenAndKeptWhenPdfFails) {
  Document doc;
  TypingPoint(doc).typeText("Представление команды");
  // The list of opened documents outlives a single test, so it is emptied before its exact
  // contents are compared.
  platform::clearOpenedDocuments();
  const OutputResult saved = saveAndOpen(doc, path("Общая информация.doc"));
  ASSERT_TRUE(saved) << saved.detail;
  EXPECT_EQ(saved.path, path("Общая информация.docx"));
  const OutputResult left = openUnsaved(doc, "Представление/команды");
  ASSERT_TRUE(left) << left.detail;
  EXPECT_TRUE(left.path.endsWith("/Представление_команды.docx")) << left.path;
  EXPECT_EQ(platform::openedDocuments(), (QStringList{saved.path, left.path}));
  EXPECT_EQ(support::readDocx(left.path).texts(), QStringList{"Представление команды"});
  // Removes the whole folder around the file, which is right only while openUnsaved gives each
  // document a folder of its own.
  QDir(QFileInfo(left.path).absolutePath()).removeRecursively();

  EXPECT_EQ(saveAndOpen(doc, path("нет/файла")).status, OutputResult::InvalidPath);
  EXPECT_EQ(doc.save(dir.path()).status, SaveResult::InvalidPath);
  {
    // The office suite's lock file for busy.docx. It is empty and closed again before the save, so
    // its presence alone marks the document as busy.
    QFile lock(path(".~lock.busy.docx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(doc.save(path("busy.docx")).status, SaveResult::FileBusy);

  // No converter: the .docx is kept beside the PDF's name, nothing opened.
  qputenv("TARVEX_SOFFICE", "/nonexistent/soffice");
  platform::clearOpenedDocuments();
  const OutputResult pdf = exportPdf(doc, path("Справка.pdf"));
  // Unset right after the export, before any check, so that later tests in this process look for
  // the converter as usual.
  qunsetenv("TARVEX_SOFFICE");
  EXPECT_EQ(pdf.status, OutputResult::NoConverter);
  EXPECT_EQ(pdf.keptDocx, path("Справка.docx"));
  EXPECT_TRUE(pdf.keptXlsx.isEmpty());
  EXPECT_EQ(support::readDocx(pdf.keptDocx).texts(), QStringList{"Представление команды"});
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}
