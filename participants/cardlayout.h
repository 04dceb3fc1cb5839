#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/discipline.h"
#include "data/records.h"

namespace data {
class Database;
class Row;
}  // namespace data

// The participant card's plain rules: how the card is laid out for the
// discipline and kind of its group, the apparatus vocabulary, who counts as
// the same person, and counts in words. No widgets here.
namespace participants {

inline constexpr int kMemberRows = 15;
inline constexpr int kSlots = 6;
// An apparatus slot with nothing in it. 0 is "Б.П." (no apparatus), a real choice.
inline constexpr int kNoApparatus = -1;

// A picture by number: a list icon or a tree image of the main window.
struct IconRef {
  enum Kind { List, Tree } kind = List;
  int number = 1;
  bool operator==(const IconRef&) const = default;
};

inline constexpr const char* kTeamHint = "Заполните состав команды на вкладке 'Команда'";
inline constexpr const char* kNewTeamNameHint = "Заполните состав команды на закладке 'Команда'";

struct CardLayout {
  int maxMember = 0;  // index of the last member row in use
  int openRows = 0;   // member rows 1..openRows enabled
  bool performsColumn = false;
  bool scrollBar = false;   // the member rows scroll
  int gradeWidth = 1335;    // twips
  bool nameLocked = false;  // the name is made from the members
  QString nameTooltip;
  bool dobLocked = false;
  bool apparatusCountEnabled = true;
  bool dateListEnabled = true;
  bool ageNames = false;

  bool team = false;
  QString nameLabel;
  QString captionPrefix;  // followed by the name box's text
  QString docTooltip;
  bool teamButtons = false;
  bool authorEnabled = false;
  IconRef icon;
  bool showOutOfCompetition = false;
  // The name of a new team entry is made from its members: the name box
  // shows the hint instead.
  bool newNameFromMembers = false;
};

// `groupPerformance` is the entry's team switch (FLOW_GROUP of a new entry's
// group, GIRL_IS_GROUP of a stored one); `isOFP` whether the group is a
// fitness-test group.
CardLayout cardLayout(const core::Discipline& d, bool groupPerformance, bool isOFP);

// ---- apparatus
struct Apparatus {
  int code;  // -1 none, else 0..7
  QString text;
  int icon;  // 0: no picture
};
// The choice items of an apparatus box, item 1 (code -1) first.
QList<Apparatus> apparatusItems(const core::Discipline& d);
// The items of the count boxes ("1 вид" ...): three for duets and trios.
QStringList apparatusCounts(const core::Discipline& d);
// The seven rows of the results table: names, empty where a row is unused.
QStringList resultRowNames(const core::Discipline& d);
// The combo index of a code (code + 1 counting from 0) and back.
inline int itemOfCode(int code) { return code + 1; }
inline int codeOfItem(int item) { return item - 1; }

using Order = std::array<int, kSlots>;
// The group's order FLOW_V1..FLOW_V6 or an entry's GIRL_V1..GIRL_V6; a
// field that is Null or empty is no apparatus.
Order groupOrder(const data::Row& flowRow);
Order entryOrder(const data::Row& girlRow);
// Slots holding an apparatus.
int orderCount(const Order& o);

// ---- same person
// The person of a GIRLS row; Null fields read as empty.
data::Athlete personOf(const data::Row& girlRow);
// Keys of every entry of the person in the event (performing or not), in
// full-key order.
QStringList samePersonKeys(data::Database& db, const QString& eventKey, const data::Athlete& a);

// ---- counts in words
// The form of a noun for a count: one ("участник"), few ("участника"),
// many ("участников").
QString plural(qint64 n, const QString& one, const QString& few, const QString& many);
// "5 участников"
QString countText(qint64 n, const QString& one, const QString& few, const QString& many);

}  // namespace participants
