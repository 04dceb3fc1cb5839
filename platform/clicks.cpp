/*
 * Marks widgets that take clicks with a dynamic property, so the check needs no special widget
 * class.
 */
#include "platform/clicks.h"

#include <QWidget>

namespace platform {

namespace {
constexpr char kMark[] = "takesClicks";
}

void takeClicks(QWidget* w, QObject* handler) {
  if (!w) return;
  if (handler) w->installEventFilter(handler);
  w->setProperty(kMark, true);
}

bool takesClicks(const QWidget* w) { return w && w->property(kMark).toBool(); }

}  // namespace platform
