#pragma once

#include <QObject>
#include <vector>

class QLineEdit;

namespace core {
class Commands;
}

namespace scoring {
class ScorePanel;
}

// The aerobics panel's cells (Text20, Text21, Text22) on the score panel:
// typing, arrows and completion, the row marker, the computation shown in
// the cells, the save and the places.
namespace scoring::aerobics {

struct Panel;

class AerobicsCells : public QObject {
 public:
  static AerobicsCells& of(ScorePanel& panel);

  // The shown entry's stored marks into the mark cells.
  void LoadMarks();
  // The brigades, the difficulty, the penalties and the score into the
  // computed cells, with struck and disputed marks.
  void CalcResults();
  // Writes the panel into the shown entry and places its group; a failed
  // write throws data::DbError for the caller to report.
  void SaveResults();
  // The row marker onto the caption Label21(mrk): 8 E, 9 A, 10 D1D2.
  void Marker(int mrk);
  int markedRow() const { return marked_; }

  Panel read() const;
  bool changed = false;  // AER_Changed

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  explicit AerobicsCells(ScorePanel& panel);
  QLineEdit* cell(int row, int index) const;  // row 0 E, 1 A, 2 D
  void leave(QLineEdit* cell);
  void arrow(int row, int index, bool up);
  void enter(QLineEdit* cell);
  ScorePanel& p_;
  std::vector<QLineEdit*> order_;  // the mark cells in Tab order
  int marked_ = 8;                 // as designed, the marker frames the first row
};

void registerCommands(core::Commands& commands);

}  // namespace scoring::aerobics
