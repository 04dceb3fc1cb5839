/*
 * Carries a performance between the panel's texts and the entry's GIRLS row, and ranks the entry's
 * group. storedValues turns the panel's texts into numbers for writing, loadMarks turns a stored
 * row back into cell texts, and the two share the judge slots and the penalty list. save writes
 * first, ranks after and commits last, so the ranking works on the total just written.
 */
#include "scoring/aerobics/store.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/aerobics/cells.h"
#include "scoring/fitness/store.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/store.h"

namespace scoring::aerobics {
namespace {

double number(const QString& text) { return rhythmic::leadingNumber(text); }

// j counts judges from 1, while the mark arrays count from 0, hence the j - 1 beside each call.
QString judge(const char* first, int j) { return rhythmic::slotField(first, j); }

// Position k here is position k of Marks::penalties for writing and for loading, so a reordering
// must reach the panel's marks too.
const char* const kPenalties[] = {fld::GIRL_PENALTY_AER_DD, fld::GIRL_PENALTY_AER_CJP,
                                  fld::GIRL_PENALTY_AER_L};

}  // namespace

data::FieldValues storedValues(const Panel& p) {
  // The total is written twice: here into the general result, and at the end into the aerobics
  // one.
  data::FieldValues v{{QLatin1StringView(fld::GIRL_RESULT), number(p.total)}};
  for (int j = 1; j <= kJudges; ++j)
    v.emplace_back(judge(fld::GIRL_RESULT_AER_E1, j), number(p.marks.E[size_t(j - 1)]));
  for (int j = 1; j <= kJudges; ++j)
    v.emplace_back(judge(fld::GIRL_RESULT_AER_A1, j), number(p.marks.A[size_t(j - 1)]));
  v.emplace_back(QLatin1StringView(fld::GIRL_RESULT_AER_D1D2), number(p.marks.D1D2));
  for (int k = 0; k < 3; ++k)
    v.emplace_back(QLatin1StringView(kPenalties[k]), number(p.marks.penalties[size_t(k)]));
  v.emplace_back(QLatin1StringView(fld::GIRL_RESULT_AER_E), number(p.eScore));
  v.emplace_back(QLatin1StringView(fld::GIRL_RESULT_AER_A), number(p.aScore));
  v.emplace_back(QLatin1StringView(fld::GIRL_RESULT_AER_D), number(p.dScore));
  v.emplace_back(QLatin1StringView(fld::GIRL_PENALTY_AER), number(p.penalty));
  v.emplace_back(QLatin1StringView(fld::GIRL_RESULT_AER), number(p.total));
  return v;
}

Marks loadMarks(const data::Row& girl) {
  Marks m;
  for (int j = 1; j <= kJudges; ++j) {
    m.E[size_t(j - 1)] = shownAerobicsMark(girl.value(judge(fld::GIRL_RESULT_AER_E1, j)));
    m.A[size_t(j - 1)] = shownAerobicsMark(girl.value(judge(fld::GIRL_RESULT_AER_A1, j)));
  }
  m.D1D2 = shownAerobicsMark(girl.value(fld::GIRL_RESULT_AER_D1D2));
  for (int k = 0; k < 3; ++k) m.penalties[size_t(k)] = shownAerobicsMark(girl.value(kPenalties[k]));
  return m;
}

bool calcPosition(data::Database& db, const QString& groupKey) {
  return fitness::rankGroup(
      db, groupKey,
      {QString::fromLatin1(fld::GIRL_RESULT_AER_E), QString::fromLatin1(fld::GIRL_RESULT_AER_A),
       QString::fromLatin1(fld::GIRL_RESULT_AER_D)});
}

QString save(data::Database& db, const QString& girlKey, const Panel& p, bool rank) {
  data::Transaction tx(db);
  const auto g = db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, girlKey), QString(),
                          {fld::GIRL_FULLKEY});
  // An update that touches no row counts as a missing entry; the throw comes before the commit.
  if (!g || db.update(data::Table::GIRLS, g->id(), storedValues(p)) == 0)
    throw rhythmic::entryMissing(girlKey);
  // The group is the third dot-separated part of the full key: "a.b.c.d" gives "c".
  const QString group = g->text(fld::GIRL_FULLKEY).section(QLatin1Char('.'), 2, 2);
  if (rank) calcPosition(db, group);
  tx.commit();
  return group;
}

}  // namespace scoring::aerobics
