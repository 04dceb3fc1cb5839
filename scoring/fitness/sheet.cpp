/*
 * Converts between the texts of the test cells, their total and the stored marks, without touching
 * widgets or the database. The total is summed, formatted for display and read back from that
 * display for storing.
 */
#include "scoring/fitness/sheet.h"

#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::fitness {

double cellValue(const QString& text) { return rhythmic::leadingNumber(text); }

float total(const std::vector<QString>& cells) {
  float t = 0.0f;
  // Each addition is done in double and then narrowed to float, so rounding occurs at every step
  // and the order of the cells can matter.
  for (const QString& c : cells) t = float(double(t) + cellValue(c));
  return t;
}

QString totalText(float total) {
  // The single-precision sum by its own digits: 17.45f rounds as 17.45.
  const double x = QString::number(double(total), 'g', 7).toDouble();
  return rhythmic::scoreText(x, 1);
}

double storedTotal(const QString& shown) { return rhythmic::leadingNumber(shown); }

QString markText(const QVariant& stored) {
  if (stored.isNull()) return QString();
  const double v = platform::toNumber(platform::commaToDot(stored.toString()), 0.0);
  if (v == 0) return QString();
  QString t = platform::formatNumber(v);
  // For 7 there is no point and ".0" is added; for 12.5 one digit follows the point and a zero is
  // added.
  const int point = t.indexOf(QLatin1Char('.'));
  if (point < 0) return t + QStringLiteral(".0");  // 7 -> 7.0, 10 -> 10.0, 25 -> 25.0
  // 12.5 -> 12.50: the cell's completion leaves it as it is.
  if (v > 10 && v < 100 && t.size() - point - 1 == 1) t += QLatin1Char('0');
  return t;
}

}  // namespace scoring::fitness
