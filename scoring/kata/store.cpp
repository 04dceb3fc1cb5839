/*
 * Moves a kata sheet between text cells and stored values, and ranks the groups that a save
 * touches. The load turns each stored number into cell text through shownMark, and the save reads
 * the text back through cellValue, so a stored 0 loads as an empty cell and an empty cell is
 * stored as 0. The save computes no sums itself: compute has to have run on the sheet first,
 * because the sums, the total and the dropped marks are taken as they stand.
 */
#include "scoring/kata/store.h"

#include <map>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "scoring/kata/places.h"

namespace scoring::kata {
namespace {

const char* const kFirstMark[] = {fld::GIRL_KAT_1_RES_0, fld::GIRL_KAT_2_RES_0,
                                  fld::GIRL_KAT_F_RES_0};
const char* const kSum[] = {fld::GIRL_KAT_1_RES, fld::GIRL_KAT_2_RES, fld::GIRL_KAT_F_RES};
const char* const kMin[] = {fld::GIRL_KAT_1_MIN, fld::GIRL_KAT_2_MIN, fld::GIRL_KAT_F_MIN};
const char* const kMax[] = {fld::GIRL_KAT_1_MAX, fld::GIRL_KAT_2_MAX, fld::GIRL_KAT_F_MAX};
const char* const kMinN[] = {fld::GIRL_KAT_1_MIN_N, fld::GIRL_KAT_2_MIN_N, fld::GIRL_KAT_F_MIN_N};
const char* const kMaxN[] = {fld::GIRL_KAT_1_MAX_N, fld::GIRL_KAT_2_MAX_N, fld::GIRL_KAT_F_MAX_N};

QVariant orNull(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }

// Places start at 1, so Null, 0 and a negative number all show as an empty text.
QString place(const std::optional<qint64>& p) {
  return p && *p > 0 ? QString::number(*p) : QString();
}

}  // namespace

QString markField(int r, int k) { return rhythmic::slotField(kFirstMark[r], k); }

int roundsOf(data::Database& db, const QString& groupKey) {
  const auto g = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey), QString(),
                          {fld::FLOW_KAT_EX});
  return g ? int(data::optReal(*g, fld::FLOW_KAT_EX).value_or(0)) : 0;
}

Sheet loadSheet(const data::Row& g) {
  Sheet s;
  for (int r = 0; r < kRounds; ++r) {
    Round& round = s.rounds[size_t(r)];
    for (int k = 0; k < kMarks; ++k)
      round.marks[size_t(k)] = shownMark(data::optReal(g, markField(r, k)));
    round.sum = shownMark(data::optReal(g, kSum[r]));
  }
  s.total = shownMark(data::optReal(g, fld::GIRL_KAT_1_2_RES));
  s.place12 = place(data::optInt(g, fld::GIRL_KAT_1_2_POS));
  s.placeF = place(data::optInt(g, fld::GIRL_KAT_F_POS));
  s.flag1 = data::optInt(g, fld::GIRL_KAT_FLAG1).value_or(0) != 0;
  s.flag2 = data::optInt(g, fld::GIRL_KAT_FLAG2).value_or(0) != 0;
  return s;
}

rhythmic::SaveResult saveSheet(data::Database& db, const Sheet& s, const QString& girlKey,
                               bool onlyThis) {
  rhythmic::SaveResult out;
  data::Transaction tx(db);
  const auto targets = rhythmic::samePersonTargets(db, girlKey, onlyThis);
  if (targets.empty()) return out;
  data::FieldValues v;
  for (int k = 0; k < kMarks; ++k)
    for (int r = 0; r < kRounds; ++r)
      v.emplace_back(markField(r, k), cellValue(s.rounds[size_t(r)].marks[size_t(k)]));
  for (int r = 0; r < kRounds; ++r)
    v.emplace_back(QLatin1StringView(kSum[r]), cellValue(s.rounds[size_t(r)].sum));
  const double total = cellValue(s.total);
  v.emplace_back(QLatin1StringView(fld::GIRL_KAT_1_2_RES), total);
  // A round that dropped nothing names no cell.
  for (int r = 0; r < kRounds; ++r) {
    const Dropped& d = s.rounds[size_t(r)].dropped;
    v.emplace_back(QLatin1StringView(kMin[r]), d.min.value_or(0));
    v.emplace_back(QLatin1StringView(kMax[r]), d.max.value_or(0));
    // Cell 0 is the referee's, so a missing cell is stored as Null; a 0 would name the referee's
    // mark as the dropped one.
    v.emplace_back(QLatin1StringView(kMaxN[r]), orNull(d.maxCell));
    v.emplace_back(QLatin1StringView(kMinN[r]), orNull(d.minCell));
  }
  v.emplace_back(QLatin1StringView(fld::GIRL_KAT_FLAG1), s.flag1 ? 1 : 0);
  v.emplace_back(QLatin1StringView(fld::GIRL_KAT_FLAG2), s.flag2 ? 1 : 0);
  const double finalSum = cellValue(s.rounds[2].sum);
  std::map<QString, int> rounds;
  for (const rhythmic::Target& t : targets) {
    // Several entries may share a group, so each group's round count is read once and kept.
    auto i = rounds.find(t.group);
    if (i == rounds.end()) i = rounds.emplace(t.group, roundsOf(db, t.group)).first;
    // The copy keeps one entry's GIRL_RESULT out of the next entry's row; with a round count other
    // than 2 or 3 the field is not written.
    data::FieldValues row = v;
    if (i->second == 2)
      row.emplace_back(QLatin1StringView(fld::GIRL_RESULT), total);
    else if (i->second == 3)
      row.emplace_back(QLatin1StringView(fld::GIRL_RESULT), finalSum);
    rhythmic::writeEntry(db, t, row);
    out.written << t.key;
    if (!out.groups.contains(t.group)) out.groups << t.group;
  }
  // Places are ranked from stored values, so every row is written first; the commit comes last, so
  // marks and places appear together.
  for (const QString& g : out.groups) calcPosition(db, g);
  tx.commit();
  return out;
}

}  // namespace scoring::kata
