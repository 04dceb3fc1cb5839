#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "documents/frame/docrunner.h"

class QWidget;

namespace office {
class Sheet;
}

// The fitness-test score sheet: a merged heading over one header row and
// one mark row, a column per test, the total and the place, and the
// pictogram in the first mark cell. The score panel and the marks view
// fill the same sheet from what they show.
namespace documents::scoresheets {

inline constexpr int kMaxFitnessTests = 15;

struct FitnessSnapshot {
  QString heading;  // lines split by "\n"
  struct Test {
    QString name, mark;
  };
  std::vector<Test> tests;  // at most kMaxFitnessTests are written
  QString total, place;
};

// The fitness pictogram: the panel's mark row shows it, every sheet has it.
QImage fitnessPictogram();

// Where the sheet's progress steps fall: five steps over the writing, or
// (the marks view) one step per test, the run counting to their number.
enum class FitnessProgress { FiveSteps, PerTest };

// The finished sheet on an empty sheet.
void fillFitnessSheet(office::Sheet& sheet, const FitnessSnapshot& s, FitnessProgress mode,
                      Progress& progress);

// The panel's export: question, sheet, the shared progress window.
RunResult writeFitnessPanelSheet(const FitnessSnapshot& s, const QString& participant,
                                 QWidget* owner);

}  // namespace documents::scoresheets
