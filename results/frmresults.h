#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "results/teams.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace data {
class Database;
}

// The results window: the stored results of the event of the node selected
// in the main tree, one day's groups at a time (individual mode) or one
// row per city or club (team mode), with the exports, the judges' marks
// view, the way back to an entry in the competition and the team frame.
namespace results {

class frmResults : public QDialog {
  Q_OBJECT
 public:
  explicit frmResults(QWidget* parent = nullptr);
  ~frmResults() override;

  // The open window, or nullptr.
  static frmResults* current();

  // ---- commands (also run from the popup host)
  void mnuDetalies_Click();
  void mnuShow_Click();
  void mnuFind_Click();
  void mnuExcel_Click();
  void mnuSvod_Click();
  void toExcel();
  void ComSvod();
  void SetCaption();
  void setTeamMode(bool team);
  // A click on the header of list column `c`.
  void headerClicked(int c);

  // ---- state
  QString EventKey, DateKey, GroupKey;
  bool IndividualMode = true;
  bool FiltersReady = false;
  bool Busy = false;
  QStringList DateKeys, GroupFullKeys, GroupKeys;
  int SortColumn = 1;
  int Rtype = 0;

  // ---- controls
  QMenuBar* menu = nullptr;
  QAction* mnuExcel = nullptr;
  QAction* mnuSvod = nullptr;
  QAction* mnuExit = nullptr;
  QToolBar* Toolbar1 = nullptr;
  std::map<QString, QAction*> tlb;  // by key
  QGroupBox* Frame2 = nullptr;
  QComboBox* Combo4 = nullptr;  // day
  QWidget* Picture2 = nullptr;
  QComboBox* Combo1 = nullptr;  // group
  QComboBox* Combo5 = nullptr;  // apparatus
  QLabel* Label2 = nullptr;
  QTreeWidget* lvListView = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 2> Option1{};
  // team frame
  QGroupBox* Frame3 = nullptr;
  QComboBox* Combo2 = nullptr;       // basis
  QTreeWidget* ListView2 = nullptr;  // groups
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QSpinBox* UpDown1 = nullptr;
  std::array<QPushButton*, 2> Command1{};
  QLabel* Label1 = nullptr;
  QComboBox* Combo3 = nullptr;        // team
  QTreeWidget* ListView1 = nullptr;   // members
  std::array<QLineEdit*, 3> Text2{};  // team size, listed, ticked
  QLineEdit* Text5 = nullptr;         // sum of the ticked
  std::array<QPushButton*, 2> Command2{};
  QSpinBox* UpDown2 = nullptr;

  // The team of the selected team row: what the team-composition search
  // lists (its city or its club). nullopt in individual mode or on an
  // empty list.
  std::optional<Team> selectedTeam() const;
  // The teams of the team combo, in its order.
  const std::vector<Team>& teamList() const { return teams_; }

  // The list's sort: column and direction.
  int listSortColumn() const { return listSort_; }
  bool listDescending() const { return listDesc_; }

 protected:
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void build();
  void Form_Load();
  void FillData();
  void FillFlows();
  void FillCombo();
  void FillList(int index);
  void FillListCom();
  void FillTeamCombo();
  void FillTeamMembers();
  void CalcCheckedSum();
  void colourTicked();
  void rowClicked(QTreeWidgetItem* row);
  void sortList();
  void refill();
  void restoreWidths();
  void setWidth(int column, int twips);
  void updateCommands();
  void teamGroupClicked();
  void coefficientChanged();
  void memberTicked(QTreeWidgetItem* item);
  void tickAll(bool on);
  void openPopup(const QPoint& global);
  QTreeWidgetItem* selectedRow() const;
  Basis basis() const;

  data::Database& db() const;
  std::vector<Team> teams_;
  int listSort_ = 0;
  bool listDesc_ = false;
  int memberSort_ = 0;
  bool memberDesc_ = false;
  std::array<int, 3> savedFilters_{};
};

// Closes `window` and shows the entry of `key` in the competition.
void showInCompetition(QWidget& window, const QString& key);

}  // namespace results
