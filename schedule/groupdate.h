#pragma once

#include <QString>
#include <QStringList>

namespace data {
class Database;
}

// Moving a group with its flows, items and entries to another day or time
// of its event, and copying it there.
namespace schedule {

// Where the group goes: the day's node key, its date (without " Итоги")
// and the chosen start in minutes.
struct GroupTarget {
  QString dayKey;
  QString date;
  int start = 0;
};

// The date list text of a day: its date, " Итоги" for a results day.
QString dayListText(const QString& dayKey, const QString& dateValue);
// The date of a date list text.
QString dateOfListText(const QString& text);

// ChangeDate: the group takes the target day, date and start, and the full
// keys of the group and of every row below it are rewritten. One
// transaction. False when the group is missing.
bool ChangeDate(data::Database& db, const QString& groupKey, const GroupTarget& to);

// What a copy takes of an entry.
struct CopyOptions {
  bool marks = false;  // results and the RES row
  bool kata = false;   // the kata fields
};
// Whether the marks question applies: some entry of the group has a result.
bool groupHasResults(data::Database& db, const QString& groupFullKey);
// CopyDate: a new group on the target with new keys for every row, its
// flows and items, their entries, each entry's TEAMS row and, with
// `marks`, its RES row. One transaction. Returns the new group's key
// (empty when the source is missing).
QString CopyDate(data::Database& db, const QString& groupKey, const GroupTarget& to,
                 const CopyOptions& opt);

// The named fields each copy takes (from the schema, so a field the schema
// lacks is never named).
QStringList copiedGroupFields();
QStringList copiedEntryFields(const CopyOptions& opt);

}  // namespace schedule
