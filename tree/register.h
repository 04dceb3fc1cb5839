#pragma once

namespace core {
class Commands;
struct MainState;
}  // namespace core
namespace data {
class Row;
}

// Hooks the tree and the participant list into the main window: registers
// the procedures the main window runs by name ("BuildTree", "BuildList",
// "FillTable", "CalcGirls", "FillFindCombo", "SetGirlToolTip",
// "tvTreeView_NodeClick", "Command2_Click", "Command4_Click", "G_Move",
// "SetTvForeColor", "SetTreePictures", "tvTreeView_LostFocus",
// "ReleaseToolTip", "PrepareListPopup", "lvListView_ItemClick"). A part
// that ticks or clears a row's check box needs nothing more: the list's own
// check-box handling writes GIRL_PERFORM and recomputes the schedule. They work on the registered
// main window's controls (core::mainWindow(): treeView(), listView() and the find bar's "Text5",
// "Combo1") and on core::db() and core::state().
namespace tree {

void registerCommands(core::Commands& commands);
// The tree's menu commands that open windows or run procedures of other
// subsystems ("frmMain.mnuEditEvent_Click" needs "frmEvent", ...): each is
// registered while what it needs is, so the menus show it disabled until
// then. Run after every subsystem has registered.
void registerWindowCommands(core::Commands& commands);

}  // namespace tree
