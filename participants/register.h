#pragma once

namespace core {
class Commands;
}

// Registers the main window's commands on entries: NewGirl (the card for a
// new entry of the selected flow or group), EditGirl (the card of the
// list's selected row), LoadGirls (the group builder for the selected day,
// once the current command has returned), CalcNumbers and
// CalcNumbersFlowChange (the selected group's start numbers).
namespace participants {
void registerCommands(core::Commands& commands);
}
