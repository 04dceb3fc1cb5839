#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace data {
class Database;
}

// Start numbers of a group: 1, 2, 3 ... without gaps across its flows.
namespace participants {

// Entry key and its new start number, in numbering order.
using Numbering = std::vector<std::pair<QString, int>>;

// Every entry under the group (performing or not, also entries of a flow
// that no longer exists) in the order of its flow's creation (the number
// in the flow key, so 10S follows 9S), then of its old start number, an
// entry without one first. One transaction.
Numbering calcNumbers(data::Database& db, const QString& groupKey);

// The entries of the group's flows in the order of the flows' times (start,
// then end, then the flow's number as a number), each flow's entries by
// their old start numbers. Entries outside the group's flows keep their
// numbers. One transaction.
Numbering calcNumbersFlowChange(data::Database& db, const QString& groupKey);

// The number in a node key ("012S" is 12); 0 when it has none.
int keyNumber(const QString& key);

}  // namespace participants
