#pragma once

namespace core {
class Commands;
}

// Registers the main window's commands that open the participant card:
// NewGirl (a new entry of the selected flow or group) and EditGirl (the
// entry of the list's selected row).
namespace participants {
void registerCommands(core::Commands& commands);
}
