#pragma once

#include <QString>
#include <optional>

#include "data/database.h"
#include "data/values.h"

// Small readers and formatters shared by the tree, the list and its hover
// text.
namespace tree {

using data::optInt;
using data::optReal;
using data::optYes;

// A number in the user's regional format (decimal sign and grouping) with
// exactly `decimals` decimals, rounded half away from zero.
QString regionalFixed(double x, int decimals);
// A list cell's number: the number at the start of the text, read with
// either "." or the regional decimal sign and with grouping ignored; 0 when
// the text does not begin with a number.
double cellNumber(const QString& text);

}  // namespace tree
