#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "scoring/rhythmic/store.h"

namespace data {
class Database;
}

// The fitness tests between the panel and the database: the save of a
// participant's tests and total, copied to the same person's other
// fitness-test entries, and the places of a group.
namespace scoring::fitness {

// Places a group by GIRL_RESULT under its event's tie rule, then by the
// fields `ties` in their order (all compared at single precision); an
// entry without a result keeps its place, one of 0 or less has none, and
// entries out of competition are placed apart (1000 + n). Only changed
// places are written. False when the group is missing.
bool rankGroup(data::Database& db, const QString& groupKey, const QStringList& ties = {});

// Stores tests 1..tests.size() and the total for `girlKey` and, unless
// `onlyThis`, for every fitness-test entry of the same person in the event,
// then ranks each group written once. One transaction: on failure nothing
// is stored. Throws data::DbError.
rhythmic::SaveResult save(data::Database& db, const QString& girlKey,
                          const std::vector<double>& tests, double total, bool onlyThis);

}  // namespace scoring::fitness
