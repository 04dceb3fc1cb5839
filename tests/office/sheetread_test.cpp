#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "office/sheetreader.h"
#include "office/workbook.h"
#include "sheetread_fixture.h"
#include "support/printers.h"
#include "support/zipfile.h"
#include "xls_fixture.h"

using office::CellKind;
using office::ReadError;
using office::ReadLimits;
using office::SheetReader;

namespace {

// The list workbook, made once per test program, and its .xls and .ods
// forms, converted from it by the office suite once and kept as fixtures
// (fixtures/list.xls, fixtures/list.ods; sheetfixture::convert makes them
// again).
struct Files {
  QTemporaryDir dir;
  QString xlsx, xls, ods;
};

Files& files() {
  static std::unique_ptr<Files> f;
  if (!f) {
    f = std::make_unique<Files>();
    f->xlsx = f->dir.filePath(QStringLiteral("Список.xlsx"));
    sheetfixture::writeListWorkbook(f->xlsx);
    const QDir fixtures(QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures"));
    f->xls = fixtures.filePath(QStringLiteral("list.xls"));
    f->ods = fixtures.filePath(QStringLiteral("list.ods"));
  }
  return *f;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// The list workbook copied into `dir` under `name`, one sheet part replaced.
QString listWithPart(const QTemporaryDir& dir, const QString& name, const QString& entry,
                     const QByteArray& xml) {
  const QString path = dir.filePath(name);
  if (!QFile::copy(files().xlsx, path)) return QString();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return sheetfixture::addZipEntries(path, {{entry, xml}}) ? path : QString();
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// ---- the list workbook in each format

class ListWorkbook : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const QString fmt = QString::fromLatin1(GetParam());
    path_ = fmt == QLatin1String("xlsx")  ? files().xlsx
            : fmt == QLatin1String("xls") ? files().xls
                                          : files().ods;
    ASSERT_EQ(r_.open(path_).message, QString());
    ASSERT_EQ(r_.format(), fmt);
  }
  QString path_;
  SheetReader r_;
};

TEST_P(ListWorkbook, SheetsByPositionAndName) {
  ASSERT_EQ(r_.sheetCount(), 3);
  EXPECT_EQ(r_.sheetName(1), "Участники");
  EXPECT_EQ(r_.sheetName(2), "Судьи");
  EXPECT_EQ(r_.sheetName(3), "Пусто");
  EXPECT_EQ(r_.sheetName(4), QString());
  EXPECT_EQ(r_.sheetIndex("Судьи"), 2);
  EXPECT_EQ(r_.sheetIndex("судьи"), 0);  // case counts, as in the exchange check
  EXPECT_EQ(r_.lastRow(1), 4);           // the formatted blank at Z100 holds no value
  EXPECT_EQ(r_.lastColumn(1), 8);
  EXPECT_EQ(r_.lastRow(2), 2);
  EXPECT_EQ(r_.lastColumn(2), 6);
  EXPECT_EQ(r_.lastRow(3), 0);
  EXPECT_EQ(r_.lastColumn(3), 0);
}

TEST_P(ListWorkbook, CellValuesAndTexts) {
  EXPECT_EQ(r_.value(1, 1, 1).toString(), "ФИО");
  EXPECT_EQ(r_.text(1, 2, 1), "Иванова Мария");
  EXPECT_EQ(r_.text(1, 3, 1), "Петрова \"Анна\"");  // taken as it stands
  EXPECT_EQ(r_.text(1, 4, 1), " ");                 // a blank is not empty
  EXPECT_FALSE(r_.isEmpty(1, 4, 1));

  EXPECT_EQ(r_.kind(1, 2, 2), CellKind::Number);
  EXPECT_EQ(r_.value(1, 2, 2).toDouble(), 2010);
  EXPECT_EQ(r_.text(1, 2, 2), "2010");

  // Empty cell in the middle of a row; the row goes on after it.
  EXPECT_TRUE(r_.isEmpty(1, 3, 3));
  EXPECT_FALSE(r_.value(1, 3, 3).isValid());
  EXPECT_EQ(r_.text(1, 3, 3), QString());
  EXPECT_EQ(r_.text(1, 3, 8), "Ёлкина");

  EXPECT_EQ(r_.text(1, 2, 4), "8.5");
  EXPECT_EQ(r_.text(1, 2, 4, u','), "8,5");
  EXPECT_EQ(r_.text(1, 3, 4), "9.25");

  EXPECT_EQ(r_.kind(1, 2, 5), CellKind::DateTime);
  EXPECT_EQ(r_.value(1, 2, 5).toDate(), QDate(2010, 5, 12));
  EXPECT_EQ(r_.text(1, 2, 5), "12.05.2010");
  EXPECT_EQ(r_.displayText(1, 2, 5), "12.05.2010");
  EXPECT_EQ(r_.number(1, 2, 5), 40310.0);
  EXPECT_EQ(r_.value(1, 3, 5).toDateTime(), QDateTime(QDate(2011, 1, 3), QTime(14, 30)));
  EXPECT_EQ(r_.text(1, 3, 5), "03.01.2011 14:30:00");

  EXPECT_EQ(r_.text(2, 2, 1), "Орлов П.П.");
  EXPECT_EQ(r_.text(2, 2, 6), "1");  // a number in the title column gives "1"

  // A formula gives its kept result.
  EXPECT_EQ(r_.value(1, 2, 6).toDouble(), 17);
  // The suite's .xls export keeps 0 as the result of a text formula.
  EXPECT_EQ(r_.text(1, 2, 8),
            r_.format() == QLatin1String("xls") ? QStringLiteral("0") : QStringLiteral("Москва"));

  EXPECT_EQ(r_.kind(1, 2, 7), CellKind::Boolean);
  EXPECT_EQ(r_.value(1, 2, 7), QVariant(true));
  EXPECT_EQ(r_.text(1, 2, 7), "True");
  EXPECT_EQ(r_.text(1, 3, 7), "False");
}

TEST_P(ListWorkbook, NumbersShowInTheirFormat) {
  EXPECT_EQ(r_.displayText(1, 2, 4), "8.50");
  EXPECT_EQ(r_.displayText(1, 2, 4, u','), "8,50");
  EXPECT_EQ(r_.displayText(1, 2, 6), "17.0");
  EXPECT_EQ(r_.displayText(1, 4, 4), "12,345.68");
  EXPECT_EQ(r_.displayText(1, 4, 5), "13%");
  EXPECT_EQ(r_.displayText(1, 4, 6), "-0.1");
  EXPECT_EQ(r_.displayText(1, 2, 5), "12.05.2010");
  EXPECT_EQ(r_.displayText(1, 3, 5).left(16), "03.01.2011 14:30");
  EXPECT_EQ(r_.displayText(1, 2, 2), "2010");
  EXPECT_EQ(r_.displayText(1, 2, 7), "TRUE");
  EXPECT_EQ(r_.displayText(1, 2, 1), "Иванова Мария");
  EXPECT_EQ(r_.numberFormat(1, 2, 1), "General");
}

TEST_P(ListWorkbook, OutsideTheSheetIsEmpty) {
  EXPECT_TRUE(r_.isEmpty(1, 1000, 1));
  EXPECT_TRUE(r_.isEmpty(1, 1, 16384));
  EXPECT_TRUE(r_.isEmpty(1, 0, 1));
  EXPECT_TRUE(r_.isEmpty(1, 1, 0));
  EXPECT_TRUE(r_.isEmpty(0, 1, 1));
  EXPECT_TRUE(r_.isEmpty(9, 1, 1));
  EXPECT_TRUE(r_.isEmpty(1, 2000000, 20000));
  EXPECT_EQ(r_.text(9, 1, 1), QString());
}

INSTANTIATE_TEST_SUITE_P(Formats, ListWorkbook, ::testing::Values("xlsx", "ods", "xls"));

// ---- what only some formats keep

TEST(SheetReaderXlsx, FormulaIsNeverRecomputed) {
  SheetReader r;
  ASSERT_EQ(r.open(files().xlsx).message, QString());
  EXPECT_EQ(r.value(1, 3, 6).toDouble(), 5);  // "=1+1" kept as 5
}

TEST(SheetReaderXlsx, FirstPictureOfASheet) {
  SheetReader r;
  ASSERT_EQ(r.open(files().xlsx).message, QString());
  EXPECT_EQ(r.firstPicture(1), sheetfixture::logoPng());
  EXPECT_TRUE(r.firstPicture(2).isEmpty());
  EXPECT_TRUE(r.firstPicture(7).isEmpty());
}

TEST(SheetReaderOds, FirstPictureOfASheet) {
  SheetReader r;
  ASSERT_EQ(r.open(files().ods).message, QString());
  const QByteArray pic = r.firstPicture(1);
  EXPECT_TRUE(pic.startsWith("\x89PNG")) << pic.size();
  EXPECT_TRUE(r.firstPicture(2).isEmpty());
}

TEST(SheetReaderXlsx, ContentCountsNotTheName) {
  // An exchange workbook saved under an ".xls" name still holds .xlsx.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("обмен.xls"));
  ASSERT_TRUE(QFile::copy(files().xlsx, path));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.format(), "xlsx");
  EXPECT_EQ(r.text(1, 2, 1), "Иванова Мария");
}

TEST(SheetReaderXlsx, MacrosLinksAndObjectsAreNotRead) {
  // Broken macro, link and object parts: were any of them parsed, the open
  // would fail.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("macros.xlsm"));
  ASSERT_TRUE(QFile::copy(files().xlsx, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(sheetfixture::addZipEntries(
      path,
      {{QStringLiteral("xl/vbaProject.bin"), QByteArray(4096, '\x7f')},
       {QStringLiteral("xl/externalLinks/externalLink1.xml"), QByteArray("<externalLink><broken")},
       {QStringLiteral("xl/embeddings/oleObject1.bin"), QByteArray(1024, '\0')},
       {QStringLiteral("xl/connections.xml"), QByteArray("<connections><<<")},
       {QStringLiteral("xl/_rels/workbook.xml.rels"),
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
            "<Relationship Id=\"rId3\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet3.xml\"/>"
            "<Relationship Id=\"rId4\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
            "Target=\"theme/theme1.xml\"/>"
            "<Relationship Id=\"rId5\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId6\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "<Relationship Id=\"rId7\" "
            "Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
            "Target=\"vbaProject.bin\"/>"
            "<Relationship Id=\"rId8\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "externalLink\" Target=\"externalLinks/externalLink1.xml\"/>"
            "<Relationship Id=\"rId9\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "connections\" Target=\"connections.xml\"/>"
            "</Relationships>")}}));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.text(1, 2, 3), "Москва");
  EXPECT_EQ(r.value(1, 2, 6).toDouble(), 17);
}

TEST(SheetReaderXlsx, InlineStringsErrorsAndIsoDates) {
  // Cells other writers produce; some without their "r" reference.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("inline.xlsx"));
  ASSERT_TRUE(QFile::copy(files().xlsx, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(sheetfixture::addZipEntries(
      path, {{QStringLiteral("xl/worksheets/sheet3.xml"),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<worksheet "
                  "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> Иванова "
                  "</t></is></c>"
                  "<c t=\"inlineStr\"><is><r><t>Мария</t></r><r><t> "
                  "Ивановна</t></r><rPh><t>x</t></rPh></is></c>"
                  "<c r=\"D1\" t=\"e\"><f>NA()</f><v>#N/A</v></c>"
                  "<c t=\"str\"><f>\"a\"&amp;CHAR(13)</f><v>a_x000D_</v></c>"
                  "<c s=\"0\"><v/></c></row>"
                  "<row><c t=\"d\"><v>2010-05-12T00:00:00</v></c><c "
                  "t=\"d\"><v>2011-01-03T14:30:00</v></c>"
                  "<c><v>7</v></c></row>"
                  "</sheetData></worksheet>")
                  .toUtf8()}}));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.text(3, 1, 1), " Иванова ");
  EXPECT_EQ(r.text(3, 1, 2), "Мария Ивановна");
  EXPECT_EQ(r.kind(3, 1, 4), CellKind::Error);
  EXPECT_EQ(r.text(3, 1, 4), "#N/A");
  EXPECT_FALSE(r.isEmpty(3, 1, 4));   // an error in a name cell does not end a list
  EXPECT_EQ(r.text(3, 1, 5), "a\r");  // a character written as _xHHHH_
  EXPECT_TRUE(r.isEmpty(3, 1, 6));    // an empty value is no value
  EXPECT_EQ(r.value(3, 2, 1).toDate(), QDate(2010, 5, 12));
  EXPECT_EQ(r.text(3, 2, 2), "03.01.2011 14:30:00");
  EXPECT_EQ(r.text(3, 2, 3), "7");
  EXPECT_EQ(r.lastRow(3), 2);
  EXPECT_EQ(r.lastColumn(3), 5);
}

TEST(SheetReaderXlsx, NumbersAndValuesAsWritten) {
  // Short decimals, long ones, exponents, values in several pieces (a
  // character reference splits the text) and values longer than most.
  const struct {
    const char* v;
    double want;
  } cases[] = {
      {"12", 12},
      {"-9.25", -9.25},
      {"0.1", 0.1},
      {" 7 ", 7},
      {"+3", 3},
      {"1.", 1},
      {".5", 0.5},
      {"123456789012345", 123456789012345.0},
      {"9007199254740993", 9007199254740993.0},  // past 2^53: rounds to even
      {"1.234567890123456", 1.234567890123456},
      {"9.199999809265137", 9.199999809265137},
      {"0.123456789012345", 0.123456789012345},
      {"0.30000000000000004", 0.30000000000000004},
      {"2.5E-3", 0.0025},
      {"1.7976931348623157E308", 1.7976931348623157e308},
      {"0000000000000000000012.5", 12.5},
      {"1&#50;.5", 12.5},
      {"12345678901234567890123456789012345", 12345678901234567890123456789012345.0},
  };
  QByteArray rows;
  int n = 0;
  for (const auto& c : cases) rows += "<row><c><v>" + QByteArray(c.v) + "</v></c></row>", ++n;
  rows += "<row><c t=\"str\"><v>" + QByteArray(40, 'x') + "&amp;" + QByteArray(40, 'y') +
          "</v></c></row>";
  QTemporaryDir dir;
  const QString path = listWithPart(
      dir, QStringLiteral("numbers.xlsx"), QStringLiteral("xl/worksheets/sheet3.xml"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
          rows + "</sheetData></worksheet>");
  ASSERT_FALSE(path.isEmpty());
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(r.kind(3, i + 1, 1), CellKind::Number) << cases[i].v;
    EXPECT_EQ(r.value(3, i + 1, 1).toDouble(), cases[i].want) << cases[i].v;
  }
  EXPECT_EQ(r.text(3, n + 1, 1), QString(40, u'x') + u'&' + QString(40, u'y'));
}

// Cells as the format defines them: "_xHHHH_" is one character only with
// exactly four hex digits; a reference beyond the sheet's last column or
// row is refused with the sheet's size, as any cell beyond it; a number no
// double holds names its cell.
TEST(SheetReaderXlsx, EscapesAndPlacesAsTheFormatDefinesThem) {
  const QString pastColumns = QStringLiteral("больше 16 384 столбцов");
  const QString pastRows = QStringLiteral("больше 1 048 576 строк");
  auto text = [](const char* v) {
    return "<row><c t=\"str\"><v>" + QByteArray(v) + "</v></c><c t=\"inlineStr\"><is><t>" + v +
           "</t></is></c></row>";
  };
  const struct {
    const char* what;
    QByteArray rows;
    ReadError error;
    QString expected;  // the text of A1 and B1, or a part of the message
  } cases[] = {
      {"an escaped letter", text("_x0041_"), ReadError::None, QStringLiteral("A")},
      {"lower-case digits", text("_x00e9_"), ReadError::None, QStringLiteral("é")},
      {"an escaped underscore", text("_x005F_x0041_"), ReadError::None, QStringLiteral("_x0041_")},
      {"no hex digits", text("_xZZZZ_"), ReadError::None, QStringLiteral("_xZZZZ_")},
      {"a sign", text("_x+041_"), ReadError::None, QStringLiteral("_x+041_")},
      {"a blank", text("_x 041_"), ReadError::None, QStringLiteral("_x 041_")},
      {"a 0x prefix", text("_x0x41_"), ReadError::None, QStringLiteral("_x0x41_")},
      {"three digits", text("_x041_"), ReadError::None, QStringLiteral("_x041_")},
      {"a column past XFD", "<row><c r=\"XFE1\"><v>1</v></c></row>", ReadError::TooLarge,
       pastColumns},
      {"a column far past XFD", "<row><c r=\"ZZZZZZZZZZZZ1\"><v>1</v></c></row>",
       ReadError::TooLarge, pastColumns},
      {"the cell after XFD", "<row><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>",
       ReadError::TooLarge, pastColumns},
      {"a cell past the last row", "<row><c r=\"A1048577\"><v>1</v></c></row>", ReadError::TooLarge,
       pastRows},
      {"a row past the last", "<row r=\"1048577\"><c><v>1</v></c></row>", ReadError::TooLarge,
       pastRows},
      {"the row after the last",
       "<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row>", ReadError::TooLarge,
       pastRows},
      {"a reference without a row", "<row><c r=\"A\"><v>1</v></c></row>", ReadError::Damaged,
       QStringLiteral("Файл повреждён или имеет неверный формат: ")},
      {"a number with a decimal comma", "<row r=\"7\"><c r=\"C7\"><v>12,5</v></c></row>",
       ReadError::Damaged,
       QStringLiteral("Файл повреждён или имеет неверный формат: cells.xlsx\nЛист «Пусто», "
                      "ячейка C7: значение «12,5» не читается как число")},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(dir.filePath(QStringLiteral("cells.xlsx")));
    const QString path = listWithPart(
        dir, QStringLiteral("cells.xlsx"), QStringLiteral("xl/worksheets/sheet3.xml"),
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>" +
            c.rows + "</sheetData></worksheet>");
    SheetReader r;
    const office::ReadResult res = r.open(path);
    EXPECT_EQ(res.error, c.error) << res.message.toStdString();
    if (c.error == ReadError::None) {
      EXPECT_EQ(r.text(3, 1, 1), c.expected);
      EXPECT_EQ(r.text(3, 1, 2), c.expected);
    } else {
      EXPECT_TRUE(res.message.contains(c.expected)) << res.message.toStdString();
    }
  }
}

// A value is read only when the whole text is one number a double holds: a
// text too small for one is the zero it rounds to, with its sign; a number
// too large for any double, or an infinity, is the error "#NUM!", as a
// spreadsheet shows it; two signs make the file damaged.
TEST(SheetReaderSafety, OnlyNumbersReadAsNumbers) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  constexpr double kNumError = -1234.5;  // stands for the error cell "#NUM!"
  const struct {
    const char* v;
    std::optional<double> want;  // none: the file is damaged
  } cases[] = {
      {"-0", -0.0},
      {"-0.0", -0.0},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0.5e-9999999999999999", 0.0},
      {"2e-324", 0.0},
      {"3e-324", tiny},
      {"-12.5", -12.5},
      {"+5", 5.0},
      {"+-5", {}},
      {"-+5", {}},
      {"++5", {}},
      {"--5", {}},
      {"1e400", kNumError},
      {"-1e400", kNumError},
      {"1e+99999999999", kNumError},
      {"1.797693134862316e+308", kNumError},  // the largest double, rounded up past it
      {"1.7976931348623157e+308", std::numeric_limits<double>::max()},
      {"inf", kNumError},
      {"-INF", kNumError},
      {" +Infinity", kNumError},
      {"nan", kNumError},
      {"+-inf", {}},
      {"infinite", {}},
      {"5-", {}},
      {"0x10", {}},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    const QByteArray v(c.v);
    QFile::remove(dir.filePath(QStringLiteral("n.xlsx")));
    const QString xlsx = listWithPart(
        dir, QStringLiteral("n.xlsx"), QStringLiteral("xl/worksheets/sheet3.xml"),
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row><c><v>" +
            v + "</v></c></row></sheetData></worksheet>");
    const QString ods = dir.filePath(QStringLiteral("n.ods"));
    QFile::remove(ods);
    ASSERT_TRUE(sheetfixture::addZipEntries(
        ods,
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
         {QStringLiteral("content.xml"),
          "<office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
          "<office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
          "<table:table-cell/><table:table-cell/><table:table-cell office:value-type=\"float\" "
          "office:value=\"" +
              v +
              "\"/></table:table-row></table:table>"
              "</office:spreadsheet></office:body></office:document-content>"}}));
    for (const auto& [path, sheet] : {std::pair{xlsx, 3}, std::pair{ods, 1}}) {
      SCOPED_TRACE(std::string(c.v) + " in " + QFileInfo(path).suffix().toStdString());
      SheetReader r;
      const office::ReadResult res = r.open(path);
      if (!c.want) {
        EXPECT_EQ(res.error, ReadError::Damaged);
        EXPECT_FALSE(res);
        // The message says where, so that the importer can show it.
        const QString where = sheet == 3 ? QStringLiteral("\nЛист «Пусто», ячейка A1: значение «")
                                         : QStringLiteral("\nЛист «A», ячейка C1: значение «");
        EXPECT_TRUE(res.message.contains(where + QLatin1String(c.v) +
                                         QStringLiteral("» не читается как число")))
            << res.message.toStdString();
        continue;
      }
      ASSERT_TRUE(res) << res.message.toStdString();
      if (*c.want == kNumError) {
        EXPECT_EQ(r.kind(sheet, 1, sheet == 3 ? 1 : 3), CellKind::Error);
        EXPECT_EQ(r.text(sheet, 1, sheet == 3 ? 1 : 3), QStringLiteral("#NUM!"));
        continue;
      }
      const std::optional<double> got = r.number(sheet, 1, sheet == 3 ? 1 : 3);
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, *c.want);
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.want));
    }
  }
}

using xlsfixture::rec;

// A compound file holding one BIFF8 workbook stream (BIFF5 with `biff5`,
// its texts in code page 1251) of one sheet of `rows` rows and three
// columns with the given cell records, the way .xls files are built.
QByteArray biffFile(const QByteArray& sheetRecords, int rows = 3, bool biff5 = false) {
  return xlsfixture::compoundFile(xlsfixture::oneSheetStream(sheetRecords, rows, biff5));
}

TEST(SheetReaderXls, FormulaResultsFreeXlLeavesOut) {
  auto cell = [](int row, int col, int xf) {
    return QByteArray(1, char(row)) + '\0' + QByteArray(1, char(col)) + '\0' +
           QByteArray(1, char(xf)) + '\0';
  };
  const QByteArray noFormula =
      QByteArray("\x00\x00\x00\x00\x00\x00", 6) + QByteArray("\x03\x00\x1e\x01\x00", 5);
  double v = 8.5;
  QByteArray num(reinterpret_cast<const char*>(&v), 8);
  QByteArray records;
  records += rec(0x0203, cell(0, 0, 0) + num);              // A1 8.5
  records += rec(0x0006, cell(0, 1, 0) + num + noFormula);  // B1 =8.5
  records +=
      rec(0x0006, cell(1, 0, 0) + QByteArray("\x00\x00\x00\x00\x00\x00\xff\xff", 8) + noFormula);
  const QString text = QStringLiteral("Судья");  // A2 ="Судья"
  records +=
      rec(0x0207, QByteArray(1, char(text.size())) + '\0' + '\x01' +
                      QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
  records += rec(0x0006, cell(1, 1, 0) + QByteArray("\x01\x00\x01\x00\x00\x00\xff\xff", 8) +
                             noFormula);  // B2 TRUE
  records += rec(0x0006, cell(2, 0, 0) + QByteArray("\x02\x00\x2a\x00\x00\x00\xff\xff", 8) +
                             noFormula);  // A3 #N/A
  records +=
      rec(0x0006, cell(2, 1, 15) + QByteArray(reinterpret_cast<const char*>(&(v = 40310.0)), 8) +
                      noFormula);  // B3 date
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("judges.xls"), biffFile(records));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  ASSERT_EQ(r.sheetCount(), 1);
  EXPECT_EQ(r.sheetName(1), "Judg");
  EXPECT_EQ(r.value(1, 1, 1).toDouble(), 8.5);
  EXPECT_EQ(r.value(1, 1, 2).toDouble(), 8.5);
  EXPECT_EQ(r.text(1, 2, 1), "Судья");
  EXPECT_EQ(r.value(1, 2, 2), QVariant(true));
  EXPECT_EQ(r.kind(1, 3, 1), CellKind::Error);
  EXPECT_EQ(r.text(1, 3, 1), "#N/A");
  EXPECT_EQ(r.value(1, 3, 2).toDate(), QDate(2010, 5, 12));
  EXPECT_EQ(r.displayText(1, 3, 2), "12.05.2010");
}

// Each sheet of the directory reads the substream at its offset, in
// whatever order the substreams stand: a chart inside a worksheet is
// passed over, a chart substream named as a sheet keeps no cells; a
// workbook small enough for the compound file's mini stream reads the same.
TEST(SheetReaderXls, EverySheetFromItsOwnSubstream) {
  using xlsfixture::le;
  auto number = [](int row, double v) {
    QByteArray bits(8, '\0');
    memcpy(bits.data(), &v, 8);
    return rec(0x0203, le(uint64_t(row), 2) + le(0, 4) + bits);
  };
  const QByteArray chart =
      rec(0x0809, le(0x0600, 2) + le(0x0020, 2) + le(0x0DBB, 2) + le(0x07CC, 2) + le(0, 8)) +
      rec(0x000A, {});
  const QByteArray first = xlsfixture::worksheet(number(0, 1) + chart + number(1, 11));
  const QByteArray second = xlsfixture::worksheet(number(0, 2));
  const auto at = uint32_t(xlsfixture::globals({0, 0, 0}).size());
  // In the stream: the second sheet, the chart, the first.
  const QByteArray stream = xlsfixture::globals({at + uint32_t(second.size() + chart.size()), at,
                                                 at + uint32_t(second.size())}) +
                            second + chart + first;
  ASSERT_LT(stream.size(), 4096);
  QTemporaryDir dir;
  for (const bool mini : {false, true}) {
    SCOPED_TRACE(mini ? "mini stream" : "sectors of its own");
    SheetReader r;
    ASSERT_EQ(
        r.open(writeFile(dir, QStringLiteral("sheets.xls"), xlsfixture::compoundFile(stream, mini)))
            .message,
        QString());
    ASSERT_EQ(r.sheetCount(), 3);
    EXPECT_EQ(r.sheetName(2), QStringLiteral("Sh02"));
    EXPECT_EQ(r.value(1, 1, 1), QVariant(1.0));
    EXPECT_EQ(r.value(1, 2, 1), QVariant(11.0));
    EXPECT_EQ(r.lastRow(1), 2);
    EXPECT_EQ(r.value(2, 1, 1), QVariant(2.0));
    EXPECT_EQ(r.lastRow(2), 1);
    EXPECT_EQ(r.lastRow(3), 0);
  }
}

// A chart sheet keeps the data of its series as cells after an SIINDEX
// record: passed over, the workbook read. The same cells before it would
// be read nowhere: damage.
TEST(SheetReaderXls, ChartSheetKeepsItsSeriesData) {
  using xlsfixture::le;
  QTemporaryDir dir;
  struct Case {
    const char* name;
    bool biff5, series, opens;
  };
  // BIFF8 puts SIINDEX before a chart's series data; cells without it are
  // nowhere. BIFF5 has no such mark: its chart's cells are passed over.
  for (const Case& c :
       {Case{"BIFF8 after SIINDEX", false, true, true},
        Case{"BIFF8 without SIINDEX", false, false, false}, Case{"BIFF5", true, false, true}}) {
    SCOPED_TRACE(c.name);
    const QByteArray one = rec(0x0203, le(0, 6) + le(0x3FF0000000000000, 8));  // A1 1
    const QByteArray two = rec(0x0203, le(0, 6) + le(0x4000000000000000, 8));  // A1 2
    const QByteArray bof = rec(0x0809, le(c.biff5 ? 0x0500 : 0x0600, 2) + le(0x0020, 2) +
                                           le(0x0DBB, 2) + le(0x07CC, 2) + le(0, 8));
    const QByteArray sheet = xlsfixture::worksheet(one, 3, c.biff5);
    const auto at = uint32_t(xlsfixture::globals({0, 0}, c.biff5, {}, {0, 2}).size());
    const QByteArray chart =
        bof + (c.series ? rec(0x1065, le(2, 2)) : QByteArray()) + two + rec(0x000A, {});
    const QByteArray stream =
        xlsfixture::globals({at, at + uint32_t(sheet.size())}, c.biff5, {}, {0, 2}) + sheet + chart;
    SheetReader r;
    const office::ReadResult res =
        r.open(writeFile(dir, QStringLiteral("chart.xls"), xlsfixture::compoundFile(stream)));
    if (!c.opens) {
      EXPECT_EQ(res.error, ReadError::Damaged);
      continue;
    }
    ASSERT_EQ(res.message, QString());
    ASSERT_EQ(r.sheetCount(), 2);
    EXPECT_EQ(r.value(1, 1, 1), QVariant(1.0));
    EXPECT_EQ(r.lastRow(2), 0);
  }
}

// The office suite saves a number past the largest double as +inf: the
// cell, a formula's kept result too, is the error "#NUM!", the rest of the
// workbook read as it stands.
TEST(SheetReaderXls, InfiniteNumbersReadAsNumErrors) {
  auto cell = [](int row, int col) {
    return QByteArray(1, char(row)) + '\0' + QByteArray(1, char(col)) + '\0' + '\0' + '\0';
  };
  auto bytes = [](double v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); };
  const double inf = std::numeric_limits<double>::infinity();
  const QByteArray noFormula =
      QByteArray("\x00\x00\x00\x00\x00\x00", 6) + QByteArray("\x03\x00\x1e\x01\x00", 5);
  const QByteArray records = rec(0x0203, cell(0, 0) + bytes(inf)) +              // A1 +inf
                             rec(0x0203, cell(0, 1) + bytes(-inf)) +             // B1 -inf
                             rec(0x0006, cell(0, 2) + bytes(inf) + noFormula) +  // C1 =+inf
                             rec(0x0203, cell(1, 0) + bytes(8.5));               // A2 8.5
  QTemporaryDir dir;
  SheetReader r;
  ASSERT_EQ(r.open(writeFile(dir, QStringLiteral("inf.xls"), biffFile(records))).message,
            QString());
  for (int col = 1; col <= 3; ++col) {
    EXPECT_EQ(r.kind(1, 1, col), CellKind::Error) << col;
    EXPECT_EQ(r.text(1, 1, col), QStringLiteral("#NUM!")) << col;
    EXPECT_EQ(r.displayText(1, 1, col), QStringLiteral("#NUM!")) << col;
  }
  EXPECT_EQ(r.number(1, 2, 1), 8.5);
}

// A date format shows the days of the years 1 to 9999; a number past them
// reads as the number it is, never as "00.00.0000" or a year of eight digits.
TEST(SheetReaderXlsx, NumbersPastAnyDateReadAsNumbers) {
  const struct {
    const char* v;
    const char* text;
    const char* shown;
  } cases[] = {
      {"40310", "12.05.2010", "12.05.2010"},   {"2958465.5", "31.12.9999 12:00:00", "31.12.9999"},
      {"-693593", "01.01.0001", "01.01.0001"}, {"2958466", "2958466", "2958466"},
      {"-693594", "-693594", "-693594"},       {"10000000000", "10000000000", "10000000000"},
      {"1E+300", "1E+300", "1E+300"},          {"-1.5E+20", "-1.5E+20", "-1.5E+20"},
  };
  QByteArray rows;
  int row = 0;
  for (const auto& c : cases) {
    const QByteArray n = QByteArray::number(++row);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>" + c.v + "</v></c></row>";
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
  ASSERT_TRUE(sheetfixture::writeMinimalXlsx(path, rows, QStringLiteral("dd.mm.yyyy")));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  row = 0;
  for (const auto& c : cases) {
    ++row;
    EXPECT_EQ(r.text(1, row, 1), QString::fromLatin1(c.text)) << c.v;
    EXPECT_EQ(r.displayText(1, row, 1), QString::fromLatin1(c.shown)) << c.v;
    EXPECT_EQ(r.number(1, row, 1), QByteArray(c.v).toDouble()) << c.v;
  }
  EXPECT_EQ(r.value(1, 4, 1), QVariant(2958466.0));
  EXPECT_EQ(r.value(1, 7, 1), QVariant(1e300));
  EXPECT_EQ(r.value(1, 1, 1), QVariant(QDate(2010, 5, 12)));
}

// A format is read once, not again for every cell: a time format of 8,191
// characters costs each cell's text what a short one does. Parsed for
// every call, the long one took 3-7 s against some 20 ms; the two are
// measured in turn, the least of three rounds each, in the thread's CPU
// time, so that the build and the machine's load weigh on both alike.
TEST(SheetReaderXlsx, LongFormatIsParsedOnce) {
  constexpr int kCells = 10000;
  QByteArray rows;
  for (int i = 1; i <= kCells; ++i)
    rows += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) +
            "\" s=\"1\"><v>0.5</v></c></row>";
  QTemporaryDir dir;
  SheetReader shortOne, longOne;
  for (auto [book, code] : {std::pair{&shortOne, QStringLiteral("h:mm")},
                            std::pair{&longOne, u'h' + QString(8190, u'0')}}) {
    const QString path = dir.filePath(QStringLiteral("format.xlsx"));
    ASSERT_TRUE(sheetfixture::writeMinimalXlsx(path, rows, code));
    ASSERT_EQ(book->open(path).message, QString());
  }
  EXPECT_EQ(longOne.text(1, 1, 1), QStringLiteral("12:00:00"));
  EXPECT_EQ(longOne.displayText(1, 1, 1), QStringLiteral("12:00"));
  EXPECT_EQ(longOne.value(1, 1, 1), QVariant(QTime(12, 0)));
  // Every cell's text, shown text and value: "12:00:00", "12:00", a time.
  const auto cost = [&](const SheetReader& r) {
    const qint64 start = sheetfixture::threadCpuMs();
    qsizetype chars = 0;
    for (int i = 1; i <= kCells; ++i)
      chars += r.text(1, i, 1).size() + r.displayText(1, i, 1).size() +
               (r.value(1, i, 1).isValid() ? 1 : 0);
    EXPECT_EQ(chars, qsizetype(kCells) * 14);
    return sheetfixture::threadCpuMs() - start;
  };
  qint64 shortMs = std::numeric_limits<qint64>::max(), longMs = shortMs;
  for (int round = 0; round < 3; ++round) {
    shortMs = std::min(shortMs, cost(shortOne));
    longMs = std::min(longMs, cost(longOne));
  }
  EXPECT_LT(longMs, 3 * shortMs + 100) << "short: " << shortMs << " ms";
}

// A BIFF5 workbook keeps its texts in its code page: each character read,
// U+0000 too, and the numbers of both kinds.
TEST(SheetReaderXls, Biff5TextsInTheirCodePage) {
  auto cell = [](int row, int col) {  // row, column, cell format 0
    return QByteArray(1, char(row)) + '\0' + QByteArray(1, char(col)) + '\0' + '\0' + '\0';
  };
  auto label = [&](int row, const QByteArray& cp1251) {
    return rec(0x0204, cell(row, 0) + QByteArray(1, char(cp1251.size())) + '\0' + cp1251);
  };
  double v = 8.5;
  QByteArray records = label(0, QByteArray("\0\xDE\xEB\xFF", 4));  // "\0Юля"
  records += label(1, QByteArray("\xDE\xEB\xFF\0", 4));            // "Юля\0"
  records += label(2, QByteArray("\xDE\0\xEB\xFF", 4));            // "Ю\0ля"
  records += rec(0x0203, cell(0, 1) + QByteArray(reinterpret_cast<const char*>(&v), 8));
  records += rec(0x027E, cell(1, 1) + QByteArray("\x0A\x00\x00\x00", 4));  // RK: 2, as an integer
  QTemporaryDir dir;
  SheetReader r;
  ASSERT_EQ(r.open(writeFile(dir, QStringLiteral("old.xls"), biffFile(records, 3, true))).message,
            QString());
  ASSERT_EQ(r.sheetCount(), 1);
  EXPECT_EQ(r.sheetName(1), QStringLiteral("Судьи"));
  const QString nul(QChar(0));
  EXPECT_EQ(r.text(1, 1, 1), nul + QStringLiteral("Юля"));
  EXPECT_EQ(r.text(1, 2, 1), QStringLiteral("Юля") + nul);
  EXPECT_EQ(r.text(1, 3, 1), QStringLiteral("Ю") + nul + QStringLiteral("ля"));
  EXPECT_EQ(r.value(1, 1, 2), QVariant(8.5));
  EXPECT_EQ(r.value(1, 2, 2), QVariant(2.0));
}

// ---- CSV

TEST(SheetReaderCsv, Windows1251WithSemicolons) {
  QTemporaryDir dir;
  QStringEncoder enc("windows-1251");
  const QByteArray bytes = enc.encode(
      QStringLiteral("ФИО;Год;Оценка;Дата\r\nИванова Мария;2010;8,50;12.05.2010\r\n;;;\r\n"
                     "\"Клуб \"\"Заря\"\"; Тверь\";007;-1.5e2;31.02.2010\r\n"));
  const QString path = writeFile(dir, QStringLiteral("список.csv"), bytes);
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.format(), "csv");
  ASSERT_EQ(r.sheetCount(), 1);
  EXPECT_EQ(r.sheetName(1), "список");
  EXPECT_EQ(r.text(1, 2, 1), "Иванова Мария");
  EXPECT_EQ(r.value(1, 2, 2).toDouble(), 2010);
  EXPECT_EQ(r.value(1, 2, 3).toDouble(), 8.5);
  EXPECT_EQ(r.text(1, 2, 3), "8.5");
  EXPECT_EQ(r.displayText(1, 2, 3), "8,50");  // as written in the file
  EXPECT_EQ(r.value(1, 2, 4).toDate(), QDate(2010, 5, 12));
  EXPECT_TRUE(r.isEmpty(1, 3, 1));
  EXPECT_EQ(r.text(1, 4, 1), "Клуб \"Заря\"; Тверь");
  EXPECT_EQ(r.kind(1, 4, 2), CellKind::Text);  // leading zeros stay text
  EXPECT_EQ(r.text(1, 4, 2), "007");
  EXPECT_EQ(r.value(1, 4, 3).toDouble(), -150);
  EXPECT_EQ(r.kind(1, 4, 4), CellKind::Text);  // no such day
  EXPECT_EQ(r.lastRow(1), 4);
  EXPECT_EQ(r.lastColumn(1), 4);
}

TEST(SheetReaderCsv, Utf8WithBomCommasAndLineBreaksInQuotes) {
  QTemporaryDir dir;
  const QString path =
      writeFile(dir, QStringLiteral("list.csv"),
                QByteArray("\xEF\xBB\xBF") +
                    QStringLiteral("Имя,Город\n\"Сидорова,\nНина\",Казань\n").toUtf8());
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.text(1, 1, 1), "Имя");
  EXPECT_EQ(r.text(1, 2, 1), "Сидорова,\nНина");
  EXPECT_EQ(r.text(1, 2, 2), "Казань");
  EXPECT_EQ(r.lastRow(1), 2);
}

// ---- broken, hostile and missing files

TEST(SheetReaderSafety, MissingUnreadableAndForeignFiles) {
  QTemporaryDir dir;
  SheetReader r;
  EXPECT_FALSE(SheetReader::canRead(dir.filePath(QStringLiteral("нет.xlsx"))));
  EXPECT_FALSE(SheetReader::canRead(dir.path()));
  EXPECT_FALSE(r.open(dir.filePath(QStringLiteral("нет.xlsx"))).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::NotFound);
  EXPECT_FALSE(r.isOpen());
  EXPECT_EQ(r.sheetCount(), 0);

  EXPECT_TRUE(SheetReader::canRead(files().xlsx));

  const QString html = writeFile(dir, QStringLiteral("report.xls"),
                                 "<html><body><table><tr><td>1</td></tr></table>");
  EXPECT_FALSE(r.open(html).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::NotWorkbook);

  // A zip that is no workbook: a text document.
  const QString odt = writeFile(dir, QStringLiteral("doc.ods"), QByteArray());
  QFile::remove(odt);
  ASSERT_TRUE(sheetfixture::addZipEntries(
      odt, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
            {QStringLiteral("content.xml"), "<x/>"}}));
  EXPECT_FALSE(r.open(odt).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::NotWorkbook);
}

// A compound file of 512-byte sectors holding the given streams, each in
// whole sectors of its own (sector 0 is the allocation table, sector 1 the
// directory: at most three streams).
QByteArray compoundFile(const QList<QPair<QString, QByteArray>>& streams) {
  auto put32 = [](QByteArray& b, int at, quint32 v) {
    for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
  };
  auto put16 = [](QByteArray& b, int at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
  };
  QByteArray head(512, '\0');
  head.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
  put16(head, 0x18, 0x3E);
  put16(head, 0x1A, 3);
  put16(head, 0x1C, 0xFFFE);
  put16(head, 0x1E, 9);
  put16(head, 0x20, 6);
  put32(head, 0x2C, 1);  // one allocation table sector
  put32(head, 0x30, 1);  // the directory at sector 1
  put32(head, 0x38, 4096);
  put32(head, 0x3C, 0xFFFFFFFE);
  put32(head, 0x44, 0xFFFFFFFE);
  for (int i = 0; i < 109; ++i) put32(head, 0x4C + i * 4, i == 0 ? 0 : 0xFFFFFFFF);
  QByteArray fat(512, '\xFF');
  put32(fat, 0, 0xFFFFFFFD);
  put32(fat, 4, 0xFFFFFFFE);
  QByteArray dir(512, '\0'), data;
  auto entry = [&](int i, const QString& name, int type, quint32 start, quint32 size) {
    const int e = i * 128;
    for (int k = 0; k < name.size(); ++k) put16(dir, e + 2 * k, name[k].unicode());
    put16(dir, e + 0x40, quint16(2 * (name.size() + 1)));
    dir[e + 0x42] = char(type);
    put32(dir, e + 0x44, 0xFFFFFFFF);
    put32(dir, e + 0x48, i > 0 && i < streams.size() ? quint32(i + 1) : 0xFFFFFFFF);
    put32(dir, e + 0x4C, i == 0 && !streams.isEmpty() ? 1 : 0xFFFFFFFF);
    put32(dir, e + 0x74, start);
    put32(dir, e + 0x78, size);
  };
  entry(0, QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0);
  quint32 next = 2;
  for (int i = 0; i < streams.size(); ++i) {
    QByteArray bytes = streams[i].second;
    const quint32 size = quint32(bytes.size());
    bytes.resize(((bytes.size() + 511) / 512) * 512, '\0');
    const quint32 count = quint32(bytes.size() / 512);
    for (quint32 k = 0; k < count; ++k)
      put32(fat, int(4 * (next + k)), k + 1 < count ? next + k + 1 : 0xFFFFFFFE);
    entry(i + 1, streams[i].first, 2, next, size);
    next += count;
    data += bytes;
  }
  return head + fat + dir + data;
}

TEST(SheetReaderSafety, PasswordProtectedWorkbook) {
  // The shape of an encrypted .xlsx: a compound file with an
  // "EncryptionInfo" stream beside the encrypted package.
  QTemporaryDir dir;
  const QByteArray bytes =
      compoundFile({{QStringLiteral("EncryptionInfo"), QByteArray(4096, '\1')},
                    {QStringLiteral("EncryptedPackage"), QByteArray(8192, '\2')}});
  SheetReader r;
  EXPECT_FALSE(r.open(writeFile(dir, QStringLiteral("secret.xlsx"), bytes)).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::Encrypted);
}

TEST(SheetReaderSafety, FileWithoutReadRight) {
  QTemporaryDir dir;
  SheetReader r;
  const QString locked = writeFile(dir, QStringLiteral("locked.xlsx"), readAll(files().xlsx));
  QFile::setPermissions(locked, QFileDevice::Permissions());
  if (QFile(locked).open(QIODevice::ReadOnly))
    GTEST_SKIP() << "running with rights that ignore file modes";
  EXPECT_FALSE(SheetReader::canRead(locked));
  EXPECT_FALSE(r.open(locked).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::NoAccess);
}

TEST(SheetReaderSafety, TruncatedFilesGiveAnError) {
  QTemporaryDir dir;
  const QByteArray whole = readAll(files().xlsx);
  SheetReader r;
  for (const double part : {0.1, 0.5, 0.9, 0.99}) {
    const QString path = writeFile(dir, QStringLiteral("cut%1.xlsx").arg(part),
                                   whole.left(qsizetype(whole.size() * part)));
    EXPECT_FALSE(r.open(path).message.isEmpty()) << part;
    EXPECT_EQ(r.error(), ReadError::Damaged) << part;
  }
  const QByteArray xls = readAll(files().xls);
  for (const double part : {0.3, 0.5, 0.9}) {
    const QString path = writeFile(dir, QStringLiteral("cut%1.xls").arg(part),
                                   xls.left(qsizetype(xls.size() * part)));
    EXPECT_FALSE(r.open(path).message.isEmpty()) << part;
    EXPECT_EQ(r.error(), ReadError::Damaged) << part;
  }
}

TEST(SheetReaderSafety, ExpandedSizeOverTheCap) {
  // A sheet part of 64 MB of blanks packs into a few hundred kB, beside a
  // small list and beside one of 5,000 x 20 cells whose strings hold a lot.
  QTemporaryDir dir;
  const QString large = dir.filePath(QStringLiteral("large.xlsx"));
  sheetfixture::writeLargeWorkbook(large, 5000, 20);
  QByteArray huge =
      "<?xml version=\"1.0\"?><worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  huge += QByteArray(64 << 20, ' ');
  huge += "<sheetData/></worksheet>";
  const std::pair<QString, QString> bases[] = {
      {files().xlsx, QStringLiteral("xl/worksheets/sheet2.xml")},
      {large, QStringLiteral("xl/worksheets/sheet1.xml")}};
  for (const auto& [base, part] : bases) {
    SCOPED_TRACE(base.toStdString());
    const QString path = dir.filePath(QStringLiteral("bomb.xlsx"));
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(base, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(sheetfixture::addZipEntries(path, {{part, huge}}));
    ASSERT_LT(QFileInfo(path).size(), 2 << 20);

    ReadLimits limits;
    limits.maxExpandedBytes = 32 << 20;
    SheetReader r;
    EXPECT_FALSE(r.open(path, limits).message.isEmpty());
    EXPECT_EQ(r.error(), ReadError::TooLarge);
    // Within the default cap it is still refused: the part packs far more
    // tightly than any sheet. Without that check it reads.
    EXPECT_FALSE(r.open(path).message.isEmpty());
    EXPECT_EQ(r.error(), ReadError::TooLarge);
    ReadLimits unchecked;
    unchecked.maxPackRatio = 0;
    EXPECT_EQ(r.open(path, unchecked).message, QString());
  }
}

TEST(SheetReaderSafety, EntryLargerThanItsHeaderSays) {
  // The sizes in the zip headers are lowered after packing: the entry must
  // not be inflated past what it declared.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lie.xlsx"));
  ASSERT_TRUE(QFile::copy(files().xlsx, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  QByteArray bytes = readAll(path);
  const QByteArray name = "xl/worksheets/sheet1.xml";
  int patched = 0;
  for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
    // Local header: name at 30, size at 22; central header: name at 46, size at 24.
    const qsizetype local = at - 30, central = at - 46;
    auto put = [&](qsizetype off) {
      bytes[off] = 8;
      bytes[off + 1] = bytes[off + 2] = bytes[off + 3] = 0;
      ++patched;
    };
    if (local >= 0 && bytes.mid(local, 4) == QByteArray("PK\x03\x04", 4)) put(local + 22);
    if (central >= 0 && bytes.mid(central, 4) == QByteArray("PK\x01\x02", 4)) put(central + 24);
  }
  ASSERT_EQ(patched, 2);
  writeFile(dir, QStringLiteral("lie.xlsx"), bytes);
  SheetReader r;
  EXPECT_FALSE(r.open(path).message.isEmpty());
  EXPECT_TRUE(r.error() == ReadError::TooLarge || r.error() == ReadError::Damaged);
}

// The default limits follow the computer's memory: half of it, at least
// 1 GiB and at most 16 GiB, cells at 96 bytes.
TEST(SheetReaderSafety, DefaultLimitsFollowTheMemory) {
  constexpr qint64 kGiB = 1ll << 30;
  EXPECT_EQ(office::readBudgetFor(kGiB), kGiB);
  EXPECT_EQ(office::readBudgetFor(8 * kGiB), 4 * kGiB);
  EXPECT_EQ(office::readBudgetFor(24 * kGiB), 12 * kGiB);
  EXPECT_EQ(office::readBudgetFor(64 * kGiB), 16 * kGiB);
  const ReadLimits limits;
  EXPECT_EQ(limits.maxExpandedBytes, office::readBudget());
  EXPECT_EQ(limits.maxCells, office::readBudget() / 96);
}

// A read is told how far it has come, every MB or so (and asked again in
// between, the same figure), and stops when told to: cancelled, the reader
// left empty.
TEST(SheetReaderSafety, ProgressIsToldAndMayStopTheRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.xlsx"));
  sheetfixture::writeLargeWorkbook(path, 20000, 10);
  qint64 calls = 0, last = 0, total = 0;
  bool growing = true;
  const office::ReadProgress count = [&](qint64 done, qint64 all) {
    growing = growing && done >= last && done <= all;
    last = done;
    total = all;
    ++calls;
    return true;
  };
  SheetReader r;
  ASSERT_EQ(r.open(path, ReadLimits(), count).message, QString());
  EXPECT_GT(calls, 2);
  EXPECT_TRUE(growing);
  EXPECT_GT(total, 2 << 20);
  const office::ReadProgress stop = [](qint64, qint64) { return false; };
  const office::ReadResult res = r.open(path, ReadLimits(), stop);
  EXPECT_EQ(res.error, ReadError::Cancelled);
  EXPECT_EQ(res.message, QStringLiteral("Чтение файла прервано."));
  EXPECT_FALSE(r.isOpen());
}

// An .ods spells its sheet list out along its whole content: the list's
// read is told and asked like a full read, and a stop given once 8 of its
// 250 MB are inflated ends it, cancelled and without names. The time from
// the stop to the end is held only against a read that would not end.
TEST(SheetReaderSafety, StopEndsTheSheetListRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.ods"));
  // Seconds of content to inflate and parse.
  ASSERT_TRUE(support::writeBomb(path, QStringLiteral("ods"), 250));
  constexpr qint64 kStopAt = 8 << 20;
  qint64 calls = 0, total = 0;
  QElapsedTimer sinceStop;
  const office::ReadProgress stopSoon = [&](qint64 done, qint64 all) {
    ++calls;
    total = all;
    if (done < kStopAt) return true;
    sinceStop.start();
    return false;
  };
  ReadError error = ReadError::None;
  const QStringList names = SheetReader::sheetNames(path, stopSoon, &error);
  EXPECT_EQ(error, ReadError::Cancelled);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_GT(calls, 2);
  EXPECT_GT(total, 200ll << 20);
  EXPECT_LT(sinceStop.elapsed(), 10'000);
}

// A read asks its progress to its very end: after the last MB of the sheet
// is told come sorting the cells that came out of order and dropping the
// replaced ones, and a stop then still ends the read as stopped.
TEST(SheetReaderSafety, StopIsTakenAfterTheLastPartIsInflated) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("repeated.xlsx"));
  // 3 million cells, every copy of the 10,000 rows over the one before.
  ASSERT_TRUE(support::writeRepeatedList(path, 10000, 10, 30, 100000));
  std::vector<qint64> calls;
  const office::ReadProgress watch = [&](qint64 done, qint64) {
    calls.push_back(done);
    return true;
  };
  SheetReader r;
  ASSERT_EQ(r.open(path, ReadLimits(), watch).message, QString());
  ASSERT_EQ(r.lastRow(1), 10000);
  EXPECT_EQ(r.text(1, 10000, 10), QStringLiteral("Участник 99999"));
  ASSERT_FALSE(calls.empty());
  const qint64 last = calls.back();
  // Asked again after the last figure was told, while the cells are sorted.
  EXPECT_GE(std::count(calls.begin(), calls.end(), last), 2);

  // Stopped at the first question after the last figure: what the read
  // does then is what remains of it, however fast the machine is.
  int toldTimes = 0;
  const office::ReadProgress stopLate = [&](qint64 done, qint64) {
    if (done == last) ++toldTimes;
    return toldTimes < 2;
  };
  const office::ReadResult res = r.open(path, ReadLimits(), stopLate);
  EXPECT_EQ(toldTimes, 2);
  EXPECT_EQ(res.error, ReadError::Cancelled);
  EXPECT_EQ(res.message, QStringLiteral("Чтение файла прервано."));
  EXPECT_FALSE(r.isOpen());
}

TEST(SheetReaderSafety, CellCountOverTheCap) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.xlsx"));
  sheetfixture::writeLargeWorkbook(path, 200, 10);
  ReadLimits limits;
  limits.maxCells = 1000;
  SheetReader r;
  EXPECT_FALSE(r.open(path, limits).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::TooLarge);
  limits.maxCells = 2000;
  EXPECT_EQ(r.open(path, limits).message, QString());
  EXPECT_EQ(r.lastRow(1), 200);
}

QByteArray odsContent(int rowsRepeated, int colsRepeated) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<office:document-content "
             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
             "<office:body><office:spreadsheet><table:table table:name=\"Лист1\">"
             "<table:table-row table:number-rows-repeated=\"%1\">"
             "<table:table-cell office:value-type=\"string\" table:number-columns-repeated=\"%2\">"
             "<text:p><text:s text:c=\"2\"/>Орлов</text:p></table:table-cell>"
             "<table:table-cell office:value-type=\"boolean\" "
             "office:boolean-value=\"true\"/></table:table-row>"
             "<table:table-row "
             "table:number-rows-repeated=\"1048000\"><table:table-cell/></table:table-row>"
             "</table:table></office:spreadsheet></office:body></office:document-content>")
      .arg(rowsRepeated)
      .arg(colsRepeated)
      .toUtf8();
}

TEST(SheetReaderOds, RepeatedRowsAndCellsAreEachRead) {
  // The office suite writes equal neighbouring rows once, with a count:
  // two equal judges are still two rows.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("repeat.ods"));
  ASSERT_TRUE(sheetfixture::addZipEntries(
      path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
             {QStringLiteral("content.xml"), odsContent(3, 2)}}));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.lastRow(1), 3);
  EXPECT_EQ(r.lastColumn(1), 3);
  EXPECT_EQ(r.text(1, 3, 2), "  Орлов");
  EXPECT_EQ(r.value(1, 3, 3), QVariant(true));
}

TEST(SheetReaderSafety, RepeatedOdsCellsStopAtTheCap) {
  // A few hundred bytes that ask for a billion cells.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("repeat.ods"));
  ASSERT_TRUE(sheetfixture::addZipEntries(
      path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
             {QStringLiteral("content.xml"), odsContent(1000000, 1000)}}));
  ReadLimits limits;
  limits.maxCells = 100000;
  SheetReader r;
  EXPECT_FALSE(r.open(path, limits).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::TooLarge);
}

// Formulas whose value the file does not keep read as empty and are named,
// in both formats that keep formulas.
TEST(SheetReaderSafety, FormulasWithoutValueAreNamed) {
  QTemporaryDir dir;
  const QString xlsx = dir.filePath(QStringLiteral("f.xlsx"));
  ASSERT_TRUE(QFile::copy(files().xlsx, xlsx));
  QFile::setPermissions(xlsx, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(sheetfixture::addZipEntries(
      xlsx, {{QStringLiteral("xl/worksheets/sheet2.xml"),
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<sheetData><row r=\"1\"><c r=\"A1\"><v>3</v></c><c r=\"B1\"><f>A1*2</f></c>"
              "<c r=\"C1\"><f>A1</f><v>3</v></c><c r=\"D1\" t=\"str\"><f>\"a\"</f><v/></c>"
              "</row></sheetData></worksheet>"}}));
  const QString ods = dir.filePath(QStringLiteral("f.ods"));
  ASSERT_TRUE(sheetfixture::addZipEntries(
      ods, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
            {QStringLiteral("content.xml"),
             "<office:document-content "
             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
             "<office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
             "<table:table-cell office:value-type=\"float\" office:value=\"3\"/>"
             "<table:table-cell table:formula=\"of:=[.A1]*2\"/>"
             "<table:table-cell table:formula=\"of:=[.A1]\" office:value-type=\"float\" "
             "office:value=\"3\"/></table:table-row></table:table></office:spreadsheet>"
             "</office:body></office:document-content>"}}));
  const std::pair<QString, std::vector<office::CellPlace>> cases[] = {
      {xlsx, {{2, 1, 2}}}, {ods, {{1, 1, 2}}}, {files().xlsx, {}}};
  for (const auto& [path, places] : cases) {
    SheetReader r;
    ASSERT_EQ(r.open(path).message, QString()) << path.toStdString();
    EXPECT_EQ(r.formulasWithoutValue(), places) << path.toStdString();
  }
}

TEST(SheetReaderSafety, ReaderIsReusable) {
  QTemporaryDir dir;
  SheetReader r;
  ASSERT_EQ(r.open(files().xlsx).message, QString());
  EXPECT_FALSE(r.open(dir.filePath(QStringLiteral("gone.xlsx"))).message.isEmpty());
  EXPECT_EQ(r.sheetCount(), 0);  // a failed open leaves nothing of the earlier file
  EXPECT_TRUE(r.firstPicture(1).isEmpty());
  ASSERT_EQ(r.open(files().xlsx).message, QString());
  EXPECT_EQ(r.sheetCount(), 3);
  SheetReader moved = std::move(r);
  EXPECT_EQ(moved.text(1, 2, 3), "Москва");
}

}  // namespace

// ---- the exchange workbook as this program's own writer saves it

TEST(SheetReaderExchange, ReadsWhatTheWriterSaves) {
  QTemporaryDir dir;
  office::Workbook book;
  const char* tables[] = {"EVENTS", "DATES", "JUDGES", "FLOWS",   "SUBFLOWS",
                          "GIRLS",  "RES",   "TEAMS",  "RESTABLE"};
  book.sheet(1).setName(QString::fromLatin1(tables[0]));
  for (int i = 1; i < 9; ++i) book.addSheet(QString::fromLatin1(tables[i]));
  office::Sheet& events = book.sheet(1);
  events.setText(1, 1, QStringLiteral("EVENT_ID"));
  events.setText(1, 2, QStringLiteral("EVENT_NAME"));
  events.setText(1, 3, QStringLiteral("EVENT_KEY"));
  events.setText(1, 4, QStringLiteral("EVENT_SKIP_POS"));
  events.setText(1, 5, QStringLiteral("EVENT_HOUR"));
  events.setNumber(2, 1, 12);
  events.setText(2, 2, QStringLiteral("Кубок \"Весна\""));
  events.setText(2, 3, QStringLiteral("12R"));
  events.setBool(2, 4, true);
  events.setText(2, 5, QStringLiteral("09"));  // text that reads like a number stays text
  ASSERT_TRUE(events.addPicture(1, 1, sheetfixture::logoPng()));
  office::Sheet& journal = book.sheet(9);
  journal.setText(1, 1, QStringLiteral("ID"));
  journal.setNumber(2, 1, 46005.5);
  const QString path = dir.filePath(QStringLiteral("Кубок.xlsx"));
  ASSERT_TRUE(book.save(path));

  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  ASSERT_EQ(r.sheetCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r.sheetName(i + 1), QString::fromLatin1(tables[i]));
  EXPECT_EQ(r.text(1, 2, 2), "Кубок \"Весна\"");
  EXPECT_EQ(r.text(1, 2, 1), "12");
  EXPECT_EQ(r.text(1, 2, 3), "12R");
  EXPECT_EQ(r.text(1, 2, 4), "True");
  EXPECT_EQ(r.kind(1, 2, 5), CellKind::Text);
  EXPECT_EQ(r.text(1, 2, 5), "09");
  EXPECT_EQ(r.lastRow(3), 0);  // no judges: the sheet is empty, A1 included
  EXPECT_TRUE(r.isEmpty(3, 1, 1));
  EXPECT_EQ(r.text(9, 2, 1, u','), "46005,5");
  const QByteArray logo = r.firstPicture(1);
  EXPECT_TRUE(logo.startsWith("\x89PNG")) << logo.size();
  EXPECT_TRUE(r.firstPicture(9).isEmpty());
}

// ---- U+FEFF is a character of a text wherever it stands

const QString kMarkTexts[] = {
    QStringLiteral("\uFEFFИванова"), QStringLiteral("Ива\uFEFFнова"),
    QStringLiteral("Иванова\uFEFF"), QStringLiteral("\uFEFF\uFEFFx"),
    QStringLiteral("\uFEFF"),
};

TEST(SheetReaderText, MarkKeptInWhatTheWriterSaves) {
  // Column 1 plain, column 2 rich with its first run bold; the plain sheet
  // through the library's strings and through our own (streamed).
  for (const int deflate : {0, 1}) {
    SCOPED_TRACE(deflate);
    QTemporaryDir dir;
    office::Workbook book;
    book.setDeflateLevel(deflate);
    office::Sheet& plain = book.sheet(1);
    office::Sheet& rich = book.addSheet(QStringLiteral("rich"));
    int row = 1;
    for (const QString& t : kMarkTexts) {
      plain.setText(row, 1, t);
      office::FontPatch bold;
      bold.bold = true;
      rich.setRichText(row, 1, t + QStringLiteral(" Анна"), {office::TextRun{1, 1, bold}});
      ++row;
    }
    const QString path = dir.filePath(QStringLiteral("mark.xlsx"));
    ASSERT_TRUE(book.save(path));
    SheetReader r;
    ASSERT_EQ(r.open(path).message, QString());
    row = 1;
    for (const QString& t : kMarkTexts) {
      EXPECT_EQ(r.text(1, row, 1), t) << row;
      EXPECT_EQ(r.text(2, row, 1), t + QStringLiteral(" Анна")) << row;
      ++row;
    }
  }
}

TEST(SheetReaderText, MarkKeptInInlineOdsAndCsvTexts) {
  QTemporaryDir dir;
  QByteArray xlsxRows, odsRows, csv;
  int row = 1;
  for (const QString& t : kMarkTexts) {
    const QByteArray u = t.toUtf8();
    xlsxRows += "<row r=\"" + QByteArray::number(row) + "\"><c t=\"inlineStr\"><is><t>" + u +
                "</t></is></c><c t=\"inlineStr\"><is><r><t>" + u +
                "</t></r><r><t>!</t></r></is></c><c t=\"str\"><f>A1</f><v>" + u + "</v></c></row>";
    odsRows += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + u +
               "</text:p></table:table-cell><table:table-cell office:value-type=\"string\" "
               "office:string-value=\"" +
               u + "\"><text:p>x</text:p></table:table-cell></table:table-row>";
    csv += u + ";" + u + "\r\n";
    ++row;
  }
  const QString xlsx =
      listWithPart(dir, QStringLiteral("inline.xlsx"), QStringLiteral("xl/worksheets/sheet3.xml"),
                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                   "<sheetData>" +
                       xlsxRows + "</sheetData></worksheet>");
  const QString ods = dir.filePath(QStringLiteral("mark.ods"));
  ASSERT_TRUE(sheetfixture::addZipEntries(
      ods, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
            {QStringLiteral("content.xml"),
             "<office:document-content "
             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
             "<office:body><office:spreadsheet><table:table table:name=\"A\">" +
                 odsRows +
                 "</table:table></office:spreadsheet></office:body></office:document-content>"}}));
  // The file's own mark goes; the text's stays.
  const QString utf8Csv = writeFile(dir, QStringLiteral("u8.csv"), "\xEF\xBB\xBF" + csv);
  QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
  QString csvText;
  for (const QString& t : kMarkTexts) csvText += t + u';' + t + QStringLiteral("\r\n");
  const QString le16 = writeFile(dir, QStringLiteral("le.csv"),
                                 QByteArray("\xFF\xFE") + QByteArray(le.encode(csvText)));
  const QString be16 = writeFile(dir, QStringLiteral("be.csv"),
                                 QByteArray("\xFE\xFF") + QByteArray(be.encode(csvText)));

  SheetReader x, o;
  ASSERT_EQ(x.open(xlsx).message, QString());
  ASSERT_EQ(o.open(ods).message, QString());
  row = 1;
  for (const QString& t : kMarkTexts) {
    SCOPED_TRACE(row);
    EXPECT_EQ(x.text(3, row, 1), t);
    EXPECT_EQ(x.text(3, row, 2), t + u'!');
    EXPECT_EQ(x.text(3, row, 3), t);
    EXPECT_EQ(o.text(1, row, 1), t);
    EXPECT_EQ(o.text(1, row, 2), t);
    ++row;
  }
  for (const QString& path : {utf8Csv, le16, be16}) {
    SCOPED_TRACE(path.toStdString());
    SheetReader c;
    ASSERT_EQ(c.open(path).message, QString());
    row = 1;
    for (const QString& t : kMarkTexts) {
      EXPECT_EQ(c.text(1, row, 1), t) << row;
      EXPECT_EQ(c.text(1, row, 2), t) << row;
      ++row;
    }
  }
}

// The .xls texts in three of the ways the file keeps them: a label, a
// formula's kept text result and a label with formatting runs.
// "\uFFFE…" is no mark of the other byte order either.
TEST(SheetReaderText, MarkKeptInXlsLabelsAndFormulaResults) {
  QStringList texts(std::begin(kMarkTexts), std::end(kMarkTexts));
  texts << QStringLiteral("\uFFFEИванова") << QStringLiteral("\u200BИванова");
  auto utf16 = [](const QString& t) {  // count, flags (16-bit), characters
    return QByteArray(1, char(t.size())) + '\0' + '\x01' +
           QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
  };
  auto cell = [](int row, int col) {  // row, column, cell format 0
    return QByteArray(1, char(row)) + '\0' + QByteArray(1, char(col)) + '\0' + '\0' + '\0';
  };
  const QByteArray textResult("\x00\x00\x00\x00\x00\x00\xff\xff", 8);
  const QByteArray noFormula("\x00\x00\x00\x00\x00\x00\x03\x00\x1e\x01\x00", 11);
  QByteArray records;
  for (int i = 0; i < texts.size(); ++i) {
    const QByteArray text = utf16(texts[i]);
    records += rec(0x0204, cell(i, 0) + text);                              // LABEL
    records += rec(0x0006, cell(i, 1) + textResult + noFormula);            // FORMULA
    records += rec(0x0207, text);                                           // its STRING
    records += rec(0x00D6, cell(i, 2) + text + QByteArray("\x00\x00", 2));  // RSTRING, no runs
  }
  QTemporaryDir dir;
  SheetReader r;
  ASSERT_EQ(r.open(writeFile(dir, QStringLiteral("mark.xls"), biffFile(records, int(texts.size()))))
                .message,
            QString());
  for (int i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.text(1, i + 1, 1), texts[i]);
    EXPECT_EQ(r.text(1, i + 1, 2), texts[i]);
    EXPECT_EQ(r.text(1, i + 1, 3), texts[i]);
  }
}

// A UTF-16 list is decoded in pieces of 8 MiB: what the boundary cuts
// (the halves of a pair, CR from LF) is read as if it were whole.
TEST(SheetReaderCsv, Utf16PiecesJoinWhereTheyAreCut) {
  constexpr qsizetype kPieceUnits = (8 << 20) / 2;
  const QString row =
      QStringLiteral("x;") + QString(996, u'x') + QStringLiteral("\r\n");  // 1000 units
  struct Case {
    const char* name;
    QString atCut;  // its first unit ends the first piece
    QString read;   // the cell after the padding rows
  };
  const Case cases[] = {
      {"pair", QStringLiteral("\U0001F600"), QStringLiteral("a\U0001F600b")},
      {"crlf", QStringLiteral("\r\n"), QStringLiteral("a")},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    // The padding rows, then "a" up to the cut.
    QString text = row.repeated(kPieceUnits / 1000 - 1);
    text += QString(kPieceUnits - text.size() - 3, u'y') + u';' + u'a';
    text += c.atCut;
    text += c.name == std::string_view("pair") ? QStringLiteral("b\r\nz") : QStringLiteral("z");
    ASSERT_TRUE(text.at(kPieceUnits - 1).isHighSurrogate() || text.at(kPieceUnits - 1) == u'\r');
    for (const auto order : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
      SCOPED_TRACE(std::string(c.name) + (order == QStringConverter::Utf16LE ? " LE" : " BE"));
      QStringEncoder enc(order);
      const QByteArray mark = order == QStringConverter::Utf16LE ? "\xFF\xFE" : "\xFE\xFF";
      const QString path = writeFile(dir, QStringLiteral("cut.csv"), mark + enc.encode(text));
      SheetReader r;
      ASSERT_EQ(r.open(path).message, QString());
      const int last = int(kPieceUnits / 1000);  // the row holding the cut
      EXPECT_EQ(r.text(1, last, 2), c.read);
      EXPECT_EQ(r.text(1, last + 1, 1), "z");
      EXPECT_EQ(r.lastRow(1), last + 1);
    }
  }
}
