#pragma once

#include <functional>

class QTreeWidget;

namespace results {

// Widens every shown column that `numbers` names to the widest of its
// texts, so that a total such as "125,650" shows whole; a column wide
// enough keeps its width.
void widenToTexts(QTreeWidget& list, const std::function<bool(int)>& numbers);

// Keeps every column header's whole text in its tooltip, now and whenever
// a header is renamed: the columns keep their given widths and may cut it.
void tipHeaders(QTreeWidget& list);

}  // namespace results
