/*
 * Holds the program's single database connection and its shared values, and builds the standard
 * paths. The connection lives from setDb() to closeDb(), and db() throws outside that span.
 * Failures go to the error box or on to the caller.
 */
#include "core/app.h"

#include <QDir>

#include "data/database.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

namespace core {
namespace {
std::unique_ptr<data::Database> g_db;
}

AppValues& app() {
  static AppValues v;
  return v;
}

void errorBox(const data::DbError& e, QWidget* parent) {
  platform::errorBox(e.code(), e.message(), parent);
}

// Throwing inside an open transaction lets the caller's whole action fail instead of carrying on
// after a message.
void errorBoxOrPass(data::Database& db, const data::DbError& e, QWidget* parent) {
  if (db.transactionDepth() > 0) throw e;
  errorBox(e, parent);
}

void errorBoxOrPass(const data::DbError& e, QWidget* parent) {
  if (g_db)
    errorBoxOrPass(*g_db, e, parent);
  else
    errorBox(e, parent);
}

data::Database& db() {
  if (!g_db) throw data::DbError(data::kErrNotOpen, QStringLiteral("База данных не открыта"));
  return *g_db;
}

bool hasDb() { return bool(g_db); }

// Takes ownership; a connection held before is destroyed.
void setDb(std::unique_ptr<data::Database> db) { g_db = std::move(db); }

void closeDb() { g_db.reset(); }

QString defaultDbPath() { return platform::dataFile(QString::fromUtf8(kDbFileName)); }

QString templatePath() { return platform::programFile(QString::fromUtf8(kTemplateFileName)); }

QString documentsDir() {
  const QString d = platform::dataFile(QString::fromUtf8(kDocumentsFolderName));
  QDir().mkpath(d);
  return d;
}

}  // namespace core
