#pragma once

#include <QString>
#include <functional>

#include "documents/frame/docrunner.h"

class QWidget;

namespace office {
class Sheet;
}

// The run every score sheet takes: the question, a workbook filled by the
// sheet's own code, written as "Оценки <name>" into a fresh temporary
// folder and opened; failures go to the runner's report.
namespace documents::scoresheets {

inline constexpr const char* kQuestion = "Выгрузить таблицу оценок в Excel?";
inline constexpr const char* kProgressTitle = "Выгрузка в Excel";

struct ScoreSheetRun {
  // The participant's name as shown; the file name is made of it.
  QString participant;
  // The progress maximum the sheet counts to.
  int progressMax = 90;
  // Null: the shared progress window.
  ProgressSink* progress = nullptr;
  QWidget* owner = nullptr;
  // Fills the first sheet of the new workbook.
  std::function<void(office::Sheet&, Progress&)> fill;
};

// "Оценки " and the name made usable as a file name.
QString scoreSheetFileName(const QString& participant);

// No to the question: Cancelled, nothing made and nothing shown.
RunResult runScoreSheet(const ScoreSheetRun& run);

}  // namespace documents::scoresheets

namespace documents::scoresheets {

// The discipline flags a score sheet button dispatches on, in the order
// they are tested: the first one set names the writer.
struct SheetFlags {
  bool OFP = false, EST = false, AER = false, KAT = false, ART = false;
};

// The registered name of the discipline's score sheet writer of the score
// panel ("OFP_ToExcelTable" ...) or of the marks view
// ("frmResDetalies.OFP_ToExcelTable" ...); empty for rhythmic gymnastics,
// whose writer the window runs itself.
QString scoreSheetCommand(const SheetFlags& flags, bool view);

}  // namespace documents::scoresheets
