#pragma once

namespace core {
class Commands;
}

// Registers the extended search "frmFind" (shown modally) and the
// procedures the popup host runs on it.
namespace results::search {
void registerCommands(core::Commands& commands);
}
