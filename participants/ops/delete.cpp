/*
 * Asks whether the selected entries are to be deleted or only marked as not performing, and
 * carries out the answer. The selection and its group are read first, then the question is worded
 * for persons or teams, and nothing is written before it is answered. Database rows, list rows and
 * the follow-up refresh are then handled inside one transaction, in that order. A database error
 * after the question ends in a message and a refresh that brings the windows back to the stored
 * state.
 */
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "participants/cardlayout.h"
#include "participants/ops/entryops.h"
#include "participants/ops/refresh.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

namespace participants {

using data::Table;

// One entry is called by its name, several by their count. The text ends in a comma because
// deleteQuestion continues the sentence.
QString deleteHead(bool teams, int n, const QString& name) {
  if (n == 1)
    return (teams ? QStringLiteral("Удалить команду ") : QStringLiteral("Удалить спортсмена ")) +
           name + QStringLiteral(", ");
  // The noun follows the count as Russian has it: 2 команды, 5 команд,
  // 12 команд, 21 команду.
  const QString noun = teams ? plural(n, QStringLiteral("команду"), QStringLiteral("команды"),
                                      QStringLiteral("команд"))
                             : plural(n, QStringLiteral("спортсмена"),
                                      QStringLiteral("спортсменов"), QStringLiteral("спортсменов"));
  return QStringLiteral("Удалить ") + QString::number(n) + QLatin1Char(' ') + noun +
         QStringLiteral(", ");
}

// Character 13 breaks the line, so each answer is explained on a line of its own.
QString deleteQuestion(bool teams, int n, const QString& name) {
  return deleteHead(teams, n, name) + QStringLiteral("или пометить как 'Не выступает'?") +
         QChar(13) + QStringLiteral("'Да' - Удалить безвозвратно") + QChar(13) +
         QStringLiteral("'Нет' - Пометить как 'Не выступает'");
}

DelResult DelGirl(core::Context& c) {
  QTreeWidgetItem* node = c.tv ? c.tv->currentItem() : nullptr;
  if (!node || !c.lv) return DelResult::NotApplicable;
  const QString nodeKey = tree::nodeKey(node);
  const QChar kind = data::kindOf(nodeKey);
  // A flow node stands for its parent group, since the schedule, numbers and places refreshed
  // later belong to the group.
  QString groupKey;
  if (kind == QLatin1Char('F'))
    groupKey = nodeKey;
  else if (kind == QLatin1Char('S'))
    groupKey = tree::nodeKey(node->parent());
  else
    return DelResult::NotApplicable;

  std::vector<QTreeWidgetItem*> rows;  // list order
  for (int i = 0; i < c.lv->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* r = c.lv->topLevelItem(i); r->isSelected()) rows.push_back(r);
  if (rows.empty()) return DelResult::NotApplicable;
  // The current row may lie outside the selection; the name in the question must come from a row
  // that is really affected.
  QTreeWidgetItem* current = c.lv->currentItem();
  if (!current || !current->isSelected()) current = rows.front();

  data::Database& db = c.database();
  Refresh::Group group;
  bool teams = false;
  try {
    const auto g = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
    if (!g) return DelResult::NotApplicable;
    group = Refresh::groupOf(*g);
    const core::Discipline& d = group.discipline;
    const auto girl = db.first(Table::GIRLS, data::keyIs(Table::GIRLS, current->text(tree::colKey)),
                               QString(), {fld::GIRL_IS_GROUP});
    // Either the entry's own flag or the group's discipline makes the wording speak of teams; only
    // the one row named in the question is looked at.
    teams = (girl && data::optInt(*girl, fld::GIRL_IS_GROUP) == 1) || d.is(core::Sport::EST) ||
            (d.is(core::Sport::AER) && d.AER_CAT > 0) || (d.is(core::Sport::MAN) && d.MAN_CAT > 0);
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
    return DelResult::Failed;
  }

  const platform::Answer a = platform::msgBox(
      deleteQuestion(teams, int(rows.size()), current->text(tree::colName)),
      platform::Buttons::YesNoCancel, platform::Icon::Question, platform::appTitle(), c.owner);
  // Closing the box in another way than Yes or No counts as a cancel.
  if (a != platform::Answer::Yes && a != platform::Answer::No) return DelResult::Cancelled;

  // The rows and what follows from them (schedule, start numbers, rotation,
  // places) are one change of the file: a failure on the way leaves it as
  // it was, and the windows show it so again.
  try {
    data::Transaction tx(db);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      const QString key = (*it)->text(tree::colKey);
      if (a == platform::Answer::Yes)
        // With its marks and members: nothing is left that points at no entry.
        data::deleteNode(db, key);
      else
        db.updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, key), {{fld::GIRL_PERFORM, false}});
    }

    // Unchecking a row would otherwise send the list's change signals, and their handlers would
    // run in the middle of this loop.
    const bool blocked = c.lv->blockSignals(true);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (a == platform::Answer::Yes) {
        // Deleting the item also takes it out of the list. The pointers in `rows` are dead from
        // here on, so the later loop runs only for marked rows.
        delete *it;
      } else {
        (*it)->setCheckState(0, Qt::Unchecked);
      }
    }
    // The former state is restored rather than plain false, in case a caller had already blocked
    // the signals.
    c.lv->blockSignals(blocked);
    // The marked rows take their picture and tip; the schedule follows below.
    if (a == platform::Answer::No && c.st)
      for (QTreeWidgetItem* r : rows) tree::ListCheckChanged(r, db, groupKey, *c.st);

    // Runs before the commit so that its own writes stand or fall with the deletion.
    Refresh(c).afterDelete(group);
    tx.commit();
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
    Refresh(c).afterFailure(nodeKey);
    return DelResult::Failed;
  }
  return a == platform::Answer::Yes ? DelResult::Deleted : DelResult::Marked;
}

}  // namespace participants
