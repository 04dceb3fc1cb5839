#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "tree/participantlist.h"
#include "tree/treecommands.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace core {
struct MainState;
}
namespace data {
class Database;
}

namespace tree {

class FindBar;
class cToolTip;

// The main window's tree and participant list, run on the widgets it hands
// over. The main window keeps one of these and forwards its procedures:
// BuildTree, FillTable, CalcGirls, SelectNode, FillFindCombo, SetGirlToolTip,
// G_Move. Procedures of other subsystems that the list events call are run
// by name through core::commands(): "FillLabels", "FillPicVid", "EditGirl"
// and the schedule recomputation "TimeControll"; one not registered yet does
// nothing.
class TreeAndList : public QObject {
  Q_OBJECT
 public:
  // `db` defaults to the program's connection, `st` to core::state().
  TreeAndList(QTreeWidget* tvTreeView, QTreeWidget* lvListView,
              std::function<data::Database&()> db = {}, core::MainState* st = nullptr,
              QObject* parent = nullptr);
  ~TreeAndList() override;

  QTreeWidget* tree() const { return tv_; }
  QTreeWidget* list() const { return lv_; }

  // ---- tree
  // Removes every node and builds the tree again (pictures by iml,
  // colour tvForeColor).
  void BuildTree();
  void SetTvForeColor();
  void SetTreePictures();
  // The whole rebuild: clear, build, select `selectKey` (else the first
  // node), recount the captions, sort the children.
  void RebuildTree(const QString& selectKey);
  void CalcGirls();
  // The count right after BuildTree: the captions the build read.
  void CalcGirlsFromTags();
  void SortTree();
  bool SelectNode(const QString& key);
  QString SelectedKey() const;
  QString SelectedParentKey() const;

  // ---- list
  void BuildList();
  void SaveListLayout() const;
  void SetListHeaders();
  FillResult FillTable();
  void SetGirlToolTip();
  // Removes the list's tool and releases the tooltip window (program end).
  void ReleaseToolTip();
  cToolTip* toolTip() const { return tip_.get(); }
  MoveResult G_Move(int dr);
  // The toolbar buttons Command4(0) "сдвиг вниз" and Command4(1) "сдвиг вверх".
  void Command4_Click(int index);
  // Enables and names the list popup's items (through `action`); false when
  // no popup is to be shown.
  bool PrepareListPopup(const std::function<QAction*(const QString&)>& action);

  // ---- commands
  // The tree's commands on these widgets, with the main window's hooks.
  core::Context context();
  // Runs `fold` on the tree; the node selection runs once afterwards when
  // a node collapsed, not once per node.
  void fold(const std::function<void(QTreeWidget&)>& fold);

  // ---- find bar
  void AttachFindBar(QLineEdit* text5, QComboBox* combo1, QAbstractButton* command2);
  FindBar* findBar() const { return find_.get(); }
  // The name list is read again when it is next used (opened, typed into,
  // searched): a node click or a save costs nothing for it.
  void FillFindCombo();

  // Runs after a check box has changed GIRL_PERFORM (default: the
  // "TimeControll" command).
  std::function<void()> onPerformChanged;
  // The tree's node-click handling the find runs (default: the main
  // window's tvTreeView_NodeClick, else FillTable and SetGirlToolTip).
  std::function<void()> nodeClick;

 signals:
  // Right button released over the list and the popup prepared: show
  // mnuPopup5 at `globalPos`.
  void listPopupRequested(const QPoint& globalPos);
  // Right button released over the tree: show mnuPopup<n> at `globalPos`.
  void treePopupRequested(int n, const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  data::Database& db() const;
  void eventTitleFollows();
  void onItemChanged(QTreeWidgetItem* item, int column);
  void onSelectionChanged();
  void editGirl();
  void onContextMenu(const QPoint& pos);

  QTreeWidget* tv_;
  QTreeWidget* lv_;
  std::function<data::Database&()> db_;
  core::MainState* st_;
  std::unique_ptr<FindBar> find_;
  bool listWired_ = false;
  int folding_ = 0;
  bool collapsedWhileFolding_ = false;
  std::unique_ptr<cToolTip> tip_;
};

}  // namespace tree
