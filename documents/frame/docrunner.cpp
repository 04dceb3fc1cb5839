/*
 * Carries a document or export through a list of steps that share one Frame. runDocument fills the
 * Frame from plain values, runEventWriter from a setup, a job and a body; runSteps then walks the
 * list inside runWriter, while plain exports use a loop with their own error report. Each step
 * leaves its findings in the Frame for later ones, so order matters: the options settle the
 * language before the event row is read, the event row completes the file name before the save
 * dialog, and Application must come before Logo, Body and Finish.
 */
#include "documents/frame/docrunner.h"

#include <QLabel>
#include <memory>

#include "core/app.h"
#include "data/database.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/writerframe.h"
#include "office/docoutput.h"
#include "office/document.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"

namespace documents {

void Progress::setRange(int maximum) {
  if (sink_)
    sink_->setRange(maximum);
  else
    frmWait::get().setRange(maximum);
}
void Progress::setStep(int k) {
  if (sink_)
    sink_->setStep(k);
  else
    frmWait::get().setStep(k);
}

namespace {

// One run of a writer: the values its steps need and what they leave for
// the next step.
struct Frame {
  // What is asked.
  DocKind kind = DocKind::Workbook;
  Ladder ladder = Ladder::Spreadsheet;
  bool saved = true;
  bool pdfOffered = true;
  QString fileName;  // proposed, or the temporary file's name
  QString progressTitle;
  int progressMax = 0;
  QString progressLabel;
  ProgressSink* sink = nullptr;
  int pdfSheet = 1;
  bool tickAfterApplication = false, tickAtFinish = false;
  std::function<bool()> options;
  std::function<void(office::Workbook&, Progress&)> fillWorkbook;
  std::function<void(office::Document&, Progress&)> fillDocument;
  // Writers about one event.
  const WriterSetup* setup = nullptr;
  // Null, like setup and body, in a run that came from a DocumentRun. LookUp and EventRow read
  // through these pointers unchecked, so they belong only in the steps of runEventWriter.
  const WriterJob* job = nullptr;
  const EventBody* body = nullptr;
  QWidget* owner = nullptr;

  // What the steps found.
  bool toPDF = false;
  int language = 0;
  bool printLogo = false;
  QByteArray logo;
  QString eventKey;
  EventTexts texts;
  QString path;  // the file chosen
  // Held here and not in a local, because the window has to stay open across several steps.
  std::unique_ptr<WaitScope> wait;
  std::unique_ptr<office::Workbook> wb;
  std::unique_ptr<office::Document> doc;
  bool delivered = false;

  // False ends the run silently.
  bool step(Step s);
  void finish();
};

bool Frame::step(Step s) {
  Progress progress(sink);
  switch (s) {
    case Step::Guard: return job == nullptr || !job->nodeKey.isEmpty();
    case Step::Options:
      if (options && !options()) return false;
      // The options callback may have copied toPDF from the shared document options, so a writer
      // that offers no PDF clears it again.
      if (!pdfOffered) toPDF = false;
      return true;
    case Step::LookUp: eventKey = eventKeyOf(core::db(), job->nodeKey); return true;
    case Step::EventRow: {
      const data::Row row = eventRow(core::db(), eventKey);
      // Reads the language, which the options dialog may just have changed. The suffix added below
      // becomes part of the name the save dialog proposes.
      texts = eventTexts(row, setup->lngDates, language);
      if (body->fillTexts) body->fillTexts(row, texts);
      printLogo = texts.logo;
      logo = texts.picture;
      switch (setup->suffix) {
        case NameSuffix::None: break;
        case NameSuffix::Dates: fileName += texts.suffix; break;
        case NameSuffix::Range: fileName += texts.range; break;
      }
      return true;
    }
    case Step::SaveDialog:
      // An unsaved run needs no path, and a path given in the DocumentRun is already in place;
      // neither opens the dialog.
      if (!saved || !path.isEmpty()) return true;
      if (job && !job->docFileName.isEmpty()) {
        path = job->docFileName;
        return true;
      }
      // With PDF on offer the dialog receives the address of toPDF, so a change it makes there is
      // the one finish() outputs by.
      path = askDocFileName(fileName, toPDF, owner, kind, pdfOffered ? &toPDF : nullptr);
      return !path.isEmpty();
    case Step::Progress:
      // With a sink no window is opened and wait stays null, which is why the label below tests
      // it.
      if (!sink) wait = std::make_unique<WaitScope>(progressTitle);
      if (progressMax > 0) progress.setRange(progressMax);
      if (wait && !progressLabel.isEmpty()) (*wait)->Label2->setText(progressLabel);
      return true;
    case Step::Application:
      // Exactly one of doc and wb is created; the later steps tell the kind of document by which
      // pointer is set.
      if (kind == DocKind::Document) {
        doc = std::make_unique<office::Document>();
      } else {
        wb = std::make_unique<office::Workbook>();
      }
      if (tickAfterApplication) progress.setStep(1);
      return true;
    case Step::Logo:
      if (!printLogo) return true;
      // From the stored bytes: bytes that are no picture place nothing.
      if (doc) {
        office::TypingPoint at(*doc);
        if (!logo.isEmpty()) at.insertPicture(logo);
        at.typeParagraph();
      } else if (wb && !logo.isEmpty()) {
        wb->sheet(1).addPicture(1, 1, logo);
      }
      return true;
    case Step::Body:
      if (doc && fillDocument) fillDocument(*doc, progress);
      if (wb && fillWorkbook) fillWorkbook(*wb, progress);
      // The titles the body wrote move out from under the logo.
      if (wb && printLogo) office::keepTitlesClearOfLogo(wb->sheet(1));
      return true;
    case Step::Finish: finish(); return true;
  }
  return true;
}

// Needs the doc or wb that Application made: without a doc it dereferences wb.
void Frame::finish() {
  if (saved) {
    delivered = doc ? outputDocument(*doc, path, toPDF, ladder)
                    : outputWorkbook(*wb, path, toPDF, pdfSheet, ladder);
  } else {
    const office::OutputResult out =
        doc ? office::openUnsaved(*doc, fileName) : office::openUnsaved(*wb, fileName);
    delivered = bool(out);
    if (!out && ladder == Ladder::Card) {
      const SaveFailure failure = saveFailure(out, kind);
      reportWriterError(failure.number, failure.description, path, ladder);
    } else if (!out) {
      // The window goes before the message. The WaitScope still held in wait unloads again later,
      // which does nothing by then.
      frmWait::unload();
      platform::msgBox(
          QStringLiteral("Ошибка. ") + (out.detail.isEmpty() ? out.path : out.detail) +
              (doc ? QStringLiteral(". Не удалось сохранить документ во временную папку.")
                   : QStringLiteral(". Не удалось сохранить таблицу во временную папку.")),
          platform::Buttons::Ok, platform::Icon::Critical, QString(), owner);
    } else {
      // The file has been written, so the run already counts as delivered whatever is reported
      // here.
      reportNotOpened(out, owner);
    }
  }
  // Only a delivered document moves the bar to its end. After the failure branch above has
  // unloaded the window, a setStep without a sink would load it again.
  if (delivered && tickAtFinish && progressMax > 0) Progress(sink).setStep(progressMax);
}

// Runs the steps; a failure after the guard goes to the ladder.
RunResult runSteps(Frame& f, const std::vector<Step>& steps) {
  // A step that stops the run returns normally from the lambda with delivered still false; without
  // this flag a cancelled dialog would come out as Failed.
  bool cancelled = false;
  const bool ran = runWriter(
      [&] {
        for (Step s : steps)
          if (!f.step(s)) {
            cancelled = true;
            return;
          }
      },
      f.path, f.ladder);
  // The Frame belongs to the caller and lives on, so the window is closed here explicitly, for
  // cancelled runs too.
  f.wait.reset();
  if (cancelled) return RunResult::Cancelled;
  return ran && f.delivered ? RunResult::Done : RunResult::Failed;
}

// The frame of a run that is not about one event.
void setUp(Frame& f, const DocumentRun& run) {
  f.saved = run.output == DocumentRun::Output::Saved;
  f.kind = run.fillDocument ? DocKind::Document : DocKind::Workbook;
  f.ladder = run.ladder;
  f.fileName = run.fileName;
  if (f.saved) f.path = run.docFileName;
  f.toPDF = f.saved && run.toPDF;
  f.pdfSheet = run.pdfSheet;
  f.progressTitle = run.progressTitle;
  f.progressMax = run.progressMax;
  f.progressLabel = run.progressLabel;
  f.sink = run.progressSink;
  f.printLogo = run.printLogo;
  f.logo = run.logo;
  f.fillWorkbook = run.fill;
  f.fillDocument = run.fillDocument;
  f.owner = run.owner;
}

}  // namespace

RunResult runDocument(const DocumentRun& run) {
  // Asked before setUp copies the run's values, so anything the callback changes in the run itself
  // still counts.
  if (run.options && !run.options()) return RunResult::Cancelled;
  Frame f;
  setUp(f, run);
  if (f.saved || f.ladder == Ladder::Card)
    return runSteps(f, {Step::SaveDialog, Step::Progress, Step::Application, Step::Logo, Step::Body,
                        Step::Finish});
  // Exports report a failure of their own content as error 5.
  try {
    // The results of step() can be ignored because these five steps return true in every case;
    // failures arrive as exceptions or through delivered.
    for (Step s : {Step::Progress, Step::Application, Step::Logo, Step::Body, Step::Finish})
      f.step(s);
  } catch (const std::exception& ex) {
    // The Frame is declared outside the try block, so unwinding does not close the window; it must
    // go before the error box.
    f.wait.reset();
    platform::errorBox(5, QString::fromUtf8(ex.what()), run.owner);
    return RunResult::Failed;
  }
  return f.delivered ? RunResult::Done : RunResult::Failed;
}

// The Frame keeps pointers to the three arguments and the lambdas below capture the Frame by
// reference, so none of this may outlive the call.
RunResult runEventWriter(const WriterSetup& setup, const WriterJob& job, const EventBody& body) {
  Frame f;
  f.setup = &setup;
  f.job = &job;
  f.body = &body;
  f.owner = job.owner;
  f.kind = setup.kind;
  f.ladder = setup.ladder;
  f.saved = setup.saved;
  f.pdfOffered = setup.pdf;
  f.fileName = setup.preset;
  f.progressTitle = setup.progressCaption;
  f.progressMax = setup.ticks;
  f.tickAfterApplication = setup.tickAfterApplication;
  f.tickAtFinish = setup.tickAtFinish;
  f.toPDF = setup.pdf && job.toPDF.value_or(docOptions().toPDF);
  f.language = job.language.value_or(core::app().DocLanguage);
  // The dialog is skipped only when the job gives both values. With toPDF given but no language it
  // is still asked, and its answers replace both.
  if (!setup.docFormat.isEmpty() && !(job.toPDF && job.language)) {
    f.options = [&] {
      if (!askDocFormat(setup.docFormat, DocFormatLayout{}, job.owner)) return false;
      f.toPDF = docOptions().toPDF;
      f.language = core::app().DocLanguage;
      return true;
    };
  }
  // Texts and language are read from the Frame when Body runs, so the writer gets what the earlier
  // steps found, not the values at this point.
  if (setup.kind == DocKind::Document && body.document)
    f.fillDocument = [&](office::Document& d, Progress& p) {
      body.document(d, f.texts, f.language, p);
    };
  if (setup.kind == DocKind::Workbook && body.workbook)
    f.fillWorkbook = [&](office::Workbook& w, Progress& p) {
      body.workbook(w, f.texts, f.language, p);
    };
  return runSteps(f, setup.steps);
}

}  // namespace documents
