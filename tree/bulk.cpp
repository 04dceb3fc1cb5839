/*
 * Carries out the bulk commands of the participant list and the checks made before a rename or a
 * group rebuild. bulkByValue takes a value from the selected row, asks the user, changes the
 * database in one transaction and only then brings the list and the computed displays into line.
 * renameAllowed and rebuildAllowed change no records; they return whether the command may go on,
 * after showing a message or question where needed. All three work on the tree, list and callbacks
 * held in the shared context.
 */
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"
#include "tree/treecommands.h"

namespace tree {

using data::Table;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

struct BulkDef {
  int column;
  const char* field;
  const char* empty;
  const char* question;
};

// The enum value is the index into the table, so the rows must stay in the order of BulkField.
const BulkDef& bulkDef(BulkField f) {
  static const BulkDef defs[] = {
      {colCoach, fld::GIRL_COACH, "Имя тренера не заполнено!",
       "Удалить всех участников соревнования от Тренера "},
      {colTeam, fld::GIRL_TEAM, "Название Клуба не заполнено!",
       "Удалить всех участников соревнования из Клуба "},
      {colCity, fld::GIRL_CITY, "Название Города не заполнено!",
       "Удалить всех участников соревнования из Города "},
  };
  return defs[int(f)];
}

QTreeWidgetItem* selectedRow(QTreeWidget* lv) {
  if (!lv || lv->topLevelItemCount() == 0) return nullptr;
  // The current row can be one that is no longer selected, so it counts only while selected;
  // otherwise the first selected row is used.
  if (QTreeWidgetItem* r = lv->currentItem(); r && r->isSelected()) return r;
  const auto sel = lv->selectedItems();
  return sel.isEmpty() ? nullptr : sel.first();
}

// The group of the selected group or flow node.
QTreeWidgetItem* selectedGroup(QTreeWidget* tv) {
  QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  if (!n) return nullptr;
  const QChar k = data::kindOf(nodeKey(n));
  if (k == QLatin1Char('F')) return n;
  if (k == QLatin1Char('S')) return n->parent();
  return nullptr;
}

}  // namespace

BulkResult bulkByValue(core::Context& c, BulkField field) {
  QTreeWidgetItem* group = selectedGroup(c.tv);
  if (!group) return BulkResult::NotApplicable;
  QTreeWidgetItem* row = selectedRow(c.lv);
  if (!row) return BulkResult::NotApplicable;
  const BulkDef& d = bulkDef(field);
  // The selected row decides for all matches: if it is checked, every match becomes unchecked,
  // even one that already was, so a mixed set ends up alike.
  const bool performs = row->checkState(0) == Qt::Checked;
  // A copy of the text, still needed in the loop below after the row it came from may have been
  // deleted.
  const QString value = row->text(d.column);
  if (value.isEmpty()) {
    platform::msgBox(QString::fromUtf8(d.empty), Buttons::Ok, Icon::Exclamation, QString(),
                     c.owner);
    return BulkResult::EmptyValue;
  }
  // The key is that of the competition, not the group, so matching entries in its other groups are
  // changed too.
  const QString eventKey = nodeKey(competitionNode(group));
  const QString text =
      QString::fromUtf8(d.question) + value + QStringLiteral("?") + QLatin1Char('\r') +
      QStringLiteral("'Да' - Удалить безвозвратно") + QLatin1Char('\r') +
      QStringLiteral("'Нет' - Пометить как ") +
      (performs ? QStringLiteral("'Не выступает'") : QStringLiteral("'Выступает'"));
  const Answer a = platform::msgBox(text, Buttons::YesNoCancel, Icon::Question, QString(), c.owner);
  if (a != Answer::Yes && a != Answer::No) return BulkResult::Cancelled;

  data::Database& db = c.database();
  // The value is bound, never a pattern; equal as the database compares text.
  const data::Where which =
      data::branchOf(Table::GIRLS, eventKey) && data::Where::eq(d.field, value);
  try {
    // All changes share one transaction, committed after the last of them; on a database error the
    // function returns before the list is touched.
    data::Transaction tx(db);
    if (a == Answer::Yes) {
      // Each entry with its marks and team members.
      for (const QVariant& key : db.distinct(Table::GIRLS, fld::GIRL_KEY, which))
        data::deleteNode(db, key.toString());
    } else {
      db.updateWhere(Table::GIRLS, which, {{fld::GIRL_PERFORM, !performs}});
    }
    tx.commit();
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
    return BulkResult::Failed;
  }

  // Keeps setCheckState from setting off the list's change handlers for each row; the earlier
  // blocking state is put back afterwards.
  const bool blocked = c.lv->blockSignals(true);
  std::vector<QTreeWidgetItem*> changed;
  // Runs backwards because a deletion moves the later rows up: going forwards, deleting row 1
  // would turn row 2 into row 1 and the loop would skip it.
  for (int i = c.lv->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* r = c.lv->topLevelItem(i);
    if (data::compareText(r->text(d.column), value) != 0) continue;  // as the database matched
    if (a == Answer::Yes) {
      delete r;
    } else {
      r->setCheckState(0, performs ? Qt::Unchecked : Qt::Checked);
      changed.push_back(r);
    }
  }
  c.lv->blockSignals(blocked);
  // Each row's picture and tip follow its new state; the schedule is
  // recomputed once below.
  if (c.listCheckChanged)
    for (QTreeWidgetItem* r : changed) c.listCheckChanged(r);
  c.calcGirls();
  c.fillFindCombo();
  c.timeControll();
  c.calcNumbers();
  c.fillLabels();
  return a == Answer::Yes ? BulkResult::Deleted : BulkResult::Toggled;
}

bool renameAllowed(core::Context& c, RenameField field) {
  QTreeWidgetItem* row = selectedRow(c.lv);
  if (!row) return false;
  static const std::pair<int, const char*> defs[] = {
      {colTeam, "Название Клуба не заполнено!"},
      {colCity, "Название Города не заполнено!"},
      {colCoach, "Имя Тренера не заполнено!"},
      {colCategory, "Название Разряда не заполнено!"},
  };
  // Indexed by the enum value, so defs must keep the order of RenameField. Without a selected row
  // the answer is a silent no; an empty cell gets a message.
  const auto& d = defs[int(field)];
  if (!row->text(d.first).isEmpty()) return true;
  platform::msgBox(QString::fromUtf8(d.second), Buttons::Ok, Icon::Exclamation, QString(), c.owner);
  return false;
}

bool rebuildAllowed(core::Context& c) {
  QTreeWidgetItem* node = c.tv ? c.tv->currentItem() : nullptr;
  if (!node || data::kindOf(nodeKey(node)) != QLatin1Char('F')) return false;
  const QString key = nodeKey(node);
  // Stored before the checks, so the flow code stays set even when the user then declines or the
  // database fails.
  c.st->chFlowCode = key;
  bool marks = false;
  try {
    data::Database& db = c.database();
    const QString fullKey = data::fullKeyOfNode(db, key);
    // An empty full key leaves marks false, and the rebuild is then allowed without a question.
    // Otherwise one entry in the group with any of the four results above zero is enough to ask.
    if (!fullKey.isEmpty())
      marks =
          db.count(Table::GIRLS, data::branchOf(Table::GIRLS, fullKey) &&
                                     data::Where(QStringLiteral(
                                         "(\"GIRL_RESULT\" > 0 OR \"GIRL_KAT_1_RES\" > 0 OR "
                                         "\"GIRL_KAT_2_RES\" > 0 OR \"GIRL_KAT_F_RES\" > 0)"))) > 0;
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
    return false;
  }
  if (marks &&
      platform::msgBox(
          QStringLiteral("В группе имеются спортсмены с выставленными оценками. ") +
              QStringLiteral("При пересоздании группы все результаты будут удалены. Продолжить?"),
          Buttons::YesNo, Icon::Exclamation, QString(), c.owner) != Answer::Yes)
    return false;
  return true;
}

}  // namespace tree
