// Saved workbooks read back from the .xlsx container: what each kind of
// cell, format, merge, size, view setting, page setup and picture becomes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <locale.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "office/docoutput.h"
#include "office/document.h"
#include "office/savefile.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "office/xlsxsave_p.h"
#include "platform/shell.h"
#include "support/docxread.h"
#include "support/fulldisk.h"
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
  // Blocks side by side: repeated columns and rows, breaks both ways.
  PageSetup& blocks = second.pageSetup();
  blocks.titleRowFirst = blocks.titleRowLast = 2;
  blocks.titleColFirst = 1;
  blocks.titleColLast = 3;
  blocks.pageBreaks = {10};
  blocks.columnBreaks = {5};
  wb.selectSheet(1);

  const SaveResult res = wb.save(path("book.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();

  const QString workbookXml = part(res.path, "xl/workbook.xml");
  EXPECT_TRUE(workbookXml.contains("name=\"Протокол\""));
  EXPECT_TRUE(workbookXml.contains("name=\"Судьи\""));
  EXPECT_TRUE(QRegularExpression("Print_Titles\" localSheetId=\"1\"[^>]*>'?Судьи'?!\\$A:\\$C,"
                                 "'?Судьи'?!\\$2:\\$2<")
                  .match(workbookXml)
                  .hasMatch())
      << workbookXml.toStdString();
  const QString sheet2 = part(res.path, "xl/worksheets/sheet2.xml");
  EXPECT_TRUE(QRegularExpression("<rowBreaks[^>]*><brk id=\"9\"").match(sheet2).hasMatch());
  EXPECT_TRUE(QRegularExpression("<colBreaks[^>]*><brk id=\"4\"").match(sheet2).hasMatch())
      << sheet2.toStdString();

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

// The finished file takes the target's place whole or not at all, and the
// replaced file keeps the permissions its owner gave it.
TEST_F(SavedWorkbook, TheFinishedFileReplacesTheOldOneWholeOrNotAtAll) {
  const QFileInfo target(path("Протокол.xlsx"));
  auto finished = [&](char c) {
    const QString tmp = savefile::tempBeside(target, ".xlsx");
    QFile f(tmp);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, c));
    return tmp;
  };
  auto content = [&] {
    QFile f(target.absoluteFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    QFile old(target.absoluteFilePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::WriteGroup;
  ASSERT_TRUE(QFile::setPermissions(target.absoluteFilePath(), shared));
  ASSERT_TRUE(savefile::moveOver(finished('n'), target));
  EXPECT_EQ(content(), QByteArray(5000, 'n'));
  // The owner's, group's and others' bits (0x7777 less the current user's).
  EXPECT_EQ(QFile::permissions(target.absoluteFilePath()) & QFileDevice::Permissions(0x7077),
            shared);

  const QString tmp = finished('x');
  SaveResult full;
  {
    const support::FullDisk disk(1000);
    full = savefile::moveOver(tmp, target);
  }
  EXPECT_EQ(full.status, SaveResult::NoSpace);
  EXPECT_EQ(content(), QByteArray(5000, 'n'));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{target.fileName()});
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
  EXPECT_TRUE(third.contains("activeCell=\"B7\"") && third.contains("sqref=\"B7:C9\"")) << third;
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
// document. A cell gives back every text as it was, what XML cannot hold
// (NUL and the other controls, lone surrogates, U+FFFE/U+FFFF) written as
// the format's "_xHHHH_"; the document loses what XML cannot hold. A cell
// holds up to 32,767 units (longer texts fail the save, below).
TEST_F(SavedWorkbook, HostileTextsComeBackFromACell) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString huge(100000, u'Я');
  struct Case {
    const char* name;
    QString text, inCell;  // inCell null: too long for a cell, only in the document
    QString inDocument;    // null: only in the workbook (a line break starts a paragraph)
  };
  const QString controls =
      "a" + QString(QChar(0x01)) + "b" + QChar(0x0B) + "c" + QChar(0x1F) + "d" + QChar(0x1B);
  const QString halves = QStringLiteral("x") + QChar(0xD800) + "y" + QChar(0xFFFF) + "z" +
                         QChar(0xDC00) + QChar(0xFFFE);
  const Case cases[] = {
      {"NUL", QString::fromUtf8("Анна\0Вера", 17), QString::fromUtf8("Анна\0Вера", 17), "АннаВера"},
      {"controls", controls, controls, "abcd"},
      {"controls only", QString(QChar(0x01)) + QChar(0x02), QString(QChar(0x01)) + QChar(0x02),
       QString()},
      {"tab", "a\tb", "a\tb", "a\tb"},
      {"line break", "a\nb", "a\nb", QString()},
      {"carriage return", "a\r\nb", "a\r\nb", QString()},
      {"lone surrogates", halves, halves, "xyz"},
      {"pairs kept", "Ива" + emoji + "нова", "Ива" + emoji + "нова", "Ива" + emoji + "нова"},
      {"32,767 units", QString(32765, u'a') + emoji, QString(32765, u'a') + emoji, QString()},
      {"100,000 characters", huge, QString(), huge},
      {"pair past the cell's end", QString(32766, u'a') + emoji + "b", QString(),
       QString(32766, u'a') + emoji + "b"},
  };
  Workbook wb;
  Document doc;
  TypingPoint at(doc);
  int row = 0;
  for (const Case& c : cases) {
    if (!c.inCell.isNull()) {
      ++row;
      wb.sheet(1).setText(row, 1, c.text);
      // The same text partly bold: the library gets it in pieces.
      TextRun bold;
      bold.start = 1;
      bold.length = 2;
      bold.font.bold = true;
      wb.sheet(1).setRichText(row, 2, c.text, {bold});
    }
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
    if (!c.inCell.isNull()) {
      ++row;
      EXPECT_EQ(r.displayText(1, row, 1), c.inCell);
      EXPECT_EQ(r.displayText(1, row, 2), c.inCell);
    }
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

// A workbook that asks for a deflate level has its plain sheets written by
// the save's own writer at that level; the next save on the thread has its
// own level, and both read back alike.
TEST_F(SavedWorkbook, DeflateLevelOnlyForTheWorkbookThatAsksForIt) {
  Workbook fast;
  for (int r = 1; r <= 2000; ++r) {
    fast.sheet(1).setText(r, 1, QStringLiteral("Участница %1").arg(r % 97));
    fast.sheet(1).setNumber(r, 2, r * 0.25);
  }
  fast.setDeflateLevel(1);
  ASSERT_TRUE(fast.save(path("fast.xlsx")));
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);
  fast.setDeflateLevel(0);
  ASSERT_TRUE(fast.save(path("usual.xlsx")));
  EXPECT_EQ(xlsxstream::lastStreamed(), 0);

  EXPECT_EQ(deflateOption(path("fast.xlsx"), "xl/worksheets/sheet1.xml"), 3);
  EXPECT_EQ(deflateOption(path("fast.xlsx"), "xl/sharedStrings.xml"), 3);
  EXPECT_EQ(deflateOption(path("usual.xlsx"), "xl/worksheets/sheet1.xml"), 0);
  EXPECT_GT(QFileInfo(path("fast.xlsx")).size(), QFileInfo(path("usual.xlsx")).size());
  const QString sheet = part(path("fast.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(cellXml(sheet, "B2000"), QStringLiteral("<c r=\"B2000\"><v>500</v></c>"));
  SheetReader a, b;
  ASSERT_TRUE(a.open(path("fast.xlsx")).message.isEmpty());
  ASSERT_TRUE(b.open(path("usual.xlsx")).message.isEmpty());
  for (int r = 1; r <= 2000; ++r) {
    ASSERT_EQ(a.text(1, r, 1), b.text(1, r, 1)) << r;
    ASSERT_EQ(a.number(1, r, 2), std::optional<double>(r * 0.25)) << r;
  }
}

namespace {

// Texts that read like the format's escape "_xHHHH_" of a character, and
// texts near them that are none.
struct TypedText {
  const char* text;
  // openpyxl 3.0.9 decodes no escape and removes every "x005F_" from a
  // shared string, so some of these cannot come back through it.
  bool openpyxlGivesItBack;
};
const TypedText kTypedTexts[] = {
    {"_x0041_", true},
    {"_x005F_", false},
    {"_xZZZZ_", true},
    {"_x005f_x0041_", true},
    {"_x0041_x0042_", true},
    {"a_x00e9_b", true},
    {"__x0041__", true},
    {"_X0041_", true},
    {"_x0041", true},
    {"x0041_", true},
    {"_x004_", true},
    {"Иванова_x0416_", true},
    {"_x1234\r", false},
    {"без подчёркиваний", true},
    {"_", true},
};

// Numbers no shorter text than their shortest reads back as; xml: the text
// the cell must hold (nullptr: any that reads back as the number).
struct WrittenNumber {
  double value;
  const char* xml;
};
const WrittenNumber kNumbers[] = {
    {DBL_MAX, "1.7976931348623157E+308"},
    {-DBL_MAX, "-1.7976931348623157E+308"},
    {5e-324, nullptr},
    {DBL_MIN, nullptr},
    {-0.0, "-0.0"},
    {std::ldexp(1.0, 53) + 1, "9007199254740992"},  // 2^53 + 1 is 2^53 as a double
    {std::ldexp(1.0, 53) + 2, "9007199254740994"},
    {0.1 + 0.2, "0.30000000000000004"},
    {1.0 / 3, "0.3333333333333333"},
    {double(8.1f), "8.100000381469727"},
    {1e16, nullptr},
    {123456789012345678.0, nullptr},
    {0.5, "0.5"},
    {-1e-300, nullptr},
};

// One workbook of them: the first sheet through the library (a merge keeps
// it there), the second through the save's own writer.
void fillTypedAndNumbers(Workbook& wb) {
  Sheet& small = wb.sheet(1);
  small.setName("Мелкий");
  small.merge({1, 4, 1, 5});
  Sheet& large = wb.addSheet("Крупный");
  for (Sheet* s : {&small, &large}) {
    int row = 0;
    for (const TypedText& t : kTypedTexts) s->setText(++row, 1, QString::fromUtf8(t.text));
    row = 0;
    for (const WrittenNumber& n : kNumbers) s->setNumber(++row, 2, n.value);
  }
}

SaveResult saveStreaming(const Workbook& wb, const QString& file) {
  const std::size_t usual = xlsxstream::minCells();
  xlsxstream::minCells() = 0;
  SaveResult res = wb.save(file);
  xlsxstream::minCells() = usual;
  return res;
}

bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::optional<double> parsed(const QString& text) {
  const QByteArray b = text.toLatin1();
  double v = 0;
  const auto r = std::from_chars(b.constData(), b.constData() + b.size(), v);
  if (r.ec != std::errc() || r.ptr != b.constData() + b.size()) return std::nullopt;
  return v;
}

// Every cell of a workbook as openpyxl reads it (Debian's python3-openpyxl
// for /usr/bin/python3): "sheet!A1" -> "s:text", "n:repr of the float",
// "b:True"; `error` says why it could not be read.
struct OpenpyxlCells {
  QString error;
  std::map<QString, QString> cells;
};
OpenpyxlCells openpyxlCells(const QString& file) {
  OpenpyxlCells out;
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/openpyxl_cells.py"), file});
  if (!py.waitForFinished(180000) || py.exitStatus() != QProcess::NormalExit ||
      py.exitCode() != 0) {
    out.error = QString::fromUtf8(py.readAllStandardError());
    if (out.error.isEmpty()) out.error = QStringLiteral("python did not finish");
    return out;
  }
  const QJsonObject sheets = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
  for (auto s = sheets.begin(); s != sheets.end(); ++s)
    for (const QJsonValue& c : s.value().toArray()) {
      const QJsonArray a = c.toArray();
      out.cells[s.key() + u'!' + cellName(a[0].toInt(), a[1].toInt())] =
          a[2].toString() + u':' + a[3].toString();
    }
  return out;
}

}  // namespace

// Texts and numbers through the library's sheets and the save's own: the
// cells hold the escapes and number texts readers need, and our reader
// gives back what was typed and the same doubles.
TEST_F(SavedWorkbook, TextsAndNumbersReadBackAsWritten) {
  Workbook wb;
  fillTypedAndNumbers(wb);
  const SaveResult res = saveStreaming(wb, path("typed.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);

  const QString strings = part(res.path, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains("<t>_x005F_x0041_</t>")) << strings.toStdString();
  EXPECT_TRUE(strings.contains("<t>_x005F_x005F_</t>"));
  EXPECT_TRUE(strings.contains("<t>_xZZZZ_</t>"));
  EXPECT_TRUE(strings.contains("<t>_x005F_x005f_x005F_x0041_</t>"));
  EXPECT_TRUE(strings.contains("<t>_x005F_x1234_x000D_</t>"));
  EXPECT_FALSE(strings.contains("<t>_x0041_</t>"));

  SheetReader rd;
  ASSERT_TRUE(rd.open(res.path).message.isEmpty());
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE(wb.sheet(s).name().toStdString());
    const QString sheetXml =
        part(res.path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(s).toLatin1().constData());
    int row = 0;
    for (const TypedText& t : kTypedTexts) {
      ++row;
      EXPECT_EQ(rd.text(s, row, 1), QString::fromUtf8(t.text)) << t.text;
    }
    row = 0;
    for (const WrittenNumber& n : kNumbers) {
      ++row;
      SCOPED_TRACE(row);
      const QString v = QRegularExpression("<v>([^<]*)</v>")
                            .match(cellXml(sheetXml, cellName(row, 2)))
                            .captured(1);
      if (n.xml) {
        EXPECT_EQ(v, n.xml);
      }
      const std::optional<double> back = parsed(v);
      ASSERT_TRUE(back) << v.toStdString();
      EXPECT_TRUE(sameDouble(*back, n.value)) << v.toStdString();
      EXPECT_EQ(rd.number(s, row, 2), std::optional<double>(n.value));
    }
  }
}

// Texts of characters XML cannot hold, and texts of a whole cell that their
// escapes make longer, through the library's sheets and the save's own:
// each comes back as it was; the cell's limit counts the text, not its
// escapes.
TEST_F(SavedWorkbook, EveryTextComesBackOnBothWriters) {
  const QString full = QString(32767, u'я');
  QString withReturn = full, withEscape = full;
  withReturn[100] = u'\r';
  withEscape.replace(200, 7, QStringLiteral("_x0041_"));
  const QString texts[] = {
      QString(QChar(0x01)),
      QString(QChar(0x01)) + QChar(0x08) + QChar(0x0B) + QChar(0x0C) + QChar(0x0E) + QChar(0x1F),
      QStringLiteral("a") + QChar(0xFFFE) + u'b' + QChar(0xFFFF),
      QStringLiteral("лишь ") + QChar(0xD83D) + QStringLiteral(" половина"),
      QString(QChar(0xDE00)) + QChar(0xD800),
      QStringLiteral("_x0001_") + QChar(0x01),
      QString(8000, QChar(0x02)),
      withReturn,
      withEscape,
      full.left(32766) + QChar(0x07),
  };
  Workbook wb;
  Sheet& library = wb.sheet(1);
  library.setName("Мелкий");
  library.merge({1, 100, 1, 101});  // keeps the sheet with the library
  Sheet& own = wb.addSheet("Крупный");
  for (Sheet* s : {&library, &own}) {
    int row = 0;
    for (const QString& t : texts) s->setText(++row, 1, t);
  }
  const SaveResult res = saveStreaming(wb, path("every.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);
  SheetReader rd;
  ASSERT_EQ(rd.open(res.path).message, QString());
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE(wb.sheet(s).name().toStdString());
    int row = 0;
    for (const QString& t : texts) {
      ++row;
      EXPECT_EQ(rd.kind(s, row, 1), CellKind::Text) << row;
      EXPECT_EQ(rd.text(s, row, 1), t) << row;
    }
  }
}

namespace {

// The shared string item <si> at `index` of a sharedStrings part.
QString sharedItem(const QString& strings, int index) {
  static const QRegularExpression item(QStringLiteral("<si>.*?</si>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  auto it = item.globalMatch(strings);
  for (int i = 0; it.hasNext(); ++i) {
    const QRegularExpressionMatch m = it.next();
    if (i == index) return m.captured(0);
  }
  return QString();
}

TextRun boldRun(int start, int length) {
  TextRun run;
  run.start = start;
  run.length = length;
  run.font.bold = true;
  return run;
}

}  // namespace

// Texts at the edges of what the writer escapes, each in a plain cell of
// the library's sheet, of the save's own and partly bold: a literal
// "_xHHHH" before a character written as an escape, a run ending or
// starting inside a pair, a whole cell its escapes make longer. Each comes
// back as typed; a long partly bold text keeps its runs.
TEST_F(SavedWorkbook, TextsAtTheEscapesComeBackOnEveryPath) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString longWithControl = QString(32766, u'я') + QChar(0x07);
  struct Case {
    const char* name;
    QString text;
    TextRun run;            // of the partly bold cell
    bool runsKept = false;  // a long text whose bold run the file keeps
  };
  const Case cases[] = {
      {"before a control", "_x0041" + QString(QChar(0x01)) + "_b", boldRun(3, 4)},
      {"before U+FFFE", "_x0041" + QString(QChar(0xFFFE)), boldRun(0, 2)},
      {"before U+FFFF, which a run holds alone", "a_x00e9" + QString(QChar(0xFFFF)) + "b",
       boldRun(7, 1)},
      {"before a lone first half", "_x0041" + QString(QChar(0xD83D)) + "z", boldRun(6, 1)},
      {"before a lone second half", "_x0041" + QString(QChar(0xDE00)), boldRun(1, 1)},
      {"ending a run before a control", "_x005F" + QString(QChar(0x1F)), boldRun(0, 6)},
      {"a run ending inside a pair", emoji + "A", boldRun(0, 1)},
      {"a run starting inside a pair", "A" + emoji + "B", boldRun(2, 2)},
      {"longer by its escapes, partly bold", longWithControl, boldRun(0, 3), true},
      {"longer by its escapes, bold throughout", longWithControl, boldRun(0, 32767)},
      {"longer by its escapes only", QString(32767, QChar(0x01)), boldRun(100, 1)},
      {"longer by its runs only", QString(32700, u'я'), boldRun(0, 3), true},
  };
  Workbook wb;
  Sheet& library = wb.sheet(1);  // the partly bold cells keep it with the library
  library.setName("Мелкий");
  Sheet& own = wb.addSheet("Крупный");
  int row = 0;
  for (const Case& c : cases) {
    library.setText(++row, 1, c.text);
    library.setRichText(row, 2, c.text, {c.run});
    own.setText(row, 1, c.text);
  }
  const SaveResult res = saveStreaming(wb, path("edges.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);
  SheetReader rd;
  ASSERT_EQ(rd.open(res.path).message, QString());
  const QString strings = part(res.path, "xl/sharedStrings.xml");
  const QString sheetXml = part(res.path, "xl/worksheets/sheet1.xml");
  row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++row;
    for (const auto& [s, col] : {std::pair(1, 1), std::pair(1, 2), std::pair(2, 1)}) {
      EXPECT_EQ(rd.kind(s, row, col), CellKind::Text) << s << ' ' << col;
      EXPECT_EQ(rd.text(s, row, col), c.text) << s << ' ' << col;
    }
    if (c.runsKept) {
      const QString v = QRegularExpression("<v>([^<]*)</v>")
                            .match(cellXml(sheetXml, cellName(row, 2)))
                            .captured(1);
      const QString item = sharedItem(strings, v.toInt());
      EXPECT_TRUE(item.startsWith("<si><r><rPr><b/>")) << item.left(200).toStdString();
      EXPECT_TRUE(item.contains("<t>яяя</t></r><r><rPr><sz ")) << item.left(200).toStdString();
      EXPECT_EQ(item.count("<r>"), 2);
    }
  }
}

// The same workbook, and a large sheet, through openpyxl.
TEST_F(SavedWorkbook, OpenpyxlReadsBackWhatWasWritten) {
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
    GTEST_SKIP() << "/usr/bin/python3 is missing: the workbooks are not read with openpyxl";
  Workbook wb;
  fillTypedAndNumbers(wb);
  ASSERT_TRUE(saveStreaming(wb, path("typed.xlsx")));
  const OpenpyxlCells py = openpyxlCells(path("typed.xlsx"));
  ASSERT_TRUE(py.error.isEmpty()) << py.error.toStdString();
  for (const char* sheet : {"Мелкий", "Крупный"}) {
    SCOPED_TRACE(sheet);
    const QString at = QString::fromUtf8(sheet) + u'!';
    int row = 0;
    for (const TypedText& t : kTypedTexts) {
      const QString got =
          py.cells.count(at + cellName(++row, 1)) ? py.cells.at(at + cellName(row, 1)) : QString();
      if (t.openpyxlGivesItBack) {
        EXPECT_EQ(got, "s:" + QString::fromUtf8(t.text)) << t.text;
      }
    }
    row = 0;
    for (const WrittenNumber& n : kNumbers) {
      const QString got =
          py.cells.count(at + cellName(++row, 2)) ? py.cells.at(at + cellName(row, 2)) : QString();
      ASSERT_TRUE(got.startsWith("n:")) << got.toStdString();
      const std::optional<double> back = parsed(got.mid(2));
      ASSERT_TRUE(back) << got.toStdString();
      EXPECT_TRUE(sameDouble(*back, n.value)) << row << ": " << got.toStdString();
    }
  }
}

namespace {

// What our reader must give back of every cell of a model sheet.
void expectSheetReadsBack(const Sheet& sh, const SheetReader& rd, int index) {
  int wrong = 0;
  for (int r = 1; r <= sh.rowCount() && wrong < 5; ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    for (int c = 1; c <= int(row->cells.size()) && wrong < 5; ++c) {
      const Sheet::Cell& cell = row->cells[size_t(c - 1)];
      if (cell.formula) continue;
      bool same = true;
      if (const QString* s = std::get_if<QString>(&cell.value)) {
        same = s->isEmpty() ? rd.kind(index, r, c) == CellKind::Empty
                            : rd.kind(index, r, c) == CellKind::Text && rd.text(index, r, c) == *s;
      } else if (const double* d = std::get_if<double>(&cell.value)) {
        same = rd.kind(index, r, c) == CellKind::Number && rd.number(index, r, c) == *d;
      } else if (const bool* b = std::get_if<bool>(&cell.value)) {
        same = rd.kind(index, r, c) == CellKind::Boolean &&
               rd.number(index, r, c) == std::optional<double>(*b ? 1 : 0);
      } else {
        same = rd.kind(index, r, c) == CellKind::Empty;
      }
      if (!same) {
        ++wrong;
        ADD_FAILURE() << sh.name().toStdString() << '!' << cellName(r, c).toStdString() << ": "
                      << rd.displayText(index, r, c).toStdString();
      }
    }
  }
}

// A large sheet of plain values between two the library writes, sharing
// their texts and formats.
void fillLarge(Workbook& wb, int rows) {
  Sheet& before = wb.sheet(1);
  before.setText(1, 1, "общий");
  before.cell(1, 1).setBold();
  before.setFormula(2, 1, "=1+1");
  before.setNumber(3, 1, 0.1 + 0.2);
  before.cell(3, 1).setNumberFormat("0.00");

  Sheet& big = wb.addSheet("Большой");
  const double numbers[] = {0.0,       -0.0,         1.0,     0.1,        1.0 / 3,
                            2.5e-7,    1e15,         1e16,    DBL_MAX,    5e-324,
                            0.1 + 0.2, double(8.1f), 44267.5, -1234.5678, 1e300};
  const QString texts[] = {QStringLiteral("общий"),        QStringLiteral(" ведущий пробел"),
                           QStringLiteral("хвост "),       QStringLiteral("a&b<c>\"d'"),
                           QStringLiteral("09"),           QString(QChar(0)),
                           QStringLiteral("Ёлка\nвторая"), QStringLiteral("_x0041_"),
                           QStringLiteral("a\r\nb")};
  for (int c = 1; c <= 12; ++c) big.setText(1, c, QStringLiteral("Поле %1").arg(c));
  for (int r = 2; r <= rows; ++r) {
    if (r == 30) continue;  // a row without cells
    big.setNumber(r, 1, r);
    big.setText(r, 2, texts[size_t(r) % std::size(texts)]);
    big.setNumber(r, 3, numbers[size_t(r) % std::size(numbers)]);
    big.setBool(r, 4, r % 3 == 0);
    big.setNumber(r, 5, 44267.0 + r / 7.0);
    big.cell(r, 5).setNumberFormat("0.000");
    if (r % 4 == 0) big.cell(r, 6).setFill(0xFFEE00);  // formatted, no value
    if (r % 5 == 0) big.setText(r, 7, QString());
    if (r % 6 == 0) {
      big.setText(r, 8, QString(QChar(0)));  // nothing XML holds as it stands, formatted
      big.cell(r, 8).setItalic();
    }
    big.setText(r, 9, QStringLiteral("Участница %1").arg(r));
    if (r == 41) big.setText(r, 53, QStringLiteral("далеко"));  // a wider block of rows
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
  wb.selectSheet(2);
}

}  // namespace

// A large sheet goes through the save's own writer and comes back cell by
// cell with its formats, view and picture, the sheets around it too.
TEST_F(SavedWorkbook, LargeSheetReadsBackCellByCell) {
  Workbook wb;
  fillLarge(wb, 9000);  // over 50,000 cells
  const SaveResult res = wb.save(path("large.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);
  SheetReader rd;
  ASSERT_TRUE(rd.open(res.path).message.isEmpty());
  ASSERT_EQ(rd.sheetCount(), 3);
  EXPECT_EQ(rd.sheetName(2), "Большой");
  for (int s = 1; s <= 3; ++s) expectSheetReadsBack(wb.sheet(s), rd, s);
  EXPECT_EQ(rd.lastRow(2), 9000);
  EXPECT_EQ(rd.lastColumn(2), 53);
  EXPECT_EQ(rd.displayText(2, 7, 5), "44268.000");
  EXPECT_EQ(rd.displayText(1, 3, 1), "0.30");
  QImage back;
  ASSERT_TRUE(back.loadFromData(rd.firstPicture(2)));
  EXPECT_EQ(back.size(), QSize(30, 20));
  const QString sheet = part(res.path, "xl/worksheets/sheet2.xml");
  EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:BA9000\"/>"));
  EXPECT_TRUE(sheet.contains("topLeftCell=\"A2\"")) << sheet.left(1000).toStdString();
  EXPECT_TRUE(sheet.contains("<selection pane=\"bottomLeft\" activeCell=\"C5\" sqref=\"C5\"/>"));
  EXPECT_TRUE(
      QRegularExpression("<col min=\"2\" max=\"2\" width=\"30.7109375\"").match(sheet).hasMatch());
  // A text of a NUL alone is a text in its format, escaped.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("<c r=\"H6\" s=\"\\d+\" t=\"s\">"))
                  .match(sheet)
                  .hasMatch());
  EXPECT_TRUE(part(res.path, "xl/styles.xml").contains("<i/>"));

  // A streamed part of many megabytes, deflated in pieces on several threads.
  Workbook huge;
  Sheet& s = huge.sheet(1);
  for (int r = 1; r <= 40000; ++r) {
    s.setText(r, 1, QStringLiteral("Участница %1").arg(r % 997));
    s.setNumber(r, 2, r * 0.37);
    s.setBool(r, 3, r % 2 == 0);
    s.setText(r, 4, QStringLiteral("Город %1").arg(r));
  }
  huge.setDeflateLevel(1);
  ASSERT_TRUE(huge.save(path("huge.xlsx")));
  EXPECT_GT(support::zipEntry(path("huge.xlsx"), "xl/worksheets/sheet1.xml").size(), 3 << 20);
  EXPECT_EQ(deflateOption(path("huge.xlsx"), "xl/worksheets/sheet1.xml"), 3);
  SheetReader hr;
  ASSERT_TRUE(hr.open(path("huge.xlsx")).message.isEmpty());
  expectSheetReadsBack(s, hr, 1);
}

// Rows of their own height, format or hiding, and formatted columns, go
// through the save's own writer too; so does a small plain sheet holding a
// number the library would write with too few digits. The rows keep their
// settings and the cells the formats they were given.
TEST_F(SavedWorkbook, RowsOfTheirOwnGoThroughTheOwnWriter) {
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.columns(4, 4).setNumberFormat("0.000");
  s.setText(1, 1, "Шапка");
  s.setNumber(1, 2, 0.1 + 0.2);
  s.row(1).setBold();
  s.setRowHeight(1, 30);
  s.setNumber(2, 4, 2);
  s.setNumber(3, 1, 3);
  s.setRowHeight(3, 25);
  s.setRowHidden(3, true);
  s.setRowHidden(5, true);  // no cells
  s.setRowHeight(7, 0);     // hidden, as a height of nothing
  s.row(9).setNumberFormat("0.00");
  s.setNumber(9, 1, 1.5);
  s.setNumber(9, 4, 4);
  s.setRowHeight(40, 20.25);  // past the last cell, in a block of rows without cells
  const SaveResult res = wb.save(path("rows.xlsx"));
  ASSERT_TRUE(res) << res.detail.toStdString();
  EXPECT_EQ(xlsxstream::lastStreamed(), 1);

  const QString sheet = part(res.path, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:D40\"/>")) << sheet.toStdString();
  const char* rows[] = {
      "<row r=\"1\" spans=\"1:4\" s=\"\\d+\" customFormat=\"1\" ht=\"30\" customHeight=\"1\">",
      "<row r=\"2\" spans=\"1:4\">",
      "<row r=\"3\" spans=\"1:4\" ht=\"25\" hidden=\"1\" customHeight=\"1\">",
      "<row r=\"5\" hidden=\"1\"/>",
      "<row r=\"7\" hidden=\"1\"/>",
      "<row r=\"9\" spans=\"1:4\" s=\"\\d+\" customFormat=\"1\">",
      "<row r=\"40\" ht=\"20.25\" customHeight=\"1\"/>",
  };
  for (const char* row : rows)
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(row)).match(sheet).hasMatch()) << row;
  EXPECT_EQ(sheet.count("<row "), int(std::size(rows)));
  EXPECT_TRUE(cellXml(sheet, "B1").contains("<v>0.30000000000000004</v>"));

  SheetReader rd;
  ASSERT_TRUE(rd.open(res.path).message.isEmpty());
  expectSheetReadsBack(s, rd, 1);
  EXPECT_EQ(rd.displayText(1, 2, 4), "2.000");
  EXPECT_EQ(rd.displayText(1, 9, 1), "1.50");
  EXPECT_EQ(rd.displayText(1, 9, 4), "4.00");  // the row's format, set after the column's
  EXPECT_TRUE(part(res.path, "xl/styles.xml").contains("<b/>"));
}

// A cell the file cannot hold fails the save with its sheet and cell, on
// either writer; the file that was there stays and nothing is left beside it.
TEST_F(SavedWorkbook, CellTheFileCannotHoldFailsTheSave) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString tooLong = QStringLiteral(
      "Лист «Данные», ячейка C7: текст длиннее 32767 знаков, "
      "столько ячейка не вмещает");
  const QString notFinite = QStringLiteral(
      "Лист «Данные», ячейка C7: бесконечное или "
      "неопределённое число не может быть записано в книгу");
  struct Case {
    const char* name;
    std::function<void(Sheet&)> put;
    QString detail;
    bool streamable;  // the sheet can go through our own writer
  };
  const Case cases[] = {
      {"32,768 units", [](Sheet& s) { s.setText(7, 3, QString(32768, u'я')); }, tooLong, true},
      {"a pair past the end",
       [&](Sheet& s) { s.setText(7, 3, QString(32766, u'a') + emoji + "b"); }, tooLong, true},
      {"partly bold",
       [](Sheet& s) {
         TextRun bold;
         bold.length = 3;
         bold.font.bold = true;
         s.setRichText(7, 3, QString(40000, u'я'), {bold});
       },
       tooLong, false},
      {"infinity", [](Sheet& s) { s.setNumber(7, 3, HUGE_VAL); }, notFinite, true},
      {"minus infinity", [](Sheet& s) { s.setNumber(7, 3, -HUGE_VAL); }, notFinite, true},
      {"not a number", [](Sheet& s) { s.setNumber(7, 3, std::nan("")); }, notFinite, true},
  };
  const QString target = path("Данные.xlsx");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  for (const Case& c : cases) {
    for (bool streamed : {false, true}) {
      if (streamed && !c.streamable) continue;
      SCOPED_TRACE(std::string(c.name) + (streamed ? ", own writer" : ", library"));
      Workbook wb;
      wb.sheet(1).setName("Первый");
      wb.sheet(1).setText(1, 1, "есть");
      Sheet& s = wb.addSheet("Данные");
      for (int r = 1; r <= 10; ++r) s.setNumber(r, 1, r);
      c.put(s);
      const SaveResult res = streamed ? saveStreaming(wb, target) : wb.save(target);
      EXPECT_EQ(res.status, SaveResult::Failed);
      EXPECT_EQ(res.detail, c.detail);
      QFile check(target);
      ASSERT_TRUE(check.open(QIODevice::ReadOnly));
      EXPECT_EQ(check.readAll(), QByteArray("old"));
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
  }
}

// The library prints its numbers with the C library, whose locale the
// program takes from the environment: under one with a decimal comma the
// cells, widths and margins still hold a point.
TEST_F(SavedWorkbook, NumbersKeepTheirPointUnderAnyLocale) {
  // A locale with a decimal comma; built when the system has none.
  const char* name = "ru_RU.UTF-8";
  locale_t probe = newlocale(LC_ALL_MASK, name, locale_t(0));
  if (!probe) {
    QProcess def;
    def.start(QStringLiteral("localedef"),
              {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
               QStringLiteral("UTF-8"), dir.filePath(QString::fromLatin1(name))});
    def.waitForFinished(120000);
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    probe = newlocale(LC_ALL_MASK, name, locale_t(0));
  }
  if (!probe) GTEST_SKIP() << "no locale with a decimal comma (ru_RU.UTF-8) can be had here";
  freelocale(probe);
  const std::string before = setlocale(LC_ALL, nullptr);
  ASSERT_NE(setlocale(LC_ALL, name), nullptr);
  char comma[16];
  std::snprintf(comma, sizeof comma, "%.1f", 0.5);
  EXPECT_STREQ(comma, "0,5");  // the C library now writes commas

  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setNumber(1, 1, 12.5);
  s.setColumnWidth(1, 12.5);
  s.setRowHeight(1, 20.5);
  s.pageSetup().leftMargin = 36;
  const SaveResult res = wb.save(path("locale.xlsx"));
  setlocale(LC_ALL, before.c_str());
  qunsetenv("LOCPATH");
  ASSERT_TRUE(res) << res.detail.toStdString();
  const QString sheet = part(res.path, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(cellXml(sheet, "A1").contains("<v>12.5</v>")) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("width=\"13.28515625\"")) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("ht=\"20.5\""));
  EXPECT_TRUE(sheet.contains("left=\"0.5\""));
  EXPECT_FALSE(QRegularExpression("\"\\d+,\\d+\"|>\\d+,\\d+<").match(sheet).hasMatch());
}

namespace {

// The text of one element of a part, its XML undone.
QString elementText(const QString& xml, const QString& name) {
  QXmlStreamReader rd(xml);
  while (rd.readNextStartElement() || !rd.atEnd())
    if (rd.isStartElement() && rd.name() == name) return rd.readElementText();
  return QString();
}

}  // namespace

// Headers and footers print as they were given: a typed name's "&" as
// itself, a text that reads like the format's escape as it stands (the
// office suite does not undo "_xHHHH_" there, others do, so the pattern is
// broken by a code that changes nothing), the picture code the model has
// no picture for left out, a literal "&G" kept (the library would refuse
// the text and then fail on the footer), a lone "&" at a section's end
// dropped, and a text past 255 characters cut at a whole code.
TEST_F(SavedWorkbook, HeadersAndFootersPrintAsTyped) {
  struct Case {
    const char* name;
    QString left, center, right;
    const char* file;  // what the part holds, its XML undone
  };
  const QString longName(252, u'я');
  const Case cases[] = {
      {"a typed name",
       {},
       headerLiteral(QStringLiteral("Кубок «A&B» &P")) + " стр. &P",
       {},
       "&CКубок «A&&B» &&P стр. &P"},
      {"escape-like texts", QStringLiteral("_x0041_"), QStringLiteral("a_x005F_b"),
       QStringLiteral("_x0041"), "&L_&B&Bx0041_&Ca_&B&Bx005F_b&R_x0041"},
      {"pictures", headerLiteral(QStringLiteral("R&G")), QStringLiteral("&G&[Picture]x"),
       headerLiteral(QStringLiteral("&[Picture]")), "&LR&&&B&BG&Cx&R&&&B&B[Picture]"},
      {"a lone & and the codes", QStringLiteral("итог &"),
       QStringLiteral("&\"Arial,Bold\"&12_x0041_"), QStringLiteral("Страница &P из &N"),
       "&Lитог &C&\"Arial,Bold\"&12_&B&Bx0041_&RСтраница &P из &N"},
      {"past 255", {}, longName + "&&b", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workbook wb;
    Sheet& s = wb.sheet(1);
    s.setText(1, 1, "есть");
    PageSetup& p = s.pageSetup();
    p.leftHeader = p.leftFooter = c.left;
    p.centerHeader = p.centerFooter = c.center;
    p.rightHeader = p.rightFooter = c.right;
    const SaveResult res = wb.save(path("header.xlsx"));
    ASSERT_TRUE(res) << res.detail.toStdString();
    const QString sheet = part(res.path, "xl/worksheets/sheet1.xml");
    const QString expected = c.file ? QString::fromUtf8(c.file) : "&C" + longName;
    EXPECT_EQ(elementText(sheet, "oddHeader"), expected) << sheet.toStdString();
    EXPECT_EQ(elementText(sheet, "oddFooter"), expected);
  }
}
