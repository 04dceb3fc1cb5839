#pragma once

namespace core {
class Commands;
}

namespace results::medals {
// frmMedals, frmRegions and their rename commands.
void registerCommands(core::Commands& commands);
}  // namespace results::medals
