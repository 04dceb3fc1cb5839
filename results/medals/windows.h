#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "results/medals/counting.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace results::medals {

// What the medal table and the regional statistics windows share: the event
// of the tree's selection, "Зачет по:", the medal points, the two lists with
// their sorting and ticks, the rename and the export.
class StatsWindow : public QDialog {
  Q_OBJECT
 public:
  ~StatsWindow() override;

  QString EventKey;
  Key Field = Key::City;
  bool Loading = false;
  bool Refill = false;
  EventTexts Texts;
  EventData Event;

  QAction* mnuToExctl = nullptr;
  QAction* mnuExit = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QAction* tlbExit = nullptr;
  QAction* tlbExcel = nullptr;
  QComboBox* Combo1 = nullptr;
  std::array<QSpinBox*, 3> UpDown1{};
  QTreeWidget* ListView1 = nullptr;
  QTreeWidget* ListView2 = nullptr;
  std::array<QPushButton*, 2> Command2{};
  QLineEdit* Text2 = nullptr;  // ticked
  QLineEdit* Text3 = nullptr;  // group
  QLineEdit* Text5 = nullptr;  // listed
  QStatusBar* StatusBar1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  Points points() const;
  // A click on the header of column c (0-based) of either list.
  void sortUpper(int c);
  void sortLower(int c);
  int upperSortColumn() const { return upperSort_; }
  bool upperDescending() const { return upperDesc_; }
  int lowerSortColumn() const { return lowerSort_; }
  bool lowerDescending() const { return lowerDesc_; }

  void mnuChangeName_Click();
  void tickAll(bool on);
  virtual void toExcel() = 0;

 protected:
  explicit StatsWindow(QWidget* parent, const char* name, const char* caption);
  // Builds the window around the lists' columns and opens it.
  // The count panel goes into the toolbar, or on a line of its own below it;
  // `aboveLower` (optional) sits between the splitter and the lower list.
  void build(QWidget* countPanel, QWidget* lowerPanel, bool countBelow = false,
             QWidget* aboveLower = nullptr);
  void open();
  virtual void refill() = 0;        // the upper list
  virtual void fillLower() = 0;     // the lower list for the selected upper row
  virtual void upperClicked() = 0;  // a click on an upper row
  virtual void applyTicks(const std::vector<QTreeWidgetItem*>& rows) = 0;
  virtual int upperSortOf(int c) const = 0;
  virtual int lowerSortOf(int c) const = 0;
  virtual void kindChanged() {}
  void done(int r) override;

  QString selectedValue() const;
  void resortUpper();
  void resortLower();
  void CountChecked();
  void FindFlow();
  void recountKeeping();
  // Lower list rows are being filled: their ticks are no clicks.
  bool filling_ = false;

 private:
  void ticked(QTreeWidgetItem* row);
  int upperSort_ = 0, lowerSort_ = 0;
  bool upperDesc_ = false, lowerDesc_ = false;
};

class frmMedals : public StatsWindow {
  Q_OBJECT
 public:
  explicit frmMedals(QWidget* parent = nullptr);
  ~frmMedals() override;
  static frmMedals* current();

  QGroupBox* FrameCount = nullptr;
  QLineEdit* Text4 = nullptr;

  void FillMedalTable();
  void FillWinnersList();
  void toExcel() override;

 protected:
  void refill() override { FillMedalTable(); }
  void fillLower() override { FillWinnersList(); }
  void upperClicked() override { FillWinnersList(); }
  void applyTicks(const std::vector<QTreeWidgetItem*>& rows) override;
  int upperSortOf(int c) const override;
  int lowerSortOf(int c) const override { return c == 2 ? 7 : c; }
  void kindChanged() override;

 private:
  std::vector<MedalRow> rows_;
};

class frmRegions : public StatsWindow {
  Q_OBJECT
 public:
  explicit frmRegions(QWidget* parent = nullptr);
  ~frmRegions() override;
  static frmRegions* current();

  std::array<QLineEdit*, 6> Text4{};  // rows, athletes, gold, silver, bronze, medals
  QLineEdit* Text6 = nullptr;         // individual
  QLineEdit* Text7 = nullptr;         // team members
  int ShownRow = -1;
  int fills = 0;  // lower-list fills, for the click that shows its own row

  void FillRegions();
  void FillAthletes();
  void toExcel() override;

 protected:
  void refill() override { FillRegions(); }
  void fillLower() override { FillAthletes(); }
  void upperClicked() override;
  void applyTicks(const std::vector<QTreeWidgetItem*>& rows) override;
  int upperSortOf(int c) const override;
  int lowerSortOf(int c) const override { return c; }

 private:
  std::vector<RegionRow> rows_;
  RegionTotals totals_;
};

}  // namespace results::medals
