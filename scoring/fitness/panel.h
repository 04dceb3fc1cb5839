#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace core {
class Commands;
}

namespace scoring {
class ScorePanel;
}

// The fitness-test panel's cells (Text11) on the score panel: typing,
// completion on leaving a cell, the total, the save and the places.
namespace scoring::fitness {

// The key rule of the small panels' mark cells: digits, Backspace and one
// point (",", "/" and "?" typed as "."). True when the key is used up here.
// Enter is the caller's.
bool markKeyPress(QLineEdit* cell, QKeyEvent* k);
// The caret at the start with the whole text selected.
void selectFromStart(QLineEdit* cell);

class FitnessCells : public QObject {
 public:
  // The handlers of the panel's cells, hooked on first use.
  static FitnessCells& of(ScorePanel& panel);

  // The shown entry's stored tests into the counted cells, then its place
  // and result into the panels' place cells.
  void LoadMarks();
  // The total of the counted cells into Label16.
  void CalcResults();
  // Stores the shown entry's tests and total (and the same person's
  // fitness-test entries' unless Check3), ranks, refreshes the list. A
  // failed write throws data::DbError for the caller to report.
  void SaveResults();
  // Picture25 and its number Label19 onto the strip's first place.
  void placeSelector();

  bool changed = false;  // OFP_Changed

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  explicit FitnessCells(ScorePanel& panel);
  int counted() const;
  void leave(QLineEdit* cell);
  ScorePanel& p_;
};

void registerCommands(core::Commands& commands);

}  // namespace scoring::fitness
