/*
 * Takes a document from its options question to a RunResult. runDocument asks first, then runSaved
 * settles the path before the progress window opens, while runUnsaved leaves the file to a
 * temporary place. Both fill the workbook through fillNew, whose Progress drives the same single
 * frmWait window that WaitScope opened.
 */
#include "documents/docrunner.h"

#include "documents/frmwait.h"
#include "documents/writerframe.h"
#include "office/docoutput.h"
#include "office/workbook.h"
#include "platform/dialogs.h"

namespace documents {

void Progress::setRange(int maximum) { frmWait::get().setRange(maximum); }
void Progress::setStep(int k) { frmWait::get().setStep(k); }

namespace {

void fillNew(const DocumentRun& run, office::Workbook& wb) {
  if (wb.sheetCount() == 0) wb.addSheet();
  Progress progress;
  if (run.fill) run.fill(wb, progress);
}

RunResult runSaved(const DocumentRun& run) {
  const QString path = askDocFileName(run.fileName, run.toPDF, run.owner);
  if (path.isEmpty()) return RunResult::Cancelled;
  bool delivered = false;
  const bool ran = runWriter(
      [&] {
        WaitScope wait(run.progressTitle);
        office::Workbook wb;
        fillNew(run, wb);
        delivered = outputWorkbook(wb, path, run.toPDF, run.pdfSheet);
      },
      path);
  // Done needs both: runWriter came through and outputWorkbook reported success.
  return ran && delivered ? RunResult::Done : RunResult::Failed;
}

RunResult runUnsaved(const DocumentRun& run) {
  // Declared outside the try block so that the result outlives the wait scope: the window is
  // already unloaded when the message below appears. An exception unwinds the same scope before
  // its handler opens the error box.
  office::OutputResult out;
  try {
    WaitScope wait(run.progressTitle);
    office::Workbook wb;
    fillNew(run, wb);
    out = office::openUnsaved(wb, run.fileName);
  } catch (const std::exception& ex) {
    platform::errorBox(5, QString::fromUtf8(ex.what()), run.owner);
    return RunResult::Failed;
  }
  if (!out) {
    platform::msgBox(QStringLiteral("Ошибка. ") + (out.detail.isEmpty() ? out.path : out.detail) +
                         QStringLiteral(". Не удалось сохранить таблицу во временную папку."),
                     platform::Buttons::Ok, platform::Icon::Critical, QString(), run.owner);
    return RunResult::Failed;
  }
  return RunResult::Done;
}

}  // namespace

RunResult runDocument(const DocumentRun& run) {
  if (run.options && !run.options()) return RunResult::Cancelled;
  return run.output == DocumentRun::Output::Saved ? runSaved(run) : runUnsaved(run);
}

}  // namespace documents
