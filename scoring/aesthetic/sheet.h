#pragma once

#include <QString>
#include <array>

// The aesthetic panel as plain data: the judges' marks, penalty and bonus of
// the eight components (four per stage), and what the computation makes of
// them: component scores with their formulas, dropped and deviating marks,
// the artistic sums, the stage totals and the overall total.
namespace scoring::aesthetic {

inline constexpr int kComponents = 8;
inline constexpr int kJudges = 4;

enum class Part { TV, AV, AVB, EX };

// Component c (0..7): preliminary TV, AV, AVB, EX, then the same of the final.
constexpr Part partOf(int c) { return Part(c % 4); }
constexpr bool finalStage(int c) { return c >= 4; }
// The panel's cell array of component c and its row caption (Label21 index).
const char* arrayOf(int c);
int captionOf(int c);
// The component's maximum score: 10 for TV and EX, 5 for the artistic values.
double maximumOf(int c);

struct Component {
  std::array<QString, kJudges> marks;
  QString penalty, bonus;

  // Computed: the score in the score format (empty without two counting
  // marks) and its formula.
  QString score, tip;
  std::array<bool, kJudges> struck{};  // dropped of four marks
  std::array<bool, kJudges> red{};     // the cells of a reported deviation
  bool deviation = false;              // marks further apart than allowed
  bool overMax = false;                // the score shows above the maximum
};

struct Sheet {
  std::array<Component, kComponents> c;
  // Text15(6), (0), (7), (5) and (2), each with its tooltip.
  QString artPre, totalPre, artFin, totalFin, total;
  QString artPreTip, totalPreTip, artFinTip, totalFinTip, totalTip;
  bool warning = false;  // Text19(0) shown
};

// Every component, the sums and the total; `check2` reports deviations.
void compute(Sheet& s, bool check2);

}  // namespace scoring::aesthetic
