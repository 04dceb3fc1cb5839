/*
 * Ranks a group's entries and stores the places. calcPosition reads the rows once, runs placeWalk
 * for the all-around and for each slot, and gathers the differences into one update per row.
 * placeWalk turns the tie rules into sort keys, and walkPlaces does the ranking without knowing
 * what the keys mean. Results come back by the index of the entry, not in ranked order, so rows,
 * entries and places stay aligned throughout.
 */
#include "scoring/rhythmic/places.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"

namespace scoring::rhythmic {
namespace {

// The fields of one of the eight rankings: 0 the all-around, k slot k.
constexpr int kRankings = 8;
struct RankingFields {
  const char *result, *e, *a, *d, *place;
};
// Ranking 0 is the all-around; ranking k reads element k - 1 of the slot arrays.
RankingFields rankingFields(int k) {
  if (k == 0)
    return {fld::GIRL_RESULT, fld::GIRL_TOTAL_E, fld::GIRL_TOTAL_A, fld::GIRL_TOTAL_D,
            fld::GIRL_POS};
  const size_t i = size_t(k - 1);
  return {fld::GIRL_RESULT_V_N[i], fld::GIRL_TOTAL_E_V_N[i], fld::GIRL_TOTAL_A_V_N[i],
          fld::GIRL_TOTAL_D_V_N[i], fld::GIRL_POS_V_N[i]};
}

}  // namespace

// Sorts indexes instead of entries, then walks them from best to worst. Each place is written at
// the entry's own index, so the caller's order is kept.
std::vector<Place> walkPlaces(const std::vector<WalkEntry>& entries, bool skipPos) {
  using Keys = std::vector<std::optional<float>>;
  // Descending, a Null key after every value.
  auto before = [](const Keys& a, const Keys& b) {
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
      if (a[k] == b[k]) continue;
      // Exactly one of the two is Null here, since equal keys, two Nulls included, were passed
      // over above.
      if (!a[k] || !b[k]) return a[k].has_value();
      return *a[k] > *b[k];
    }
    // Equal keys must compare as not before each other. The sort requires it, and being stable it
    // then leaves ties in the given order.
    return false;
  };
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
    const auto &a = entries[i].keys, &b = entries[j].keys;
    // Entries without keys go to the end, where the walk passes over them.
    if (a.has_value() != b.has_value()) return a.has_value();
    return a && before(*a, *b);
  });
  // The state of one series: the last place given, the number of entries ranked so far and the
  // keys of the last one. Separate copies let two series be walked in one pass.
  struct Sequence {
    int last = 0, count = 0;
    std::vector<float> prev;
  };
  std::map<int, Sequence> series;
  std::vector<Place> places(entries.size());
  for (size_t i : order) {
    const WalkEntry& x = entries[i];
    if (!x.keys) continue;
    // Set before the test for a positive result, so an entry with a result of 0 has its old place
    // cleared, while one without keys keeps it.
    places[i].touch = true;
    // Leaves the series untouched: such an entry neither uses up a place nor becomes the one the
    // next is compared with.
    if (x.keys->empty() || x.keys->front().value_or(0.0f) <= 0.0f) continue;
    Sequence& s = series[x.series];
    // The keys with Nulls filled in from the previous ranked entry. The filled keys become prev,
    // so a value carries on through several Nulls in a row.
    std::vector<float> k(x.keys->size());
    for (size_t j = 0; j < k.size(); ++j)
      k[j] = (*x.keys)[j] ? *(*x.keys)[j] : j < s.prev.size() ? s.prev[j] : 0.0f;
    const bool same = s.count > 0 && s.prev == k;
    // For results 30, 30 and 28 the first two share place 1. The third gets 3 with skipPos (two
    // ranked, plus one) and 2 without it (last place, plus one).
    const int place = same ? s.last : skipPos ? s.count + 1 : s.last + 1;
    places[i].value = place;
    s.last = place;
    ++s.count;
    s.prev = std::move(k);
  }
  return places;
}

// Always builds four keys, with 0 in those the rules don't use, so that they compare equal and
// leave the tie standing. Under the E-A-D rule two results of 25 with E 8.5 and 8.2 get places 1
// and 2; without it both get 1.
std::vector<Place> placeWalk(const std::vector<Ranked>& entries, const PlaceRules& rules,
                             bool slotRanking) {
  // An artistic group ignores the event's E-A-D option.
  const bool ead = rules.checkEAD && !rules.artistic;
  const bool byAllAround = rules.artistic && slotRanking;
  std::vector<WalkEntry> walk(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Ranked& x = entries[i];
    // Without keys the walk leaves the place untouched.
    if (!x.result) continue;
    walk[i].keys = std::vector<std::optional<float>>{float(*x.result), ead ? float(x.e) : 0.0f,
                                                     ead           ? float(x.a)
                                                     : byAllAround ? float(x.allAround)
                                                                   : 0.0f,
                                                     ead ? float(x.d) : 0.0f};
    walk[i].series = x.outOfCompetition ? 1 : 0;
  }
  // The offset for entries out of competition is added after the walk, because the walk computes
  // each place from the one before. The first of them gets 1001.
  std::vector<Place> places = walkPlaces(walk, rules.skipPos);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].outOfCompetition && places[i].value) *places[i].value += kOutOfCompetition;
  return places;
}

std::optional<PlaceRules> placeRulesOf(data::Database& db, const QString& groupKey) {
  const auto g = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey), QString(),
                          {fld::FLOW_FULLKEY, fld::FLOW_ART});
  if (!g) return std::nullopt;
  PlaceRules r;
  r.artistic = g->yes(fld::FLOW_ART);
  // The first part of the dotted full key is the event's key.
  const QString eventKey = g->text(fld::FLOW_FULLKEY).section(QLatin1Char('.'), 0, 0);
  // If the event isn't found, both tie options stay off and the group is still ranked.
  if (const auto ev = db.first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, eventKey),
                               QString(), {fld::EVENT_SKIP_POS, fld::EVENT_CHECK_EAD})) {
    r.skipPos = ev->yes(fld::EVENT_SKIP_POS);
    r.checkEAD = ev->yes(fld::EVENT_CHECK_EAD);
  }
  return r;
}

bool calcPosition(data::Database& db, const QString& groupKey) {
  const auto rules = placeRulesOf(db, groupKey);
  if (!rules) return false;
  const QString fullKey = data::fullKeyOfNode(db, groupKey);
  QStringList fields{fld::GIRL_KEY, fld::GIRL_ART_VK};
  for (int k = 0; k < kRankings; ++k) {
    const RankingFields f = rankingFields(k);
    fields << f.result << f.place << f.e << f.a << f.d;
  }
  // The closing point keeps the prefix to this group's own entries: without it, a key ending in 2
  // would also match one ending in 20.
  const data::Recordset rows = db.select(
      data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')),
      QLatin1StringView(fld::GIRL_ID), fields);
  const int n = rows.recordCount();
  // Each field's column is looked up once: by name for every row of every
  // ranking, the lookups cost more than the ranking itself.
  const int allAround = rows.column(fld::GIRL_RESULT);
  const int vk = rows.column(fld::GIRL_ART_VK);
  std::vector<data::FieldValues> changes(static_cast<size_t>(n));
  std::vector<Ranked> entries(static_cast<size_t>(n));
  // The entries vector is reused, so every field of an entry has to be set again for each ranking.
  for (int k = 0; k < kRankings; ++k) {
    const RankingFields f = rankingFields(k);
    const int result = rows.column(f.result), e = rows.column(f.e), a = rows.column(f.a),
              d = rows.column(f.d), place = rows.column(f.place);
    for (int i = 0; i < n; ++i) {
      const data::Row& r = rows.at(i);
      Ranked& x = entries[size_t(i)];
      x.result = r.isNullAt(result) ? std::nullopt : std::optional<double>(r.realAt(result));
      x.e = r.realAt(e);
      x.a = r.realAt(a);
      x.d = r.realAt(d);
      x.allAround = r.realAt(allAround);
      x.outOfCompetition = r.yesAt(vk);
    }
    const std::vector<Place> places = placeWalk(entries, *rules, k > 0);
    for (int i = 0; i < n; ++i) {
      const Place& p = places[size_t(i)];
      if (!p.touch) continue;
      const data::Row& r = rows.at(i);
      const std::optional<qint64> was =
          r.isNullAt(place) ? std::nullopt : std::optional<qint64>(r.integerAt(place));
      // Compared as optionals, so a stored Null and a stored 0 count as different.
      const std::optional<qint64> now = p.value ? std::optional<qint64>(*p.value) : std::nullopt;
      // Only what changed is written: most places stay as they were.
      if (was != now)
        changes[size_t(i)].emplace_back(QLatin1StringView(f.place),
                                        now ? QVariant(*now) : QVariant());
    }
  }
  // Opened only after all rankings are computed. saveSheet calls this with its own transaction
  // already open.
  data::Transaction tx(db);
  for (int i = 0; i < n; ++i)
    if (!changes[size_t(i)].empty())
      db.update(data::Table::GIRLS, rows.at(i).id(), changes[size_t(i)]);
  tx.commit();
  return true;
}

// Pictures by kind of entry, plain and then places 1 to 3: teams 6 and 7 to 9, men's artistic 42
// and 43 to 45, others 1 and 3 to 5. Entries that don't perform get 10 or 11 whatever their place.
// The place is compared as text, so an entry out of competition gets the plain picture.
int listPicture(bool team, bool performs, bool menArtistic, const QString& place) {
  if (!performs) return team ? 11 : 10;
  const int medal = place == QLatin1String("1")   ? 1
                    : place == QLatin1String("2") ? 2
                    : place == QLatin1String("3") ? 3
                                                  : 0;
  if (team) return medal ? 6 + medal : 6;
  if (menArtistic) return medal ? 42 + medal : 42;
  return medal ? 2 + medal : 1;
}

QString placeText(const std::optional<qint64>& place) {
  if (!place) return QString();
  // The place within the out-of-competition series is not shown: 1001 and 1002 read the same.
  if (*place > kOutOfCompetition) return QStringLiteral("ВК");
  return QString::number(*place);
}

}  // namespace scoring::rhythmic
