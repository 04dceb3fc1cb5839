#pragma once

#include <array>
#include <memory>

#include "core/card.h"
#include "event/judges.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace core {
class ListPreview;
}

namespace event {

class frmEvent;

// Loads a panel of judges from one sheet of a spreadsheet file into the
// event card's event, by the column map "ColStringJudges".
class frmOpenJudges : public core::Card {
  Q_OBJECT
 public:
  explicit frmOpenJudges(frmEvent* owner);
  ~frmOpenJudges() override;

  // Opens a workbook (the file dialog when `path` is empty).
  void openWorkbook(const QString& path = QString());
  void Preview();
  void SaveColumns();
  // False when refused or nothing was written; the window then stays.
  bool SaveList();
  ColumnMap columnMap() const;

  QLineEdit* Text1;
  QToolButton* Command2;
  QComboBox* Combo1;
  std::array<QLineEdit*, kImportParams> Text2{};
  std::array<QComboBox*, kImportParams> Combo2{};
  std::array<QCheckBox*, kImportParams> Check2{};
  std::array<QComboBox*, 2> Combo3{};
  QTreeWidget* ListView1;
  QLabel* Label4;
  std::array<QPushButton*, 2> Command1{};

 private:
  frmEvent* ev_;
  std::unique_ptr<core::ListPreview> file_;
  bool loading_ = true;
};

}  // namespace event
