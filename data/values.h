#pragma once

#include <QAnyStringView>
#include <optional>

#include "data/database.h"

namespace data {

// A field as an optional value: nullopt for Null (and for a field the query
// did not select). Whole numbers stored as decimals round half to even.
std::optional<bool> optYes(const Row& r, QAnyStringView field);
std::optional<qint64> optInt(const Row& r, QAnyStringView field);
std::optional<double> optReal(const Row& r, QAnyStringView field);

}  // namespace data
