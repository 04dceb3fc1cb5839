/*
 * Works out the places of a kata group and stores those that differ from the database.
 * calcPosition reads the entries once and builds two rankings, one over the first two rounds and
 * one for the final, which placeWalk turns into places. Rankings, places and collected changes
 * share the index of the recordset, and that alone ties a place to its entry.
 */
#include "scoring/kata/places.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "scoring/kata/store.h"

namespace scoring::kata {
namespace {

// Narrows to single precision, the type the walk compares; an empty key stays empty.
std::optional<float> key(const std::optional<double>& v) {
  return v ? std::optional<float>(float(*v)) : std::nullopt;
}

// A key over both rounds: empty when either round's field is.
std::optional<double> both(const data::Row& r, const char* a, const char* b) {
  // 21.5 and 22.0 give 43.5, but 21.5 and an empty field give empty, so a single round never
  // passes for a sum of two.
  const auto x = data::optReal(r, a), y = data::optReal(r, b);
  if (!x || !y) return std::nullopt;
  return *x + *y;
}

}  // namespace

std::vector<rhythmic::Place> placeWalk(const std::vector<Ranked>& entries, bool skipPos) {
  std::vector<rhythmic::WalkEntry> walk(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Ranked& x = entries[i];
    // An entry without a result keeps its slot with no keys, so the places still line up with the
    // entries.
    if (!x.result) continue;
    walk[i].keys = std::vector<std::optional<float>>{float(*x.result), key(x.low), key(x.high),
                                                     key(x.referee), key(x.flag)};
  }
  return rhythmic::walkPlaces(walk, skipPos);
}

bool calcPosition(data::Database& db, const QString& groupKey) {
  const auto rules = rhythmic::placeRulesOf(db, groupKey);
  // Without place rules for the group nothing is written.
  if (!rules) return false;
  const int rounds = roundsOf(db, groupKey);
  const QString fullKey = data::fullKeyOfNode(db, groupKey);
  const QStringList fields{fld::GIRL_KEY,         fld::GIRL_KAT_1_2_RES, fld::GIRL_KAT_F_RES,
                           fld::GIRL_KAT_1_MIN,   fld::GIRL_KAT_2_MIN,   fld::GIRL_KAT_F_MIN,
                           fld::GIRL_KAT_1_MAX,   fld::GIRL_KAT_2_MAX,   fld::GIRL_KAT_F_MAX,
                           fld::GIRL_KAT_1_RES_0, fld::GIRL_KAT_2_RES_0, fld::GIRL_KAT_F_RES_0,
                           fld::GIRL_KAT_FLAG1,   fld::GIRL_KAT_FLAG2,   fld::GIRL_KAT_1_2_POS,
                           fld::GIRL_KAT_F_POS,   fld::GIRL_POS};
  const data::Recordset rows = db.select(
      data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')),
      QLatin1StringView(fld::GIRL_ID), fields);
  const int n = rows.recordCount();
  std::vector<Ranked> rounds12(static_cast<size_t>(n)), final(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const data::Row& r = rows.at(i);
    rounds12[size_t(i)] = {data::optReal(r, fld::GIRL_KAT_1_2_RES),
                           both(r, fld::GIRL_KAT_1_MIN, fld::GIRL_KAT_2_MIN),
                           both(r, fld::GIRL_KAT_1_MAX, fld::GIRL_KAT_2_MAX),
                           both(r, fld::GIRL_KAT_1_RES_0, fld::GIRL_KAT_2_RES_0),
                           data::optReal(r, fld::GIRL_KAT_FLAG1)};
    // The final ranks on its own round's fields and the second flag; the ranking above adds up
    // rounds 1 and 2 and uses the first.
    final[size_t(i)] = {
        data::optReal(r, fld::GIRL_KAT_F_RES), data::optReal(r, fld::GIRL_KAT_F_MIN),
        data::optReal(r, fld::GIRL_KAT_F_MAX), data::optReal(r, fld::GIRL_KAT_F_RES_0),
        data::optReal(r, fld::GIRL_KAT_FLAG2)};
  }
  std::vector<data::FieldValues> changes(static_cast<size_t>(n));
  auto write = [&](const std::vector<rhythmic::Place>& places, const char* field, bool overall) {
    for (int i = 0; i < n; ++i) {
      const rhythmic::Place& p = places[size_t(i)];
      // An untouched place leaves the stored value as it is, unlike an empty one, which clears it.
      if (!p.touch) continue;
      const data::Row& r = rows.at(i);
      const bool has = p.value.has_value();
      const qint64 now = p.value.value_or(0);
      // Only what changed is written: most places stay as they were.
      for (const char* f : {field, overall ? fld::GIRL_POS : nullptr}) {
        if (!f) continue;
        const auto was = data::optInt(r, f);
        // Stored 3 and now 3 writes nothing; stored 3 and now empty writes null; stored empty and
        // now 2 writes 2.
        if (was.has_value() != has || (has && *was != now))
          changes[size_t(i)].emplace_back(QLatin1StringView(f), has ? QVariant(now) : QVariant());
      }
    }
  };
  // The overall place follows the first two rounds when the group has 2 rounds and the final when
  // it has 3; with other counts neither call writes it.
  write(placeWalk(rounds12, rules->skipPos), fld::GIRL_KAT_1_2_POS, rounds == 2);
  write(placeWalk(final, rules->skipPos), fld::GIRL_KAT_F_POS, rounds == 3);
  // Opened only once all changes are known; an update that throws skips the commit.
  data::Transaction tx(db);
  for (int i = 0; i < n; ++i)
    if (!changes[size_t(i)].empty())
      db.update(data::Table::GIRLS, rows.at(i).id(), changes[size_t(i)]);
  tx.commit();
  return true;
}

}  // namespace scoring::kata
