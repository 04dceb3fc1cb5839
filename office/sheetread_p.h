#pragma once

// Internals of the spreadsheet reader: the in-memory store the format
// readers fill, and the readers themselves. Not for use outside office/.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "office/sheetreader.h"

namespace office::sheetread {

// Thrown by the store when a cap is passed; the reader turns it into its
// message.
struct LimitError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown where the content contradicts itself (a cell naming a string the
// file does not have, a sheet without its part); the reader says "damaged".
struct DamagedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A readable failure of a format reader (damaged, encrypted, ...).
struct ReadFailure : std::runtime_error {
  ReadFailure(ReadError e, const QString& msg)
      : std::runtime_error("read failure"), error(e), message(msg) {}
  ReadError error;
  QString message;
};

constexpr uint32_t kNoText = UINT32_MAX;

struct Cell {
  uint64_t key = 0;         // row << 16 | column, both 0-based
  double number = 0;        // number, boolean 1/0, date as a day count since 30.12.1899
  uint32_t text = kNoText;  // text or error code; for CSV also the text as written
  uint32_t format = 0;      // index into Store::formats (0 = General)
  CellKind kind = CellKind::Empty;
};

inline uint64_t cellKey(int row0, int col0) {
  return (uint64_t(uint32_t(row0)) << 16) | uint32_t(col0);
}

struct Sheet {
  QString name;
  std::vector<Cell> cells;  // sorted by key once finished
  int lastRow = 0;          // 1-based
  int lastColumn = 0;
  QString pictureEntry;  // zip entry of the first picture, if any
};

struct Store {
  explicit Store(const ReadLimits& l) : limits(l) { formats.push_back(QStringLiteral("General")); }

  ReadLimits limits;
  std::vector<Sheet> sheets;
  std::vector<QString> strings;
  std::vector<QString> formats;  // number format codes; 0 is General
  std::unordered_map<QString, uint32_t> formatIds;
  qint64 cellCount = 0;
  // Bytes inflated from the file plus the text kept from it, against
  // limits.maxExpandedBytes: a small file must not grow without end.
  qint64 expanded = 0;

  // What one kept text costs beside its characters: the QString, its heap
  // block and the table entries that point at it.
  static constexpr qint64 kStringCost = 80;
  void charge(qint64 bytes) {
    expanded += bytes;
    if (expanded > limits.maxExpandedBytes) throw LimitError("expanded size");
  }
  uint32_t addString(QString s) {
    charge(qint64(s.size()) * 2 + kStringCost);
    strings.push_back(std::move(s));
    return uint32_t(strings.size() - 1);
  }
  uint32_t addFormat(const QString& code);  // deduplicated
  Sheet& addSheet(const QString& name);
  // Appends a cell; a later cell at the same place replaces an earlier one.
  Cell& put(int sheet, int row0, int col0, CellKind kind);
  // Sorts the cells, drops replaced ones and works out the used range.
  void finish();
};

// Format readers. Each fills the store or throws ReadFailure / LimitError.
void readZipWorkbook(const QString& path, Store& store, QString& format);
void readXls(const QString& path, Store& store);
// Adds to what FreeXL read of an .xls file: formula results, booleans,
// error values and number formats.
void supplementXls(const QByteArray& file, Store& store, int firstSheet);
void readCsv(const QByteArray& bytes, Store& store, const QString& sheetName);

// Hands a zip of .xlsx parts to liborcus.
void parseXlsx(std::string_view zipBytes, Store& store);
// The cells of an .ods content.xml, with the number styles of both parts.
void readOdsContent(const QByteArray& content, const QByteArray& stylesXml, Store& store);

// Deepest element nesting a part may have; real files stay far below.
constexpr int kMaxXmlDepth = 256;
// Walks the whole of an XML part: throws DamagedError when it is not
// well-formed (cut short, a bad character reference, ...) and LimitError
// when it nests deeper than kMaxXmlDepth.
void checkXml(const QByteArray& xml);

// Refuses a compound file whose directory holds entries no writer makes
// (a name longer than its field, an unknown type), before any library
// walks it; throws DamagedError.
void checkCompoundFile(const QByteArray& file);
// Walks every record of an .xls workbook stream: lengths within the stream
// and the format's bounds, cells of the fixed-size kinds whole and inside
// their sheet's declared range, sheet offsets at a sheet's start. Throws
// DamagedError; FreeXL trusts all of these.
void checkWorkbookRecords(const QByteArray& file);

// Bounded read of one entry of a zip file; empty on any failure.
QByteArray readZipEntry(const QString& path, const QString& entry, qint64 maxBytes);

}  // namespace office::sheetread
