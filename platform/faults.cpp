/*
 * Keeps one process-wide handler and passes it each fault text; while it is empty, the text goes
 * to the Qt warning log instead.
 */
#include "platform/faults.h"

#include <QDebug>
#include <utility>

namespace platform {
namespace {
std::function<void(const QString&)>& handler() {
  static std::function<void(const QString&)> h;
  return h;
}
}  // namespace

void reportFault(const QString& what) {
  if (handler())
    handler()(what);
  else
    qWarning().noquote() << what;
}

std::function<void(const QString&)> setFaultHandler(std::function<void(const QString&)> h) {
  return std::exchange(handler(), std::move(h));
}

}  // namespace platform
