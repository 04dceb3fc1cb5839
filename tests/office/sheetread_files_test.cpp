// Files that real tools write (fixtures/readers/, its README says what each
// must give): every cell as the file holds it, checked cell by cell against
// its reference, or a clear error.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

#include "office/sheetreader.h"
#include "sheetread_fixture.h"
#include "support/printers.h"
#include "support/references.h"
#include "support/zipfile.h"

using office::CellKind;
using office::ReadError;
using office::SheetReader;

namespace {

QString reader(const char* name) {
  return QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/readers/") +
         QString::fromLatin1(name);
}

QString kindName(CellKind k) {
  switch (k) {
    case CellKind::Empty: return QStringLiteral("empty");
    case CellKind::Text: return QStringLiteral("text");
    case CellKind::Number: return QStringLiteral("number");
    case CellKind::Boolean: return QStringLiteral("boolean");
    case CellKind::DateTime: return QStringLiteral("date");
    case CellKind::Error: return QStringLiteral("error");
  }
  return QString();
}

// Every cell of both workbooks, the union of their used ranges: kind, value
// and the text shown. Each difference names its sheet and cell.
QStringList differences(const SheetReader& got, const SheetReader& want) {
  QStringList out;
  if (got.sheetCount() != want.sheetCount())
    out << QStringLiteral("%1 sheets, not %2").arg(got.sheetCount()).arg(want.sheetCount());
  for (int s = 1; s <= std::min(got.sheetCount(), want.sheetCount()); ++s) {
    if (got.sheetName(s) != want.sheetName(s))
      out << QStringLiteral("sheet %1 named %2, not %3")
                 .arg(s)
                 .arg(got.sheetName(s), want.sheetName(s));
    const int rows = std::max(got.lastRow(s), want.lastRow(s));
    const int cols = std::max(got.lastColumn(s), want.lastColumn(s));
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        const QString at =
            QStringLiteral("%1!%2%3").arg(want.sheetName(s)).arg(QChar(u'A' + c - 1)).arg(r);
        if (got.kind(s, r, c) != want.kind(s, r, c))
          out << at + QStringLiteral(": ") + kindName(got.kind(s, r, c)) +
                     QStringLiteral(", not ") + kindName(want.kind(s, r, c));
        else if (got.value(s, r, c) != want.value(s, r, c) ||
                 got.displayText(s, r, c) != want.displayText(s, r, c))
          out << at + QStringLiteral(": ") + got.displayText(s, r, c) + QStringLiteral(", not ") +
                     want.displayText(s, r, c);
      }
  }
  return out;
}

TEST(RealFiles, TheReferenceListReadsAsTheOfficeSuiteShowsIt) {
  // Cells taken by hand from the reference's content.xml: the first and the
  // last participant, the judges' first row with its error value.
  SheetReader ref;
  ASSERT_EQ(ref.open(reader("list_reference.ods")).message, QString());
  ASSERT_EQ(ref.sheetCount(), 2);
  EXPECT_EQ(ref.sheetName(1), QStringLiteral("Участники"));
  EXPECT_EQ(ref.sheetName(2), QStringLiteral("Судьи"));
  EXPECT_EQ(ref.lastRow(1), 61);
  EXPECT_EQ(ref.lastColumn(1), 8);
  EXPECT_EQ(ref.text(1, 1, 2), QStringLiteral("Фамилия Имя"));
  EXPECT_EQ(ref.value(1, 2, 1), QVariant(1.0));
  EXPECT_EQ(ref.text(1, 2, 2), QStringLiteral("Сидорова Дарья"));
  EXPECT_EQ(ref.value(1, 2, 3), QVariant(QDate(2013, 3, 12)));
  EXPECT_EQ(ref.value(1, 2, 4), QVariant(2013.0));  // YEAR(C2), its kept result
  EXPECT_EQ(ref.text(1, 2, 6), QStringLiteral("50% & <club>"));
  EXPECT_EQ(ref.value(1, 2, 7), QVariant(27.447));
  EXPECT_EQ(ref.value(1, 2, 8), QVariant(false));  // =FALSE()
  EXPECT_EQ(ref.value(1, 3, 8), QVariant(true));
  EXPECT_EQ(ref.displayText(1, 3, 7), QStringLiteral("14.910"));  // format 0.000
  EXPECT_EQ(ref.text(2, 1, 1), QStringLiteral("Судья 1 Ф.И.О."));
  EXPECT_EQ(ref.text(2, 1, 3), QStringLiteral("E1"));
  EXPECT_EQ(ref.kind(2, 1, 4), CellKind::Error);
  EXPECT_EQ(ref.text(2, 1, 4), QStringLiteral("#N/A"));
  EXPECT_EQ(ref.lastRow(2), 12);
}

// The list the Python library wrote, as its sheet XML holds it (one year
// typed as a date text).
const char* const kLibraryList[16][5] = {
    {"ФИО", "Год рождения", "Город", "Клуб", "Тренер"},
    {"Алексеева Мария", "2015", "Тула", "СШ \"Олимп\"", "Белова А.А."},
    {"Борисова Ёлена", "2016", "Тула", "СШ \"Олимп\"", "Белова А.А."},
    {"Васильева Анна", "2015", "Рязань", "ДЮСШ №1", "Громова Е."},
    {"Григорьева Вера", "12.03.2015", "Рязань", "ДЮСШ №1", "Громова Е."},
    {"Дмитриева Ольга", "2016", "Калуга", "\"Радуга\"", "Зуева Л."},
    {"Егорова Ирина", "2015", "Калуга", "\"Радуга\"", "Зуева Л."},
    {"Жукова Татьяна", "2016", "Москва", "СШОР \"Юность\"", "Петрова Т.Ё."},
    {"Зайцева Ксения", "2015", "Москва", "СШОР \"Юность\"", "Петрова Т.Ё."},
    {"Игнатьева Юлия", "2016", "Тверь", "ДЮСШ №3", "Орлова Н."},
    {"Киселёва Дарья", "2015", "Тверь", "ДЮСШ №3", "Орлова Н."},
    {"Лебедева Алиса", "2016", "Владимир", "Клуб \"Жемчужина\"", "Соколова М."},
    {"Морозова Ева", "2015", "Владимир", "Клуб \"Жемчужина\"", "Соколова М."},
    {"Никитина Вероника", "2016", "Ярославль", "ДЮСШ \"Спартак\"", "Ткачёва О."},
    {"Осипова Милана", "2015", "Ярославль", "ДЮСШ \"Спартак\"", "Ткачёва О."},
    {"Павлова София", "2016", "Смоленск", "СК \"Виктория\"", "Уварова Р."},
};

struct RealFile {
  const char* file;
  const char* reference;  // an .ods of the same cells; null: the library list
  ReadError error;        // None: it reads
};

void PrintTo(const RealFile& f, std::ostream* os) { *os << f.file; }

class RealFileCells : public ::testing::TestWithParam<RealFile> {};

TEST_P(RealFileCells, EveryCellOfItsReferenceOrItsError) {
  const RealFile& f = GetParam();
  SheetReader r;
  const QString msg = r.open(reader(f.file)).message;
  if (f.error != ReadError::None) {
    EXPECT_EQ(r.error(), f.error) << msg.toStdString();
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(msg, QStringLiteral("Файл повреждён или имеет неверный формат: ") +
                       QString::fromLatin1(f.file));
    return;
  }
  ASSERT_EQ(msg, QString());
  if (f.reference) {
    SheetReader ref;
    ASSERT_EQ(ref.open(reader(f.reference)).message, QString());
    EXPECT_EQ(differences(r, ref), QStringList());
    return;
  }
  ASSERT_EQ(r.sheetCount(), 1);
  EXPECT_EQ(r.sheetName(1), QStringLiteral("Заявка"));
  EXPECT_EQ(r.lastRow(1), 16);
  EXPECT_EQ(r.lastColumn(1), 5);
  QStringList wrong;
  for (int row = 1; row <= 16; ++row)
    for (int col = 1; col <= 5; ++col) {
      const QString want = QString::fromUtf8(kLibraryList[row - 1][col - 1]);
      // Years are numbers, everything else text.
      const bool number = col == 2 && row > 1 && want != QLatin1String("12.03.2015");
      const CellKind kind = number ? CellKind::Number : CellKind::Text;
      if (r.text(1, row, col) != want || r.kind(1, row, col) != kind)
        wrong << QStringLiteral("%1%2: %3")
                     .arg(QChar(u'A' + col - 1))
                     .arg(row)
                     .arg(r.text(1, row, col));
    }
  EXPECT_EQ(wrong, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RealFileCells,
    ::testing::Values(
        // Inline strings and numbers, relationship targets as absolute part names.
        RealFile{"openpyxl_inline.xlsx", nullptr, ReadError::None},
        RealFile{"openpyxl_shared.xlsx", nullptr, ReadError::None},
        // Booleans as formula cells with kept values, formula results, dates.
        RealFile{"formula_booleans.xlsx", "list_reference.ods", ReadError::None},
        // Sheet ids 3 and 7: each sheet's cells from its own part.
        RealFile{"sheetid_gap.xlsx", "list_reference.ods", ReadError::None},
        RealFile{"strict_ooxml.xlsx", "list_reference.ods", ReadError::None},
        // A FORMAT record whose string runs past the record.
        RealFile{"format_long_string.xls", nullptr, ReadError::Damaged}),
    [](const auto& info) {
      std::string n = info.param.file;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// ---- texts that hold U+0000 and lone surrogates, as the office suite saves them

// The texts of suite_units.xls and suite_units16.csv, row by row (its
// README says how they were made).
QStringList unitTexts(bool withLong) {
  const QString nul(QChar(0));
  auto unit = [](char16_t u) { return QString(QChar(u)); };
  QStringList t = {
      nul + QStringLiteral("Юля"),
      QStringLiteral("Юля") + nul,
      QStringLiteral("Ю") + nul + QStringLiteral("ля"),
      unit(0xD800) + QStringLiteral("Юля"),
      QStringLiteral("Юля") + unit(0xD83D),
      QStringLiteral("Ю") + unit(0xDC00) + QStringLiteral("ля"),
      unit(0xDC00) + unit(0xD800),
      nul + QStringLiteral("Anna"),
      QStringLiteral("An") + nul + QStringLiteral("na") + nul,
      QStringLiteral("\uFEFFЮля\u200B"),
  };
  if (withLong) {
    // 8,790 units, a lone high surrogate after every 97th name: more than
    // two records of the string table hold it.
    QString longText;
    for (int i = 0; i < 1100; ++i)
      longText += QStringLiteral("Юлия%1").arg(i) + (i % 97 == 0 ? unit(0xD800) : QString(u' '));
    t << longText;
  }
  return t;
}

// Column A the texts (the string table), B a formula =A of each (its kept
// result), C the row's number less a half.
TEST(RealFiles, SuiteXlsKeepsEveryUnitOfItsTexts) {
  SheetReader r;
  ASSERT_EQ(r.open(reader("suite_units.xls")).message, QString());
  ASSERT_EQ(r.sheetCount(), 1);
  EXPECT_EQ(r.sheetName(1), QStringLiteral("Тексты"));
  const QStringList texts = unitTexts(true);
  EXPECT_EQ(r.lastRow(1), texts.size());
  for (int row = 1; row <= texts.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(r.kind(1, row, 1), CellKind::Text);
    EXPECT_EQ(r.text(1, row, 1), texts[row - 1]);
    EXPECT_EQ(r.text(1, row, 2), texts[row - 1]);
    EXPECT_EQ(r.value(1, row, 3), QVariant(row - 0.5));
  }
}

// The same texts saved by the office suite as UTF-16 text (little-endian,
// ";" between the fields, LF line ends), and the file turned big-endian.
TEST(RealFiles, SuiteUtf16CsvKeepsEveryUnit) {
  const QByteArray le = [] {
    QFile f(reader("suite_units16.csv"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_TRUE(le.startsWith("\xFF\xFE"));
  QByteArray be = le;
  for (qsizetype i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  QTemporaryDir dir;
  const QString bePath = dir.filePath(QStringLiteral("be.csv"));
  {
    QFile f(bePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(be);
  }
  const QStringList texts = unitTexts(false);
  for (const QString& path : {reader("suite_units16.csv"), bePath}) {
    SCOPED_TRACE(path.toStdString());
    SheetReader r;
    ASSERT_EQ(r.open(path).message, QString());
    EXPECT_EQ(r.lastRow(1), texts.size());
    for (int row = 1; row <= texts.size(); ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(r.text(1, row, 1), texts[row - 1]);
      EXPECT_EQ(r.text(1, row, 2), texts[row - 1]);
      EXPECT_EQ(r.value(1, row, 3), QVariant(row - 0.5));
    }
  }
}

TEST(RealFiles, PartsAreFoundByTheirRelationships) {
  // A package written by hand: the workbook named by an absolute target in
  // another letter case, the sheets listed against the order of their parts
  // and ids, one reached through "..", a 1904-based workbook whose date
  // format is its own.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hand.xlsx"));
  const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  auto sheet = [&](const QByteArray& cells) {
    return "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\">" + cells +
           "</row></sheetData></worksheet>";
  };
  ASSERT_TRUE(sheetfixture::addZipEntries(
      path,
      {{QStringLiteral("[Content_Types].xml"),
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
       {QStringLiteral("_rels/.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"a\" Type=\"" +
            rel +
            "officeDocument\" Target=\"/XL/Book.xml\"/>"
            "</Relationships>"},
       {QStringLiteral("xl/book.xml"),
        "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel.chopped(1) +
            "\"><workbookPr date1904=\"1\"/><sheets>"
            "<sheet name=\"Первый\" sheetId=\"9\" r:id=\"r2\"/>"
            "<sheet name=\"Второй\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
       {QStringLiteral("xl/_rels/book.xml.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"r1\" Type=\"" +
            rel +
            "worksheet\" Target=\"parts/one.xml\"/>"
            "<Relationship Id=\"r2\" Type=\"" +
            rel +
            "worksheet\" Target=\"../xl/parts/two.xml\"/>"
            "<Relationship Id=\"r3\" Type=\"" +
            rel +
            "styles\" Target=\"/xl/styles.xml\"/>"
            "</Relationships>"},
       {QStringLiteral("xl/styles.xml"),
        "<styleSheet xmlns=\"" + main +
            "\"><numFmts><numFmt numFmtId=\"170\" "
            "formatCode=\"d/m/yyyy\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"170\"/>"
            "</cellXfs></styleSheet>"},
       {QStringLiteral("xl/parts/one.xml"),
        sheet("<c r=\"A1\" t=\"inlineStr\"><is><t>второй</t></is></c>")},
       {QStringLiteral("xl/parts/two.xml"), sheet("<c r=\"B1\" s=\"1\"><v>0</v></c>")}}));
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  ASSERT_EQ(r.sheetCount(), 2);
  EXPECT_EQ(r.sheetName(1), QStringLiteral("Первый"));
  EXPECT_EQ(r.kind(1, 1, 2), CellKind::DateTime);
  EXPECT_EQ(r.value(1, 1, 2), QVariant(QDate(1904, 1, 1)));  // day 0 of the 1904 system
  EXPECT_EQ(r.text(2, 1, 1), QStringLiteral("второй"));
  EXPECT_TRUE(r.isEmpty(1, 1, 1));
}

// ---- a text file of more rows than a sheet holds

QString writeRows(const QString& path, int rows) {
  QByteArray text;
  text.reserve(qsizetype(rows) * 2);
  for (int i = 1; i <= rows; ++i) text += QByteArray::number(i % 10) + '\n';
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return path;
}

TEST(RealFiles, CsvOfMoreRowsThanASheetIsRefusedWithTheLimit) {
  QTemporaryDir dir;
  SheetReader r;
  ASSERT_EQ(r.open(writeRows(dir.filePath(QStringLiteral("full.csv")), 1048576)).message,
            QString());
  EXPECT_EQ(r.lastRow(1), 1048576);
  EXPECT_EQ(r.text(1, 1048576, 1), QStringLiteral("6"));  // 1048576 % 10

  const QString msg = r.open(writeRows(dir.filePath(QStringLiteral("over.csv")), 1048577)).message;
  EXPECT_EQ(r.error(), ReadError::TooLarge);
  EXPECT_FALSE(r.isOpen());
  EXPECT_TRUE(msg.contains(QStringLiteral("1 048 576 строк"))) << msg.toStdString();
}

// ---- a large list as the office suite saves it

// 30,000 x 20 cells (15% of the cell cap) in 2 MB that inflate some 45
// times, as the office suite's .ods lists do: read whole under the default
// limits, the empty rows that fill the sheet to its end included.
TEST(RealFiles, LargeOfficeSuiteListOpens) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Список.ods"));
  ASSERT_TRUE(support::writeOfficeList(path, 30000));
  const qint64 packed = QFileInfo(path).size();
  const qint64 inflated = sheetfixture::zipEntry(path, QStringLiteral("content.xml")).size();
  ASSERT_GT(inflated, 40 * packed) << "no longer packed as the office suite packs";
  SheetReader r;
  ASSERT_EQ(r.open(path).message, QString());
  EXPECT_EQ(r.lastRow(1), 30000);
  EXPECT_EQ(r.lastColumn(1), 20);
  EXPECT_EQ(r.text(1, 1, 1), QStringLiteral("Иванова Анна"));
  EXPECT_EQ(r.text(1, 30000, 1), QStringLiteral("Попова Полина"));
  EXPECT_EQ(r.text(1, 30000, 3), QStringLiteral("Томск"));
  EXPECT_EQ(r.kind(1, 30000, 2), CellKind::DateTime);
  EXPECT_EQ(r.number(1, 30000, 8), 30000.0);
}

// The names alone, without a cell read: the zip formats give them, the
// others nothing.
TEST(RealFiles, SheetNamesWithoutTheCells) {
  QTemporaryDir dir;
  const QString xlsx = dir.filePath(QStringLiteral("list.xlsx"));
  sheetfixture::writeListWorkbook(xlsx);
  const QStringList list = {QStringLiteral("Участники"), QStringLiteral("Судьи"),
                            QStringLiteral("Пусто")};
  EXPECT_EQ(SheetReader::sheetNames(xlsx), list);
  EXPECT_EQ(
      SheetReader::sheetNames(QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/list.ods")),
      list);
  EXPECT_TRUE(
      SheetReader::sheetNames(QStringLiteral(TARVEX_SOURCE_DIR "/tests/office/fixtures/list.xls"))
          .isEmpty());
  EXPECT_TRUE(SheetReader::sheetNames(dir.filePath(QStringLiteral("none.xlsx"))).isEmpty());
}

// The list as the office suite and openpyxl save it, each read whole past
// the allowance every file has whatever its size (lowered to 4 MB here, so
// that 5,000 rows go as far past it as a real list's 100,000 do): the
// suite's .ods packs 45 times, one long club text in every row 130, rows
// all alike near 200; a ruled form of 700,000 bordered empty cells holds
// one value.
TEST(RealFiles, ListsOfEveryToolOpen) {
  QTemporaryDir dir;
  const QString longClub = support::longClub();
  ASSERT_TRUE(support::writeToolLists(dir.path(), 5000));
  office::ReadLimits past;
  past.freeExpandedBytes = 4 << 20;
  past.freeCells = 20'000;
  const office::ReadLimits defaults;
  auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  const struct {
    const char* file;
    const office::ReadLimits& limits;
    int rows, columns;
    QString last, club;  // the last row's name and club (in column 4, or 2 of two)
  } cases[] = {
      {"suite.ods", past, 5000, 20, QStringLiteral("Петрова Полина"), QStringLiteral("СШОР №5")},
      {"suite.xlsx", past, 5000, 20, QStringLiteral("Петрова Полина"), QStringLiteral("СШОР №5")},
      {"openpyxl.xlsx", past, 5000, 20, QStringLiteral("Петрова Полина"),
       QStringLiteral("СШОР №5")},
      {"club.ods", past, 5000, 2, QStringLiteral("Петрова Полина"), longClub},
      {"club.xlsx", past, 5000, 2, QStringLiteral("Петрова Полина"), longClub},
      {"alike.ods", past, 5000, 20, QStringLiteral("Иванова Анна"), QStringLiteral("СШОР №1")},
      {"ruled_suite.xlsx", defaults, 1, 1, QStringLiteral("Иванова Анна"), QString()},
      {"ruled_openpyxl.xlsx", defaults, 1, 1, QStringLiteral("Иванова Анна"), QString()},
  };
  for (const auto& c : cases) {
    const QString path = file(c.file);
    const qint64 inflated =
        QFileInfo(path).suffix() == QLatin1String("ods")
            ? sheetfixture::zipEntry(path, QStringLiteral("content.xml")).size()
            : sheetfixture::zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")).size();
    SCOPED_TRACE(QStringLiteral("%1, packed %2 times")
                     .arg(QLatin1String(c.file))
                     .arg(double(inflated) / double(QFileInfo(path).size()), 0, 'f', 0)
                     .toStdString());
    SheetReader r;
    ASSERT_EQ(r.open(path, c.limits).message, QString());
    EXPECT_EQ(r.lastRow(1), c.rows);
    EXPECT_EQ(r.lastColumn(1), c.columns);
    EXPECT_EQ(r.text(1, c.rows, 1), c.last);
    EXPECT_EQ(r.text(1, c.rows, c.columns == 2 ? 2 : 4), c.club);
  }
}

}  // namespace

// ---- one workbook per zip format, every cell as this reader gave it when
// the references were made: kind, value, the text shown, the number format

namespace {

QString cellDump(const SheetReader& r) {
  QString out;
  for (int s = 1; s <= r.sheetCount(); ++s) {
    out += QStringLiteral("sheet %1 \"%2\" %3x%4\n")
               .arg(s)
               .arg(r.sheetName(s))
               .arg(r.lastRow(s))
               .arg(r.lastColumn(s));
    for (int row = 1; row <= r.lastRow(s); ++row)
      for (int col = 1; col <= r.lastColumn(s); ++col) {
        if (r.isEmpty(s, row, col)) continue;
        const QVariant v = r.value(s, row, col);
        out += QStringLiteral("%1,%2 %3 %4 [%5] [%6] [%7]\n")
                   .arg(row)
                   .arg(col)
                   .arg(kindName(r.kind(s, row, col)), QString::fromLatin1(v.typeName()),
                        r.text(s, row, col), r.displayText(s, row, col, u','),
                        r.numberFormat(s, row, col));
      }
    out += QStringLiteral("picture %1 bytes\n").arg(r.firstPicture(s).size());
  }
  return out;
}

}  // namespace

TEST(SheetReaderReference, EveryCellAsBefore) {
  QTemporaryDir dir;
  const QString list = dir.filePath(QStringLiteral("list.xlsx"));
  sheetfixture::writeListWorkbook(list);
  const std::pair<QString, const char*> files[] = {
      {list, "office/references/reader_list_xlsx.txt"},
      {reader("list_reference.ods"), "office/references/reader_list_ods.txt"},
      {reader("formula_booleans.xlsx"), "office/references/reader_formula_booleans.txt"},
  };
  for (const auto& [path, reference] : files) {
    SheetReader r;
    ASSERT_EQ(r.open(path).message, QString()) << reference;
    EXPECT_TRUE(support::matchesReference(cellDump(r), QString::fromLatin1(reference)));
  }
}
