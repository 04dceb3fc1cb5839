/*
 * Takes a document from the choice of its file to the saved or converted output, and turns
 * failures on the way into message boxes. askDocFileName proposes a path and passes the typed name
 * through chosenFile, which settles format and extension. runWriter catches what the writing steps
 * throw, while the two output functions hand their result to reportOutput. Both routes meet in
 * reportWriterError, where the error number and the writer's ladder column select the message;
 * saveFailure first turns a save status into such a number. A missing or failed PDF converter
 * bypasses the ladder and has its own message.
 */
#include "documents/frame/writerframe.h"

#include <QDir>
#include <QFileInfo>

#include "core/app.h"
#include "data/database.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/writererror.h"
#include "office/docoutput.h"
#include "office/savefile.h"
#include "office/workbook.h"
#include "platform/shell.h"

namespace documents {

QString saveFilter(bool toPDF, DocKind kind) {
  if (toPDF) return QStringLiteral("Файлы PDF (*.pdf)");
  return kind == DocKind::Document ? QStringLiteral("DOCX (*.docx);;DOC (*.doc)")
                                   : QStringLiteral("XLSX (*.xlsx);;XLS (*.xls)");
}

// The kind's own extension wins over the filter: "list.xlsx" typed for a workbook stays whole and
// turns PDF off. An extension of another format is cut, so "list.docx" for a workbook becomes
// "list". An ending outside the five known ones counts as part of the name, so "Итоги 12.05" keeps
// its "05".
ChosenFile chosenFile(const QString& typed, bool toPDF, DocKind kind, bool pdfOffered) {
  const QString ext = QFileInfo(typed).suffix().toLower();
  const bool document = kind == DocKind::Document;
  if (ext == (document ? u"docx" : u"xlsx") || ext == (document ? u"doc" : u"xls"))
    return {typed, false};
  if (ext == u"pdf" && pdfOffered) return {typed, true};
  static const QStringList others{QStringLiteral("xlsx"), QStringLiteral("xls"),
                                  QStringLiteral("docx"), QStringLiteral("doc"),
                                  QStringLiteral("pdf")};
  // The saving adds the filter's extension.
  return {others.contains(ext) ? typed.chopped(ext.size() + 1) : typed, toPDF && pdfOffered};
}

QString askDocFileName(const QString& defaultName, bool toPDF, QWidget* parent, DocKind kind,
                       bool* pdf) {
  QString proposed = defaultName;
  if (!QFileInfo(defaultName).isAbsolute()) {
    // Names of the old form carry the documents folder themselves
    // ("\Документы\Список спортсменов ...").
    QString name = defaultName;
    name.replace(u'\\', u'/');
    while (name.startsWith(u'/')) name.remove(0, 1);
    const QString folder = QString::fromUtf8(core::kDocumentsFolderName) + u'/';
    // A name of the old form already holds this folder; left in, it would appear a second time
    // below documentsDir().
    if (name.startsWith(folder, Qt::CaseInsensitive)) name.remove(0, folder.size());
    proposed = core::documentsDir() + u'/' + name;
  }
  // Room for the extension the save adds; the document keeps its whole title.
  const QFileInfo fi(proposed);
  proposed = fi.path() + u'/' + office::savefile::fitFileName(fi.fileName(), QString(), 5);
  const QString typed =
      platform::saveFileName(parent, QStringLiteral("Save as"), proposed, saveFilter(toPDF, kind));
  // Cancelling leaves `*pdf` as the caller set it.
  if (typed.isEmpty()) return typed;
  // With `pdf` given, a typed ".pdf" is accepted whatever the filter was; without it, just when
  // `toPDF` is set.
  ChosenFile c = chosenFile(typed, pdf ? *pdf : toPDF, kind, pdf || toPDF);
  // Without `pdf` the caller has no way to learn of a changed format, so the format stays and the
  // name gives way: with `toPDF` set, "list.xlsx" comes back as "list".
  if (pdf) {
    *pdf = c.toPDF;
  } else if (c.toPDF != toPDF) {
    // Only the filter's format: the other one's extension goes.
    c.path.chop(QFileInfo(c.path).suffix().size() + 1);
  }
  return c.path;
}

// The number and the column choose the action, and the action the wording: 438 gives PdfWord in
// the EventInfo column and PdfExcel in the Spreadsheet column. `fileName` is used by the
// PathMessage text alone. A branch that sets no icon keeps the Critical default of ErrorReport.
ErrorReport writerErrorReport(int n, const QString& d, const QString& fileName, Ladder column) {
  using platform::Icon;
  const QString head = QStringLiteral("Ошибка ") + QString::number(n) + u'.' + d;
  const QString noPdf = QStringLiteral(
      ". Ваша версия MS Office не поддерживает формирование PDF файлов, "
      "попробуйте сохранить документ в MS ");
  ErrorReport r;
  r.action = ladderAction(n, column);
  switch (r.action) {
    // The text stays empty here, so a caller has to look at `show` before using it.
    case LadderAction::Silent:
    case LadderAction::CleanUpSilent: r.show = false; break;
    case LadderAction::PathMessage:
      r.text = head + QStringLiteral(". Некорректный путь или имя файла: ") + fileName +
               QStringLiteral(" !");
      r.icon = Icon::Exclamation;
      break;
    case LadderAction::AlreadyOpen:
      r.text = QString::fromUtf8(kFileOpenMessage);
      r.icon = Icon::Information;
      break;
    case LadderAction::VersionMessage:
      r.text = head +
               QStringLiteral(
                   ". Возможно у Вас установлена версия MS Office, несовместимая с программой. "
                   "Подробности на сайте ") +
               QString::fromUtf8(kProgramSite) +
               QStringLiteral(", раздел F.A.Q по программе, пункт 3.");
      break;
    case LadderAction::PdfWord:
    case LadderAction::PdfExcel:
      r.text =
          head + noPdf +
          (r.action == LadderAction::PdfWord ? QStringLiteral("Word") : QStringLiteral("Excel"));
      r.icon = Icon::Exclamation;
      break;
    case LadderAction::RestartMessage:
      r.text = head + QStringLiteral(
                          ". Попробуйте перезапустить программу и сформировать заново. "
                          "В крайнем случае перезагрузите компьютер.");
      break;
    // The documents are built in memory, where nothing is ever busy: a step
    // that failed fails again, so a retry would only use up its bound. The
    // failure goes straight to the general message that ends the retries.
    case LadderAction::Retry:
    case LadderAction::General: r.text = head; break;
  }
  return r;
}

void reportWriterError(int number, const QString& description, const QString& fileName,
                       Ladder column) {
  const ErrorReport r = writerErrorReport(number, description, fileName, column);
  // The progress window goes first, so that it does not stand over the box.
  frmWait::unload();
  if (r.show) platform::msgBox(r.text, platform::Buttons::Ok, r.icon);
}

bool runWriter(const std::function<void()>& steps, const QString& fileName, Ladder column) {
  // WriterError is a runtime_error, so its handler must stand before the one for std::exception,
  // which would report it as 5 and lose its number. The numbers given here pass through the ladder
  // too: 1004 is Retry in the Spreadsheet column and comes out as the general message, while 5 is
  // Silent for ART_JudgesProt, where the caller gets false and the user sees no box.
  try {
    steps();
    return true;
  } catch (const WriterError& e) {
    reportWriterError(e.number, e.description, fileName, column);
  } catch (const office::RangeError& e) {
    reportWriterError(1004, QString::fromUtf8(e.what()), fileName, column);
  } catch (const data::DbError& e) {
    reportWriterError(e.code(), e.message(), fileName, column);
  } catch (const std::exception& e) {
    reportWriterError(5, QString::fromUtf8(e.what()), fileName, column);
  }
  return false;
}

// The number chosen here decides the rung. A busy file needs the number of its kind, since 50290
// in the EventInfo column would give the general message instead of AlreadyOpen. 61, 70 and 75
// stand on no rung, so their description is shown after the number.
SaveFailure saveFailure(const office::OutputResult& r, DocKind kind) {
  using office::OutputResult;
  switch (r.status) {
    case OutputResult::InvalidPath: return {20477, r.detail};
    case OutputResult::FileBusy: return {kind == DocKind::Document ? 5356 : 50290, r.detail};
    case OutputResult::NoAccess: return {70, r.detail};
    case OutputResult::NoSpace:
      return {61, r.detail + QStringLiteral(". Документ не сохранён: ") +
                      QDir::toNativeSeparators(r.path)};
    default: return {75, QStringLiteral("Ошибка записи файла ") + QDir::toNativeSeparators(r.path)};
  }
}

void reportNotOpened(const QString& path, QWidget* parent) {
  frmWait::unload();
  platform::msgBox(QString::fromUtf8(kNotOpenedMessage) + QDir::toNativeSeparators(path),
                   platform::Buttons::Ok, platform::Icon::Exclamation, QString(), parent);
}

void reportNotOpened(const office::OutputResult& r, QWidget* parent) {
  // Does nothing for a failed result, which reportOutput reports in its own way, nor for a
  // document that did open.
  if (r && !r.opened) reportNotOpened(r.path, parent);
}

namespace {

// Reports a failed output by the ladder; the message of a missing or
// failed converter names the copy kept in the native format and opens it.
bool reportOutput(const office::OutputResult& r, const QString& docFileName, DocKind kind,
                  Ladder column) {
  using office::OutputResult;
  switch (r.status) {
    // A document that was saved but could not be opened still counts as a success; the user is
    // told where it is.
    case OutputResult::Ok: reportNotOpened(r); return true;
    case OutputResult::InvalidPath:
    case OutputResult::FileBusy:
    case OutputResult::NoAccess:
    case OutputResult::NoSpace:
    case OutputResult::SaveFailed: {
      const SaveFailure f = saveFailure(r, kind);
      reportWriterError(f.number, f.description, docFileName, column);
      break;
    }
    case OutputResult::NoConverter:
    case OutputResult::ConvertFailed: {
      // This message does not go through reportWriterError, so the progress window has to be
      // closed here.
      frmWait::unload();
      // An empty path means that no copy was kept: the text then says so and nothing is opened.
      const QString kept = kind == DocKind::Document ? r.keptDocx : r.keptXlsx;
      QString text =
          r.status == OutputResult::NoConverter
              ? QStringLiteral("Не найдена программа для формирования PDF файлов (LibreOffice).")
              : QStringLiteral("Не удалось сформировать PDF файл") +
                    (r.detail.isEmpty() ? QStringLiteral(".")
                                        : QStringLiteral(": ") + r.detail + u'.');
      text += kept.isEmpty() ? QStringLiteral(" Документ не сохранён.")
                             : (kind == DocKind::Document
                                    ? QStringLiteral(" Документ сохранён в формате Word: ")
                                    : QStringLiteral(" Документ сохранён в формате Excel: ")) +
                                   kept;
      platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation);
      if (!kept.isEmpty() && !platform::openDocument(kept)) reportNotOpened(kept);
      break;
    }
  }
  // Also reached when the kept copy was opened, because the PDF that was asked for does not exist.
  return false;
}

}  // namespace

bool outputWorkbook(const office::Workbook& wb, const QString& docFileName, bool toPDF, int sheet,
                    Ladder column) {
  // `sheet` matters for PDF alone; the plain save is not given it.
  return reportOutput(
      toPDF ? office::exportPdf(wb, docFileName, sheet) : office::saveAndOpen(wb, docFileName),
      docFileName, DocKind::Workbook, column);
}

bool outputDocument(const office::Document& doc, const QString& docFileName, bool toPDF,
                    Ladder column) {
  return reportOutput(
      toPDF ? office::exportPdf(doc, docFileName) : office::saveAndOpen(doc, docFileName),
      docFileName, DocKind::Document, column);
}

}  // namespace documents
