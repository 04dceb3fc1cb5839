#pragma once

#include <QString>
#include <array>
#include <optional>

// The kata panel as plain data: the marks of the three rounds (the referee
// in cell 0, judges 1 to 4 in cells 1 to 4), what the computation makes of
// them and the two tie-break flags. The panel reads its cells into a Sheet,
// computes, and shows the result.
namespace scoring::kata {

inline constexpr int kRounds = 3;  // round 1, round 2, the final
inline constexpr int kMarks = 5;

// The marks a round dropped: its lowest and highest, and the cells that held
// them. Nothing dropped: all empty.
struct Dropped {
  std::optional<double> min, max;
  std::optional<int> minCell, maxCell;
};

struct Round {
  std::array<QString, kMarks> marks;
  // Computed: the round's sum in the regional format (empty: no sum) and
  // its formula ("8.5+8+8.2").
  QString sum, tip;
  std::array<bool, kMarks> struck{};
  Dropped dropped;
};

struct Sheet {
  std::array<Round, kRounds> rounds;
  QString total, totalTip;  // rounds 1 and 2 together
  // Places after rounds 1 and 2 and in the final, as the ranking of the
  // stored values left them; the computation does not touch them.
  QString place12, placeF;
  bool flag1 = false, flag2 = false;
};

// The value of a cell: the number its text begins with ("," read as "."),
// 0 when there is none.
double cellValue(const QString& text);

// The round sums, struck marks, dropped marks and the total of rounds 1 and
// 2, from the marks alone: whatever an earlier computation left is replaced.
// Five marks drop the highest and the lowest (of equal ones the later cell;
// all five equal: cells 0 and 1) and add the other three; three or four
// marks add cells 0 to 2; fewer give no sum.
void compute(Sheet& s);

// A kata score as the panel shows it: one decimal, the user's decimal sign.
QString scoreText(double x);
// A number as a formula shows it: seven significant digits at most, no
// trailing zeros, the user's decimal sign.
QString formulaNumber(float x);

// A mark typed into a mark cell, completed when the cell is left
// (95 -> 9.5, 05 -> 0.5, 5 -> 5.0, 10 -> 10.0, 0 -> 0.0).
QString normalise(const QString& typed);

// A stored mark or score as its cell shows it: one decimal at least, with
// "."; 0, a negative value and Null show empty.
QString shownMark(const std::optional<double>& stored);

}  // namespace scoring::kata
