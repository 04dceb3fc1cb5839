/*
 * Lets the wheel over a widget move a scroll bar by single steps. HookMouseWheel() gives the
 * target one event filter, which looks up the bar on each wheel event, passes the delta to
 * wheelSteps() and triggers a step when that returns nonzero.
 */
#include "platform/wheel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

namespace platform {

int wheelSteps(int delta, int& pending) {
  constexpr int kNotch = 120;
  // Some mice report a notch as 112.
  constexpr int kShortNotch = 112;
  if (std::abs(delta) >= kShortNotch) {
    // A full notch drops what smaller deltas had gathered and counts as one step, whatever its
    // size.
    pending = 0;
    return delta > 0 ? 1 : -1;
  }
  pending += delta;
  if (std::abs(pending) < kNotch) return 0;
  const int step = pending > 0 ? 1 : -1;
  // Three deltas of 50 gather to 150: one step is given and 30 stays for the next call.
  pending -= step * kNotch;
  return step;
}

namespace {

class WheelHook : public QObject {
 public:
  // The target is also the parent and deletes the hook, so the hook needs no other owner.
  explicit WheelHook(QWidget* target) : QObject(target), target_(target) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Wheel) return false;
    QScrollBar* bar = scrollBarOf(target_);
    if (!bar) return false;
    auto* we = static_cast<QWheelEvent*>(e);
    int delta = we->angleDelta().y();
    if (delta == 0) delta = we->angleDelta().x();
    const int steps = wheelSteps(delta, pending_);
    // Wheel away from the user (negative) moves the panel down.
    if (steps > 0) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (steps < 0) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The event is taken even when no step came out, so a parent does not scroll on small deltas.
    we->accept();
    return true;
  }

 private:
  static QScrollBar* scrollBarOf(QObject* o) {
    if (auto* b = qobject_cast<QScrollBar*>(o)) return b;
    if (auto* a = qobject_cast<QAbstractScrollArea*>(o)) return a->verticalScrollBar();
    if (auto* w = qobject_cast<QWidget*>(o)) {
      const auto bars = w->findChildren<QScrollBar*>();
      for (QScrollBar* b : bars)
        if (b->orientation() == Qt::Vertical) return b;
    }
    return nullptr;
  }
  QWidget* target_;
  int pending_ = 0;
};

}  // namespace

void HookMouseWheel(QWidget* target) {
  static const QString kName = QStringLiteral("tarvexWheelHook");
  if (!target || target->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
  auto* hook = new WheelHook(target);
  hook->setObjectName(kName);
  target->installEventFilter(hook);
  // A scroll area gets its wheel events on its viewport.
  if (auto* a = qobject_cast<QAbstractScrollArea*>(target)) a->viewport()->installEventFilter(hook);
}

}  // namespace platform
