#include "scoring/kata/sheet.h"

#include <QLocale>

#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::kata {

double cellValue(const QString& text) { return rhythmic::leadingNumber(text); }

QString scoreText(double x) { return rhythmic::scoreText(x, 1); }

QString formulaNumber(float x) {
  // Seven significant digits, as single precision holds: sums such as
  // 8.4 + 8.4 + 8.4 show as 25.2.
  QString t = QString::number(double(x), 'g', 7);
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) t.replace(QLatin1Char('.'), point);
  return t;
}

void compute(Sheet& s) {
  std::array<float, kRounds> sums{};
  for (int r = 0; r < kRounds; ++r) {
    Round& round = s.rounds[size_t(r)];
    round.sum.clear();
    round.tip.clear();
    round.struck.fill(false);
    round.dropped = Dropped{};
    std::array<float, kMarks> v{};
    int count = 0;
    for (int k = 0; k < kMarks; ++k) {
      v[size_t(k)] = float(cellValue(round.marks[size_t(k)]));
      if (v[size_t(k)] > 0) ++count;
    }
    float sum = 0;
    bool formed = false;
    auto add = [&](int k) {
      sum = float(sum + v[size_t(k)]);
      if (!round.tip.isEmpty()) round.tip += QLatin1Char('+');
      round.tip += formulaNumber(v[size_t(k)]);
    };
    if (count == kMarks) {
      // Of equal extremes the later cell is dropped.
      float high = 0, low = 1000;
      int highCell = 0, lowCell = 0;
      for (int k = 0; k < kMarks; ++k) {
        if (v[size_t(k)] >= high) high = v[size_t(k)], highCell = k;
        if (v[size_t(k)] <= low) low = v[size_t(k)], lowCell = k;
      }
      // All five equal: the referee's and the first judge's marks go.
      if (highCell == lowCell) lowCell = 0, highCell = 1;
      round.dropped = {cellValue(round.marks[size_t(lowCell)]),
                       cellValue(round.marks[size_t(highCell)]), lowCell, highCell};
      for (int k = 0; k < kMarks; ++k) {
        if (k == lowCell || k == highCell)
          round.struck[size_t(k)] = true;
        else
          add(k);
      }
      formed = true;
    } else if (count >= 3) {
      // A short panel counts the referee and the first two judges.
      for (int k = 0; k < 3; ++k) add(k);
      formed = true;
    }
    if (formed) {
      round.sum = scoreText(sum);
      sums[size_t(r)] = sum;
    } else {
      round.tip.clear();
    }
  }
  s.total.clear();
  s.totalTip.clear();

  if (sums[0] > 0 && sums[1] > 0) {
    s.total = scoreText(float(sums[0] + sums[1]));
    s.totalTip = formulaNumber(sums[0]) + QStringLiteral(" +") + formulaNumber(sums[1]);
  }
}

QString normalise(const QString& typed) {
  QString t = typed;
  // A lone point is no mark.
  if (t == QLatin1String(".")) return QString();
  const bool point = t.contains(QLatin1Char('.'));
  // 05 is 0.5: a leading zero stands for "0.".
  if (!point && t.size() >= 1 && t[0] == QLatin1Char('0')) t = QStringLiteral("0.") + t.mid(1);
  // 95 is 9.5 and 725 is 7.25: a mark above 10 typed without its point.
  if (!point && !(t.size() >= 3 && t[2] == QLatin1Char('.')) && cellValue(t) > 10)
    t.insert(1, QLatin1Char('.'));
  else if (t == QLatin1String("10"))
    t = QStringLiteral("10.0");
  else if (t == QLatin1String("0.0") || t == QLatin1String("0.") || t == QLatin1String("0"))
    t = QStringLiteral("0.0");
  if (t.size() == 1) t += QStringLiteral(".0");
  return t;
}

QString shownMark(const std::optional<double>& stored) {
  if (!stored || *stored <= 0) return QString();
  // Every decimal typed is kept; whole marks show one.
  QString t = platform::formatNumber(platform::roundHalfAway(*stored, 3));
  if (!t.contains(QLatin1Char('.'))) t += QStringLiteral(".0");
  return t;
}

}  // namespace scoring::kata
