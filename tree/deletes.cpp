/*
 * Carries out the tree's delete commands and rewrites the stored captions and dates that depend on
 * them. Each command checks the kind of the current node, asks the user, deletes the rows and then
 * the node, so a failed delete leaves the tree as it was. Nodes are removed with the tree's
 * signals blocked; the click handling is then run explicitly, or the window is put in its empty
 * state when no competition remains. Deleting a day also renumbers the remaining days and adjusts
 * the event's dates.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"
#include "tree/treecommands.h"

namespace tree {

using data::Table;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

// The parts are joined as they come, without padding or checks: number 2, date "05.03.2024", hours
// "9" and "18", minutes "00" and "30" give "2-й день: 05.03.2024. Время: 9:00-18:30".
QString MakeDayName(const QString& date, int number, const QString& hourFrom,
                    const QString& minFrom, const QString& hourTo, const QString& minTo) {
  return QString::number(number) + QStringLiteral("-й день: ") + date + QStringLiteral(". ") +
         QStringLiteral("Время: ") + hourFrom + QLatin1Char(':') + minFrom + QLatin1Char('-') +
         hourTo + QLatin1Char(':') + minTo;
}

namespace {

// dd.mm.yyyy -> yyyy.mm.dd by character positions, as the stored texts are.
QString reversedDate(const QString& d) {
  // Nothing is validated: "05.03.2024" gives "2024.03.05", and an empty text gives "..".
  return d.mid(6, 4) + QLatin1Char('.') + d.mid(3, 2) + QLatin1Char('.') + d.left(2);
}

}  // namespace

// A one-day event shows its date once; otherwise "05.03.2024", "07.03.2024" and "Cup" give
// "2024.03.05-2024.03.07, Cup". A text over 90 characters is cut to 90 before the dots are added,
// so the result can reach 93.
QString eventFullName(const QString& start, const QString& end, const QString& name) {
  QString s = reversedDate(start);
  const QString e = reversedDate(end);
  if (e != s) s += QLatin1Char('-') + e;
  s += QStringLiteral(", ") + name;
  if (s.size() > 90) s = s.left(90) + QStringLiteral("...");
  return s;
}

// With a valid start the days become consecutive from it, whatever dates they had; without one
// each day keeps its date, and just its number and caption are renewed. Returns the date of the
// last day, which is invalid when there are no days.
QDate RenumberDays(data::Database& db, const QString& eventKey, const QDate& start) {
  // DelDate calls this with its own transaction already open, so this one has to work nested.
  data::Transaction tx(db);
  // The present order decides the new numbers, with the id settling equal ones. Rows of other
  // kinds under the event are left out and keep their dates.
  const auto days = db.select(
      Table::DATES, data::Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'D'),
      QStringLiteral("DATE_N, DATE_ID"));
  QDate last;
  int i = 0;
  for (const data::Row& r : days) {
    const QString oldDate = r.text(fld::DATE_VALUE);
    QString date = oldDate;
    if (start.isValid()) {
      // The offset counts from 0 and the stored number from 1: with start 05.03.2024 the third day
      // gets 07.03.2024 and number 3.
      last = start.addDays(i);
      date = data::dateText(last);
    } else {
      last = data::parseDateText(oldDate);
    }
    const QString name =
        MakeDayName(date, i + 1, r.text(fld::DATE_HOUR_FROM), r.text(fld::DATE_MIN_FROM),
                    r.text(fld::DATE_HOUR_TO), r.text(fld::DATE_MIN_TO));
    db.update(Table::DATES, r.id(),
              {{fld::DATE_VALUE, date}, {fld::DATE_NAME, name}, {fld::DATE_N, i + 1}});
    // The groups and items of a day that moved go with it.
    if (date != oldDate)
      db.updateWhere(Table::FLOWS, data::Where::eq(fld::FLOW_PARENT, r.text(fld::DATE_KEY)),
                     {{fld::FLOW_DATE, date}});
    ++i;
  }
  tx.commit();
  return last;
}

void UpdateEventDates(data::Database& db, const QString& eventKey, const QString& start,
                      const QString& end, const QString& name) {
  db.updateWhere(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey),
                 {{fld::EVENT_FULLNAME, eventFullName(start, end, name)},
                  {fld::EVENT_START, start},
                  {fld::EVENT_END, end}});
}

namespace {

Answer ask(core::Context& c, const QString& text) {
  return platform::msgBox(text, Buttons::YesNo, Icon::Question, QString(), c.owner);
}

// Removes a node and its branch without the tree reporting a selection on
// the way; `next` becomes the selected node.
void removeNode(core::Context& c, QTreeWidgetItem* node, QTreeWidgetItem* next) {
  // The previous blocking state is restored at the end, so a block set by a caller survives. Since
  // no selection signal goes out, callers run the click handling themselves.
  const bool blocked = c.tv->blockSignals(true);
  // Deleting the item detaches it from the tree and takes its children along. DelEvent passes null
  // to change just the selection; deleting null does nothing.
  delete node;
  if (next) {
    c.tv->setCurrentItem(next);
    next->setSelected(true);
  }
  c.tv->blockSignals(blocked);
}

void clearList(core::Context& c) {
  if (c.lv) {
    const bool blocked = c.lv->blockSignals(true);
    c.lv->clear();
    c.lv->blockSignals(blocked);
  }
  if (c.st) c.st->ListKey.clear();
}

// A database error is reported here, so callers just return Failed. A false result from deleteNode
// also ends as Failed, but with no message from this function.
bool removeRows(core::Context& c, const QString& key) {
  try {
    return data::deleteNode(c.database(), key);
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
    return false;
  }
}

// Gives null when there is no window or no child of that type and name, so each use checks the
// result.
template <class W>
W* named(QWidget* win, const char* name) {
  return win ? win->findChild<W*>(QString::fromUtf8(name)) : nullptr;
}

// The main window with no competition left.
void emptyTreeState(core::Context& c) {
  clearList(c);
  QWidget* win = c.owner;
  const QString none = QString::fromUtf8(kNoEventText);
  auto label = [&](const char* n, const QString& t) {
    if (auto* l = named<QLabel>(win, n)) l->setText(t);
  };
  label("lblTitle(1)", QStringLiteral("Список спортсменов: "));
  label("lblTitle(0)", none);
  if (auto* b = named<QAbstractButton>(win, "Command1(1)"))
    b->setText(QStringLiteral("След. группа"));
  if (auto* b = named<QAbstractButton>(win, "Command1(0)"))
    b->setText(QStringLiteral("Пред. группа"));
  for (const char* n : {"Picture5", "Picture39"})
    if (auto* w = named<QWidget>(win, n)) w->show();
  label("Label7", none);
  label("Label37", none);
  label("sbDatabase", none);
}

// Null covers no tree, no current node and a node of another kind alike; the commands answer these
// with NotApplicable.
QTreeWidgetItem* selected(core::Context& c, QChar kind) {
  QTreeWidgetItem* n = c.tv ? c.tv->currentItem() : nullptr;
  return n && data::kindOf(nodeKey(n)) == kind ? n : nullptr;
}

// Deletes the rows of a day's node and its branch, then the node, selecting
// its parent, and checks the day's timeline again. A group or a flow takes its
// entries along (`entries`): the list empties, the flows are numbered anew and
// the find box refilled.
DeleteResult deleteBranch(core::Context& c, QTreeWidgetItem* node, bool entries) {
  // The key is copied now because the node no longer exists after removeNode.
  const QString key = nodeKey(node);
  c.st->CurKey = key;
  if (!removeRows(c, key)) return DeleteResult::Failed;
  removeNode(c, node, node->parent());
  if (entries) clearList(c);
  // The timeline is recomputed only when TimeCheck is on, and after the rows are gone.
  if (c.st->TimeCheck) c.timeControll();
  if (entries) {
    sfNumeration(c);
    c.fillFindCombo();
  }
  // Comes last, so the handling of the newly selected parent sees the timeline and flow numbers
  // already updated.
  c.nodeClick();
  return DeleteResult::Deleted;
}

}  // namespace

DeleteResult DelEvent(core::Context& c) {
  QTreeWidgetItem* node = selected(c, QLatin1Char('R'));
  if (!node) return DeleteResult::NotApplicable;
  if (ask(c, QStringLiteral("Удалить безвозвратно соревнование ") + node->text(0) +
                 QStringLiteral(" ?")) != Answer::Yes)
    return DeleteResult::Declined;
  const QString key = nodeKey(node);
  c.st->CurKey = key;
  if (!removeRows(c, key)) return DeleteResult::Failed;
  // No successor is chosen yet: whether a top-level node remains is tested below.
  removeNode(c, node, nullptr);
  c.fillFindCombo();
  if (c.tv->topLevelItemCount() > 0) {
    removeNode(c, nullptr, c.tv->topLevelItem(0));
    c.nodeClick();
  } else {
    emptyTreeState(c);
  }
  return DeleteResult::Deleted;
}

DeleteResult DelDate(core::Context& c) {
  QTreeWidgetItem* node = selected(c, QLatin1Char('D'));
  // The parent event is needed for the day count and the renumbering, so a day without one is not
  // applicable.
  QTreeWidgetItem* ev = node ? node->parent() : nullptr;
  if (!ev) return DeleteResult::NotApplicable;
  QTreeWidgetItem* lastDay = nullptr;
  int days = 0;
  for (int i = 0; i < ev->childCount(); ++i)
    if (data::kindOf(nodeKey(ev->child(i))) == QLatin1Char('D')) {
      ++days;
      // The last day is found by its order value, not its place in the tree; on equal values the
      // later child wins, so orders 1, 2, 2 give the third.
      if (!lastDay || ev->child(i)->data(0, core::kOrderRole).toLongLong() >=
                          lastDay->data(0, core::kOrderRole).toLongLong())
        lastDay = ev->child(i);
    }
  // Counted before asking, so the user is not asked to confirm a delete that would be refused.
  // Children of other kinds do not count as days.
  if (days <= 1) {
    platform::msgBox(QStringLiteral("Соревнование должно содержать хотя бы одну дату!"),
                     Buttons::Ok, Icon::Exclamation, QString(), c.owner);
    return DeleteResult::Refused;
  }
  data::Database& db = c.database();
  const QString key = nodeKey(node), eventKey = nodeKey(ev);
  try {
    const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, key));
    if (!day) return DeleteResult::Failed;
    // The note is about later competition days; the results day does not move.
    QString q = QStringLiteral("Удалить день соревнований \"") + day->text(fld::DATE_VALUE) +
                QStringLiteral("\"?");
    if (node != lastDay) q += QStringLiteral(" (последующие даты будут смещены на один день)");
    if (ask(c, q) != Answer::Yes) return DeleteResult::Declined;

    // The delete, the renumbering and the event's new dates share one commit; an exception on the
    // way skips it.
    data::Transaction tx(db);
    data::deleteNode(db, key);
    const auto e = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey));
    const QString name = e ? e->text(fld::EVENT_NAME) : QString();
    // The event keeps its start even when its first day is deleted: the later days move up to fill
    // the gap.
    QString start = e ? e->text(fld::EVENT_START) : QString();
    QDate from = data::parseDateText(start);
    if (!from.isValid()) {
      // No usable start date: the first remaining day keeps its own.
      if (const auto first = db.first(
              Table::DATES,
              data::Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'D'),
              QStringLiteral("DATE_N, DATE_ID")))
        from = data::parseDateText(first->text(fld::DATE_VALUE));
      // When the first day's date is unusable too, the stored start text is written back
      // unchanged.
      if (from.isValid()) start = data::dateText(from);
    }
    // For days 05.03, 06.03 and 07.03, deleting the second turns the third into day 2 on 06.03,
    // and the event's end becomes 06.03.
    const QDate last = RenumberDays(db, eventKey, from);
    // Without a valid last date the event keeps its stored end.
    const QString end =
        last.isValid() ? data::dateText(last) : (e ? e->text(fld::EVENT_END) : QString());
    UpdateEventDates(db, eventKey, start, end, name);
    tx.commit();
  } catch (const data::DbError& err) {
    platform::errorBox(err.code(), err.message(), c.owner);
    return DeleteResult::Failed;
  }
  c.st->CurKey = eventKey;
  // Runs after the commit, so the node disappears only once its rows are really gone.
  removeNode(c, node, ev);
  // The days' captions and order follow the new numbers.
  try {
    // The existing nodes are updated in place, which keeps the tree from being rebuilt. This
    // selection is not limited to one kind, so other dated rows of the event are refreshed too.
    for (const data::Row& r : db.select(Table::DATES, data::Where::eq(fld::DATE_PARENT, eventKey),
                                        QString(), {fld::DATE_KEY, fld::DATE_N, fld::DATE_NAME}))
      if (QTreeWidgetItem* d = FindNode(*c.tv, r.text(fld::DATE_KEY))) {
        d->setData(0, core::kNodeTagRole, r.text(fld::DATE_NAME));
        d->setText(0, r.text(fld::DATE_NAME));
        d->setData(0, core::kOrderRole,
                   r.isNull(fld::DATE_N) ? qint64(-1) : r.integer(fld::DATE_N));
      }
    if (const auto e = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey), QString(),
                                {fld::EVENT_FULLNAME})) {
      ev->setData(0, core::kNodeTagRole, e->text(fld::EVENT_FULLNAME));
      ev->setText(0, e->text(fld::EVENT_FULLNAME));
    }
  } catch (const data::DbError&) {
    // Only the caption's refresh is lost; the delete itself has been committed.
  }
  // Needed after the loop above, which changed the order values of the remaining days.
  SortTree(*c.tv);
  // Counts first, so the titles the selection copies carry them.
  c.calcGirls();
  c.nodeClick();
  c.fillFindCombo();
  return DeleteResult::Deleted;
}

DeleteResult DelFlow(core::Context& c) {
  QTreeWidgetItem* node = selected(c, QLatin1Char('F'));
  if (!node) return DeleteResult::NotApplicable;
  if (ask(c, QStringLiteral("Удалить группу ") + node->text(0) + QStringLiteral(" ?")) !=
      Answer::Yes)
    return DeleteResult::Declined;
  // Unlike a day or a flow, a group has no minimum: the last one of a day may be deleted.
  return deleteBranch(c, node, true);
}

DeleteResult DelSubflow(core::Context& c) {
  QTreeWidgetItem* node = selected(c, QLatin1Char('S'));
  QTreeWidgetItem* group = node ? node->parent() : nullptr;
  if (!group) return DeleteResult::NotApplicable;
  int flows = 0;
  // Only siblings of kind S count, so other children of the group cannot stand in for the last
  // flow.
  for (int i = 0; i < group->childCount(); ++i)
    if (data::kindOf(nodeKey(group->child(i))) == QLatin1Char('S')) ++flows;
  if (flows <= 1) {
    platform::msgBox(QStringLiteral("В Группе должен остаться хотя бы один поток! (можно пустой)"),
                     Buttons::Ok, Icon::Information, QString(), c.owner);
    return DeleteResult::Refused;
  }
  if (ask(c, QStringLiteral("Удалить поток ") + node->text(0) + QStringLiteral(" ?")) !=
      Answer::Yes)
    return DeleteResult::Declined;
  return deleteBranch(c, node, true);
}

DeleteResult DelBrake(core::Context& c) {
  QTreeWidgetItem* node = c.tv ? c.tv->currentItem() : nullptr;
  // With no current node the kind is a null character, which matches neither letter.
  const QChar k = node ? data::kindOf(nodeKey(node)) : QChar();
  if (k != QLatin1Char('B') && k != QLatin1Char('K')) return DeleteResult::NotApplicable;
  if (ask(c, QStringLiteral("Удалить событие ") + node->text(0) + QStringLiteral(" ?")) !=
      Answer::Yes)
    return DeleteResult::Declined;
  // Passing false leaves the list, the flow numbers and the find box alone; the timeline is still
  // recomputed when TimeCheck is on.
  return deleteBranch(c, node, false);
}

}  // namespace tree
