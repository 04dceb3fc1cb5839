#include "data/upgrade.h"

#include <sqlite3.h>

#include <algorithm>

#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#include "data/database.h"
#include "data/fields.h"
#include "data/text.h"

namespace data {
namespace {

// How long the start-up check waits for a file another program holds.
constexpr int kCheckWaitMs = 2000;

class Raw {
 public:
  explicit Raw(const QString& path, bool writable = false) {
    const int rc = sqlite3_open_v2(
        QFile::encodeName(path).constData(), &h_,
        (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const QString msg = h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QString();
      sqlite3_close_v2(h_);
      throw DbError(
          kErrCannotOpen,
          QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(path, engineErrorText(rc)), msg);
    }
    // Indexes of our files use the text collation; reading them needs it.
    registerTextFunctions(h_);
    // A file another program holds is reported as in use after this wait.
    sqlite3_busy_timeout(h_, kCheckWaitMs);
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
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
    return decodeText(QByteArrayView(p, sqlite3_column_bytes(s_, i)));
  }
  [[noreturn]] void fail(const QString& what) const {
    const int rc = sqlite3_errcode(h_) & 0xff;
    throw DbError(rc, engineErrorText(rc),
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
  QString name;          // as the file spells it
  QStringList columns;   // in the file's order
  QStringList defaults;  // each column's default as SQL, empty when none
  QString pk;            // the autonumber column, empty when none
};

// The file's own tables (not SQLite's), with their columns.
std::vector<TableInfo> tablesOf(sqlite3* h) {
  std::vector<TableInfo> out;
  {
    Stmt st(h,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (st.step()) {
      const QString n = st.text(0);
      if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        out.push_back({n, {}, {}, {}});
    }
  }
  for (auto& t : out) {
    Stmt st(h, QStringLiteral("SELECT name, pk, dflt_value FROM pragma_table_info(?)"));
    const QByteArray u = t.name.toUtf8();
    sqlite3_bind_text(st.s(), 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    while (st.step()) {
      t.columns << st.text(0);
      t.defaults << st.text(2);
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

constexpr QFile::Permissions kOwnerRW = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kModeBits = kOwnerRW | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::WriteOther | QFile::ExeOther;

// A copy of `from` under a fresh name "<besidePath>.XXXXXX.new" in the
// folder of `besidePath`, created with `mode` under the umask (or exactly
// `mode` when `exact`); removed again unless release() is called.
class TempCopy {
 public:
  TempCopy(const QString& from, const QString& besidePath, QFile::Permissions mode, bool exact) {
    try {
      make(from, besidePath, mode, exact);
    } catch (...) {
      // The destructor does not run for a copy that failed to be made (a
      // full disk): what was written of it goes here.
      remove();
      throw;
    }
  }
  ~TempCopy() { remove(); }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;
  QString path() const { return file_.fileName(); }
  void release() { owned_ = false; }

 private:
  void remove() {
    if (!owned_) return;
    file_.close();
    QFile::remove(file_.fileName());
    QFile::remove(file_.fileName() + QStringLiteral("-journal"));
    owned_ = false;
  }
  void make(const QString& from, const QString& besidePath, QFile::Permissions mode, bool exact) {
    const QFileInfo fi(besidePath);
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    bool made = false;
    for (int attempt = 0; attempt < 100 && !made; ++attempt) {
      QString tag;
      for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
      file_.setFileName(fi.absolutePath() + QLatin1Char('/') + fi.fileName() + QLatin1Char('.') +
                        tag + QStringLiteral(".new"));
      made = file_.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode & kModeBits);
      if (!made && file_.exists()) continue;
      break;
    }
    if (made) owned_ = true;
    if (made && exact) file_.setPermissions(mode & kModeBits);
    QFile src(from);
    if (!made || !src.open(QIODevice::ReadOnly))
      throw DbError(kErrFile, QStringLiteral("Не удалось скопировать \"%1\" в папку \"%2\"")
                                  .arg(from, fi.absolutePath()));
    while (!src.atEnd()) {
      const QByteArray chunk = src.read(1 << 20);
      if (chunk.isEmpty() && src.error() != QFile::NoError) break;
      if (file_.write(chunk) != chunk.size())
        throw DbError(
            kErrFile,
            file_.error() == QFileDevice::ResourceError
                ? QStringLiteral("Недостаточно места на диске: не удалось "
                                 "записать файл \"%1\"")
                      .arg(file_.fileName())
                : QStringLiteral("Не удалось записать файл \"%1\"").arg(file_.fileName()));
    }
    if (src.error() != QFile::NoError || !file_.flush() || ::fsync(file_.handle()) != 0)
      throw DbError(kErrFile, QStringLiteral("Не удалось скопировать \"%1\"").arg(from));
    file_.close();
  }

  QFile file_;
  bool owned_ = false;
};

// Replaces `to` by `from` in one step (POSIX rename).
void atomicReplace(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(from).toStdString(),
                          QFile::encodeName(to).toStdString(), ec);
  if (ec)
    throw DbError(kErrFile, QStringLiteral("Не удалось заменить файл \"%1\": %2")
                                .arg(to, QString::fromStdString(ec.message())));
}

// The data file's backups "<name>.<stamp>.bak", newest first.
QFileInfoList backupsOf(const QString& dataPath) {
  const QFileInfo fi(dataPath);
  QFileInfoList l = QDir(fi.absolutePath())
                        .entryInfoList({fi.fileName() + QStringLiteral(".*.bak")}, QDir::Files);
  // Backups made within one clock tick share a time; their stamps decide.
  std::sort(l.begin(), l.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const QDateTime ta = a.lastModified(), tb = b.lastModified();
    return ta != tb ? ta > tb : a.fileName() > b.fileName();
  });
  return l;
}

bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
    return false;
  while (!fa.atEnd()) {
    const QByteArray ca = fa.read(1 << 20);
    if (ca.isEmpty() || ca != fb.read(ca.size())) return false;
  }
  return true;
}

// Temporaries of an upgrade that was stopped before its swap: the new file
// and its journal. They hold nothing the data file lacks.
void removeLeftovers(const QString& dataPath) {
  const QFileInfo fi(dataPath);
  QDir dir(fi.absolutePath());
  for (const QString& n : dir.entryList({fi.fileName() + QStringLiteral(".*.new"),
                                         fi.fileName() + QStringLiteral(".*.new-journal")},
                                        QDir::Files | QDir::Hidden))
    dir.remove(n);
}

// A non-empty rollback journal (or write-ahead log) beside the file: the
// last session ended inside a write.
bool journalLeft(const QString& dataPath) {
  for (const char* suffix : {"-journal", "-wal"}) {
    const QFileInfo j(dataPath + QLatin1String(suffix));
    if (j.isFile() && j.size() > 0) return true;
  }
  return false;
}

// Opens the file for writing so that SQLite rolls the journal back, then
// runs the full integrity check. Returns its complaints, empty when sound.
QStringList recoverAndCheck(const QString& dataPath) {
  Raw db(dataPath, /*writable=*/true);
  QStringList problems;
  try {
    Stmt st(db.h(), QStringLiteral("PRAGMA integrity_check(20)"));
    while (st.step()) {
      const QString line = st.text(0);
      if (line != QLatin1String("ok")) problems << line;
    }
  } catch (const DbError& e) {
    // The journal is another program's, still writing: nothing is damaged.
    if (isInUse(e.code())) throw;
    problems << e.message();
  }
  return problems;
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
  Stmt st(
      h, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE instr(upper(sql), 'TFOLD') > 0"));
  return st.step() && sqlite3_column_int64(st.s(), 0) > 0;
}

// Every object the file declares, in one text.
QString schemaText(sqlite3* h) {
  Stmt st(h, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
  QString out;
  while (st.step())
    for (int i = 0; i < 3; ++i) out += st.text(i) + QChar(0x1F);
  return out;
}

UpgradeResult& inUse(UpgradeResult& res, const DbError& e) {
  res.outcome = UpgradeResult::InUse;
  res.code = e.code();
  res.message = e.message();
  return res;
}

}  // namespace

Access accessOf(const QString& dataPath) {
  const QFileInfo fi(dataPath);
  if (fi.exists()) {
    const QByteArray f = QFile::encodeName(fi.absoluteFilePath());
    const bool anyWriteBit =
        fi.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    if (::access(f.constData(), W_OK) != 0 || !anyWriteBit) return Access::FileReadOnly;
  }
  if (::access(QFile::encodeName(fi.absolutePath()).constData(), W_OK | X_OK) != 0)
    return Access::FolderReadOnly;
  return Access::Writable;
}

bool schemaOlderThan(const QString& dataPath, const QString& templatePath) {
  Raw d(dataPath);
  Raw t(templatePath);
  // A file made from this template declares every object as it does: the
  // one query spares the column by column comparison at every start.
  if (schemaText(d.h()) == schemaText(t.h())) return false;
  if (namesOwnCollation(d.h()) && !namesOwnCollation(t.h())) return true;
  const auto dt = tablesOf(d.h());
  const auto tt = tablesOf(t.h());
  for (const auto& table : tt) {
    const TableInfo* have = find(dt, table.name);
    if (!have) return true;
    for (int i = 0; i < table.columns.size(); ++i) {
      const int at = indexOf(have->columns, table.columns[i]);
      if (at < 0) return true;
      // New rows of the file would miss a value the template gives them.
      if (!table.defaults[i].isEmpty() && have->defaults[at] != table.defaults[i]) return true;
    }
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
    const bool performDefault = t == Table::GIRLS &&
                                indexOf(from->columns, QLatin1StringView(fld::GIRL_PERFORM)) < 0 &&
                                indexOf(to->columns, QLatin1StringView(fld::GIRL_PERFORM)) >= 0;

    QString insertSql = QStringLiteral("INSERT INTO ") + quoted(to->name);
    QStringList names, marks;
    for (const auto& c : tgtCols) {
      names << quoted(c);
      marks << QStringLiteral("?");
    }
    if (performDefault) {
      names << quoted(QLatin1StringView(fld::GIRL_PERFORM));
      marks << QStringLiteral("-1");
    }
    if (names.isEmpty())
      insertSql += QStringLiteral(" DEFAULT VALUES");
    else
      insertSql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                   QLatin1Char(')');

    QStringList sel;
    for (const auto& c : srcCols) sel << quoted(c);
    const QString order = from->pk.isEmpty() ? QStringLiteral("rowid") : quoted(from->pk);
    const QString selectSql =
        QStringLiteral("SELECT ") +
        (sel.isEmpty() ? QStringLiteral("1") : sel.join(QStringLiteral(", "))) +
        QStringLiteral(" FROM ") + quoted(from->name) + QStringLiteral(" ORDER BY ") + order;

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
  res.access = accessOf(r.dataPath);
  if (res.access == Access::Writable) removeLeftovers(r.dataPath);
  // A read-only file keeps its journal: rolling back would change it.
  if (haveData && res.access == Access::Writable && journalLeft(r.dataPath)) {
    QStringList problems;
    try {
      problems = recoverAndCheck(r.dataPath);
    } catch (const DbError& e) {
      if (isInUse(e.code())) return inUse(res, e);
      problems << e.message();
    }
    if (!problems.isEmpty()) {
      res.outcome = UpgradeResult::Damaged;
      res.message = problems.join(QLatin1Char('\n'));
      const QFileInfoList backups = backupsOf(r.dataPath);
      if (!backups.isEmpty()) res.backupPath = backups.front().absoluteFilePath();
      return res;
    }
  }
  if (!haveTemplate) return res;
  if (haveData &&
      QFileInfo(r.dataPath).absoluteFilePath() == QFileInfo(r.templatePath).absoluteFilePath())
    return res;
  const Access access = res.access;
  try {
    if (!haveData) {
      if (access != Access::Writable)
        throw DbError(kErrFile,
                      QStringLiteral("Папка \"%1\" доступна только для чтения.")
                          .arg(QDir::toNativeSeparators(QFileInfo(r.dataPath).absolutePath())));
      // The new data file gets the template's mode under the user's umask;
      // its owner must be able to write it whatever the template's mode.
      TempCopy tmp(r.templatePath, r.dataPath, QFileInfo(r.templatePath).permissions() | kOwnerRW,
                   /*exact=*/false);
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
      } catch (const DbError& e) {
        if (isInUse(e.code())) return inUse(res, e);
        // An unreadable data file is reported when it is opened; a broken
        // shipped template must not stop an ordinary start.
        return res;
      }
      if (!older) return res;
    }
    // Never replace a file the user made read-only (nor write into a
    // read-only folder): the caller opens it as it is, read-only.
    if (access != Access::Writable) {
      res.outcome = UpgradeResult::KeptReadOnly;
      return res;
    }
    // The upgraded file keeps the data file's own mode.
    TempCopy tmp(r.templatePath, r.dataPath, QFileInfo(r.dataPath).permissions(), /*exact=*/true);
    res.copied = copyRowsByName(r.dataPath, tmp.path());
    // A retry after an interrupted upgrade finds its backup already made.
    QString backup;
    for (const QFileInfo& b : backupsOf(r.dataPath))
      if (sameContent(b.absoluteFilePath(), r.dataPath)) {
        backup = b.absoluteFilePath();
        break;
      }
    const bool newBackup = backup.isEmpty();
    if (newBackup) {
      backup = backupName(r.dataPath);
      if (!QFile::copy(r.dataPath, backup))
        throw DbError(kErrFile, QStringLiteral("Не удалось сохранить копию \"%1\"").arg(backup));
    }
    try {
      atomicReplace(tmp.path(), r.dataPath);
    } catch (...) {
      if (newBackup) QFile::remove(backup);
      throw;
    }
    tmp.release();
    if (r.removeTemplate) QFile::remove(r.templatePath);
    res.outcome = UpgradeResult::Upgraded;
    res.backupPath = backup;
  } catch (const DbError& e) {
    res = UpgradeResult();
    res.access = access;
    if (isInUse(e.code())) return inUse(res, e);
    res.outcome = UpgradeResult::Failed;
    res.code = e.code();
    res.message = e.message();
  }
  return res;
}

}  // namespace data
