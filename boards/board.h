#pragma once

#include <QDialog>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "boards/content.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace core {
class Commands;
}

namespace boards {

// Where a board goes: the second screen the platform reports, or the whole
// primary screen when there is only one (then the notice is shown first).
struct Placement {
  bool single = true;
  QRect rect;
};
Placement placeOn(const QList<QRect>& screens);
QString singleScreenMessage();

// One board window: borderless, full screen on its screen, painting its
// scene scaled to fit. Esc or a left release closes it; a right release
// opens its appearance dialog.
class Board : public QWidget {
 public:
  explicit Board(Kind k);
  ~Board() override;
  Kind kind() const { return model.kind; }
  BoardModel model;
  // The load steps: placement, event heading, settings.
  void load();
  // The fill procedure: copies what the main window shows.
  void refresh(const Source& s);
  QTimer Timer1;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void tick();
  void updateBand();
  void relayout();
  enum class Strip { Scroll, PauseEnd, PauseStart } strip_ = Strip::Scroll;
  // Fitted font sizes by item, text, box and font: a tick repaints without measuring again.
  std::map<QString, int> fitted_;
};

// The appearance dialog of a board ("Настроить вид").
class AppearanceDialog : public QDialog {
 public:
  AppearanceDialog(Board& board);
  Look look;  // the sample's state
  QLabel* Label1;
  QComboBox* Combo1 = nullptr;  // language
  QComboBox* Combo2;            // font
  QRadioButton* Option1[4];
  QCheckBox* Check1 = nullptr;  // apparatus picture
  QCheckBox* Check2 = nullptr;  // logo
  QCheckBox* Check3 = nullptr;  // place
  QCheckBox* Check4 = nullptr;  // event name
  // Rhythmic board: previews of the logo and of the apparatus picture on
  // its backdrop.
  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QLabel* Image1 = nullptr;
  void apply();
  void pickColor(int which);

 private:
  void showSample();
  void buildTableSample(QVBoxLayout& into);
  void addThumbnails();
  Board& board_;
  // The marks table's sample (rhythmic board).
  QWidget* tableSurround_ = nullptr;
  std::vector<QLabel*> tableHeads_, tableCells_;
};

// The boards of the program: at most one instance of each.
Board* board(Kind k);
Board* openBoard(Kind k);
// The board of the selected group's discipline shown (the board switch).
void showBoard(Kind k);
// Closes every other board, then fills this one (loading it hidden if needed).
void refreshBoard(Kind k);
void unloadAll();
// The board of the selected group's discipline.
Kind currentKind();
// What the main window shows now, read from its list and score panel.
Source readMainWindow(Kind k);
// Where the source is read from; tests replace it.
void setSourceReader(std::function<Source(Kind)> reader);
// Screens the boards are placed on; tests replace them.
void setScreens(std::function<QList<QRect>()> screens);

// The board switch and refresh button of the score panel joined to the boards.
void attachPanel();
void registerCommands(core::Commands& commands);

}  // namespace boards
