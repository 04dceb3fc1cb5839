/*
 * Opens and folds branches of the competition tree, choosing nodes by the kind letter of their key
 * and by their distance from the current item. Two handlers bring the S and B nodes below the
 * current item into view, and two fold branches again. S nodes are looked for one level deeper
 * than B nodes, so the level passed to up is one larger for them. Without a current item nothing
 * happens, except in mnuCollaps_Click, which walks the whole tree.
 */
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "data/records.h"
#include "tree/competitiontree.h"
#include "tree/treecommands.h"

namespace tree {

namespace {

QChar kind(const QTreeWidgetItem* n) { return data::kindOf(nodeKey(n)); }

QTreeWidgetItem* up(QTreeWidgetItem* n, int levels) {
  for (; n && levels > 0; --levels) n = n->parent();
  return n;
}

void makeVisible(QTreeWidget& tv, QTreeWidgetItem* n) {
  // Starts at the parent, so the node itself keeps its own open or folded state.
  for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
  tv.scrollToItem(n);
}

void collapse(QTreeWidgetItem* n) {
  if (n) n->setExpanded(false);
}

}  // namespace

void mnuEnsureVisible_Click(QTreeWidget& tv) {
  QTreeWidgetItem* sel = tv.currentItem();
  if (!sel) return;
  for (QTreeWidgetItemIterator it(&tv); *it; ++it) {
    const QChar k = kind(*it);
    if ((k == QLatin1Char('S') && up(*it, 3) == sel) ||
        (k == QLatin1Char('B') && up(*it, 2) == sel))
      makeVisible(tv, *it);
  }
}

void mnuCollaps_Click(QTreeWidget& tv) {
  QString last;
  for (QTreeWidgetItemIterator it(&tv); *it; ++it) {
    const QChar k = kind(*it);
    if (k != QLatin1Char('S') && k != QLatin1Char('B')) continue;
    const QString parent = nodeKey((*it)->parent());
    // Siblings share a parent key: with ten S nodes under one parent, the first folds the branch
    // and the other nine are skipped.
    if (parent == last) continue;
    last = parent;
    collapse(*it);
    collapse(up(*it, 1));
    collapse(up(*it, 2));
    if (k == QLatin1Char('S')) collapse(up(*it, 3));
  }
}

void mnuEnsureVisibleDate_Click(QTreeWidget& tv) {
  QTreeWidgetItem* sel = tv.currentItem();
  if (!sel) return;
  for (QTreeWidgetItemIterator it(&tv); *it; ++it) {
    const QChar k = kind(*it);
    if ((k == QLatin1Char('S') && up(*it, 2) == sel) ||
        (k == QLatin1Char('B') && up(*it, 1) == sel))
      makeVisible(tv, *it);
  }
}

void mnuCollapsDate_Click(QTreeWidget& tv) {
  QTreeWidgetItem* sel = tv.currentItem();
  if (!sel) return;
  for (int i = 0; i < sel->childCount(); ++i) {
    const QChar k = kind(sel->child(i));
    if (k == QLatin1Char('F') || k == QLatin1Char('B')) collapse(sel->child(i));
  }
  collapse(sel);
}

}  // namespace tree
