#pragma once

#include <QDate>

#include "core/card.h"

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace schedule {

// The calendar: a new event from one day or a range of days marked on the
// month view (press on the first day, release on the last).
class frmCalendar : public core::Card {
  Q_OBJECT
 public:
  explicit frmCalendar(QWidget* parent = nullptr);

  // Selects the range as the mouse would (press on `first`, release on `last`).
  void selectRange(const QDate& first, const QDate& last);
  // Creates the event after the question; false when nothing was started.
  bool LaunchEvent();

  QCalendarWidget* MonthView1 = nullptr;
  QLabel* Label2[3] = {};
  QPushButton* Command1 = nullptr;  // "Выход"
  QPushButton* Command2 = nullptr;  // "Создать новое соревнование"

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void showRange();
  // The day of the month view's cell at `pos` (viewport coordinates).
  QDate cellDate(const QPoint& pos) const;
  QDate first_, last_;
  QDate pressed_;  // the day pressed, until the release
  bool pressing_ = false;
};

}  // namespace schedule
