#pragma once

#include <cstddef>

// The .xlsx save's own streaming writer of large plain sheets (see
// office/xlsxsave.cpp): its threshold, and what the last save on this
// thread did, for the tests that hold it to the library's output.
namespace office::xlsxstream {

// Sheets of at least this many cells that hold plain values only go through
// the streaming writer; 0 sends every plain sheet, SIZE_MAX none.
std::size_t& minCells();
// How many sheets the last save on this thread streamed.
int lastStreamed();

}  // namespace office::xlsxstream
