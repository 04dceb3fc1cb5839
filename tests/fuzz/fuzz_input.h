#pragma once

// The file a fuzz input is read from, made the one way the readers' fuzz
// target (readers_fuzz.cpp) and the reader tests that open its kept finds
// make it, so that a find reads in the tests as it read in the fuzzer.
//
// The file's name ends in ".csv": .xlsx, .xlsm, .ods and .xls are told by
// their content, anything else is read as .csv. A zip's parts are deflated
// and checksummed, so a changed byte of one seldom reaches its XML: an
// input that begins with "TXZP" is the XML itself, the parts split by
// "\n--part--\n", packed into a package that is whole ("TXZPx": the
// styles, the shared strings and the one sheet of an .xlsx; "TXZPo": the
// content and the styles of an .ods; an empty part is left out).
#include <QString>
#include <string_view>

#include "office/sheetreader.h"

namespace fuzzinput {

// Writes the file of `input` as `stem`.csv in `dir`; its path, or an empty
// text when it cannot be written.
QString write(const QString& dir, const QString& stem, std::string_view input);

// The caps the file is read under: ones a fuzzing process can hold many
// of; a bomb still ends as "too large", only sooner.
office::ReadLimits readLimits();

}  // namespace fuzzinput
