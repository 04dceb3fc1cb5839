#pragma once

namespace core {
class Commands;
}

namespace exchange {

// The event export and import windows "frmEventUnload" and "frmEventLoad".
void registerCommands(core::Commands& commands);

}  // namespace exchange
