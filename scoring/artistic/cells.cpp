/*
 * Maps between grid cells, apparatus slots and RES fields, and turns mark texts into stored
 * numbers and back. A typed text passes filterKey key by key, then normalise, then storedValue;
 * shownMark makes the text again from what was stored. The functions keep no state of their own.
 */
#include "scoring/artistic/cells.h"

#include "data/records.h"
#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/store.h"

namespace scoring::artistic {
namespace {

bool digitsOnly(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!c.isDigit()) return false;
  return true;
}

bool pointAt(const QString& t, int i) { return t.size() > i && t[i] == QLatin1Char('.'); }

}  // namespace

// Women's scores 8 to 11 start at cells 42, 48, 54 and 60: score 9 gives 42 + 6 * 1 = 48.
int baseOfScore(int i) {
  if (i >= 0 && i <= 5) return kCells * i;
  if (i >= 8 && i <= 11) return kWomenBase + kCells * (i - 8);
  return 0;
}

// Cells 36 to 41 belong to neither panel and give 0. Cell 47 gives 5 / 6 + 1 = 1, cell 48 gives 2.
int slotOfCell(int i) {
  if (i >= 0 && i < kCells * kMenSlots) return i / kCells + 1;
  if (i >= kWomenBase && i < kWomenBase + kCells * kWomenSlots)
    return (i - kWomenBase) / kCells + 1;
  return 0;
}

QString apparatusName(bool man, int n) {
  static const char* const men[] = {"Вольные упражнения",  "Конь",       "Кольца", "Опорный прыжок",
                                    "Параллельные брусья", "Перекладина"};
  static const char* const women[] = {"Опорный прыжок", "Разновысокие брусья", "Бревно",
                                      "Вольные упражнения"};
  // slotCount is taken from another table and must not exceed the six and four names here.
  if (n < 1 || n > slotCount(man)) return QString();
  return QString::fromUtf8(man ? men[n - 1] : women[n - 1]);
}

std::optional<QChar> filterKey(QChar key, const QString& text) {
  return rhythmic::filterKey(key, text);
}

QString normalise(const QString& typed, int decimals) {
  QString t = typed;
  // A lone point is no mark.
  if (t == QLatin1String(".")) return QString();
  const QString zeros(decimals, QLatin1Char('0'));
  // 05 -> 0.5; only for digits, so that 05.5 never gets a second point.
  if (digitsOnly(t) && t.startsWith(QLatin1Char('0')) && !pointAt(t, 1))
    t = QStringLiteral("0.") + t.mid(1);
  const double v = cellValue(t);
  if (digitsOnly(t) && !pointAt(t, 2) && v > 10) {
    // Typed without its point: 95 -> 9.5, 925 -> 9.25.
    t.insert(1, QLatin1Char('.'));
  } else if (t == QLatin1String("10")) {
    // Stays at two decimals, as the padding below takes texts of 3 or 4 characters and this has 5.
    t = QStringLiteral("10.00");
  } else if (t == QLatin1String("0.0") || t == QLatin1String("0.") || t == QLatin1String("0")) {
    t = QStringLiteral("0.") + zeros;
  } else if (pointAt(t, 2) && v > 10) {
    // 12. becomes 12.000 and 12.5 becomes 12.500. The padding below counts one digit before the
    // point and would stop a zero short.
    if (t.size() == 3)
      t += zeros;
    else if (t.size() == 4)
      t += zeros.left(decimals - 1);
  }
  // Completion of d, d.d and d.dd (and 10., 10.0).
  if (t.size() == 1) t += QLatin1Char('.') + zeros;
  // 0.5, made from 05, grows to 0.500 here; 1.345 is long enough and stays.
  if (t.size() == 3 || t.size() == 4)
    while (t.size() < 2 + decimals) t += QLatin1Char('0');
  return t;
}

double cellValue(const QString& text) { return rhythmic::leadingNumber(text); }

double storedValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0.0;
  const double v = cellValue(t);
  // A typed zero stays apart from an empty cell.
  return v > 0 ? v : data::kZeroMark;
}

QString shownMark(const QVariant& stored) {
  if (stored.isNull()) return QString();
  const double v = platform::toNumber(platform::commaToDot(stored.toString()), 0.0);
  // The zero mark has to be above 0 to pass this test and small enough to round to 0.000.
  if (!(v > 0)) return QString();
  return platform::formatFixed(v, 3);
}

QString scoreText(double x) { return rhythmic::scoreText(x, 3); }

double scoreValue(const QString& text) { return cellValue(platform::commaToDot(text)); }

// With fig the columns are D1, E1 to E4 and the deduction; without it D1, D2, E1 to E3 and the
// deduction.
QString resField(int n, int c, bool fig) {
  if (c == 5) return rhythmic::deductionField(n, 'D');
  if (c == 0) return rhythmic::markField(n, 'D', 1);
  if (!fig && c == 1) return rhythmic::markField(n, 'D', 2);
  // E1.. from column 1 (one D) or column 2 (two D).
  return rhythmic::markField(n, 'E', fig ? c : c - 1);
}

}  // namespace scoring::artistic
