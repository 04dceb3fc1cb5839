/*
 * Builds the two small schedule controls: an arrow pair and a centred time box. A click on either
 * arrow and a call of click() both end in stepped(), so a card needs one connection for mouse and
 * code alike.
 */
#include "schedule/widgets.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace schedule {

UpDown::UpDown(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(16, 11);
    // A held arrow keeps emitting clicked, so stepped repeats until release.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { emit stepped(1); });
  connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void UpDown::click(int dir) { emit stepped(dir); }

QLineEdit* timeBox(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setFixedWidth(34);
  e->setAlignment(Qt::AlignCenter);
  return e;
}

}  // namespace schedule
