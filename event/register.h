#pragma once

namespace core {
class Commands;
}

// Registers the event card "frmEvent" (the main window's deferred-show
// timer runs it modally) and the procedures of its popup menus
// ("frmEvent.mnuAddJ_Click" ... "frmEvent.mnuClear_Click").
namespace event {
void registerCommands(core::Commands& commands);
}
