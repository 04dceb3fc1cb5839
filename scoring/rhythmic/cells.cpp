/*
 * Turns rhythmic mark cells between typed text, stored numbers and shown text. Typing passes
 * through filterKey, leaving a cell through normalise, saving through markValue or numberValue,
 * and loading through shownMark or shownDeduction. They share leadingNumber, which reads what it
 * can and yields 0 otherwise, so callers that must tell a zero from no number check the text as
 * well. Computed scores leave in the user's decimal sign and have to be converted back before they
 * are read.
 */
#include "scoring/rhythmic/cells.h"

#include <QLocale>

#include "data/records.h"
#include "platform/numbers.h"

namespace scoring::rhythmic {
namespace {

bool digitsOnly(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!c.isDigit()) return false;
  return true;
}

// A text that reads as zero and holds nothing but digits and one point.
bool zeroText(const QString& t) {
  bool digit = false, point = false;
  for (QChar c : t) {
    if (c.isDigit()) {
      // A single nonzero digit decides it: 0.05 is no zero text.
      if (c != QLatin1Char('0')) return false;
      digit = true;
    } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A point without digits is not a zero, so it needs at least one digit.
  return digit;
}

// Goes by length alone: 9 becomes 9.00 and 9.5 becomes 9.50. Other lengths pass unchanged, 10 and
// 9.75 among them.
QString twoDecimals(QString t) {
  if (t.size() == 1) t += QStringLiteral(".00");
  if (t.size() == 3) t += QLatin1Char('0');
  return t;
}

}  // namespace

double leadingNumber(QStringView text) {
  QString t;
  int i = 0;
  const QStringView s = text.trimmed();
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) t += s[i++];
  bool point = false, digit = false;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c.isDigit()) {
      t += c;
      digit = true;
    } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
      t += QLatin1Char('.');
      point = true;
    } else {
      // The first character that doesn't fit ends the number, a second point included: 1.2.3 reads
      // as 1.2.
      break;
    }
  }
  if (!digit) return 0.0;
  return platform::toNumber(t, 0.0);
}

std::optional<QChar> filterKey(QChar key, const QString& text) {
  // Mapped before the test for a second point, so these keys are refused too once the text has
  // one.
  if (key == QLatin1Char(',') || key == QLatin1Char('/') || key == QLatin1Char('?'))
    key = QLatin1Char('.');
  if (key == QChar(8)) return key;
  if (key == QLatin1Char('.')) {
    // Refused also when the selected text holding the point would go.
    if (text.contains(QLatin1Char('.'))) return std::nullopt;
    return key;
  }
  if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return key;
  return std::nullopt;
}

QString normalise(CellKind kind, const QString& typed) {
  QString t = typed;
  // A lone point is no mark.
  if (t == QLatin1String(".")) return QString();
  // A leading zero stands for the units: 05 becomes 0.5 here and 0.50 at the end. The point added
  // also keeps the text out of the shorthand below.
  if (digitsOnly(t) && t.startsWith(QLatin1Char('0'))) t = QStringLiteral("0.") + t.mid(1);
  // Only whole digits above 10 are shorthand: 95 becomes 9.5 and 875 becomes 8.75, while 10 stays
  // ten.
  const bool shorthand = digitsOnly(t) && leadingNumber(t) > 10;
  if (shorthand) t.insert(1, QLatin1Char('.'));
  if (kind != CellKind::Penalty && !shorthand) {
    if (t == QLatin1String("10"))
      t = QStringLiteral("10.00");
    else if (t == QLatin1String("0.0") || t == QLatin1String("0.") || t == QLatin1String("0"))
      t = QStringLiteral("0.00");
  }
  // A D mark may exceed ten, but only with its point typed: 12.5 ends as 12.50, whereas 12 has
  // already become 1.2.
  if (kind == CellKind::D && leadingNumber(t) > 10 && t.size() >= 3 && t[2] == QLatin1Char('.')) {
    if (t.size() == 3)
      t += QStringLiteral("00");
    else if (t.size() == 4)
      t += QLatin1Char('0');
  }
  return twoDecimals(t);
}

std::optional<double> markValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0.0;
  const double v = leadingNumber(t);
  if (v > 0) return v;
  // Reached for 0 or less. A negative number is no zero text, so it ends as nullopt like a text
  // without digits.
  if (zeroText(t)) return data::kZeroMark;
  return std::nullopt;
}

double numberValue(const QString& text) { return leadingNumber(text); }

namespace {

// The stored number as text with "." ("" for Null and 0).
QString storedText(const QVariant& v) {
  if (v.isNull()) return QString();
  QString t = platform::commaToDot(v.toString());
  bool ok = false;
  const double x = t.toDouble(&ok);
  if (ok) t = platform::formatNumber(x);
  if (t == QLatin1String("0")) return QString();
  return t;
}

}  // namespace

QString shownMark(CellKind kind, const QVariant& stored) {
  if (stored.isNull()) return QString();
  // Tested on the raw value first, so that a typed zero shows as 0.00 and not as an empty cell.
  if (data::isZeroMark(platform::toNumber(platform::commaToDot(stored.toString()), -1)))
    return QStringLiteral("0.00");
  QString t = storedText(stored);
  if (t.isEmpty()) return t;
  const double v = leadingNumber(t);
  if (kind == CellKind::D) {
    const bool third = t.size() >= 3 && t[2] == QLatin1Char('.');
    if (v > 10 && !third)
      t += QStringLiteral(".00");
    else if (v != 10 && (t == QLatin1String("0.0") || t == QLatin1String("0.")))
      t = QStringLiteral("0.00");
    else if (v != 10 && third && v > 10)
      t += t.size() == 3 ? QStringLiteral("00") : t.size() == 4 ? QStringLiteral("0") : QString();
    else if (v == 10)
      t = QStringLiteral("10.00");
    return twoDecimals(t);
  }
  // A whole number above 10 is read as shorthand here, as in normalise: 85 shows as 8.50.
  if (v > 10 && digitsOnly(t)) t.insert(1, QLatin1Char('.'));
  return twoDecimals(t);
}

QString shownDeduction(const QVariant& stored) {
  QString t = storedText(stored);
  if (t.isEmpty()) return t;
  if (leadingNumber(t) > 10 && digitsOnly(t)) t.insert(1, QLatin1Char('.'));
  return twoDecimals(t);
}

QString scoreText(double x, int decimals) {
  return regionalPoint(platform::formatFixed(x, decimals));
}

QString regionalPoint(QString t) {
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) t.replace(QLatin1Char('.'), point);
  return t;
}

}  // namespace scoring::rhythmic
