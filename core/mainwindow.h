#pragma once

#include <QString>

#include "core/itemroles.h"

class QWidget;
class QTreeWidget;
class QAction;

// What other windows call on the main window. The main window implements
// it and registers itself; subsystem code reaches it through core::mainWindow().
namespace core {

class MainWindow {
 public:
  virtual ~MainWindow();

  // The window itself, as the owner of dialogs.
  virtual QWidget* widget() = 0;

  // ---- tree and list
  // Handles a selection of the tree's selected node (lists, panels, titles).
  virtual void tvTreeView_NodeClick() = 0;
  // Clears and rebuilds the competition tree from the database.
  virtual void BuildTree() = 0;
  // Fills the participant list for the selected group or flow.
  virtual void FillTable() = 0;
  // Recounts the participants shown in the node captions.
  virtual void CalcGirls() = 0;
  // Selects the tree node with this key; false when there is none.
  virtual bool SelectNode(const QString& key) = 0;
  // Key of the tree's selected node; empty when the tree is empty.
  virtual QString SelectedKey() const = 0;
  virtual void FillFindCombo() = 0;
  virtual void SetGirlToolTip() = 0;

  // ---- layout
  virtual void SizeControls(int splitterLeft) = 0;
  virtual void SizeControlsV() = 0;
  virtual void PlayBeep() = 0;

  // ---- commands
  virtual void tbToolBar_ButtonClick(const QString& buttonKey) = 0;
  // Opens a file or an address with the desktop's default application.
  virtual void ShellOpen(const QString& fileOrUrl) = 0;

  // ---- controls the subsystems fill; the main window creates and lays them out
  // The competition tree. A node keeps its key in column 0 under
  // kNodeKeyRole and its plain caption (the tag) under kNodeTagRole.
  virtual QTreeWidget* treeView() = 0;
  // The participant list: 34 columns, check boxes, small pictures.
  virtual QTreeWidget* listView() = 0;
  // The score panel `Picture1`; its contents belong to the score panel.
  virtual QWidget* scorePanel() = 0;
  // Builds the participant list's columns (under the load's step marker).
  virtual void BuildList() = 0;
  // Switches on deferred-show timer 1..5: its window opens modally once the
  // current command has returned.
  virtual void EnableTimer(int n) = 0;
  virtual bool TimerEnabled(int n) const = 0;
  // Pressed state of the toolbar's judging button "Start".
  virtual bool StartPressed() const = 0;
  // The update check's result: "Есть обновления" enabled, or
  // "Обновлений нет" disabled, on both the menu item and the toolbar button.
  virtual void SetUpdatesAvailable(bool available) = 0;
  // A menu item or toolbar action by its name ("mnuResTable", "tlbUpdate"),
  // or nullptr.
  virtual QAction* action(const QString& name) = 0;
};

// The registered main window, or nullptr (tests of single windows, the
// report program).
MainWindow* mainWindow();
void setMain(MainWindow* w);

}  // namespace core
