#pragma once

#include <QObject>

#include "scoring/aesthetic/sheet.h"

class QLineEdit;
class QWidget;

namespace core {
class Commands;
}

namespace scoring {
class ScorePanel;
}

// The aesthetic sub-panel Picture27 of the score panel at work: its cells'
// keys, focus and arrows, the row frame and the stage highlight, the load,
// computation and save of the shown entry, and the places it shows.
namespace scoring::aesthetic {

class Panel : public QObject {
 public:
  // The aesthetic panel of the score panel, made on first use.
  static Panel& of(ScorePanel& sp);
  explicit Panel(ScorePanel& sp);

  // The row frame onto the row of Label21(mrk) (0 the header row).
  void EST_Marker(int mrk);
  // Stage `ind` (0 preliminary, 1 final) highlighted: the current stage.
  void EST_MarkFinal(int ind);
  // The current stage as every reader takes it: Picture30(0) yellow.
  bool preliminary() const;

  void EST_LoadMarks();
  void EST_CalcResults();
  // A failed write throws data::DbError for the caller to report.
  void EST_SaveResults();
  // The list's aesthetic results, places and pictures, and the panel's
  // three place cells, after a ranking.
  void refreshPlaces();

  Sheet readSheet() const;
  void showSheet(const Sheet& s);

  // EST_Changed: any text change, key down or handled key in a cell.
  bool changed = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QLineEdit* cell(int c, int k) const;
  bool cellEvent(QLineEdit* t, int c, int k, QEvent* e);
  void leaveCell(QLineEdit* t);
  void put(QLineEdit* t, const QString& text);
  void decorate();

  ScorePanel& sp_;
  bool filling_ = false;  // the panel's own writes leave EST_Changed alone
  bool leaving_ = false;
};

void registerCommands(core::Commands& commands);

}  // namespace scoring::aesthetic
