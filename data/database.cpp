/*
 * Stores and reads the program's tables through one SQLite connection. SQL is built from the table
 * definitions and from Where conditions, whose values travel apart as bound parameters; prepared
 * statements are borrowed from a cache by exact text and handed back by a guard or a Cursor. Reads
 * give a Cursor, which steps a live statement, or a Recordset, which holds copies of the rows. Row
 * changes pass through runChange, and a failure inside a transaction blocks further ones until the
 * outermost level ends. Cursors, recordsets and transactions point to the Database, so it must
 * outlive them.
 */
#include "data/database.h"

#include <sqlite3.h>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <algorithm>

#include "data/fields.h"
#include "data/text.h"
#include "platform/numbers.h"

namespace data {

// ---------------------------------------------------------------- errors

DbError::DbError(int code, const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString()), code_(code), message_(message), detail_(detail) {}

// The low byte of an SQLite code is its primary code, the rest tells the variant. So 778, a failed
// write, becomes 778 & 255 = 10, SQLITE_IOERR, and variants share their primary code's text.
QString engineErrorText(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return QStringLiteral(
          "Недостаточно места на диске: изменения в файл базы данных не записаны");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral(
          "Файл базы данных занят другой программой: изменения не записаны. Закройте ее и "
          "повторите действие");
    case SQLITE_READONLY:
      return QStringLiteral(
          "Изменения не могут быть сохранены: файл базы данных открыт только для чтения");
    case SQLITE_IOERR:
      return QStringLiteral(
          "Ошибка чтения или записи файла базы данных: проверьте диск, на котором он лежит");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("Файл базы данных поврежден");
    case SQLITE_CANTOPEN: return QStringLiteral("Не удалось открыть файл базы данных");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("Нет доступа к файлу базы данных");
    case SQLITE_NOMEM: return QStringLiteral("Недостаточно памяти для работы с базой данных");
    case SQLITE_CONSTRAINT: return QStringLiteral("База данных отклонила изменение записи");
    default: return QStringLiteral("Не удалось выполнить действие с базой данных");
  }
}

namespace {

Q_LOGGING_CATEGORY(lcData, "tarvex.data")

// How long a statement waits for a file another connection holds.
constexpr int kChangeWaitMs = 5000;
constexpr int kOpenWaitMs = 2000;

// Puts quotes around the name but doesn't double a quote inside it, so names must come from the
// table definitions or have passed checkedName or checkField.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The user sees the program's text; what the engine said, and about which
// statement, goes to the log.
DbError engineError(int rc, const QString& engineText, const QString& sql) {
  const QString detail = engineText + QStringLiteral(" [") + sql + QLatin1Char(']');
  qCWarning(lcData).noquote() << "SQLite" << rc << detail;
  return DbError(rc, engineErrorText(rc), detail);
}

// isLetterOrNumber alone would accept Cyrillic and other letters too; the bound 0x80 limits names
// to ASCII letters, digits and the underscore. An empty name is refused.
bool isIdentifier(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_')) return false;
  return true;
}

// Checks the form of the name, not whether a table has it: a Where is built without knowing its
// table, so a well-formed but unknown field shows up when the statement is prepared.
QString checkedName(QAnyStringView field) {
  QString f = field.toString();
  if (!isIdentifier(f)) throw DbError(kErrNoField, QStringLiteral("Недопустимое имя поля: ") + f);
  return f;
}

// The kind is found from the field name alone, without a table, because Where has none to offer.
bool isTextField(QAnyStringView field) { return fieldKind(field) == FieldKind::Text; }

const QString& collated() {
  static const QString c = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
  return c;
}

// Field names are compared without regard to case, as SQLite compares column names.
bool isFoldedName(const QString& field) {
  return field.compare(QLatin1StringView(fld::GIRL_NAME), Qt::CaseInsensitive) == 0;
}

// A null stays null. In SQL "= NULL" is not true for any row, so a lookup by a null name finds
// nothing unless the caller also asks for IS NULL.
QVariant foldedValue(const QVariant& v) {
  return v.isNull() ? QVariant() : QVariant(foldText(v.toString()));
}

// The indexed fold narrows the rows; the name itself decides, so that a row
// another tool added without its fold is still found.
Where foldedNameIs(const QVariant& value, bool orNull) {
  // The SQL has two placeholders, the fold first and the name second, and the parameter list at
  // the end must keep that order. With orNull, a row that has neither name nor fold passes the
  // first half through "fold IS NULL" and the second through "name IS NULL".
  const QString name = quoted(QLatin1StringView(fld::GIRL_NAME));
  const QString fold = quoted(QLatin1String(kFoldedNameColumn));
  QString sql = QStringLiteral("(") + fold + QStringLiteral(" = ? OR ") + fold +
                QStringLiteral(" IS NULL) AND ");
  if (orNull)
    sql += QStringLiteral("(") + name + QStringLiteral(" = ?") + collated() +
           QStringLiteral(" OR ") + name + QStringLiteral(" IS NULL)");
  else
    sql += name + QStringLiteral(" = ?") + collated();
  return Where(QStringLiteral("(") + sql + QStringLiteral(")"), {foldedValue(value), value});
}

// An ORDER BY written in the code, with text fields of the table in the
// program's alphabetical order.
QString collatedOrder(const TableDef& d, const QString& orderBy) {
  // The split also cuts function calls apart. The piece "substr(NAME" of "substr(NAME, 1)" has a
  // "(" after its leading word, so it is left alone, and the join restores the comma.
  QStringList terms = orderBy.split(QLatin1Char(','));
  bool changed = false;
  for (QString& term : terms) {
    if (term.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive)) continue;
    const QString t = term.trimmed();
    qsizetype end = 0;
    QString name;
    if (t.startsWith(QLatin1Char('"'))) {
      end = t.indexOf(QLatin1Char('"'), 1) + 1;
      // Without a closing quote indexOf gives -1, so end is 0 and the term stays as written.
      if (end <= 0) continue;
      name = t.mid(1, end - 2);
    } else {
      while (end < t.size() && t[end].unicode() < 0x80 &&
             (t[end].isLetterOrNumber() || t[end] == u'_'))
        ++end;
      name = t.left(end);
    }
    if (name.isEmpty() || (end < t.size() && !t[end].isSpace())) continue;
    const int pos = d.indexOf(name);
    if (pos < 0 || d.field(pos).kind != FieldKind::Text) continue;
    // The collation has to stand between the field and its direction. For a text field in "NAME
    // DESC" end is 4, and the term becomes NAME, the COLLATE clause, then " DESC"; appended after
    // DESC it would be a syntax error.
    term = t.left(end) + collated() + t.mid(end);
    changed = true;
  }
  return changed ? terms.join(QLatin1Char(',')) : orderBy;
}

// A field in a select list: text fields collated, so that DISTINCT folds case.
QString selected(const QString& field) {
  return isTextField(field) ? quoted(field) + collated() : quoted(field);
}

}  // namespace

// ---------------------------------------------------------------- Where

Where::Where(QString sql, QVariantList params) : sql_(std::move(sql)), params_(std::move(params)) {}

// A null value matches no row here, since SQL's "=" is not true for NULL; isNull and eqOrNull are
// the ways to find empty fields.
Where Where::eq(QAnyStringView field, const QVariant& value) {
  const QString f = checkedName(field);
  if (isFoldedName(f)) return foldedNameIs(value, false);
  return Where(quoted(f) + QStringLiteral(" = ?") + (isTextField(f) ? collated() : QString()),
               {value});
}

Where Where::isNull(QAnyStringView field) {
  return Where(quoted(checkedName(field)) + QStringLiteral(" IS NULL"));
}

Where Where::eqOrNull(QAnyStringView field, const QVariant& value) {
  const QString name = checkedName(field);
  if (isFoldedName(name)) return foldedNameIs(value, true);
  const QString f = quoted(name);
  return Where(QStringLiteral("(") + f + QStringLiteral(" = ?") +
                   (isTextField(name) ? collated() : QString()) + QStringLiteral(" OR ") + f +
                   QStringLiteral(" IS NULL)"),
               {value});
}

// Turns a prefix into a range of at most two bounds. "A9" gives >= "A9" and < "A:", because ':'
// follows '9' in Unicode. An empty prefix accepts any value except NULL, in line with the range,
// which NULL doesn't satisfy either.
Where Where::keyPrefix(QAnyStringView field, const QString& prefix) {
  const QString f = quoted(checkedName(field));
  if (prefix.isEmpty()) return Where(f + QStringLiteral(" IS NOT NULL"));
  // Every text beginning with `prefix` lies in [prefix, upper): upper is the
  // prefix with its last character raised by one.
  QString upper = prefix;
  while (!upper.isEmpty() && upper.back().unicode() == 0xFFFF) upper.chop(1);
  // A prefix made up of U+FFFF alone has no character left to raise, so only the lower bound
  // remains.
  if (upper.isEmpty()) return Where(f + QStringLiteral(" >= ?"), {prefix});
  upper.back() = QChar(char16_t(upper.back().unicode() + 1));
  return Where(QStringLiteral("(") + f + QStringLiteral(" >= ? AND ") + f + QStringLiteral(" < ?)"),
               {prefix, upper});
}

// substr with -1 takes the last character of the field, so an empty or NULL field doesn't match.
Where Where::kindIs(QAnyStringView field, QChar letter) {
  return Where(QStringLiteral("substr(") + quoted(checkedName(field)) + QStringLiteral(", -1) = ?"),
               {QString(letter)});
}

// An empty condition means "no restriction", so the other side is returned as it is. The
// parentheses keep an OR within one side together: without them, A OR B joined with C would read
// as A OR (B AND C). Parameters are joined in the same order as the SQL, left side first, because
// placeholders are matched by position.
Where Where::operator&&(const Where& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return Where(
      QStringLiteral("(") + sql_ + QStringLiteral(") AND (") + o.sql_ + QStringLiteral(")"),
      params_ + o.params_);
}

Where Where::operator||(const Where& o) const {
  if (empty() || o.empty()) return Where();  // one side matches every row
  return Where(QStringLiteral("(") + sql_ + QStringLiteral(") OR (") + o.sql_ + QStringLiteral(")"),
               params_ + o.params_);
}

// ---------------------------------------------------------------- Columns, Row

class Columns {
 public:
  // Two maps between select columns and table fields, shared by the rows of one query. For a table
  // with ID, A, B, C at positions 0 to 3 and the requested fields C and A, fieldPos is {0, 3, 1}
  // and colOfField is {0, 2, -1, 1}.
  Table table;
  std::vector<int> fieldPos;    // column -> position in the table
  std::vector<int> colOfField;  // position in the table -> column, or -1
};

namespace {

// Row::value returns a reference, so an absent cell needs a null object that outlives the call.
const QVariant& nullVariant() {
  static const QVariant v;
  return v;
}

// Reals go through formatNumber, not QVariant's own conversion, so that text and numbers read back
// by the platform functions share one form.
QString variantText(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.metaType().id() == QMetaType::Double) return platform::formatNumber(v.toDouble());
  return v.toString();
}

// Handles the types columnValue produces. Reals and numeric text are rounded before the cast,
// which by itself would cut off the fraction. Text that is no number, a blob and NULL give 0, so
// the result alone doesn't tell an empty field from a stored zero.
qint64 variantInteger(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Double: return qint64(platform::roundHalfEven(v.toDouble()));
    case QMetaType::QString: {
      const auto d = platform::parseNumber(v.toString());
      return d ? qint64(platform::roundHalfEven(*d)) : 0;
    }
    default: return 0;
  }
}

double variantReal(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QString: return platform::toNumber(v.toString());
    default: return 0.0;
  }
}

// Any number other than zero counts as yes, including the -1 that bindValue writes for true. Text
// may be "true" in any case or a nonzero number; NULL and blobs count as no.
bool variantYes(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::LongLong: return v.toLongLong() != 0;
    case QMetaType::Double: return v.toDouble() != 0.0;
    case QMetaType::QString: {
      const QString t = v.toString().trimmed();
      if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      return platform::toNumber(t) != 0.0;
    }
    default: return false;
  }
}

// A column's text as stored text is read (decodeText).
QString columnText(sqlite3_stmt* stmt, int i) {
  // The text must be fetched before its length: sqlite3_column_text may convert the value to
  // UTF-8, and sqlite3_column_bytes then gives the length of that form. SQLite owns the memory and
  // may reuse it at the next step, so it is decoded into a QString at once.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  return decodeText(QByteArrayView(p, sqlite3_column_bytes(stmt, i)));
}

// The type comes from the stored value, not from the field's declared kind: SQLite lets cells of
// one column differ, so a numeric field may come back as text. It is asked before any conversion,
// after which SQLite no longer defines its answer.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: return QVariant(columnText(stmt, i));
    case SQLITE_BLOB: {
      const void* p = sqlite3_column_blob(stmt, i);
      return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt, i)));
    }
    default: return QVariant();
  }
}

// Tells two mistakes apart: a field the table has but the query didn't select, and a name the
// table doesn't know. Without columns the second message is used.
[[noreturn]] void throwNoField(const Columns* cols, QAnyStringView field) {
  const bool known = cols && tableDef(cols->table).has(field);
  throw DbError(kErrNoField, (known ? QStringLiteral("Поле не выбрано запросом: ")
                                    : QStringLiteral("Нет такого поля: ")) +
                                 field.toString());
}

// Gives -1 for an unknown field, for one not selected and for missing columns alike; callers that
// need the difference go on to throwNoField.
int columnIn(const Columns* cols, QAnyStringView field) {
  if (!cols) return -1;
  const int pos = tableDef(cols->table).indexOf(field);
  return pos < 0 ? -1 : cols->colOfField[size_t(pos)];
}

}  // namespace

// A default-made Row has no columns and answers EVENTS, so this is meaningful only for a row that
// came from a query.
Table Row::table() const { return cols_ ? cols_->table : Table::EVENTS; }

int Row::columnCount() const { return cols_ ? int(cols_->fieldPos.size()) : 0; }

QString Row::columnName(int i) const {
  return tableDef(cols_->table).fieldName(cols_->fieldPos[size_t(i)]);
}

int Row::column(QAnyStringView field) const { return columnIn(cols_.get(), field); }

// Cells are kept for non-NULL columns only, in rising column order, which the binary search
// depends on. With cells for columns 0, 2 and 5, asking for 3 lands on 5; the numbers differ, so
// the answer is null. A column outside the query gives null as well; valueAt is the checked form.
const QVariant& Row::value(int column) const {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                             [](const Cell& c, int col) { return c.col < col; });
  return (it != cells_.end() && it->col == column) ? it->v : nullVariant();
}

// An unselected field throws instead of giving null, so a missing field in the query isn't
// mistaken for an empty value. The reference may point into this row and ends with it.
const QVariant& Row::value(QAnyStringView field) const {
  const int c = column(field);
  if (c < 0) throwNoField(cols_.get(), field);
  return value(c);
}

QString Row::text(QAnyStringView field) const { return variantText(value(field)); }
qint64 Row::integer(QAnyStringView field) const { return variantInteger(value(field)); }
double Row::real(QAnyStringView field) const { return variantReal(value(field)); }
bool Row::yes(QAnyStringView field) const { return variantYes(value(field)); }

// Blobs come back unchanged, NULL as an empty array, and anything else as the UTF-8 of its text.
QByteArray Row::bytes(QAnyStringView field) const {
  const QVariant& v = value(field);
  if (v.isNull()) return QByteArray();
  if (v.metaType().id() == QMetaType::QByteArray) return v.toByteArray();
  return v.toString().toUtf8();
}

const QVariant& Row::valueAt(int column) const {
  if (column < 0 || column >= columnCount())
    throw DbError(kErrNoField, QStringLiteral("Поле не выбрано запросом"));
  return value(column);
}

QString Row::textAt(int column) const { return variantText(valueAt(column)); }
qint64 Row::integerAt(int column) const { return variantInteger(valueAt(column)); }
double Row::realAt(int column) const { return variantReal(valueAt(column)); }
bool Row::yesAt(int column) const { return variantYes(valueAt(column)); }

// Column 0 is the counter field, because columnsFor puts table position 0 first whatever fields
// were asked for.
qint64 Row::id() const { return value(0).toLongLong(); }

// ---------------------------------------------------------------- binding

void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
  // SQLite counts parameters from 1, and so does i. A null variant binds NULL whatever type it was
  // made with.
  if (v.isNull()) {
    sqlite3_bind_null(stmt, i);
    return;
  }
  switch (v.metaType().id()) {
    // True is stored as -1, not 1. The yes() methods accept any nonzero value, but a condition on
    // such a field has to compare with -1 or with "not 0".
    case QMetaType::Bool: sqlite3_bind_int(stmt, i, v.toBool() ? -1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: sqlite3_bind_int64(stmt, i, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt, i, v.toDouble()); return;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      // SQLITE_TRANSIENT makes SQLite take its own copy; the local array is gone when this
      // function returns, before the statement is stepped. The text branches need it for the same
      // reason.
      sqlite3_bind_blob64(stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QDateTime: {
      const QByteArray t =
          v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
      sqlite3_bind_text64(stmt, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      return;
    }
    // A date alone is written day first, a date with time year first: 2 March 2024 becomes
    // "02.03.2024" here but "2024-03-02 00:00:00.000" above. Only the year-first form sorts by
    // time when compared as text, and the two forms don't compare with each other.
    case QMetaType::QDate: {
      const QByteArray t = v.toDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
      sqlite3_bind_text64(stmt, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      return;
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text64(stmt, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      return;
    }
  }
}

// ---------------------------------------------------------------- Database

struct Database::StmtCache {
  // One SQL text may have several statements, because a cursor can be open while the same query is
  // started again. Statements in use are not in these lists.
  QHash<QString, std::vector<sqlite3_stmt*>> idle;
  // Counts idle statements over all texts, so that release can limit the total without walking the
  // lists.
  int idleCount = 0;
  // INSERT texts by table and field positions: a row of a few hundred
  // fields would otherwise spell them all out again for every row.
  QHash<QByteArray, QString> inserts;
  // UPDATE texts by table, field positions and condition.
  QHash<QString, QString> updates;
};

Database::Database(sqlite3* db, QString path)
    : db_(db), path_(std::move(path)), cache_(std::make_unique<StmtCache>()) {
  // Done before any statement is prepared: textfold, isfold and the program's collation are not
  // part of SQLite, and SQL naming them needs a connection that knows them.
  registerTextFunctions(db_);
  // A file another program holds is said to be in use after a shorter wait
  // than a change waits for it later (settle()).
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  // Calls then return primary codes, which the comparisons below use; where the variant matters,
  // open asks for it with sqlite3_extended_errcode.
  sqlite3_extended_result_codes(db_, 0);
}

// Called once a file has proved readable, or for a new one before its schema is written. A
// negative cache_size counts KiB, so -65536 allows 64 MiB. The result is ignored, since the cache
// affects speed and not content.
void Database::settle() {
  sqlite3_busy_timeout(db_, kChangeWaitMs);
  // A whole competition's entries should stay in memory between queries.
  sqlite3_exec(db_, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
}

// Order matters: an open transaction is rolled back first, then the idle statements are finalised,
// then the handle is closed. sqlite3_close_v2 tolerates a statement still held elsewhere, but a
// live Cursor would still hand it back to this object's cache.
Database::~Database() {
  if (depth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  for (auto& list : cache_->idle)
    for (sqlite3_stmt* s : list) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

// Opens an existing file in stages: the handle, a first read that shows whether the file is
// usable, the check for the program's tables, then repair of derived data. A failure in the first
// three throws with its own message, a failed repair doesn't.
std::unique_ptr<Database> Database::open(const QString& path, Mode mode, Folds folds) {
  const QFileInfo fi(path);
  if (!fi.isFile())
    throw DbError(kErrNoFile, QStringLiteral("Файл базы данных \"%1\" не найден").arg(path));
  sqlite3* h = nullptr;
  const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(QFile::encodeName(fi.absoluteFilePath()).constData(), &h,
                                 flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails. Its message must be copied before the
    // close, and the close is still needed; a null handle is accepted by it.
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
    sqlite3_close_v2(h);
    throw DbError(rc,
                  QStringLiteral("Не удалось открыть файл базы данных \"%1\": %2")
                      .arg(path, engineErrorText(rc)),
                  msg);
  }
  std::unique_ptr<Database> db(new Database(h, fi.absoluteFilePath()));

  // sqlite3_open_v2 hardly touches the file, so a lock, a damaged header or a foreign format shows
  // only at this first query. The Database already owns the handle, so each throw below closes it.
  QStringList present;
  sqlite3_stmt* st = nullptr;
  int r = sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st,
                             nullptr);
  if (r == SQLITE_OK) {
    while ((r = sqlite3_step(st)) == SQLITE_ROW) present << columnText(st, 0);
  }
  // Finalising a null statement does nothing, so a failed prepare takes the same way out. The
  // tests that follow go from the special cases to the general one, and r is SQLITE_DONE only when
  // the whole list was read.
  sqlite3_finalize(st);
  // A journal left by a crash that a read-only file or folder keeps SQLite
  // from undoing: the file is sound, but cannot be read until it is.
  if (r != SQLITE_DONE && sqlite3_extended_errcode(h) == SQLITE_READONLY_ROLLBACK)
    throw DbError(kErrNotDatabase,
                  QStringLiteral("Файл базы данных \"%1\" не был закрыт после сбоя, а восстановить "
                                 "его нельзя: файл или папка доступны только для чтения")
                      .arg(path));
  // Held by another program's transaction: sound, only in use for now.
  if (r != SQLITE_DONE && isInUse(r & 0xff))
    throw DbError(
        kErrBusy,
        QStringLiteral("Файл базы данных \"%1\" используется другой программой").arg(path));
  if (r != SQLITE_DONE && (r & 0xff) != SQLITE_NOTADB && (r & 0xff) != SQLITE_CORRUPT)
    throw DbError(r, QStringLiteral("Не удалось прочитать файл базы данных \"%1\": %2")
                         .arg(path, engineErrorText(r)));
  if (r != SQLITE_DONE)
    throw DbError(kErrNotDatabase,
                  QStringLiteral("Файл \"%1\" поврежден или не является базой данных").arg(path));
  // Each table the program knows must be there; names are compared without case, as SQLite does. A
  // file lacking one is refused here, before a later query could fail on it.
  for (Table t : kAllTables)
    if (!present.contains(tableName(t), Qt::CaseInsensitive))
      throw DbError(kErrNoTable,
                    QStringLiteral("В базе данных \"%1\" нет таблицы %2").arg(path, tableName(t)));
  // Comes before the repair, so that the repair waits up to the longer limit of 5 seconds for a
  // lock instead of 2.
  db->settle();
  db->repairDerived(folds == Folds::Now);
  return db;
}

// Makes up for the comparison of folds with names that open skips unless it is given Folds::Now.
void Database::checkFolds() { repairDerived(true); }

// Brings back what can be computed from the rest of the file: the fold column of GIRLS, schema
// objects that are missing, and folds that don't fit their names. A read-only connection is left
// alone. The checks read first, so a file in order never takes a write lock here.
void Database::repairDerived(bool checkFolds) {
  if (sqlite3_db_readonly(db_, "main") == 1) return;
  auto strings = [&](const char* sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out << columnText(st, 0);
    sqlite3_finalize(st);
    return out;
  };
  const QString fold = quoted(QLatin1String(kFoldedNameColumn));
  const bool hasFold = strings("SELECT name FROM pragma_table_info('GIRLS')")
                           .contains(QLatin1String(kFoldedNameColumn), Qt::CaseInsensitive);
  const QStringList present = strings("SELECT name FROM sqlite_master");
  std::vector<SchemaObject> missing;
  for (const SchemaObject& o : schemaObjects())
    if (!present.contains(o.name, Qt::CaseInsensitive)) missing.push_back(o);
  // The layer writes the fold with the name; a fold that is not the fold of
  // its name (missing, empty, or left by a rename made without the trigger)
  // comes from another tool. One pass over the fold's index, which holds
  // the name as well.
  const QString stale = QStringLiteral("NOT isfold(") + fold + QStringLiteral(", \"GIRL_NAME\")");
  // A new fold column is empty, so it is always filled. Otherwise the query looks for a single
  // stale row, LIMIT 1 ending it at the first. The tests run from left to right, and the query,
  // which names the fold column, is not built when that column is absent.
  const bool refold =
      !hasFold || (checkFolds && !strings(QStringLiteral("SELECT 1 FROM \"GIRLS\" WHERE %1 LIMIT 1")
                                              .arg(stale)
                                              .toUtf8()
                                              .constData())
                                      .isEmpty());
  if (hasFold && missing.empty() && !refold) return;
  // A file that cannot be changed now (locked by another program) still
  // opens: a missing index only slows queries, and a name without its fold
  // is still found.
  try {
    // The repair is applied whole or not at all. The column is added first, since the objects and
    // the update may refer to it. When a step throws, tx is destroyed and rolls back before the
    // catch block is entered.
    Transaction tx(*this);
    if (!hasFold)
      exec(QStringLiteral("ALTER TABLE \"GIRLS\" ADD COLUMN ") + fold + QStringLiteral(" TEXT"));
    for (const SchemaObject& o : missing) exec(o.sql);
    // The WHERE limits writing to rows whose fold is wrong, leaving the others untouched.
    if (refold)
      exec(QStringLiteral("UPDATE \"GIRLS\" SET ") + fold +
           QStringLiteral(" = textfold(\"GIRL_NAME\") WHERE ") + stale);
    tx.commit();
  } catch (const DbError&) {
    // As said above: the file opens without the repair.
  }
}

// Refuses an existing path, since SQLite would otherwise open that file and the schema would be
// written into it. The schema goes in as one transaction; if a statement throws, tx rolls back
// before db closes, because locals are destroyed in reverse order.
std::unique_ptr<Database> Database::create(const QString& path) {
  if (QFileInfo::exists(path))
    throw DbError(kErrUsage, QStringLiteral("Файл \"%1\" уже существует").arg(path));
  sqlite3* h = nullptr;
  const int rc =
      sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(h);
    throw DbError(rc, QStringLiteral("Не удалось создать файл \"%1\"").arg(path));
  }
  std::unique_ptr<Database> db(new Database(h, QFileInfo(path).absoluteFilePath()));
  db->settle();
  Transaction tx(*db);
  for (const QString& sql : schemaSql()) db->exec(sql);
  tx.commit();
  return db;
}

// The data lives inside this connection and is gone when it closes; opening ":memory:" again gives
// another, empty database.
std::unique_ptr<Database> Database::createInMemory() {
  sqlite3* h = nullptr;
  sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  std::unique_ptr<Database> db(new Database(h, QStringLiteral(":memory:")));
  db->settle();
  Transaction tx(*db);
  for (const QString& sql : schemaSql()) db->exec(sql);
  tx.commit();
  return db;
}

// Asks the engine instead of remembering the open mode: SQLite opens a write-protected file for
// reading even when writing was requested.
bool Database::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

// Takes the connection's last message, so no other SQLite call that could replace it may come
// between the failure and this one. It marks the open transaction as failed and always throws, so
// callers need no return after it.
void Database::fail(int rc, const QString& what) const {
  const DbError e = engineError(rc, QString::fromUtf8(sqlite3_errmsg(db_)), what);
  doom(e);
  throw e;
}

// Keeps the first error, the cause, and not the later ones that follow from it. Outside a
// transaction nothing is marked, because a failed statement there leaves no unit half done.
void Database::doom(const DbError& e) const {
  if (depth_ > 0 && !doomed_) doomed_ = e;
}

// Repeats the first error, so a caller that swallowed it meets it again at the next change, nested
// begin or commit.
void Database::refuseWhenDoomed() const {
  if (doomed_) throw *doomed_;
}

// For statements without parameters or rows: schema, BEGIN, COMMIT and the like. It doesn't check
// for a failed transaction, because rollback to a savepoint has to run in just that state. SQLite
// allocates the message, which sqlite3_free must release before the throw.
void Database::exec(const QString& sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const DbError e = engineError(rc, err ? QString::fromUtf8(err) : QString(), sql);
    sqlite3_free(err);
    doom(e);
    throw e;
  }
}

// Hands a prepared statement back to the cache however the scope is left.
class StatementGuard {
 public:
  StatementGuard(Database* db, const QString& sql, sqlite3_stmt* st)
      : db_(db), sql_(sql), st_(st) {}
  ~StatementGuard() {
    if (st_) db_->release(sql_, st_);
  }
  StatementGuard(const StatementGuard&) = delete;
  StatementGuard& operator=(const StatementGuard&) = delete;
  // The statement now belongs to the caller (a cursor).
  void dismiss() { st_ = nullptr; }

 private:
  Database* db_;
  // A reference, not a copy: the text must be a named string that outlives the guard, which reads
  // it again when it releases the statement.
  const QString& sql_;
  sqlite3_stmt* st_;
};

// Takes an idle statement out of the cache, or prepares a new one, so that no two users share one.
// The caller must give it back through release with the same text, or its next user would get a
// statement for other SQL. The list found may be empty when its statements are all in use.
sqlite3_stmt* Database::prepare(const QString& sql) {
  auto it = cache_->idle.find(sql);
  if (it != cache_->idle.end() && !it->empty()) {
    sqlite3_stmt* s = it->back();
    it->pop_back();
    --cache_->idleCount;
    return s;
  }
  sqlite3_stmt* s = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()),
                                    SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) fail(rc, sql);
  return s;
}

// The reset ends the statement's read and with it the lock it may hold; clearing the bindings lets
// go of copied texts and blobs. Beyond 256 idle statements one is finalised instead of kept, so
// varied conditions can't make the cache grow without limit.
void Database::release(const QString& sql, sqlite3_stmt* stmt) {
  if (!stmt) return;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (cache_->idleCount >= 256) {
    sqlite3_finalize(stmt);
    return;
  }
  cache_->idle[sql].push_back(stmt);
  ++cache_->idleCount;
}

// `first` is the number of the first placeholder to fill, counted from 1. With first = 3 and three
// values the statement must have 3 - 1 + 3 = 5 placeholders. Without the check SQLite would treat
// an unbound one as NULL, and the query would quietly find nothing.
void Database::bindAll(sqlite3_stmt* stmt, const QVariantList& params, int first) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != first - 1 + int(params.size()))
    throw DbError(kErrUsage, QStringLiteral("Число параметров запроса не совпадает: %1 вместо %2")
                                 .arg(params.size())
                                 .arg(expected - first + 1));
  for (int i = 0; i < params.size(); ++i) bindValue(stmt, first + i, params[i]);
}

void Database::checkField(Table t, const QString& field) const {
  if (!tableDef(t).has(field))
    throw DbError(kErrNoField, QStringLiteral("Нет поля %1 в таблице %2").arg(field, tableName(t)));
}

// Position 0 always becomes column 0, which Row::id and Cursor::id rely on. An empty list means
// the whole table; that map is built once per table and shared afterwards, while a chosen list
// gets a new one each time.
std::shared_ptr<const Columns> Database::columnsFor(Table t, const QStringList& fields) {
  const TableDef& d = tableDef(t);
  auto& cached = allColumns_[int(t)];
  if (fields.isEmpty() && cached) return cached;
  auto c = std::make_shared<Columns>();
  c->table = t;
  c->colOfField.assign(size_t(d.fieldCount()), -1);
  auto addPos = [&](int pos) {
    // A field named twice, or the counter named by the caller, is selected once and keeps its
    // first column.
    if (c->colOfField[size_t(pos)] >= 0) return;
    c->colOfField[size_t(pos)] = int(c->fieldPos.size());
    c->fieldPos.push_back(pos);
  };
  addPos(0);
  if (fields.isEmpty()) {
    for (int i = 1; i < d.fieldCount(); ++i) addPos(i);
    cached = c;
  } else {
    for (const QString& f : fields) {
      const int pos = d.indexOf(f);
      if (pos < 0) checkField(t, f);
      addPos(pos);
    }
  }
  return c;
}

// Column order follows c.fieldPos, so a statement and its Columns must stay paired. orderBy goes
// into the SQL as text and isn't bound, so it has to be written in code.
QString Database::selectSql(Table t, const Columns& c, const Where& w,
                            const QString& orderBy) const {
  const TableDef& d = tableDef(t);
  QString sql = QStringLiteral("SELECT ");
  for (size_t i = 0; i < c.fieldPos.size(); ++i) {
    if (i) sql += QLatin1Char(',');
    sql += quoted(d.fieldName(c.fieldPos[i]));
  }
  sql += QStringLiteral(" FROM ") + quoted(d.qname());
  if (!w.empty()) sql += QStringLiteral(" WHERE ") + w.sql();
  if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + collatedOrder(d, orderBy);
  return sql;
}

// Walks the columns upwards, which gives the cells the order Row::value searches by. NULL is left
// out: a row with 300 columns and 12 values stores 12 cells.
void Database::readRow(sqlite3_stmt* stmt, Row& into) const {
  into.cells_.clear();
  const int n = into.columnCount();
  for (int i = 0; i < n; ++i)
    if (sqlite3_column_type(stmt, i) != SQLITE_NULL)
      into.cells_.push_back({i, columnValue(stmt, i)});
}

// The guard covers the gap between prepare and the Cursor taking over: if bindAll throws, the
// statement still returns to the cache. After dismiss the guard no longer reads sql, so the text
// can be moved into the Cursor.
Cursor Database::cursor(Table t, const Where& w, const QString& orderBy,
                        const QStringList& fields) {
  auto cols = columnsFor(t, fields);
  QString sql = selectSql(t, *cols, w, orderBy);
  sqlite3_stmt* st = prepare(sql);
  StatementGuard guard(this, sql, st);
  bindAll(st, w.params());
  guard.dismiss();
  return Cursor(this, st, std::move(sql), std::move(cols));
}

// Reads the result to its end before returning, so the statement is back in the cache and the rows
// can be changed while the caller walks them. A failure midway throws; no partial list is
// returned.
Recordset Database::select(Table t, const Where& w, const QString& orderBy,
                           const QStringList& fields) {
  Cursor c = cursor(t, w, orderBy, fields);
  Recordset rs(this, t, c.cols_);
  while (c.next()) {
    Row r;
    r.cols_ = rs.cols_;
    readRow(c.stmt_, r);
    rs.rows_.push_back(std::move(r));
  }
  return rs;
}

// Reads one step and copies the row out; the Cursor's destructor then resets the statement. No
// LIMIT is added, so with several matches orderBy decides which comes first.
std::optional<Row> Database::first(Table t, const Where& w, const QString& orderBy,
                                   const QStringList& fields) {
  Cursor c = cursor(t, w, orderBy, fields);
  if (!c.next()) return std::nullopt;
  return c.row();
}

int Database::runChange(const QString& sql, const QVariantList& params) {
  // After a failed step nothing more is written: the engine may already have
  // ended the transaction, and a change now would be stored on its own.
  refuseWhenDoomed();
  // A change yields no rows, so any result other than SQLITE_DONE is an error. The count returned
  // covers rows changed by the statement itself, not by triggers it set off.
  sqlite3_stmt* st = prepare(sql);
  StatementGuard guard(this, sql, st);
  bindAll(st, params);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) fail(rc, sql);
  return sqlite3_changes(db_);
}

qint64 Database::insert(Table t, const FieldValues& values) {
  const TableDef& d = tableDef(t);
  // The cache key: two bytes, low one first, for the table and then for each field position in the
  // given order. Table 2 with fields 5 and 300 gives 02 00 05 00 2C 01. Order is part of the key
  // because the placeholders follow it, so the same fields in another order have a text of their
  // own.
  QByteArray shape;
  shape.reserve(qsizetype(values.size() + 1) * 2);
  auto put = [&shape](int n) {
    shape.append(char(n & 0xff));
    shape.append(char(n >> 8));
  };
  put(int(t));
  // GIRL_NAME brings its fold along.
  const int nameCol = t == Table::GIRLS ? d.indexOf(fld::GIRL_NAME) : -1;
  QVariantList params;
  params.reserve(qsizetype(values.size()) + 1);
  for (const auto& [f, v] : values) {
    const int pos = d.indexOf(f);
    if (pos < 0) checkField(t, f);
    if (pos == 0)
      throw DbError(kErrUsage, QStringLiteral("Поле счетчика %1 не записывается").arg(f));
    put(pos);
    params << v;
    // The fold's value directly follows the name's, just as the text built below puts the fold's
    // placeholder right after that of the name.
    if (pos == nameCol) params << foldedValue(v);
  }
  if (cache_->inserts.size() >= 64 && !cache_->inserts.contains(shape)) cache_->inserts.clear();
  QString& sql = cache_->inserts[shape];
  if (sql.isEmpty()) {
    sql = QStringLiteral("INSERT INTO ") + quoted(d.qname());
    // SQLite has no form with empty parentheses for a row made of defaults alone.
    if (values.empty()) {
      sql += QStringLiteral(" DEFAULT VALUES");
    } else {
      QString names, marks;
      for (qsizetype i = 2; i < shape.size(); i += 2) {
        // Reverses put(): 2C 01 gives 0x2C | 0x01 << 8 = 300. The casts to uchar matter, because
        // char may be signed and a byte of 0x80 or more would then become negative. The loop
        // starts at 2 to step over the table's number.
        const int pos = int(uchar(shape[i])) | (int(uchar(shape[i + 1])) << 8);
        if (!names.isEmpty()) {
          names += QLatin1Char(',');
          marks += QLatin1Char(',');
        }
        names += quoted(d.fieldName(pos));
        marks += QLatin1Char('?');
        if (pos == nameCol) {
          names += QStringLiteral(",") + quoted(QLatin1String(kFoldedNameColumn));
          marks += QStringLiteral(",?");
        }
      }
      sql += QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    }
  }
  runChange(sql, params);
  return sqlite3_last_insert_rowid(db_);
}

// An empty value list changes nothing and returns 0, as a SET without fields isn't valid SQL. An
// empty condition, on the other hand, updates every row of the table. Field positions are written
// into the key and read back from it when the text must be built.
int Database::updateWhere(Table t, const Where& w, const FieldValues& values) {
  if (values.empty()) return 0;
  const TableDef& d = tableDef(t);
  // GIRL_NAME brings its fold along.
  const int nameCol = t == Table::GIRLS ? d.indexOf(fld::GIRL_NAME) : -1;
  // The statement's shape (table, field positions, condition) names its SQL:
  // a save repeats the same few updates, and spelling out their names again
  // cost more than running them.
  QString shape;
  shape.reserve(qsizetype(values.size()) + 2 + w.sql().size());
  shape += QChar(char16_t(int(t) + 1));
  QVariantList params;
  params.reserve(qsizetype(values.size()) + 1 + w.params().size());
  for (const auto& [f, v] : values) {
    const int pos = d.indexOf(f);
    if (pos < 0) checkField(t, f);
    if (pos == 0)
      throw DbError(kErrUsage, QStringLiteral("Поле счетчика %1 не записывается").arg(f));
    shape += QChar(char16_t(pos));
    params << v;
    if (pos == nameCol) params << foldedValue(v);
  }
  // Ends the list of positions. No position in it is 0, since the counter field was refused above,
  // so the first zero is always this mark, and characters of the condition can't be taken for
  // fields. Table 3 with fields 5 and 7 gives 4, 5, 7, 0 and then the condition's SQL.
  shape += QChar(u'\0');
  shape += w.sql();
  if (cache_->updates.size() >= 64 && !cache_->updates.contains(shape)) cache_->updates.clear();
  QString& sql = cache_->updates[shape];
  if (sql.isEmpty()) {
    sql = QStringLiteral("UPDATE ") + quoted(d.qname()) + QStringLiteral(" SET ");
    for (qsizetype i = 1; i <= qsizetype(values.size()); ++i) {
      const int pos = shape[i].unicode();
      if (i > 1) sql += QLatin1Char(',');
      sql += quoted(d.fieldName(pos)) + QStringLiteral(" = ?");
      if (pos == nameCol)
        sql +=
            QStringLiteral(",") + quoted(QLatin1String(kFoldedNameColumn)) + QStringLiteral(" = ?");
    }
    if (!w.empty()) sql += QStringLiteral(" WHERE ") + w.sql();
  }
  // The condition's values come last, as WHERE stands after SET in the text.
  params += w.params();
  // A copy: a later update may clear the cache while this one runs.
  return runChange(QString(sql), params);
}

int Database::update(Table t, qint64 id, const FieldValues& values) {
  return updateWhere(t, idIs(t, id), values);
}

// An empty condition deletes every row of the table; pass one unless that is meant.
int Database::removeWhere(Table t, const Where& w) {
  QString sql = QStringLiteral("DELETE FROM ") + quoted(tableName(t));
  if (!w.empty()) sql += QStringLiteral(" WHERE ") + w.sql();
  return runChange(sql, w.params());
}

int Database::remove(Table t, qint64 id) { return removeWhere(t, idIs(t, id)); }

Where Database::idIs(Table t, qint64 id) {
  // Built once per table: every update and delete of one row names it.
  static const auto conditions = [] {
    // The 0 given to Where::eq serves only to obtain the text; the real id is supplied as the
    // parameter below. Table values index the array, so they have to run from 0 to kTableCount -
    // 1.
    std::array<QString, kTableCount> c;
    for (Table x : kAllTables) c[size_t(x)] = Where::eq(tableDef(x).fieldName(0), 0).sql();
    return c;
  }();
  return Where(conditions[size_t(t)], {id});
}

// Returns the first column of the first row, and a null variant both when there is no row and when
// the value is NULL, as with MAX over nothing. The expression goes into the SQL as written and no
// field in it is checked, so it must come from code.
QVariant Database::scalar(Table t, const QString& expression, const Where& w) {
  QString sql =
      QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM ") + quoted(tableName(t));
  if (!w.empty()) sql += QStringLiteral(" WHERE ") + w.sql();
  sqlite3_stmt* st = prepare(sql);
  QVariant out;
  StatementGuard guard(this, sql, st);
  bindAll(st, w.params());
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW)
    out = columnValue(st, 0);
  else if (rc != SQLITE_DONE)
    fail(rc, sql);
  return out;
}

qint64 Database::count(Table t, const Where& w) {
  return scalar(t, QStringLiteral("COUNT(*)"), w).toLongLong();
}

// Counts over a subquery because SQLite's COUNT(DISTINCT ...) takes a single expression. NULL
// counts as a value of its own here. At least one field is needed, or the SELECT has no columns.
qint64 Database::countDistinct(Table t, const QStringList& fields, const Where& w) {
  QString list;
  for (const QString& f : fields) {
    checkField(t, f);
    if (!list.isEmpty()) list += QLatin1Char(',');
    list += selected(f);
  }
  QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ") + list +
                QStringLiteral(" FROM ") + quoted(tableName(t));
  if (!w.empty()) sql += QStringLiteral(" WHERE ") + w.sql();
  sql += QLatin1Char(')');
  sqlite3_stmt* st = prepare(sql);
  qint64 n = 0;
  StatementGuard guard(this, sql, st);
  bindAll(st, w.params());
  const int rc = sqlite3_step(st);
  // COUNT gives exactly one row even for an empty table, so anything else is a failure.
  if (rc != SQLITE_ROW) fail(rc, sql);
  n = sqlite3_column_int64(st, 0);
  return n;
}

// Leaves NULL out, unlike countDistinct. ORDER BY 1 sorts by the selected expression together with
// its collation, so text comes in the program's alphabetical order.
QVariantList Database::distinct(Table t, QAnyStringView field, const Where& w) {
  const QString f = field.toString();
  checkField(t, f);
  const Where all = Where(quoted(f) + QStringLiteral(" IS NOT NULL")) && w;
  const QString sql = QStringLiteral("SELECT DISTINCT ") + selected(f) + QStringLiteral(" FROM ") +
                      quoted(tableName(t)) + QStringLiteral(" WHERE ") + all.sql() +
                      QStringLiteral(" ORDER BY 1");
  sqlite3_stmt* st = prepare(sql);
  QVariantList out;
  StatementGuard guard(this, sql, st);
  bindAll(st, all.params());
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) out << columnValue(st, 0);
  if (rc != SQLITE_DONE) fail(rc, sql);
  return out;
}

// The outermost level is a real transaction and inner ones are savepoints named by depth: the
// second level makes tx1, the third tx2. IMMEDIATE takes the write lock now, so a busy file is
// reported before any work is done and not halfway through.
void Database::begin() {
  if (depth_ == 0) {
    doomed_.reset();
    exec(QStringLiteral("BEGIN IMMEDIATE"));
  } else {
    refuseWhenDoomed();
    exec(QStringLiteral("SAVEPOINT tx%1").arg(depth_));
  }
  // Raised after the statement has succeeded, so a begin that throws leaves the depth as it was.
  ++depth_;
}

void Database::commit() {
  if (depth_ == 0) throw DbError(kErrUsage, QStringLiteral("Нет открытой транзакции"));
  // A step inside failed: the unit is not done, whatever its caller made of
  // that step. The caller's Transaction rolls it back.
  refuseWhenDoomed();
  // At depth 2 this releases tx1, the name begin used when the depth was 1. The depth drops only
  // afterwards: if COMMIT throws, the transaction still counts as open and its owner can roll it
  // back.
  if (depth_ == 1)
    exec(QStringLiteral("COMMIT"));
  else
    exec(QStringLiteral("RELEASE tx%1").arg(depth_ - 1));
  --depth_;
}

// Lowers the depth first, so the number matches the savepoint's name and stays right even if a
// statement below throws. An inner rollback keeps the failure mark: the outer unit has lost a
// part, and its commit is refused until the outermost rollback clears the mark.
void Database::rollback() {
  if (depth_ == 0) throw DbError(kErrUsage, QStringLiteral("Нет открытой транзакции"));
  --depth_;
  if (depth_ == 0) {
    doomed_.reset();
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) exec(QStringLiteral("ROLLBACK"));
  } else {
    // ROLLBACK TO undoes the changes but leaves the savepoint in place; the RELEASE after it
    // removes the savepoint, so the next level at this depth starts afresh.
    exec(QStringLiteral("ROLLBACK TO tx%1").arg(depth_));
    exec(QStringLiteral("RELEASE tx%1").arg(depth_));
  }
}

// ---------------------------------------------------------------- Cursor

Cursor::Cursor(Database* db, sqlite3_stmt* stmt, QString sql, std::shared_ptr<const Columns> cols)
    : db_(db), stmt_(stmt), sql_(std::move(sql)), cols_(std::move(cols)) {
  row_.cols_ = cols_;
}

// The statement must have one owner. Clearing it in the source keeps the source's destructor from
// releasing it a second time.
Cursor::Cursor(Cursor&& o) noexcept
    : db_(o.db_),
      stmt_(o.stmt_),
      sql_(std::move(o.sql_)),
      cols_(std::move(o.cols_)),
      onRow_(o.onRow_),
      rowMade_(o.rowMade_),
      row_(std::move(o.row_)) {
  o.stmt_ = nullptr;
  o.onRow_ = false;
}

Cursor::~Cursor() {
  if (stmt_) db_->release(sql_, stmt_);
}

// Moves to the next row and discards the one built for the last. At the end, or on an error, the
// statement goes back to the cache at once, not when the cursor dies, and later calls simply
// return false.
bool Cursor::next() {
  onRow_ = false;
  rowMade_ = false;
  if (!stmt_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    onRow_ = true;
    return true;
  }
  db_->release(sql_, stmt_);
  // Cleared before fail can throw, or the destructor would release the same statement again.
  stmt_ = nullptr;
  if (rc != SQLITE_DONE) db_->fail(rc, sql_);
  return false;
}

// The Row is built on first request for each position, so loops using the column calls never pay
// for it. The next row() after a step refills the same object; copy it to keep it longer.
const Row& Cursor::row() const {
  if (!onRow_) throw DbError(kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  if (!rowMade_) {
    db_->readRow(stmt_, row_);
    rowMade_ = true;
  }
  return row_;
}

// Throws off a row or for a field not selected, whereas column() answers -1 and may be called
// before the first next(). A loop can look its columns up once that way and then use textAt.
int Cursor::columnOf(QAnyStringView field) const {
  if (!onRow_) throw DbError(kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  const int c = columnIn(cols_.get(), field);
  if (c < 0) throwNoField(cols_.get(), field);
  return c;
}

int Cursor::column(QAnyStringView field) const { return columnIn(cols_.get(), field); }

// SQLite's column functions are defined only while the statement stands on a row, hence the check
// of onRow_ before the range.
void Cursor::checkColumn(int column) const {
  if (!onRow_) throw DbError(kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  if (column < 0 || !cols_ || column >= int(cols_->fieldPos.size()))
    throw DbError(kErrNoField, QStringLiteral("Поле не выбрано запросом"));
}

QString Cursor::textAt(int column) const {
  checkColumn(column);
  // Text straight from the statement, without a variant in between.
  if (sqlite3_column_type(stmt_, column) == SQLITE_TEXT) return columnText(stmt_, column);
  return variantText(columnValue(stmt_, column));
}

// The view points into SQLite's memory and holds until the cursor moves or ends. It gives the
// stored bytes without decodeText; a value that isn't text gives an empty view, the same as empty
// text does.
QByteArrayView Cursor::bytesAt(int column) const {
  checkColumn(column);
  if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return QByteArrayView();
  return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                        sqlite3_column_bytes(stmt_, column));
}

bool Cursor::isNullAt(int column) const {
  checkColumn(column);
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Cursor::value(QAnyStringView field) const { return columnValue(stmt_, columnOf(field)); }
bool Cursor::isNull(QAnyStringView field) const {
  return sqlite3_column_type(stmt_, columnOf(field)) == SQLITE_NULL;
}
QString Cursor::text(QAnyStringView field) const { return variantText(value(field)); }
qint64 Cursor::integer(QAnyStringView field) const { return variantInteger(value(field)); }
double Cursor::real(QAnyStringView field) const { return variantReal(value(field)); }
bool Cursor::yes(QAnyStringView field) const { return variantYes(value(field)); }
qint64 Cursor::id() const { return row_.cols_ ? columnValue(stmt_, 0).toLongLong() : 0; }

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(Database* db, Table t, std::shared_ptr<const Columns> cols)
    : db_(db), table_(t), cols_(std::move(cols)) {}

int Recordset::column(QAnyStringView field) const { return columnIn(cols_.get(), field); }

// The position runs from -1, before the first row, to the row count, past the last. While the
// current row is a deleted one neither end is reported, except that bof holds for an empty list.
bool Recordset::eof() const { return !currentDeleted_ && pos_ >= int(rows_.size()); }
bool Recordset::bof() const { return rows_.empty() || (!currentDeleted_ && pos_ < 0); }

void Recordset::moveFirst() {
  pos_ = 0;
  currentDeleted_ = false;
}

// In an empty set the position 0 equals the row count, so eof holds.
void Recordset::moveLast() {
  pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
  currentDeleted_ = false;
}

// After remove the next row has already slid into the current position, so only the mark is
// cleared. With a, b, c and b removed at 1, position 1 now holds c; stepping on would skip it.
void Recordset::moveNext() {
  if (currentDeleted_)
    currentDeleted_ = false;
  else if (pos_ < int(rows_.size()))
    ++pos_;
}

void Recordset::movePrevious() {
  // This step is right after a remove too: with b gone from a, b, c, position 1 goes to 0, which
  // is a.
  if (pos_ >= 0) --pos_;
  currentDeleted_ = false;
}

// Takes any number; one out of range shows up when row() is called.
void Recordset::setPosition(int p) {
  pos_ = p;
  currentDeleted_ = false;
}

const Row& Recordset::row() const {
  if (currentDeleted_) throw DbError(kErrRecordDeleted, QStringLiteral("Запись удалена"));
  if (pos_ < 0 || pos_ >= int(rows_.size()))
    throw DbError(kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  return rows_[size_t(pos_)];
}

void Recordset::edit() {
  row();  // throws without a current row
  mode_ = Mode::Edit;
  pending_.clear();
}

void Recordset::addNew() {
  mode_ = Mode::AddNew;
  pending_.clear();
}

// Collects values without touching the row or the file until update(). Setting a field again
// replaces its value, ignoring case in the name, so that no field appears twice in the statement.
void Recordset::set(QAnyStringView field, const QVariant& v) {
  if (mode_ == Mode::None)
    throw DbError(kErrUsage, QStringLiteral("Запись не открыта для изменения"));
  const QString f = field.toString();
  db_->checkField(table_, f);
  for (auto& p : pending_)
    if (p.first.compare(f, Qt::CaseInsensitive) == 0) {
      p.second = v;
      return;
    }
  pending_.emplace_back(f, v);
}

// Writes the collected values and returns the row's id. In edit mode it changes the row that is
// current now, not the one current at edit(), so don't move in between. If the write throws, mode
// and values are kept, and the caller can try again or call cancelUpdate.
qint64 Recordset::update() {
  if (mode_ == Mode::None)
    throw DbError(kErrUsage, QStringLiteral("Запись не открыта для изменения"));
  const Mode mode = mode_;
  qint64 id;
  if (mode == Mode::Edit) {
    id = row().id();
    db_->update(table_, id, pending_);
  } else {
    id = db_->insert(table_, pending_);
  }
  mode_ = Mode::None;
  pending_.clear();
  // Read the row back so that it holds what the file holds.
  QString sql =
      db_->selectSql(table_, *cols_, Where::eq(tableDef(table_).fieldName(0), id), QString());
  sqlite3_stmt* st = db_->prepare(sql);
  Row r;
  r.cols_ = cols_;
  StatementGuard guard(db_, sql, st);
  db_->bindAll(st, {id});
  if (sqlite3_step(st) == SQLITE_ROW) db_->readRow(st, r);
  // An edited row keeps its place and a new one goes to the end, even if the query's condition or
  // order would now put it elsewhere. The position doesn't move to the added row.
  if (mode == Mode::Edit)
    rows_[size_t(pos_)] = std::move(r);
  else
    rows_.push_back(std::move(r));
  return id;
}

void Recordset::cancelUpdate() {
  mode_ = Mode::None;
  pending_.clear();
}

// The file comes first: if the delete throws, the list is still unchanged. Afterwards row() throws
// until the caller moves, although pos_ already points to the following row.
void Recordset::remove() {
  const qint64 id = row().id();
  db_->remove(table_, id);
  rows_.erase(rows_.begin() + pos_);
  currentDeleted_ = true;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

// Runs when the scope is left without a successful commit, by return or by exception, so a unit
// can't be left half written.
Transaction::~Transaction() {
  if (!done_) {
    try {
      db_.rollback();
    } catch (...) {
      // A destructor must not throw; SQLite rolls back an open transaction on close anyway.
    }
  }
}

// done_ is set only after the commit went through; if that throws, the destructor still rolls
// back.
void Transaction::commit() {
  db_.commit();
  done_ = true;
}

}  // namespace data
