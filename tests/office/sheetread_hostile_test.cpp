// Damaged and hostile files: each gives an error or bounded work, never a
// crash, an abort or a workbook with rows quietly missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "office/sheetreader.h"
#include "sheetread_fixture.h"
#include "support/child.h"
#include "support/printers.h"
#include "support/zipfile.h"
#include "xls_fixture.h"

using office::ReadError;
using office::ReadLimits;
using office::SheetReader;

namespace {

QString hostile(const char* name) {
  return QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/hostile/") +
         QString::fromLatin1(name);
}
QString fixture(const char* name) {
  return QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/") + QString::fromLatin1(name);
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
QString writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
  return path;
}

// A zip made of the given entries.
QString makeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  QFile::remove(path);
  EXPECT_TRUE(sheetfixture::addZipEntries(path, entries));
  return path;
}

QString odsFile(const QString& path, const QByteArray& content) {
  return makeZip(path,
                 {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                  {QStringLiteral("content.xml"), content}});
}

const char* kOdsHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\">";

// content.xml with one number cell (5) under a number style of the given
// <number:number> attributes.
QByteArray odsNumberStyle(const char* attributes) {
  return QByteArray(kOdsHead) +
         "<office:automatic-styles><number:number-style style:name=\"N1\"><number:number " +
         attributes +
         "/></number:number-style><style:style style:name=\"ce1\" style:family=\"table-cell\" "
         "style:data-style-name=\"N1\"/></office:automatic-styles><office:body><office:spreadsheet>"
         "<table:table table:name=\"A\"><table:table-row><table:table-cell "
         "table:style-name=\"ce1\" "
         "office:value-type=\"float\" office:value=\"5\"/></table:table-row></table:table>"
         "</office:spreadsheet></office:body></office:document-content>";
}

// ---- every hostile fixture, with the error it must give

struct HostileCase {
  const char* file;
  ReadError error;  // None: it opens, with bounded work
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file; }

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, GivesItsErrorWithoutCrashing) {
  SheetReader r;
  const QString msg = r.open(hostile(GetParam().file)).message;
  EXPECT_EQ(r.error(), GetParam().error) << msg.toStdString();
  if (GetParam().error == ReadError::Damaged) {
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Файл повреждён или имеет неверный формат: ")))
        << msg.toStdString();
    EXPECT_FALSE(r.isOpen());
  }
}

const HostileCase kHostileFiles[] = {
    {"sstidx.xlsx", ReadError::Damaged},
    {"nosst.xlsx", ReadError::Damaged},
    {"truncated_strings.xlsx", ReadError::Damaged},
    {"truncated_sheet.xlsx", ReadError::Damaged},
    {"nosheetpart.xlsx", ReadError::Damaged},
    {"sheet_amp.xlsx", ReadError::Damaged},
    {"ct_nul.xlsx", ReadError::Damaged},
    {"bad_dirname.xls", ReadError::Damaged},
    {"bad_boundsheet.xls", ReadError::Damaged},
    {"mindigits.ods", ReadError::None},
    {"decplaces.ods", ReadError::None},
    {"spaces.ods", ReadError::TooLarge},
    {"nostyles.xlsx", ReadError::Damaged},
    {"badns_workbook.xlsx", ReadError::Damaged},
    {"badns_sheet.xlsx", ReadError::Damaged},
    {"nosheets.xlsx", ReadError::Damaged},
    {"nosheets.ods", ReadError::Damaged},
    {"badns.ods", ReadError::Damaged},
    {"nostyles.ods", ReadError::Damaged},
    {"zeroblock.xls", ReadError::Damaged},
    {"zipsize.xlsx", ReadError::Damaged},
    {"zipsize_small.xlsx", ReadError::Damaged},
    {"zipbit.xlsx", ReadError::Damaged},
    {"sheets_one_offset.xls", ReadError::Damaged},
    {"sheet_at_globals.xls", ReadError::Damaged},
    {"sheets_overlap.xls", ReadError::Damaged},
    {"formula_without_string.xls", ReadError::None},
    {"string_without_formula.xls", ReadError::Damaged},
    {"formulas_then_strings.xls", ReadError::Damaged},
    {"column_256.xls", ReadError::Damaged},
    {"mulrk_past_last.xls", ReadError::Damaged},
    {"mulrk_past_16384.xls", ReadError::Damaged},
    {"fat_loop.xls", ReadError::Damaged},
    {"fat_twice.xls", ReadError::Damaged},
    {"difat_loop.xls", ReadError::Damaged},
    {"directory_loop.xls", ReadError::Damaged},
    {"minifat_loop.xls", ReadError::Damaged},
    {"workbook_unnamed.xls", ReadError::Damaged},
    {"workbook_empty.xls", ReadError::Damaged},
    {"formula_kind_4.xls", ReadError::Damaged},
    {"chart_with_cells.xls", ReadError::Damaged},
    {"substream_unnamed.xls", ReadError::Damaged},
    {"cells_in_globals.xls", ReadError::Damaged},
    {"sheet_in_globals.xls", ReadError::Damaged},
    {"sheet_in_sheet.xls", ReadError::Damaged},
    {"chart_in_sheet.xls", ReadError::None},
    {"inf.xls", ReadError::None},
    {"inf.xlsx", ReadError::None},
    {"inf.ods", ReadError::None},
    {"longformat.xlsx", ReadError::None},
    {"percent.xlsx", ReadError::None},
    {"fardate.xlsx", ReadError::None},
};

// Every file of the folder is in the table.
TEST(HostileFiles, EachIsRead) {
  const QStringList files = QDir(hostile("")).entryList(QDir::Files);
  for (const QString& f : files) {
    if (f == QLatin1String("README.md")) continue;
    EXPECT_TRUE(std::any_of(std::begin(kHostileFiles), std::end(kHostileFiles),
                            [&](const HostileCase& c) { return f == QLatin1String(c.file); }))
        << f.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileFile, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// The .xls fixtures are made by their recipes in xls_fixture.cpp; after a
// recipe changes, TARVEX_WRITE_FIXTURES=1 writes them anew.
void expectMadeByRecipes(const QString& folder, const QList<QPair<QString, QByteArray>>& files) {
  const bool write = qEnvironmentVariableIntValue("TARVEX_WRITE_FIXTURES") == 1;
  for (const auto& [name, bytes] : files) {
    const QString path = QDir(folder).filePath(name);
    if (write) writeFile(path, bytes);
    EXPECT_EQ(readAll(path), bytes) << name.toStdString();
  }
}

TEST(HostileXls, FixturesAreWhatTheirRecipesMake) {
  expectMadeByRecipes(hostile(""), xlsfixture::hostileFiles());
}

// The fuzzer's .xls seeds (fixtures/seeds/, each file there made by its
// recipe) reach every kind of value: booleans and errors in BOOLERR
// records and as formulas' kept results, an empty text result, a format
// of a BIFF5 workbook's own.
TEST(FuzzSeeds, AreWhatTheirRecipesMakeAndHoldEveryKindOfValue) {
  const QString folder = fixture("seeds");
  const auto seeds = xlsfixture::seedFiles();
  expectMadeByRecipes(folder, seeds);
  for (const QString& f : QDir(folder).entryList(QDir::Files))
    EXPECT_TRUE(
        f == QLatin1String("README.md") ||
        std::any_of(seeds.begin(), seeds.end(), [&](const auto& s) { return s.first == f; }))
        << f.toStdString();

  const struct {
    const char* file;
    int row, col;
    office::CellKind kind;
    QString text;
  } cases[] = {
      {"values.xls", 1, 1, office::CellKind::Boolean, QStringLiteral("True")},
      {"values.xls", 1, 2, office::CellKind::Error, QStringLiteral("#DIV/0!")},
      {"values.xls", 1, 3, office::CellKind::Boolean, QStringLiteral("True")},
      {"values.xls", 2, 1, office::CellKind::Error, QStringLiteral("#REF!")},
      {"values.xls", 2, 2, office::CellKind::Error, QStringLiteral("#N/A")},
      {"values.xls", 2, 3, office::CellKind::Empty, QString()},
      {"values.xls", 3, 1, office::CellKind::Text, QStringLiteral("Fx")},
      {"values.xls", 3, 2, office::CellKind::Number, QStringLiteral("0.25")},
      {"biff5_format.xls", 1, 1, office::CellKind::Boolean, QStringLiteral("False")},
      {"biff5_format.xls", 1, 2, office::CellKind::Error, QStringLiteral("#NUM!")},
      {"biff5_format.xls", 1, 3, office::CellKind::Error, QStringLiteral("#VALUE!")},
      {"biff5_format.xls", 2, 1, office::CellKind::Number, QStringLiteral("0.5")},
  };
  for (const auto& c : cases) {
    SheetReader r;
    ASSERT_EQ(r.open(QDir(folder).filePath(QLatin1String(c.file))).message, QString()) << c.file;
    EXPECT_EQ(r.kind(1, c.row, c.col), c.kind) << c.file << " " << c.row << " " << c.col;
    EXPECT_EQ(r.text(1, c.row, c.col), c.text) << c.file << " " << c.row << " " << c.col;
  }
  SheetReader r;
  ASSERT_EQ(r.open(QDir(folder).filePath(QStringLiteral("biff5_format.xls"))).message, QString());
  EXPECT_EQ(r.sheetName(1), QStringLiteral("Судьи"));
  EXPECT_EQ(r.numberFormat(1, 2, 1), QStringLiteral("0.0%"));
  EXPECT_EQ(r.displayText(1, 2, 1), QStringLiteral("50.0%"));
}

// A formula's text result stands in the STRING record after it: one that
// never comes (another cell first, or the sheet's end) leaves a formula
// whose value the file does not keep, named as such, as in the other
// formats; the cell after it keeps its own value.
TEST(HostileXls, FormulaWithoutItsTextResultIsNamed) {
  SheetReader r;
  ASSERT_EQ(r.open(hostile("formula_without_string.xls")).message, QString());
  EXPECT_EQ(r.formulasWithoutValue(), (std::vector<office::CellPlace>{{1, 1, 1}, {1, 1, 3}}));
  EXPECT_TRUE(r.isEmpty(1, 1, 1));
  EXPECT_EQ(r.number(1, 1, 2), 7.0);
  EXPECT_TRUE(r.isEmpty(1, 1, 3));
}

// Inside a substream stand only a sheet's charts, as writers embed them
// (in BIFF5 as in BIFF8, in a macro sheet as in a worksheet): each passed
// over with its series data, the sheet's cells after it read. A chart in
// a sheet keeps cells by the rule of a chart sheet: in BIFF8 only after
// its SIINDEX, before it they are damage; BIFF5 has no such mark. Any
// other substream begun inside one (a chart in the globals or in a chart,
// a sheet in a sheet) would keep its cells nowhere: damage.
TEST(HostileXls, OnlyASheetsChartsStandInsideASubstream) {
  SheetReader r;
  ASSERT_EQ(r.open(hostile("chart_in_sheet.xls")).message, QString());
  EXPECT_EQ(r.value(1, 1, 1), QVariant(1.0));
  EXPECT_EQ(r.value(1, 1, 2), QVariant(2.0));
  EXPECT_EQ(r.lastColumn(1), 2);  // the chart's C1 passed over

  using xlsfixture::number;
  using xlsfixture::substream;
  const QByteArray a1 = number(0, 0, 1), b1 = number(0, 1, 2), c1 = number(0, 2, 5);
  const QByteArray siindex = xlsfixture::rec(0x1065, xlsfixture::le(2, 2));
  const QByteArray chart = substream(0x0020, siindex + c1), bare = substream(0x0020, c1);
  const struct {
    const char* what;
    bool biff5;
    QByteArray inGlobals, inSheet, macroSheet;  // the macro sheet's substream after the sheet's
    bool opens;
  } cases[] = {
      {"a chart in a sheet, a cell after SIINDEX", false, {}, chart, {}, true},
      {"a chart in a sheet, a cell before SIINDEX", false, {}, bare, {}, false},
      {"the same after a chart with SIINDEX", false, {}, chart + bare, {}, false},
      {"a chart in a BIFF5 sheet", true, {}, substream(0x0020, c1, true), {}, true},
      {"a chart in a macro sheet", false, {}, {}, substream(0x0040, chart), true},
      {"a chart in a macro sheet, no SIINDEX", false, {}, {}, substream(0x0040, bare), false},
      {"a chart in the globals", false, chart, {}, {}, false},
      {"a chart in a sheet's chart", false, {}, substream(0x0020, chart), {}, false},
      {"a macro sheet in a sheet", false, {}, substream(0x0040, c1), {}, false},
      {"a BIFF5 sheet in a sheet", true, {}, xlsfixture::worksheet(c1, 3, true), {}, false},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> kinds = {0, 1};  // a worksheet, a macro sheet
    const QByteArray sheet = xlsfixture::worksheet(a1 + c.inSheet + b1, 3, c.biff5);
    std::vector<uint32_t> offsets(c.macroSheet.isEmpty() ? 1 : 2);
    const auto at = uint32_t(xlsfixture::globals(offsets, c.biff5, c.inGlobals, kinds).size());
    offsets.front() = at;
    if (offsets.size() == 2) offsets.back() = at + uint32_t(sheet.size());
    const QByteArray stream =
        xlsfixture::globals(offsets, c.biff5, c.inGlobals, kinds) + sheet + c.macroSheet;
    const office::ReadResult res = r.open(
        writeFile(dir.filePath(QStringLiteral("nested.xls")), xlsfixture::compoundFile(stream)));
    if (!c.opens) {
      EXPECT_EQ(res.error, ReadError::Damaged) << res.message.toStdString();
      continue;
    }
    ASSERT_EQ(res.message, QString());
    EXPECT_EQ(r.value(1, 1, 1), QVariant(1.0));
    EXPECT_EQ(r.value(1, 1, 2), QVariant(2.0));
    EXPECT_EQ(r.lastColumn(1), 2);
  }
}

// Numbers and formats no real cell shows: each file opens, its cells read
// as a spreadsheet shows them ("#NUM!" for a number past any double, the
// number itself for one past any date).
TEST(HostileCells, ReadAsASpreadsheetShowsThem) {
  const QString percents(170, u'%');
  const struct {
    const char* file;
    int row, col;
    QString text, shown;
  } cases[] = {
      {"inf.xls", 4, 4, QStringLiteral("#NUM!"), QStringLiteral("#NUM!")},
      {"inf.xls", 4, 5, QStringLiteral("0.125"), QStringLiteral("13%")},
      {"inf.xlsx", 1, 1, QStringLiteral("#NUM!"), QStringLiteral("#NUM!")},
      {"inf.xlsx", 2, 1, QStringLiteral("#NUM!"), QStringLiteral("#NUM!")},
      {"inf.xlsx", 3, 1, QStringLiteral("8.5"), QStringLiteral("8.50")},
      {"inf.ods", 1, 1, QStringLiteral("#NUM!"), QStringLiteral("#NUM!")},
      {"inf.ods", 1, 2, QStringLiteral("8.5"), QStringLiteral("8.5")},
      {"longformat.xlsx", 1, 1, QStringLiteral("12:00:00"), QStringLiteral("12:00")},
      {"longformat.xlsx", 3, 1, QStringLiteral("31.12.1899 12:00:00"), QStringLiteral("12:00")},
      {"percent.xlsx", 1, 1, QStringLiteral("0.5"), QStringLiteral("#NUM!")},
      {"percent.xlsx", 2, 1, QStringLiteral("0"), u'0' + percents},
      {"fardate.xlsx", 1, 1, QStringLiteral("1E+300"), QStringLiteral("1E+300")},
      {"fardate.xlsx", 2, 1, QStringLiteral("10000000000"), QStringLiteral("10000000000")},
      {"fardate.xlsx", 3, 1, QStringLiteral("12.05.2010"), QStringLiteral("12.05.2010")},
  };
  for (const auto& c : cases) {
    SheetReader r;
    ASSERT_EQ(r.open(hostile(c.file)).message, QString()) << c.file;
    EXPECT_EQ(r.text(1, c.row, c.col), c.text) << c.file << " " << c.row << " " << c.col;
    EXPECT_EQ(r.displayText(1, c.row, c.col), c.shown) << c.file << " " << c.row << " " << c.col;
  }
}

// ---- counts taken from attributes: bounded memory and time

using support::inChild;
using support::Outcome;

QByteArray odsSpaces(const char* count) {
  return QByteArray(kOdsHead) +
         "<office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
         "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"" +
         count +
         "\"/>b</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
         "</office:body></office:document-content>";
}

struct CountCase {
  const char* what;
  QByteArray content;
  QString shown;  // the cell's display text when it opens; empty: must be TooLarge
};

TEST(SheetReaderBounds, CountsInOdsAttributesCostLittle) {
  QTemporaryDir dir;
  const std::vector<CountCase> cases = {
      // Digits clamped to 30: 5 padded to 30 integer digits, or with 30 decimals.
      {"min-integer-digits", odsNumberStyle("number:min-integer-digits=\"999999999\""),
       QString(29, u'0') + u'5'},
      {"decimal-places", odsNumberStyle("number:decimal-places=\"999999999\""),
       QStringLiteral("5.") + QString(30, u'0')},
      {"min-decimal-places",
       odsNumberStyle("number:decimal-places=\"2000000000\" number:min-decimal-places=\"1\""),
       QStringLiteral("5.0")},
      // Blanks by count are charged as they grow, before they are made.
      {"text:c", odsSpaces("999999999"), QString()},
      {"text:c within memory, over the cap", odsSpaces("50000000"), QString()},
  };
  for (const CountCase& c : cases) {
    const QString path = odsFile(dir.filePath(QStringLiteral("count.ods")), c.content);
    const Outcome out = inChild([&] {
      ReadLimits limits;
      limits.maxExpandedBytes = 16 << 20;
      SheetReader r;
      r.open(path, limits);
      if (r.error() != ReadError::None) return r.error() == ReadError::TooLarge ? 2 : 3;
      return r.displayText(1, 1, 1) == c.shown ? 0 : 4;
    });
    EXPECT_EQ(out.code, c.shown.isEmpty() ? 2 : 0) << c.what;
    EXPECT_LT(out.grownMb, 64) << c.what;
  }
}

// Under caps that follow a large memory, as the exchange's do, a file may
// cost what the default caps hold however small it is, and past that no
// more than its size pays for: bombs of compression, of repeat counts and
// of blanks by count end in little memory; a real list, packed as the
// office suite packs it, reads past the free caps. (The free caps are
// lowered where a small file must pass them.)
TEST(SheetReaderBounds, PastTheFreeCapsAFileCostsWhatItsSizePays) {
  ReadLimits large;
  large.maxFileBytes = 16ll << 30;
  large.maxExpandedBytes = 16ll << 30;
  large.maxCells = 400'000'000;
  ReadLimits lowFree = large;
  lowFree.freeExpandedBytes = 4 << 20;
  lowFree.freeCells = 20'000;
  QTemporaryDir dir;
  const QString textBomb = dir.filePath(QStringLiteral("bomb.xlsx"));
  ASSERT_TRUE(support::writeBomb(textBomb, QStringLiteral("xlsx"), 200));
  // 5,000,000 numbers from one row repeated: 1 kB that would make 120 MB of cells.
  const QString repeats = odsFile(
      dir.filePath(QStringLiteral("repeats.ods")),
      QByteArray(kOdsHead) +
          "<office:body><office:spreadsheet><table:table table:name=\"A\">"
          "<table:table-row table:number-rows-repeated=\"500000\"><table:table-cell "
          "office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"10\"/>"
          "</table:table-row></table:table></office:spreadsheet></office:body>"
          "</office:document-content>");
  // 20,000,000 blanks in one cell: 40 MB as the reader keeps them.
  const QString spaces = odsFile(dir.filePath(QStringLiteral("spaces.ods")), odsSpaces("20000000"));
  const QString list = dir.filePath(QStringLiteral("list.ods"));
  ASSERT_TRUE(support::writeOfficeList(list, 5000));
  // 40 sheets of 1.5 MB of blanks each: each part too short to show its rate.
  QList<QPair<QString, QByteArray>> parts = {
      {QStringLiteral("[Content_Types].xml"),
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {QStringLiteral("_rels/.rels"),
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/officeDocument\" Target=\"wb.xml\"/></Relationships>"}};
  QByteArray sheets, rels;
  const QByteArray blanks =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
      QByteArray(1500 << 10, ' ') + "<sheetData/></worksheet>";
  for (int i = 1; i <= 40; ++i) {
    const QByteArray n = QByteArray::number(i);
    sheets += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"r" + n + "\"/>";
    rels += "<Relationship Id=\"r" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"s" +
            n + ".xml\"/>";
    parts.append({QStringLiteral("s%1.xml").arg(i), blanks});
  }
  parts.append({QStringLiteral("wb.xml"),
                "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheets>" +
                    sheets + "</sheets></workbook>"});
  parts.append({QStringLiteral("_rels/wb.xml.rels"),
                "<Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                    rels + "</Relationships>"});
  const QString spread = makeZip(dir.filePath(QStringLiteral("spread.xlsx")), parts);

  const struct {
    const char* what;
    QString path;
    const ReadLimits& limits;
    ReadError error;
  } cases[] = {
      {"one-letter texts packed 400 times", textBomb, large, ReadError::TooLarge},
      {"repeated rows of numbers", repeats, lowFree, ReadError::TooLarge},
      {"blanks by count", spaces, lowFree, ReadError::TooLarge},
      {"blanks spread over many sheets", spread, lowFree, ReadError::TooLarge},
      {"the hostile fixture of blanks by count", hostile("spaces.ods"), large, ReadError::TooLarge},
      {"the office suite's list", list, lowFree, ReadError::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = inChild([&] {
      SheetReader r;
      r.open(c.path, c.limits);
      if (r.error() != ReadError::None) return r.error() == ReadError::TooLarge ? 2 : 3;
      return r.lastRow(1) == 5000 && r.text(1, 5000, 1) == QStringLiteral("Петрова Полина") ? 0 : 4;
    });
    EXPECT_EQ(out.code, c.error == ReadError::None ? 0 : 2);
#ifndef __SANITIZE_ADDRESS__
    if (c.error != ReadError::None) {
      EXPECT_LT(out.grownMb, 64);
    }
#endif
  }
}

// Repeat counts of .ods rows and cells: empty ones may run past the sheet's
// end, as office suites fill a sheet to its last row and column; a value
// placed or repeated past it is refused, never cut off or wrapped round.
TEST(SheetReaderBounds, OdsRepeatsAreCountedToTheSheetsEnd) {
  auto table = [](const QByteArray& rows) {
    return QByteArray(kOdsHead) +
           "<office:body><office:spreadsheet><table:table table:name=\"A\">" + rows +
           "</table:table></office:spreadsheet></office:body></office:document-content>";
  };
  auto emptyRows = [](const char* count) {
    return "<table:table-row table:number-rows-repeated=\"" + QByteArray(count) +
           "\"><table:table-cell/></table:table-row>";
  };
  auto emptyCells = [](const char* count) {
    return "<table:table-cell table:number-columns-repeated=\"" + QByteArray(count) + "\"/>";
  };
  const QByteArray v42 = "<table:table-cell office:value-type=\"float\" office:value=\"42\"/>";
  auto row = [](const QByteArray& cells, const char* repeated = nullptr) {
    return (repeated
                ? "<table:table-row table:number-rows-repeated=\"" + QByteArray(repeated) + "\">"
                : QByteArray("<table:table-row>")) +
           cells + "</table:table-row>";
  };
  // 4096 x 2^20 empty rows, then 42: 2^32 rows on, which an int count
  // wraps back to the first row.
  QByteArray manyRows;
  for (int i = 0; i < 4096; ++i) manyRows += emptyRows("1048576");
  // 140,000 x 16,384 empty cells, past 2^31 columns, then 42.
  QByteArray manyCells;
  for (int i = 0; i < 140000; ++i) manyCells += emptyCells("16384");

  const struct {
    const char* what;
    QByteArray content;
    ReadError error;
    int row, col;  // where 42 is when it opens
  } cases[] = {
      {"rows counted past 2^32", table(manyRows + row(v42)), ReadError::TooLarge, 0, 0},
      {"cells counted past 2^31", table(row(manyCells + v42)), ReadError::TooLarge, 0, 0},
      {"a count too long for any number", table(emptyRows("99999999999") + row(v42)),
       ReadError::TooLarge, 0, 0},
      {"a value row repeated past the end", table(row(v42, "1048577")), ReadError::TooLarge, 0, 0},
      {"value rows from the last but 2, three times", table(emptyRows("1048574") + row(v42, "3")),
       ReadError::TooLarge, 0, 0},
      {"a value cell repeated past the end",
       table(row("<table:table-cell office:value-type=\"float\" office:value=\"42\" "
                 "table:number-columns-repeated=\"16385\"/>")),
       ReadError::TooLarge, 0, 0},
      {"a value after the last column", table(row(emptyCells("16384") + v42)), ReadError::TooLarge,
       0, 0},
      {"the last row and column", table(emptyRows("1048575") + row(emptyCells("16383") + v42)),
       ReadError::None, 1048576, 16384},
      {"empty rows and cells past the end",
       table(row(v42 + emptyCells("20000")) + emptyRows("2000000") + emptyRows("1048576")),
       ReadError::None, 1, 1},
      {"an empty text repeated past the end",
       table(row(v42 + "<table:table-cell office:value-type=\"string\" "
                       "table:number-columns-repeated=\"16384\"><text:p/></table:table-cell>")),
       ReadError::None, 1, 1},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SheetReader r;
    const office::ReadResult res =
        r.open(odsFile(dir.filePath(QStringLiteral("r.ods")), c.content));
    EXPECT_EQ(res.error, c.error) << res.message.toStdString();
    if (c.error != ReadError::None) {
      EXPECT_FALSE(r.isOpen());
      continue;
    }
    EXPECT_EQ(r.lastRow(1), c.row);
    EXPECT_EQ(r.lastColumn(1), c.col);
    EXPECT_EQ(r.number(1, c.row, c.col), 42.0);
  }
}

// A DIFAT chain through every sector of a 64 MB file, its last sector
// leading back to its first: every check asking, a stop given at the
// 50,000th question, some way along the chain's 131,000 sectors, ends the
// read cancelled.
// (Unasked, the walk goes on to the loop, and the read ends as damaged.)
// The time from the stop to the end is held only against a read that
// would not end.
TEST(SheetReaderBounds, StopTakenInALongDifatChain) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("difat.xls"));
  QByteArray head = xlsfixture::compoundFile(xlsfixture::oneSheetStream({}));
  constexpr qint64 kSize = 64ll << 20;
  const auto first = uint32_t(head.size() / 512 - 1), last = uint32_t(kSize / 512 - 2);
  head.replace(0x44, 4, xlsfixture::le(first, 4));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(head);
  QByteArray block(1 << 20, '\xFF');  // 2,048 sectors
  for (uint32_t s = first; s <= last; s += 2048) {
    const uint32_t n = std::min<uint32_t>(2048, last - s + 1);
    for (uint32_t i = 0; i < n; ++i)
      block.replace(qsizetype(i) * 512 + 508, 4,
                    xlsfixture::le(s + i == last ? first : s + i + 1, 4));
    ASSERT_EQ(f.write(block.constData(), qsizetype(n) * 512), qsizetype(n) * 512);
  }
  f.close();
  ASSERT_EQ(QFileInfo(path).size(), kSize);

  ReadLimits everyCheck;
  everyCheck.askEveryMs = 0;
  constexpr int kStopAt = 50'000;
  int questions = 0;
  QElapsedTimer sinceStop;
  const office::ReadProgress stop = [&](qint64, qint64) {
    if (++questions < kStopAt) return true;
    sinceStop.start();
    return false;
  };
  SheetReader r;
  EXPECT_EQ(r.open(path, everyCheck, stop).error, ReadError::Cancelled);
  EXPECT_EQ(questions, kStopAt);
  EXPECT_LT(sinceStop.elapsed(), 10'000);
}

// Workbook streams whose walk must ask all the way: 4 million empty
// CONTINUE records after a formula's text result or after the string
// table, or inside the extended data of a string table's string; a
// one-cell workbook padded with 16 MB of zeros. Each opens. An .xls read
// tells its progress the bytes of its workbook stream read from the file,
// then, from the stream's size on, the bytes walked; every check asking,
// it asks at each sector read (4 KiB here), every 2,048 records, every
// 256 KiB of zeros and at the read's end. Between two questions, from the
// start, lie at most a sector and 2,048 records (these of 4 bytes, beside
// a few longer ones at the start: under 16 KiB), or a quarter MB of zeros,
// and the last question tells the whole stream walked: the counts that
// bound how long a stop waits, in any build and under any load.
TEST(SheetReaderBounds, XlsWalkAsksTheProgressAllTheWay) {
  using xlsfixture::le;
  using xlsfixture::rec;
  const QByteArray eof = rec(0x000A, {});
  const QByteArray empty = rec(0x003C, {});
  constexpr qint64 kFlood = 4'000'000;
  const QByteArray a1 = rec(0x0203, le(0, 6) + le(0x3FF0000000000000, 8));  // 1
  const QByteArray formula = rec(0x0006, le(0, 6) + le(0, 6) + le(0xFFFF, 2) + le(0, 6) +
                                             QByteArray("\x03\x00\x1e\x01\x00", 5));
  const QByteArray sheet = xlsfixture::oneSheetStream(formula + rec(0x0207, le(1, 3) + "x"));
  // The string table last in the globals, the flood after it.
  const QByteArray sst = rec(0x00FC, le(1, 4) + le(1, 4) + le(1, 3) + "y");
  // The sheet's offset after the globals' string table, the flood and the
  // records `after` it.
  const auto sheetAt = [&](const QByteArray& table, const QByteArray& after = {}) {
    return uint32_t(xlsfixture::globals({0}).size() + table.size() + empty.size() * kFlood +
                    after.size());
  };
  // Its first string "a" with 8 bytes of extended data, given by the
  // record after the flood; the second, "y", in a record of its own.
  const QByteArray sstRuns =
      rec(0x00FC, le(2, 4) + le(2, 4) + le(1, 2) + le(0x04, 1) + le(8, 4) + "a");
  const QByteArray runsEnd = rec(0x003C, le(0, 8)) + rec(0x003C, le(1, 3) + "y");
  const QByteArray a1Second = xlsfixture::worksheet(rec(0x00FD, le(0, 6) + le(1, 4)));
  constexpr qint64 kRecords = 16 << 10, kZeros = 256 << 10;
  const struct {
    const char* what;
    QByteArray head, unit;
    qint64 times;
    QByteArray tail;
    QString a1;
    qint64 most;  // bytes between two questions
  } cases[] = {
      {"CONTINUE records after a text result", sheet.chopped(eof.size()), empty, kFlood, eof,
       QStringLiteral("x"), kRecords},
      {"CONTINUE records after the string table",
       xlsfixture::globals({sheetAt(sst)}).chopped(eof.size()) + sst, empty, kFlood,
       eof + xlsfixture::worksheet(rec(0x00FD, le(0, 6) + le(0, 4))), QStringLiteral("y"),
       kRecords},
      {"CONTINUE records inside a string's extended data",
       xlsfixture::globals({sheetAt(sstRuns, runsEnd)}).chopped(eof.size()) + sstRuns, empty,
       kFlood, runsEnd + eof + a1Second, QStringLiteral("y"), kRecords},
      {"zeros after the last substream",
       xlsfixture::oneSheetStream(a1),
       QByteArray(1 << 20, '\0'),
       16,
       {},
       QStringLiteral("1"),
       kZeros},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("walk.xls"));
  ReadLimits everyCheck;
  everyCheck.askEveryMs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(xlsfixture::writeLargeCompoundFile(path, c.head, c.unit, c.times, c.tail));
    const qint64 stream = c.head.size() + c.unit.size() * c.times + c.tail.size();
    qint64 questions = 0, done = 0, total = 0, most = 0;
    const office::ReadProgress watch = [&](qint64 d, qint64 t) {
      ++questions;
      most = std::max(most, d - done);
      done = d;
      total = t;
      return true;
    };
    SheetReader r;
    const office::ReadResult res = r.open(path, everyCheck, watch);
    ASSERT_EQ(res.message, QString());
    EXPECT_EQ(r.text(1, 1, 1), c.a1);
    EXPECT_EQ(total, 2 * stream);
    EXPECT_EQ(done, total) << "the last question";
    EXPECT_LE(most, c.most) << questions << " questions";
    QFile::remove(path);
  }
}

// 8 million empty CONTINUE records after a formula's text result (a 32 MB
// file): the text is read from the one record it stands in, and the flood
// costs no memory beside the stream's own (34 MB grown, 32 of them the
// stream; 190 MB when its records were listed).
TEST(SheetReaderBounds, XlsContinueFloodCostsNoMemory) {
  using xlsfixture::le;
  using xlsfixture::rec;
  const QByteArray formula = rec(0x0006, le(0, 6) + le(0, 6) + le(0xFFFF, 2) + le(0, 6) +
                                             QByteArray("\x03\x00\x1e\x01\x00", 5));
  const QByteArray sheet = xlsfixture::oneSheetStream(formula + rec(0x0207, le(1, 3) + "x"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("flood.xls"));
  ASSERT_TRUE(xlsfixture::writeLargeCompoundFile(path, sheet.chopped(4), rec(0x003C, {}), 8'000'000,
                                                 rec(0x000A, {})));
  const Outcome out = inChild([&] {
    SheetReader r;
    return r.open(path) && r.text(1, 1, 1) == QStringLiteral("x") ? 0 : 1;
  });
  EXPECT_EQ(out.code, 0);
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(out.grownMb, 48);
#endif
}

TEST(SheetReaderBounds, DeepNestingIsRefused) {
  // 100000 nested spans inside a cell, and inside a sheet part.
  QTemporaryDir dir;
  QByteArray spans, ends;
  for (int i = 0; i < 100000; ++i) {
    spans += "<text:span>";
    ends += "</text:span>";
  }
  const QByteArray ods =
      QByteArray(kOdsHead) +
      "<office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
      "<table:table-cell office:value-type=\"string\"><text:p>" +
      spans + "x" + ends +
      "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
      "</office:body></office:document-content>";
  SheetReader r;
  EXPECT_FALSE(r.open(odsFile(dir.filePath(QStringLiteral("deep.ods")), ods)).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::TooLarge);

  const QString xlsx = dir.filePath(QStringLiteral("deep.xlsx"));
  sheetfixture::writeListWorkbook(xlsx);
  QByteArray sheet =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  for (int i = 0; i < 100000; ++i) sheet += "<x>";
  ASSERT_TRUE(
      sheetfixture::addZipEntries(xlsx, {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}));
  EXPECT_FALSE(r.open(xlsx).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::TooLarge);
}

TEST(SheetReaderBounds, SharedStringsCountAgainstTheCap) {
  // 200000 one-letter strings: 3.4 MB of XML, several times that once kept
  // as texts.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sst.xlsx"));
  sheetfixture::writeListWorkbook(path);
  QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (int i = 0; i < 200000; ++i) sst += "<si><t>x</t></si>";
  sst += "</sst>";
  ASSERT_TRUE(sheetfixture::addZipEntries(path, {{QStringLiteral("xl/sharedStrings.xml"), sst}}));
  ReadLimits limits;
  limits.maxExpandedBytes = 6 << 20;
  SheetReader r;
  EXPECT_FALSE(r.open(path, limits).message.isEmpty());
  EXPECT_EQ(r.error(), ReadError::TooLarge);
  EXPECT_EQ(r.open(path).message, QString());  // within the default cap it reads
}

TEST(SheetReaderBounds, StringsJustUnderTheCapStayWithinIt) {
  // A string table of 31 MB under a 32 MB cap: the error comes before the
  // strings take more than the cap allows (it once took several times the
  // part's size before failing).
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bigsst.xlsx"));
  sheetfixture::writeListWorkbook(path);
  const QByteArray item = "<si><t>" + QByteArray(1000, 'x') + "</t></si>";
  QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  while (sst.size() + item.size() < (31 << 20)) sst += item;
  sst += "</sst>";
  ASSERT_TRUE(sheetfixture::addZipEntries(path, {{QStringLiteral("xl/sharedStrings.xml"), sst}}));
  sst.clear();
  sst.squeeze();
  const Outcome out = inChild([&] {
    ReadLimits limits;
    limits.maxExpandedBytes = 32 << 20;
    SheetReader r;
    r.open(path, limits);
    return r.error() == ReadError::TooLarge ? 2 : 3;
  });
  EXPECT_EQ(out.code, 2);
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(out.grownMb, 48);
#endif
}

// ---- generated damage: cuts and flipped bytes never crash, and a file that
// still opens holds everything the whole file holds

QStringList cellsOf(const SheetReader& r) {
  QStringList out;
  for (int s = 1; s <= r.sheetCount(); ++s) {
    out << r.sheetName(s);
    for (int row = 1; row <= r.lastRow(s); ++row)
      for (int col = 1; col <= r.lastColumn(s); ++col) out << r.displayText(s, row, col);
  }
  return out;
}

bool isFileError(ReadError e) {
  return e == ReadError::Damaged || e == ReadError::NotWorkbook || e == ReadError::TooLarge;
}

// A kept fuzz input opened as the fuzz target opens it: the file made of it
// the target's way (a text as a .csv, an input of parts as the package the
// target packs), read under the target's caps, its sheet names too.
office::ReadResult openKept(SheetReader& r, const QString& kept, const QTemporaryDir& dir) {
  const QByteArray input = readAll(kept);
  const QString path = fuzzinput::write(dir.path(), QStringLiteral("input"),
                                        std::string_view(input.constData(), size_t(input.size())));
  EXPECT_FALSE(path.isEmpty()) << kept.toStdString();
  SheetReader::sheetNames(path);
  return r.open(path, fuzzinput::readLimits());
}

// Inputs the readers' fuzzer found (scripts/fuzz-readers), kept once the
// reader was mended: each opens or gives an error, its every cell taken.
TEST(SheetReaderFuzzFinds, EachOpensOrGivesAnError) {
  const QDir dir(QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/fuzz"));
  QTemporaryDir tmp;
  for (const QString& name : dir.entryList(QDir::Files)) {
    if (name.endsWith(QLatin1String(".md"))) continue;
    SheetReader r;
    const office::ReadResult res = openKept(r, dir.filePath(name), tmp);
    EXPECT_TRUE(res || isFileError(res.error) || res.error == ReadError::Encrypted)
        << name.toStdString();
    if (res) {
      EXPECT_GE(cellsOf(r).size(), r.sheetCount()) << name.toStdString();
    }
  }
}

// A kept input is read as the target read it, whatever it is: a text, the
// parts of an .xlsx, the parts of an .ods (kept under the names libFuzzer
// gives, without a suffix).
TEST(SheetReaderFuzzFinds, KeptInputsReadAsTheTargetReadThem) {
  const QByteArray split = "\n--part--\n";
  const QByteArray sheet =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>5</v></c></row>"
      "</sheetData></worksheet>";
  const QByteArray strings =
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>Иванова</t>"
      "</si></sst>";
  const QByteArray content =
      QByteArray(kOdsHead) +
      "<office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
      "<table:table-cell office:value-type=\"string\"><text:p>Иванова</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"5\"/></table:table-row>"
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  const struct {
    const char* what;
    QByteArray input;
  } cases[] = {
      {"a text", "Иванова;5\n"},
      {"the parts of an .xlsx", "TXZPx" + split + strings + split + sheet},
      {"the parts of an .ods", "TXZPo" + content},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString kept = writeFile(dir.filePath(QStringLiteral("crash-0123abcd")), c.input);
    SheetReader r;
    ASSERT_EQ(openKept(r, kept, dir).message, QString());
    EXPECT_EQ(r.text(1, 1, 1), QStringLiteral("Иванова"));
    EXPECT_EQ(r.text(1, 1, 2), QStringLiteral("5"));
  }
}

struct Samples {
  QTemporaryDir dir;
  QString xlsx;
};
Samples& samples() {
  static std::unique_ptr<Samples> s;
  if (!s) {
    s = std::make_unique<Samples>();
    s->xlsx = s->dir.filePath(QStringLiteral("list.xlsx"));
    sheetfixture::writeListWorkbook(s->xlsx);
  }
  return *s;
}

class DamagedCopies : public ::testing::TestWithParam<const char*> {
 protected:
  QString source() const {
    const QString f = QString::fromLatin1(GetParam());
    if (f == QLatin1String("xlsx")) return samples().xlsx;
    // The office suite's texts with U+0000 and lone surrogates: its string
    // table and a formula's text result run on over several records.
    if (f == QLatin1String("units.xls")) return fixture("readers/suite_units.xls");
    return fixture("list.") + f;
  }
};

TEST_P(DamagedCopies, CutsGiveAnErrorOrTheWholeFile) {
  const QByteArray whole = readAll(source());
  SheetReader r;
  ASSERT_EQ(r.open(source()).message, QString());
  const QStringList expected = cellsOf(r);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cut.") + QString::fromLatin1(GetParam()));
  constexpr int kCuts = 64;
  for (int k = 1; k < kCuts; ++k) {
    const qsizetype at = whole.size() * k / kCuts;
    writeFile(path, whole.left(at));
    const QString msg = r.open(path).message;
    if (msg.isEmpty())
      EXPECT_EQ(cellsOf(r), expected) << "cut at " << at;
    else
      EXPECT_TRUE(isFileError(r.error())) << "cut at " << at << ": " << msg.toStdString();
  }
}

TEST_P(DamagedCopies, FlippedBytesNeverCrash) {
  const QByteArray whole = readAll(source());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("flip.") + QString::fromLatin1(GetParam()));
  SheetReader r;
  constexpr int kFlips = 160;
  for (int k = 0; k < kFlips; ++k) {
    QByteArray bytes = whole;
    const qsizetype at = (whole.size() * k) / kFlips + (k * 7) % 13;
    bytes[at % bytes.size()] = char(bytes[at % bytes.size()] ^ (k % 2 ? 0xFF : 0x01));
    writeFile(path, bytes);
    if (!r.open(path).message.isEmpty()) {
      EXPECT_TRUE(isFileError(r.error())) << "flip at " << at;
    }
  }
}

TEST(SheetReaderDamage, XlsRecordsThatLie) {
  // Bytes of one RK cell record in fixtures/list.xls (file offsets, worked
  // out by hand from its compound-file layout): a length that runs over the
  // records after it, and a row past the sheet's declared range: both
  // damage, never a read past the records.
  const QByteArray whole = readAll(fixture("list.xls"));
  ASSERT_EQ(whole.mid(5571, 6),
            QByteArray::fromHex("7e020a000100"));  // type 027E, length 10, row 1
  QTemporaryDir dir;
  SheetReader r;
  for (const auto& [at, value] : {std::pair{5573, '\xFF'}, std::pair{5576, '\x7F'}}) {
    QByteArray bytes = whole;
    bytes[at] = value;
    EXPECT_FALSE(
        r.open(writeFile(dir.filePath(QStringLiteral("lie.xls")), bytes)).message.isEmpty())
        << at;
    EXPECT_EQ(r.error(), ReadError::Damaged) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedCopies,
                         ::testing::Values("xlsx", "ods", "xls", "units.xls"));

// A zip holding two entries of one name reads as two different workbooks,
// one by each reader that takes the first or the last: damage. A package
// link that climbs above the root stays at the root, as URIs resolve.
TEST(SheetReaderDamage, PartNamesAsThePackageHasThem) {
  QTemporaryDir dir;
  const QString twice = dir.filePath(QStringLiteral("twice.xlsx"));
  sheetfixture::writeListWorkbook(twice);
  const QByteArray other =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>";
  ASSERT_TRUE(
      sheetfixture::addZipEntries(twice, {{QStringLiteral("xl/worksheets/sheetZ.xml"), other}}));
  QByteArray bytes = readAll(twice);
  ASSERT_EQ(bytes.count("xl/worksheets/sheetZ.xml"), 2);  // local and central header
  bytes.replace("xl/worksheets/sheetZ.xml", "xl/worksheets/sheet1.xml");
  writeFile(twice, bytes);

  const QString climbs = dir.filePath(QStringLiteral("climbs.xlsx"));
  sheetfixture::writeListWorkbook(climbs);
  SheetReader plain;
  ASSERT_EQ(plain.open(climbs).message, QString());
  QByteArray rels = sheetfixture::zipEntry(climbs, QStringLiteral("_rels/.rels"));
  ASSERT_TRUE(rels.contains("Target=\"xl/workbook.xml\""));
  rels.replace("Target=\"xl/workbook.xml\"", "Target=\"../xl/workbook.xml\"");
  ASSERT_TRUE(sheetfixture::addZipEntries(climbs, {{QStringLiteral("_rels/.rels"), rels}}));

  SheetReader r;
  EXPECT_EQ(r.open(twice).message,
            QStringLiteral("Файл повреждён или имеет неверный формат: twice.xlsx"));
  EXPECT_EQ(r.error(), ReadError::Damaged);
  EXPECT_TRUE(SheetReader::sheetNames(twice).isEmpty());
  ASSERT_EQ(r.open(climbs).message, QString());
  EXPECT_EQ(cellsOf(r), cellsOf(plain));
}

TEST(SheetReaderDamage, SheetPartCutAnywhereIsDamaged) {
  // A part cut short is not a smaller sheet: every cut inside the sheet or
  // its string table is "damaged".
  QTemporaryDir dir;
  const QString base = samples().xlsx;
  const QByteArray sheet = sheetfixture::zipEntry(base, QStringLiteral("xl/worksheets/sheet1.xml"));
  const QByteArray strings = sheetfixture::zipEntry(base, QStringLiteral("xl/sharedStrings.xml"));
  ASSERT_FALSE(sheet.isEmpty());
  ASSERT_FALSE(strings.isEmpty());
  SheetReader r;
  for (const auto& [part, bytes] : {std::pair{QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
                                    std::pair{QStringLiteral("xl/sharedStrings.xml"), strings}}) {
    const qsizetype end = bytes.lastIndexOf('<');  // cuts before the closing tag
    for (int k = 1; k < 24; ++k) {
      const qsizetype at = end * k / 24;
      const QString path = dir.filePath(QStringLiteral("cut%1.xlsx").arg(k));
      QFile::copy(base, path);
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
      ASSERT_TRUE(sheetfixture::addZipEntries(path, {{part, bytes.left(at)}}));
      EXPECT_FALSE(r.open(path).message.isEmpty()) << part.toStdString() << " cut at " << at;
      EXPECT_EQ(r.error(), ReadError::Damaged) << part.toStdString() << " cut at " << at;
    }
  }
}

}  // namespace
