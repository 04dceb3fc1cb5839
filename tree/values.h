#pragma once

#include <QString>
#include <optional>

#include "data/database.h"

// Small readers and formatters shared by the tree, the list and its hover
// text.
namespace tree {

// A field as an optional value: nullopt for Null (and for a field the query
// did not select).
std::optional<bool> optYes(const data::Row& r, QAnyStringView field);
std::optional<qint64> optInt(const data::Row& r, QAnyStringView field);
std::optional<double> optReal(const data::Row& r, QAnyStringView field);

// A number in the user's regional format (decimal sign and grouping) with
// exactly `decimals` decimals, rounded half away from zero.
QString regionalFixed(double x, int decimals);
// A list cell's number: the number at the start of the text, read with
// either "." or the regional decimal sign and with grouping ignored; 0 when
// the text does not begin with a number.
double cellNumber(const QString& text);

}  // namespace tree
