/*
 * Stores a participant's tests and total, and places the groups this affects. A save first
 * collects the target entries, writes the same values to each, then ranks every distinct group
 * among them, all inside one transaction. Ranking reads a group's rows, passes them to the shared
 * place walk and writes back only the places that differ.
 */
#include "scoring/fitness/store.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "scoring/rhythmic/places.h"

namespace scoring::fitness {

bool rankGroup(data::Database& db, const QString& groupKey, const QStringList& ties) {
  const auto found = rhythmic::placeRulesOf(db, groupKey);
  if (!found) return false;
  rhythmic::PlaceRules rules = *found;
  // The tie fields count only if the caller passed some; save passes none.
  rules.checkEAD = !ties.isEmpty();
  rules.artistic = false;
  const QString fullKey = data::fullKeyOfNode(db, groupKey);
  QStringList fields{fld::GIRL_RESULT, fld::GIRL_POS, fld::GIRL_ART_VK};
  fields << ties;
  const data::Recordset rows = db.select(
      data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')),
      QLatin1StringView(fld::GIRL_ID), fields);
  const int n = rows.recordCount();
  // Entry i and later place i belong to row i, so nothing may reorder or skip elements between the
  // query and the updates.
  std::vector<rhythmic::Ranked> entries(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const data::Row& r = rows.at(i);
    rhythmic::Ranked& x = entries[size_t(i)];
    if (!r.isNull(fld::GIRL_RESULT)) x.result = r.real(fld::GIRL_RESULT);
    double* keys[] = {&x.e, &x.a, &x.d};
    // At most three tie fields are used, in the order given; further ones are ignored.
    for (int k = 0; k < ties.size() && k < 3; ++k) *keys[k] = r.real(ties[k]);
    x.outOfCompetition = r.yes(fld::GIRL_ART_VK);
  }
  const std::vector<rhythmic::Place> places = rhythmic::placeWalk(entries, rules, false);
  data::Transaction tx(db);
  for (int i = 0; i < n; ++i) {
    const rhythmic::Place& p = places[size_t(i)];
    if (!p.touch) continue;
    const data::Row& r = rows.at(i);
    const std::optional<qint64> was = data::optInt(r, fld::GIRL_POS);
    // A place without a value is stored as null, not as 0.
    const std::optional<qint64> now = p.value ? std::optional<qint64>(*p.value) : std::nullopt;
    if (was != now)
      db.update(data::Table::GIRLS, r.id(),
                {{QLatin1StringView(fld::GIRL_POS), now ? QVariant(*now) : QVariant()}});
  }
  tx.commit();
  return true;
}

rhythmic::SaveResult save(data::Database& db, const QString& girlKey,
                          const std::vector<double>& tests, double total, bool onlyThis) {
  rhythmic::SaveResult out;
  data::Transaction tx(db);
  const auto targets = rhythmic::samePersonTargets(db, girlKey, onlyThis);
  // With no target entry nothing is written and the result comes back empty.
  if (targets.empty()) return out;
  data::FieldValues values{{QLatin1StringView(fld::GIRL_RESULT), total}};
  // Test i goes into slot i + 1; tests beyond the fifteenth are dropped.
  for (size_t i = 0; i < tests.size() && i < 15; ++i)
    values.emplace_back(rhythmic::slotField(fld::GIRL_RESULT_OFP1, int(i) + 1), tests[i]);
  for (const rhythmic::Target& t : targets) {
    rhythmic::writeEntry(db, t, values);
    out.written << t.key;
    if (!out.groups.contains(t.group)) out.groups << t.group;
  }
  // Ranking waits until all entries are written, so that a group holding several targets is placed
  // from their new totals.
  for (const QString& g : out.groups) rankGroup(db, g);
  tx.commit();
  return out;
}

}  // namespace scoring::fitness
