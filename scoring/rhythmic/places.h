#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace data {
class Database;
}

// Places of one group: the all-around place and one per apparatus slot,
// from the stored results, under the event's tie rule.
namespace scoring::rhythmic {

// 1000 + n: the n-th place among entries out of competition ("ВК").
inline constexpr int kOutOfCompetition = 1000;

struct PlaceRules {
  bool skipPos = false;   // 1-1-3: a shared place uses up the places after it
  bool checkEAD = false;  // equal results ranked by E, then A, then D
  bool artistic = false;  // slot places tie only on equal all-around results
};

// One entry of a ranking.
struct Ranked {
  std::optional<double> result;  // Null: the place is left as it is
  double e = 0, a = 0, d = 0;    // E-A-D rule
  double allAround = 0;          // artistic slot rankings
  bool outOfCompetition = false;
};

// What a ranking does to an entry's place field.
struct Place {
  bool touch = false;        // false: left as it is (no result)
  std::optional<int> value;  // Null for a result of 0 or less
};

// One entry of a walk over any number of keys, each ranked descending and
// compared at single precision. No keys: the place is left as it is; a
// first key of 0 or less gives no place. A Null key sorts after every value
// and counts as equal to the previous ranked entry's. Each series is
// ranked apart (entries out of competition).
struct WalkEntry {
  std::optional<std::vector<std::optional<float>>> keys;
  int series = 0;
};
// The places of the entries in their given order under the tie rule.
std::vector<Place> walkPlaces(const std::vector<WalkEntry>& entries, bool skipPos);

// Places for the entries in their given order (indexes of `entries`),
// after sorting them as the walk wants them.
std::vector<Place> placeWalk(const std::vector<Ranked>& entries, const PlaceRules& rules,
                             bool slotRanking);

// Reads the group's stored results, ranks the eight rankings and writes the
// places that changed, in one transaction. The rules come from the group's
// event and the group itself. False when the group is missing.
bool calcPosition(data::Database& db, const QString& groupKey);

// The rules of a group: its event's tie options and whether it is artistic.
std::optional<PlaceRules> placeRulesOf(data::Database& db, const QString& groupKey);

// The list row's picture after a ranking: medal pictures for places 1 to 3
// of performing entries, a plain one otherwise.
int listPicture(bool team, bool performs, bool menArtistic, const QString& placeText);

// "ВК" for a place above 1000, the number, or empty.
QString placeText(const std::optional<qint64>& place);

}  // namespace scoring::rhythmic
