#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}
namespace core {
struct Context;
}

// Times of the day plan. Every computation is in minutes from midnight of
// the row's day; texts are only read and written at the edges, so a carry
// into the hour is never lost ("10:60" is never stored).
namespace schedule {

// Minutes of "hh" and "mm" texts; nullopt when either is not a whole number.
std::optional<int> toMinutes(const QString& hour, const QString& minute);
// Two-digit text of a number ("5" -> "05"); longer numbers unchanged.
QString twoDigits(int v);
QString hourText(int t);    // t / 60, two digits; hours past 24 are kept
QString minuteText(int t);  // t % 60, two digits
// "hh:mm-hh:mm"
QString rangeText(int from, int to);
// "hh : mm", the form of the start-time lists.
QString listTime(int t);
// Minutes of a "hh : mm" list entry; nullopt when it is not one.
std::optional<int> parseListTime(const QString& s);

// Last-digit rounding onto the five-minute grid: 1 and 6 go down by one,
// 2-4 and 7-9 up to the next multiple of five, 0 and 5 stay.
int lastDigitRound(int m);

// The one duration rule of a flow: its performing entries × performances
// per entry × seconds per performance, in whole minutes, on the grid, at
// least five minutes. A flow nobody performs in takes five minutes; a
// group-level item keeps its stored length (on the grid, at least five).
// Every window that shows or checks a duration (the group builder, the
// group card, the recomputation) counts with these, so what a card shows is
// what the recomputation writes. A flow is capped at 100,000 minutes.
int flowMinutes(int performing, int ex, int sec);
int memberMinutes(QChar kind, int performing, int ex, int sec, int storedLength);

// One member of a group as its duration sees it: a flow (S) with its
// performing entries, or a group-level item (K) with its stored length.
struct MemberLength {
  QChar kind = QLatin1Char('S');
  int performing = 0;
  int storedLength = 0;
};
// The minutes of a group: its members one after another.
int groupMinutes(const std::vector<MemberLength>& members, int ex, int sec);

// ---- the chain of one day
struct ChainMember {
  qint64 id = 0;
  QChar kind;                     // S flow, K group-level item
  std::optional<int> start, end;  // stored
  int performing = 0;
  int newStart = 0, newEnd = 0;
};
struct ChainRow {
  qint64 id = 0;
  QString key;
  QChar kind;                     // F group, B day-level item
  std::optional<int> start, end;  // stored
  int ex = 0, sec = 0;
  std::vector<ChainMember> members;
  int newStart = 0, newEnd = 0;
};
// Orders the rows (and each row's members) by their stored start, then by
// id, and chains them without gaps from `dayStart`. Returns the day's end
// (the day start when there are no rows).
int chainDay(int dayStart, std::vector<ChainRow>& rows);

// ---- the recomputation of an event
struct Relabel {
  QString key;   // node key
  QString name;  // new display name
};
struct RecomputeResult {
  std::vector<Relabel> relabels;  // rows and days whose names were rewritten
  QString lastFlowKey;            // full key of the last FLOWS row chained
  int days = 0;                   // days of the event
};
// Rechains every day of the event `eventKey` and writes the times and the
// display names, in one transaction.
RecomputeResult recomputeEvent(data::Database& db, const QString& eventKey);

// The display name of a FLOWS row for its new times: a day-level item is
// its range (a single time when it has no length) and its BRAKE_NAME; a
// group keeps the text after its old leading time, whatever its width.
QString flowDisplayName(QChar kind, int start, int end, const QString& oldFullName,
                        const QString& brakeName);

// The name of a competition day for its new times: the stored name with its
// trailing range replaced; rebuilt from the date and number when it has none.
QString dayDisplayName(const QString& oldName, int start, int end, const QString& date, int number);

// The event of a node key: the first part of its full key.
QString eventKeyOf(data::Database& db, const QString& nodeKey);

// TimeControll on the tree of `c`: the recomputation of the selected node's
// event, the new names on the nodes, the flows renumbered, the score panel
// reloaded and the captions Label7/Label37 set. FlowKey is left holding the
// full key of the last FLOWS row chained.
void TimeControll(core::Context& c);
// TimeControll on the main window (does nothing without one).
void TimeControll();

}  // namespace schedule
