#pragma once

#include <cstddef>

// The .xlsx save's own writer of large plain sheets (see office/xlsxsave.cpp):
// its threshold, and what the last save on this thread did, for the tests
// that send a sheet one way or the other.
namespace office::xlsxstream {

// Sheets of at least this many cells that hold plain values only go through
// our own writer (every plain sheet of a workbook with a deflate level of
// its own); 0 sends every plain sheet, SIZE_MAX none.
std::size_t& minCells();
// How many sheets the last save on this thread wrote with our own writer.
int lastStreamed();

}  // namespace office::xlsxstream
