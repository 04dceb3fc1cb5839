#pragma once

#include <array>

#include "core/card.h"
#include "core/context.h"
#include "tree/treecommands.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace participants {

// The rename of a club, coach, city or grade for every entry of the event:
// the old value from the list's current row, the new one typed.
class frmChange : public core::Card {
  Q_OBJECT
 public:
  frmChange(core::Context c, tree::RenameField field, QWidget* parent = nullptr);

  // "Изменить": ChangeClub, ChangeCoach, ChangeCity or ChangeCategory.
  void Change();
  int replaced() const { return count_; }

  std::array<QLineEdit*, 2> Text1{};
  std::array<QPushButton*, 2> Command1{};
  QGroupBox* Frame1 = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  core::Context c_;
  tree::RenameField field_;
  QString old_;
  int count_ = 0;
};

class frmChangeClub : public frmChange {
 public:
  explicit frmChangeClub(core::Context c, QWidget* parent = nullptr)
      : frmChange(std::move(c), tree::RenameField::Club, parent) {}
};
class frmChangeCoach : public frmChange {
 public:
  explicit frmChangeCoach(core::Context c, QWidget* parent = nullptr)
      : frmChange(std::move(c), tree::RenameField::Coach, parent) {}
};
class frmChangeCity : public frmChange {
 public:
  explicit frmChangeCity(core::Context c, QWidget* parent = nullptr)
      : frmChange(std::move(c), tree::RenameField::City, parent) {}
};
class frmChangeCategory : public frmChange {
 public:
  explicit frmChangeCategory(core::Context c, QWidget* parent = nullptr)
      : frmChange(std::move(c), tree::RenameField::Category, parent) {}
};

// The flow chooser of a paste under a group node: the group's flows by
// their names; the preselected flow is taken when the list has rows, else
// the first.
class frmFlowSelect : public core::Card {
  Q_OBJECT
 public:
  frmFlowSelect(data::Database& db, const QString& groupKey, const QString& preselected,
                bool listRows, QWidget* parent = nullptr);

  // The chosen flow after "ОК"; empty otherwise.
  QString chosen() const { return chosen_; }

  QComboBox* ImageCombo3 = nullptr;
  std::array<QPushButton*, 2> Command1{};

 private:
  QStringList keys_;
  QString chosen_;
};

}  // namespace participants
