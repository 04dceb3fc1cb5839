#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Reading spreadsheet files: participant, team member and judges lists and
// the event exchange workbook.
//
// .xlsx and .xlsm (transitional or strict) and .ods are read by stream
// readers of their own over libzip, .xls (BIFF5 and BIFF8, every .xls since
// 1995) from its records, each checked as it is read, the older .xls kinds
// through FreeXL, .csv by a parser of its own. Every text keeps its UTF-16 units as
// the file stores them (data/text.h): a U+0000 or a lone surrogate in a
// text is a character of it like any other. The format is taken from the file's
// content, not its name, so an .xlsx saved under an ".xls" name still
// opens. Only cell values are read: a formula gives the value the file
// keeps for it and is never evaluated; macros, external links, embedded
// objects, charts and comments are never opened. A file is read whole or
// not at all: a part it names and lacks, a part cut short, a main namespace
// this reader does not know, a workbook without sheets is an error text,
// never a workbook with cells missing. The expanded size, the memory the texts take and the
// number of cells are capped, so a hostile or broken file ends in an error
// text, never a hang.
//
// All indexes are 1-based, like the spreadsheet application's: sheets are
// 1..sheetCount() in workbook order, rows 1.., columns 1 (A).. . A cell
// outside the sheet, or of a sheet that does not exist, reads as empty.
//
//   if (!office::SheetReader::canRead(path)) { /* the importer's message */ }
//   office::SheetReader book;
//   if (const office::ReadResult res = book.open(path); !res) { /* show res.message */ }
//   for (int row = first; row <= last && !book.isEmpty(sheet, row, nameCol); ++row)
//     names << book.text(sheet, row, nameCol);
namespace office {

// What a read may cost. Kept cells and texts cost memory, bounded by a
// budget that follows this computer's memory (half of it, at least 1 GiB and
// at most 16 GiB, as the event exchange's); cells that hold no value (a
// border, a style) keep nothing, and markup costs only the time it takes to
// inflate and parse, which the caller shows with a way to stop it (see
// ReadProgress).
struct ReadLimits {
  ReadLimits();
  qint64 maxFileBytes = 256ll << 20;  // the file itself
  // Parts inflated from a zip plus the text kept; the memory budget.
  qint64 maxExpandedBytes = 0;
  qint64 maxCells = 0;  // cells with a value, all sheets; the budget at 96 bytes a cell
  int maxSheets = 1024;
  // Bombs: a zip that inflates far beyond what deflate makes of any real
  // sheet, or repeat counts and blanks by count that spell out what no
  // bytes of the file hold. What a file makes so (bytes inflated, blanks
  // spelt by count, and cells made by repeat counts beyond freeCells at 24
  // bytes a cell) may come to freeExpandedBytes however small the file is,
  // a fraction of a second's reading; past that, to at most maxPackRatio
  // times the file's size. A real sheet packs to 10-60 times, a run of
  // identical rows to some 190; bombs pack 280 times and more. What a part
  // will make is foreseen as it inflates, so a bomb ends after a few MB.
  // 0: no such check.
  qint64 freeExpandedBytes = 64ll << 20;
  qint64 freeCells = 4'000'000;
  int maxPackRatio = 250;
  // The progress (ReadProgress) is asked at the first of the read's checks
  // that comes this long after the last question; 0: at every check, so
  // that a test can count the work a read does between two questions.
  qint64 askEveryMs = 50;
};

// The memory budget of a read on a computer of `physicalBytes`, and on this one.
qint64 readBudgetFor(qint64 physicalBytes);
qint64 readBudget();

// Told how far a read has come (every MB of a part inflated) and asked in
// between through every step of the read, to its end, never much more than
// ReadLimits::askEveryMs (50 ms) apart (past FreeXL's own reading of an
// .xls of the kinds before BIFF5, which cannot be stopped);
// returns false to stop it, and the read then ends as Cancelled. It is
// called on the reading thread. `done` and `total` are bytes of the parts
// that hold the cells (an .xls's workbook stream twice: read from the
// file, then walked); `total` is 0 where it is not known beforehand.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

enum class CellKind : uint8_t { Empty, Text, Number, Boolean, DateTime, Error };

// A cell's place, 1-based.
struct CellPlace {
  int sheet = 0, row = 0, col = 0;
  bool operator==(const CellPlace&) const = default;
};

enum class ReadError {
  None,
  NotFound,     // missing, not a file
  NoAccess,     // exists but cannot be opened for reading
  NotWorkbook,  // not a spreadsheet format we read
  Damaged,      // truncated or malformed
  Encrypted,    // password protected
  TooLarge,     // over a cap of ReadLimits
  Cancelled,    // stopped by its ReadProgress
};

// The outcome of an open, as SaveResult is of a save.
struct ReadResult {
  ReadError error = ReadError::None;
  QString path;     // the file read (or meant to be)
  QString message;  // empty on success, else what went wrong for the user (Russian)
  explicit operator bool() const { return error == ReadError::None; }
  // The outcome of a read stopped by its ReadProgress.
  static ReadResult cancelled(const QString& path);
};

class SheetReader {
 public:
  SheetReader();
  ~SheetReader();
  SheetReader(SheetReader&&) noexcept;
  SheetReader& operator=(SheetReader&&) noexcept;
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;

  // True when the file exists and this process can open it for reading. The
  // importers ask this before they read ("is the workbook held elsewhere").
  static bool canRead(const QString& path);

  // Reads the whole workbook into memory; the file is not kept open. A
  // failed open leaves the reader empty; error() tells its cause after.
  ReadResult open(const QString& path, const ReadLimits& limits = ReadLimits(),
                  const ReadProgress& progress = {});
  // The sheet names of a workbook in workbook order, read without its
  // cells: for .xlsx/.xlsm from the workbook part, for .ods from the
  // tables' starts. Empty for other formats and for a file that is not
  // such a workbook; open() says why. An .ods spells its tables out along
  // its whole content, so this may take as long as inflating it: `progress`
  // is told and asked as open() does, and a stop gives no names. `error`,
  // when given, tells why none came (Cancelled for a stop, None for a
  // format without a sheet list here).
  static QStringList sheetNames(const QString& path, const ReadProgress& progress = {},
                                ReadError* error = nullptr);
  void close();
  bool isOpen() const;
  ReadError error() const;
  QString path() const;
  // "xlsx", "ods", "xls" or "csv" for the open file.
  QString format() const;

  int sheetCount() const;
  QString sheetName(int sheet) const;
  // Position of the sheet with exactly this name (case counts), 0 when none.
  int sheetIndex(const QString& name) const;
  // Last row and column holding a value; 0 for an empty sheet.
  int lastRow(int sheet) const;
  int lastColumn(int sheet) const;

  CellKind kind(int sheet, int row, int col) const;
  bool isEmpty(int sheet, int row, int col) const {
    return kind(sheet, row, col) == CellKind::Empty;
  }
  // The value: QString (also the code of an error value such as "#N/A";
  // a number no double holds, such as an infinity, is the error "#NUM!"),
  // double, bool, QDate (a date without time of day), QDateTime (with a
  // time), QTime (a time without a date), a double for a date cell past
  // the years 1-9999; an invalid QVariant when empty.
  QVariant value(int sheet, int row, int col) const;
  // The number behind a number, boolean (1/0) or date cell (a date as the
  // day count since 30.12.1899, the time as the fraction of a day).
  std::optional<double> number(int sheet, int row, int col) const;
  // The value in its ordinary text form, the way the importers take cells:
  // text as it stands, a number in up to 15 significant digits with
  // `decimalPoint`, booleans "True"/"False", a date "dd.mm.yyyy", with
  // " hh:mm:ss" when it has a time of day, a time alone "hh:mm:ss", a date
  // cell past the years 1-9999 as its number. Each format is parsed once
  // per read: no cell's text costs more than a short format's.
  QString text(int sheet, int row, int col, QChar decimalPoint = u'.') const;
  // The text as the spreadsheet shows it: a number in its cell's number
  // format (decimals, percent, thousands, literal text, sections), a date
  // "dd.mm.yyyy" (with "hh:mm" or "hh:mm:ss" when its format shows a time),
  // booleans "TRUE"/"FALSE"; a CSV cell as written in the file. Thousands
  // are grouped with "," next to a "." point and with a no-break space next
  // to a ",".
  QString displayText(int sheet, int row, int col, QChar decimalPoint = u'.') const;
  // The cell's number format code ("General" when it has none).
  QString numberFormat(int sheet, int row, int col) const;

  // Cells holding a formula whose value the file does not keep (they read
  // as empty), the first few in file order. Files written by programs that
  // never compute have them; readers that must not lose a value refuse them.
  std::vector<CellPlace> formulasWithoutValue() const;

  // Bytes of the first picture placed on the sheet (PNG, JPEG, ... as stored
  // in the file), empty when the sheet has none or the format keeps none
  // we read (.xls, .csv).
  QByteArray firstPicture(int sheet) const;

  // The cells of the sheet that hold a value, row by row and left to right,
  // until `visit` returns false. A check that must see every value walks
  // these, not the used range: one far cell makes that a whole sheet.
  void forEachCell(int sheet, const std::function<bool(int row, int col)>& visit) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
  ReadError failure_ = ReadError::None;
};

}  // namespace office
