#pragma once

#include <QString>

#include "core/discipline.h"

class QTreeWidget;
namespace data {
class Database;
}

namespace scoring::fitness {

// After a ranking: the place, result and picture of every row of the
// participant list, read again from the entries of the node `nodeKey`
// (a flow or a group) as the discipline `d` shows them. Returns the place
// text of the list's current row. Throws data::DbError.
QString refreshListPlaces(QTreeWidget& lv, data::Database& db, const QString& nodeKey,
                          const core::Discipline& d);

}  // namespace scoring::fitness
