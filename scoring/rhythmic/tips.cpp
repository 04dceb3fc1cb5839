/*
 * Puts together the formula behind a score from the texts of the judges' marks, choosing its shape
 * by kind, row and number of filled marks. Marks are parsed as numbers only to pick which texts to
 * keep or whether a halving fits. An empty text means there is no formula to show.
 */
#include "scoring/rhythmic/tips.h"

#include <vector>

#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::rhythmic {
namespace {

// The two marks left of four once the highest (the first of equals) and the
// lowest (the last of equals) are dropped, in cell order.
QString middle(const std::array<QString, kJudges>& c) {
  // Marks 0.3, 0.5, 0.5, 0.4 lose the second and the first cell, which leaves (0.5+0.4)/2.
  double hi = 0, lo = 100;
  int h = -1, l = -1;
  for (int j = 0; j < kJudges; ++j) {
    const double v = leadingNumber(c[size_t(j)]);
    if (v > hi) hi = v, h = j;
    if (v <= lo) lo = v, l = j;
  }
  QStringList keep;
  for (int j = 0; j < kJudges; ++j)
    if (j != h && j != l) keep << c[size_t(j)];
  if (keep.size() != 2) return QString();
  return QStringLiteral("(") + keep[0] + QStringLiteral("+") + keep[1] + QStringLiteral(")/2");
}

QStringList filled(const std::array<QString, kJudges>& c) {
  QStringList r;
  for (const QString& t : c)
    if (!t.isEmpty()) r << t;
  return r;
}

QString sum(const QStringList& m) { return m.join(QLatin1Char('+')); }

}  // namespace

QString formulaTip(char kind, int r, const Row& row, const Rules& rules) {
  const QString score = kind == 'D' ? row.dScore : kind == 'E' ? row.eScore : row.aScore;
  if (score.isEmpty()) return QString();
  const QString ten = QStringLiteral("10 - (");
  if (kind == 'D') {
    const QString d12 = row.D[0] + QLatin1Char('+') + row.D[1];
    if (r > 0) return d12;
    if (row.fourJudgeD) return middle(row.D);
    if (rules.man || rules.teams) return d12;
    // The score itself tells a mean from a sum: marks 3.0 and 4.0 show (3.0+4.0)/2 under a score
    // of 3.5, but 3.0+4.0 under 7.0. Both sides are narrowed to float so that rounding in double
    // does not spoil the equality.
    const float avg = float(float(leadingNumber(row.D[0]) + leadingNumber(row.D[1])) / 2.0f);
    const float shown = float(leadingNumber(platform::commaToDot(score)));
    if (avg == shown) return QLatin1Char('(') + d12 + QStringLiteral(")/2");
    return d12;
  }
  const auto& cells = kind == 'E' ? row.E : row.A;
  const QStringList m = filled(cells);
  const bool pair = kind == 'A' && rules.duetTrio;
  switch (m.size()) {
    case 2: return ten + sum(m) + (pair ? QStringLiteral(")") : QStringLiteral(")/2"));
    case 3:
      if (kind == 'A' && (rules.man || rules.duetTrio)) return QString();
      return ten + sum(m) + QStringLiteral(")/3");
    // The text from middle has its own brackets, so the prefix that opens one is not used.
    case 4: return QStringLiteral("10 - ") + middle(cells);
    default: return QString();
  }
}

}  // namespace scoring::rhythmic
