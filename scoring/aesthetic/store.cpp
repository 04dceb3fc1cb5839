/*
 * Moves a sheet of aesthetic marks to and from the database and works out the places of a group.
 * Loading and saving use the same field tables, so a mark returns to the cell it came from. A save
 * turns the sheet into RES values and GIRLS values, writes both for each target entry, then ranks
 * each group met. Ranking reads its keys from the GIRLS rows, so the results must be written
 * before it runs.
 */
#include "scoring/aesthetic/store.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/numbers.h"
#include "scoring/aesthetic/cells.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/places.h"
#include "scoring/rhythmic/store.h"

namespace scoring::aesthetic {
namespace {

using rhythmic::leadingNumber;

// Rows are components, columns are judges. Rows 4 to 7 repeat rows 0 to 3 with the _F fields, and
// girlValues relies on this order through its fixed indexes.
const char* const kMarks[kComponents][kJudges] = {
    {fld::RES_EST_TV1, fld::RES_EST_TV2, fld::RES_EST_TV3, fld::RES_EST_TV4},
    {fld::RES_EST_AV1, fld::RES_EST_AV2, fld::RES_EST_AV3, fld::RES_EST_AV4},
    {fld::RES_EST_AVB1, fld::RES_EST_AVB2, fld::RES_EST_AVB3, fld::RES_EST_AVB4},
    {fld::RES_EST_EX1, fld::RES_EST_EX2, fld::RES_EST_EX3, fld::RES_EST_EX4},
    {fld::RES_EST_TV1_F, fld::RES_EST_TV2_F, fld::RES_EST_TV3_F, fld::RES_EST_TV4_F},
    {fld::RES_EST_AV1_F, fld::RES_EST_AV2_F, fld::RES_EST_AV3_F, fld::RES_EST_AV4_F},
    {fld::RES_EST_AVB1_F, fld::RES_EST_AVB2_F, fld::RES_EST_AVB3_F, fld::RES_EST_AVB4_F},
    {fld::RES_EST_EX1_F, fld::RES_EST_EX2_F, fld::RES_EST_EX3_F, fld::RES_EST_EX4_F}};
const char* const kPenalties[kComponents] = {
    fld::RES_EST_TV_P,   fld::RES_EST_AV_P,   fld::RES_EST_AVB_P,   fld::RES_EST_EX_P,
    fld::RES_EST_TV_P_F, fld::RES_EST_AV_P_F, fld::RES_EST_AVB_P_F, fld::RES_EST_EX_P_F};
const char* const kBonuses[kComponents] = {
    fld::RES_EST_TV_B,   fld::RES_EST_AV_B,   fld::RES_EST_AVB_B,   fld::RES_EST_EX_B,
    fld::RES_EST_TV_B_F, fld::RES_EST_AV_B_F, fld::RES_EST_AVB_B_F, fld::RES_EST_EX_B_F};

// A computed text read back: "," as ".".
double regional(const QString& t) { return leadingNumber(platform::commaToDot(t)); }

// The 48 reserved are 8 x 4 marks plus 8 penalties and 8 bonuses.
data::FieldValues resValues(const Sheet& s) {
  data::FieldValues v;
  v.reserve(48);
  for (int j = 0; j < kJudges; ++j)
    for (int c = 0; c < kComponents; ++c)
      v.emplace_back(QLatin1StringView(kMarks[c][j]),
                     leadingNumber(s.c[size_t(c)].marks[size_t(j)]));
  for (int c = 0; c < kComponents; ++c) {
    v.emplace_back(QLatin1StringView(kPenalties[c]), leadingNumber(s.c[size_t(c)].penalty));
    v.emplace_back(QLatin1StringView(kBonuses[c]), leadingNumber(s.c[size_t(c)].bonus));
  }
  return v;
}

data::FieldValues girlValues(const Sheet& s) {
  auto f = [](const char* name, const QString& text) {
    return std::pair<QString, QVariant>(QString::fromLatin1(name), regional(text));
  };
  return {f(fld::GIRL_RESULT, s.total),
          f(fld::GIRL_RESULT_EST_TV, s.c[0].score),
          f(fld::GIRL_RESULT_EST_AV, s.artPre),
          f(fld::GIRL_RESULT_EST_EX, s.c[3].score),
          f(fld::GIRL_RESULT_EST_PRED, s.totalPre),
          f(fld::GIRL_RESULT_EST_TV_F, s.c[4].score),
          f(fld::GIRL_RESULT_EST_AV_F, s.artFin),
          f(fld::GIRL_RESULT_EST_EX_F, s.c[7].score),
          f(fld::GIRL_RESULT_EST_FINAL, s.totalFin)};
}

}  // namespace

// No index is checked here or in the next two functions: c must be 0 to 7 and j 0 to 3.
const char* markField(int c, int j) { return kMarks[c][j]; }
const char* penaltyField(int c) { return kPenalties[c]; }
const char* bonusField(int c) { return kBonuses[c]; }

Sheet loadSheet(const std::optional<data::Row>& res) {
  Sheet s;
  if (!res) return s;
  for (int c = 0; c < kComponents; ++c) {
    Component& k = s.c[size_t(c)];
    for (int j = 0; j < kJudges; ++j) k.marks[size_t(j)] = markText(res->value(kMarks[c][j]));
    k.penalty = markText(res->value(kPenalties[c]));
    k.bonus = markText(res->value(kBonuses[c]));
  }
  return s;
}

SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey,
                     bool onlyThis) {
  SaveResult out;
  data::Transaction tx(db);
  const auto targets = rhythmic::samePersonTargets(db, girlKey, onlyThis);
  // Without a target the result is empty, and nothing is written or ranked.
  if (targets.empty()) return out;
  const data::FieldValues res = resValues(sheet);
  const data::FieldValues girl = girlValues(sheet);
  for (const auto& t : targets) {
    rhythmic::writeEntry(db, t, girl);
    rhythmic::writeMarksRow(db, t.key, res);
    out.written << t.key;
    if (!out.groups.contains(t.group)) out.groups << t.group;
  }
  // Ranked once per group over the final values: the places of ranking
  // after every entry written.
  for (const QString& g : out.groups) calcPosition(db, g);
  tx.commit();
  return out;
}

namespace {

// The three rankings: the place field and the fields whose values are the
// keys, in order; a key of two fields is their sum.
struct Ranking {
  const char* place;
  std::vector<std::vector<const char*>> keys;
};

// The first key of a ranking must be a single field, as calcPosition reads keys[0][0] alone for
// the result. Up to three more may follow; a fifth would be ignored. With EX 3.2 and EX_F 3.5 the
// summed key is 6.7.
const std::vector<Ranking>& rankings() {
  static const std::vector<Ranking> r = {
      {fld::GIRL_POS,
       {{fld::GIRL_RESULT},
        {fld::GIRL_RESULT_EST_FINAL},
        {fld::GIRL_RESULT_EST_EX, fld::GIRL_RESULT_EST_EX_F},
        {fld::GIRL_RESULT_EST_TV, fld::GIRL_RESULT_EST_TV_F}}},
      {fld::GIRL_RESULT_EST_PRED_POS,
       {{fld::GIRL_RESULT_EST_PRED}, {fld::GIRL_RESULT_EST_EX}, {fld::GIRL_RESULT_EST_TV}}},
      {fld::GIRL_RESULT_EST_FINAL_POS,
       {{fld::GIRL_RESULT_EST_FINAL}, {fld::GIRL_RESULT_EST_EX_F}, {fld::GIRL_RESULT_EST_TV_F}}}};
  return r;
}

}  // namespace

bool calcPosition(data::Database& db, const QString& groupKey) {
  const auto group = rhythmic::placeRulesOf(db, groupKey);
  if (!group) return false;
  // The walk compares the result and up to three further keys in order.
  rhythmic::PlaceRules rules;
  rules.skipPos = group->skipPos;
  rules.checkEAD = true;
  const QString fullKey = data::fullKeyOfNode(db, groupKey);
  // One select serves the three rankings. A field used by two of them, such as
  // GIRL_RESULT_EST_FINAL, is asked for once.
  QStringList fields{fld::GIRL_KEY};
  for (const Ranking& r : rankings()) {
    fields << QString::fromLatin1(r.place);
    for (const auto& k : r.keys)
      for (const char* f : k)
        if (!fields.contains(QString::fromLatin1(f))) fields << QString::fromLatin1(f);
  }
  // The closing point keeps the prefix to entries below this group: without it a full key ending
  // in 1 would also match one that goes on as 12.
  const data::Recordset rows = db.select(
      data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')),
      QLatin1StringView(fld::GIRL_ID), fields);
  const int n = rows.recordCount();
  // Shares its index with rows, so the new places of an entry from the three rankings go out in
  // one update.
  std::vector<data::FieldValues> changes(static_cast<size_t>(n));
  for (const Ranking& rk : rankings()) {
    std::vector<rhythmic::Ranked> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const data::Row& r = rows.at(i);
      rhythmic::Ranked& x = entries[size_t(i)];
      // A Null further key counts as 0.
      auto key = [&](size_t k) {
        double v = 0;
        // A ranking with fewer keys yields 0 for the rest. That is equal for each entry and so
        // separates none of them.
        if (k < rk.keys.size())
          for (const char* f : rk.keys[k]) v += r.real(f);
        return v;
      };
      if (!r.isNull(rk.keys[0][0])) x.result = r.real(rk.keys[0][0]);
      x.e = key(1);
      x.a = key(2);
      x.d = key(3);
    }
    const auto places = rhythmic::placeWalk(entries, rules, false);
    for (int i = 0; i < n; ++i) {
      const rhythmic::Place& p = places[size_t(i)];
      if (!p.touch) continue;
      const data::Row& r = rows.at(i);
      // Compared as optionals, so a place that is lost counts as a change and is written back as
      // Null.
      const std::optional<qint64> was =
          r.isNull(rk.place) ? std::nullopt : std::optional<qint64>(r.integer(rk.place));
      const std::optional<qint64> now = p.value ? std::optional<qint64>(*p.value) : std::nullopt;
      // Only what changed is written: most places stay as they were.
      if (was != now)
        changes[size_t(i)].emplace_back(QString::fromLatin1(rk.place),
                                        now ? QVariant(*now) : QVariant());
    }
  }
  // When saveSheet is the caller, its own transaction is still open around this one.
  data::Transaction tx(db);
  for (int i = 0; i < n; ++i)
    if (!changes[size_t(i)].empty())
      db.update(data::Table::GIRLS, rows.at(i).id(), changes[size_t(i)]);
  tx.commit();
  return true;
}

QString placeText(const data::Row& girl, const char* field) {
  if (girl.isNull(field)) return QString();
  return QString::number(girl.integer(field));
}

// Expects the text placeText returns. An entry that does not perform gets 21 whatever its place; a
// performing one gets 17 for a text other than "1", "2" or "3", the empty one included.
int listPicture(bool performs, const QString& place) {
  if (!performs) return 21;
  if (place == QLatin1String("1")) return 18;
  if (place == QLatin1String("2")) return 19;
  if (place == QLatin1String("3")) return 20;
  return 17;
}

}  // namespace scoring::aesthetic
