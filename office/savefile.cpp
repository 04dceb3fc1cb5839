#include "office/savefile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <filesystem>

namespace office::savefile {
namespace {

bool lockedElsewhere(const QFileInfo& fi) {
  const QDir dir = fi.absoluteDir();
  // Lock files the office suites keep beside an open document.
  return dir.exists(QStringLiteral(".~lock.") + fi.fileName() + u'#') ||
         dir.exists(QStringLiteral("~$") + fi.fileName());
}

}  // namespace

SaveResult checkTarget(const QString& path) {
  SaveResult res;
  res.path = path;
  const QFileInfo fi(path);
  if (path.trimmed().isEmpty() || fi.fileName().isEmpty() || path.contains(QChar(0)) ||
      fi.fileName().toUtf8().size() > 255) {
    res.status = SaveResult::InvalidPath;
    res.detail = QStringLiteral("Недопустимое имя файла");
    return res;
  }
  const QFileInfo dirInfo(fi.absolutePath());
  if (!dirInfo.isDir()) {
    res.status = SaveResult::InvalidPath;
    res.detail = QStringLiteral("Папка не найдена");
    return res;
  }
  if (fi.isDir()) {
    res.status = SaveResult::InvalidPath;
    res.detail = QStringLiteral("Это имя папки");
    return res;
  }
  if (lockedElsewhere(fi) || (fi.exists() && !fi.isWritable()) || !dirInfo.isWritable()) {
    res.status = SaveResult::FileBusy;
    res.detail = lockedElsewhere(fi) ? QStringLiteral("Файл открыт в другой программе")
                                     : QStringLiteral("Нет доступа на запись");
    return res;
  }
  return res;
}

QString tempBeside(const QFileInfo& target, const QString& suffix) {
  return target.absolutePath() + QStringLiteral("/.~tarvex-") +
         QString::number(QRandomGenerator::global()->generate64(), 36) + suffix;
}

SaveResult moveOver(const QString& tmp, const QFileInfo& target) {
  SaveResult res;
  std::error_code ec;
  std::filesystem::rename(
      std::filesystem::path(QFile::encodeName(tmp).toStdString()),
      std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), ec);
  if (ec) {
    QFile::remove(tmp);
    res.status = SaveResult::FileBusy;
    res.path = target.filePath();
    res.detail = QString::fromLocal8Bit(ec.message().c_str());
    return res;
  }
  res.path = target.absoluteFilePath();
  return res;
}

}  // namespace office::savefile
