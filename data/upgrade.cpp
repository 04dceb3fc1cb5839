#include "data/upgrade.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "data/database.h"

namespace data {
namespace {

constexpr int kErrCannotOpen = 3049;
constexpr int kErrCounts = 3197;
constexpr int kErrFile = 3051;

class Raw {
 public:
  explicit Raw(const QString& path) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h_,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const QString msg = h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QString();
      throw DbError(kErrCannotOpen,
                    QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(path, msg));
    }
    // Indexes of our files use the text collation; reading them needs it.
    registerTextFunctions(h_);
  }
  ~Raw() { sqlite3_close_v2(h_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  sqlite3* h() const { return h_; }

 private:
  sqlite3* h_ = nullptr;
};

class Stmt {
 public:
  Stmt(sqlite3* h, const QString& sql) : h_(h) {
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &s_, nullptr) != SQLITE_OK)
      fail(QStringLiteral("prepare"));
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  sqlite3_stmt* s() const { return s_; }
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(QStringLiteral("step"));
  }
  void reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  QString text(int i) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s_, i)));
  }
  [[noreturn]] void fail(const QString& what) const {
    throw DbError(sqlite3_extended_errcode(h_),
                  QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(h_))));
  }

 private:
  sqlite3* h_;
  sqlite3_stmt* s_ = nullptr;
};

QString quoted(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

struct TableInfo {
  QString name;        // as the file spells it
  QStringList columns; // in the file's order
  QString pk;          // the autonumber column, empty when none
};

// The file's own tables (not SQLite's), with their columns.
std::vector<TableInfo> tablesOf(sqlite3* h) {
  std::vector<TableInfo> out;
  {
    Stmt st(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (st.step()) {
      const QString n = st.text(0);
      if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) out.push_back({n, {}, {}});
    }
  }
  for (auto& t : out) {
    Stmt st(h, QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"));
    const QByteArray u = t.name.toUtf8();
    sqlite3_bind_text(st.s(), 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    while (st.step()) {
      t.columns << st.text(0);
      if (sqlite3_column_int(st.s(), 1) == 1) t.pk = st.text(0);
    }
  }
  return out;
}

const TableInfo* find(const std::vector<TableInfo>& ts, const QString& name) {
  for (const auto& t : ts)
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

int indexOf(const QStringList& cols, const QString& name) {
  for (int i = 0; i < cols.size(); ++i)
    if (cols[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void checkReadable(sqlite3* h, const QString& path) {
  Stmt st(h, QStringLiteral("PRAGMA quick_check"));
  if (!st.step() || st.text(0) != QLatin1String("ok"))
    throw DbError(kErrCannotOpen,
                  QStringLiteral("Файл \"%1\" поврежден или не является базой данных").arg(path));
}

qint64 countRows(sqlite3* h, const QString& table) {
  Stmt st(h, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(table));
  st.step();
  return sqlite3_column_int64(st.s(), 0);
}

// A copy of `from` under a fresh name in the folder of `besidePath`;
// removed again unless release() is called.
class TempCopy {
 public:
  TempCopy(const QString& from, const QString& besidePath) {
    const QFileInfo fi(besidePath);
    file_.setFileTemplate(fi.absolutePath() + QLatin1Char('/') + fi.fileName() +
                          QStringLiteral(".XXXXXX.new"));
    QFile src(from);
    if (!file_.open() || !src.open(QIODevice::ReadOnly))
      throw DbError(kErrFile, QStringLiteral("Не удалось скопировать \"%1\" в папку \"%2\"")
                                  .arg(from, fi.absolutePath()));
    while (!src.atEnd()) {
      const QByteArray chunk = src.read(1 << 20);
      if (chunk.isEmpty() && src.error() != QFile::NoError) break;
      if (file_.write(chunk) != chunk.size())
        throw DbError(kErrFile, QStringLiteral("Не удалось записать файл \"%1\"").arg(file_.fileName()));
    }
    if (src.error() != QFile::NoError || !file_.flush())
      throw DbError(kErrFile, QStringLiteral("Не удалось скопировать \"%1\"").arg(from));
    file_.close();
  }
  QString path() const { return file_.fileName(); }
  void release() { file_.setAutoRemove(false); }

 private:
  QTemporaryFile file_;
};

// Replaces `to` by `from` in one step (POSIX rename).
void atomicReplace(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                          ec);
  if (ec)
    throw DbError(kErrFile, QStringLiteral("Не удалось заменить файл \"%1\": %2")
                                .arg(to, QString::fromStdString(ec.message())));
}

QString backupName(const QString& dataPath) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = dataPath + QLatin1Char('.') + stamp + QStringLiteral(".bak");
  for (int n = 2; QFileInfo::exists(name); ++n)
    name = dataPath + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n) +
           QStringLiteral(".bak");
  return name;
}

// Files of the earlier builds declare the program's own collation on their
// text columns, which no other SQLite tool can read.
bool namesOwnCollation(sqlite3* h) {
  Stmt st(h, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE instr(upper(sql), 'TFOLD') > 0"));
  return st.step() && sqlite3_column_int64(st.s(), 0) > 0;
}

}  // namespace

bool schemaOlderThan(const QString& dataPath, const QString& templatePath) {
  Raw d(dataPath);
  Raw t(templatePath);
  if (namesOwnCollation(d.h()) && !namesOwnCollation(t.h())) return true;
  const auto dt = tablesOf(d.h());
  const auto tt = tablesOf(t.h());
  for (const auto& table : tt) {
    const TableInfo* have = find(dt, table.name);
    if (!have) return true;
    for (const auto& c : table.columns)
      if (indexOf(have->columns, c) < 0) return true;
  }
  return false;
}

std::vector<UpgradeResult::Copied> copyRowsByName(const QString& sourcePath,
                                                  const QString& targetPath) {
  Raw src(sourcePath);
  checkReadable(src.h(), sourcePath);
  const auto srcTables = tablesOf(src.h());

  auto target = Database::open(targetPath);
  sqlite3* th = target->handle();
  const auto tgtTables = tablesOf(th);

  std::vector<UpgradeResult::Copied> copied;
  Transaction tx(*target);
  target->removeWhere(Table::EVENTS, Where());
  for (Table t : kAllTables) {
    const TableInfo* from = find(srcTables, tableName(t));
    const TableInfo* to = find(tgtTables, tableName(t));
    if (!from || !to) continue;  // an older file without this table
    const QString autonumber = tableDef(t).fieldName(0);

    QStringList tgtCols, srcCols;
    for (const auto& c : to->columns) {
      if (c.compare(autonumber, Qt::CaseInsensitive) == 0) continue;
      const int i = indexOf(from->columns, c);
      if (i < 0) continue;
      tgtCols << c;
      srcCols << from->columns[i];
    }
    // Entries of a file that did not know GIRL_PERFORM all perform.
    const bool performDefault = t == Table::GIRLS && indexOf(from->columns, QStringLiteral("GIRL_PERFORM")) < 0 &&
                                indexOf(to->columns, QStringLiteral("GIRL_PERFORM")) >= 0;

    QString insertSql = QStringLiteral("INSERT INTO ") + quoted(to->name);
    QStringList names, marks;
    for (const auto& c : tgtCols) {
      names << quoted(c);
      marks << QStringLiteral("?");
    }
    if (performDefault) {
      names << quoted(QStringLiteral("GIRL_PERFORM"));
      marks << QStringLiteral("-1");
    }
    if (names.isEmpty())
      insertSql += QStringLiteral(" DEFAULT VALUES");
    else
      insertSql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + QLatin1Char(')');

    QStringList sel;
    for (const auto& c : srcCols) sel << quoted(c);
    const QString order = from->pk.isEmpty() ? QStringLiteral("rowid") : quoted(from->pk);
    const QString selectSql = QStringLiteral("SELECT ") +
                              (sel.isEmpty() ? QStringLiteral("1") : sel.join(QStringLiteral(", "))) +
                              QStringLiteral(" FROM ") + quoted(from->name) +
                              QStringLiteral(" ORDER BY ") + order;

    const qint64 before = countRows(th, to->name);
    qint64 n = 0;
    {
      Stmt rd(src.h(), selectSql);
      Stmt wr(th, insertSql);
      while (rd.step()) {
        for (int i = 0; i < srcCols.size(); ++i)
          sqlite3_bind_value(wr.s(), i + 1, sqlite3_column_value(rd.s(), i));
        wr.step();
        wr.reset();
        ++n;
      }
    }
    const qint64 expected = countRows(src.h(), from->name);
    const qint64 after = countRows(th, to->name);
    if (n != expected || after != before + expected)
      throw DbError(kErrCounts, QStringLiteral("Таблица %1: перенесено %2 записей из %3")
                                    .arg(tableName(t))
                                    .arg(after - before)
                                    .arg(expected));
    copied.push_back({t, n});
  }
  tx.commit();
  return copied;
}

UpgradeResult checkBases(const UpgradeRequest& r) {
  UpgradeResult res;
  const bool haveData = QFileInfo(r.dataPath).isFile();
  const bool haveTemplate = QFileInfo(r.templatePath).isFile();
  if (!haveTemplate) return res;
  if (haveData && QFileInfo(r.dataPath).absoluteFilePath() ==
                      QFileInfo(r.templatePath).absoluteFilePath())
    return res;
  try {
    if (!haveData) {
      TempCopy tmp(r.templatePath, r.dataPath);
      Database::open(tmp.path());  // a broken template never becomes the data file
      atomicReplace(tmp.path(), r.dataPath);
      tmp.release();
      if (r.removeTemplate) QFile::remove(r.templatePath);
      res.outcome = UpgradeResult::TemplateTaken;
      return res;
    }
    if (r.onlyWhenOlder) {
      bool older = false;
      try {
        older = schemaOlderThan(r.dataPath, r.templatePath);
      } catch (const DbError&) {
        // An unreadable data file is reported when it is opened; a broken
        // shipped template must not stop an ordinary start.
        return res;
      }
      if (!older) return res;
    }
    TempCopy tmp(r.templatePath, r.dataPath);
    res.copied = copyRowsByName(r.dataPath, tmp.path());
    const QString backup = backupName(r.dataPath);
    if (!QFile::copy(r.dataPath, backup))
      throw DbError(kErrFile, QStringLiteral("Не удалось сохранить копию \"%1\"").arg(backup));
    try {
      atomicReplace(tmp.path(), r.dataPath);
    } catch (...) {
      QFile::remove(backup);
      throw;
    }
    tmp.release();
    if (r.removeTemplate) QFile::remove(r.templatePath);
    res.outcome = UpgradeResult::Upgraded;
    res.backupPath = backup;
  } catch (const DbError& e) {
    res = UpgradeResult();
    res.outcome = UpgradeResult::Failed;
    res.code = e.code();
    res.message = e.message();
  }
  return res;
}

}  // namespace data
