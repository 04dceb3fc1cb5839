/*
 * Reads an event's groups, teams and entries, computes the team scoring and writes back the user's
 * choices. Spellings reduces the letter-case variants of a city or club to one name, and later
 * lookups fold that name again to find the team's entries. teamMembers and countersOf work from
 * the numbers as displayed, while teamRows sums the stored results and takes the coefficients from
 * the groups its caller passes.
 */
#include "results/teams.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>

#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "data/values.h"
#include "platform/numbers.h"
#include "results/listrows.h"
#include "results/spelling.h"
#include "tree/values.h"

namespace results {

namespace {

QString F(const char* f) { return QString::fromLatin1(f); }

// The closing dot ends the key, so the prefix "12." takes the entries of event 12 but not those of
// event 123.
data::Where eventEntries(const QString& eventKey) {
  return data::Where::keyPrefix(fld::GIRL_FULLKEY, eventKey + QLatin1Char('.'));
}

const char* basisField(Basis b) { return b == Basis::City ? fld::GIRL_CITY : fld::GIRL_TEAM; }

// A team as the program compares text, letter case ignored.
QString keyOf(const QString& name) { return data::foldText(name); }

}  // namespace

// A name is shortened only if it begins with a time range and the group word, as in "09:00-10:30
// Группа: "; any other name comes back unchanged.
QString groupName(const QString& flowFullName) {
  static const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d-\\d\\d:\\d\\d ") +
                                        QString::fromUtf8("Группа: "));
  if (timed.match(flowFullName).hasMatch()) return core::groupTitle(flowFullName);
  return flowFullName;
}

QString coefficientText(float k) { return platform::formatFixed(double(k), 2); }

float coefficientOf(const QString& text) { return float(platform::toNumber(text, 1.0)); }

std::vector<TeamGroup> teamGroups(data::Database& db, const QString& eventKey) {
  std::vector<TeamGroup> out;
  // The age is stored as text: ordered as a number, oldest first.
  std::vector<std::pair<double, TeamGroup>> read;
  auto cur = db.cursor(data::Table::FLOWS,
                       data::Where::keyPrefix(fld::FLOW_FULLKEY, eventKey + QLatin1Char('.')),
                       F(fld::FLOW_ID),
                       {F(fld::FLOW_KEY), F(fld::FLOW_FULLKEY), F(fld::FLOW_FULLNAME),
                        F(fld::FLOW_TEAM_K), F(fld::FLOW_AGE_FROM)});
  while (cur.next()) {
    const QString key = cur.text(fld::FLOW_KEY);
    // The event's branch holds other rows of this table too; only keys ending in a capital F are
    // groups.
    if (!key.endsWith(QLatin1Char('F'))) continue;
    TeamGroup g;
    g.name = groupName(cur.text(fld::FLOW_FULLNAME));
    g.k = cur.isNull(fld::FLOW_TEAM_K) ? 1.0f : float(cur.real(fld::FLOW_TEAM_K));
    g.flowKey = key;
    g.fullKey = cur.text(fld::FLOW_FULLKEY);
    // Ages compare as numbers, so "12" comes before "9", which text order would reverse. Text that
    // is not a number counts as 0.
    read.emplace_back(platform::toNumber(cur.text(fld::FLOW_AGE_FROM), 0.0), g);
  }
  // The sort must be stable: groups of equal age keep the FLOW_ID order of the query.
  std::stable_sort(read.begin(), read.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [age, g] : read) out.push_back(std::move(g));
  return out;
}

// Entry names and IDs are read only to choose each team's spelling. The order returned here also
// decides between equal totals in teamRows.
std::vector<Team> teams(data::Database& db, const QString& eventKey, Basis basis) {
  Spellings spellings;
  auto cur = db.cursor(data::Table::GIRLS, eventEntries(eventKey), QString(),
                       {F(fld::GIRL_ID), F(fld::GIRL_NAME), F(basisField(basis))});
  const int nameAt = cur.column(basisField(basis)), entryAt = cur.column(fld::GIRL_NAME);
  while (cur.next()) {
    const QString name = cur.textAt(nameAt);
    if (!name.isEmpty()) spellings.add(name, cur.textAt(entryAt), cur.id());
  }
  std::vector<Team> out;
  for (const QString& name : spellings.all()) out.push_back({name});
  return out;
}

// Walks all entries of the event in name order and keeps those whose folded basis value equals the
// folded team name, so every spelling of the team is found.
std::vector<Member> teamMembers(data::Database& db, const QString& eventKey, Basis basis,
                                const Team& team) {
  std::map<QString, std::pair<QString, float>> groups;  // FLOW_KEY -> name, k
  for (const TeamGroup& g : teamGroups(db, eventKey)) groups[g.flowKey] = {g.name, g.k};
  std::vector<Member> out;
  const char* identity[] = {fld::GIRL_NAME, fld::GIRL_DOB,  fld::GIRL_CATEGORY,
                            fld::GIRL_CITY, fld::GIRL_TEAM, fld::GIRL_COACH};
  // Each identity field as the program compares text (Null apart).
  std::array<std::optional<QString>, 6> before;
  bool first = true;
  const QString wanted = keyOf(team.name);
  auto cur = db.cursor(data::Table::GIRLS, eventEntries(eventKey),
                       F(fld::GIRL_NAME) + QStringLiteral(", ") + F(fld::GIRL_ID),
                       {F(fld::GIRL_KEY), F(fld::GIRL_FULLKEY), F(fld::GIRL_NAME), F(fld::GIRL_DOB),
                        F(fld::GIRL_CATEGORY), F(fld::GIRL_CITY), F(fld::GIRL_TEAM),
                        F(fld::GIRL_COACH), F(fld::GIRL_RESULT), F(fld::GIRL_CHECKED)});
  while (cur.next()) {
    if (cur.isNull(basisField(basis)) || keyOf(cur.text(basisField(basis))) != wanted) continue;
    std::array<std::optional<QString>, 6> now;
    for (size_t i = 0; i < 6; ++i)
      if (!cur.isNull(identity[i])) now[i] = data::foldText(cur.text(identity[i]));
    // Only the last listed row is compared, so the query's name order is needed to bring repeated
    // entries of one person together. The entry with the lowest ID is the one listed, and its key
    // is the one a tick is stored under.
    if (!first && now == before) continue;
    first = false;
    before = now;
    Member m;
    m.name = cur.text(fld::GIRL_NAME);
    m.girlKey = cur.text(fld::GIRL_KEY);
    m.groupKey = keyPart(cur.text(fld::GIRL_FULLKEY), 2);
    // An entry whose group is not among the event's groups keeps an empty group name and the
    // coefficient 1.
    if (auto g = groups.find(m.groupKey); g != groups.end()) {
      m.group = g->second.first;
      m.k = g->second.second;
    }
    const double r = cur.isNull(fld::GIRL_RESULT) ? 0.0 : cur.real(fld::GIRL_RESULT);
    m.result = r > 0 ? r : 0.0;
    m.resultText = tree::regionalFixed(m.result, 3);
    // A one-digit result such as 9.350 has five characters; the leading space makes it as long as
    // 10.200, so the texts line up and also sort correctly as text.
    if (m.resultText.size() == 5) m.resultText.prepend(QLatin1Char(' '));
    // The credit is taken from the shown text, not the stored result: 9.3504 is shown as 9.350,
    // and with k = 1.5 it gives 14.025. A user multiplying the visible numbers gets the same
    // value.
    m.credit = float(double(m.k) * tree::cellNumber(m.resultText));
    m.creditText = tree::regionalFixed(double(m.credit), 3);
    m.checked = cur.yes(fld::GIRL_CHECKED);
    out.push_back(m);
  }
  return out;
}

Counters countersOf(const std::vector<Member>& members) {
  Counters c;
  c.listed = int(members.size());
  for (const Member& m : members)
    if (m.checked) {
      ++c.ticked;
      // Adds the credits as displayed, rounding to single precision after each step, so the sum
      // agrees with the visible column.
      c.sum = float(c.sum + float(tree::cellNumber(m.creditText)));
    }
  c.sumText = tree::regionalFixed(double(c.sum), 3);
  return c;
}

// Collects one sum per team and group in a single pass over the entries, then applies the
// coefficients. Unlike teamMembers it uses the unrounded results and does not merge repeated
// entries, so each ticked row counts.
std::vector<TeamRow> teamRows(data::Database& db, const QString& eventKey, Basis basis,
                              const std::vector<TeamGroup>& groups) {
  const std::vector<Team> all = teams(db, eventKey, basis);
  std::map<QString, size_t> teamIndex;
  // The shown spelling folds to the same key as the variants it stands for, so an entry written in
  // another letter case still finds its team.
  for (size_t i = 0; i < all.size(); ++i) teamIndex[keyOf(all[i].name)] = i;
  std::map<QString, size_t> groupIndex;
  for (size_t i = 0; i < groups.size(); ++i) groupIndex[groups[i].flowKey] = i;
  // Sums of the ticked results per team and group; nullopt: nothing counted.
  std::vector<std::vector<std::optional<double>>> sums(
      all.size(), std::vector<std::optional<double>>(groups.size()));
  auto cur = db.cursor(
      data::Table::GIRLS, eventEntries(eventKey), QString(),
      {F(fld::GIRL_FULLKEY), F(basisField(basis)), F(fld::GIRL_CHECKED), F(fld::GIRL_RESULT)});
  const int nameAt = cur.column(basisField(basis));
  while (cur.next()) {
    if (!cur.yes(fld::GIRL_CHECKED) || cur.isNull(fld::GIRL_RESULT)) continue;
    const QString name = cur.textAt(nameAt);
    if (name.isEmpty()) continue;
    const auto t = teamIndex.find(keyOf(name));
    if (t == teamIndex.end()) continue;
    const QString full = cur.text(fld::GIRL_FULLKEY);
    const auto g = groupIndex.find(keyPart(full, 2));
    // The second key part alone is not enough: the entry must also lie under that group's full
    // key, with the dot marking where the key ends.
    if (g == groupIndex.end() || !full.startsWith(groups[g->second].fullKey + QLatin1Char('.')))
      continue;
    auto& s = sums[t->second][g->second];
    s = s.value_or(0.0) + cur.real(fld::GIRL_RESULT);
  }
  std::vector<TeamRow> rows;
  for (size_t t = 0; t < all.size(); ++t) {
    float total = 0;
    // Each group's sum is multiplied once, and the total is cut to single precision after every
    // group. With sums 20 and 10 and coefficients 1 and 1.5 the total is 35.
    for (size_t g = 0; g < groups.size(); ++g)
      if (sums[t][g]) total = float(double(total) + double(groups[g].k) * *sums[t][g]);
    if (total <= 0) continue;
    TeamRow r;
    r.team = all[t];
    r.total = total;
    r.totalText = paddedNumber(double(total), 3);
    rows.push_back(r);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TeamRow& a, const TeamRow& b) { return a.total > b.total; });
  int place = 0;
  QString last;
  for (TeamRow& r : rows) {
    const QString shown = r.totalText.trimmed();
    // Places compare the displayed text, not the value: 28.1004 and 28.1001 both show 28.100 and
    // share a place, though the sort still puts the larger first.
    if (place == 0 || shown != last) ++place;
    last = shown;
    r.place = paddedWhole(place);
  }
  return rows;
}

void storeTick(data::Database& db, const QString& girlKey, bool on) {
  db.updateWhere(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, girlKey),
                 {{F(fld::GIRL_CHECKED), on}});
}

// The commit comes after the last key, so the ticks are stored together.
void storeTicks(data::Database& db, const QStringList& girlKeys, bool on) {
  data::Transaction tr(db);
  for (const QString& k : girlKeys) storeTick(db, k, on);
  tr.commit();
}

// The float is widened before rounding, so 1.1f, which is about 1.10000002, is stored as 1.1. A
// tie goes to the even digit: 1.125 becomes 1.12.
void storeCoefficient(data::Database& db, const QString& flowKey, float k) {
  db.updateWhere(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, flowKey),
                 {{F(fld::FLOW_TEAM_K), platform::roundHalfEven(double(k), 2)}});
}

void storeTeamOptions(data::Database& db, const QString& eventKey, int basis, int teamSize) {
  db.updateWhere(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, eventKey),
                 {{F(fld::EVENT_TEAM_TYPE), basis}, {F(fld::EVENT_TEAM_N), teamSize}});
}

}  // namespace results
