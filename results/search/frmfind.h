#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace results {

// The extended search: the entries of the selected node's event found by
// up to nine criteria, with their results; from a found entry to its
// judges' marks or to its place in the main window; the export of the list.
class frmFind : public QDialog {
  Q_OBJECT
 public:
  explicit frmFind(QWidget* parent = nullptr);
  ~frmFind() override;
  static frmFind* current();

  void FillRequest();
  void ClearRequest();
  void mnuDetalies_Click();
  void mnuShow_Click();
  void mnuClearAll_Click() { ClearRequest(); }
  void toExcel();
  // A click on the header of list column `c`.
  void headerClicked(int c);
  // The clear button of criterion `i`.
  void Command4_Click(int i);
  // An item of criterion `i` chosen (or a text typed and confirmed).
  void Combo1_Click(int i);

  QString EventKey, DayKey;
  QStringList DayKeys, GroupKeys;  // by item - 1
  bool Guard = false;
  int SortIndex = 0;
  bool SD = false;

  QToolBar* Toolbar1 = nullptr;
  std::map<QString, QAction*> tlb;
  QAction *mnuExcel = nullptr, *mnuClear = nullptr, *mnuExit = nullptr;
  std::array<QComboBox*, 9> Combo1{};
  std::array<QPushButton*, 9> Command4{};
  std::array<QGroupBox*, 9> Frame3{};
  QLabel* Label1 = nullptr;  // found count
  QLabel* Label2 = nullptr;  // query summary
  QTreeWidget* lvListView = nullptr;
  std::array<QPushButton*, 4> Command{};  // 1 exit, 2 reset, 3 export (index 0 unused)
  QStatusBar* StatusBar1 = nullptr;

  bool listSorted() const { return sorted_; }
  int listSortColumn() const { return sortColumn_; }
  bool listDescending() const { return sortDesc_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void build();
  void Form_Load();
  void FillCombo();
  void FillComboFlow();
  void presetTeam();
  void rowClicked(QTreeWidgetItem* row);
  void sortList();
  bool sorted_ = false;
  int sortColumn_ = 0;
  bool sortDesc_ = false;
  std::array<QString, 9> lastShown_;
};

}  // namespace results
