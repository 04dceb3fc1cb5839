#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "data/database.h"

// How rows of the competition tree are keyed, found, created and deleted,
// and how marks, dates and names are stored. Every writer goes through here.
namespace data {

// ---- node keys
// The kind letter of a node key is its last character.
QChar kindOf(QStringView key);
// The table that holds rows of a kind: R EVENTS; D, V DATES; F, B FLOWS;
// S, K SUBFLOWS; G GIRLS.
std::optional<Table> tableOfKind(QChar letter);
// Key, parent and full-key fields of a tree table (EVENTS has no full key:
// its key is its full key; its parent field holds the kind of competition).
QString keyField(Table t);
QString parentField(Table t);
QString fullKeyField(Table t);
// parent full key + "." + key
QString fullKeyOf(const QString& parentFullKey, const QString& key);
// The first free key of the form [0...]<autonumber><letter>.
QString freeNodeKey(Database& db, Table t, qint64 autonumber, QChar letter);

struct NewRow {
  qint64 id = 0;
  QString key;
  QString fullKey;
};
// Adds a tree row with its data fields, then writes its node key and (but
// in EVENTS) its full key under `parentFullKey`. One transaction.
NewRow addTreeRow(Database& db, Table t, QChar letter, const QString& parentFullKey,
                  const FieldValues& values);

// ---- finding rows
Where keyIs(Table t, const QString& key);
// The node itself and every row under it: full key equal to `fullKey` or
// beginning with `fullKey` + ".". Pattern characters in keys count literally.
Where branchOf(Table t, const QString& fullKey);
// Rows whose key ends in `letter`.
Where ofKind(Table t, QChar letter);

// The row of a node key, in the table its kind letter names.
std::optional<Row> rowByKey(Database& db, const QString& key);
Recordset rowByKey(Database& db, Table t, const QString& key);
// Children of a node in the child table, ordered as asked.
Recordset childrenOf(Database& db, Table childTable, const QString& parentKey,
                     const QString& orderBy = QString());
Recordset branchRows(Database& db, Table t, const QString& fullKey,
                     const QString& orderBy = QString());
// The full key of a node (an event's is its key); empty when it is missing.
QString fullKeyOfNode(Database& db, const QString& key);

Recordset judgesOf(Database& db, const QString& eventKey);   // by JUDGE_POS
Recordset journalOf(Database& db, const QString& eventKey);  // by RESTABLE_DATETIME
Recordset marksOf(Database& db, const QString& girlKey);     // RES row
Recordset membersOf(Database& db, const QString& girlKey);   // TEAMS row

// ---- same athlete
struct Athlete {
  QString name, dob, city, team, coach;
};
// The GIRLS rows of the event whose name, birth, city, club and coach each
// equal the athlete's (letter case ignored) or are Null.
Where sameAthlete(const QString& eventKey, const Athlete& a);
// In the order the rows were added.
Recordset sameAthleteRows(Database& db, const QString& eventKey, const Athlete& a);

// ---- deleting
// Deletes a node and its whole branch in one transaction: the descendants in
// every tree table, the RES and TEAMS rows of every deleted entry and, for an
// event, its JUDGES and RESTABLE rows. Returns false when the node is missing.
bool deleteNode(Database& db, const QString& key);

// ---- marks
// A mark typed as zero is stored as this, apart from an empty cell (0).
inline constexpr double kZeroMark = 0.00001;
bool isZeroMark(double v);
// What a mark cell's text stores: a positive number as itself, a zero as
// kZeroMark, an empty cell as 0; any other text stores nothing.
std::optional<double> markFromText(QStringView text);
// The cell text of a stored mark: kZeroMark shows as zero, 0 as empty.
QString markToText(double v, int decimals = 2);

// ---- dates and birth years
// dd.mm.yyyy
QString dateText(const QDate& d);
QDate parseDateText(QStringView text);  // invalid when the text is not dd.mm.yyyy
QString dateDay(QStringView text);      // first two characters
QString dateMonth(QStringView text);    // two characters from the fourth
QString dateYear(QStringView text);     // last four characters
// The number formed by the last four characters of the trimmed text; 0 if none.
int birthYear(QStringView dob);

// ---- names
// Straight double quotes to « » by their count and positions.
QString typographQuotes(const QString& text);
// The one cleaning of typed names, cities, clubs, coaches and grades (every
// name editor but the event card): outer spaces go, control characters
// become spaces, "#" becomes "№", straight double quotes become « and » by
// their count (seven or more become apostrophes). With `finalTrim` the
// spaces at either end go once more, also those made of control characters.
QString cleanName(const QString& text, bool finalTrim);

}  // namespace data
