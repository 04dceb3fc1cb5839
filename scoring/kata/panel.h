#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "scoring/kata/sheet.h"

class QLineEdit;

namespace core {
class Commands;
}

namespace scoring {
class ScorePanel;
}

// The kata panel of the score panel (Picture33): its cells' keys, focus and
// arrows, the row marker, and the load, computation and save the cells and
// the main window run by name.
namespace scoring::kata {

class KataPanel : public QObject {
 public:
  // The kata panel of the main window's score panel, hooked on first use;
  // nullptr without a main window.
  static KataPanel* get();
  explicit KataPanel(ScorePanel& panel);

  // KAT_LoadMarks: the loaded entry's stored marks into the cells, the
  // kata names into the round captions' tooltips. Writes nothing.
  void LoadMarks();
  // KAT_CalcResults: sums, struck marks and the total from the marks.
  void CalcResults();
  // KAT_SaveResults: the panel into the loaded entry (and the same person's
  // kata entries unless Check3), then the places of every group touched.
  // A failed write throws data::DbError for the caller to report.
  void SaveResults();
  // KAT_Marker: the row marker onto round caption Label23(mrk), mrk 1..3.
  void Marker(int mrk);
  int markedRow() const { return marked_; }

  // The panel's marks as plain data, with the dropped marks of the last
  // computation and the tie-break switches.
  Sheet readSheet() const;

  // KAT_Changed: set by typing and keys in a cell, tested and cleared when a
  // cell is left.
  bool changed = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void style();
  QLineEdit* cell(int round, int index) const;
  void showSheet(const Sheet& s, bool computed);
  void refreshPlaces();
  void leave(int round, int index);
  void arrow(int round, int index, bool up);

  ScorePanel& p_;
  std::array<Dropped, kRounds> dropped_{};
  int marked_ = 1;  // as designed, the marker frames round 1
};

void registerCommands(core::Commands& commands);

}  // namespace scoring::kata
