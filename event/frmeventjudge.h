#pragma once

#include <array>
#include "core/card.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace event {

class frmEvent;

// The judge card: adds judges to the panel of the event card's event, or
// edits the judge selected in its list, one JUDGES row per save.
class frmEventJudge : public core::Card {
  Q_OBJECT
 public:
  explicit frmEventJudge(frmEvent* owner);

  // Save button: the required fields, then SaveCard. False when a check
  // failed or the database refused.
  bool save();
  // Previous 0, Next 1, First 2, Last 3.
  void Command3_Click(int index);

  // 0 category, 1 role, 2 city, 3 region, 4 name, 5 title
  std::array<QComboBox*, 6> Combo1{};
  QCheckBox* Check1;
  std::array<QToolButton*, 2> Command1{};
  std::array<QToolButton*, 4> Command3{};
  QLabel* Label13;

 protected:
  // Yes saves and the card stays open, so the user sees what was stored;
  // a refused save has shown its message.
  bool saveChanges() override {
    save();
    return true;
  }
  bool leaveAfterSave() const override { return false; }

 private:
  void FillCombo();
  void LoadCard();
  void SaveCard();
  void setNavigation();
  void nameLookup(int index);
  void clearFields();
  frmEvent* ev_;
  bool add_;
  qint64 id_ = 0;
  bool filling_ = false;
};

}  // namespace event
