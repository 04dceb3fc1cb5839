#pragma once

#include <QtGlobal>

#include "office/sheetreader.h"

// How much one exchange workbook may hold on this computer. The import
// keeps every cell of the workbook in memory while it loads, and the export
// holds the whole workbook before it is saved, so the limits follow the
// computer's memory, not a count of entries: a budget of half its physical
// memory, at least 1 GiB and at most 16 GiB, 96 bytes a cell.
namespace exchange {

struct Limits {
  qint64 memoryBytes = 0;  // the budget
  // Cells of all sheets together: every field of every row written, a Null
  // one too, and the header rows.
  qint64 maxCells = 0;
  // What the reader may inflate from the file and keep of its texts.
  qint64 maxExpandedBytes = 0;
};

// The limits for `physicalBytes` of memory.
Limits limitsFor(qint64 physicalBytes);
// This computer's.
Limits limits();

// The reader's limits for an exchange workbook of `l`.
office::ReadLimits readLimits(const Limits& l);
office::ReadLimits readLimits();

// At most what the reader is charged (inflated XML and kept texts) for a
// workbook of `cells` cells in `rows` rows whose `texts` texts hold
// `textChars` characters together.
qint64 expandedBytes(qint64 cells, qint64 rows, qint64 texts, qint64 textChars);

}  // namespace exchange
