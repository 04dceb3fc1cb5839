#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "data/schema.h"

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
// all sheets together.
qint64 writeEvent(data::Database& db, const QString& eventKey, office::Workbook& wb,
                const Progress& progress = {});

}  // namespace exchange
