#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "results/spelling.h"

namespace data {
class Database;
}

// The medal table and the regional statistics of one event, counted over
// the event's entries read once into plain rows.
namespace results::medals {

// What the counting groups by ("Зачет по:").
enum class Key { City = 0, Club = 1, Coach = 2 };
const char* keyField(Key k);  // GIRL_CITY, GIRL_TEAM, GIRL_COACH

struct Entry {
  qint64 id = 0;
  QString key, fullKey;
  QString name, dob, city, team, coach;  // Null reads as empty
  std::optional<qint64> pos;             // no place: nullopt
  bool medal = false;
  bool teamRow = false;  // the entry has a TEAMS row
  QStringList members;   // the named members, in slot order
  QStringList memberDobs;
  // Folded once at load: the person, the name and birth, the three values.
  QString personKey, pairKey, cityKey, teamKey, coachKey;
  const QString& fieldKey(Key k) const {
    return k == Key::City ? cityKey : k == Key::Club ? teamKey : coachKey;
  }
  const QString& field(Key k) const {
    return k == Key::City ? city : k == Key::Club ? team : coach;
  }
};

struct EventData {
  QString eventKey;
  bool resultsSection = false;
  std::vector<Entry> entries;                 // in stored order
  std::map<QString, QString> groupFullNames;  // FLOW_FULLKEY -> FLOW_FULLNAME
  // The spellings of the cities, clubs and coaches, by Key, over every entry.
  std::array<Spellings, 3> spellings;
  QString shown(Key k, const QString& fold) const { return spellings[size_t(k)].ofFold(fold); }
};

// The event's entries, its groups' names and whether it has a results section.
EventData loadEvent(data::Database& db, const QString& eventKey);

// The FLOW_FULLKEY of an entry's group: its full key without the flow's and
// the entry's keys.
QString groupKeyOf(const QString& entryFullKey);
// A group's own name: its full name without the time span and " Группа: ".
QString groupOwnName(const QString& flowFullName);
// 7 -> "0007"; four digits or more unchanged.
QString sortCopy(qint64 n);

// Shown for an empty value.
QString unfilledText();

struct Points {
  int gold = 3, silver = 2, bronze = 1;
};

// ---- medal table
struct MedalRow {
  QString value;  // as stored; empty for the unfilled row
  int gold = 0, silver = 0, bronze = 0;
  int points = 0;
  int total() const { return gold + silver + bronze; }
};
// One row per value held by an entry with a place below 4, in alphabetical
// order, as the value's group is shown; Null and empty make one row. A
// place counts once per person (name, birth, city, club, coach) and only
// while the entry's medal flag is on.
std::vector<MedalRow> medalTable(const EventData& ev, Key k, const Points& pts);

struct Winner {
  QString name, dob, city, team, coach;
  int place = 0;
  bool ticked = false;  // a medal of this winner counts
  QString key;          // the winner's first entry at that place
  QString groupKey;
};
// The medal winners of a value (one per person and place), by name.
std::vector<Winner> winners(const EventData& ev, Key k, const QString& value);

// ---- regional statistics
struct RegionRow {
  QString value;
  int athletes = 0;
  int gold = 0, silver = 0, bronze = 0;
  int medals() const { return gold + silver + bronze; }
};
struct RegionTotals {
  int rows = 0, athletes = 0, gold = 0, silver = 0, bronze = 0;
  int medals() const { return gold + silver + bronze; }
};
std::vector<RegionRow> regionTable(const EventData& ev, Key k, RegionTotals* totals = nullptr);

struct Athlete {
  QString name, dob, group, city, team, coach;
  QString teamName;  // team rows: the team's name
  bool member = false;
  bool teamItself = false;  // a team without named members
  bool medal = false;       // the person has an entry of the event that counts
  QString key, groupKey;
};
struct AthleteList {
  std::vector<Athlete> rows;
  int individual = 0, members = 0;
};
AthleteList athletes(const EventData& ev, Key k, const QString& value);

// ---- writes, each one transaction
// A person as the counting tells people apart: the five fields, letter case
// ignored, a Null field the same as an empty one.
struct Person {
  QString name, dob, city, team, coach;
};
// The medal flag of the person's entries in the event (on an event with a
// results section only of the placed ones); returns the entries written.
int setMedalInEvent(data::Database& db, const QString& eventKey, bool resultsSection,
                    const std::vector<Person>& people, bool on);
// The medal flag of the person's entries in every event.
int setMedalEverywhere(data::Database& db, const std::vector<Person>& people, bool on);
// The value of the chosen field in every entry of the event that holds
// `oldValue` (empty: also Null) becomes `newValue`.
int renameValue(data::Database& db, const QString& eventKey, Key k, const QString& oldValue,
                const QString& newValue);

// ---- event texts and signing judges
struct EventTexts {
  QString name, city, dates;
  QString status() const {
    return name + QStringLiteral(", ") + dates + QStringLiteral(", ") + city;
  }
};
EventTexts eventTexts(data::Database& db, const QString& eventKey);
struct Signer {
  QString role, name, city;
};
std::vector<Signer> signers(data::Database& db, const QString& eventKey);

}  // namespace results::medals
