#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace support {

// Lets the event loop run until `done` holds or `ms` have passed.
inline void waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs `step` once, as soon as `ready` gives a visible window: for windows
// that open modal and so block the click that opens them.
inline void whenShown(std::function<QWidget*()> ready, std::function<void()> step) {
  auto* t = new QTimer;
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, [t, ready, step] {
    QWidget* w = ready();
    if (!w || !w->isVisible()) return;
    t->stop();
    t->deleteLater();
    step();
  });
  t->start();
}

}  // namespace support
