/*
 * Proposes when a new group starts on a day and passes the chosen start to the schedule's timeline
 * check. The times come from the database, while the tree serves to find the day: the
 * CheckTiming() that takes a tree goes through dayNodeOf() and selectQuietly() and then calls the
 * one that takes a day key.
 */
#include "groups/building/starttime.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/numbers.h"
#include "schedule/brake.h"
#include "schedule/startlist.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"

namespace groups::building {

using data::Table;

QTreeWidgetItem* dayNodeOf(QTreeWidgetItem* node) {
  if (!node) return nullptr;
  // Where a parent or child is absent, the nearest node present is returned, so null comes back
  // just for a null argument.
  const QChar k = data::kindOf(tree::nodeKey(node));
  if (k == QLatin1Char('R')) return node->childCount() > 0 ? node->child(0) : node;
  if (k == QLatin1Char('F') || k == QLatin1Char('B')) return node->parent() ? node->parent() : node;
  if (k == QLatin1Char('S') || k == QLatin1Char('K'))
    if (QTreeWidgetItem* g = node->parent()) return g->parent() ? g->parent() : g;
  return node;
}

void selectQuietly(QTreeWidget& tv, QTreeWidgetItem* node) {
  if (!node || node == tv.currentItem()) return;
  // setCurrentItem() emits its signals before it returns, so the lock must be set by then. The old
  // value is put back rather than false, which keeps a lock the caller already holds.
  bool& lock = core::state().NodeClickLock;
  const bool was = lock;
  lock = true;
  tv.setCurrentItem(node);
  lock = was;
}

int onFiveMinuteGrid(int hour, int minute) {
  // For 10:58, 58 / 5 = 11.6 rounds to 12 steps, and 600 + 60 = 660 is 11:00.
  const int step = int(platform::roundHalfEven(minute / 5.0));
  return hour * 60 + step * 5;
}

DefaultStart defaultStart(data::Database& db, const QString& dayKey, const QString& lastItemKey) {
  DefaultStart out;
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, dayKey));
  const auto last = lastItemKey.isEmpty()
                        ? std::nullopt
                        : db.first(Table::FLOWS, data::keyIs(Table::FLOWS, lastItemKey));
  // A key that finds no record falls back to the day's start, just as an empty key does.
  if (last) {
    out.hour = last->text(fld::FLOW_HOUR_TO);
    out.minute = last->text(fld::FLOW_MIN_TO);
  } else if (day) {
    out.hour = day->text(fld::DATE_HOUR_FROM);
    out.minute = day->text(fld::DATE_MIN_FROM);
  }
  if (day) out.date = day->text(fld::DATE_VALUE);
  const auto t = schedule::toMinutes(out.hour, out.minute);
  // When the stored texts give no time, the proposal is 540, that is 09:00, while hour and minute
  // keep the texts as stored.
  out.minutes = t ? onFiveMinuteGrid(*t / 60, *t % 60) : 9 * 60;
  return out;
}

QStringList startChoices(data::Database& db, const QString& dayKey) {
  QStringList out;
  for (int t : schedule::dayStartTimes(db, dayKey)) out << schedule::listTime(t);
  return out;
}

QString CheckTiming(data::Database& db, const QString& dayKey, int start) {
  schedule::TimingInput in;
  in.dayKey = dayKey;
  in.start = start;
  in.endTest = false;
  QString full;
  return schedule::CheckTiming(db, in, &full) ? full : QString();
}

QString CheckTiming(data::Database& db, QTreeWidget& tv, int start) {
  QTreeWidgetItem* day = dayNodeOf(tv.currentItem());
  if (!day) return QString();
  selectQuietly(tv, day);
  return CheckTiming(db, tree::nodeKey(day), start);
}

}  // namespace groups::building
