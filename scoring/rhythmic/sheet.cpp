/*
 * Computes the rhythmic panel's scores from the texts of its cells. computeRow derives D, E and A
 * for one row, combines them into the row result and then adds up the whole sheet again from the
 * texts of every row. Scores are kept as text with the user's decimal sign and read back through
 * scoreOf, so totals agree with the rounded figures on the panel. Most sums are cut to single
 * precision at each step; changing that can move a last decimal.
 */
#include "scoring/rhythmic/sheet.h"

#include <vector>

#include "data/records.h"
#include "platform/numbers.h"
#include "scoring/rhythmic/cells.h"

namespace scoring::rhythmic {
namespace {

// The marks of four cells in cell order: a zero typed shows as the zero mark.
struct Marks {
  std::vector<float> v;
  std::vector<int> cell;
};

// Empty cells are left out, so with gaps the n-th mark is not judge n's. Only when all four cells
// are filled do the two indexes agree, and the callers of trim rely on that.
Marks collect(const std::array<QString, kJudges>& cells) {
  Marks m;
  for (int j = 0; j < kJudges; ++j) {
    if (cells[size_t(j)].isEmpty()) continue;
    const float x = float(leadingNumber(cells[size_t(j)]));
    // Any text that isn't a positive number counts as the zero mark, so the judge still counts as
    // having marked.
    m.v.push_back(x > 0 ? x : float(data::kZeroMark));
    m.cell.push_back(j);
  }
  return m;
}

struct Trimmed {
  float mean = 0;
  int high = -1, low = -1;  // cells dropped
  bool wide = false;        // spread above one point
};

// Of equal highest marks the first is dropped, of equal lowest the last.
Trimmed trim(const std::array<float, kJudges>& v) {
  // Marks 8.0, 8.5, 9.0 and 8.2 drop 9.0 and 8.0 and give a mean of 8.35. With four equal marks
  // the first and the last go, so two different cells are dropped. The high index stays -1 unless
  // some mark is above 0.
  Trimmed t;
  float hi = 0, lo = 10000;
  for (int j = 0; j < kJudges; ++j) {
    if (v[size_t(j)] > hi) {
      hi = v[size_t(j)];
      t.high = j;
    }
    if (v[size_t(j)] <= lo) {
      lo = v[size_t(j)];
      t.low = j;
    }
  }
  float sum = 0;
  for (int j = 0; j < kJudges; ++j)
    if (j != t.high && j != t.low) sum = float(sum + v[size_t(j)]);
  t.mean = float(sum / 2.0f);
  // The margin over 1 absorbs rounding in the subtraction, so a spread of exactly one point is not
  // wide.
  t.wide = float(hi - lo) > 1.001f;
  return t;
}

double num(const QString& t) { return leadingNumber(t); }
// A computed text read back: "," as ".".
float scoreOf(const QString& t) { return float(leadingNumber(platform::commaToDot(t))); }

// E and A: 10 less the deduction of the judges' marks; nullopt without one.
std::optional<float> brigade(const std::array<QString, kJudges>& cells, bool duetTrio,
                             std::array<bool, kJudges>& red, std::array<bool, kJudges>& struck,
                             const Rules& rules) {
  const Marks m = collect(cells);
  // Cleared first, so flags from an earlier computation don't outlive a removed mark.
  red = {};
  struck = {};
  std::optional<float> ded;
  switch (m.v.size()) {
    case 4: {
      const Trimmed t = trim({m.v[0], m.v[1], m.v[2], m.v[3]});
      ded = t.mean;
      struck[size_t(t.high)] = struck[size_t(t.low)] = true;
      if (t.wide && rules.check2) red[size_t(t.high)] = red[size_t(t.low)] = true;
      break;
    }
    // Three marks are averaged, but give a duet or trio no score.
    case 3:
      if (!duetTrio) ded = float(float(float(m.v[0] + m.v[1]) + m.v[2]) / 3.0f);
      break;
    // Marks 1.2 and 0.8 add up to 2.0 for a duet or trio, a score of 8.0. Otherwise they average
    // 1.0, a score of 9.0.
    case 2: ded = duetTrio ? float(m.v[0] + m.v[1]) : float(float(m.v[0] + m.v[1]) / 2.0f); break;
    default: break;
  }
  if (!ded) return std::nullopt;
  return float(10.0f - *ded);
}

}  // namespace

int calcDWAFor(const QString& eventJudge, bool isNull, int current) {
  if (isNull || eventJudge.isEmpty() || eventJudge == QLatin1String("0")) return 0;
  if (eventJudge == QLatin1String("1")) return 1;
  return current;
}

void computeRow(Sheet& s, int r, const Rules& rules) {
  Row& row = s.rows[size_t(r)];
  row.dRed = {};
  // D: the trimmed mean of four judges in the first row, else the two panels.
  double dNet = 0;
  bool dOk = false;
  Marks dm = collect(row.D);
  bool four = r == 0;
  // Every cell must be above 0, which also guarantees the four marks read below. With a typed zero
  // among them the row falls to the two-mark branch.
  for (const QString& c : row.D) four = four && num(c) > 0;
  row.fourJudgeD = four;
  if (four) {
    const Trimmed t = trim({dm.v[0], dm.v[1], dm.v[2], dm.v[3]});
    if (t.wide && rules.check2) row.dRed[size_t(t.high)] = row.dRed[size_t(t.low)] = true;
    row.dScore = scoreText(t.mean, 3);
    // The score text shows D before its deduction; only the row result uses the net value.
    dNet = double(t.mean) - num(row.dDeduction);
    dOk = true;
  } else if (dm.v.size() >= 2) {
    // Takes the first two marks entered, whichever cells they are in. In the first row 6.4 and 6.8
    // give 6.6 as an average or 13.2 as a sum; the other rows always add.
    float d = float(dm.v[0] + dm.v[1]);
    if (r == 0 && !rules.teams && !rules.man && rules.calcDWA == 0) d = float(d / 2.0f);
    row.dScore = scoreText(d, 3);
    dNet = double(d) - num(row.dDeduction);
    dOk = true;
  } else {
    row.dScore.clear();
  }
  // The duet and trio rule is passed on for A only; E is always averaged.
  const auto e = brigade(row.E, false, row.eRed, row.eStruck, rules);
  row.eScore = e ? scoreText(*e, 3) : QString();
  const double eNet = (e ? double(*e) : 0.0) - num(row.eDeduction);
  const auto a = brigade(row.A, rules.duetTrio, row.aRed, row.aStruck, rules);
  row.aScore = a ? scoreText(*a, 3) : QString();
  const double aNet = a ? double(*a) : 0.0;
  // A row has a result only when D, E and A are each above 0 after their deductions, so a
  // half-filled row shows none.
  if (dOk && dNet > 0 && eNet > 0 && aNet > 0)
    row.result = scoreText(eNet + dNet + aNet - num(row.penalty), 3);
  else
    row.result.clear();

  // Totals add the texts as shown.
  float total = 0, pen = 0, sub = 0;
  bool red = false;
  // Runs over all rows, taking the others as last computed. Their texts and red flags must
  // therefore be up to date.
  for (const Row& x : s.rows) {
    total = float(total + scoreOf(x.result));
    pen = float(pen + float(num(x.dDeduction) + num(x.eDeduction)) + float(num(x.penalty)));
    sub = float(sub + float(float(scoreOf(x.dScore) + scoreOf(x.eScore)) + scoreOf(x.aScore)));
    for (int j = 0; j < kJudges; ++j)
      red = red || x.dRed[size_t(j)] || x.eRed[size_t(j)] || x.aRed[size_t(j)];
  }
  s.total = scoreText(total, 3);
  s.penalty = scoreText(pen, 2);
  s.subtotal = scoreText(sub, 3);
  s.warning = rules.check2 && red;
}

void computeAll(Sheet& s, const Rules& rules) {
  // Each pass renews the totals; those of the last one stand, when every row has been computed.
  for (int r = 0; r < kRows; ++r) computeRow(s, r, rules);
}

}  // namespace scoring::rhythmic
