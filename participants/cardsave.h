#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/discipline.h"
#include "data/records.h"
#include "participants/cardlayout.h"

// What the participant card writes, as plain data: the kinds of entry that
// decide the checks, the checks themselves and the writes of a new entry
// and of the person's existing entries. No widgets here.
namespace participants {

struct Member {
  QString name, dob, grade;
  int active = 0;  // aesthetic groups: 1 performs
};

// The card's boxes as the save takes them.
struct CardData {
  QString name, city, club, coach, post;
  QString grade, dob;  // as typed
  bool outOfCompetition = false;
  int teamFlag = 0;             // the hidden group-performance switch
  std::vector<Member> members;  // rows 0..MaxMember
};

// ---- kinds
// A team entry is checked member by member (aesthetic group, or the team flag).
bool groupEntry(const core::Discipline& d, int teamFlag);
// Its members are stored in a TEAMS row.
bool teamKind(const core::Discipline& d, int teamFlag);
// The team's name is made of its members' names.
bool memberNamed(const core::Discipline& d);
// The entry's own birth year must be given.
bool dobRequired(const core::Discipline& d);
// GIRL_IS_GROUP_TYPE of a new entry: 1 duet, 2 trio, else 0.
int groupType(const core::Discipline& d);
// The grade as stored: " ВК" after it when out of competition.
QString storedGrade(const QString& grade, bool outOfCompetition);
// The grade as the card shows it: every " ВК" taken out.
QString shownGrade(const QString& stored);

// ---- checks
// The members' names up to the first empty one, joined with ", ", control
// characters as spaces, trimmed; `complete` is false when an empty name
// stopped the walk.
struct JoinedNames {
  QString text;
  bool complete = true;
};
JoinedNames joinMemberNames(const std::vector<Member>& members);

// The first member row with a birth year and no name, or a name and no
// birth year.
struct MemberProblem {
  int row = 0;
  enum Kind { NoName, NoDob } kind = NoName;
};
std::optional<MemberProblem> firstMemberProblem(const std::vector<Member>& members);

// ---- writes (each one transaction; a failure throws data::DbError and
// leaves every row as it was)
struct NewEntryPlace {
  QString eventKey, dayKey, groupKey, subFlowKey;
  int startN = 0;
  Order vids{-1, -1, -1, -1, -1, -1};
  bool isOFP = false;
};
// Adds the entry's GIRLS row with the fields its group's discipline needs,
// its empty RES row and, for a team kind, its TEAMS row.
data::NewRow saveNewEntry(data::Database& db, const CardData& c, const core::Discipline& d,
                          const NewEntryPlace& at);

// Rewrites the personal data of every entry in `sameKeys`; the entry whose
// key is entryKeys[n] takes vids[n] as its apparatus, the others keep
// theirs. Members go to each entry's TEAMS row; for a team kind a missing
// row is made. Performs flags are written for aesthetic groups only.
void saveExistingEntries(data::Database& db, const CardData& c, const core::Discipline& d,
                         const QStringList& sameKeys, const QStringList& entryKeys,
                         const std::vector<Order>& vids);

}  // namespace participants
