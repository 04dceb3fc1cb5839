#pragma once

#include "core/context.h"

namespace core {
class Commands;
}

namespace finals {

// The classification from the selected last regular day or results
// section: question, run with its progress window, tree refresh, report.
void mnuCalcResults_Click(core::Context& c);
// Removes the selected results section with its whole branch.
void DelResults(core::Context& c);

// "mnuCalcResults_Click", "DelResults" and the window "frmMakeFinal".
void registerCommands(core::Commands& commands);

}  // namespace finals
