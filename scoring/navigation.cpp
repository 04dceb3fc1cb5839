/*
 * Works out positions in the tree and in the participant list from plain keys and texts, without
 * any widget. The functions answer with an index or a key, and with nullopt or an empty text when
 * there is nowhere to go; moving the selection is left to the caller.
 */
#include "scoring/navigation.h"

#include <QDate>

#include "data/records.h"

namespace scoring {

std::optional<int> walkSiblings(const std::vector<Sibling>& siblings, int current, bool forward) {
  const int n = int(siblings.size());
  if (current < 0 || current >= n) return std::nullopt;
  const QString& key = siblings[size_t(current)].key;
  if (key.isEmpty()) return std::nullopt;
  const QChar kind = key.back();
  if (kind != QLatin1Char('S') && kind != QLatin1Char('F')) return std::nullopt;
  const QString& endText = siblings[size_t(forward ? n - 1 : 0)].text;
  // Nodes are compared by text, so a node that shares its text with the end node counts as the end
  // and does not move.
  if (siblings[size_t(current)].text == endText) return std::nullopt;
  int i = current;
  const int step = forward ? 1 : -1;
  while (i + step >= 0 && i + step < n) {
    // From an S node the walk passes a B node and stops at the next S; if only breaks follow, it
    // ends on the last node.
    i += step;
    const Sibling& s = siblings[size_t(i)];
    if (s.text == endText || (!s.key.isEmpty() && s.key.back() == kind)) break;
  }
  return i == current ? std::nullopt : std::optional<int>(i);
}

std::optional<int> stepRow(int current, int count, bool forward) {
  if (current < 0 || current >= count) return std::nullopt;
  const int to = current + (forward ? 1 : -1);
  if (to < 0 || to >= count) return std::nullopt;
  return to;
}

QString sectionKey(const QString& nodeKey, const QString& parentKey) {
  if (nodeKey.isEmpty()) return {};
  switch (nodeKey.back().unicode()) {
    case 'R':
    case 'D':
    case 'V': return nodeKey;
    case 'B':
    case 'K': return parentKey;
    default: return {};
  }
}

QString firstGroupOfSection(const std::vector<GroupOfSection>& groups, const QString& section) {
  if (section.isEmpty()) return {};
  const GroupOfSection* best = nullptr;
  auto earlier = [](const GroupOfSection& a, const GroupOfSection& b) {
    const QDate da = data::parseDateText(a.date), db = data::parseDateText(b.date);
    // A valid date comes before an invalid one; two invalid dates count as equal, and the names
    // decide.
    if (da != db) return da.isValid() && (!db.isValid() || da < db);
    return a.fullName < b.fullName;
  };
  for (const GroupOfSection& g : groups) {
    if (!g.key.endsWith(QLatin1Char('F'))) continue;
    // Whole parts are compared, so section 1R does not match 11R.
    if (!g.fullKey.split(QLatin1Char('.')).contains(section)) continue;
    if (!best || earlier(g, *best)) best = &g;
  }
  return best ? best->key : QString();
}

}  // namespace scoring
