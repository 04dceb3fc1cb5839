#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Where the panel's previous/next buttons go: a walk over the siblings of the
// selected tree node, and a step through the participant list.
namespace scoring {

struct Sibling {
  QString key;   // node key; its last letter is the kind
  QString text;  // nodes are compared by their texts
};

// The sibling the flow/group walk ends on, starting at `current`, or nullopt
// when nothing moves. Only flows ("S") and groups ("F") walk; breaks are
// stepped over unless they are the first or last node, where the walk stops.
std::optional<int> walkSiblings(const std::vector<Sibling>& siblings, int current, bool forward);

// The list row (0-based) a participant step selects, or nullopt at an end.
std::optional<int> stepRow(int current, int count, bool forward);

// The section a cover click opens from: the node itself for an event ("R"),
// a day ("D") or a results day ("V"), the parent for a break ("B", "K");
// empty for any other node.
QString sectionKey(const QString& nodeKey, const QString& parentKey);

struct GroupOfSection {
  QString key;       // FLOW_KEY
  QString fullKey;   // FLOW_FULLKEY
  QString date;      // FLOW_DATE, dd.mm.yyyy
  QString fullName;  // FLOW_FULLNAME, beginning with the time range
};
// The earliest group under the section (the section key one of the full
// key's dot-separated parts), by date and then full name; empty when none.
QString firstGroupOfSection(const std::vector<GroupOfSection>& groups, const QString& section);

}  // namespace scoring
