#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
namespace data {
class Database;
}

// The builder's start of a new group: the default start on a day and the
// choices of its start-time list.
namespace groups::building {

// The day of a tree node by its kind letter: an event's first day, a
// group's or day-level item's parent, a flow's or group-level item's
// grandparent; any other node is itself.
QTreeWidgetItem* dayNodeOf(QTreeWidgetItem* node);
// Makes `node` the tree's selected node without the main window's node
// handling.
void selectQuietly(QTreeWidget& tv, QTreeWidgetItem* node);

struct DefaultStart {
  QString hour, minute;  // as stored
  QString date;          // the day's DATE_VALUE
  int minutes = 0;       // the start the builder proposes, on the five-minute grid
};
// CountStartTime over the database: the end of `lastItemKey` (the day's
// latest-starting group or item, as the tree orders them), or the day's
// start when the day has none. The proposal takes the nearest five minutes
// (halves to even) and carries into the hour: 10:42 -> 10:40, 10:43 -> 10:45,
// 10:58 -> 11:00.
DefaultStart defaultStart(data::Database& db, const QString& dayKey, const QString& lastItemKey);
int onFiveMinuteGrid(int hour, int minute);

// The entries of the start-time list: the day's start and the ends of its
// groups and day-level items, "hh : mm".
QStringList startChoices(data::Database& db, const QString& dayKey);

// The builder's day timeline check on the day `dayKey`: the group that
// starts at `start` makes room as on the cards. The builder tests 24:00
// itself, so this never refuses, not even on a day that already ends
// after midnight. Returns the day's full key, empty when the day is not
// found.
QString CheckTiming(data::Database& db, const QString& dayKey, int start);
// The same on the day of the tree's selected node; the selection moves to
// that day (without the node handling).
QString CheckTiming(data::Database& db, QTreeWidget& tv, int start);

}  // namespace groups::building
