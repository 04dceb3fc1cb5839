/*
 * Delivers a finished workbook or text document: saved and opened, converted to PDF and opened, or
 * written to a temporary folder and opened. The public overloads wrap their argument in a Source,
 * which hides the differences between the two kinds, and pass it to one of three shared routines.
 * Each routine reports through an OutputResult and tries to open a file only once writing it has
 * succeeded.
 */
#include "office/docoutput.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "office/savefile.h"
#include "platform/shell.h"

namespace office {
namespace {

// Carries path and detail over unchanged and maps each status to its counterpart; Failed becomes
// SaveFailed, since an OutputResult also has conversion failures to tell apart.
OutputResult fromSave(const SaveResult& s) {
  OutputResult r;
  r.path = s.path;
  r.detail = s.detail;
  switch (s.status) {
    case SaveResult::Ok: r.status = OutputResult::Ok; break;
    case SaveResult::InvalidPath: r.status = OutputResult::InvalidPath; break;
    case SaveResult::FileBusy: r.status = OutputResult::FileBusy; break;
    case SaveResult::NoAccess: r.status = OutputResult::NoAccess; break;
    case SaveResult::NoSpace: r.status = OutputResult::NoSpace; break;
    case SaveResult::Failed: r.status = OutputResult::SaveFailed; break;
  }
  return r;
}

// A name that is safe as one path element.
QString plainFileName(QString name) {
  // Separators and control characters become "_", so "a/b" gives "a_b" and the name cannot lead
  // into another folder. Trimming comes before the test for emptiness, so a name made of blanks
  // gets the fallback too.
  for (QChar& ch : name)
    if (ch == u'/' || ch == u'\\' || ch.unicode() < 0x20) ch = u'_';
  name = name.trimmed();
  if (name.isEmpty() || name == u"." || name == u"..") name = QStringLiteral("Документ");
  return name;
}

// What the three ways need of a workbook or a document: how it is saved,
// under which file name, and which sheet goes into a PDF.
struct Source {
  // forPdf marks the save that feeds the converter; only workbooks treat it differently.
  std::function<SaveResult(const QString& path, bool forPdf)> save;
  QString (*fileName)(const QString&);
  QString suffix;  // ".xlsx", ".docx"
  // Decides whether a copy kept after a failed PDF is reported in keptXlsx or keptDocx.
  bool workbook;
};

OutputResult saveAndOpenAs(const Source& src, const QString& path) {
  OutputResult r = fromSave(src.save(src.fileName(path), false));
  // A file that was written but would not open still counts as Ok; only opened turns false.
  if (r) r.opened = platform::openDocument(r.path);
  return r;
}

OutputResult exportPdfAs(const Source& src, const QString& pdfPath, int timeoutMs) {
  const QString pdf = pdfFileName(pdfPath);
  const QFileInfo target(pdf);
  OutputResult r;
  r.path = target.absoluteFilePath();
  if (target.fileName() == QLatin1String(".pdf")) {
    r.status = OutputResult::InvalidPath;
    r.detail = QStringLiteral("Недопустимое имя файла");
    return r;
  }
  // Checked before anything is saved or converted, so a bad target fails without waiting for the
  // converter. The result keeps the absolute PDF path, whatever path the check reports.
  if (const SaveResult check = savefile::checkTarget(pdf); !check) {
    const QString where = r.path;
    r = fromSave(check);
    r.path = where;
    return r;
  }
  // The folder and the source file in it go when this function returns, unless auto-removal is
  // switched off below.
  QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/tarvex-doc-XXXXXX"));
  // The same name in the source's format: its extension may be longer.
  const QString sourceName =
      savefile::fitFileName((target.completeBaseName().isEmpty() ? QStringLiteral("document")
                                                                 : target.completeBaseName()) +
                                src.suffix,
                            src.suffix);
  const QString inTmp = tmp.filePath(sourceName);
  const SaveResult saved = src.save(inTmp, true);
  if (!saved) return fromSave(saved);
  const ConvertResult conv = convertToPdf(saved.path, r.path, timeoutMs);
  if (conv) {
    r.opened = platform::openDocument(conv.pdfPath);
    return r;
  }
  r.status = conv.status == ConvertResult::NoConverter ? OutputResult::NoConverter
                                                       : OutputResult::ConvertFailed;
  r.detail = conv.detail;
  if (conv.status == ConvertResult::TimedOut) r.detail = QStringLiteral("Превышено время ожидания");
  // The document is not lost: the whole of it goes beside the PDF's name.
  QString& kept = src.workbook ? r.keptXlsx : r.keptDocx;
  // Saved afresh instead of copied from inTmp, because that file was written with forPdf set. For
  // "out.pdf" a workbook is kept as "out.xlsx" in the same folder.
  const SaveResult beside = src.save(target.absolutePath() + u'/' + sourceName, false);
  if (beside) {
    kept = beside.path;
  } else {
    // When saving beside the PDF fails, the temporary folder is the last resort. It must then
    // outlive this call, and a save without forPdf replaces the converter's input. If that fails
    // as well, the kept path stays empty.
    tmp.setAutoRemove(false);
    const SaveResult again = src.save(inTmp, false);
    if (again) kept = again.path;
  }
  return r;
}

OutputResult openUnsavedAs(const Source& src, const QString& fileName) {
  QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/tarvex-XXXXXX"));
  OutputResult r;
  if (!tmp.isValid()) {
    qWarning().noquote() << "no temporary folder:" << tmp.errorString();
    r.status = OutputResult::SaveFailed;
    r.path = QDir::tempPath();
    return r;
  }
  // The folder stays: the user works in the document after we return.
  tmp.setAutoRemove(false);
  r = fromSave(src.save(
      tmp.filePath(savefile::fitFileName(src.fileName(plainFileName(fileName)), src.suffix)),
      false));
  if (r) r.opened = platform::openDocument(r.path);
  return r;
}

Source workbookSource(const Workbook& wb, int pdfSheet = 0) {
  // The lambda holds the workbook by reference, so the workbook must outlive the Source. pdfSheet
  // reaches wb.save only when forPdf is set; other saves pass 0.
  return {
      [&wb, pdfSheet](const QString& p, bool forPdf) { return wb.save(p, forPdf ? pdfSheet : 0); },
      &xlsxFileName, QStringLiteral(".xlsx"), true};
}

Source documentSource(const Document& doc) {
  return {[&doc](const QString& p, bool) { return doc.save(p); }, &docxFileName,
          QStringLiteral(".docx"), false};
}

}  // namespace

OutputResult saveAndOpen(const Workbook& wb, const QString& path) {
  return saveAndOpenAs(workbookSource(wb), path);
}

OutputResult exportPdf(const Workbook& wb, const QString& pdfPath, int sheet, int timeoutMs) {
  return exportPdfAs(workbookSource(wb, sheet), pdfPath, timeoutMs);
}

OutputResult openUnsaved(const Workbook& wb, const QString& fileName) {
  return openUnsavedAs(workbookSource(wb), fileName);
}

OutputResult saveAndOpen(const Document& doc, const QString& path) {
  return saveAndOpenAs(documentSource(doc), path);
}

OutputResult exportPdf(const Document& doc, const QString& pdfPath, int timeoutMs) {
  return exportPdfAs(documentSource(doc), pdfPath, timeoutMs);
}

OutputResult openUnsaved(const Document& doc, const QString& fileName) {
  return openUnsavedAs(documentSource(doc), fileName);
}

}  // namespace office
