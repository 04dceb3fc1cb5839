/*
 * Gives the system date unless a process-wide override, shared by both functions, is set.
 */
#include "platform/clock.h"

namespace platform {

namespace {
std::optional<QDate>& fixed() {
  static std::optional<QDate> d;
  return d;
}
}  // namespace

QDate today() { return fixed().value_or(QDate::currentDate()); }

void setToday(std::optional<QDate> day) { fixed() = day; }

}  // namespace platform
