#pragma once

#include <QString>
#include <QVariant>

// The aesthetic mark cells as text: how a typed mark is completed when its
// cell is left and how a stored mark is shown. The key rule is the
// rhythmic cells' one (rhythmic::filterKey).
namespace scoring::aesthetic {

// 5 -> 5.000, 85 -> 8.500, 10 -> 10.00, 12. -> 12.00, 0 -> 0.000, 05 -> 0.500.
QString normalise(const QString& typed);

// A stored mark above 0 with three decimals and "." (8.5 -> 8.500); Null,
// 0 and below show empty.
QString markText(const QVariant& stored);

}  // namespace scoring::aesthetic
