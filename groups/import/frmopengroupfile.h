#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/card.h"
#include "groups/builderlist.h"
#include "groups/import/importlogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace core {
class ListPreview;
}

namespace groups {

// "Загрузить состав команды": the members of one team (name, birth year,
// grade) read from a sheet, by the column map "ColStringGroup". The card
// that opens it gives the member limit and takes the ticked members through
// `apply` (the first `limit` of them) before the window reports and closes.
class frmOpenGroupFile : public core::Card {
  Q_OBJECT
 public:
  using Apply = std::function<void(const std::vector<Member>& members, int limit)>;
  frmOpenGroupFile(int limit, Apply apply, QWidget* parent = nullptr);
  ~frmOpenGroupFile() override;

  // Reads a workbook (the file dialog when `path` is empty).
  void openWorkbook(const QString& path = QString());
  void Preview();
  void SaveColumns();
  // False when refused; the window then stays.
  bool SaveList();
  ColumnMap columnMap() const;
  int limit() const { return limit_; }
  // The members handed to the card by the last load.
  const std::vector<Member>& loaded() const { return loaded_; }
  int tickedCount() const;

  QLineEdit* Text1 = nullptr;
  QToolButton* Command2 = nullptr;
  QComboBox* Combo1 = nullptr;
  std::array<QLineEdit*, kMemberParams> Text2{};
  std::array<QComboBox*, kMemberParams> Combo2{};
  std::array<QCheckBox*, kMemberParams> Check2{};
  std::array<QComboBox*, 2> Combo3{};
  QTreeWidget* ListView1 = nullptr;
  std::array<QRadioButton*, 2> Option1{};
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  std::array<QToolButton*, 2> Command1{};

 private:
  void showCount();
  int limit_;
  Apply apply_;
  std::unique_ptr<core::ListPreview> file_;
  std::vector<Member> loaded_;
  bool loading_ = true;
};

}  // namespace groups
