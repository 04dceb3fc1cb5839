#pragma once

namespace core {
class Commands;
}

// Registers the document commands built so far ("EventInfo", "StartProt"), each on the
// event of the tree's selected node.
namespace documents {
void registerCommands(core::Commands& commands);
}
