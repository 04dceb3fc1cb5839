/*
 * Completes a typed mark to a full decimal text and formats a stored one for its cell. normalise
 * first settles where the point belongs and then pads with zeros by length, so the padding relies
 * on the point being in place.
 */
#include "scoring/aesthetic/cells.h"

#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::aesthetic {

QString normalise(const QString& typed) {
  using rhythmic::leadingNumber;
  QString t = typed;
  // A lone point is no mark.
  if (t == QLatin1String(".")) return QString();
  const QChar point = QLatin1Char('.');
  // "05" becomes "0.5" and is padded to "0.500"; a bare "0" becomes "0.", then "0.0", then
  // "0.000".
  if (t.startsWith(QLatin1Char('0')) && !t.contains(point)) {
    t = QStringLiteral("0.") + t.mid(1);
  } else if (t.size() > 1 && t.startsWith(QLatin1Char('0')) && t[1] != point) {
    // Zeros in front of a number that has its point further on are dropped
    // (05.5 -> 5.5, 00.5 -> 0.5).
    while (t.size() > 1 && t[0] == QLatin1Char('0') && t[1] != point) t.remove(0, 1);
  }
  // Above 10 without a point, the point goes after the first digit: "85" gives "8.5", "125" gives
  // "1.25".
  if (!t.contains(point) && leadingNumber(t) > 10)
    t.insert(1, point);
  else if (t == QLatin1String("10"))
    t += QStringLiteral(".0");
  else if (t == QLatin1String("0") || t == QLatin1String("0.") || t == QLatin1String("0.0"))
    t = QStringLiteral("0.0");
  else if (t.size() == 3 && t[2] == point && leadingNumber(t) > 10)
    t += QLatin1Char('0');
  // Length decides the padding: "8.5" gains two zeros, "8.55" and "10.0" gain one.
  if (t.size() == 1) t += QStringLiteral(".000");
  if (t.size() == 3) t += QStringLiteral("00");
  if (t.size() == 4) t += QLatin1Char('0');
  return t;
}

QString markText(const QVariant& stored) {
  if (stored.isNull()) return QString();
  const double v = platform::toNumber(platform::commaToDot(stored.toString()), 0.0);
  if (!(v > 0)) return QString();
  return platform::formatFixed(v, 3);
}

}  // namespace scoring::aesthetic
