#pragma once

#include <gtest/gtest.h>
#include <QString>

namespace office {
class Document;
class Sheet;
class Workbook;
}  // namespace office

// A document checked against a reference file kept beside its test
// (tests/<folder>/references/<name>.txt):
//
//   EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(wb), "tree/references/list.txt"));
//
// A failure names the first line that differs. After a deliberate change
// of a document, TARVEX_UPDATE_REFERENCES=1 rewrites the references from
// what the tests produce; review the change before committing it.
namespace support {

// The workbook model as text, one fact a line: for each sheet its column
// widths and hidden columns, explicit row heights, merges, frozen panes,
// filter, selection, page setup and pictures, then every cell that holds a
// value or a format other than a new cell's, with its value and what
// differs in its format (font, fill, borders, alignment, number format).
QString dumpWorkbook(const office::Workbook& wb);
QString dumpSheet(const office::Sheet& sh);

// The text-document model as text, one fact a line: the page and default
// font, then every block in order (paragraphs with what differs in their
// format and each run's font, page breaks, tables with their column
// widths and lines, each cell's merge, shading, alignment, own lines and
// paragraphs).
QString dumpDocument(const office::Document& doc);

// True when the reference file (a path relative to tests/, or absolute)
// holds `actual`; with TARVEX_UPDATE_REFERENCES=1 it writes `actual` there
// and passes.
::testing::AssertionResult matchesReference(const QString& actual, const QString& reference);

}  // namespace support
