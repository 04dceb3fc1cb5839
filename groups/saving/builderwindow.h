#pragma once

#include "core/context.h"
#include "groups/saving/groupsave.h"

namespace groups {
class frmList;
}

// The builder window's save and re-build load: the window's controls read
// into the plain settings and written back from a stored group.
namespace groups::saving {

// The settings as the builder's controls hold them.
GroupSettings readSettings(frmList& w);

// The save of the builder ("Сохранить группу и потоки"): the checks and
// questions, the one transaction of the save, then the tree, the schedule
// recomputation, the settings and the closing question. The first form
// works on the main window.
void BuildFlows(frmList& w);
void BuildFlows(frmList& w, core::Context& c);

// Loads the group core::state().chFlowCode into the window; false (and
// nothing changed) when no such group is stored.
bool LoadGroup(frmList& w);

}  // namespace groups::saving
