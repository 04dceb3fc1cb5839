/*
 * Brings the tree, the list, the captions, the start numbers and the places into line after
 * entries were pasted or deleted, or after an operation failed. The commands used here take no
 * arguments, so their input is set up first: the tree's selection for the numbers, the shared
 * FlowKey for the places. When a paste also emptied part of another group, that group is handled
 * in between, under a temporary selection, and FlowKey then returns to the target before the last
 * refreshes run.
 */
#include "participants/ops/refresh.h"

#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "participants/ops/entryops.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

namespace participants {

namespace cmd = core::cmd;
using data::Table;

// A group whose FLOW_VERT has no value gets 0, and rotation() leaves such a group alone.
Refresh::Group Refresh::groupOf(const data::Row& flow) {
  Group g;
  g.key = flow.text(fld::FLOW_KEY);
  g.fullKey = flow.text(fld::FLOW_FULLKEY);
  g.vert = int(data::optInt(flow, fld::FLOW_VERT).value_or(0));
  g.discipline = core::Discipline::fromFlow(flow);
  g.mixed = g.discipline.artTeam();
  return g;
}

void Refresh::numbers() { core::commands().run(cmd::CalcNumbers); }

// FlowKey moves to the group even if a mixed group skips the ranking, so a caller that carries on
// with another group has to set it again.
void Refresh::places(const Group& g) {
  if (c_.st) c_.st->FlowKey = g.key;
  if (!g.mixed) core::commands().run(cmd::CalcPosition);
}

void Refresh::rotation(const Group& g) {
  if (g.vert <= 0) return;
  try {
    MakeVert(c_.database(), g.key);
  } catch (const data::DbError& e) {
    core::errorBoxOrPass(c_.database(), e, c_.owner);
  }
}

template <class Fn>
void Refresh::onGroup(const Group& g, Fn fn) {
  if (!c_.tv || !tree::FindNode(*c_.tv, g.key)) return;
  const QString back = tree::SelectedKey(*c_.tv);
  const bool locked = c_.st && c_.st->NodeClickLock;
  // The lock goes up before the first selection change and gets its earlier value back after the
  // last one, so a lock already held by a caller stays held.
  if (c_.st) c_.st->NodeClickLock = true;
  tree::SelectNode(*c_.tv, g.key);
  fn();
  tree::SelectNode(*c_.tv, back);
  if (c_.st) c_.st->NodeClickLock = locked;
}

void Refresh::afterPaste(const Group& target, const std::optional<Group>& source,
                         const QStringList& select) {
  if (c_.st) c_.st->FlowKey = target.key;
  c_.fillTable();
  c_.calcGirls();
  c_.timeControll();
  c_.timeControll();
  numbers();
  places(target);
  if (source) {
    // The group the entries left is numbered, ranked and re-timed as well.
    const bool otherEvent = source->fullKey.section(QLatin1Char('.'), 0, 0) !=
                            target.fullKey.section(QLatin1Char('.'), 0, 0);
    // otherEvent compares the full keys up to the first dot. Keys like "1R.2D.5F" and "1R.3D.8F"
    // agree in "1R", so the schedule pass made for the target is not repeated for the source.
    onGroup(*source, [&] {
      if (otherEvent) {
        c_.timeControll();
        c_.timeControll();
      }
      numbers();
      places(*source);
    });
    rotation(*source);
    // places(*source) left FlowKey on the source group.
    if (c_.st) c_.st->FlowKey = target.key;
  }
  rotation(target);
  c_.fillTable();
  if (QTreeWidget* lv = c_.lv) {
    const bool blocked = lv->blockSignals(true);
    lv->clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* r = lv->topLevelItem(i);
      if (!select.contains(r->text(tree::colKey))) continue;
      r->setSelected(true);
      if (!first) first = r;
    }
    // NoUpdate moves the current item without touching the selection built above; a plain
    // setCurrentItem could reduce it to this one row.
    if (first) lv->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    lv->blockSignals(blocked);
  }
  c_.fillLabels();
  core::commands().run(cmd::SetGirlToolTip);
}

void Refresh::afterFailure(const QString& nodeKey) {
  // Node texts (times, counts), list rows and places may show what was
  // rolled back; nothing of it is worth keeping.
  c_.rebuildTree();
  c_.selectNode(nodeKey);
  c_.nodeClick();
}

void Refresh::afterDelete(const Group& g) {
  c_.calcGirls();
  c_.fillFindCombo();
  c_.timeControll();
  c_.timeControll();
  numbers();
  rotation(g);
  c_.fillLabels();
  if (c_.st) c_.st->FlowKey = g.key;
  // Places follow while the group still has entries, shown in the list or
  // not: another flow's entries move up when a placed entry goes.
  bool entries = false;
  // If the count fails and the error is only shown, entries stays false and the places are not
  // recalculated.
  try {
    entries = c_.database().count(Table::GIRLS, data::branchOf(Table::GIRLS, g.fullKey)) > 0;
  } catch (const data::DbError& e) {
    core::errorBoxOrPass(c_.database(), e, c_.owner);
  }
  if (entries && !g.mixed) core::commands().run(cmd::CalcPosition);
  core::commands().run(cmd::SetGirlToolTip);
}

}  // namespace participants
