#pragma once

#include <QObject>
#include <QString>

#include "scoring/artistic/sheet.h"

class QLineEdit;

namespace core {
class Commands;
}
namespace scoring {
class ScorePanel;
}

// The artistic grids of the score panel (Picture37 for men, Picture38 for
// women): the cells' key and focus handling, the row marker, the load of a
// gymnast, the computation shown in the cells and the save.
namespace scoring::artistic {

class Grid : public QObject {
 public:
  // The grid of the panel, hooked onto its cells on first use.
  static Grid* of(ScorePanel& panel);
  explicit Grid(ScorePanel& panel);

  // ART_FormLoad: the list's selected gymnast into the grid of the group's
  // sex, scores recomputed, places as stored; nothing is saved.
  void FormLoad();
  // ART_CalcResults: every apparatus score, its formula and the total.
  void CalcResults();
  // ART_SaveResults: the grid for the gymnast loaded and the same person's
  // entries judged alike; the groups ranked and the places shown. A failed
  // write throws data::DbError for the caller to report.
  void SaveResults();

  // The shown panel's cells and computed cells as a sheet.
  Sheet readSheet() const;
  // The marker onto slot n (1-based) of the shown panel.
  void selectSlot(int n);
  // The slot the marker of the shown panel stands on; 0 for none.
  int currentSlot() const;
  // Opens the keypad for score cell i, as the right button on it does.
  void openKeypad(int scoreIndex);

  bool ArtCellChanged = false;
  int Text10Index = -1;
  const QString& loadedKey() const { return loadedKey_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QLineEdit* cell(const char* array, int i) const;
  bool man() const;
  bool fig() const;
  void paintCells();
  void selectRow(int base, bool withMusic);
  void showMusicButton();
  void leaveCell(QLineEdit* c);
  void showPlaces();
  bool markEvent(QLineEdit* c, int i, QEvent* e);
  bool scoreEvent(QLineEdit* c, int i, QEvent* e);
  bool placeEvent(QLineEdit* c, int i, QEvent* e);

  ScorePanel& panel_;
  QString loadedKey_;
  int paintedFig_ = -1;  // the model the cells' colours were set for
};

void registerCommands(core::Commands& commands);

}  // namespace scoring::artistic
