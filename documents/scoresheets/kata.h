#pragma once

#include <QString>
#include <array>

#include "documents/frame/docrunner.h"

class QWidget;

namespace office {
class Sheet;
}

// The kata score sheets: the panel's A1:I6 of the referee's and judges'
// marks of both rounds and the final, and the marks view's A1:D6.
namespace documents::scoresheets {

struct KataPanelSnapshot {
  QString heading;  // lines split by "\n"
  // Stage\judge, the three rounds, referee, judges 1-4, sum, total, place.
  std::array<QString, 12> captions;
  struct Round {
    std::array<QString, 6> cells;  // referee, judges 1-4, sum
    std::array<bool, 5> struck{};  // referee, judges 1-4
  };
  std::array<Round, 3> rounds;  // 1st, 2nd, final
  QString total;                // of rounds 1 and 2
  QString place;                // after rounds 1 and 2
  QString finalPlace;           // in the final
};

struct KataViewSnapshot {
  QString heading;
  // Stage, the three rounds, score, total, place.
  std::array<QString, 7> captions;
  // Round 1, round 2, final, total, place after two rounds, final place.
  std::array<QString, 6> values;
};

void fillKataPanelSheet(office::Sheet& sheet, const KataPanelSnapshot& s, Progress& progress);
void fillKataViewSheet(office::Sheet& sheet, const KataViewSnapshot& s, Progress& progress);

RunResult writeKataPanelSheet(const KataPanelSnapshot& s, const QString& participant,
                              QWidget* owner);

}  // namespace documents::scoresheets
