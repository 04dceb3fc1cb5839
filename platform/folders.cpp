#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString programDir() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString dataDir() {
  QString dir = qEnvironmentVariable("TARVEX_DATA_DIR");
  if (dir.isEmpty()) {
    const QString prog = programDir();
    if (QFileInfo(prog).isWritable())
      dir = prog;
    else
      dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  }
  QDir().mkpath(dir);
  return QDir::cleanPath(QDir(dir).absolutePath());
}

QString programFile(const QString& name) { return QDir(programDir()).filePath(name); }

QString dataFile(const QString& name) { return QDir(dataDir()).filePath(name); }

}  // namespace platform
