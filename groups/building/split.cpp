/*
 * Cuts the builder's list into flows and times them. countFlows() turns the settings and the row
 * count into numbers, splitToFlows() makes spans and times from these, and writeFlows() puts the
 * result into the rows. Spans count rows from 1 with both ends included, so the code subtracts 1
 * wherever it indexes a vector.
 */
#include "groups/building/split.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"
#include "schedule/timing.h"

namespace groups::building {

int wholeNumber(const QString& text) {
  const QString t = text.trimmed();
  // Takes the longest prefix that looks like a number, with a minus allowed just at the front: "90
  // сек" is read as "90".
  int end = 0;
  while (end < t.size() && (t[end].isDigit() || t[end] == QLatin1Char('.') ||
                            t[end] == QLatin1Char(',') || (end == 0 && t[end] == QLatin1Char('-'))))
    ++end;
  const auto v = platform::parseNumber(t.left(end));
  if (!v || !std::isfinite(*v) || *v <= 0) return 0;
  // No performance or flow size comes near this; it keeps every product in range.
  return int(std::min(platform::roundHalfEven(*v), 1.0e6));
}

int secondsBox(const CountSettings& s) {
  // The order decides: est comes before the discipline, and the discipline before ofp and group,
  // which count just for disciplines without a box of their own.
  if (s.est) return s.shortProgram ? 4 : 3;
  switch (s.discipline) {
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    case 8: return 8;
    default: break;
  }
  return s.ofp ? 2 : s.group ? 1 : 0;
}

Counts countFlows(const CountSettings& s, int rows) {
  Counts c;
  c.seconds = wholeNumber(s.seconds[size_t(secondsBox(s))]);
  if (s.discipline == 7 || s.discipline == 5 || s.est || s.ofp)
    c.apparatus = 1;
  else
    c.apparatus = std::clamp(s.vid, 0, 6) + (s.bp ? 1 : 0);
  // Stands after the general rule so that it replaces whatever est, ofp or vid gave for artistic.
  if (s.discipline == 8) c.apparatus = !s.artMan ? 4 : s.artGrade == 0 ? 3 : 6;
  c.rows = std::max(rows, 0);
  // The spinners keep these at 3..500 and 1..10; a flow never has no room.
  c.perFlow = std::max(wholeNumber(s.perFlow), 1);
  c.minLast = std::max(wholeNumber(s.minLast), 1);
  // With 8 per flow and at least 3 in the last, 20 rows give 2 flows and a remainder of 4, hence a
  // third flow; 18 rows leave 2, too few, and stay at 2 flows.
  c.flowCount = c.rows / c.perFlow;
  c.remainder = c.rows - c.flowCount * c.perFlow;
  // Fewer rows than one flow holds: a single flow takes them. Clearing the remainder stops the
  // test below from adding a second.
  if (c.flowCount == 0) {
    c.flowCount = 1;
    c.remainder = 0;
  }
  if (c.remainder >= c.minLast) ++c.flowCount;
  return c;
}

Split splitToFlows(const Counts& c, bool ofp, int start) {
  Split s;
  const int F = std::max(c.flowCount, 1), n = c.rows, P = std::max(c.perFlow, 1);
  s.flows.resize(size_t(F));
  for (int k = 1; k <= F; ++k) {
    FlowSpan& f = s.flows[size_t(k - 1)];
    f.first = (k - 1) * P + 1;
    f.last = std::min(f.first + P - 1, n);
  }
  // Rows beyond the last full flow. For 26 rows in 3 flows of 8, L is 2 and the flows become 1-8,
  // 9-17 and 18-26.
  const int L = n - s.flows.back().last;
  if (L > 0 && L <= F) {
    // The last L flows take one row more each.
    for (int j = 1; j <= L; ++j) {
      const int k = F - L + j;
      s.flows[size_t(k - 1)].last += j;
      if (k != F) s.flows[size_t(k)].first += j;
    }
    s.flows.back().last = n;
  } else if (L > F) {
    // More leftover rows than flows: 23 rows in 2 flows of 10 leave 3, so q is 1, the first flow
    // becomes 1-11 and the last takes 12-23, the odd row included.
    const int q = L / F;
    for (int k = 1; k <= F; ++k) {
      s.flows[size_t(k - 1)].last += q * k;
      if (k != F) s.flows[size_t(k)].first += q * k;
    }
    s.flows.back().last = n;
  }
  int t = start;
  for (FlowSpan& f : s.flows) {
    f.start = t;
    // A new group's entries all perform: the same length the schedule
    // recomputation will give the stored flow.
    f.end = t + schedule::flowMinutes(std::max(f.rows(), 0), ofp ? 1 : c.apparatus, c.seconds);
    t = f.end;
  }
  s.duration = s.flows.back().end - s.flows.front().start;
  s.durationText = s.duration < 0 ? QStringLiteral("0 час 0 мин.")
                                  : QString::number(s.duration / 60) + QStringLiteral(" час ") +
                                        QString::number(s.duration % 60) + QStringLiteral(" мин.");
  s.timeRange = schedule::rangeText(s.flows.front().start, s.flows.back().end);
  return s;
}

void writeFlows(std::vector<BuilderRow>& rows, const Split& s) {
  for (size_t k = 0; k < s.flows.size(); ++k) {
    const FlowSpan& f = s.flows[k];
    const QString number = QString::number(k + 1);
    const QString time = flowTimeText(f.start, f.end);
    // The second bound keeps a split made for a longer list from writing past the rows.
    for (int r = f.first; r <= f.last && r <= int(rows.size()); ++r) {
      rows[size_t(r - 1)].flow = number;
      rows[size_t(r - 1)].flowTime = time;
    }
  }
}

}  // namespace groups::building
