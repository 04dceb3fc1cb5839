#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/discipline.h"
#include "data/database.h"

#include "scoring/rhythmic/sheet.h"

// The rhythmic marks between the panel and the database: the load of a
// participant's RES row into a sheet, and the save of a computed sheet into
// the participant's rows and those of the same person.
namespace scoring::rhythmic {

// A field of a numbered range from the range's first field:
// slotField(fld::GIRL_POS_V1, 3) is GIRL_POS_V3.
QString slotField(const char* firstOfRange, int n);
// Field names of slot a (1..7) and judge j (1..4).
QString markField(int a, char kind, int j);  // RES_V<a><D|E|A><j>
QString scoreField(int a, char kind);        // RES_TV<a><D|E|A>
QString deductionField(int a, char kind);    // RES_PV<a><D|E|A|K>

// The marks, deductions and penalties of a RES row as the cells show them;
// no row: every cell empty. Computed cells are left empty.
Sheet loadSheet(const std::optional<data::Row>& res);
// The slot places GIRL_POS_V1..7 as the place labels show them (a place out
// of competition as its number; Null and 0 empty).
std::array<QString, kRows> slotPlaces(const data::Row& girl);

struct SaveResult {
  QStringList written;  // GIRL_KEY of every entry written
  QStringList groups;   // every group ranked again, in the order first met
};

// Stores the sheet for the entry `girlKey` and, unless `onlyThis`, for every
// entry of the same person in the event whose group is judged in the same
// discipline; ranks every group touched. One transaction: on failure nothing
// is stored. Throws data::DbError.
SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey, bool onlyThis);

// An entry a save writes into, with its group and the group's discipline
// (none when the group row is missing).
struct SaveTarget {
  qint64 id = 0;
  QString key, group;
  std::optional<core::Discipline> discipline;
};
// Whether marks of a group judged as `own` may go to one judged as `other`.
using SameJudging = std::function<bool(const std::optional<core::Discipline>& own,
                                       const std::optional<core::Discipline>& other)>;
// The entries a save of `girlKey` writes: the entry itself and, unless
// `onlyThis`, every other entry of the same person in the event whose group
// `alike` accepts, in the order they were added. The entry's Null identity fields become empty
// texts, so the same person is found by its values from then on; run it inside the save's
// transaction. A missing entry throws data::DbError: the save stores nothing.
std::vector<SaveTarget> saveTargets(data::Database& db, const QString& girlKey, bool onlyThis,
                                    const SameJudging& alike);
// Writes a target's GIRLS fields; throws data::DbError when no row took them
// (the entry went meanwhile), so that a save never reports a mark it lost.
void writeEntry(data::Database& db, const SaveTarget& t, const data::FieldValues& values);
// Writes the values into the marks row (RES) of the entry `girlKey`: its
// first row when it has one, else a new row under it.
void writeMarksRow(data::Database& db, const QString& girlKey, const data::FieldValues& values);
// The failure of a save whose entry `girlKey` is not in the file.
data::DbError entryMissing(const QString& girlKey);
using Target = SaveTarget;
// saveTargets for groups judged in the same discipline as the entry's own.
std::vector<Target> samePersonTargets(data::Database& db, const QString& girlKey, bool onlyThis);

// How many entries of the event belong to the same person as `girlKey`
// (itself included); 0 when the entry is missing.
int samePersonCount(data::Database& db, const QString& girlKey);

}  // namespace scoring::rhythmic
