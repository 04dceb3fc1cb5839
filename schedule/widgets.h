#pragma once

#include <QLineEdit>
#include <QWidget>

class QToolButton;

// Small controls the schedule cards share.
namespace schedule {

// The up and down arrows beside a time box; the card decides what a step
// does, so a step can carry into the hour.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(const QString& name, QWidget* parent = nullptr);
  void click(int dir);  // +1 up, -1 down, as the arrows do
 signals:
  void stepped(int dir);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// A read-only two-digit time box with its up-down beside it.
QLineEdit* timeBox(const QString& name, QWidget* parent);

}  // namespace schedule
