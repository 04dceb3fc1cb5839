#pragma once

#include <optional>
#include <vector>

#include "data/records.h"

// Groups, flows and schedule items of one day as the day runs: by their
// start time, not by their texts (where "12:00 Награждение" would come
// before "Поток 1: 10:00").
namespace documents {

// Minutes after midnight from an hour and a minute field ("9", "09",
// "00"); else from the first "H:MM" in `textField`; nullopt when neither
// holds a time.
std::optional<int> startMinutes(const data::Row& r, const char* hourField, const char* minField,
                                const char* textField);

// Stable: rows of the same time, and rows without one (at the end), keep
// their order.
void sortByStart(std::vector<data::Row>& rows, const char* hourField, const char* minField,
                 const char* textField);

}  // namespace documents
