#pragma once

#include <QString>
#include <optional>

// Numeric helpers with fixed, locale-independent behaviour. Marks and results
// are stored and read back as text with "." as the decimal point; a "," typed
// by the user or found in a file is read as ".".
namespace platform {

// Banker's rounding to `digits` decimals (the default rounding of the
// original number routines). A value whose decimal text ends in 5 at the
// cut counts as a half even when its binary form is a hair off.
double roundHalfEven(double x, int digits = 0);
float roundHalfEven(float x, int digits);
// Commercial rounding: halves go away from zero.
double roundHalfAway(double x, int digits = 0);
float roundHalfAway(float x, int digits);

// Parses a decimal number; "," counts as ".", surrounding blanks are ignored,
// a leading "+" or "-" is allowed, so is an exponent. Anything else fails.
std::optional<double> parseNumber(QStringView text);
// parseNumber, or `fallback` when the text is not a number.
double toNumber(QStringView text, double fallback = 0.0);
// Replaces every "," with ".".
QString commaToDot(QString text);

// Fixed-point text with "." and exactly `decimals` digits after it, rounded
// half away from zero ("8.5" with 2 decimals gives "8.50"). -0 prints as 0.
QString formatFixed(double x, int decimals);
// Shortest text that reads back as the same double, with "." (no exponent
// for ordinary magnitudes). Used where a number is written as text.
QString formatNumber(double x);

}  // namespace platform
