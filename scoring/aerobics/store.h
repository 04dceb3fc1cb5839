#pragma once

#include <QString>
#include <array>

#include "scoring/aerobics/compute.h"

#include "data/database.h"

// The aerobics marks between the panel and the database: the twenty-two
// numbers of a performance in the entry's GIRLS row, and the group's places
// by score, then E, A and D.
namespace scoring::aerobics {

// What the panel shows, as the texts of its cells.
struct Panel {
  Marks marks;
  QString eScore, aScore, dScore, penalty, total;
};

// The GIRLS fields and values a save writes: every cell's number ("," read
// as "."; empty or no number as 0).
data::FieldValues storedValues(const Panel& p);

// The marks of a GIRLS row as the cells show them.
Marks loadMarks(const data::Row& girl);

// Places of the aerobics group `groupKey`. False when it is missing.
bool calcPosition(data::Database& db, const QString& groupKey);

// Writes the panel into the entry `girlKey` alone and, when `rank`, places
// its group; one transaction. Returns the entry's group. Throws
// data::DbError, also when the entry is missing.
QString save(data::Database& db, const QString& girlKey, const Panel& p, bool rank);

}  // namespace scoring::aerobics
