#pragma once

#include <functional>

class QTreeWidget;

namespace results {

// Widens every shown column that `numbers` names to the widest of its
// texts, so that a total such as "125,650" shows whole; a column wide
// enough keeps its width.
void widenToTexts(QTreeWidget& list, const std::function<bool(int)>& numbers);

}  // namespace results
