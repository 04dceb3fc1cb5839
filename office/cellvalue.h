#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace office {

class Sheet;

// The number a text reads as when it is a plain decimal number: optional
// blanks around it, an optional sign, digits with at most one "." or ","
// as the decimal separator. Anything else (empty, letters, exponents,
// thousands separators, a formula) is no number. The machine's locale plays
// no part.
std::optional<double> decimalNumber(QStringView text);

// A text handed to a cell as a typed value: a decimal number (either
// separator) becomes that number, an empty text leaves the cell empty,
// anything else is stored as text, never as a formula or a date.
void setValueText(Sheet& sheet, int row, int col, const QString& text);

}  // namespace office
