#pragma once

namespace core {
class Commands;
}

// Registers the schedule's procedures and windows by name: "TimeControll",
// "frmDate", "frmChangeFlDate" ...
namespace schedule {
void registerCommands(core::Commands& commands);
}
