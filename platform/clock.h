#pragma once

#include <QDate>
#include <optional>

// The calendar of the program. Everything that asks for today goes through
// here, so a test can run the program on another day.
namespace platform {

QDate today();
// Another today for the whole program; nullopt goes back to the clock.
void setToday(std::optional<QDate> day);

}  // namespace platform
