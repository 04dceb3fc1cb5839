#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace office {
class Workbook;
}

// The one path every spreadsheet document and export takes: options, save
// path (or a temporary file), progress window, the workbook filled by the
// document's own code, output, and the error report. A new document gives
// its values and a fill function; everything else happens here:
//
//   documents::DocumentRun run;
//   run.fileName = run.progressTitle = QStringLiteral("Итоговый протокол");
//   run.toPDF = options.toPDF;
//   run.options = [&] { return askOptions(options); };
//   run.fill = [&](office::Workbook& wb, documents::Progress& p) { buildSheet(wb.sheet(1), rows,
//   p); }; documents::runDocument(run);
namespace documents {

// The progress window of the run, as the fill function drives it.
class Progress {
 public:
  void setRange(int maximum);
  // Bar at k of the maximum, and the percentage beneath it.
  void setStep(int k);
};

struct DocumentRun {
  // Where the finished workbook goes.
  enum class Output {
    // The save dialog proposes `fileName` in the documents folder; the
    // workbook is saved there (or converted to PDF) and opened.
    Saved,
    // Written as `fileName` into a fresh temporary folder and opened, for
    // the user to save or not (exports).
    Unsaved,
  };
  Output output = Output::Saved;
  QString fileName;
  bool toPDF = false;  // Saved only
  int pdfSheet = 1;
  // The progress window's title.
  QString progressTitle;
  // Asked first (the options dialog, the export's question); false ends
  // the run without a message.
  std::function<bool()> options;
  // Fills the workbook, which starts with one empty sheet. A failure is
  // thrown (WriterError, data::DbError, office::RangeError, ...) and goes
  // to the error report.
  std::function<void(office::Workbook&, Progress&)> fill;
  QWidget* owner = nullptr;
};

enum class RunResult {
  Cancelled,  // options or save dialog cancelled: nothing made, nothing shown
  Done,       // the document reached the user as asked
  Failed,     // the error report was shown
};

// Saved documents report through the writers' frame (writerframe.h, by
// error number). Exports report a failure of the fill as "Ошибка 5, ..."
// and a temporary file that cannot be written with its own message.
RunResult runDocument(const DocumentRun& run);

}  // namespace documents
