#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/errors.h"
#include "data/schema.h"

struct sqlite3;
struct sqlite3_stmt;

// The database layer: one connection to the competition file, queries on one
// table at a time with bound values, rows read by field name (case ignored),
// rows changed with edit/update, added with add-new/update and deleted.
// Null is kept apart from an empty text; yes/no fields hold -1 / 0.
// Failures throw DbError, numbered as data/errors.h says.
namespace data {

// message() is for the user (the program's own text, never SQL); detail()
// holds what the engine said and the statement, for the log.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const QString& message, const QString& detail = QString());
  int code() const { return code_; }
  QString message() const { return message_; }
  QString detail() const { return detail_; }

 private:
  int code_;
  QString message_;
  QString detail_;
};

// The user's text for a failure of the engine with this result code: disk
// full, file in use, read-only, input/output and the other common causes.
QString engineErrorText(int rc);

// A WHERE condition with its bound values. The condition text is written in
// the code (or built from schema field names); values only ever travel as
// bound parameters ("?").
class Where {
 public:
  Where() = default;
  explicit Where(QString sql, QVariantList params = {});

  // field = value (text fields compare without regard to case; the
  // entry's name through its indexed fold)
  static Where eq(QAnyStringView field, const QVariant& value);
  static Where isNull(QAnyStringView field);
  // field = value OR field IS NULL
  static Where eqOrNull(QAnyStringView field, const QVariant& value);
  // The key field begins with `prefix`, taken literally (key fields only:
  // they compare exactly, so the range is exact and uses the index).
  static Where keyPrefix(QAnyStringView field, const QString& prefix);
  // The last character of the key field is `letter`.
  static Where kindIs(QAnyStringView field, QChar letter);

  Where operator&&(const Where& o) const;
  Where operator||(const Where& o) const;

  bool empty() const { return sql_.isEmpty(); }
  const QString& sql() const { return sql_; }
  const QVariantList& params() const { return params_; }

 private:
  QString sql_;
  QVariantList params_;
};

using FieldValues = std::vector<std::pair<QString, QVariant>>;

// Which fields of a table a query returned, by position.
class Columns;

class Row {
 public:
  Row() = default;

  Table table() const;
  int columnCount() const;
  QString columnName(int i) const;
  // Column of a field in this row, or -1 when the query did not select it.
  int column(QAnyStringView field) const;

  // Throws DbError when the field was not selected.
  const QVariant& value(QAnyStringView field) const;
  const QVariant& value(int column) const;
  bool isNull(QAnyStringView field) const { return value(field).isNull(); }
  // Null reads as "" / 0 / 0.0 / false.
  QString text(QAnyStringView field) const;
  qint64 integer(QAnyStringView field) const;
  double real(QAnyStringView field) const;
  bool yes(QAnyStringView field) const;
  QByteArray bytes(QAnyStringView field) const;
  // For passes over many rows: a field's column looked up once (column(),
  // Recordset::column()), then each row's value there, read as above.
  // Throws DbError for a column the query did not select.
  bool isNullAt(int column) const { return valueAt(column).isNull(); }
  QString textAt(int column) const;
  qint64 integerAt(int column) const;
  double realAt(int column) const;
  bool yesAt(int column) const;
  // The autonumber.
  qint64 id() const;

 private:
  friend class Cursor;
  friend class Recordset;
  friend class Database;
  const QVariant& valueAt(int column) const;
  // Only the non-null values are kept, in column order: most fields of a
  // row are Null, and a recordset may hold thousands of rows.
  struct Cell {
    int col;
    QVariant v;
  };
  std::shared_ptr<const Columns> cols_;
  std::vector<Cell> cells_;
};

class Database;

// A forward-only pass over the rows of one query. Fields are read straight
// from the current row; row() makes a copy that outlives the step.
class Cursor {
 public:
  Cursor(Cursor&&) noexcept;
  Cursor& operator=(Cursor&&) = delete;
  ~Cursor();
  // Moves to the next row; false when there is none.
  bool next();
  const Row& row() const;

  QVariant value(QAnyStringView field) const;
  bool isNull(QAnyStringView field) const;
  QString text(QAnyStringView field) const;
  qint64 integer(QAnyStringView field) const;
  double real(QAnyStringView field) const;
  bool yes(QAnyStringView field) const;
  qint64 id() const;
  // For passes over many rows: a field's column, looked up once (-1 when
  // the query did not select it), then each row's text at that column.
  int column(QAnyStringView field) const;
  QString textAt(int column) const;
  // The stored UTF-8 bytes of a text at that column, without a copy; valid
  // until the next step. Empty for Null and for values that are not text.
  // Read as text through decodeText (data/text.h), as textAt reads it.
  QByteArrayView bytesAt(int column) const;
  bool isNullAt(int column) const;

 private:
  friend class Database;
  Cursor(Database* db, sqlite3_stmt* stmt, QString sql, std::shared_ptr<const Columns> cols);
  int columnOf(QAnyStringView field) const;
  void checkColumn(int column) const;
  Database* db_;
  sqlite3_stmt* stmt_;
  QString sql_;
  std::shared_ptr<const Columns> cols_;
  bool onRow_ = false;
  mutable bool rowMade_ = false;
  mutable Row row_;
};

// The rows of one query, held in memory: moves in both directions, edits,
// adds and deletes rows. Changes go to the file at update()/remove(); rows
// another query changes meanwhile are not seen until the query is run again.
class Recordset {
 public:
  Recordset(Recordset&&) noexcept = default;
  Recordset& operator=(Recordset&&) noexcept = default;

  int recordCount() const { return int(rows_.size()); }
  bool empty() const { return rows_.empty(); }
  bool eof() const;
  bool bof() const;
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  int position() const { return pos_; }
  void setPosition(int p);

  // The current row; throws DbError at EOF/BOF or on a deleted row.
  const Row& row() const;
  const QVariant& value(QAnyStringView f) const { return row().value(f); }
  QString text(QAnyStringView f) const { return row().text(f); }
  qint64 integer(QAnyStringView f) const { return row().integer(f); }
  double real(QAnyStringView f) const { return row().real(f); }
  bool yes(QAnyStringView f) const { return row().yes(f); }
  bool isNull(QAnyStringView f) const { return row().isNull(f); }
  qint64 id() const { return row().id(); }

  // Starts changing the current row / a new row; set() the fields, then
  // update() saves and returns the row's autonumber. A new row is appended
  // to the recordset (moveLast() reaches it); the current row stays.
  void edit();
  void addNew();
  void set(QAnyStringView field, const QVariant& v);
  qint64 update();
  void cancelUpdate();
  bool editing() const { return mode_ != Mode::None; }
  // Deletes the current row; moveNext() then goes on with the row after it.
  void remove();

  std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
  std::vector<Row>::const_iterator end() const { return rows_.end(); }
  const Row& at(int i) const { return rows_[size_t(i)]; }
  // Column of a field in every row, or -1 when the query did not select it.
  int column(QAnyStringView field) const;

 private:
  friend class Database;
  enum class Mode { None, Edit, AddNew };
  Recordset(Database* db, Table t, std::shared_ptr<const Columns> cols);
  Database* db_ = nullptr;
  Table table_ = Table::EVENTS;
  std::shared_ptr<const Columns> cols_;
  std::vector<Row> rows_;
  int pos_ = 0;
  bool currentDeleted_ = false;
  Mode mode_ = Mode::None;
  FieldValues pending_;
};

class Database {
 public:
  // Opens an existing competition database. Throws DbError when the file is
  // missing, is not a database, or lacks one of the nine tables. ReadOnly:
  // every change then fails with the layer's "cannot be saved" error.
  // Opened for writing, what the layer derives from the rows is put right: a
  // missing index or trigger is made again and every folded name that is not
  // the fold of its name (rows another tool added or renamed, a file without
  // that column) is put right.
  // Folds::Later leaves the pass over the folded names to checkFolds(), for
  // a start that shows its first screen before it; a missing fold column,
  // index or trigger is still made at once.
  enum class Mode { ReadWrite, ReadOnly };
  enum class Folds { Now, Later };
  static std::unique_ptr<Database> open(const QString& path, Mode mode = Mode::ReadWrite,
                                        Folds folds = Folds::Now);
  // Puts right every folded name that is not the fold of its name.
  void checkFolds();
  // Creates a new file holding the empty schema (fails if it exists).
  static std::unique_ptr<Database> create(const QString& path);
  // An in-memory database with the schema.
  static std::unique_ptr<Database> createInMemory();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  QString path() const { return path_; }
  // True when changes cannot be saved (opened so, or the file refused writing).
  bool readOnly() const;

  // `fields` empty: every field of the table. The autonumber is always read.
  // `orderBy` is written in the code, e.g. "GIRL_START_N, GIRL_ID".
  Cursor cursor(Table t, const Where& w = Where(), const QString& orderBy = QString(),
                const QStringList& fields = QStringList());
  Recordset select(Table t, const Where& w = Where(), const QString& orderBy = QString(),
                   const QStringList& fields = QStringList());
  std::optional<Row> first(Table t, const Where& w = Where(), const QString& orderBy = QString(),
                           const QStringList& fields = QStringList());

  // Adds a row; returns its autonumber.
  qint64 insert(Table t, const FieldValues& values);
  // Changes the row with this autonumber; returns the number of rows changed.
  int update(Table t, qint64 id, const FieldValues& values);
  int updateWhere(Table t, const Where& w, const FieldValues& values);
  int remove(Table t, qint64 id);
  int removeWhere(Table t, const Where& w);

  qint64 count(Table t, const Where& w = Where());
  // How many distinct combinations of these fields the rows hold.
  qint64 countDistinct(Table t, const QStringList& fields, const Where& w = Where());
  // The distinct non-null values of one field, sorted.
  QVariantList distinct(Table t, QAnyStringView field, const Where& w = Where());
  // One aggregate, e.g. "MAX(GIRL_START_N)" (written in the code).
  QVariant scalar(Table t, const QString& expression, const Where& w = Where());

  // Transactions nest (inner ones are savepoints). Prefer Transaction.
  // A statement that fails inside a transaction fails the whole of it, even
  // when its caller carries on: from then on every change and every commit
  // throws that failure, until the outermost transaction is rolled back.
  void begin();
  void commit();
  void rollback();
  int transactionDepth() const { return depth_; }

  // Runs SQL text written in the code (schema creation, pragmas).
  void exec(const QString& sql);
  sqlite3* handle() const { return db_; }

 private:
  friend class Cursor;
  friend class Recordset;
  friend class StatementGuard;
  Database(sqlite3* db, QString path);
  sqlite3_stmt* prepare(const QString& sql);
  void release(const QString& sql, sqlite3_stmt* stmt);
  void bindAll(sqlite3_stmt* stmt, const QVariantList& params, int first = 1);
  [[noreturn]] void fail(int rc, const QString& what) const;
  void doom(const DbError& e) const;
  void refuseWhenDoomed() const;
  int runChange(const QString& sql, const QVariantList& params);
  // The condition on the autonumber of one row.
  static Where idIs(Table t, qint64 id);
  std::shared_ptr<const Columns> columnsFor(Table t, const QStringList& fields);
  QString selectSql(Table t, const Columns& c, const Where& w, const QString& orderBy) const;
  void readRow(sqlite3_stmt* stmt, Row& into) const;
  void checkField(Table t, const QString& field) const;
  void repairDerived(bool checkFolds);
  void settle();

  sqlite3* db_;
  QString path_;
  int depth_ = 0;
  // The first failure inside the open transaction.
  mutable std::optional<DbError> doomed_;
  struct StmtCache;
  std::unique_ptr<StmtCache> cache_;
  std::shared_ptr<const Columns> allColumns_[kTableCount];
};

// Runs a block of changes as one unit: rolled back unless commit() is called.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

// Binds a QVariant the way the layer stores values (bool as -1/0, dates as
// text). Exposed for the layer's own SQL functions and tests.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v);

// Registers the collation TEXTORDER (compareText), the function textfold()
// (foldText) with its check isfold(fold, text), like(), upper() and lower()
// that fold letter case in every alphabet, and TFOLD, which files of the
// earlier builds name in their schema.
void registerTextFunctions(sqlite3* db);

}  // namespace data
