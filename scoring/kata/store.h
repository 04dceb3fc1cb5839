#pragma once

#include <QString>

#include "scoring/kata/sheet.h"
#include "scoring/rhythmic/store.h"

namespace data {
class Database;
class Row;
}  // namespace data

// The kata marks between the panel and the database: the load of an
// entry's GIRLS row into a sheet, and the save of a computed sheet into the
// entry's row and those of the same person.
namespace scoring::kata {

// The field of round r (0..2) and cell k (0..4): GIRL_KAT_1_RES_0 ...
QString markField(int r, int k);

// The group's FLOW_KAT_EX: 2 rounds, or 3 with a final; 0 when unknown.
int roundsOf(data::Database& db, const QString& groupKey);

// The stored marks, sums, total, places and flags as the cells show them.
Sheet loadSheet(const data::Row& girl);

// Stores the computed sheet for the entry `girlKey` and, unless `onlyThis`,
// for every entry of the same person in the event's kata groups, then ranks
// every group touched. GIRL_RESULT follows each entry's own group: the total
// of rounds 1 and 2 with two rounds, the final's sum with three. One
// transaction: on failure nothing is stored. Throws data::DbError.
rhythmic::SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey,
                               bool onlyThis);

}  // namespace scoring::kata
