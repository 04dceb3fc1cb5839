/*
 * Ties the tree and the participant list to the database, the shared main state and the
 * application's commands. Most methods pass the two widgets and the state on to the free functions
 * of the tree namespace and add what belongs around them: blocked signals, caught database errors
 * and follow-up commands. Mouse, key and focus events arrive through eventFilter, while list
 * changes arrive through signals connected on the first BuildList. The selected tree node drives
 * the rest: its key and its parent's key decide what the list, the tooltip and the popup menus
 * show.
 */
#include "tree/controller.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/fields.h"
#include "data/records.h"
#include "tree/competitiontree.h"
#include "tree/ctooltip.h"
#include "tree/find.h"
#include "tree/tooltip.h"
#include "tree/treemenus.h"

namespace cmd = core::cmd;

namespace tree {

// Both widgets must exist, as they are used at once. Without a database function or a state the
// application-wide ones are used; the function is called anew at each use, so the database is not
// fixed here.
TreeAndList::TreeAndList(QTreeWidget* tv, QTreeWidget* lv, std::function<data::Database&()> db,
                         core::MainState* st, QObject* parent)
    : QObject(parent), tv_(tv), lv_(lv), db_(std::move(db)), st_(st ? st : &core::state()) {
  if (!db_) db_ = []() -> data::Database& { return core::db(); };
  onPerformChanged = [] { core::commands().run(cmd::TimeControll); };
  tv_->setHeaderHidden(true);
  tv_->setColumnCount(1);
  // Two filters are needed: focus events come to the widget itself, mouse events to its viewport.
  tv_->installEventFilter(this);
  tv_->viewport()->installEventFilter(this);
  // A collapsed node makes the selection the context again.
  connect(tv_, &QTreeWidget::itemCollapsed, this, [this] {
    // During fold() a collapse is only noted, and fold() then reports it once for all nodes.
    if (folding_ > 0) {
      collapsedWhileFolding_ = true;
      return;
    }
    if (nodeClick) nodeClick();
  });
}

// Defined here, where the types held by the unique pointers are complete, as deleting them
// requires.
TreeAndList::~TreeAndList() = default;

data::Database& TreeAndList::db() const { return db_(); }

// ---------------------------------------------------------------- tree

void TreeAndList::BuildTree() {
  // Clearing and filling would otherwise send selection signals for nodes that are about to vanish
  // or are not yet complete.
  const bool blocked = tv_->blockSignals(true);
  tv_->clear();
  tree::BuildTree(*tv_, db(), st_->tvForeColor, st_->iml);
  tv_->blockSignals(blocked);
}

void TreeAndList::SetTvForeColor() { tree::SetTvForeColor(*tv_, st_->tvForeColor); }

void TreeAndList::SetTreePictures() { tree::SetTreePictures(*tv_, st_->iml); }

// The order matters. The node is selected first, because SortTree carries the current node over;
// the counts use the tags that the build has just stored; sorting comes last and compares the
// captions with their counts in place.
void TreeAndList::RebuildTree(const QString& selectKey) {
  BuildTree();
  const bool blocked = tv_->blockSignals(true);
  // If the wanted key is gone, or empty, the first competition is selected; an empty tree stays
  // without a selection.
  if (!tree::SelectNode(*tv_, selectKey) && tv_->topLevelItemCount() > 0)
    tree::SelectNode(*tv_, nodeKey(tv_->topLevelItem(0)));
  tv_->blockSignals(blocked);
  CalcGirlsFromTags();
  SortTree();
}

void TreeAndList::CalcGirls() {
  try {
    tree::CalcGirls(*tv_, db());
  } catch (const data::DbError&) {
    // Captions keep their text; the next recount tries again.
  }
  // Also runs after a failed recount, when it compares the title with the unchanged caption.
  eventTitleFollows();
}

void TreeAndList::CalcGirlsFromTags() {
  try {
    tree::CalcGirlsFromTags(*tv_, db());
  } catch (const data::DbError&) {
    // Captions keep their text; the next recount tries again.
  }
  eventTitleFollows();
}

void TreeAndList::eventTitleFollows() {
  // The title above the tree is the selected competition's caption, copied
  // by the selection; a recount after it (a save) must not leave it behind.
  core::MainWindow* w = core::mainWindow();
  // Only the main window's own tree may touch the title, and only while the current key is that of
  // a competition.
  if (!w || w->treeView() != tv_ || data::kindOf(st_->CurKey) != QLatin1Char('R')) return;
  auto* title = w->widget()->findChild<QLabel*>(QStringLiteral("lblTitle(0)"));
  const QTreeWidgetItem* ev = tree::FindNode(*tv_, st_->CurKey);
  // An empty title is left empty, so a recount does not bring up a title that the selection has
  // not set.
  if (title && ev && !title->text().isEmpty() && title->text() != ev->text(0))
    title->setText(ev->text(0));
}

void TreeAndList::SortTree() { tree::SortTree(*tv_); }

bool TreeAndList::SelectNode(const QString& key) { return tree::SelectNode(*tv_, key); }

QString TreeAndList::SelectedKey() const { return tree::SelectedKey(*tv_); }

QString TreeAndList::SelectedParentKey() const {
  const QTreeWidgetItem* n = tv_->currentItem();
  // A competition has no parent, and nodeKey turns the null into an empty key.
  return n ? nodeKey(n->parent()) : QString();
}

// ---------------------------------------------------------------- list

void TreeAndList::BuildList() {
  tree::BuildList(*lv_, *st_);
  // The list can be built again, but connecting twice would run each handler twice, so a single
  // check mark would be handled two times.
  if (listWired_) return;
  listWired_ = true;
  connect(lv_, &QTreeWidget::itemChanged, this, &TreeAndList::onItemChanged);
  connect(lv_, &QTreeWidget::itemSelectionChanged, this, &TreeAndList::onSelectionChanged);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, [this] { editGirl(); });
  lv_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lv_, &QWidget::customContextMenuRequested, this, &TreeAndList::onContextMenu);
  lv_->installEventFilter(this);
}

void TreeAndList::SaveListLayout() const { tree::SaveListLayout(*lv_); }

void TreeAndList::SetListHeaders() { tree::SetListHeaders(*lv_, *st_); }

// Gathers what the menu code needs to act on this tree. The callbacks capture this object, so a
// context must not outlive it.
core::Context TreeAndList::context() {
  core::Context c;
  c.tv = tv_;
  c.lv = lv_;
  c.db = db_;
  c.st = st_;
  core::MainWindow* w = core::mainWindow();
  c.owner = w ? w->widget() : tv_->window();
  auto run = [](const char* name) {
    return [name] { core::commands().run(QString::fromLatin1(name)); };
  };
  c.selectedKey = [this] { return SelectedKey(); };
  c.selectNode = [this](const QString& key) { return SelectNode(key); };
  c.sortTree = [this] { SortTree(); };
  c.nodeClick = [this] {
    // The hook is looked up when called, so one set after the context was made still takes effect.
    if (nodeClick) nodeClick();
  };
  c.fillTable = [this] { FillTable(); };
  c.calcGirls = [this] { CalcGirls(); };
  c.fillFindCombo = [this] { FillFindCombo(); };
  c.timeControll = run(cmd::TimeControll);
  c.calcNumbers = run(cmd::CalcNumbers);
  c.fillLabels = run(cmd::FillLabels);
  c.listCheckChanged = [this](QTreeWidgetItem* row) {
    ListCheckChanged(row, db(), groupKeyOf(SelectedKey(), SelectedParentKey()), *st_);
  };
  return c;
}

// Runs a function that may collapse many nodes and reports the result once: if it closes five
// nodes, nodeClick runs a single time afterwards, and if it closes none, not at all.
void TreeAndList::fold(const std::function<void(QTreeWidget&)>& f) {
  ++folding_;
  collapsedWhileFolding_ = false;
  f(*tv_);
  --folding_;
  if (collapsedWhileFolding_ && folding_ == 0 && nodeClick) nodeClick();
  collapsedWhileFolding_ = false;
}

FillResult TreeAndList::FillTable() {
  const FillResult r = tree::FillTable(*lv_, db(), SelectedKey(), SelectedParentKey(), *st_);
  // The flags are read after the fill, which is handed the same state. FillPicVid runs only when
  // the fill succeeded and none of the five flags is set.
  if (r.error.isEmpty() && !(st_->EST || st_->AER || st_->KAT || st_->ART || st_->OFP))
    core::commands().run(cmd::FillPicVid);
  return r;
}

void TreeAndList::SetGirlToolTip() {
  const auto text =
      tree::SetGirlToolTip(*lv_, SelectedKey(), SelectedParentKey(), db(), *st_, st_->PanelShown);
  // Without a text the present tip stays as it is.
  if (!text) return;
  // The list's own tip gives way to the tooltip window: a fresh one per text.
  lv_->setToolTip(QString());
  tip_ = std::make_unique<cToolTip>();
  tip_->SetToolTipObj(lv_->viewport(), *text, false);
}

void TreeAndList::ReleaseToolTip() {
  // DelToolTip is a member call, so an object is made if there is none; the viewport's tip is then
  // removed in either case, and the object is dropped.
  if (!tip_) tip_ = std::make_unique<cToolTip>();
  tip_->DelToolTip(lv_->viewport(), -1);
  tip_.reset();
}

MoveResult TreeAndList::G_Move(int dr) { return tree::G_Move(*lv_, db(), dr); }

// Button 0 moves by 1 and button 1 by -1; any other index does nothing.
void TreeAndList::Command4_Click(int index) {
  if (index == 0)
    G_Move(1);
  else if (index == 1)
    G_Move(-1);
}

bool TreeAndList::PrepareListPopup(const std::function<QAction*(const QString&)>& action) {
  const QString key = SelectedKey();
  const QTreeWidgetItem* node = tv_->currentItem();
  // An empty tree gives a null kind, which lets the plan tell it from a tree with a selected node.
  const QChar kind = tv_->topLevelItemCount() > 0 ? data::kindOf(key) : QChar();
  const int rows = lv_->topLevelItemCount();
  // Stays empty without rows, for other kinds of node, or when the group's row or its FLOW_GROUP
  // is missing.
  std::optional<qint64> flowGroup;
  if (rows > 0 && (kind == QLatin1Char('F') || kind == QLatin1Char('S'))) {
    const QString groupKey = groupKeyOf(key, SelectedParentKey());
    try {
      if (const auto g = db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey),
                                    QString(), {fld::FLOW_GROUP});
          g && !g->isNull(fld::FLOW_GROUP))
        flowGroup = g->integer(fld::FLOW_GROUP);
    } catch (const data::DbError&) {
      // Unreadable: the group counts as individual for the list.
    }
    // The state is updated only with a value that was really read; otherwise FlowKey and FlowGroup
    // keep their former values, so the two always change together here.
    if (flowGroup) {
      st_->FlowKey = groupKey;
      st_->FlowGroup = int(*flowGroup);
    }
  }
  const PopupPlan plan = listPopupPlan(kind, node && node->childCount() > 0, rows,
                                       st_->GirlCopied != 0, flowGroup, st_->discipline);
  // Returns before any action is touched, and onContextMenu then opens nothing.
  if (!plan.show) return false;
  applyPopupPlan(plan, action);
  if (rows > 0) core::commands().run(cmd::FillLabels);
  return true;
}

void TreeAndList::onContextMenu(const QPoint& pos) {
  // The list's popup is mnuPopup5 of the popup host window.
  auto lookup = [](const QString& name) -> QAction* {
    if (core::PopupHost* h = core::popupHost())
      if (QAction* a = h->item(name)) return a;
    core::MainWindow* w = core::mainWindow();
    return w ? w->action(name) : nullptr;
  };
  if (!PrepareListPopup(lookup)) return;
  const QPoint at = lv_->viewport()->mapToGlobal(pos);
  // Sent before the menu opens, so directly connected slots run first.
  emit listPopupRequested(at);
  if (core::PopupHost* h = core::popupHost())
    if (QMenu* m = h->popup(5)) m->popup(at);
}

void TreeAndList::onItemChanged(QTreeWidgetItem* item, int column) {
  // The signal also comes for changes of text, font or other data; only a real change of the check
  // mark in the first column goes on to ListCheckChanged.
  if (column != 0 || !checkStateChanged(item)) return;
  if (ListCheckChanged(item, db(), groupKeyOf(SelectedKey(), SelectedParentKey()), *st_) &&
      onPerformChanged)
    onPerformChanged();
}

void TreeAndList::onSelectionChanged() {
  core::commands().run(cmd::FillLabels);
  SetGirlToolTip();
}

void TreeAndList::editGirl() {
  // Shared by the double click and the Enter key; with an empty list there is nothing to edit.
  if (lv_->topLevelItemCount() > 0) core::commands().run(cmd::EditGirl);
}

bool TreeAndList::eventFilter(QObject* o, QEvent* e) {
  if (o == lv_ && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      editGirl();
      // Consumed, so the list does not handle the same key press as well.
      return true;
    }
  }
  if (o == tv_->viewport() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
       e->type() == QEvent::MouseButtonRelease)) {
    auto* me = static_cast<QMouseEvent*>(e);
    // The right button picks the menu's node itself, without a selection.
    if (me->button() == Qt::RightButton && e->type() != QEvent::MouseButtonRelease) return true;
    if (e->type() == QEvent::MouseButtonRelease) {
      core::Context c = context();
      auto lookup = [](const QString& name) -> QAction* {
        core::PopupHost* h = core::popupHost();
        return h ? h->item(name) : nullptr;
      };
      // Returns the number of the popup to open, or nothing above zero when none is wanted, as
      // after an ordinary left click.
      const int n = tvTreeView_MouseUp(c, me->button(), me->position().toPoint(), lookup, [] {
        if (core::PopupHost* h = core::popupHost()) h->Form_Load();
      });
      if (n > 0) {
        const QPoint at = tv_->viewport()->mapToGlobal(me->position().toPoint());
        emit treePopupRequested(n, at);
        if (core::PopupHost* h = core::popupHost())
          if (QMenu* m = h->popup(n)) m->popup(at);
      }
      // The right button's press never reached the tree, so its release is held back too; a left
      // release passes on to normal handling.
      if (me->button() == Qt::RightButton) return true;
    }
  }
  if (o == tv_) {
    // While the focus is elsewhere, bold type marks the current node; when it returns, the bold is
    // removed again.
    if (e->type() == QEvent::FocusOut)
      BoldSelectedOnly(*tv_);
    else if (e->type() == QEvent::FocusIn)
      ClearBold(*tv_);
  }
  return QObject::eventFilter(o, e);
}

// ---------------------------------------------------------------- find

void TreeAndList::AttachFindBar(QLineEdit* text5, QComboBox* combo1, QAbstractButton* command2) {
  FindBar::Hooks hooks;
  hooks.nodeClick = [this] {
    // The choice is made at each call: the set hook first, then the main window, and with neither,
    // the list and its tooltip are refreshed directly.
    if (nodeClick) {
      nodeClick();
    } else if (core::MainWindow* w = core::mainWindow()) {
      w->tvTreeView_NodeClick();
    } else {
      FillTable();
      SetGirlToolTip();
    }
  };
  hooks.fillLabels = [] { core::commands().run(cmd::FillLabels); };
  // A second call replaces the earlier find bar and destroys it.
  find_ = std::make_unique<FindBar>(text5, combo1, command2, tv_, lv_, db_, std::move(hooks));
}

void TreeAndList::FillFindCombo() {
  // Only marks the names as out of date; without an attached bar there is nothing to mark.
  if (find_) find_->markNamesStale();
}

}  // namespace tree
