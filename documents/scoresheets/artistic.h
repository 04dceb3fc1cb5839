#pragma once

#include <QString>
#include <array>
#include <vector>

#include "documents/frame/docrunner.h"

class QWidget;

namespace office {
class Sheet;
}

// The artistic gymnastics score sheets: the panel's marks of every
// apparatus with score, place and total, and the marks view's scores and
// places.
namespace documents::scoresheets {

struct ArtisticPanelSnapshot {
  QString heading;   // lines split by "\n"
  bool fig = false;  // the FIG model's header texts
  struct Row {
    QString name;
    std::array<QString, 6> cells;  // five marks and the penalty
    std::array<bool, 6> struck{};
    QString score, place;
  };
  std::vector<Row> rows;  // six for men, four for women, top to bottom
  QString total, place;
};

struct ArtisticViewSnapshot {
  QString heading;
  // "Снаряд", "Оценка", "Место", "Всего" as the view shows them.
  QString apparatusCaption, scoreCaption, placeCaption, totalCaption;
  struct Row {
    QString name, score, place;
  };
  std::vector<Row> rows;
  QString total, place;
};

void fillArtisticPanelSheet(office::Sheet& sheet, const ArtisticPanelSnapshot& s,
                            Progress& progress);
void fillArtisticViewSheet(office::Sheet& sheet, const ArtisticViewSnapshot& s, Progress& progress);

RunResult writeArtisticPanelSheet(const ArtisticPanelSnapshot& s, const QString& participant,
                                  QWidget* owner);

}  // namespace documents::scoresheets
