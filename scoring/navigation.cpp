#include "scoring/navigation.h"

namespace scoring {

std::optional<int> walkSiblings(const std::vector<Sibling>& siblings, int current, bool forward) {
  const int n = int(siblings.size());
  if (current < 0 || current >= n) return std::nullopt;
  const QString& key = siblings[size_t(current)].key;
  if (key.isEmpty()) return std::nullopt;
  const QChar kind = key.back();
  if (kind != QLatin1Char('S') && kind != QLatin1Char('F')) return std::nullopt;
  const QString& endText = siblings[size_t(forward ? n - 1 : 0)].text;
  if (siblings[size_t(current)].text == endText) return std::nullopt;
  int i = current;
  const int step = forward ? 1 : -1;
  while (i + step >= 0 && i + step < n) {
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

}  // namespace scoring
