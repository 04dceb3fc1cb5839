/*
 * Computes an aerobics score from cell texts without touching any widget. compute() adds the
 * penalties, runs brigade() once for E and once for A, divides D1D2 by the coefficient and, when
 * the parts its category needs are present, sums them into the total. An empty score text means
 * that there is no value, and the total depends on that.
 */
#include "scoring/aerobics/compute.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/numbers.h"
#include "scoring/aerobics/cells.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::aerobics {
namespace {

double value(const QString& text) { return rhythmic::leadingNumber(text); }
QString fixed(double x, int decimals) { return rhythmic::scoreText(x, decimals); }

// The exact decimal of a typed mark, in ten-thousandths: marks carry few
// decimals, and their binary form must not move a mean across a band's end.
qint64 units(double x) { return std::llround(x * 10000.0); }

struct Extremes {
  int high = 0, low = 0;
};

// Highest and lowest among `cells`, the last (or first) of equal marks.
Extremes extremes(const std::array<double, kJudges>& v, const std::vector<int>& cells, bool last) {
  // The cell list must not be empty. Both results start at its first cell, and they are equal at
  // the end only when all listed marks are equal.
  Extremes e{cells.front(), cells.front()};
  for (int i : cells) {
    if (last ? v[size_t(i)] >= v[size_t(e.high)] : v[size_t(i)] > v[size_t(e.high)]) e.high = i;
    if (last ? v[size_t(i)] <= v[size_t(e.low)] : v[size_t(i)] < v[size_t(e.low)]) e.low = i;
  }
  return e;
}

QString joined(const std::array<double, kJudges>& v, int n) {
  QStringList parts;
  for (int i = 0; i < n; ++i) parts << plainNumber(v[size_t(i)]);
  return parts.join(QLatin1Char('+'));
}

}  // namespace

QString over10Warning() { return QString::fromUtf8(" Сумма превышает допустимую! (10 баллов)"); }

int limitHundredths(double middleMean) {
  const qint64 m = units(middleMean);
  if (m >= 80000) return 30;
  if (m >= 70000) return 40;
  if (m >= 60000) return 50;
  return 60;
}

Brigade brigade(const std::array<QString, kJudges>& cells, bool eBrigade, bool check2) {
  Brigade b;
  std::array<double, kJudges> v{};
  int count = 0;
  for (int i = 0; i < kJudges; ++i) {
    v[size_t(i)] = value(cells[size_t(i)]);
    if (v[size_t(i)] > 0) ++count;
  }
  int used = 0;
  std::vector<int> dropped;
  if (count == 4 || count == 5) {
    used = 4;
    Extremes e = extremes(v, {0, 1, 2, 3}, eBrigade);
    // All four marks are equal, so one cell came out as both extremes. Striking cells 1 and 0
    // still leaves two middle marks, cells 2 and 3.
    if (e.high == e.low) e = {1, 0};
    dropped = {e.high, e.low};
  } else if (count == 6) {
    used = 6;
    Extremes e = extremes(v, {0, 1, 2, 3, 4, 5}, true);
    if (e.high == e.low) e = {1, 0};
    std::vector<int> rest;
    for (int i = 0; i < kJudges; ++i)
      if (i != e.high && i != e.low) rest.push_back(i);
    Extremes inner = extremes(v, rest, true);
    // With six equal marks, cells 1 and 0 went first and rest is 2, 3, 4, 5; dropping its last two
    // leaves 2 and 3 in the middle.
    if (inner.high == inner.low) inner = {rest[3], rest[2]};
    dropped = {e.high, e.low, inner.high, inner.low};
  } else {
    return b;
  }
  std::vector<int> middle;
  for (int i = 0; i < used; ++i) {
    const bool drop = std::find(dropped.begin(), dropped.end(), i) != dropped.end();
    b.struck[size_t(i)] = drop;
    if (!drop) middle.push_back(i);
  }
  // Exactly two cells are left: four less two, or six less four.
  const double m1 = v[size_t(middle[0])], m2 = v[size_t(middle[1])];
  b.value = float(float(m1) + float(m2)) / 2.0f;
  b.tip = QStringLiteral("(%1+%2)/2").arg(plainNumber(m1), plainNumber(m2));
  // Whole hundredths keep binary noise out of the limit: 8.3 and 8.0 give 30, which their mean
  // 8.15 still allows, while 8.4 and 8.0 give 40 and are disputed.
  const qint64 distance = std::llround(platform::roundHalfEven(std::fabs(m1 - m2), 2) * 100.0);
  if (distance > limitHundredths((m1 + m2) / 2.0)) {
    b.disputed = true;
    if (check2) b.red[size_t(middle[0])] = b.red[size_t(middle[1])] = true;
    float sum = 0.0f;
    // A disputed brigade averages the struck marks too: 8.0, 8.4, 7.5 and 9.0 give 32.9 / 4 =
    // 8.225 instead of 8.2.
    for (int i = 0; i < used; ++i) sum = float(sum + float(v[size_t(i)]));
    b.value = sum / float(used);
    b.tip = QStringLiteral("(%1)/%2").arg(joined(v, used)).arg(used);
  }
  b.score = fixed(double(b.value), 3);
  if (value(b.score) > 10) {
    b.over10 = true;
    b.tip += over10Warning();
  }
  return b;
}

Result compute(const Marks& m, int category, float cfD, bool check2) {
  Result r;
  if (category >= 0 && category <= 3) {
    r.difficulty = DifficultyRow::Enabled;
    r.coefCaption = QString::fromUtf8("Коэфф=");
    r.coefText = fixed(double(cfD), 1);
  } else if (category == 4 || category == 5) {
    r.difficulty = DifficultyRow::Disabled;
  }
  // Penalties.
  QStringList given;
  for (const QString& p : m.penalties) {
    const double x = value(p);
    r.penaltySum = float(r.penaltySum + float(x));
    if (x > 0) given << plainNumber(x);
  }
  if (r.penaltySum > 0) {
    r.penalty = fixed(double(r.penaltySum), 2);
    r.penaltyTip = given.join(QLatin1Char('+'));
  }
  r.E = brigade(m.E, true, check2);
  r.A = brigade(m.A, false, check2);
  // Difficulty.
  const double d1d2 = value(m.D1D2);
  // A zero coefficient leaves D empty, as does a zero D1D2, and categories 0 to 3 then get no
  // total.
  if (cfD != 0) {
    r.d = float(d1d2) / cfD;
    if (r.d > 0) r.D = fixed(double(r.d), 3);
  }
  r.dTip = plainNumber(d1d2) + QLatin1Char('/') + plainNumber(cfD);
  // The score of the performance.
  const bool withD = category >= 0 && category <= 3;
  const bool withoutD = category == 4 || category == 5;
  if ((withD && !r.E.score.isEmpty() && !r.A.score.isEmpty() && !r.D.isEmpty()) ||
      (withoutD && !r.E.score.isEmpty() && !r.A.score.isEmpty())) {
    // The sum takes the unrounded parts, but the tooltip prints each with three decimals, so
    // adding up the tooltip can differ in the last digit.
    float t = float(r.E.value + r.A.value);
    if (withD) t = float(t + r.d);
    t = float(t - r.penaltySum);
    r.total = fixed(double(t), 3);
    r.totalTip = fixed(double(r.E.value), 3) + QLatin1Char('+') + fixed(double(r.A.value), 3);
    if (withD) r.totalTip += QLatin1Char('+') + fixed(double(r.d), 3);
    if (r.penaltySum > 0) r.totalTip += QLatin1Char('-') + fixed(double(r.penaltySum), 3);
  }
  r.note = check2 && (r.E.disputed || r.A.disputed);
  return r;
}

}  // namespace scoring::aerobics
