#pragma once

#include <QByteArray>
#include <QString>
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
// readers of their own over libzip, .xls through FreeXL once its records are
// checked, .csv by a parser of its own. The format is taken from the file's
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

struct ReadLimits {
  qint64 maxFileBytes = 256ll << 20;      // the file itself
  qint64 maxExpandedBytes = 256ll << 20;  // parts inflated from a zip plus the text kept
  qint64 maxCells = 4'000'000;            // cells with a value, all sheets
  int maxSheets = 1024;
  // Bombs: files that cost far more to read than their size. What a zip's
  // part would give (its bytes, and the cells and texts at the leanest rate
  // seen in it so far) is foreseen as it inflates, and a part foreseen past
  // a cap is refused then. Any file may cost up to freeExpandedBytes and
  // freeCells however small it is: the default caps, within which memory
  // and time stay bounded. Past them, what it costs (bytes inflated and
  // kept, cells) may be at most maxCostRatio times the file's size: real
  // workbooks stay under 70 (the office suite's .ods lists the most), bombs
  // of compression or repeat counts go to hundreds and more. 0: no such check.
  qint64 freeExpandedBytes = 256ll << 20;
  qint64 freeCells = 4'000'000;
  int maxCostRatio = 100;
  // Markup that holds nothing (blanks, empty elements): past ratioFreeBytes,
  // a zip's part may inflate to at most maxInflateRatio times what it gave,
  // cells and texts. 0: no such check.
  int maxInflateRatio = 30;
  qint64 ratioFreeBytes = 16ll << 20;
};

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
};

// The outcome of an open, as SaveResult is of a save.
struct ReadResult {
  ReadError error = ReadError::None;
  QString path;     // the file read (or meant to be)
  QString message;  // empty on success, else what went wrong for the user (Russian)
  explicit operator bool() const { return error == ReadError::None; }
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
  ReadResult open(const QString& path, const ReadLimits& limits = ReadLimits());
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
  // The value: QString (also the code of an error value such as "#N/A"),
  // double, bool, QDate (a date without time of day), QDateTime (with a
  // time), QTime (a time without a date); an invalid QVariant when empty.
  QVariant value(int sheet, int row, int col) const;
  // The number behind a number, boolean (1/0) or date cell (a date as the
  // day count since 30.12.1899, the time as the fraction of a day).
  std::optional<double> number(int sheet, int row, int col) const;
  // The value in its ordinary text form, the way the importers take cells:
  // text as it stands, a number in up to 15 significant digits with
  // `decimalPoint`, booleans "True"/"False", a date "dd.mm.yyyy", with
  // " hh:mm:ss" when it has a time of day, a time alone "hh:mm:ss".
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
