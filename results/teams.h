#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Database;
}

// Team scoring of one event: cities or clubs ranked by the sum, over the
// event's groups, of the group's coefficient times the results of the
// team's ticked entries. Plain code over the database; the results window
// shows what it returns and stores the user's ticks and coefficients
// through it.
namespace results {

enum class Basis { City = 0, Club = 1 };

// A team: the entries of one city or one club, whatever else they hold (a
// club's members may give several cities). Names compare as the program
// compares text, letter case ignored; a team written in several ways shows
// the spelling of its first entry by name (Spellings).
struct Team {
  QString name;
  bool operator==(const Team&) const = default;
};

struct TeamGroup {
  QString name;  // the group's name without its time range
  float k = 1.0f;
  QString flowKey;
  QString fullKey;
};

// A group's name as lists show it: FLOW_FULLNAME without the time range
// and " Группа: " that begin it.
QString groupName(const QString& flowFullName);
// The coefficient as shown and read back: two decimals with ".".
QString coefficientText(float k);
float coefficientOf(const QString& text);

// The groups of the event ("F" rows), by FLOW_AGE_FROM descending; a Null
// coefficient counts as 1.
std::vector<TeamGroup> teamGroups(data::Database& db, const QString& eventKey);
// The event's teams of the basis in alphabetical order; entries without a
// basis value belong to none.
std::vector<Team> teams(data::Database& db, const QString& eventKey, Basis basis);

struct Member {
  QString name;
  QString group;     // its group's name
  QString groupKey;  // FLOW_KEY
  QString girlKey;
  double result = 0;  // 0 when Null or not above 0
  float k = 1.0f;
  float credit = 0;  // k times the shown result, in single precision
  QString resultText;
  QString creditText;
  bool checked = false;
};
// The team's entries in name order; an entry whose six identity fields
// (name, birth, grade, city, club, coach) all equal the row before's is the
// same person and listed once (letter case ignored). A Null field equals
// only a Null field.
std::vector<Member> teamMembers(data::Database& db, const QString& eventKey, Basis basis,
                                const Team& team);

struct Counters {
  int listed = 0;
  int ticked = 0;
  float sum = 0;  // sum of the ticked members' credits, in single precision
  QString sumText;
};
Counters countersOf(const std::vector<Member>& members);

struct TeamRow {
  Team team;
  float total = 0;
  QString totalText;  // three decimals, padded to three integer digits
  QString place;      // padded place
};
// Rows of the teams whose total is above 0, highest total first (equal
// totals in team order); equal displayed totals share a place and the next
// total takes the next number (1, 1, 2).
std::vector<TeamRow> teamRows(data::Database& db, const QString& eventKey, Basis basis,
                              const std::vector<TeamGroup>& groups);

// ---- the choices the user makes, stored at once
void storeTick(data::Database& db, const QString& girlKey, bool on);
// Every key in one transaction.
void storeTicks(data::Database& db, const QStringList& girlKeys, bool on);
void storeCoefficient(data::Database& db, const QString& flowKey, float k);
// The basis and the team size of the event.
void storeTeamOptions(data::Database& db, const QString& eventKey, int basis, int teamSize);

}  // namespace results
