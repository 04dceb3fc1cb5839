#pragma once

#include <QString>
#include <QVariant>
#include <vector>

// The fitness-test panel as plain data: the counted tests' cell texts, their
// total and how stored marks show in the cells again.
namespace scoring::fitness {

inline constexpr int kTests = 15;

// The value a test cell stores: the number its text begins with ("," read
// as "."), 0 for an empty cell or a text without a number.
double cellValue(const QString& text);
// The total of the cells, each partial sum at single precision.
float total(const std::vector<QString>& cells);
// The total as the panel shows it: one decimal, the user's decimal sign.
QString totalText(float total);
// The total a save stores: the shown text read back, so the stored total is
// the one shown.
double storedTotal(const QString& shown);

// A stored test mark as its cell shows it: 10 -> 10.0, 7 -> 7.0,
// 12.5 -> 12.50, 8.5 and 9.75 as they are; Null and 0 empty. Every text
// reads back as the stored value, also after the cell's completion.
QString markText(const QVariant& stored);

}  // namespace scoring::fitness
