#pragma once

namespace core {
class Commands;
}

// Registers the results window "frmResults" (shown modally) and the
// procedures the popup host runs on it ("frmResults.mnuDetalies_Click",
// "frmResults.mnuShow_Click", "frmResults.mnuFind_Click").
namespace results {
void registerCommands(core::Commands& commands);
}
