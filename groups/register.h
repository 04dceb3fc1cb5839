#pragma once

namespace core {
class Commands;
}

// Registers the group settings card "frmFlow" (the main window's deferred-show
// timer 5 runs it modally) and "frmFlow.mnuOFP_Click", the popup host's
// items of its fitness-test exercise list.
namespace groups {
void registerCommands(core::Commands& commands);
}
