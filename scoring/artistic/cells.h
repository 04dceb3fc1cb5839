#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/discipline.h"

// The artistic grid as indexes and texts: where each apparatus row's cells
// lie in the Text28/Text10/Text29 arrays, which keys a mark cell takes, how
// a typed mark is completed, and how a cell's text is stored and shown again.
namespace scoring::artistic {

inline constexpr int kCells = 6;       // five marks and the penalty per row
inline constexpr int kMenSlots = 6;    // rows of the men's grid
inline constexpr int kWomenSlots = 4;  // rows of the women's grid
inline constexpr int kWomenBase = 42;  // first women's mark cell

// Apparatus slots of a panel: the rows it shows and adds up, the group's
// apparatus as every document prints them.
inline int slotCount(bool man) { return int(core::artApparatus(man).size()); }
// First mark cell of slot n (1-based).
inline int baseOf(bool man, int n) { return (man ? 0 : kWomenBase) + kCells * (n - 1); }
// Score and place cell of slot n.
inline int scoreIndexOf(bool man, int n) { return man ? n - 1 : n + 7; }
// The row's first mark cell of a score or place cell (0..5, 8..11); 0 for
// any other index.
int baseOfScore(int scoreIndex);
// Slot of a mark cell, 0 for an index outside both panels.
int slotOfCell(int cellIndex);
// The mark cell is on the women's panel.
inline bool womenCell(int cellIndex) { return cellIndex >= 36; }
inline bool womenScore(int scoreIndex) { return scoreIndex >= 6; }

// The apparatus name of a slot.
QString apparatusName(bool man, int n);

// A key typed into a cell holding `text`: the character to insert, or
// nullopt when refused. ",", "/" and "?" become "."; digits, one "." and
// Backspace pass.
std::optional<QChar> filterKey(QChar key, const QString& text);

// A typed mark completed when its cell is left, to three decimals
// (5 -> 5.000, 95 -> 9.500, 10 -> 10.00, 0 -> 0.000), or a final score
// typed on the keypad, to two (95 -> 9.50, 1345 -> 1.345).
QString normalise(const QString& typed, int decimals = 3);

// A cell's value for the computation: the number its text starts with, 0
// for an empty or non-numeric text.
double cellValue(const QString& text);

// What a mark cell stores: the number, a typed zero as the zero mark, an
// empty cell as 0.
double storedValue(const QString& text);

// The text a stored mark shows: three decimals with "." (the zero mark as
// 0.000); Null, 0 and negative values show empty.
QString shownMark(const QVariant& stored);

// A computed score or total: three decimals with the user's decimal sign.
QString scoreText(double x);
// A score or total read back ("," taken as "."); empty reads 0.
double scoreValue(const QString& text);

// The RES field that column c (0..5) of slot n stores under the model.
QString resField(int n, int c, bool fig);

}  // namespace scoring::artistic
