#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// The builder's list of entries over plain values: one row per athlete or
// team, the members text of a team row, and the hand edits of the list.
namespace groups {

// One row of the builder's list. The start number always equals the row's
// position; the entry's own data (name … grade, members) travels with the
// entry when rows are reordered, the flow, its time and the apparatus stay
// with the position.
struct BuilderRow {
  QString number;  // row text: start number
  QString name, birth, city, club, coach, grade;
  QString flow;                // "1", "2", … (sub-item 7)
  QString flowTime;            // "09:30 - 10:10" (sub-item 8)
  std::array<QString, 6> vid;  // apparatus of items 1..6 (sub-items 9..14)
  QString members;             // team members text (sub-item 15)

  // Sub-items 1..15 by number, as the list view shows them.
  QString sub(int i) const;
  void setSub(int i, const QString& v);
  bool operator==(const BuilderRow&) const = default;
};

struct Member {
  QString name, birth, grade;
  bool operator==(const Member&) const = default;
};
struct Members {
  std::vector<Member> items;
  QString author;
  bool operator==(const Members&) const = default;
};

// n member items ("name*birth*grade|"), then the author. Missing items are
// written empty; a "*" or "|" inside a field becomes a blank, so the text
// always keeps its n + 1 parts.
QString formatMembers(const Members& m, int n);
// Reads n items and the author (the part after the last "|"). A short text
// gives empty items; an empty text gives n empty items and no author.
Members parseMembers(const QString& text, int n);

// "hh:mm - hh:mm" of a flow; minutes of the day, a minute step of 60 carries
// into the hour.
QString flowTimeText(int startMinutes, int endMinutes);

// Which settings make every row a team, and how many members a team has.
struct TeamSettings {
  int discipline = 1;      // discipline item 1..8
  bool group = false;      // "Групповые выступления"
  bool aesthetic = false;  // "Эстетическая гимнастика"
  int groupType = 0;       // Combo21: 5 and more / duets / trios
  int aerKind = 0;         // Combo10
  int manType = 0;         // Combo12
  int kataType = 0;        // Combo14
};
bool teamMode(const TeamSettings& s);
// Member slot count of a team row; 1 outside team mode.
int memberSlots(const TeamSettings& s);
// The popup captions for teams ("Добавить команду"…); kata groups keep the
// wording for athletes.
bool teamWording(const TeamSettings& s);

// The list itself: the edits of the builder's hand commands.
class BuilderList {
 public:
  const std::vector<BuilderRow>& rows() const { return rows_; }
  std::vector<BuilderRow>& rows() { return rows_; }
  int count() const { return int(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  // Appends an entry numbered count() + 1.
  void add(BuilderRow r);
  // Overwrites the entry's own data of row i (name … grade, members).
  void edit(int i, const BuilderRow& r);
  // Removes row i and numbers every row by its position.
  void remove(int i);
  void clear() { rows_.clear(); }
  void reserve(int n) { rows_.reserve(size_t(std::max(n, 0))); }
  // Swaps the entry data of row i and row i + d; the new row, or nullopt
  // when the move leaves the list.
  std::optional<int> move(int i, int d);
  // False when every row stands in one flow.
  bool severalFlows() const;
  // The flows row i may move to, in the order the move window offers them.
  QStringList flowChoices(int i) const;
  // Puts row i into `flow`, sorts the rows by flow number (numerically,
  // keeping the order within a flow) and renumbers them; the new position
  // of the moved row.
  int moveToFlow(int i, const QString& flow);
  void renumber();

 private:
  std::vector<BuilderRow> rows_;
};

}  // namespace groups
