#pragma once

#include <QString>

class QWidget;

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
};

// The registered main window, or nullptr (tests of single windows, the
// report program).
MainWindow* mainWindow();
void setMain(MainWindow* w);

}  // namespace core
