#pragma once

#include <array>

#include "core/card.h"

#include "schedule/days.h"
#include "schedule/host.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace schedule {

class UpDown;

// The day card: adds a day before the first or after the last day of the
// event (NewDate), or edits the day EditKey: its times and, for the first,
// last or only day, its date, which moves the whole event.
class frmDate : public core::Card {
  Q_OBJECT
 public:
  explicit frmDate(core::Context host, QWidget* parent = nullptr);

  void LoadCard();
  // Command1(0); false when a database step failed.
  bool save();

  QComboBox* Combo1 = nullptr;
  QDateEdit* DTPicker1 = nullptr;
  QLineEdit* Text2[2] = {};  // hours: start, end
  QLineEdit* Text3[2] = {};  // minutes: start, end
  UpDown* UpDown1[2] = {};
  UpDown* UpDown3[2] = {};
  QLabel* Label1 = nullptr;
  std::array<QToolButton*, 2> Command1{};

  int startMinutes() const { return start_; }
  int endMinutes() const { return end_; }

 protected:
  bool saveChanges() override { return save(); }

 private:
  void showTimes();
  void step(int minutes);
  void greyEnd();
  void markChanged() { setChanged(); }

  core::Context host_;
  QString eventKey_;
  int start_ = 9 * 60, end_ = 9 * 60;
  DayPosition pos_ = DayPosition::Missing;
  bool closing_ = false;
};

}  // namespace schedule
