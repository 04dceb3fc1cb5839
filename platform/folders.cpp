/*
 * Finds the folders for shipped files and for user data and builds full paths in them. Nothing is
 * cached, so each call to dataDir() or dataFile() looks at the environment again and creates the
 * folder if needed.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString programDir() {
  // applicationDirPath() needs the application object; before that exists the current folder
  // stands in.
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString userDataDir() {
  // Named after the organizer, not the running program: the report program
  // must find the same database.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir::cleanPath(QDir(base).filePath(QStringLiteral("TarvexOrganizer")));
}

QString dataDir() {
  QString dir = qEnvironmentVariable("TARVEX_DATA_DIR");
  if (dir.isEmpty()) {
    const QString prog = programDir();
    dir = QFileInfo(prog).isWritable() ? prog : userDataDir();
  }
  QDir().mkpath(dir);
  return QDir::cleanPath(QDir(dir).absolutePath());
}

QString programFile(const QString& name) { return QDir(programDir()).filePath(name); }

QString dataFile(const QString& name) { return QDir(dataDir()).filePath(name); }

}  // namespace platform
