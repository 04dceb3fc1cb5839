/*
 * Computes the aesthetic scores from the texts of a sheet, without touching widgets or the
 * database. compute() clears old results, has stage() work out four components at a time through
 * computeOne(), and adds the two stage totals. It then decides which deviations are reported and
 * which scores exceed their maximum. Each step writes its texts, formulas and flags back into the
 * same Sheet.
 */
#include "scoring/aesthetic/sheet.h"

#include <QLocale>
#include <vector>

#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::aesthetic {
namespace {

using rhythmic::leadingNumber;
using rhythmic::scoreText;

QString u(const char* t) { return QString::fromUtf8(t); }

// A number of a formula: regional sign, as many decimals as it needs.
QString tipNumber(double v) {
  QString t = platform::formatNumber(v);
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) t.replace(QLatin1Char('.'), point);
  return t;
}

// Marks are compared as the decimals they were typed as: a difference equal
// to the limit is allowed, whatever the binary form of the two marks.
bool apart(double a, double b, double limit) {
  const double d = a > b ? a - b : b - a;
  return d > limit + 1e-9;
}

// The score of one component; nullopt without two counting marks.
std::optional<double> computeOne(Component& k, int c) {
  // Only marks above 0 count, and their number picks the rule: two or three are averaged, four
  // lose their highest and lowest, fewer give no score.
  std::array<double, kJudges> v{};
  std::vector<int> counting;
  for (int j = 0; j < kJudges; ++j) {
    v[size_t(j)] = leadingNumber(k.marks[size_t(j)]);
    if (v[size_t(j)] > 0) counting.push_back(j);
  }
  const Part part = partOf(c);
  const bool artistic = part == Part::AV || part == Part::AVB;
  const int n = int(counting.size());
  double mean = 0;
  QString tip;
  std::pair<int, int> concerned{-1, -1};
  if (n == 2) {
    const int a = counting[0], b = counting[1];
    mean = (v[size_t(a)] + v[size_t(b)]) / 2;
    tip = u("(") + tipNumber(v[size_t(a)]) + u("+") + tipNumber(v[size_t(b)]) + u(")/2");
    // Two marks of 8 and 8.5 give 8.25 and pass for TV or EX, where 0.5 is allowed; the same gap
    // in an artistic value is over 0.4 and is flagged.
    if (apart(v[size_t(a)], v[size_t(b)], artistic ? 0.4 : 0.5)) concerned = {a, b};
  } else if (n == 3) {
    QStringList parts;
    double sum = 0;
    int hi = -1, lo = -1;
    // For 8, 8.2 and 8.5 the sum 24.7 is divided by 3; the gap between 8.5 and 8 is over 0.4, so
    // those two cells are flagged.
    for (int j : counting) {
      sum += v[size_t(j)];
      parts << tipNumber(v[size_t(j)]);
      // The last cell holding the highest (lowest) value.
      if (hi < 0 || v[size_t(j)] >= v[size_t(hi)]) hi = j;
      if (lo < 0 || v[size_t(j)] <= v[size_t(lo)]) lo = j;
    }
    mean = sum / 3;
    tip = u("(") + parts.join(u("+")) + u(")/3");
    if (apart(v[size_t(hi)], v[size_t(lo)], 0.4)) concerned = {hi, lo};
  } else if (n == 4) {
    // Of equal extremes the preliminary technical value drops the last,
    // every other component the first.
    const bool last = c == 0;
    // With 8.2, 8.5, 8.5, 8 component 0 drops the third cell as highest and other components the
    // second. The mean is 8.35 either way; only the struck cell differs.
    int hi = 0, lo = 0;
    for (int j = 1; j < kJudges; ++j) {
      const double x = v[size_t(j)];
      if (x > v[size_t(hi)] || (last && x == v[size_t(hi)])) hi = j;
      if (x < v[size_t(lo)] || (last && x == v[size_t(lo)])) lo = j;
    }
    // Equal marks leave hi and lo on one cell. Two different cells must be dropped, or three marks
    // would remain for a mean of two.
    if (hi == lo) {  // four equal marks
      hi = 0;
      lo = 1;
    }
    k.struck[size_t(hi)] = k.struck[size_t(lo)] = true;
    std::vector<int> rest;
    for (int j = 0; j < kJudges; ++j)
      if (j != hi && j != lo) rest.push_back(j);
    const double a = v[size_t(rest[0])], b = v[size_t(rest[1])];
    mean = (a + b) / 2;
    tip = u("(") + tipNumber(a) + u("+") + tipNumber(b) + u(")/2");
    // Only the two remaining marks are compared; the dropped extremes can't cause a deviation.
    if (apart(a, b, 0.3)) concerned = {rest[0], rest[1]};
  } else {
    return std::nullopt;
  }
  const double penalty = leadingNumber(k.penalty), bonus = leadingNumber(k.bonus);
  // A mean of 8.35 with penalty 0.2 and bonus 0.1 gives 8.25. The result isn't cut at the maximum;
  // compute() only flags that.
  const double score = mean - penalty + bonus;
  if (penalty > 0) tip += u("-") + tipNumber(penalty);
  if (bonus > 0) tip += u("+") + tipNumber(bonus);
  k.score = scoreText(score, 3);
  k.tip = tip;
  if (concerned.first >= 0) {
    k.deviation = true;
    k.red[size_t(concerned.first)] = k.red[size_t(concerned.second)] = true;
  }
  // Returned as computed, so the stage sums add the full values and not the displayed texts.
  return score;
}

struct StageSums {
  QString art, artTip, total, totalTip;
  double counted = 0;  // the stage total when the stage is complete, else 0
};

StageSums stage(Sheet& s, int first) {
  std::array<std::optional<double>, 4> score;
  for (int p = 0; p < 4; ++p) score[size_t(p)] = computeOne(s.c[size_t(first + p)], first + p);
  const double tv = score[0].value_or(0), av = score[1].value_or(0), avb = score[2].value_or(0),
               ex = score[3].value_or(0);
  StageSums r;
  const double art = av + avb;
  if (art > 0) r.art = scoreText(art, 3);
  // A stage is complete with TV, EX and a positive artistic sum; one artistic value may be missing
  // and adds 0. TV 8.2, AV 4.1, no AVB and EX 8 give 20.3. Otherwise the artistic sum may still
  // show, but counted stays 0.
  if (score[0] && !r.art.isEmpty() && score[3]) {
    r.counted = tv + art + ex;
    r.total = scoreText(r.counted, 3);
    r.totalTip = scoreText(tv, 3) + u("+") + scoreText(art, 3) + u("+") + scoreText(ex, 3);
    r.artTip = scoreText(av, 3) + u("+") + scoreText(avb, 3);
  }
  return r;
}

}  // namespace

// Both tables follow the component order of partOf, so AVB comes third in each stage despite its
// higher numbers. c must be 0 to 7; it isn't checked.
const char* arrayOf(int c) {
  static const char* const a[] = {"Text12", "Text13", "Text26", "Text14",
                                  "Text16", "Text17", "Text27", "Text18"};
  return a[c];
}

int captionOf(int c) {
  static const int l[] = {1, 2, 25, 3, 4, 5, 26, 6};
  return l[c];
}

double maximumOf(int c) {
  const Part p = partOf(c);
  return p == Part::TV || p == Part::EX ? 10 : 5;
}

void compute(Sheet& s, bool check2) {
  // Needed because the sheet arrives with the previous scores in it and computeOne writes nothing
  // when too few marks count.
  for (Component& k : s.c) {
    k.score.clear();
    k.tip.clear();
    k.struck = {};
    k.red = {};
    k.deviation = k.overMax = false;
  }
  const StageSums pre = stage(s, 0);
  s.artPre = pre.art;
  s.artPreTip = pre.artTip;
  s.totalPre = pre.total;
  s.totalPreTip = pre.totalTip;
  const StageSums fin = stage(s, 4);
  s.artFin = fin.art;
  s.artFinTip = fin.artTip;
  s.totalFin = fin.total;
  s.totalFinTip = fin.totalTip;
  // One complete stage is enough for an overall total; an incomplete one adds 0.
  const double total = pre.counted + fin.counted;
  s.total.clear();
  s.totalTip.clear();
  if (total > 0) {
    s.total = scoreText(total, 3);
    s.totalTip = scoreText(pre.counted, 3) + u("+") + scoreText(fin.counted, 3);
  }
  s.warning = false;
  for (Component& k : s.c) {
    // Without check2 the red cells are dropped, but deviation itself stays set.
    if (!check2) k.red = {};
    if (check2 && k.deviation) s.warning = true;
  }
  for (int c = 0; c < kComponents; ++c) {
    Component& k = s.c[size_t(c)];
    // The shown text is what counts, read back with its regional sign.
    const double shown = leadingNumber(platform::commaToDot(k.score));
    // Comes after the stages, since the note is appended to a formula already built.
    if (shown > maximumOf(c)) {
      k.overMax = true;
      k.tip += maximumOf(c) == 10 ? u(" Сумма превышает допустимую! (10 баллов)")
                                  : u(" Сумма превышает допустимую! (5 баллов)");
    }
  }
}

}  // namespace scoring::aesthetic
