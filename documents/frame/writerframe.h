#pragma once

#include <QString>
#include <functional>

#include "documents/frame/writersetup.h"
#include "platform/dialogs.h"

class QWidget;

namespace office {
class Workbook;
class Document;
struct OutputResult;
}  // namespace office

// The frame every document writer shares: the save dialog, the output
// (PDF file or saved document, then opened) and the error report.
namespace documents {

// The save dialog's filter: PDF only, else XLSX then XLS for a workbook
// and DOCX then DOC for a text document.
QString saveFilter(bool toPDF, DocKind kind = DocKind::Workbook);

// The file a typed name means and its format: a name that ends in an
// extension the document can be saved as (its own, or ".pdf" where PDF is
// offered) chooses that format; one of another document's extension loses
// it; the file then gets the format of the filter (`toPDF`).
struct ChosenFile {
  QString path;
  bool toPDF = false;
};
ChosenFile chosenFile(const QString& typed, bool toPDF, DocKind kind, bool pdfOffered);

// Asks for the document's file, proposing `defaultName` in the documents
// folder (a name that already holds a folder is taken as it is). Empty when
// the user cancels or gives an empty name: the writer then ends silently.
// With `pdf` the document can be either: it holds the filter's choice on
// the way in and the format of the typed name on the way out.
QString askDocFileName(const QString& defaultName, bool toPDF, QWidget* parent = nullptr,
                       DocKind kind = DocKind::Workbook, bool* pdf = nullptr);

// What the error report shows for error `number` with `description`, by
// the writer's column of the ladder.
struct ErrorReport {
  LadderAction action = LadderAction::General;
  bool show = true;
  QString text;
  platform::Icon icon = platform::Icon::Critical;
};
ErrorReport writerErrorReport(int number, const QString& description,
                              const QString& fileName = QString(),
                              Ladder column = Ladder::Spreadsheet);
// Unloads the progress window, then shows the report (OK only, the
// program's title). The progress window has no close box, so no failure,
// a silent one included, leaves it on the screen.
void reportWriterError(int number, const QString& description, const QString& fileName = QString(),
                       Ladder column = Ladder::Spreadsheet);

// A save that failed, as the error report gives it: no space (61), no
// access (70), held by another program (50290, a text document's 5356), a
// bad path (20477), otherwise 75; always in the user's words, the
// library's own go to the log.
struct SaveFailure {
  int number = 75;
  QString description;
};
SaveFailure saveFailure(const office::OutputResult& r, DocKind kind);

// Tells the user where the document is when the desktop could not open it.
void reportNotOpened(const QString& path, QWidget* parent = nullptr);
void reportNotOpened(const office::OutputResult& r, QWidget* parent = nullptr);

// The last stage of a writer. PDF: sheet 1 converted to `docFileName` and
// the PDF opened. Otherwise the workbook saved as `docFileName` (as .xlsx)
// and opened. A bad path, a file open elsewhere or not writable, a failed
// save, a missing converter or a failed conversion is reported here with
// its message; with PDF the workbook is then kept beside the chosen name
// and opened instead. True when the document reached the user as asked.
bool outputWorkbook(const office::Workbook& wb, const QString& docFileName, bool toPDF,
                    int sheet = 1, Ladder column = Ladder::Spreadsheet);
// The same for a text document, saved as .docx (".doc" becomes ".docx");
// a file held open is error 5356 where a workbook's is 50290.
bool outputDocument(const office::Document& doc, const QString& docFileName, bool toPDF,
                    Ladder column = Ladder::EventInfo);

// Runs a writer's steps: a failure goes to the error report (a
// WriterError by its number and description, a cell outside the sheet or
// the table as 1004, a database error by its number, anything else as
// error 5) and the result is false. `fileName` is the chosen file, for the
// 20477 message.
bool runWriter(const std::function<void()>& steps, const QString& fileName = QString(),
               Ladder column = Ladder::Spreadsheet);

// Messages of the frame.
inline constexpr const char* kFileOpenMessage =
    "Документ с таким названием уже открыт! Сохраните сформированный документ под другим именем!";
inline constexpr const char* kProgramSite = "https://tarvex.example/";
inline constexpr const char* kNotOpenedMessage =
    "Не удалось открыть документ: на компьютере не нашлось программы для него. "
    "Документ сохранён в файле ";

}  // namespace documents
