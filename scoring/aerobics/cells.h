#pragma once

#include <QString>

// The mark cells of the aerobics, kata and fitness-test panels as text: how
// a typed mark is completed when its cell is left and how a stored mark is
// shown again. The key rule is the rhythmic cells' (rhythmic::filterKey).
namespace scoring::aerobics {

// Which completion a cell follows: fitness-test cells append a missing
// second digit ("5." -> "5.0", ".5" -> ".50"); aerobics and kata cells leave
// such texts as typed.
enum class CellRule { Fitness, AerobicsKata };

// The text a typed mark becomes when its cell is left: 0 -> 0.0, 05 -> 0.5,
// 95 -> 9.5, 100 -> 1.00, 10 -> 10.0, 5 -> 5.0. A point is never put into a
// text that already holds one, and a lone point is no mark.
QString normaliseCell(const QString& typed, CellRule rule);

// A stored aerobics mark, difficulty value or penalty as its cell shows it:
// at least one decimal, every stored decimal kept (8 -> 8.0, 7.25 -> 7.25);
// 0, below 0 and Null show empty.
QString shownAerobicsMark(const QVariant& stored);

// A plain number as the formula tooltips write it: its shortest form with
// the user's decimal sign (7, 8.5).
QString plainNumber(double x);
QString plainNumber(float x);

}  // namespace scoring::aerobics
