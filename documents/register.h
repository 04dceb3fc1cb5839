#pragma once

namespace core {
class Commands;
}

// Registers the document commands built so far ("EventInfo", "StartProt",
// "JudgesTeam", "JudgesTeam_"), each on the event of the tree's selected
// node, and "ART_JudgesProt" on the day and file the start list chose.
namespace documents {
void registerCommands(core::Commands& commands);
}
