#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "data/schema.h"
#include "exchange/format.h"
#include "exchange/limits.h"
#include "office/sheetreader.h"

namespace data {
class Database;
}

// Loading an exchange workbook as a new event. The workbook is checked first
// (sheet names, headers against the schema, key and parent columns, the one
// event row, unique old keys and their kind letters) and nothing is written
// unless it passes. Then every row gets a new autonumber and key, parent and
// full keys are rebuilt from the new keys level by level, and the values are
// read by their field's kind. All of it is one transaction: a failure leaves
// the database as it was.
namespace exchange {

struct LoadOptions {
  // Off: the entries' results and marks (girlResultFields) and RES stay out.
  bool results = true;
};

// Rows of one sheet not loaded because their parent row was not loaded
// (no such parent in the file, or one left out itself).
struct LeftOut {
  QString sheet;
  qint64 count = 0;
  std::vector<int> firstRows;  // sheet row numbers, the first few
};

struct LoadedEvent {
  QString key;                   // the new EVENT_KEY
  QString name;                  // EVENT_FULLNAME, or EVENT_NAME when that is empty
  std::vector<LeftOut> leftOut;  // by sheet in workbook order; empty when all came
};

// How many row numbers LeftOut keeps.
inline constexpr int kLeftOutRowsShown = 5;

class LoadError : public std::runtime_error {
 public:
  enum Kind {
    NotExchange,  // the check refused the workbook; nothing was written
    Failed,       // the load stopped and was rolled back
  };
  // A refusal, with its reason.
  LoadError(Kind kind, const QString& reason);
  // A failure of the load at a cell (row and column 0 when none).
  LoadError(int code, const QString& description, const QString& sheet, int row, int column,
            const QString& field, const QString& value);

  Kind kind() const { return kind_; }
  // The refusal's reason, or the failure's place and value.
  QString reason() const { return reason_; }
  // A failure's error number and description (3421 for a value its field
  // cannot take; the database layer's own otherwise).
  int code() const { return code_; }
  QString description() const { return description_; }
  QString sheet() const { return sheet_; }
  int row() const { return row_; }
  int column() const { return column_; }
  QString field() const { return field_; }
  QString value() const { return value_; }

 private:
  Kind kind_;
  QString reason_, description_, sheet_, field_, value_;
  int code_ = 0, row_ = 0, column_ = 0;
};

// The error number of a value its field cannot take.
inline constexpr int kErrConversion = 3421;

// The import's counterpart of data::freeNodeKey: <autonumber><letter>, the
// number counted up while that key is taken (57F taken gives 58F), never
// with a "0" in front.
QString importNodeKey(data::Database& db, data::Table t, qint64 autonumber, QChar letter);

// The GIRLS fields of results and marks, left out when results are not loaded.
const QStringList& girlResultFields();

// The first check of the workbook, on its sheet names alone (in workbook
// order): the eight obligatory sheets, named as their tables. Throws the
// refusal (LoadError::NotExchange). loadEvent makes it too; a window makes
// it first on the names read without the cells, so a workbook of another
// kind is refused before its cells are read.
void checkSheetNames(const QStringList& names);

// Loads the event of `reader` (an open exchange workbook) into `db`. Throws
// LoadError; the database is unchanged then. `progress` reports per sheet
// loaded (0 = EVENTS ... 8 = RESTABLE): units are records, and for FLOWS,
// SUBFLOWS, GIRLS, RES and TEAMS the parents loaded the level above. A
// sheet passed over (no records in JUDGES, RES, TEAMS or RESTABLE, RES
// without results, no ninth sheet) reports nothing.
LoadedEvent loadEvent(data::Database& db, const office::SheetReader& reader,
                      const LoadOptions& options = {}, const Progress& progress = {});

}  // namespace exchange
