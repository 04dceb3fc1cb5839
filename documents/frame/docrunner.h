#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "documents/frame/writersetup.h"
#include "documents/texts/eventtexts.h"

class QWidget;

namespace office {
class Workbook;
class Document;
}  // namespace office

namespace data {
class Row;
}

// The one path every document and export takes: options, save path (or a
// temporary file), progress window, a new workbook or text document, the
// event logo, the content filled by the document's own code, output, and
// the error report. A new document gives its values and a fill function;
// everything else happens here:
//
//   documents::DocumentRun run;
//   run.fileName = run.progressTitle = QStringLiteral("Итоговый протокол");
//   run.toPDF = options.toPDF;
//   run.options = [&] { return askOptions(options); };
//   run.fill = [&](office::Workbook& wb, documents::Progress& p) {
//     buildSheet(wb.sheet(1), rows, p);
//   };
//   documents::runDocument(run);
//
// The writers about one event (runEventWriter) take their steps, their
// order and their values from their WriterSetup, and their event from a
// job: any node of its tree.
namespace documents {

// Where a run shows its progress instead of the progress window (a
// window's own bar).
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void setRange(int maximum) = 0;
  virtual void setStep(int k) = 0;
};

// The progress of the run, as the fill function drives it: the progress
// window, or the run's sink when it has one.
class Progress {
 public:
  explicit Progress(ProgressSink* sink = nullptr) : sink_(sink) {}
  void setRange(int maximum);
  // Bar at k of the maximum, and the percentage beneath it.
  void setStep(int k);

 private:
  ProgressSink* sink_;
};

struct DocumentRun {
  // Where the finished document goes.
  enum class Output {
    // The save dialog proposes `fileName` in the documents folder; the
    // document is saved there (or converted to PDF) and opened.
    Saved,
    // Written as `fileName` into a fresh temporary folder and opened, for
    // the user to save or not (exports).
    Unsaved,
  };
  Output output = Output::Saved;
  QString fileName{};
  // Saved only: the file already chosen; no save dialog is shown.
  QString docFileName{};
  bool toPDF = false;  // Saved only
  int pdfSheet = 1;
  // The progress window's title, and its maximum when not 0.
  QString progressTitle{};
  int progressMax = 0;
  // Shown under the bar until the first step; empty: the percentage.
  QString progressLabel{};
  // Set: the run shows its progress there and no progress window.
  ProgressSink* progressSink = nullptr;
  // Asked first (the options dialog, the export's question); false ends
  // the run without a message.
  std::function<bool()> options{};
  // Fills the workbook, which starts with one empty sheet. A failure is
  // thrown (WriterError, data::DbError, office::RangeError, ...) and goes
  // to the error report.
  std::function<void(office::Workbook&, Progress&)> fill{};
  // Set in place of `fill`: a text document, saved as .docx.
  std::function<void(office::Document&, Progress&)> fillDocument{};
  // The logo at the top, from stored picture bytes: at A1 of sheet 1 in
  // its own size, or in the document's first paragraph (an empty one when
  // the bytes are empty or no picture).
  bool printLogo = false;
  QByteArray logo{};
  // The column of the error ladder the run reports by.
  Ladder ladder = Ladder::Spreadsheet;
  QWidget* owner = nullptr;
};

enum class RunResult {
  Cancelled,  // guard, options or save dialog: nothing made, nothing shown
  Done,       // the document reached the user as asked
  Failed,     // the error report was shown (or a silent end of the ladder)
};

// Saved documents, and the unsaved cards (Ladder::Card), report through
// the writers' frame (frame/writerframe.h, by error number; an unsaved
// card that cannot be written by its saveFailure). Exports report a
// failure of the fill as "Ошибка 5, ..." and a temporary file that cannot
// be written with its own message. Every failure closes the progress
// window before its message.
RunResult runDocument(const DocumentRun& run);

// What a writer about one event is asked to do. The menu commands fill it
// from the tree's selection and leave the rest to the dialogs; the report
// program gives everything.
struct WriterJob {
  // Any node of the event's tree (its event is looked up by kind letter);
  // empty: the tree is empty and nothing happens.
  QString nodeKey;
  // Given: no options dialog.
  std::optional<bool> toPDF;
  std::optional<int> language;
  // Given: no save dialog.
  QString docFileName;
  QWidget* owner = nullptr;
  // The start list command: told the day the dialog chose, before the save
  // dialog (the main program selects it in the tree).
  std::function<void(const QString& dayKey)> dayChosen;
};

// What a writer about one competition day is asked to do: the day and file
// the start list command chose. Always saved as a workbook (".xlsx" added
// when missing).
struct ArtDayJob {
  QString dayKey;
  QString docFileName;
  QWidget* owner = nullptr;
  // Told the day's event once it is read (the main program makes it the
  // current event); unset: nobody is told.
  std::function<void(const QString& eventKey)> eventFound;
};

// The body of a writer about one event.
struct EventBody {
  // The writer's own slots of the texts, from the event row.
  std::function<void(const data::Row& event, EventTexts& texts)> fillTexts;
  // The content, by the writer's kind. `language` is the document's.
  std::function<void(office::Document&, const EventTexts&, int language, Progress&)> document;
  std::function<void(office::Workbook&, const EventTexts&, int language, Progress&)> workbook;
};

// Runs the steps of `setup` in its order on the job's event.
RunResult runEventWriter(const WriterSetup& setup, const WriterJob& job, const EventBody& body);

}  // namespace documents
