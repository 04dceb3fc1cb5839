#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>

// The rhythmic mark cells as text: which keys they take, how a typed mark is
// completed when its cell is left, how a cell's text becomes a stored value
// and how a stored value is shown again.
namespace scoring::rhythmic {

enum class CellKind { D, E, A, Penalty };

// The number a text starts with ("," read as "."); 0 when there is none.
double leadingNumber(QStringView text);

// A key typed into a mark, penalty or score cell holding `text` (all of it
// selected or not): the character to insert, or nullopt when refused.
// ",", "/" and "?" become "."; only digits, one "." and Backspace pass.
std::optional<QChar> filterKey(QChar key, const QString& text);

// The text a typed mark is completed to when its cell is left
// (05 -> 0.50, 95 -> 9.50, 10 -> 10.00, 0 -> 0.00, D 12.5 -> 12.50).
QString normalise(CellKind kind, const QString& typed);

// What a mark cell stores: a positive number as itself, a typed zero
// ("0", "0.0", "0.00") as the zero mark, an empty cell as 0; any other text
// (no number in it) leaves the stored value as it is (nullopt).
std::optional<double> markValue(const QString& text);
// Deductions and penalties: the text's number.
double numberValue(const QString& text);

// The text a stored value shows in its cell: D marks, E and A marks, and
// deductions and penalties (which know no zero mark). Null and 0 show empty.
QString shownMark(CellKind kind, const QVariant& stored);
QString shownDeduction(const QVariant& stored);

// A computed score with `decimals` decimals and the user's decimal sign,
// without grouping; whoever reads it back takes "," as ".".
QString scoreText(double x, int decimals);
// A number text written with "." in the user's decimal sign.
QString regionalPoint(QString t);

}  // namespace scoring::rhythmic
