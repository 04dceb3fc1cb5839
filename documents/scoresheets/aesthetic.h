#pragma once

#include <QString>
#include <array>

#include "documents/frame/docrunner.h"

class QWidget;

namespace office {
class Sheet;
}

// The aesthetic group score sheets: the panel's A1:M11 of both stages with
// the four brigades' marks, and the marks view's A1:H5 of the stage scores.
namespace documents::scoresheets {

struct AestheticPanelSnapshot {
  QString heading;                         // lines split by "\n"
  QString stageCaption;                    // A3
  std::array<QString, 11> columnCaptions;  // C3:M3
  std::array<QString, 2> stages;           // preliminary, final
  // Technical, artistic A, artistic B, execution of the preliminary stage,
  // then of the final.
  std::array<QString, 8> brigades;
  struct Row {
    std::array<QString, 7> cells;  // judges 1-4, penalty, bonus, result
    std::array<bool, 6> struck{};  // judges 1-4, penalty, bonus
  };
  std::array<Row, 8> rows;
  // Preliminary sum and place, total, overall place, final place, final
  // sum, preliminary and final artistic value.
  std::array<QString, 8> sums;
};

struct AestheticViewSnapshot {
  QString heading;
  std::array<QString, 8> captions;  // A3:H3
  std::array<QString, 2> stages;    // A4, A5
  // Preliminary TV, AV, EX, sum; final TV, AV, EX, sum; total;
  // preliminary place, final place, overall place.
  std::array<QString, 12> values;
};

void fillAestheticPanelSheet(office::Sheet& sheet, const AestheticPanelSnapshot& s,
                             Progress& progress);
void fillAestheticViewSheet(office::Sheet& sheet, const AestheticViewSnapshot& s,
                            Progress& progress);

RunResult writeAestheticPanelSheet(const AestheticPanelSnapshot& s, const QString& participant,
                                   QWidget* owner);

}  // namespace documents::scoresheets
