#pragma once

#include <QString>
#include <array>
#include <vector>

#include "scoring/artistic/cells.h"

// The artistic panel as plain data: the six cell texts of every apparatus
// row of one panel, and what the computation makes of them. The panel reads
// its cells into a Sheet, computes, and shows the result.
namespace scoring::artistic {

struct Row {
  // D (or D1, D2), the E deductions and the penalty, as the cells hold them.
  std::array<QString, kCells> cells;

  // Computed: the score with three decimals and its formula, both empty
  // for a row without a score; the two E marks dropped of four.
  QString score, formula;
  std::array<bool, kCells> struck{};
};

struct Sheet {
  bool man = false;  // men's six apparatus, else women's four
  bool fig = false;  // one D and four E (FIG), else D1, D2 and three E
  std::vector<Row> rows;
  QString total;  // the all-around score, three decimals

  static Sheet empty(bool man, bool fig);
};

// Every row's score, formula and struck marks, then the total.
void compute(Sheet& s);

}  // namespace scoring::artistic
