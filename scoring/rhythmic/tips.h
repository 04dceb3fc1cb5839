#pragma once

#include <QString>

#include "scoring/rhythmic/sheet.h"

// The tool-tip of a row's D, E or A score cell: the formula that gave the
// score, written with the marks' own texts ("10 - (0.40+0.50)/2").
namespace scoring::rhythmic {

// kind 'D', 'E' or 'A'; r the row 0..6. Empty when the score is empty or no
// formula fits.
QString formulaTip(char kind, int r, const Row& row, const Rules& rules);

}  // namespace scoring::rhythmic
