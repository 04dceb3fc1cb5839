#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "scoring/artistic/sheet.h"

namespace data {
class Database;
class Row;
}  // namespace data

// The artistic marks between the panel and the database: a gymnast's RES
// row into a sheet, the stored places, and the save of a computed sheet for
// the gymnast and the same person's entries judged alike.
namespace scoring::artistic {

// The marks of a RES row as the cells of the model show them; the scores
// are left to the computation.
Sheet loadSheet(const data::Row& res, bool man, bool fig);

// The stored places as the panel shows them: "ВК" out of competition, the
// number, or empty for none.
struct Places {
  QString allAround;
  std::vector<QString> apparatus;  // slot 1 first
};
Places placesOf(const data::Row& girl, bool man);
QString shownPlace(const QVariant& stored);

struct SaveResult {
  QStringList written;     // GIRL_KEY of every entry written
  QStringList ranked;      // every group ranked again, in the order first met
  bool ownRanked = false;  // the group of `girlKey` among them
  QString lastGroup;       // the group of the last entry written, ranked or not
};

// Stores the sheet for the entry `girlKey` and, unless `onlyThis`, for every
// entry of the same person in the event whose group is artistic of the same
// sex and scoring model; ranks every group touched except those of the team
// class. One transaction: on failure nothing is stored. Throws data::DbError.
SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey, bool onlyThis);

}  // namespace scoring::artistic
