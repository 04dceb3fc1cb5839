/*
 * Turns typed marks into complete decimals and numbers into cell or tooltip text. normaliseCell
 * repairs the text itself, while the display functions go through a number and format it again.
 */
#include "scoring/aerobics/cells.h"

#include <QVariant>

#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::aerobics {
namespace {

// Counts from 1; past the end it gives a null character, which matches neither zero nor the point,
// so short texts need no length checks.
QChar at(const QString& t, int n) { return n <= t.size() ? t[n - 1] : QChar(); }

}  // namespace

QString normaliseCell(const QString& typed, CellRule rule) {
  QString t = typed;
  if (t == QLatin1String(".")) return QString();
  const QChar point = QLatin1Char('.');
  const bool hadPoint = t.contains(point);
  // 05 -> 0.5, 0 -> 0.
  if (at(t, 1) == QLatin1Char('0') && at(t, 2) != point && !hadPoint)
    t = QStringLiteral("0.") + t.mid(1);
  const double v = rhythmic::leadingNumber(t);
  if (at(t, 3) != point && v > 10 && !t.contains(point))
    t.insert(1, point);  // 95 -> 9.5, 100 -> 1.00
  else if (t == QLatin1String("10"))
    t = QStringLiteral("10.0");
  else if (t == QLatin1String("0.0") || t == QLatin1String("0.") || t == QLatin1String("0"))
    t = QStringLiteral("0.0");
  else if (rule == CellRule::Fitness && at(t, 3) == point && v > 10 && t.size() == 3)
    t += QLatin1Char('0');  // 12. -> 12.0
  // Reached by a single digit such as 5; an empty text has size 0 and stays empty.
  if (t.size() == 1) t += QStringLiteral(".0");
  if (rule == CellRule::Fitness && t.size() == 2) t += QLatin1Char('0');
  return t;
}

QString shownAerobicsMark(const QVariant& stored) {
  if (stored.isNull()) return QString();
  const double v = platform::toNumber(platform::commaToDot(stored.toString()), 0.0);
  // The negated comparison also turns NaN away.
  if (!(v > 0)) return QString();
  QString t = platform::formatNumber(v);
  if (!t.contains(QLatin1Char('.'))) t += QStringLiteral(".0");
  return t;
}

QString plainNumber(double x) { return rhythmic::regionalPoint(platform::formatNumber(x)); }

// A single-precision value by its own shortest digits: 1.3f is 1.3.
QString plainNumber(float x) {
  // 1.3f widened to double is about 1.29999995; seven significant digits give 1.3 back before
  // formatting.
  return rhythmic::regionalPoint(
      platform::formatNumber(QString::number(double(x), 'g', 7).toDouble()));
}

}  // namespace scoring::aerobics
