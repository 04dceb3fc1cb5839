#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/discipline.h"
#include "scoring/apparatus.h"
#include "scoring/cellarray.h"
#include "scoring/clipboard.h"
#include "scoring/deletemarks.h"
#include "scoring/panellayout.h"
#include "scoring/rhythmic/sheet.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QLineEdit;
class QWidget;

namespace core {
class Commands;
class MainWindow;
}  // namespace core

// The score panel's widgets: the rhythmic block inside Picture1 and the six
// discipline sub-panels beside it in the main window. Built once into the
// main window's panel area; the main window reaches it through the
// commands registered here.
namespace scoring {

class ScorePanel : public QObject {
 public:
  // The panel of the registered main window, built on first use; nullptr
  // without a main window, and while building is held back.
  static ScorePanel* get();
  // The panel when it has been built; never builds it.
  static ScorePanel* existing();
  // While on, get() builds no panel: the start holds it back until the
  // main window has been painted. Turning it off tells whether get() was
  // asked for the panel meanwhile.
  static bool holdBack(bool on);
  explicit ScorePanel(QWidget* picture1);

  QWidget* widget(const QString& name) const;
  // The cell arrays by their names: Text("Text1")(k).
  const CellArray<QLineEdit>& Text(const char* name) const;
  const CellArray<QLabel>& Label(const char* name) const;
  Geometry& geometry() { return g_; }

  // Judging on or off for the discipline (the toolbar's "Start").
  void startEvent(const core::Discipline& d, bool pressed, bool groupOrFlow);
  // The discipline's layout over Picture1's current size.
  void format(const core::Discipline& d);
  // The apparatus set of the discipline's kind of group.
  void changeApparatus(const core::Discipline& d);
  // Makes row r (0..6) the current apparatus; false for a row above 6.
  bool marker(int r, const core::Discipline& d, bool teamGroup);
  void setBoldMarks(bool bold);
  // The strip's small frame onto strip picture `mark`, and its apparatus
  // made current.
  void MarkerSmall(int mark);
  // The small picture of the strip's slot for an apparatus (0..6; others none).
  void showStripPicture(int slot, int apparatus);
  // The strip popup's choice: apparatus into the slot it was opened on
  // (offset 0, "change") or into the slot after it (offset 1, "add").
  void setStripApparatus(int offset, int apparatus);
  QMenu* mnuPopup8() const { return mnuPopup8_; }
  int stripSlot_ = 0;

  // The row last made current and the row whose music was last announced.
  int SMarkIndex = 0;
  int exIndex = -1;
  bool doBeep = true;
  // On while a participant is loaded: reactions that save stay quiet.
  bool loadingMarks = false;

  // ---- loading a participant and rhythmic scoring (filllabels.cpp)
  // The one refresh point of the panel: shows the list's selected entry.
  void FillLabels();
  // Computes the row of mark cell `ind` (0..34; others: the row last
  // computed) and the totals.
  void DefCells(int ind);
  void CalcResults();
  // Stores the panel for the entry shown and ranks the groups touched. A
  // failed write throws data::DbError: the caller reports it (the saves of
  // every discipline work so, and their commands too).
  void SaveResults();
  // The list's places and results and the panel's place labels, after a
  // ranking.
  void RefreshPlaces();
  // The apparatus strip of the shown entry; the marker on the first
  // apparatus without a place.
  void FillPicVid();
  // All apparatus rows or only the current one, by Check1.
  void Check1Click();
  bool InMarkerSmall = false;
  rhythmic::Sheet readSheet() const;
  rhythmic::Rules rules();

  // ---- the panel's buttons and the marks buffers (buttons.cpp)
  void Command1Click(int index);
  void CopyBalls();
  void MoveBalls();
  void PasteBalls();
  void DelBalls(bool ask);
  void CopyAllMarks();
  void CutAllMarks();
  void PasteAllMarks();
  void DelAllMarks();
  MarksClipboard& clipboard() { return clipboard_; }
  // The artistic grid row of the apparatus picture last right-clicked.
  void mnuCopyCell_Click();
  void mnuCutCell_Click();
  void mnuPasteCell_Click();
  void mnuDelCell_Click();
  int Image5Index = 0;
  GridRow gridRow(int first) const;
  // The six cells of the row from `first`, then computed and stored.
  void putGridRow(int first, const GridRow& cells);
  // The sheet's marks into the cells, every row computed, then saved.
  void storeMarks(const rhythmic::Sheet& s);
  // The name of the entry the panel shows (ShownKey), as the list or the
  // database has it; the deletion questions name it.
  QString shownName() const;
  // The marks deletion of the disciplines judged in tables, and of fitness tests.
  void deleteTableMarks(DeleteKind kind);
  void deleteFitnessMarks();
  // The women's artistic highlight stands on the floor exercise.
  bool artisticFloorMarked() const;
  static QString kOnlyFloorMusic();
  // Runs the writes of one command as one unit; a failure is shown and
  // undoes them all. False when it failed.
  static bool inOneTransaction(const std::function<void()>& work);

  // ---- music per apparatus, pictures, the strip popup, the covers (handlers.cpp)
  void mnuMusicPath_Click();
  void mnuDelMusic_Click();
  void mnuMusicPath1_Click();
  void mnuDelMusic1_Click();
  void mnuCopyApp_Click();
  void mnuCopyApp1_Click();
  void mnuCopyAppOFP_Click();
  void mnuCopyAppOFP1_Click();
  void mnuDelVid_Click();
  // Opens the first group of the selected section and selects it.
  void SelectFlow();
  // The rhythmic rows moved by the scroll bar's value (twips).
  void scrollPanel(int value);
  // Shows or hides rule note Text19(index) on its line over Check2's
  // caption, above the sub-panels.
  void showRuleNote(int index, bool on);
  // A release on strip picture `s` (or its number).
  void stripRelease(int s, Qt::MouseButton button, const QPoint& at);
  void prepareStripPopup(int s);
  int musIndex = 0;
  bool FromTable = false;
  bool toDelMisic = false;
  bool ApparatusOK = false;
  QMenu* mnuPopup9() const { return mnuPopup9_; }
  QMenu* mnuPopup10() const { return mnuPopup10_; }

  QString ShownKey;  // GIRL_KEY of the entry the panel shows
  bool marksChanged = false;
  int MarkIndex = 0;
  int calcDWA = 0;
  int rowContext = 6;  // the row DefCells chose last

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildRhythmic();
  // Button captions, the spread warning and the apparatus strip kept
  // whole in whatever room the main window's layout gives them.
  void fitCaption(QPushButton* b);
  void placeWarning();
  void placeStrip();
  void showRowPictures(const ApparatusSet& set, bool names);
  void hookRhythmic();
  void showRow(const rhythmic::Sheet& s, int r);
  void showTotals(const rhythmic::Sheet& s);
  void emptyPanel();
  bool cellEvent(QLineEdit* cell, const QString& array, int index, QEvent* e);
  void leaveCell(const QString& array, int index);
  void buildSubPanels();
  void readPicture1();
  void apply();
  void hookHandlers();
  bool handlerEvent(QObject* o, QEvent* e);
  void writeMusic(const std::vector<int>& which, const QString& path);
  std::array<QString, 7> apparatusNames() const;

  QWidget* picture1_;
  Geometry g_;
  core::Discipline shown_;
  std::map<QString, QWidget*> widgets_;
  std::map<QString, CellArray<QLineEdit>> texts_;
  std::map<QString, CellArray<QLabel>> labels_;
  std::optional<ApparatusKind> picturesKind_;  // the set whose pictures the rows show
  std::array<QPixmap, 7> rowPictures_;
  QMenu* mnuPopup8_ = nullptr;
  QMenu *changeMenu_ = nullptr, *addMenu_ = nullptr;
  QAction* delVid_ = nullptr;
  QMenu *mnuPopup9_ = nullptr, *mnuPopup10_ = nullptr;
  std::array<QAction*, 8> changeVid_{}, addVid_{};
  MarksClipboard clipboard_;
};

void registerButtonCommands(core::Commands& commands);
void registerHandlerCommands(core::Commands& commands);
// The tooltip of a rhythmic row's result: its D, A and E joined by "+", less
// the penalty when there is one.
QString resultTip(const QString& d, const QString& a, const QString& e, const QString& penalty);

void registerCommands(core::Commands& commands);

}  // namespace scoring
