#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

#include "data/schema.h"
#include "exchange/limits.h"

namespace data {
class Database;
}
namespace office {
class Sheet;
class Workbook;
}  // namespace office

// The exchange workbook: one event with every record that belongs to it,
// one sheet per table in the schema's order, the field names in row 1 in
// table order (the autonumber in column A), one record a row below, the
// event's logo as a picture at A1 of EVENTS. A sheet without records is
// wholly empty. Rows keep their source keys; re-keying is the reader's.
namespace exchange {

// The cell a stored value becomes, by its field's kind: text and keys stay
// text ("09", "=1+1"), numbers are numbers, yes/no booleans, a date-time a
// date number shown with a date-time format; Null and pictures no value.
struct CellOut {
  enum Kind { Empty, Text, Number, Boolean, DateTime } kind = Empty;
  QString text;
  double number = 0;
  bool boolean = false;
};
CellOut cellOf(data::FieldKind kind, const QVariant& stored);

// The characters a cell holds.
inline constexpr int kMaxCellText = 32767;
// Why `cell` cannot go into a workbook as it is (a number the workbook
// cannot hold, a text longer than a cell holds); empty when it can.
QString unwritableReason(const CellOut& cell);

// The export refused before any file was written: a value the workbook
// cannot hold (its table, sheet row, record and field are set), or an event
// larger than the import reads on this computer.
class ExportError : public std::runtime_error {
 public:
  explicit ExportError(const QString& message, const QString& table = QString(), int row = 0,
                       const QString& field = QString());
  // The whole message for the user.
  QString message() const { return message_; }
  QString table() const { return table_; }
  int row() const { return row_; }  // the row on its sheet
  QString field() const { return field_; }

 private:
  QString message_, table_, field_;
  int row_ = 0;
};

// Day number of the spreadsheet (days since 30.12.1899, the time of day as
// the fraction) and back.
double dateSerial(const QDateTime& dt);
QDateTime fromDateSerial(double serial);
// A date-time as the database layer stores it ("yyyy-MM-dd HH:mm:ss.zzz",
// also without milliseconds or time); nothing when it is no date-time.
std::optional<QDateTime> parseStoredDateTime(const QString& text);

inline constexpr const char* kDateTimeFormat = "dd.mm.yyyy hh:mm:ss";

// Reports per sheet (0 = EVENTS ... 8 = RESTABLE): its start with the number
// of units (records, or entries for RES and TEAMS), each unit done (from 1)
// with the time it took, and its end.
struct Progress {
  std::function<void(int sheet, qint64 units)> begin;
  std::function<void(int sheet, qint64 done, qint64 units, double seconds)> unit;
  std::function<void(int sheet, qint64 units)> end;
};

// Writes event `eventKey` into `wb` (a new workbook: its sheets become the
// nine). Only reads the database. Returns the number of records written,
// all sheets together. The workbook is set to save fast (deflate level 1).
// Throws ExportError when the workbook would be more than `limits` let the
// import read (before anything is written into `wb`) or a value cannot be
// written; `wb` is then of no use.
qint64 writeEvent(data::Database& db, const QString& eventKey, office::Workbook& wb,
                  const Progress& progress = {}, const Limits& limits = exchange::limits());

// The cells the workbook of event `eventKey` will have at most (see
// Limits::maxCells), from the rows the export selects.
qint64 workbookCells(data::Database& db, const QString& eventKey);

}  // namespace exchange
