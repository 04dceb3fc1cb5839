#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "scoring/aesthetic/sheet.h"

namespace data {
class Database;
class Row;
}  // namespace data

// The aesthetic marks between the panel and the database: the load of an
// entry's RES row into a sheet, the save of a computed sheet into the
// entry's rows and those of the same person, and the three rankings of a
// group (overall, preliminary stage, final stage).
namespace scoring::aesthetic {

// RES field of judge j (0..3), the penalty or the bonus of component c.
const char* markField(int c, int j);
const char* penaltyField(int c);
const char* bonusField(int c);

// The marks, penalties and bonuses as the cells show them; no row: every
// cell empty. Computed cells are left empty.
Sheet loadSheet(const std::optional<data::Row>& res);

struct SaveResult {
  QStringList written;  // GIRL_KEY of every entry written
  QStringList groups;   // every group ranked again, in the order first met
};

// Stores the computed sheet for `girlKey` and, unless `onlyThis`, for the
// same person's entries in aesthetic groups of the event; ranks every group
// touched. One transaction: on failure nothing is stored. Throws
// data::DbError.
SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey, bool onlyThis);

// Ranks the group's entries overall and in each stage from their stored
// values, with the tie rule of the group's event; writes the places that
// changed. False when the group is missing.
bool calcPosition(data::Database& db, const QString& groupKey);

// The place fields as the list and the panel show them: a number or empty.
QString placeText(const data::Row& girl, const char* field);
// The list row's picture: medals for places 1 to 3 of performing entries.
int listPicture(bool performs, const QString& placeText);

}  // namespace scoring::aesthetic
