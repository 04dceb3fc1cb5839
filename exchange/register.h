#pragma once

namespace core {
class Commands;
}

namespace exchange {

// The event export window "frmEventUnload".
void registerCommands(core::Commands& commands);

}  // namespace exchange
