#include "app/startup.h"

#include <QFile>
#include <QFileInfo>

#include "core/app.h"
#include "data/database.h"
#include "platform/dialogs.h"

namespace app {

QString prepareDatabaseFile() {
  const QString dbPath = core::defaultDbPath();
  if (QFileInfo(dbPath).isFile()) return dbPath;
  const QString tmpl = core::templatePath();
  if (!QFileInfo(tmpl).isFile()) return QString();
  if (QFileInfo(tmpl).absoluteFilePath() == QFileInfo(dbPath).absoluteFilePath()) return QString();
  if (!QFile::copy(tmpl, dbPath)) return QString();
  QFile::setPermissions(dbPath, QFile::permissions(dbPath) | QFile::WriteOwner | QFile::ReadOwner);
  return dbPath;
}

bool openProgramDatabase(const QString& path) {
  try {
    core::setDb(data::Database::open(path));
    core::app().DBPath = path;
    return true;
  } catch (const data::DbError& e) {
    platform::errorBox(e.code(), e.message());
    return false;
  }
}

}  // namespace app
