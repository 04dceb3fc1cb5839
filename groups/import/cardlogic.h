#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "groups/builderlist.h"

namespace data {
class Database;
}

// The athlete and team card of the builder's list over plain values: its
// shape per kind, the checks of a save, the row it writes and the lists of
// its type-ahead.
namespace groups {

struct CardKind {
  bool team = false;
  bool composed = false;       // the name is made of the member names
  bool yearEnabled = true;     // Combo1(1)
  bool askIncomplete = false;  // an empty member row asks before saving
  bool membersNeedYear = true;
  int members = 0;      // team size
  int icon = 1;         // list picture
  int height = 2925;    // twips
  int frameHeight = 0;  // Frame2
  int authorTop = 0;    // Frame3
  QString caption, nameLabel;
};
CardKind cardKind(const TeamSettings& s);

inline constexpr int kCardMemberRows = 15;
QStringList cardGradeItems();
// Y - 3 down to Y - 40.
QStringList cardYearItems(int currentYear);
// What a composed kind shows in the name box of a new entry.
QString composedPlaceholder();

// The card's boxes as texts.
struct CardInput {
  QString name, city, club, coach, grade, year;
  std::vector<Member> members;  // kCardMemberRows rows
  QString author;
};

// The composed name of the members 0..n-1 joined by ", ". `firstEmpty` is
// the first empty member row (asked about on the kinds that ask), -1 when
// the team is complete.
struct ComposedName {
  QString name;
  int firstEmpty = -1;
};
// `stopAtEmpty`: the name ends at the first empty row (the user agreed to
// save an incomplete team); otherwise empty rows are passed over.
ComposedName composeName(const std::vector<Member>& members, int n, bool stopAtEmpty);

// Why a save stops, and the box that gets the focus.
struct CardRefusal {
  enum Box { None, Name, Year, MemberName, MemberYear } box = None;
  int row = -1;
  QString text;
  explicit operator bool() const { return box != None; }
};
CardRefusal checkCard(const CardInput& in, const CardKind& kind);

// The texts the card writes: name, city, club and coach cleaned, members
// (team kinds) as the members text of n slots.
BuilderRow cardRow(const CardInput& in, const CardKind& kind);
// The boxes an existing row opens with (members of n slots read from the
// row's text on a team card).
CardInput cardInputOf(const BuilderRow& row, const CardKind& kind);

// ---- type-ahead
struct NameEntry {
  QString name;
  QString city, club, coach, author, grade, birth, key;
};
struct TypeAheadLists {
  std::vector<NameEntry> names;
  QStringList cities, clubs, coaches, authors;
};
// From every event of the database: names of GIRLS in name order, then the
// member names 1..6 of TEAMS; the distinct cities, clubs, coaches and
// authors. « and » read as straight quotes; blank entries are left out.
TypeAheadLists loadTypeAhead(data::Database& db);
// The first entry that begins with `typed`, letter case ignored.
std::optional<int> matchPrefix(const QStringList& list, const QString& typed);
QStringList namesOf(const TypeAheadLists& l);
// Members 1..6 of the team entry `key`, in slot order (empty slots kept);
// empty when the entry has no team row.
std::vector<Member> storedTeam(data::Database& db, const QString& key);

}  // namespace groups
