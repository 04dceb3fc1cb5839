#pragma once

#include <array>

#include "core/card.h"

#include "schedule/host.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace schedule {

class UpDown;

// The schedule item card: a new item (AddFlow) of the day or group of the
// selected node, or the item CurKey.
class frmBrake : public core::Card {
  Q_OBJECT
 public:
  explicit frmBrake(core::Context host, QWidget* parent = nullptr);

  void FillTime();
  // Command1(0); false when refused (a message was shown) or failed.
  bool save();
  bool refused() const { return refused_; }
  // The user's choice of a type in the list (1..11).
  void chooseType(int type);

  QLineEdit* Text1 = nullptr;        // name
  QComboBox* ImageCombo1 = nullptr;  // type
  QLineEdit* Text2[2] = {};          // hours: start, end
  QLineEdit* Text3[2] = {};          // minutes: start, end
  QLineEdit* Text4[2] = {};          // duration hours, minutes
  UpDown* UpDown1 = nullptr;         // start hour
  UpDown* UpDown3 = nullptr;         // start minute
  UpDown* UpDown2[2] = {};           // duration
  QComboBox* Combo1 = nullptr;       // start-time list
  QDateEdit* DTPicker1 = nullptr;    // the item's date (not shown)
  std::array<QPushButton*, 2> Command1{};

 protected:
  bool saveChanges() override { return save(); }

 private:
  int boxStart() const;
  int boxDuration() const;
  void setStart(int t);
  void setDuration(int d);
  QChar selKind() const;

  core::Context host_;
  QString dayFullKey_;
  int startAtLoad_ = 0;
  int durationAtLoad_ = 0;
  int remembered_ = 15;
  int type_ = 1;
  int refPos_ = -1;
  bool refused_ = false;
  bool loading_ = true;
};

}  // namespace schedule
