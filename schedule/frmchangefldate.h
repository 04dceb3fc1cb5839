#pragma once

#include <QStringList>
#include "core/card.h"

#include "schedule/groupdate.h"
#include "schedule/host.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace schedule {

// Moves (AddDate false) or copies (AddDate true) the selected group to
// another day or start time of its event.
class frmChangeFlDate : public core::Card {
  Q_OBJECT
 public:
  explicit frmChangeFlDate(core::Context host, QWidget* parent = nullptr);

  void FillDateCombo();
  void FillTimeCombo();
  void ChangeDate();
  void CopyDate();
  void UpdateTree();
  // "Сохранить": the move or the copy, then the dialog closes.
  void save();

  QComboBox* dateList() const { return combo_[0]; }
  QComboBox* timeList() const { return combo_[1]; }
  QString groupKey() const { return groupKey_; }
  bool copyMode() const { return copy_; }

 private:
  GroupTarget target() const;
  bool unchanged() const;

  core::Context host_;
  bool copy_ = false;
  QString groupKey_, dayKey_, eventKey_;
  QString curDate_, curTime_;
  QStringList dayKeys_;
  QComboBox* combo_[2] = {};
  QLabel* label_[2] = {};
  QGroupBox* frame_[2] = {};
  QPushButton* cmd_[2] = {};
};

}  // namespace schedule
