#pragma once

#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <functional>

#include "app/layout.h"
#include "core/mainwindow.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QSoundEffect;
class QToolBar;
class QToolButton;

namespace app {

class Grip;

// The participant list: draws the background picture behind its rows and,
// when switched on, grid lines between its cells.
class ListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ListView(QWidget* parent);
  void setBackgroundPicture(bool on);
  bool backgroundPicture() const { return picture_; }
  void setGridLines(bool on);
  bool gridLines() const { return grid_; }
  // Text and background colours as the settings keep them (a system colour
  // stays a system colour when written back).
  void setColors(qint32 text, qint32 back);
  qint32 textColor() const { return text_; }
  qint32 backColor() const { return back_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void drawRow(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;

 private:
  bool picture_ = false;
  bool grid_ = false;
  qint32 text_ = 0;
  qint32 back_ = 0;
};

// The main window: tree, participant list and score panel areas with their
// grips, the menu bar, the toolbar, the deferred-show timers, the load that
// checks the database and applies the saved appearance, and the shutdown
// that writes it back.
class TreeBranchStyle;

class frmMain : public QMainWindow, public core::MainWindow {
  Q_OBJECT
 public:
  // `args`: the command line without the program name.
  explicit frmMain(const QStringList& args = {});
  ~frmMain() override;

  // The load: every step under its marker; a failing step ends it with the
  // error box (the flags are released all the same).
  void Form_Load();
  // The user chose not to wait for a data file another program holds: the
  // load stopped and the program ends.
  bool startCancelled() const { return startCancelled_; }
  // A window loaded hidden (never shown, so not seen loading): closed with
  // the others when the main window unloads.
  void noteLoaded(QWidget* w);
  void LoadPic_mnu();

  // ---- core::MainWindow
  QWidget* widget() override { return this; }
  void tvTreeView_NodeClick() override;
  void BuildTree() override;
  void FillTable() override;
  void CalcGirls() override;
  bool SelectNode(const QString& key) override;
  QString SelectedKey() const override;
  void FillFindCombo() override;
  void SetGirlToolTip() override;
  void SizeControls(int splitterLeft) override;
  void SizeControlsV() override;
  void PlayBeep() override;
  void tbToolBar_ButtonClick(const QString& buttonKey) override;
  void ShellOpen(const QString& fileOrUrl) override;
  QTreeWidget* treeView() override { return tvTreeView; }
  QTreeWidget* listView() override { return lvListView; }
  QWidget* scorePanel() override { return Picture1; }
  void BuildList() override;
  void EnableTimer(int n) override;
  bool TimerEnabled(int n) const override;
  bool StartPressed() const override;
  void SetUpdatesAvailable(bool available) override;
  QAction* action(const QString& name) override;

  // ---- commands
  void tbToolBar_ButtonMenuClick(const QString& itemKey);
  void mnuCheckUpdates_Click();
  void mnuSetCol_Click();
  void NewEvent();
  void mnuBeep_Click();
  // The menu item's command, as a click runs it.
  void runMenuItem(const QString& name);

  // ---- layout (twips)
  void SizeControlsV(double y);
  void imgSplitter_MouseDown();
  void imgSplitter_MouseMove(double xTwips);
  void imgSplitter_MouseUp();
  void imgSplitterV_MouseDown();
  void imgSplitterV_MouseMove(double yTwips);
  void imgSplitterV_MouseUp();
  // Window width and height as the layout counts them (twips).
  double layoutWindowWidth() const;
  double layoutWindowHeight() const;

  // Follows the registered commands: what is available becomes enabled.
  void updateCommandStates();
  // Toolbar style: 0 standard (raised buttons), 1 flat.
  void setToolbarStyle(int style);
  int toolbarStyle() const { return tlbStyle_; }
  // Tree line style: 0 lines between siblings only, 1 also at the root.
  void setTreeLineStyle(int style);
  int treeLineStyle() const { return treeLnStyle_; }

  // Controls by name, as the layout addresses them ("tvTreeView",
  // "Picture1", "Text1(5)"); the score panel's own controls are found by
  // their object names inside Picture1.
  QWidget* control(const QString& name) const;

  // ---- controls
  QTreeWidget* tvTreeView = nullptr;
  ListView* lvListView = nullptr;
  QFrame* Picture1 = nullptr;
  QToolBar* tbToolBar = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void createMenus();
  void createToolbar();
  void createControls();
  void Form_Unload();
  void applyLayout(const std::function<void(layout::Form&, const layout::Env&)>& run);
  layout::Env layoutEnv() const;
  void timerTick(int n);
  void dispatchTargetless(const QString& name);
  bool treeHasNodes() const;
  void applyTreeStyle();
  void renumberAfterUpgrade();
  void addMenuItem(QMenu* m, const char* name, const char* caption);

  QStringList args_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QWidget*> controls_;
  std::array<QTimer, 6> timers_;  // Timer1..Timer5 at 1..5
  QMenu* tlbDocMenu_ = nullptr;
  QPointer<QSoundEffect> beep_;
  QFrame* form_ = nullptr;
  Grip* imgSplitter = nullptr;
  Grip* imgSplitterV = nullptr;
  QFrame* picSplitter = nullptr;
  QFrame* picSplitterV = nullptr;
  QScrollBar* FlatScrollBar1 = nullptr;
  QLabel* statusDb_ = nullptr;
  bool dragH_ = false, dragV_ = false;
  bool resizing_ = false;
  bool unloaded_ = false;
  bool updatesAvailable_ = false;
  int tlbStyle_ = 1;
  // Node clicks run so far; a press compares it with the count at release.
  int nodeClicks_ = 0;
  TreeBranchStyle* branchStyle_ = nullptr;
  int nodeClicksAtPress_ = -1;
  int treeLnStyle_ = 0;
  int difControl_ = 1;
  bool startCancelled_ = false;
  // Windows in the order they were first shown, for the shutdown.
  std::vector<QPointer<QWidget>> loaded_;
};

}  // namespace app
