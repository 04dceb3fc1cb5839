/*
 * Carries a document writer from the choice of a file name to the opened result. runWriter
 * executes the steps and turns exceptions into a number and a description, outputWorkbook does the
 * same for the status of a save or export, and both lead to one report table that decides text,
 * icon and whether the progress window closes. The failures of PDF conversion are the exception:
 * they build their own message, because it has to say where the workbook was kept.
 */
#include "documents/writerframe.h"

#include <QFileInfo>

#include "core/app.h"
#include "data/database.h"
#include "documents/frmwait.h"
#include "documents/writererror.h"
#include "office/docoutput.h"
#include "office/workbook.h"
#include "platform/shell.h"

namespace documents {

QString saveFilter(bool toPDF) {
  return toPDF ? QStringLiteral("Файлы PDF (*.pdf)") : QStringLiteral("XLSX (*.xlsx);;XLS (*.xls)");
}

QString askDocFileName(const QString& defaultName, bool toPDF, QWidget* parent) {
  QString proposed = defaultName;
  if (!QFileInfo(defaultName).isAbsolute()) {
    // Names of the old form carry the documents folder themselves
    // ("\Документы\Список спортсменов ...").
    QString name = defaultName;
    name.replace(u'\\', u'/');
    while (name.startsWith(u'/')) name.remove(0, 1);
    const QString folder = QString::fromUtf8(core::kDocumentsFolderName) + u'/';
    // Without this the documents folder would stand twice in the path: "\Документы\Список" becomes
    // "Документы/Список", then "Список", and only then is the documents folder put in front.
    if (name.startsWith(folder, Qt::CaseInsensitive)) name.remove(0, folder.size());
    proposed = core::documentsDir() + u'/' + name;
  }
  return platform::saveFileName(parent, QStringLiteral("Save as"), proposed, saveFilter(toPDF));
}

// Maps an error number to its message. The defaults of ErrorReport (shown, critical icon, clean
// up) hold unless a case changes them, and a number not listed gives just "Ошибка n." with the
// description.
ErrorReport writerErrorReport(int n, const QString& d, const QString& fileName) {
  using platform::Icon;
  const QString head = QStringLiteral("Ошибка ") + QString::number(n) + u'.' + d;
  ErrorReport r;
  switch (n) {
    case 32755:  // the save dialog was cancelled
      // Only the box is suppressed; cleanUp keeps its default, so the progress window still closes
      // after a cancelled dialog.
      r.show = false;
      break;
    case 20477:
      r.text = head + QStringLiteral(". Некорректный путь или имя файла: ") + fileName +
               QStringLiteral(" !");
      r.icon = Icon::Exclamation;
      // The report leaves the progress window standing for this number, so outputWorkbook unloads
      // it itself after the box.
      r.cleanUp = false;
      break;
    case 50290:
      // This text replaces the usual head altogether, so neither the number nor the description
      // reaches the user.
      r.text = QString::fromUtf8(kFileOpenMessage);
      r.icon = Icon::Information;
      break;
    case 429:
      r.text = head +
               QStringLiteral(
                   ". Возможно у Вас установлена версия MS Office, несовместимая с программой. "
                   "Подробности на сайте ") +
               QString::fromUtf8(kProgramSite) +
               QStringLiteral(", раздел F.A.Q по программе, пункт 3.");
      break;
    case 438:
      r.text = head + QStringLiteral(
                          ". Ваша версия MS Office не поддерживает формирование PDF файлов, "
                          "попробуйте сохранить документ в MS Excel");
      r.icon = Icon::Exclamation;
      break;
    case 462:
    case -2147418111:
      r.text = head + QStringLiteral(
                          ". Попробуйте перезапустить программу и сформировать заново. "
                          "В крайнем случае перезагрузите компьютер.");
      break;
    default: r.text = head; break;
  }
  return r;
}

void reportWriterError(int number, const QString& description, const QString& fileName) {
  const ErrorReport r = writerErrorReport(number, description, fileName);
  // The progress window goes first, so that it does not stand over the box.
  if (r.cleanUp) frmWait::unload();
  if (r.show) platform::msgBox(r.text, platform::Buttons::Ok, r.icon);
}

// Handlers are tried in order, so std::exception has to stay last: placed earlier, it would take
// every type derived from it and report 5 in place of that type's own number. An exception that
// fits none of the four handlers passes on to the caller.
bool runWriter(const std::function<void()>& steps, const QString& fileName) {
  try {
    steps();
    return true;
  } catch (const WriterError& e) {
    reportWriterError(e.number, e.description, fileName);
  } catch (const office::RangeError& e) {
    reportWriterError(1004, QString::fromUtf8(e.what()), fileName);
  } catch (const data::DbError& e) {
    reportWriterError(e.code(), e.message(), fileName);
  } catch (const std::exception& e) {
    reportWriterError(5, QString::fromUtf8(e.what()), fileName);
  }
  return false;
}

bool outputWorkbook(const office::Workbook& wb, const QString& docFileName, bool toPDF, int sheet) {
  using office::OutputResult;
  // The sheet number matters for PDF only; a saved workbook goes out whole.
  const OutputResult r =
      toPDF ? office::exportPdf(wb, docFileName, sheet) : office::saveAndOpen(wb, docFileName);
  switch (r.status) {
    case OutputResult::Ok: return true;
    case OutputResult::InvalidPath:
      reportWriterError(20477, r.detail, docFileName);
      frmWait::unload();
      return false;
    case OutputResult::FileBusy: reportWriterError(50290, r.detail); return false;
    case OutputResult::SaveFailed:
      // Number 75 has no case of its own in the report table, so the box reads "Ошибка 75."
      // followed by this text, the path and, when there is one, the detail.
      reportWriterError(75, QStringLiteral("Ошибка записи файла ") + r.path +
                                (r.detail.isEmpty() ? QString() : QStringLiteral(": ") + r.detail));
      return false;
    case OutputResult::NoConverter:
    case OutputResult::ConvertFailed: {
      // These two results do not pass through reportWriterError, so the progress window has to be
      // closed here, ahead of the box.
      frmWait::unload();
      QString text =
          r.status == OutputResult::NoConverter
              ? QStringLiteral("Не найдена программа для формирования PDF файлов (LibreOffice).")
              : QStringLiteral("Не удалось сформировать PDF файл") +
                    (r.detail.isEmpty() ? QStringLiteral(".")
                                        : QStringLiteral(": ") + r.detail + u'.');
      text += r.keptXlsx.isEmpty()
                  ? QStringLiteral(" Документ не сохранён.")
                  : QStringLiteral(" Документ сохранён в формате Excel: ") + r.keptXlsx;
      platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation);
      // The kept workbook is opened in place of the PDF, yet the result stays false because the
      // user did not get the format asked for.
      if (!r.keptXlsx.isEmpty()) platform::openDocument(r.keptXlsx);
      return false;
    }
  }
  return false;
}

}  // namespace documents
