#include "office/docoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/shell.h"

namespace office {
namespace {

OutputResult fromSave(const SaveResult& s) {
  OutputResult r;
  r.path = s.path;
  r.detail = s.detail;
  switch (s.status) {
    case SaveResult::Ok: r.status = OutputResult::Ok; break;
    case SaveResult::InvalidPath: r.status = OutputResult::InvalidPath; break;
    case SaveResult::FileBusy: r.status = OutputResult::FileBusy; break;
    case SaveResult::Failed: r.status = OutputResult::SaveFailed; break;
  }
  return r;
}

// A name that is safe as one path element.
QString plainFileName(QString name) {
  for (QChar& ch : name)
    if (ch == u'/' || ch == u'\\' || ch.unicode() < 0x20) ch = u'_';
  name = name.trimmed();
  if (name.isEmpty() || name == u"." || name == u"..") name = QStringLiteral("Документ");
  return name;
}

}  // namespace

OutputResult saveAndOpen(const Workbook& wb, const QString& path) {
  OutputResult r = fromSave(wb.save(xlsxFileName(path)));
  if (r) platform::openDocument(r.path);
  return r;
}

OutputResult exportPdf(const Workbook& wb, const QString& pdfPath, int sheet, int timeoutMs) {
  const QString pdf = pdfFileName(pdfPath);
  const QFileInfo target(pdf);
  OutputResult r;
  r.path = target.absoluteFilePath();
  if (target.fileName() == QLatin1String(".pdf") || !QFileInfo(target.absolutePath()).isDir()) {
    r.status = OutputResult::InvalidPath;
    r.detail = QStringLiteral("Папка не найдена");
    return r;
  }
  if (target.isDir()) {
    r.status = OutputResult::InvalidPath;
    r.detail = QStringLiteral("Это имя папки");
    return r;
  }
  if ((target.exists() && !target.isWritable()) ||
      target.absoluteDir().exists(QStringLiteral(".~lock.") + target.fileName() + u'#')) {
    r.status = OutputResult::FileBusy;
    r.detail = QStringLiteral("Файл открыт в другой программе");
    return r;
  }
  QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/tarvex-doc-XXXXXX"));
  const QString xlsx = tmp.filePath(target.completeBaseName().isEmpty()
                                        ? QStringLiteral("document.xlsx")
                                        : target.completeBaseName() + QStringLiteral(".xlsx"));
  const SaveResult saved = wb.save(xlsx, sheet);
  if (!saved) return fromSave(saved);
  const ConvertResult conv = convertToPdf(saved.path, r.path, timeoutMs);
  if (conv) {
    platform::openDocument(conv.pdfPath);
    return r;
  }
  r.status = conv.status == ConvertResult::NoConverter ? OutputResult::NoConverter
                                                       : OutputResult::ConvertFailed;
  r.detail = conv.detail;
  if (conv.status == ConvertResult::TimedOut) r.detail = QStringLiteral("Превышено время ожидания");
  // The document is not lost: the whole workbook goes beside the PDF's name.
  const QString keep =
      target.absolutePath() + u'/' + target.completeBaseName() + QStringLiteral(".xlsx");
  const SaveResult kept = wb.save(keep);
  if (kept) {
    r.keptXlsx = kept.path;
  } else {
    tmp.setAutoRemove(false);
    const SaveResult inTmp = wb.save(xlsx);
    if (inTmp) r.keptXlsx = inTmp.path;
  }
  return r;
}

OutputResult openUnsaved(const Workbook& wb, const QString& fileName) {
  QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/tarvex-XXXXXX"));
  OutputResult r;
  if (!tmp.isValid()) {
    r.status = OutputResult::SaveFailed;
    r.detail = tmp.errorString();
    return r;
  }
  // The folder stays: the user works in the document after we return.
  tmp.setAutoRemove(false);
  r = fromSave(wb.save(tmp.filePath(xlsxFileName(plainFileName(fileName)))));
  if (r) platform::openDocument(r.path);
  return r;
}

}  // namespace office
