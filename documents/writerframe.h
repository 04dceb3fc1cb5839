#pragma once

#include <QString>
#include <functional>

#include "platform/dialogs.h"

class QWidget;

namespace office {
class Workbook;
}

// The frame every spreadsheet writer shares: the save dialog, the output
// (PDF file or saved workbook, then opened) and the error report.
namespace documents {

// The save dialog's filter: PDF only, or XLSX then XLS.
QString saveFilter(bool toPDF);

// Asks for the document's file, proposing `defaultName` in the documents
// folder (a name that already holds a folder is taken as it is). Empty when
// the user cancels or gives an empty name: the writer then ends silently.
QString askDocFileName(const QString& defaultName, bool toPDF, QWidget* parent = nullptr);

// What the error report shows for error `number` with `description`.
struct ErrorReport {
  bool show = true;
  QString text;
  platform::Icon icon = platform::Icon::Critical;
  bool cleanUp = true;  // drop the document and close the progress window
};
ErrorReport writerErrorReport(int number, const QString& description,
                              const QString& fileName = QString());
// Shows the report (OK only, the program's title) and unloads the progress
// window when the report says so.
void reportWriterError(int number, const QString& description, const QString& fileName = QString());

// The last stage of a writer. PDF: sheet 1 converted to `docFileName` and
// the PDF opened. Otherwise the workbook saved as `docFileName` (as .xlsx)
// and opened. A bad path, a file open elsewhere or not writable, a failed
// save, a missing converter or a failed conversion is reported here with
// its message; with PDF the workbook is then kept beside the chosen name
// and opened instead. True when the document reached the user as asked.
bool outputWorkbook(const office::Workbook& wb, const QString& docFileName, bool toPDF,
                    int sheet = 1);

// Runs a writer's steps: a failure goes to the error report (a
// WriterError by its number and description, a cell outside the sheet as
// 1004, a database error by its number, anything else as error 5) and the
// result is false. `fileName` is the chosen file, for the 20477 message.
bool runWriter(const std::function<void()>& steps, const QString& fileName = QString());

// Messages of the frame.
inline constexpr const char* kFileOpenMessage =
    "Документ с таким названием уже открыт! Сохраните сформированный документ под другим именем!";
inline constexpr const char* kProgramSite = "https://tarvex.example/";

}  // namespace documents
