/*
 * Moves artistic marks between database rows and sheets. loadSheet fills only the mark cells, so
 * compute() has to run before saveSheet, which stores scores and total as it finds them. A save
 * writes the same values to each target entry, then ranks the groups touched, all inside one
 * transaction.
 */
#include "scoring/artistic/store.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/rhythmic/places.h"
#include "scoring/rhythmic/store.h"

namespace scoring::artistic {
namespace {

// Sex decides the number of slots and the model decides the RES columns, so a sheet fits only
// entries that agree on both. An entry without a discipline never matches.
bool judgedAlike(const std::optional<core::Discipline>& a,
                 const std::optional<core::Discipline>& b) {
  return a && b && a->is(core::Sport::ART) && b->is(core::Sport::ART) && a->ART_MAN == b->ART_MAN &&
         a->ART_FIG == b->ART_FIG;
}

}  // namespace

Sheet loadSheet(const data::Row& res, bool man, bool fig) {
  Sheet s = Sheet::empty(man, fig);
  for (int n = 1; n <= slotCount(man); ++n)
    for (int c = 0; c < kCells; ++c)
      s.rows[size_t(n - 1)].cells[size_t(c)] = shownMark(res.value(resField(n, c, fig)));
  return s;
}

// Null, non-numeric, zero and negative values all show as an empty place.
QString shownPlace(const QVariant& stored) {
  if (stored.isNull()) return QString();
  bool ok = false;
  const qint64 v = stored.toLongLong(&ok);
  if (!ok || v <= 0) return QString();
  return rhythmic::placeText(v);
}

Places placesOf(const data::Row& girl, bool man) {
  Places p;
  p.allAround = shownPlace(girl.value(fld::GIRL_POS));
  for (int n = 1; n <= slotCount(man); ++n)
    p.apparatus.push_back(shownPlace(girl.value(rhythmic::slotField(fld::GIRL_POS_V1, n))));
  return p;
}

SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey,
                     bool onlyThis) {
  SaveResult out;
  data::Transaction tx(db);
  const auto targets = rhythmic::saveTargets(db, girlKey, onlyThis, judgedAlike);
  if (targets.empty()) return out;
  const int n = slotCount(sheet.man);
  data::FieldValues girl{{QLatin1StringView(fld::GIRL_RESULT), scoreValue(sheet.total)}};
  data::FieldValues res;
  for (int s = 1; s <= n; ++s) {
    const Row& r = sheet.rows[size_t(s - 1)];
    girl.emplace_back(rhythmic::slotField(fld::GIRL_RESULT_V1, s), scoreValue(r.score));
    for (int c = 0; c < kCells; ++c)
      res.emplace_back(resField(s, c, sheet.fig), storedValue(r.cells[size_t(c)]));
  }
  QStringList groups;
  for (const rhythmic::SaveTarget& t : targets) {
    rhythmic::writeEntry(db, t, girl);
    rhythmic::writeMarksRow(db, t.key, res);
    out.written << t.key;
    // Set before the team check, so a team group is reported here although it is not ranked.
    out.lastGroup = t.group;
    // The team class is not ranked by its gymnasts' marks.
    if (t.discipline && t.discipline->artTeam()) continue;
    if (!groups.contains(t.group)) groups << t.group;
    if (t.key == girlKey) out.ownRanked = true;
  }
  // Ranking waits until every entry is written, so entries sharing a group are ranked once and on
  // their new results.
  for (const QString& g : groups) rhythmic::calcPosition(db, g);
  out.ranked = groups;
  tx.commit();
  return out;
}

}  // namespace scoring::artistic
