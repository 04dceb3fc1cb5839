#pragma once

#include <array>

#include "core/card.h"

#include "schedule/host.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace schedule {

// The flow card: adds a flow to a group (NewSubFlow) or moves the selected
// flow to another start; its length goes with it.
class frmSubFlow : public core::Card {
  Q_OBJECT
 public:
  explicit frmSubFlow(core::Context host, QWidget* parent = nullptr);

  void FillTime();
  void LoadCard();
  bool save();
  QString flowKey() const { return flowKey_; }
  int duration() const { return duration_; }

  std::array<QToolButton*, 2> Command1{};
  QLineEdit* Text4 = nullptr;  // group
  QLineEdit* Text1 = nullptr;  // flow
  QComboBox* Combo1 = nullptr;
  QLineEdit* Text5[2] = {};  // duration hours, minutes

 protected:
  bool saveChanges() override { return save(); }

 private:
  void showDuration();
  void selectStart();

  core::Context host_;
  bool isNew_ = false;
  QString groupKey_, groupFullKey_, flowKey_;
  int start_ = 0, duration_ = 5;
  int refPos_ = -1;
};

}  // namespace schedule
