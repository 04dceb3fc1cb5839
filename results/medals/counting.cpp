/*
 * Counts an event's medals and athletes by city, club or coach, and writes medal ticks and renamed
 * values back to GIRLS. loadEvent reads the entries, team members and group names into one
 * EventData, and the tables and lists are then computed from that copy without touching the
 * database. They match values by case-folded keys prepared during loading. The write functions
 * change the database alone, so an EventData loaded earlier doesn't show their effect until the
 * event is loaded again.
 */
#include "results/medals/counting.h"

#include <QStringBuilder>
#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"

namespace results::medals {

using data::Table;
using data::Where;

namespace {

QString L(const char* f) { return QString::fromLatin1(f); }

QString fold(const QString& s) { return data::foldText(s); }

// The separator keeps neighbouring fields apart, so AB + C and A + BC give different keys. Field
// order and separators must stay the same as in the personKey built by loadEvent, because athletes
// looks up keys made here in a set of those.
QString identityOf(const Entry& e) {
  const QChar sep(0x1f);
  return fold(e.name) + sep + fold(e.dob) + sep + fold(e.city) + sep + fold(e.team) + sep +
         fold(e.coach);
}

// These keys are filled by loadEvent; an Entry put together by hand has none and needs identityOf
// instead.
const QString& identity(const Entry& e) { return e.personKey; }
const QString& pairOf(const Entry& e) { return e.pairKey; }

// An entry with no place, place 0 or a place from 4 up wins nothing.
bool isMedal(const std::optional<qint64>& pos) { return pos && *pos >= 1 && *pos <= 3; }

// The distinct values of the chosen field among the entries `take` lets
// through, alphabetically, each as its group is shown.
template <class Take>
std::vector<std::pair<QString, QString>> valuesOf(const EventData& ev, Key k, Take take) {
  // The shown spelling is asked for once per distinct key, when the first accepted entry brings it
  // up.
  std::unordered_map<QString, QString> shown;
  for (const Entry& e : ev.entries) {
    const QString& key = e.fieldKey(k);
    if (take(e) && !shown.count(key)) shown.emplace(key, ev.shown(k, key));
  }
  // The hash map has no useful order, so the pairs are sorted by their shown text. The folded key
  // travels along because callers find their groups by it.
  std::vector<std::pair<QString, QString>> out(shown.begin(), shown.end());
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return data::textLess(a.second, b.second); });
  return out;  // (fold, value)
}

Where eventEntries(const QString& eventKey) {
  // The closing dot keeps other events out: the prefix 12. does not match keys that begin with
  // 123.
  return Where::keyPrefix(fld::GIRL_FULLKEY, eventKey + QLatin1Char('.'));
}

// The counting's identity: each field equal to the person's, letter case
// ignored, with Null as the empty text. So a tick reaches exactly the
// entries that count as this person, never a namesake whose field is Null.
Where fieldIs(const char* field, const QString& value) {
  if (value.isEmpty()) return Where::eq(field, value) || Where::isNull(field);
  return Where::eq(field, value);
}

// These are the five fields of identityOf. A field added to or dropped from one must change in the
// other too, or ticks would reach other entries than the ones counted.
Where personIs(const Person& p) {
  return fieldIs(fld::GIRL_NAME, p.name) && fieldIs(fld::GIRL_DOB, p.dob) &&
         fieldIs(fld::GIRL_CITY, p.city) && fieldIs(fld::GIRL_TEAM, p.team) &&
         fieldIs(fld::GIRL_COACH, p.coach);
}

}  // namespace

const char* keyField(Key k) {
  switch (k) {
    case Key::Club: return fld::GIRL_TEAM;
    case Key::Coach: return fld::GIRL_COACH;
    // City is handled here, along with any value not named above.
    default: return fld::GIRL_CITY;
  }
}

QString unfilledText() { return QStringLiteral("[Не заполнено]"); }

QString groupKeyOf(const QString& fullKey) {
  const int last = fullKey.lastIndexOf(QLatin1Char('.'));
  // A dot at position 0 must stop here as well: the search below would start from -1, which Qt
  // takes as the last character.
  if (last <= 0) return QString();
  const int second = fullKey.lastIndexOf(QLatin1Char('.'), last - 1);
  // Cuts off the last two elements, so A.5.7.9 gives A.5. A key with fewer than two dots has no
  // group and gives an empty text.
  return second < 0 ? QString() : fullKey.left(second);
}

QString groupOwnName(const QString& fullName) { return core::groupTitle(fullName); }

// Zero padding makes text order equal number order up to 9999: 7 becomes 0007 and sorts before
// 0012.
QString sortCopy(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

EventData loadEvent(data::Database& db, const QString& eventKey) {
  EventData ev;
  ev.eventKey = eventKey;
  // Remembers whether the event has a DATES row of kind V. If it has, regionTable leaves out
  // entries without a place.
  ev.resultsSection =
      db.count(Table::DATES, Where::eq(fld::DATE_PARENT, eventKey) &&
                                 Where::kindIs(fld::DATE_KEY, QLatin1Char('V'))) > 0;
  const Where w = eventEntries(eventKey);
  // Read in key order and put in stored order here: SQLite would otherwise
  // sort the whole event's rows to give them by autonumber.
  enum { kKey, kFullKey, kName, kDob, kCity, kTeam, kCoach, kPos, kMedal, kFields };
  // The order must match the enum above, since the column found for girlFields[i] is read back
  // through the enum's value i.
  static const QStringList girlFields{L(fld::GIRL_KEY),   L(fld::GIRL_FULLKEY), L(fld::GIRL_NAME),
                                      L(fld::GIRL_DOB),   L(fld::GIRL_CITY),    L(fld::GIRL_TEAM),
                                      L(fld::GIRL_COACH), L(fld::GIRL_POS),     L(fld::GIRL_MEDAL)};
  auto c = db.cursor(Table::GIRLS, w, QString(), girlFields);
  int col[kFields] = {};  // the fields' columns, found on the first row
  bool found = false;
  const QChar sep(0x1f);
  // Cities, clubs, coaches and births repeat: each distinct text is folded
  // once, and the entries share the folded copy.
  std::unordered_map<QString, QString> folds;
  // Returning a reference is fine although the map keeps growing: a rehash of unordered_map does
  // not move its elements.
  auto folded = [&](const QString& s) -> const QString& {
    auto it = folds.find(s);
    if (it == folds.end()) it = folds.emplace(s, fold(s)).first;
    return it->second;
  };
  while (c.next()) {
    const data::Row& r = c.row();
    if (!found)
      for (int i = 0; i < kFields; ++i) col[i] = r.column(girlFields[i]);
    found = true;
    auto text = [&](int f) { return r.value(col[f]).toString(); };
    Entry e;
    e.id = r.id();
    e.key = text(kKey);
    e.fullKey = text(kFullKey);
    e.name = text(kName);
    e.dob = text(kDob);
    e.city = text(kCity);
    e.team = text(kTeam);
    e.coach = text(kCoach);
    const QVariant& pos = r.value(col[kPos]);
    // A Null place stays unset, so it can be told from a stored 0.
    if (!pos.isNull()) e.pos = pos.toLongLong();
    e.medal = r.yes(fld::GIRL_MEDAL);
    // Each value folded once; the person's keys are made of the folds.
    e.cityKey = folded(e.city);
    e.teamKey = folded(e.team);
    e.coachKey = folded(e.coach);
    // One allocation each (QStringBuilder).
    e.pairKey = fold(e.name) % sep % folded(e.dob);
    e.personKey = e.pairKey % sep % e.cityKey % sep % e.teamKey % sep % e.coachKey;
    ev.entries.push_back(std::move(e));
  }
  {  // into stored order, moving each entry once
    // Pairs of autonumber and present index; sorting them puts the entries in stored order. This
    // has to happen before byKey is filled, because that map holds positions in the vector.
    std::vector<std::pair<qint64, size_t>> order;
    order.reserve(ev.entries.size());
    for (size_t i = 0; i < ev.entries.size(); ++i) order.emplace_back(ev.entries[i].id, i);
    std::sort(order.begin(), order.end());
    std::vector<Entry> sorted;
    sorted.reserve(order.size());
    for (const auto& o : order) sorted.push_back(std::move(ev.entries[o.second]));
    ev.entries.swap(sorted);
  }
  // Runs after the sort, so spellings are added in stored order.
  for (const Entry& e : ev.entries)
    for (Key k : {Key::City, Key::Club, Key::Coach})
      ev.spellings[size_t(k)].add(e.fieldKey(k), e.field(k), e.name, e.id);
  std::unordered_map<QString, size_t> byKey;
  byKey.reserve(ev.entries.size());
  // emplace keeps the first entry of a repeated key, which after the sort is the one with the
  // lowest autonumber.
  for (size_t i = 0; i < ev.entries.size(); ++i) byKey.emplace(ev.entries[i].key, i);
  // The parent comes first, then name and birth in pairs, so member k is at 2k - 1 and 2k: member
  // 3 uses columns 5 and 6.
  static const auto teamFields = [] {
    QStringList f{L(fld::TEAM_PARENT)};
    for (size_t k = 0; k < std::size(fld::TEAM_MEMBER_N); ++k)
      f << L(fld::TEAM_MEMBER_N[k]) << L(fld::TEAM_DOB_N[k]);
    return f;
  }();
  // Probing the parent index once per entry costs more than reading every
  // TEAMS row while the table holds no more rows than the event has entries;
  // rows of other events are passed over below either way.
  Where teams;
  // With 900 TEAMS rows and 300 entries the subquery is used; with 200 rows the whole table is
  // read. The subquery repeats the entries' condition, so its parameters are passed along.
  if (db.count(Table::TEAMS, Where()) > qint64(ev.entries.size()))
    teams = Where(QStringLiteral("\"TEAM_PARENT\" IN (SELECT \"GIRL_KEY\" FROM \"GIRLS\" WHERE ") +
                      w.sql() + QLatin1Char(')'),
                  w.params());
  // Unordered, so SQLite need not sort; the first row by autonumber is kept.
  auto t = db.cursor(Table::TEAMS, teams, QString(), teamFields);
  std::vector<int> cols;  // the fields' columns, found once
  // Maps an entry's position to the autonumber of the TEAMS row its members were taken from.
  std::unordered_map<size_t, qint64> teamRowOf;
  while (t.next()) {
    const data::Row& r = t.row();
    if (cols.empty())
      for (const QString& f : teamFields) cols.push_back(r.column(f));
    auto it = byKey.find(r.value(cols[0]).toString());
    if (it == byKey.end()) continue;
    Entry& e = ev.entries[it->second];
    // One row per entry: of two rows, the earlier one counts.
    auto [seen, fresh] = teamRowOf.try_emplace(it->second, r.id());
    // Rows arrive in no fixed order. If row 12 came first and row 8 follows, the members of 12 are
    // dropped before those of 8 are read, so two line-ups do not mix.
    if (!fresh) {
      if (seen->second < r.id()) continue;
      seen->second = r.id();
      e.members.clear();
      e.memberDobs.clear();
    }
    // Set even when the row names no members; regionTable and athletes treat such a team
    // differently from an individual.
    e.teamRow = true;
    for (int k = 1; k <= 15; ++k) {
      const QString m = r.value(cols[size_t(2 * k - 1)]).toString();
      // An empty name skips its birth as well, and a named member's birth is added even if empty.
      // The two lists therefore keep equal length, which athletes relies on when it indexes both.
      if (m.isEmpty()) continue;
      e.members << m;
      e.memberDobs << r.value(cols[size_t(2 * k)]).toString();
    }
  }
  auto f = db.cursor(Table::FLOWS, data::branchOf(Table::FLOWS, eventKey), QString(),
                     {L(fld::FLOW_FULLKEY), L(fld::FLOW_FULLNAME)});
  while (f.next()) ev.groupFullNames.emplace(f.text(fld::FLOW_FULLKEY), f.text(fld::FLOW_FULLNAME));
  return ev;
}

// ---------------------------------------------------------------- medals

std::vector<MedalRow> medalTable(const EventData& ev, Key k, const Points& pts) {
  // A place below 4 is enough for a row, ticked or not, so a value whose medals are all unticked
  // still appears, with zeros.
  const auto values = valuesOf(ev, k, [](const Entry& e) { return e.pos && *e.pos < 4; });
  // Sets of persons per place: someone with two ticked first places under one value counts as one
  // gold, while a first and a second place count as one gold and one silver.
  std::unordered_map<QString, std::array<std::set<QString>, 3>> people;
  for (const Entry& e : ev.entries)
    if (e.medal && isMedal(e.pos)) people[e.fieldKey(k)][size_t(*e.pos - 1)].insert(identity(e));
  std::vector<MedalRow> rows;
  rows.reserve(values.size());
  for (const auto& [key, value] : values) {
    MedalRow r;
    r.value = value;
    auto it = people.find(key);
    if (it != people.end()) {
      r.gold = int(it->second[0].size());
      r.silver = int(it->second[1].size());
      r.bronze = int(it->second[2].size());
    }
    // With 3, 2 and 1 points, two golds and one silver give 2 * 3 + 1 * 2 = 8.
    r.points = r.gold * pts.gold + r.silver * pts.silver + r.bronze * pts.bronze;
    rows.push_back(r);
  }
  return rows;
}

std::vector<Winner> winners(const EventData& ev, Key k, const QString& value) {
  const QString v = fold(value);
  std::vector<Winner> out;
  std::unordered_map<QString, size_t> seen;
  for (const Entry& e : ev.entries) {
    if (!isMedal(e.pos) || e.fieldKey(k) != v) continue;
    // The place is part of the key, so a person placed first twice gets one line, but one placed
    // first and third gets two.
    const QString id = identity(e) + QChar(0x1f) + QString::number(*e.pos);
    // out.size() is the position the new line is about to take, which lets a later duplicate find
    // it.
    auto [it, fresh] = seen.try_emplace(id, out.size());
    if (!fresh) {
      // One ticked entry is enough to show the line as ticked; its other fields stay those of the
      // first entry found.
      out[it->second].ticked = out[it->second].ticked || e.medal;
      continue;
    }
    out.push_back({e.name, e.dob, e.city, e.team, e.coach, int(*e.pos), e.medal, e.key,
                   groupKeyOf(e.fullKey)});
  }
  // A stable sort leaves winners with equal names in stored order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Winner& a, const Winner& b) { return data::textLess(a.name, b.name); });
  return out;
}

// ---------------------------------------------------------------- regions

std::vector<RegionRow> regionTable(const EventData& ev, Key k, RegionTotals* totals) {
  // Every value in the event gets a row, even if none of its entries is counted below.
  const auto values = valuesOf(ev, k, [](const Entry&) { return true; });
  // The first counted entry of each person (name and birth) under each value.
  std::unordered_map<QString, std::vector<const Entry*>> firsts;
  std::unordered_set<QString> seen;
  seen.reserve(ev.entries.size());
  for (const Entry& e : ev.entries) {
    // Skipped before the person is marked as seen, so an unplaced entry does not hide a later
    // placed one.
    if (ev.resultsSection && !(e.pos && *e.pos > 0)) continue;
    const QString& v = e.fieldKey(k);
    if (seen.insert(v + QChar(0x1e) + pairOf(e)).second) firsts[v].push_back(&e);
  }
  RegionTotals t;
  std::vector<RegionRow> rows;
  for (const auto& [key, value] : values) {
    RegionRow r;
    r.value = value;
    auto it = firsts.find(key);
    if (it != firsts.end())
      for (const Entry* e : it->second) {
        // Medals come from the place alone; unlike medalTable, this does not look at the tick. A
        // team's medal counts once, whatever its size.
        if (isMedal(e->pos)) (*e->pos == 1 ? r.gold : *e->pos == 2 ? r.silver : r.bronze) += 1;
        // A team adds its named members, so five names add 5 athletes, and a team row without
        // names adds none.
        r.athletes += e->teamRow ? int(e->members.size()) : 1;
      }
    // Totals are sums of the rows, so a person entered under two clubs is counted in both.
    t.athletes += r.athletes;
    t.gold += r.gold;
    t.silver += r.silver;
    t.bronze += r.bronze;
    rows.push_back(r);
  }
  t.rows = int(rows.size());
  if (totals) *totals = t;
  return rows;
}

// Lists the persons behind one value, taking the first entry for each name and birth. Entries
// without a place are included here even when the event has a results section.
AthleteList athletes(const EventData& ev, Key k, const QString& value) {
  const QString v = fold(value);
  std::vector<const Entry*> firsts;
  std::set<QString> seen;
  for (const Entry& e : ev.entries)
    if (e.fieldKey(k) == v && seen.insert(pairOf(e)).second) firsts.push_back(&e);
  std::stable_sort(firsts.begin(), firsts.end(),
                   [](const Entry* a, const Entry* b) { return data::textLess(a->name, b->name); });
  // Whose entries in the event count as medals, by person.
  std::set<QString> ticked;
  // Collected over the whole event before any line is built, because a person's tick may sit on an
  // entry other than the one listed.
  for (const Entry& e : ev.entries)
    if (e.medal) ticked.insert(identity(e));
  // Builds the identity a team member would have as an individual: own name and birth with the
  // team entry's city, club and coach. The temporary entry has no prepared key, hence identityOf.
  auto tickedPerson = [&](const QString& name, const QString& dob, const Entry& from) {
    Entry p;
    p.name = name;
    p.dob = dob;
    p.city = from.city;
    p.team = from.team;
    p.coach = from.coach;
    return ticked.count(identityOf(p)) > 0;
  };
  AthleteList out;
  for (const Entry* e : firsts) {
    const QString gk = groupKeyOf(e->fullKey);
    auto g = ev.groupFullNames.find(gk);
    // A group that is not among the loaded FLOWS rows gives an empty group name, and the athlete
    // is still listed.
    const QString group = g == ev.groupFullNames.end() ? QString() : groupOwnName(g->second);
    Athlete a{e->name,   e->dob, group, e->city, e->team, e->coach,
              QString(), false,  false, false,   e->key,  gk};
    a.medal = tickedPerson(e->name, e->dob, *e);
    if (!e->teamRow) {
      out.rows.push_back(a);
      ++out.individual;
      continue;
    }
    a.teamName = e->name;
    // A team without named members is listed as one line for itself and raises neither the
    // individual nor the member count.
    if (e->members.isEmpty()) {
      a.teamItself = true;
      out.rows.push_back(a);
      continue;
    }
    for (int i = 0; i < e->members.size(); ++i) {
      // Starting from the team's line keeps its group, city, club, coach and team name; the
      // personal fields are then replaced.
      Athlete m = a;
      m.name = e->members[i];
      m.dob = e->memberDobs[i];
      m.member = true;
      m.medal = tickedPerson(m.name, m.dob, *e);
      m.key.clear();  // the member's own entries are found by person
      out.rows.push_back(m);
      ++out.members;
    }
  }
  return out;
}

// ---------------------------------------------------------------- writes

int setMedalInEvent(data::Database& db, const QString& eventKey, bool resultsSection,
                    const std::vector<Person>& people, bool on) {
  // One transaction covers the whole list and is committed after the last person.
  data::Transaction tx(db);
  int n = 0;
  for (const Person& p : people) {
    Where w = eventEntries(eventKey) && personIs(p);
    // The same rule as in regionTable: with a results section only placed entries are touched. A
    // Null place fails the comparison and is left out too.
    if (resultsSection) w = w && Where(QStringLiteral("\"GIRL_POS\" > 0"));
    n += db.updateWhere(Table::GIRLS, w, {{L(fld::GIRL_MEDAL), on}});
  }
  tx.commit();
  return n;
}

// Has no event condition, so the tick changes on the person's entries in every event, placed or
// not.
int setMedalEverywhere(data::Database& db, const std::vector<Person>& people, bool on) {
  data::Transaction tx(db);
  int n = 0;
  for (const Person& p : people)
    n += db.updateWhere(Table::GIRLS, personIs(p), {{L(fld::GIRL_MEDAL), on}});
  tx.commit();
  return n;
}

int renameValue(data::Database& db, const QString& eventKey, Key k, const QString& oldValue,
                const QString& newValue) {
  const char* f = keyField(k);
  Where holds = Where::eq(f, oldValue);
  // Entries without a value may hold an empty text or Null; both are counted as one group, so both
  // are renamed.
  if (oldValue.isEmpty()) holds = holds || Where::isNull(f);
  data::Transaction tx(db);
  const int n = db.updateWhere(Table::GIRLS, eventEntries(eventKey) && holds, {{L(f), newValue}});
  tx.commit();
  return n;
}

// ---------------------------------------------------------------- texts

EventTexts eventTexts(data::Database& db, const QString& eventKey) {
  EventTexts t;
  auto r = db.first(Table::EVENTS, Where::eq(fld::EVENT_KEY, eventKey));
  // An unknown event gives empty texts rather than an error.
  if (!r) return t;
  t.name = r->text(fld::EVENT_NAME);
  t.city = r->text(fld::EVENT_CITY);
  const QString start = r->text(fld::EVENT_START), end = r->text(fld::EVENT_END);
  // A one-day event shows a single date; otherwise both ends are joined with a dash.
  t.dates = start == end ? start : start + QStringLiteral(" - ") + end;
  return t;
}

std::vector<Signer> signers(data::Database& db, const QString& eventKey) {
  std::vector<Signer> out;
  // Judges marked for signing, ordered by JUDGE_ID. A Null mark is not chosen, since in SQL
  // comparing Null with 0 is not true.
  auto c = db.cursor(
      Table::JUDGES,
      Where::eq(fld::JUDGE_EVENT, eventKey) && Where(QStringLiteral("\"JUDGE_SIGN\" <> 0")),
      L(fld::JUDGE_ID));
  while (c.next())
    out.push_back({c.text(fld::JUDGE_CATEGORY), c.text(fld::JUDGE_NAME), c.text(fld::JUDGE_CITY)});
  return out;
}

}  // namespace results::medals
