#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "scoring/rhythmic/places.h"

namespace data {
class Database;
}

// Kata places of one group from the stored values: after rounds 1 and 2
// and in the final, each ranked on five keys.
namespace scoring::kata {

// One entry of a kata ranking. The keys after the result break ties in
// this order: the lowest dropped marks, the highest dropped marks, the
// referee's marks, the tie-break flag; each higher first, an empty one
// counting as equal.
struct Ranked {
  std::optional<double> result;  // Null: the place is left as it is
  std::optional<double> low, high, referee, flag;
};

// The places of the entries in their given order.
std::vector<rhythmic::Place> placeWalk(const std::vector<Ranked>& entries, bool skipPos);

// Ranks the group twice and writes GIRL_KAT_1_2_POS and GIRL_KAT_F_POS
// where they changed, and GIRL_POS from the walk the group's rounds decide
// (two rounds: rounds 1 and 2; three: the final). The tie rule comes from
// the group's event. False when the group is missing.
bool calcPosition(data::Database& db, const QString& groupKey);

}  // namespace scoring::kata
