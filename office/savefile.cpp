#include "office/savefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <cerrno>
#include <cstring>

namespace office::savefile {
namespace {

int g_failWith = 0;

QString noAccessToFolder(const QFileInfo& target) {
  return QStringLiteral("Нет доступа к папке ") + QDir::toNativeSeparators(target.absolutePath());
}

QString noAccessToFile(const QFileInfo& target) {
  return QStringLiteral("Нет доступа к файлу ") +
         QDir::toNativeSeparators(target.absoluteFilePath());
}

// The result of a write the system refused with `err`; `fileOwn`: the
// refusal is about the target file itself rather than its folder.
SaveResult refused(int err, const QFileInfo& target, bool fileOwn) {
  SaveResult res;
  res.path = target.absoluteFilePath();
  res.status = statusOfError(err);
  switch (res.status) {
    case SaveResult::NoAccess:
      res.detail = fileOwn ? noAccessToFile(target) : noAccessToFolder(target);
      break;
    case SaveResult::NoSpace: res.detail = QStringLiteral("Недостаточно места на диске"); break;
    case SaveResult::FileBusy: res.detail = QStringLiteral("Файл открыт в другой программе"); break;
    default: res.status = SaveResult::Failed; break;
  }
  return res;
}

bool lockedElsewhere(const QFileInfo& fi) {
  const QDir dir = fi.absoluteDir();
  // Lock files the office suites keep beside an open document.
  return dir.exists(QStringLiteral(".~lock.") + fi.fileName() + u'#') ||
         dir.exists(QStringLiteral("~$") + fi.fileName());
}

}  // namespace

bool storable(QStringView s, qsizetype i, int* units) {
  const QChar ch = s[i];
  if (units) *units = 1;
  if (ch.isHighSurrogate()) {
    const bool pair = i + 1 < s.size() && s[i + 1].isLowSurrogate();
    if (pair && units) *units = 2;
    return pair;
  }
  const char16_t u = ch.unicode();
  if (ch.isLowSurrogate() || u == 0xFFFE || u == 0xFFFF) return false;
  return u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r';
}

QString storableText(QStringView s, qsizetype maxUnits) {
  QString out;
  out.reserve(maxUnits < 0 ? s.size() : std::min(s.size(), maxUnits));
  for (qsizetype i = 0; i < s.size();) {
    int n = 1;
    if (storable(s, i, &n)) {
      if (maxUnits >= 0 && out.size() + n > maxUnits) break;
      out += s.mid(i, n);
    }
    i += n;
  }
  return out;
}

QString fitFileName(const QString& name, const QString& suffix, int reserve) {
  const int room = kMaxNameBytes - reserve;
  if (name.toUtf8().size() <= room) return name;
  const bool keep = !suffix.isEmpty() && name.endsWith(suffix, Qt::CaseInsensitive);
  const QString tail = keep ? name.right(suffix.size()) : QString();
  const QString base = name.left(name.size() - tail.size());
  const int limit = room - int(tail.toUtf8().size());
  // Cut between characters as the user sees them, never inside one.
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, base);
  int bytes = 0;
  qsizetype end = 0;
  for (qsizetype next = f.toNextBoundary(); next > 0; next = f.toNextBoundary()) {
    const int n = int(QStringView(base).mid(end, next - end).toUtf8().size());
    if (bytes + n > limit) break;
    bytes += n;
    end = next;
  }
  QString cut = base.left(end);
  while (cut.endsWith(u' ')) cut.chop(1);
  return cut + tail;
}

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
  if (lockedElsewhere(fi)) return refused(EBUSY, fi, true);
  if (fi.exists() && !fi.isWritable()) return refused(EACCES, fi, true);
  if (!dirInfo.isWritable()) return refused(EACCES, fi, false);
  return res;
}

SaveResult::Status statusOfError(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return SaveResult::NoAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SaveResult::NoSpace;
    case EBUSY:
    case ETXTBSY: return SaveResult::FileBusy;
    default: return SaveResult::Failed;
  }
}

SaveResult finishSave(bool written, int err, const QString& detail, const QString& tmp,
                      const QFileInfo& target) {
  if (written && g_failWith) {
    written = false;
    err = g_failWith;
  }
  if (written) return moveOver(tmp, target);
  QFile::remove(tmp);
  qWarning().noquote() << "save of" << target.absoluteFilePath() << "failed:" << detail
                       << (err ? QString::fromLocal8Bit(std::strerror(err)) : QString());
  return refused(err, target, false);
}

void failSavesWith(int err) { g_failWith = err; }

QString tempBeside(const QFileInfo& target, const QString& suffix) {
  return target.absolutePath() + QStringLiteral("/.~tarvex-") +
         QString::number(QRandomGenerator::global()->generate64(), 36) + suffix;
}

SaveResult moveOver(const QString& tmp, const QFileInfo& target) {
  // The libraries write only to a file name, so the document is whole in
  // `tmp`; QSaveFile puts it over the target: its own file beside, synced and
  // renamed, the old file's permissions kept, nothing half-written left.
  QFile whole(tmp);
  QSaveFile out(target.absoluteFilePath());
  int err = 0;
  auto failedAt = [&](QFileDevice& f) {
    // The system's error says why; QFileDevice keeps only its words.
    err = errno ? errno : f.error() == QFileDevice::PermissionsError ? EACCES : 0;
    return false;
  };
  errno = 0;
  bool ok = whole.open(QIODevice::ReadOnly) || failedAt(whole);
  errno = 0;
  ok = ok && (out.open(QIODevice::WriteOnly) || failedAt(out));
  while (ok && !whole.atEnd()) {
    errno = 0;
    const QByteArray chunk = whole.read(1 << 20);
    if (chunk.isEmpty()) ok = failedAt(whole);
    errno = 0;
    if (ok && out.write(chunk) != chunk.size()) ok = failedAt(out);
  }
  // Flushed here: commit() renames a file whose last buffered write the
  // system refused (a full disk) as if it were whole.
  errno = 0;
  ok = ok && (out.flush() || failedAt(out));
  errno = 0;
  ok = ok && (out.commit() || failedAt(out));
  if (!ok) out.cancelWriting();
  whole.close();
  QFile::remove(tmp);
  if (!ok) {
    qWarning().noquote() << "moving the saved file over" << target.absoluteFilePath()
                         << "failed:" << out.errorString()
                         << (err ? QString::fromLocal8Bit(std::strerror(err)) : QString());
    return refused(err, target, target.exists());
  }
  SaveResult res;
  res.path = target.absoluteFilePath();
  return res;
}

}  // namespace office::savefile
