#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace support {

// Lets the event loop run until `done` holds or `ms` have passed.
inline void waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace support
