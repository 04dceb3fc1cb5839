#pragma once

#include <array>
#include <memory>

#include "core/card.h"
#include "groups/import/importlogic.h"
#include "groups/import/listread.h"
#include "groups/import/previewmodel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeView;

namespace office {
class SheetReader;
}

namespace groups {

class frmList;

// "Загрузить список спортсменов" / "Загрузить список команд": a list of
// athletes or teams read from one sheet of a spreadsheet file, by the
// column map "ColString", previewed, ticked and appended to the builder's
// list.
class frmOpenFile : public core::Card {
  Q_OBJECT
 public:
  explicit frmOpenFile(frmList* builder);
  ~frmOpenFile() override;

  // Chooses a workbook (the file dialog when `path` is empty).
  void openWorkbook(const QString& path = QString());
  // The refresh button.
  void Command3_Click();
  void Preview();
  void MakeLabel();
  void SaveColumns();
  // False when the load stopped early; the window then stays.
  bool LoadToList();
  void RenHeaders();
  ColumnMap columnMap() const;
  const ImportMode& mode() const { return mode_; }
  int tickedCount() const;
  // The preview table's rows and ticks.
  PreviewModel& preview() { return *preview_; }
  // The builder's years and subgroup, as at every activation.
  void takeBuilderSettings();

  std::array<QToolButton*, 2> Command1{};
  QLineEdit* Text1 = nullptr;
  QToolButton* Command2 = nullptr;
  QComboBox* Combo1 = nullptr;
  std::array<QLineEdit*, kListParams> Text2{};
  std::array<QComboBox*, kListParams> Combo2{};
  std::array<QCheckBox*, kListParams> Check2{};
  std::array<QComboBox*, 2> Combo3{};
  std::array<QComboBox*, 2> Combo4{};
  QCheckBox* Check4 = nullptr;
  QComboBox* Combo5 = nullptr;
  QGroupBox* Frame12 = nullptr;
  QPushButton* Command4 = nullptr;
  QGroupBox* Frame11 = nullptr;
  QComboBox* Combo6 = nullptr;
  QCheckBox* Check5 = nullptr;
  QPushButton* Command3 = nullptr;
  QLabel* Label3 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTreeView* ListView1 = nullptr;
  std::array<QRadioButton*, 2> Option2{};
  QCheckBox* Check3 = nullptr;             // hidden: the group flag
  std::array<QRadioButton*, 2> Option1{};  // hidden: programme by year / grade

 private:
  void build();
  void Form_Load();
  void groupFlagRule();
  void setStatus(const QString& text, const QColor& color);
  ImportSettings importSettings() const;

  frmList* builder_;
  PreviewModel* preview_ = nullptr;
  ImportMode mode_;
  std::unique_ptr<office::SheetReader> book_;
  FileStamp bookStamp_;  // of the file as book_ read it
};

}  // namespace groups
