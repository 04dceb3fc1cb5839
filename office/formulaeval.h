#pragma once

#include <QString>
#include <optional>

namespace office {

class Sheet;

// The value of a simple formula of the sheet, written into the file as the
// formula's last result, so that a reader that does not recompute on
// opening still shows it. Numbers, cell references, ranges in SUM, MIN,
// MAX, AVERAGE and COUNT, ROUND, + - * / and brackets; anything else (or a
// reference to text in arithmetic) gives nullopt.
std::optional<double> evaluateFormula(const Sheet& sheet, const QString& formula);

}  // namespace office
