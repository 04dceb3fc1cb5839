#pragma once

#include <QString>
#include <array>

#include "documents/frame/docrunner.h"

class QWidget;

namespace office {
class Sheet;
}

// The aerobics score sheets: the panel's A1:N7 of the E, A and D brigades
// with the penalties, and the marks view's A1:E6 of the brigade scores.
namespace documents::scoresheets {

struct AerobicsPanelSnapshot {
  QString heading;  // lines split by "\n"
  // The panel's captions 7 to 24: brigade, E, A, D1D2, judges 1-6, total,
  // DD, CJP, L, penalty total, score, place, penalties.
  std::array<QString, 18> captions;
  // Judges 1-6, E score, DD, CJP, L, penalty sum, score, place.
  std::array<QString, 13> E;
  std::array<bool, 6> struckE{};
  // Judges 1-6, A score.
  std::array<QString, 7> A;
  std::array<bool, 6> struckA{};
  // D1D2, "Коэфф=", coefficient, three spare boxes, D score.
  std::array<QString, 7> D;
};

struct AerobicsViewSnapshot {
  QString heading;
  // " Бригада", then the view's captions 4 to 10: the three brigades,
  // total, penalty, score, place.
  std::array<QString, 8> captions;
  // E, A, D score, penalty, score, place.
  std::array<QString, 6> values;
};

void fillAerobicsPanelSheet(office::Sheet& sheet, const AerobicsPanelSnapshot& s,
                            Progress& progress);
void fillAerobicsViewSheet(office::Sheet& sheet, const AerobicsViewSnapshot& s, Progress& progress);

RunResult writeAerobicsPanelSheet(const AerobicsPanelSnapshot& s, const QString& participant,
                                  QWidget* owner);

}  // namespace documents::scoresheets
