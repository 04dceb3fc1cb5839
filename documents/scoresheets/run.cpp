/*
 * Translates a score sheet request into a generic document run and names the command that writes
 * each discipline's sheet. The callbacks hold the request by reference, so it must stay alive
 * until runDocument returns.
 */
#include "documents/scoresheets/run.h"

#include "documents/texts/clearname.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"

namespace documents::scoresheets {

QString scoreSheetFileName(const QString& participant) {
  return QStringLiteral("Оценки ") + ClearName(participant);
}

RunResult runScoreSheet(const ScoreSheetRun& run) {
  DocumentRun d;
  d.output = DocumentRun::Output::Unsaved;
  d.fileName = scoreSheetFileName(run.participant);
  d.progressTitle = QString::fromUtf8(kProgressTitle);
  d.progressMax = run.progressMax;
  d.progressSink = run.progress;
  d.owner = run.owner;
  d.options = [&run] {
    return platform::msgBox(QString::fromUtf8(kQuestion), platform::Buttons::YesNo,
                            platform::Icon::Question, QString(),
                            run.owner) == platform::Answer::Yes;
  };
  d.fill = [&run](office::Workbook& wb, Progress& p) {
    // Without a fill function the sheet stays blank but still gets its page layout.
    if (run.fill) run.fill(wb.activeSheet(), p);
    // A sheet with no page setup of its own gets the common one.
    if (!wb.activeSheet().pageSetup().fitWide) office::layOutPage(wb.activeSheet());
  };
  return runDocument(d);
}

}  // namespace documents::scoresheets

namespace documents::scoresheets {

// The first flag set wins: with OFP and KAT both true the result is "OFP_ToExcelTable", and the
// view only adds its prefix. With no flag set the string is null, whichever window asks.
QString scoreSheetCommand(const SheetFlags& f, bool view) {
  const char* prefix = f.OFP   ? "OFP"
                       : f.EST ? "EST"
                       : f.AER ? "AER"
                       : f.KAT ? "KAT"
                       : f.ART ? "ART"
                               : nullptr;
  if (!prefix) return QString();
  const QString name = QString::fromLatin1(prefix) + QStringLiteral("_ToExcelTable");
  return view ? QStringLiteral("frmResDetalies.") + name : name;
}

}  // namespace documents::scoresheets
