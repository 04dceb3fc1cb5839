/*
 * Moves a rhythmic sheet between its texts and the database. loadSheet fills the cells from a
 * stored RES row. saveSheet turns the sheet into field values once, finds the entries of the same
 * person that share the marks, writes a RES and a GIRLS row for each, and ranks the groups
 * concerned again. It does all this in one transaction, so marks, totals and places change
 * together. saveTargets, writeEntry and writeMarksRow take their rule or their values from the
 * caller and know nothing of the sheet.
 */
#include "scoring/rhythmic/store.h"

#include <cmath>
#include <map>

#include "core/discipline.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/places.h"

namespace scoring::rhythmic {
namespace {

// Gives one character, so n must be 0 to 9. Slots and judges stay within that.
QChar digit(int n) { return QChar(u'0' + n); }

// Any kind other than D and E yields the A marks.
const std::array<QString, kJudges>& family(const Row& r, char kind) {
  return kind == 'D' ? r.D : kind == 'E' ? r.E : r.A;
}
std::array<QString, kJudges>& family(Row& r, char kind) {
  return kind == 'D' ? r.D : kind == 'E' ? r.E : r.A;
}

// A computed text read back: "," as ".".
double regional(const QString& t) { return leadingNumber(platform::commaToDot(t)); }

// The third part of the dotted full key is the group; the first, used further down, is the event.
QString groupOf(const QString& girlFullKey) { return girlFullKey.section(QLatin1Char('.'), 2, 2); }

// The fields that together identify a person across entries. personOf fills the athlete from the
// same five, so a field added here has to be added there too.
const char* const kIdentity[] = {fld::GIRL_NAME, fld::GIRL_DOB, fld::GIRL_CITY, fld::GIRL_TEAM,
                                 fld::GIRL_COACH};

}  // namespace

// Replaces the last character of the range's first field name, which therefore has to end in a
// one-digit number. The new number may have more digits.
QString slotField(const char* firstOfRange, int n) {
  return QString::fromLatin1(firstOfRange).chopped(1) + QString::number(n);
}

// The schema's first field of each family with the slot, kind and judge put in.
QString markField(int a, char kind, int j) {
  QString f = QString::fromLatin1(fld::RES_V1D1);  // RES_V<a><kind><j>
  // Overwrites fixed positions of the name, so the schema's names must keep this length and order.
  // The same holds for the two functions below.
  f[5] = digit(a);
  f[6] = QLatin1Char(kind);
  f[7] = digit(j);
  return f;
}
QString scoreField(int a, char kind) {
  QString f = QString::fromLatin1(fld::RES_TV1D);  // RES_TV<a><kind>
  f[6] = digit(a);
  f[7] = QLatin1Char(kind);
  return f;
}
QString deductionField(int a, char kind) {
  QString f = QString::fromLatin1(fld::RES_PV1D);  // RES_PV<a><kind>
  f[6] = digit(a);
  f[7] = QLatin1Char(kind);
  return f;
}

// Fills only the cells, deductions and penalties. Scores, results and totals stay empty until the
// sheet is computed. Without a stored row the sheet is blank.
Sheet loadSheet(const std::optional<data::Row>& res) {
  Sheet s;
  if (!res) return s;
  for (int a = 1; a <= kRows; ++a) {
    Row& r = s.rows[size_t(a - 1)];
    // E and A marks share one cell kind, as only D has a display rule of its own.
    for (int j = 1; j <= kJudges; ++j)
      for (char k : {'D', 'E', 'A'})
        family(r, k)[size_t(j - 1)] =
            shownMark(k == 'D' ? CellKind::D : CellKind::E, res->value(markField(a, k, j)));
    r.dDeduction = shownDeduction(res->value(deductionField(a, 'D')));
    r.eDeduction = shownDeduction(res->value(deductionField(a, 'E')));
    r.aDeduction = shownDeduction(res->value(deductionField(a, 'A')));
    r.penalty = shownDeduction(res->value(deductionField(a, 'K')));
  }
  return s;
}

std::array<QString, kRows> slotPlaces(const data::Row& girl) {
  std::array<QString, kRows> p;
  for (size_t i = 0; i < size_t(kRows); ++i) {
    const qint64 place = girl.integer(fld::GIRL_POS_V_N[i]);
    // Null and 0 both mean no place and leave the text empty.
    if (!girl.isNull(fld::GIRL_POS_V_N[i]) && place != 0) p[i] = QString::number(place);
  }
  return p;
}

namespace {

// The fields a save writes, named once: a save would otherwise spell out
// some 170 names again for every entry it writes.
struct SaveFields {
  // [slot][D, E, A][judge]
  std::array<std::array<std::array<QString, kJudges>, 3>, kRows> marks;
  // [slot][D, E, A, K] and [slot][D, E, A]
  std::array<std::array<QString, 4>, kRows> deductions;
  std::array<std::array<QString, 3>, kRows> scores;
  QStringList res;  // all of the above
  // [slot][D, A, E] and [slot]
  std::array<std::array<QString, 3>, kRows> slotTotals;
  std::array<QString, kRows> slotResults;
  QStringList girl;  // every GIRLS field a save writes
};

// Builds the names on the first call and keeps them for the life of the program, so the reference
// stays valid. Each name goes both into its indexed array and into the flat list used for reading,
// which keeps the fields read and the fields written the same.
const SaveFields& saveFields() {
  static const SaveFields f = [] {
    SaveFields n;
    const char kinds[] = {'D', 'E', 'A'};
    for (int a = 1; a <= kRows; ++a) {
      const size_t i = size_t(a - 1);
      for (size_t k = 0; k < 3; ++k) {
        for (int j = 1; j <= kJudges; ++j)
          n.res << (n.marks[i][k][size_t(j - 1)] = markField(a, kinds[k], j));
      }
    }
    for (int a = 1; a <= kRows; ++a) {
      const size_t i = size_t(a - 1);
      // Indexing the literal gives D, E, A and K for k from 0 to 3, the order resValues relies on.
      for (size_t k = 0; k < 4; ++k) n.res << (n.deductions[i][k] = deductionField(a, "DEAK"[k]));
      for (size_t k = 0; k < 3; ++k) n.res << (n.scores[i][k] = scoreField(a, kinds[k]));
    }
    // The order D, A, E matters: girlValues takes the first three entries by index.
    n.girl = QStringList{fld::GIRL_TOTAL_D, fld::GIRL_TOTAL_A, fld::GIRL_TOTAL_E};
    for (size_t i = 0; i < size_t(kRows); ++i) {
      // Also D, A, E, unlike the marks and scores above, which run D, E, A.
      n.slotTotals[i] = {QString::fromLatin1(fld::GIRL_TOTAL_D_V_N[i]),
                         QString::fromLatin1(fld::GIRL_TOTAL_A_V_N[i]),
                         QString::fromLatin1(fld::GIRL_TOTAL_E_V_N[i])};
      n.girl << n.slotTotals[i][0] << n.slotTotals[i][1] << n.slotTotals[i][2];
    }
    for (size_t i = 0; i < size_t(kRows); ++i)
      n.girl << (n.slotResults[i] = QString::fromLatin1(fld::GIRL_RESULT_V_N[i]));
    n.girl << fld::GIRL_RESULT << fld::GIRL_SUBRESULT << fld::GIRL_PENALTY;
    return n;
  }();
  return f;
}

// Builds the RES values of a sheet without the parent key, which differs for each target and is
// added when a row is inserted.
data::FieldValues resValues(const Sheet& s) {
  const SaveFields& n = saveFields();
  data::FieldValues v;
  v.reserve(size_t(n.res.size()));
  for (int a = 1; a <= kRows; ++a) {
    const Row& r = s.rows[size_t(a - 1)];
    // A cell whose text holds no usable number adds no value, so an existing row keeps its stored
    // mark. An empty cell does add a 0 and thereby clears the mark.
    for (int j = 1; j <= kJudges; ++j)
      for (char k : {'D', 'E', 'A'})
        if (const auto m = markValue(family(r, k)[size_t(j - 1)])) {
          const size_t kind = k == 'D' ? 0 : k == 'E' ? 1 : 2;
          v.emplace_back(n.marks[size_t(a - 1)][kind][size_t(j - 1)], *m);
        }
  }
  for (int a = 1; a <= kRows; ++a) {
    const Row& r = s.rows[size_t(a - 1)];
    const auto& d = n.deductions[size_t(a - 1)];
    const auto& t = n.scores[size_t(a - 1)];
    v.emplace_back(d[0], numberValue(r.dDeduction));
    v.emplace_back(d[1], numberValue(r.eDeduction));
    v.emplace_back(d[2], numberValue(r.aDeduction));
    v.emplace_back(d[3], numberValue(r.penalty));
    // Scores are computed texts in the user's decimal sign, so they are read through regional; the
    // deductions above are cell texts.
    v.emplace_back(t[0], regional(r.dScore));
    v.emplace_back(t[1], regional(r.eScore));
    v.emplace_back(t[2], regional(r.aScore));
  }
  return v;
}

// Builds the GIRLS values: D, A and E for each slot, their sums over all slots, the slot results
// and the sheet's totals. The sums are made here from the score texts, while the result, subtotal
// and penalty are taken over from the sheet.
data::FieldValues girlValues(const Sheet& s) {
  const SaveFields& n = saveFields();
  std::array<float, kRows> d{}, e{}, a{};
  float td = 0, te = 0, ta = 0;
  for (int i = 0; i < kRows; ++i) {
    // A missing or negative score counts as 0 in both the slot value and the sum.
    auto pos = [](const QString& t) {
      const float x = float(regional(t));
      return x > 0 ? x : 0.0f;
    };
    d[size_t(i)] = pos(s.rows[size_t(i)].dScore);
    e[size_t(i)] = pos(s.rows[size_t(i)].eScore);
    a[size_t(i)] = pos(s.rows[size_t(i)].aScore);
    td = float(td + d[size_t(i)]);
    ta = float(ta + a[size_t(i)]);
    te = float(te + e[size_t(i)]);
  }
  // Must follow the order of the first three names in saveFields.
  data::FieldValues v{{n.girl[0], double(td)}, {n.girl[1], double(ta)}, {n.girl[2], double(te)}};
  v.reserve(size_t(n.girl.size()));
  for (size_t i = 0; i < size_t(kRows); ++i) {
    v.emplace_back(n.slotTotals[i][0], double(d[i]));
    v.emplace_back(n.slotTotals[i][1], double(a[i]));
    v.emplace_back(n.slotTotals[i][2], double(e[i]));
  }
  for (size_t i = 0; i < size_t(kRows); ++i)
    v.emplace_back(n.slotResults[i], regional(s.rows[i].result));
  v.emplace_back(QLatin1StringView(fld::GIRL_RESULT), regional(s.total));
  v.emplace_back(QLatin1StringView(fld::GIRL_SUBRESULT), regional(s.subtotal));
  v.emplace_back(QLatin1StringView(fld::GIRL_PENALTY), regional(s.penalty));
  return v;
}

// Whether the field already holds the value a save would write. A value of
// another type (Null, a text another tool wrote) is written again.
bool alreadyStored(const QVariant& stored, const QVariant& v) {
  if (stored.metaType().id() != QMetaType::Double || v.metaType().id() != QMetaType::Double)
    return false;
  const double a = stored.toDouble(), b = v.toDouble();
  // 0.0 and -0.0 compare equal, so the sign is compared as well and a differing zero is written
  // again.
  return a == b && std::signbit(a) == std::signbit(b);
}

// The values of `values` that `stored` (read with every one of their
// fields) does not hold yet.
data::FieldValues changedValues(const data::Row& stored, const data::FieldValues& values) {
  data::FieldValues out;
  for (const auto& [f, v] : values)
    if (!alreadyStored(stored.value(f), v)) out.emplace_back(f, v);
  return out;
}

// What a save needs to know of an entry: its keys, the values that find the same person's other
// entries, and the Null fields to be filled before that search.
struct Person {
  qint64 id = 0;
  QString key, fullKey;
  data::Athlete identity;
  data::FieldValues blanks;  // the identity fields that are Null, as empty texts
};

std::optional<Person> personOf(data::Database& db, const QString& girlKey) {
  QStringList fields{fld::GIRL_KEY, fld::GIRL_FULLKEY};
  for (const char* f : kIdentity) fields << QString::fromLatin1(f);
  const auto g =
      db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, girlKey), QString(), fields);
  if (!g) return std::nullopt;
  Person p{g->id(), g->text(fld::GIRL_KEY), g->text(fld::GIRL_FULLKEY), {}, {}};
  // A Null field compares as the empty text it is stored as from the first save.
  p.identity = {g->text(fld::GIRL_NAME), g->text(fld::GIRL_DOB), g->text(fld::GIRL_CITY),
                g->text(fld::GIRL_TEAM), g->text(fld::GIRL_COACH)};
  for (const char* f : kIdentity)
    if (g->isNull(f)) p.blanks.emplace_back(QLatin1StringView(f), QStringLiteral(""));
  return p;
}

}  // namespace

// Counts within the event only, by the first part of the full key. It writes nothing: Null
// identity fields stay Null here, whereas saveTargets stores them as empty texts first. A missing
// entry gives 0.
int samePersonCount(data::Database& db, const QString& girlKey) {
  const auto p = personOf(db, girlKey);
  if (!p) return 0;
  return int(db.count(data::Table::GIRLS,
                      data::sameAthlete(p->fullKey.section(QLatin1Char('.'), 0, 0), p->identity)));
}

// Lists the entries a save has to write. The caller's test decides which of the person's other
// entries are judged alike; the entry asked for is always in the list. It may write to the
// database itself, so it belongs inside the caller's transaction.
std::vector<SaveTarget> saveTargets(data::Database& db, const QString& girlKey, bool onlyThis,
                                    const SameJudging& alike) {
  std::vector<SaveTarget> targets;
  const auto p = personOf(db, girlKey);
  if (!p) throw entryMissing(girlKey);
  // Has to come before the search below, which compares with empty texts. It is done even when
  // only this entry is wanted.
  if (!p->blanks.empty()) db.update(data::Table::GIRLS, p->id, p->blanks);
  // Remembers each group's discipline for this call, so that a group with several entries is read
  // once. A group that isn't found is remembered too, as nullopt.
  std::map<QString, std::optional<core::Discipline>> disciplineOf;
  auto discipline = [&](const QString& group) {
    auto i = disciplineOf.find(group);
    if (i != disciplineOf.end()) return i->second;
    std::optional<core::Discipline> d;
    if (const auto f = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, group)))
      d = core::Discipline::fromFlow(*f);
    disciplineOf[group] = d;
    return d;
  };
  const QString ownGroup = groupOf(p->fullKey);
  const auto own = discipline(ownGroup);
  if (onlyThis) {
    targets.push_back({p->id, p->key, ownGroup, own});
    return targets;
  }
  bool self = false;
  // The same rows as data::sameAthleteRows, with only the fields used here.
  for (const data::Row& r :
       db.select(data::Table::GIRLS,
                 data::sameAthlete(p->fullKey.section(QLatin1Char('.'), 0, 0), p->identity),
                 QLatin1StringView(fld::GIRL_ID), {fld::GIRL_KEY, fld::GIRL_FULLKEY})) {
    const QString group = groupOf(r.text(fld::GIRL_FULLKEY));
    const auto other = discipline(group);
    // The entry itself skips the test, so it stays in whatever the caller's rule says.
    if (r.id() != p->id && !alike(own, other)) continue;
    self = self || r.id() == p->id;
    targets.push_back({r.id(), r.text(fld::GIRL_KEY), group, other});
  }
  // The entry asked for is written whatever the lookup by its values found.
  if (!self) targets.insert(targets.begin(), {p->id, p->key, ownGroup, own});
  return targets;
}

// Only builds the error; the caller throws it. The text tells the user that the marks were not
// saved.
data::DbError entryMissing(const QString& girlKey) {
  return data::DbError(
      data::kErrNotFound,
      QStringLiteral("Участник (запись %1) не найден в базе данных: оценки не сохранены")
          .arg(girlKey));
}

void writeEntry(data::Database& db, const SaveTarget& t, const data::FieldValues& values) {
  // No row updated means the entry is gone. Throwing here keeps the caller from reaching its
  // commit with marks that belong to no entry.
  if (db.update(data::Table::GIRLS, t.id, values) == 0) throw entryMissing(t.key);
}

void writeMarksRow(data::Database& db, const QString& girlKey, const data::FieldValues& values) {
  // Looks for the entry's row by its parent key and takes the first by RES_ID, as saveSheet does,
  // so both work on the same row if there are several.
  const auto existing = db.first(data::Table::RES, data::Where::eq(fld::RES_PARENT, girlKey),
                                 QLatin1StringView(fld::RES_ID), {fld::RES_ID});
  if (existing) {
    db.update(data::Table::RES, existing->id(), values);
  } else {
    data::FieldValues v = values;
    // Only a new row needs the parent key; an existing one was found by it.
    v.emplace_back(QLatin1StringView(fld::RES_PARENT), girlKey);
    db.insert(data::Table::RES, v);
  }
}

std::vector<Target> samePersonTargets(data::Database& db, const QString& girlKey, bool onlyThis) {
  // Only entries of groups judged in the same discipline: the same person's
  // fitness test or aerobics entry keeps its own marks.
  return saveTargets(db, girlKey, onlyThis, [](const auto& own, const auto& other) {
    auto sport = [](const std::optional<core::Discipline>& d) {
      return d ? std::optional<core::Sport>(d->sport) : std::nullopt;
    };
    // Two groups without a known discipline compare equal, while a known one never equals an
    // unknown one.
    return sport(own) == sport(other);
  });
}

SaveResult saveSheet(data::Database& db, const Sheet& sheet, const QString& girlKey,
                     bool onlyThis) {
  SaveResult out;
  // Opened before the targets are looked up, because that step may already write the empty
  // identity texts. Any error thrown below leaves before the commit.
  data::Transaction tx(db);
  const std::vector<Target> targets = samePersonTargets(db, girlKey, onlyThis);
  if (targets.empty()) return out;
  // Computed once for all targets: each of the person's entries receives the same marks and
  // totals.
  const data::FieldValues res = resValues(sheet);
  const data::FieldValues girl = girlValues(sheet);
  const SaveFields& names = saveFields();
  for (const SaveTarget& t : targets) {
    // Only the fields whose stored value differs are written: a typed mark
    // changes a few of the row's fields, and an entry's twin often none.
    const auto existing = db.first(data::Table::RES, data::Where::eq(fld::RES_PARENT, t.key),
                                   QLatin1StringView(fld::RES_ID), names.res);
    if (existing) {
      const data::FieldValues changed = changedValues(*existing, res);
      if (!changed.empty()) db.update(data::Table::RES, existing->id(), changed);
    } else {
      // A new row takes every value, zeros included, as there is nothing stored to compare with.
      // The copy keeps one target's parent key out of the next one's row.
      data::FieldValues v = res;
      v.emplace_back(QLatin1StringView(fld::RES_PARENT), t.key);
      db.insert(data::Table::RES, v);
    }
    // Read inside the save's transaction: a row found here is there to take the values.
    const auto entry =
        db.first(data::Table::GIRLS, data::Where::eq(fld::GIRL_ID, t.id), QString(), names.girl);
    // Checked even when no total has changed, since writeEntry, which would notice a missing row,
    // is then not called.
    if (!entry) throw entryMissing(t.key);
    const data::FieldValues changed = changedValues(*entry, girl);
    if (!changed.empty()) writeEntry(db, t, changed);
    out.written << t.key;
    // Each group is noted once, so two entries in one group don't rank it twice.
    if (!out.groups.contains(t.group)) out.groups << t.group;
  }
  // Ranking waits until every entry is written, because calcPosition reads the stored results of
  // the whole group.
  for (const QString& g : out.groups) calcPosition(db, g);
  // Comes last, so the new places are committed together with the marks they follow from.
  tx.commit();
  return out;
}

}  // namespace scoring::rhythmic
