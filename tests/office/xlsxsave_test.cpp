// Saved workbooks read back from the .xlsx container: what each kind of
// cell, format, merge, size, view setting, page setup and picture becomes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "office/docoutput.h"
#include "office/document.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "office/xlsxsave_p.h"
#include "platform/shell.h"
#include "support/docxread.h"
#include "support/printers.h"
#include "support/zipfile.h"

using namespace office;

namespace {

// The text of one part of the zip container; empty when it is missing.
QString part(const QString& file, const char* name) {
  return QString::fromUtf8(support::zipEntry(file, QString::fromLatin1(name)));
}

QByteArray pngBytes(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return png;
}

// The <c> element of one cell.
QString cellXml(const QString& sheetXml, const QString& ref) {
  QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
  return re.match(sheetXml).captured(0);
}

class SavedWorkbook : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(SavedWorkbook, HoldsEveryKindOfCellFormatAndLayout) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setName("Протокол");
  s.setText(1, 1, "=Не формула");
  s.setNumber(1, 2, 12.5);
  s.setBool(1, 3, true);
  s.setFormula(1, 4, "=B1*2");
  s.setText(1, 5, "Категория: взрослые");
  FontPatch bold;
  bold.bold = true;
  s.formatCharacters(1, 5, 1, 10, bold);
  s.range("A2:C2").setText("x");
  s.range("A2:C2").setFillTheme(ThemeDark1, -0.149998474074526).setBold().setFontColor(0xFF0000);
  s.range("A2:C5").setGrid(thinLine());
  s.range("A2:C5").setNumberFormat("0.00");
  s.cell(3, 1).setRotation(90).setHAlign(HAlign::Center).setVAlign(VAlign::Center);
  s.cell(3, 2).setWrap().setIndent(2);
  s.cell(4, 2).setShrink();
  s.cell(3, 3)
      .setFontName("Times New Roman")
      .setFontSize(14)
      .setItalic()
      .setUnderline()
      .setStrike();
  s.range("A7:D7").merge();
  s.setText(7, 1, "Заголовок");
  s.setColumnWidth(2, 25);
  s.setColumnHidden(4, true);
  s.setRowHeight(1, 70);
  s.freezePanes(3, 3);
  s.setAutoFilter({2, 1, 5, 3});
  PageSetup& p = s.pageSetup();
  p.orientation = Orientation::Landscape;
  p.fitToPages(1, 30);
  p.centerFooter = "Страница &P из &N";
  p.leftMargin = 36;
  PictureOptions at;
  at.offsetX = 7.5;
  at.offsetY = 3.0;
  ASSERT_TRUE(s.addPicture(1, 2, pngBytes(40, 20, Qt::blue), at));
  Sheet& second = wb.addSheet("Судьи");
  second.setText(1, 1, "второй лист");
  wb.selectSheet(1);

  const SaveResult res = wb.save(path("book.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();

  const QString workbookXml = part(res.path, "xl/workbook.xml");
  EXPECT_TRUE(workbookXml.contains("name=\"Протокол\""));
  EXPECT_TRUE(workbookXml.contains("name=\"Судьи\""));

  const QString sheet = part(res.path, "xl/worksheets/sheet1.xml");
  const QString strings = part(res.path, "xl/sharedStrings.xml");
  const QString styles = part(res.path, "xl/styles.xml");
  ASSERT_FALSE(sheet.isEmpty());
  // Text that looks like a formula stays a shared string.
  EXPECT_TRUE(cellXml(sheet, "A1").contains("t=\"s\"")) << cellXml(sheet, "A1").toStdString();
  EXPECT_FALSE(cellXml(sheet, "A1").contains("<f>"));
  EXPECT_TRUE(strings.contains("=Не формула"));
  EXPECT_TRUE(cellXml(sheet, "B1").contains("<v>12.5</v>"));
  EXPECT_TRUE(cellXml(sheet, "C1").contains("t=\"b\""));
  EXPECT_TRUE(cellXml(sheet, "D1").contains("<f>B1*2</f><v>25</v>"))
      << cellXml(sheet, "D1").toStdString();
  // Partly bold text: a bold run, then a plain one.
  EXPECT_TRUE(
      QRegularExpression(
          "<r><rPr><b/>.*?<t>Категория:</t></r><r>.*?<t xml:space=\"preserve\"> взрослые</t>")
          .match(strings)
          .hasMatch())
      << strings.toStdString();
  EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A7:D7\"/>"));
  EXPECT_TRUE(
      QRegularExpression("<col min=\"4\" max=\"4\"[^>]*hidden=\"1\"").match(sheet).hasMatch());
  EXPECT_TRUE(
      QRegularExpression("<col min=\"2\" max=\"2\" width=\"25.7109375\"").match(sheet).hasMatch())
      << sheet.left(800).toStdString();
  EXPECT_TRUE(sheet.contains("<row r=\"1\"") && sheet.contains("ht=\"70\" customHeight=\"1\""));
  EXPECT_TRUE(sheet.contains("xSplit=\"2\" ySplit=\"2\" topLeftCell=\"C3\""))
      << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("<autoFilter ref=\"A2:C5\"/>"));
  EXPECT_TRUE(sheet.contains("<pageSetUpPr fitToPage=\"1\"/>"));
  const QString pageSetup = QRegularExpression("<pageSetup [^>]*>").match(sheet).captured(0);
  EXPECT_TRUE(pageSetup.contains("paperSize=\"9\"") &&
              pageSetup.contains("orientation=\"landscape\"") &&
              pageSetup.contains("fitToHeight=\"30\""))
      << pageSetup.toStdString();
  EXPECT_TRUE(sheet.contains("<oddFooter>&amp;CСтраница &amp;P из &amp;N</oddFooter>"));
  EXPECT_TRUE(sheet.contains("left=\"0.5\""));

  // Formats: the theme fill as RGB, fonts, borders, alignment, number format.
  EXPECT_TRUE(styles.contains("<fgColor rgb=\"FFD9D9D9\"/>"));
  EXPECT_TRUE(styles.contains("<color rgb=\"FFFF0000\"/>"));
  EXPECT_TRUE(
      QRegularExpression("<font><b/><i/>|<font><i/><strike/><u/>|<name val=\"Times New Roman\"/>")
          .match(styles)
          .hasMatch());
  EXPECT_TRUE(styles.contains("<strike/>"));
  EXPECT_TRUE(styles.contains("<sz val=\"14\"/>"));
  EXPECT_TRUE(styles.contains("<left style=\"thin\">"));
  EXPECT_TRUE(styles.contains("textRotation=\"90\""));
  EXPECT_TRUE(styles.contains("wrapText=\"1\""));
  EXPECT_TRUE(styles.contains("indent=\"2\""));
  EXPECT_TRUE(styles.contains("shrinkToFit=\"1\""));
  EXPECT_TRUE(styles.contains("formatCode=\"0.00\"") || styles.contains("numFmtId=\"2\""));

  // The picture, anchored at B1 with its offset (pixels, in EMU: 9525 each).
  const QString drawing = part(res.path, "xl/drawings/drawing1.xml");
  EXPECT_TRUE(
      drawing.contains("<xdr:col>1</xdr:col><xdr:colOff>95250</xdr:colOff><xdr:row>0</"
                       "xdr:row><xdr:rowOff>38100</xdr:rowOff>"))
      << drawing.toStdString();
  EXPECT_TRUE(drawing.contains("<a:ext cx=\"381000\" cy=\"190500\"/>")) << drawing.toStdString();
  EXPECT_FALSE(part(res.path, "xl/media/image1.png").isEmpty());

  // One sheet alone.
  const SaveResult one = wb.save(path("one.xlsx"), 2);
  ASSERT_TRUE(one);
  const QString oneBook = part(one.path, "xl/workbook.xml");
  EXPECT_TRUE(oneBook.contains("Судьи"));
  EXPECT_FALSE(oneBook.contains("Протокол"));
}

TEST_F(SavedWorkbook, MergedAreaTakesTheOuterLinesOfItsEdgeCells) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(2, 1, "Группа");
  s.range("A2:F2").merge().setOutline(thinLine());
  ASSERT_TRUE(wb.save(path("m.xlsx")));
  // A2 carries the right edge of F2 too, so readers that draw a merged
  // cell from its first cell draw the whole frame.
  const Format& a2 = s.format(2, 1);
  EXPECT_TRUE(a2.right.isNone());
  const QString styles = part(path("m.xlsx"), "xl/styles.xml");
  EXPECT_TRUE(styles.contains(
      "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\">"))
      << styles.toStdString();
}

TEST_F(SavedWorkbook, ReportsBadPathsBusyFilesAndKeepsTheOldFile) {
  Workbook wb;
  wb.sheet(1).setText(1, 1, "новое");
  EXPECT_EQ(wb.save(path("нет/такой/папки.xlsx")).status, SaveResult::InvalidPath);
  EXPECT_EQ(wb.save(QString()).status, SaveResult::InvalidPath);
  EXPECT_EQ(wb.save(dir.path()).status, SaveResult::InvalidPath);

  const QString target = path("Стартовый протокол.xlsx");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // The office suite keeps a lock file beside a document it has open.
  QFile lock(path(".~lock.Стартовый протокол.xlsx#"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  const SaveResult busy = wb.save(target);
  EXPECT_EQ(busy.status, SaveResult::FileBusy);
  QFile check(target);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("old"));
  check.close();
  lock.remove();

  if (geteuid() != 0) {  // root may write anywhere
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    EXPECT_EQ(wb.save(target).status, SaveResult::NoAccess);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // An existing file is replaced, and no temporary file stays behind.
  ASSERT_TRUE(wb.save(target));
  EXPECT_TRUE(part(target, "xl/sharedStrings.xml").contains("новое"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SavedWorkbook, SavedThenOpenedOrLeftOpenUnsaved) {
  platform::clearOpenedDocuments();
  Workbook wb;
  wb.sheet(1).setText(1, 1, "Список");
  const OutputResult saved = saveAndOpen(wb, path("Список спортсменов.xls"));
  ASSERT_TRUE(saved) << saved.detail.toStdString();
  EXPECT_EQ(saved.path, path("Список спортсменов.xlsx"));
  const OutputResult left = openUnsaved(wb, "Выгрузка/в Excel");
  ASSERT_TRUE(left);
  EXPECT_TRUE(QFileInfo(left.path).isFile());
  EXPECT_EQ(QFileInfo(left.path).fileName(), "Выгрузка_в Excel.xlsx");
  EXPECT_EQ(platform::openedDocuments(), QStringList({saved.path, left.path}));
  QDir(QFileInfo(left.path).absolutePath()).removeRecursively();

  const OutputResult bad = saveAndOpen(wb, path("нет/файла"));
  EXPECT_EQ(bad.status, OutputResult::InvalidPath);
  EXPECT_EQ(platform::openedDocuments().size(), 2);
}

TEST_F(SavedWorkbook, OpensOnTheSelectedCellOfEachSheet) {
  Workbook wb;
  Sheet& protocol = wb.sheet(1);
  protocol.setText(1, 1, "Протокол");
  protocol.range("A6:A6").select();
  Sheet& list = wb.addSheet("Список");
  list.select(4, 1);
  list.insertRows(2, 3);  // the selection moves with its cells
  Sheet& frozen = wb.addSheet("Судьи");
  frozen.freezePanes(5, 1);
  frozen.range("B7:C9").select();
  wb.addSheet("Пустой");  // nothing selected: A1, as a new sheet opens
  EXPECT_EQ(list.selection(), (Rect{7, 1, 7, 1}));
  ASSERT_TRUE(wb.save(path("sel.xlsx")));
  const QRegularExpression sel("<selection[^>]*/>");
  EXPECT_EQ(sel.match(part(path("sel.xlsx"), "xl/worksheets/sheet1.xml")).captured(0),
            "<selection activeCell=\"A6\" sqref=\"A6\"/>");
  EXPECT_EQ(sel.match(part(path("sel.xlsx"), "xl/worksheets/sheet2.xml")).captured(0),
            "<selection activeCell=\"A7\" sqref=\"A7\"/>");
  const QString third = sel.match(part(path("sel.xlsx"), "xl/worksheets/sheet3.xml")).captured(0);
  EXPECT_TRUE(third.contains("activeCell=\"B7\"") && third.contains("sqref=\"B7:C9\""))
      << third;
  EXPECT_FALSE(part(path("sel.xlsx"), "xl/worksheets/sheet4.xml").contains("<selection"));

  // Deleted with its rows, it stays where they were.
  list.deleteRows(6, 4);
  EXPECT_EQ(list.selection(), (Rect{6, 1, 6, 1}));
  list.deleteColumns(1, 1);
  EXPECT_EQ(list.selection(), (Rect{6, 1, 6, 1}));
}

TEST_F(SavedWorkbook, ReadsBackThroughTheSpreadsheetReader) {
  Workbook wb;
  Sheet& events = wb.sheet(1);
  events.setName("EVENTS");
  events.setText(1, 1, "EVENT_NAME");
  events.setText(1, 2, "EVENT_LOGO_PRINT");
  events.setText(2, 1, "=Кубок «Весна»");
  events.setNumber(2, 2, 1);
  events.setText(2, 3, "007");
  events.setNumber(2, 4, 8.1255);
  events.cell(2, 4).setNumberFormat("0.000");
  events.setBool(2, 5, false);
  const QByteArray logo = pngBytes(16, 8, Qt::green);
  ASSERT_TRUE(events.addPicture(1, 1, logo));
  Sheet& girls = wb.addSheet("GIRLS");
  for (int r = 1; r <= 50; ++r) girls.setText(r, 3, QStringLiteral("Участница %1").arg(r));
  ASSERT_TRUE(wb.save(path("exchange.xlsx")));

  SheetReader rd;
  ASSERT_EQ(rd.open(path("exchange.xlsx")).message, QString());
  ASSERT_EQ(rd.sheetCount(), 2);
  EXPECT_EQ(rd.sheetName(1), "EVENTS");
  EXPECT_EQ(rd.sheetIndex("GIRLS"), 2);
  EXPECT_EQ(rd.kind(1, 2, 1), CellKind::Text);
  EXPECT_EQ(rd.text(1, 2, 1), "=Кубок «Весна»");
  EXPECT_EQ(rd.kind(1, 2, 3), CellKind::Text);
  EXPECT_EQ(rd.text(1, 2, 3), "007");
  EXPECT_EQ(rd.number(1, 2, 2), std::optional<double>(1.0));
  EXPECT_EQ(rd.displayText(1, 2, 4), "8.126");
  EXPECT_EQ(rd.kind(1, 2, 5), CellKind::Boolean);
  EXPECT_EQ(rd.lastRow(2), 50);
  EXPECT_EQ(rd.lastColumn(2), 3);
  QImage back;
  ASSERT_TRUE(back.loadFromData(rd.firstPicture(1)));
  EXPECT_EQ(back.size(), QSize(16, 8));
}

// Texts from outside (names, notes, keys) through a workbook and a text
// document: what the format cannot hold (NUL and the other controls, lone
// surrogates, U+FFFE/U+FFFF) goes, everything else stays, and a cell keeps
// what a cell can hold (32,767 units, never half a pair).
TEST_F(SavedWorkbook, HostileTextsLoseOnlyWhatTheFormatCannotHold) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString huge(100000, u'Я');
  struct Case {
    const char* name;
    QString text, inCell;
    QString inDocument;  // null: only in the workbook (a line break starts a paragraph)
  };
  const Case cases[] = {
      {"NUL", QString::fromUtf8("Анна\0Вера", 17), "АннаВера", "АннаВера"},
      {"controls", "a" + QString(QChar(0x01)) + "b" + QChar(0x0B) + "c" + QChar(0x1F) + "d" +
                       QChar(0x1B),
       "abcd", "abcd"},
      {"tab", "a\tb", "a\tb", "a\tb"},
      {"line break", "a\nb", "a\nb", QString()},
      {"lone surrogates", QStringLiteral("x") + QChar(0xD800) + "y" + QChar(0xFFFF) + "z" +
                              QChar(0xDC00) + QChar(0xFFFE),
       "xyz", "xyz"},
      {"pairs kept", "Ива" + emoji + "нова", "Ива" + emoji + "нова", "Ива" + emoji + "нова"},
      {"100,000 characters", huge, huge.left(32767), huge},
      {"pair at the cell's end", QString(32766, u'a') + emoji + "b", QString(32766, u'a'),
       QString(32766, u'a') + emoji + "b"},
  };
  Workbook wb;
  Document doc;
  TypingPoint at(doc);
  int row = 0;
  for (const Case& c : cases) {
    ++row;
    wb.sheet(1).setText(row, 1, c.text);
    // The same text partly bold: the library gets it in pieces.
    TextRun bold;
    bold.start = 1;
    bold.length = 2;
    bold.font.bold = true;
    wb.sheet(1).setRichText(row, 2, c.text, {bold});
    if (c.inDocument.isNull()) continue;
    at.typeText(c.text);
    at.typeParagraph();
  }
  const SaveResult book = wb.save(path("hostile.xlsx"));
  ASSERT_TRUE(book) << book.detail.toStdString();
  const SaveResult text = doc.save(path("hostile.docx"));
  ASSERT_TRUE(text) << text.detail.toStdString();
  SheetReader r;
  ASSERT_TRUE(r.open(book.path).message.isEmpty());
  const support::Docx d = support::readDocx(text.path);
  ASSERT_TRUE(d.ok) << d.error;
  row = 0;
  int paragraph = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++row;
    EXPECT_EQ(r.displayText(1, row, 1), c.inCell);
    EXPECT_EQ(r.displayText(1, row, 2), c.inCell);
    if (!c.inDocument.isNull()) {
      EXPECT_EQ(d.texts().value(paragraph++), c.inDocument);
    }
  }
}

namespace {

// The deflate option bits (1-2) of a member's local header: 0 normal,
// 3 the fastest level.
int deflateOption(const QString& file, const QByteArray& member) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray z = f.readAll();
  for (qsizetype at = z.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= z.size();
       at = z.indexOf("PK\x03\x04", at + 4)) {
    auto u16 = [&](qsizetype o) { return int(uchar(z[at + o])) | int(uchar(z[at + o + 1])) << 8; };
    if (z.mid(at + 30, u16(26)) == member) return u16(8) == 8 ? (u16(6) >> 1) & 3 : -1;
  }
  return -1;
}

}  // namespace

TEST_F(SavedWorkbook, DeflateLevelOnlyForTheWorkbookThatAsksForIt) {
  Workbook fast;
  for (int r = 1; r <= 2000; ++r) {
    fast.sheet(1).setText(r, 1, QStringLiteral("Участница %1").arg(r % 97));
    fast.sheet(1).setNumber(r, 2, r * 0.25);
  }
  fast.setDeflateLevel(1);
  ASSERT_TRUE(fast.save(path("fast.xlsx")));
  // The level is the workbook's: the next save on the thread has its own.
  fast.setDeflateLevel(0);
  ASSERT_TRUE(fast.save(path("usual.xlsx")));

  EXPECT_EQ(deflateOption(path("fast.xlsx"), "xl/worksheets/sheet1.xml"), 3);
  EXPECT_EQ(deflateOption(path("usual.xlsx"), "xl/worksheets/sheet1.xml"), 0);
  EXPECT_GT(QFileInfo(path("fast.xlsx")).size(), QFileInfo(path("usual.xlsx")).size());
  const QString sheet = part(path("fast.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(cellXml(sheet, "B2000"), QStringLiteral("<c r=\"B2000\"><v>500</v></c>"));
  EXPECT_EQ(sheet, part(path("usual.xlsx"), "xl/worksheets/sheet1.xml"));
}

// A large sheet of plain values is written by the save's own streaming
// writer; the file must be the one the library writes cell by cell: every
// part byte for byte (shared strings and styles numbered as the library
// numbers them across the sheets before and after it), but the creation time.
TEST_F(SavedWorkbook, StreamedSheetIsTheFileTheLibraryWrites) {
  Workbook wb;
  Sheet& small = wb.sheet(1);
  small.setText(1, 1, "общий");
  small.cell(1, 1).setBold();
  small.setFormula(2, 1, "=1+1");
  small.setNumber(3, 1, 2.5);
  small.cell(3, 1).setNumberFormat("0.00");

  Sheet& big = wb.addSheet("Большой");
  const double numbers[] = {0.0,     -0.0,         1.0,     -1.0,         0.1,
                            1.0 / 3, 2.5e-7,       1e15,    1e16,         123456789012345678.0,
                            double(8.1f), 44267.5, -1234.5678, 1e300,    5e-324,
                            999999999999999.9, 4503599627370497.0, -1e-300};
  const QString texts[] = {QStringLiteral("общий"), QStringLiteral(" ведущий пробел"),
                           QStringLiteral("хвост "), QStringLiteral("a&b<c>\"d'"),
                           QStringLiteral("09"), QString(QChar(0)), QStringLiteral("Ёлка\nвторая")};
  for (int c = 1; c <= 12; ++c) big.setText(1, c, QStringLiteral("Поле %1").arg(c));
  for (int r = 2; r <= 70; ++r) {
    if (r == 30) continue;  // a row without cells
    big.setNumber(r, 1, r);
    big.setText(r, 2, texts[r % std::size(texts)]);
    big.setNumber(r, 3, numbers[r % std::size(numbers)]);
    big.setBool(r, 4, r % 3 == 0);
    big.setNumber(r, 5, 44267.0 + r / 7.0);
    big.cell(r, 5).setNumberFormat("dd.mm.yyyy hh:mm:ss");
    if (r % 4 == 0) big.cell(r, 6).setFill(0xFFEE00);  // formatted, no value
    if (r % 5 == 0) big.setText(r, 7, QString());
    if (r % 6 == 0) {
      big.setText(r, 8, QString(QChar(0)));  // nothing the file can hold, formatted
      big.cell(r, 8).setItalic();
    }
    if (r == 41) big.setText(r, 53, QStringLiteral("далеко"));  // a wider block of rows
    if (r == 64) big.setNumber(r, 28, 7);
  }
  big.setColumnWidth(2, 30);
  big.freezePanes(2, 1);
  big.select(5, 3);
  big.addPicture(3, 10, pngBytes(30, 20, Qt::blue));

  Sheet& after = wb.addSheet("После");
  after.setText(1, 1, QStringLiteral("хвост "));
  after.setText(2, 1, QStringLiteral("новый"));
  after.cell(2, 1).setFontColor(0x0000FF);
  after.merge({3, 1, 4, 2});
  // Plain values, but rows of their own height: with the library too.
  Sheet& tall = wb.addSheet("Высокие");
  tall.setNumber(1, 1, 1);
  tall.setRowHeight(1, 30);
  tall.setText(2, 1, QStringLiteral("перенос строк в узкой ячейке"));
  tall.cell(2, 1).setWrap();
  wb.selectSheet(2);

  const std::size_t usual = xlsxstream::minCells();
  xlsxstream::minCells() = 0;
  const bool streamedSaved = bool(wb.save(path("streamed.xlsx")));
  const int streamed = xlsxstream::lastStreamed();
  xlsxstream::minCells() = SIZE_MAX;
  const bool librarySaved = bool(wb.save(path("library.xlsx")));
  const int libraryStreamed = xlsxstream::lastStreamed();
  xlsxstream::minCells() = usual;
  ASSERT_TRUE(streamedSaved);
  ASSERT_TRUE(librarySaved);
  EXPECT_EQ(streamed, 1);  // the formula, the merge and the heights keep the others with the library
  EXPECT_EQ(libraryStreamed, 0);

  const QStringList names = support::zipEntryNames(path("library.xlsx"));
  ASSERT_TRUE(names.contains(QStringLiteral("xl/worksheets/sheet2.xml")));
  ASSERT_TRUE(names.contains(QStringLiteral("xl/sharedStrings.xml")));
  EXPECT_EQ(support::zipEntryNames(path("streamed.xlsx")), names);
  for (const QString& name : names) {
    if (name == QLatin1String("docProps/core.xml")) continue;
    EXPECT_EQ(support::zipEntry(path("streamed.xlsx"), name),
              support::zipEntry(path("library.xlsx"), name))
        << name.toStdString();
  }
}

// A streamed part of many megabytes is deflated in pieces on several
// threads: it inflates to the library's part, and its header still says
// the level the workbook asked for.
TEST_F(SavedWorkbook, LargeStreamedPartInflatesToTheLibrarysPart) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  for (int r = 1; r <= 40000; ++r) {
    s.setText(r, 1, QStringLiteral("Участница %1").arg(r % 997));
    s.setNumber(r, 2, r * 0.37);
    s.setBool(r, 3, r % 2 == 0);
    s.setText(r, 4, QStringLiteral("Город %1").arg(r));
  }
  wb.setDeflateLevel(1);
  ASSERT_TRUE(wb.save(path("streamed.xlsx")));
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);
  const std::size_t usual = xlsxstream::minCells();
  xlsxstream::minCells() = SIZE_MAX;
  const bool librarySaved = bool(wb.save(path("library.xlsx")));
  xlsxstream::minCells() = usual;
  ASSERT_TRUE(librarySaved);

  const QByteArray streamed = support::zipEntry(path("streamed.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_GT(streamed.size(), 3 << 20);
  EXPECT_TRUE(streamed == support::zipEntry(path("library.xlsx"), "xl/worksheets/sheet1.xml"));
  EXPECT_EQ(deflateOption(path("streamed.xlsx"), "xl/worksheets/sheet1.xml"), 3);
}
