#include "support/click.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "support/layoutcheck.h"

namespace support {

bool clickAt(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
  if (!w || !w->isVisible()) {
    ADD_FAILURE() << "click on " << (w ? controlName(w).toStdString() : "nothing")
                  << ", which is not shown";
    return false;
  }
  if (at.isNull()) at = w->rect().center();
  QWidget* top = w->window();
  const QPoint p = w->mapTo(top, at);
  QWidget* found = nullptr;
  if (top->rect().contains(p)) {
    found = top->childAt(p);
    if (!found) found = top;
  }
  if (found != w && !(found && w->isAncestorOf(found))) {
    ADD_FAILURE() << "click on " << controlName(w).toStdString() << " at " << p.x() << "," << p.y()
                  << " of its window meets "
                  << (found ? controlName(found).toStdString() : "nothing of the window");
    return false;
  }
  QTest::mouseClick(found, button, modifiers, found->mapFrom(top, p));
  return true;
}

}  // namespace support
