#pragma once

#include <QString>
#include <array>

// The rhythmic panel as plain data: the texts of the seven apparatus rows'
// cells, what the row computation makes of them and the panel's totals.
// The panel reads its cells into a Sheet, computes, and shows the result.
namespace scoring::rhythmic {

inline constexpr int kRows = 7;
inline constexpr int kJudges = 4;

struct Row {
  // Judges' marks; the spare fifth cell of each family is not kept.
  std::array<QString, kJudges> D, E, A;
  // Hidden deductions and the penalty ("Сбавка").
  QString dDeduction, eDeduction, aDeduction, penalty;

  // Computed: scores and the row result with three decimals, empty when
  // there is none.
  QString dScore, eScore, aScore, result;
  bool fourJudgeD = false;  // row 1 with four D marks: all four D columns used
  std::array<bool, kJudges> dRed{}, eRed{}, aRed{};
  std::array<bool, kJudges> eStruck{}, aStruck{};
};

struct Sheet {
  std::array<Row, kRows> rows;
  QString total;         // Label4(14)
  QString penalty;       // Label4(16), two decimals
  QString subtotal;      // Label4(17)
  bool warning = false;  // the spread warning strip
};

// What the computation needs to know of the group and the event.
struct Rules {
  bool teams = false;     // FLOW_GROUP not 0
  bool man = false;       // men's group
  bool duetTrio = false;  // duet or trio
  int calcDWA = 0;        // D without apparatus from two panels: 0 average, 1 sum
  bool check2 = false;    // mark the spread of more than one point in red
};

// Row r (0..6) from its marks, then the totals and the warning.
void computeRow(Sheet& s, int r, const Rules& rules);
// Every row, first to last.
void computeAll(Sheet& s, const Rules& rules);

// The event's EVENT_JUDGE as the option: empty or "0" average, "1" sum,
// anything else keeps `current`.
int calcDWAFor(const QString& eventJudge, bool isNull, int current);

}  // namespace scoring::rhythmic
