#pragma once

#include <QString>

namespace participants {

// Cleans a typed name, city, club, coach or grade: outer spaces go, control
// characters become spaces, "#" becomes "№", straight double quotes become
// « and » by their count (seven or more become apostrophes). With
// `finalTrim` the spaces at either end are removed once more, also those made
// of control characters.
QString cleanName(const QString& text, bool finalTrim);

}  // namespace participants
