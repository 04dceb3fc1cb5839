#include "scoring/artistic/sheet.h"

#include "scoring/rhythmic/cells.h"

namespace scoring::artistic {
namespace {

// A number inside a formula: the shortest form, at most `digits` significant,
// with the user's decimal sign.
QString num(double x, int digits) {
  return rhythmic::regionalPoint(QString::number(x, 'g', digits));
}

bool present(const QString& t) { return !t.isEmpty(); }

// One D, up to four E deductions, the penalty. Returns whether the row has
// a score.
bool figRow(Row& r, float& score) {
  const float D = float(cellValue(r.cells[0]));
  const double P = cellValue(r.cells[5]);
  std::vector<int> given;  // columns 1..4 that hold a mark
  for (int c = 1; c <= 4; ++c)
    if (present(r.cells[size_t(c)])) given.push_back(c);
  auto mark = [&](int c) { return cellValue(r.cells[size_t(c)]); };
  float E = 0;
  QString f = num(D, 7);
  if (given.size() == 2 || given.size() == 3) {
    // The marks given, wherever they stand in the row.
    double sum = 0;
    f += QStringLiteral("+10-(");
    for (size_t i = 0; i < given.size(); ++i) {
      sum += mark(given[i]);
      if (i) f += QLatin1Char('+');
      f += num(mark(given[i]), 15);
    }
    E = float(10 - sum / double(given.size()));
    f += QStringLiteral(")/%1").arg(given.size());
  } else if (given.size() == 4) {
    // The highest and the lowest drop: the last of equals, at single precision.
    int hi = 0, lo = 0;
    float high = 0, low = 1000;
    for (int c = 1; c <= 4; ++c) {
      const float m = float(mark(c));
      if (m >= high) high = m, hi = c;
      if (m <= low) low = m, lo = c;
    }
    if (hi == lo) lo = 1, hi = 2;
    r.struck[size_t(hi)] = r.struck[size_t(lo)] = true;
    float kept = 0;
    QString a, b;
    for (int c = 1; c <= 4; ++c) {
      if (c == hi || c == lo) continue;
      kept = float(kept + mark(c));
      (a.isEmpty() ? a : b) = num(mark(c), 15);
    }
    E = float(10 - kept / 2.0f);
    f += QStringLiteral("+(10-(") + a + QLatin1Char('+') + b + QStringLiteral(")/2)");
  } else {
    return false;
  }
  score = float(double(D) + double(E) - P);
  if (P > 0) f += QLatin1Char('-') + num(P, 15);
  if (!(D > 0 && E > 0)) return false;
  r.formula = f;
  return true;
}

// D1, D2, three E deductions, the penalty: all five marks needed.
bool simpleRow(Row& r, float& score) {
  for (int c = 0; c <= 4; ++c)
    if (!present(r.cells[size_t(c)])) return false;
  auto v = [&](int c) { return cellValue(r.cells[size_t(c)]); };
  const float D = float((v(0) + v(1)) / 2);
  const float E = float((v(2) + v(3) + v(4)) / 3);
  score = float(double(D) - double(E) - v(5));
  const auto& t = r.cells;
  r.formula = QStringLiteral("(") + t[0] + QLatin1Char('+') + t[1] + QStringLiteral(")/2-(") +
              t[2] + QLatin1Char('+') + t[3] + QLatin1Char('+') + t[4] + QStringLiteral(")/3");
  if (present(t[5])) r.formula += QLatin1Char('-') + t[5];
  return true;
}

}  // namespace

Sheet Sheet::empty(bool man, bool fig) {
  Sheet s;
  s.man = man;
  s.fig = fig;
  s.rows.resize(size_t(slotCount(man)));
  return s;
}

void compute(Sheet& s) {
  float total = 0;
  for (Row& r : s.rows) {
    r.score.clear();
    r.formula.clear();
    r.struck.fill(false);
    float score = 0;
    if (s.fig ? figRow(r, score) : simpleRow(r, score)) {
      r.score = scoreText(score);
      total = float(total + score);
    } else {
      r.formula.clear();
    }
  }
  s.total = scoreText(total);
}

}  // namespace scoring::artistic
