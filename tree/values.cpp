/*
 * Converts between numbers and the text of the list, using the current QLocale in both directions.
 */
#include "tree/values.h"

#include <QLocale>

#include "platform/numbers.h"

namespace tree {

QString regionalFixed(double x, int decimals) {
  // Round first with the system's rule, then let the locale lay the digits out.
  const double r = platform::roundHalfAway(x, decimals);
  // Negative zero also equals 0.0, so a value such as -0.004 that rounds to it at two decimals is
  // shown without a minus sign.
  return QLocale().toString(r == 0.0 ? 0.0 : r, 'f', decimals);
}

double cellNumber(const QString& text) {
  const QLocale loc;
  const QString dec = loc.decimalPoint();
  const QString group = loc.groupSeparator();
  QString t;
  t.reserve(text.size());
  bool seenDigit = false, seenPoint = false;
  qsizetype i = 0;
  const QString s = text.trimmed();
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) t += s[i++];
  // With "." as decimal sign and "," for grouping, "1,234.5 m" builds "1234.5": the comma is
  // skipped, the point taken and the space ends the scan.
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c.isDigit() && c.unicode() <= '9') {
      t += c;
      seenDigit = true;
    } else if (!seenPoint && (c == QLatin1Char('.') || s.mid(i, dec.size()) == dec)) {
      t += QLatin1Char('.');
      seenPoint = true;
      i += (c == QLatin1Char('.') ? 0 : dec.size() - 1);
    } else if (seenDigit && !seenPoint && !group.isEmpty() && s.mid(i, group.size()) == group) {
      i += group.size() - 1;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0;
  return platform::toNumber(t, 0.0);
}

}  // namespace tree
