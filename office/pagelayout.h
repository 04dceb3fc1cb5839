#pragma once

#include <optional>
#include <vector>

#include "office/document.h"
#include "office/workbook.h"

// How a sheet lands on paper. Every document writer ends with one call:
//
//   office::layOutPage(sheet, {.headingFirst = 6, .headingLast = 7});
//
// which picks the paper and its orientation by the table's width, fits the
// sheet to one page wide (as many pages tall as it needs), repeats the
// heading rows on every page, sets the margins, raises rows whose wrapped
// text needs more height than they were given and parts every merge over
// several rows at the page breaks it plans, its text written again in each
// part. The helpers below
// it fit columns to their texts within a cap and keep titles clear of the
// event logo.
namespace office {

struct PrintLayout {
  // The printed columns; 0: the sheet's last used column (pictures count).
  int lastColumn = 0;
  // Rows repeated at the top of every page (0: none).
  int headingFirst = 0, headingLast = 0;
  // Fit the sheet on one page tall as well (score sheets, forms).
  bool onePage = false;
  // Rows that begin a new page (one protocol a page), ascending. A
  // protocol taller than its page is shrunk onto it while its type stays
  // at kReadableType or more.
  std::vector<int> pageStarts = {};
  // Row spans kept on one page where they fit on one: a heading with the
  // first rows under it, signatures with the last rows of their table.
  // Where two of them cannot both be kept, the one listed first is, and
  // the other parts where that one begins rather than move on to a page
  // of its own: its first rows stay where they stand (the last team of a
  // protocol, the rest of which goes with the signatures). The first page
  // always holds the first row under the repeated heading. A merged text
  // over several rows keeps room for itself on each side of a break.
  std::vector<std::pair<int, int>> keepTogether = {};
  // Blocks of columns side by side (apparatus blocks): the first column of
  // each block after the columns before them, ascending. A sheet wider than
  // a portrait page goes on as few A4 landscape pages as keep its type
  // readable: the columns before the blocks and as many blocks as fit
  // beside them, then the blocks, each page with columns
  // repeatFirst..repeatLast at its left.
  std::vector<int> blockStarts = {};
  int repeatFirst = 0, repeatLast = 0;
  // Tables one under another, each under a heading row of its own (rows
  // of apparatus blocks): {heading row, last row}. Where a page breaks
  // inside one, its heading row is written again at the top of the new
  // page and the rows below move down by one.
  std::vector<std::pair<int, int>> headedTables = {};
  // The column spans of parts side by side under one heading (apparatus
  // blocks): a copied heading heads only the parts with rows below it.
  std::vector<std::pair<int, int>> headedParts = {};
};

// A4 sizes and the margins every document gets, in points.
inline constexpr double kA4ShortSide = 595.3;
inline constexpr double kA4LongSide = 841.9;
inline constexpr double kSideMargin = 28.35;  // 1 cm
inline constexpr double kTopMargin = 36.0;    // 1.27 cm, room for the page number
inline constexpr double kBottomMargin = 36.0;
// A table shrunk below this share of its size on A4 landscape goes on A3.
inline constexpr double kSmallestScale = 0.5;
// A sheet at most this much taller than its page is shrunk onto it rather
// than leave a few rows on a page of their own.
inline constexpr double kNearlyOnePage = 1.3;
// The smallest type a sheet of blocks is printed at, in points.
inline constexpr double kReadableType = 7.5;
// The share of a page's height the computed page breaks fill: the office
// suite measures rows a little differently.
inline constexpr double kPageFill = 0.96;

void layOutPage(Sheet& s, const PrintLayout& layout = {});

// The kept spans of a table's signatures (the rows after `tableEnd` to
// `lastRow`): with the table's last two rows, and, where those do not fit
// on a page with them, with its last row; never above `firstRow`.
std::vector<std::pair<int, int>> keepWithLastRows(int firstRow, int tableEnd, int lastRow);
// Whether the sheet's planned pages part the rows after `tableEnd` from
// the table's last two rows (never above `firstRow`).
bool partsFromLastRows(const Sheet& s, int firstRow, int tableEnd);

// The printed width of columns 1..lastColumn in points (hidden ones left
// out), and the last column that holds anything: a value, a merge, a
// picture's right edge.
double printedWidth(const Sheet& s, int lastColumn);
int usedLastColumn(const Sheet& s);

// Where the pages of a sheet begin when `rowsPerPage` points of it fit on
// a page below the heading rows (titleFirst..titleLast, repeated on every
// page after the first): rows that must begin a page (`forced`), then
// every row the page's height runs out at, moved up to the first row of a
// kept span that would break (when the span fits on a page, and unless
// that row lies inside a span listed before it that begins the page and
// fits on it, the move would leave the first page without a row under the
// heading, a span listed before it takes the span's last rows on the next
// page with the rest of it, or it would leave the first row of a span
// listed after it alone). Row 1 is not listed.
std::vector<int> pageStartsFor(const Sheet& s, double rowsPerPage, int titleFirst, int titleLast,
                               const std::vector<int>& forced,
                               const std::vector<std::pair<int, int>>& keep);

// pageStartsFor for a sheet of headed tables (PrintLayout::headedTables):
// where a page would begin inside a table below its first row, the
// table's heading row is copied in at that row, which then begins the
// page; planned again until every page of a table begins with its heading.
// With `parts` (PrintLayout::headedParts), a copy heads only the parts
// that go on below it.
std::vector<int> pageStartsHeaded(Sheet& s, double rowsPerPage, int titleFirst, int titleLast,
                                  std::vector<int> forced, std::vector<std::pair<int, int>> keep,
                                  std::vector<std::pair<int, int>> tables,
                                  const std::vector<std::pair<int, int>>& parts = {});

// Every merge running over rows row - 1 and row parted there: the part
// from `row` down gets the merge's text and format again, and each part
// the frame lines of the whole (layOutPage does it at every page break it
// plans, so that each page shows the text).
void partMergesAt(Sheet& s, int row);

// Where the blocks of a sheet of blocks go: the scale (at most 1) and the
// first block of each page after the first (blocks before it share the
// first page). `firstPage`: the width of the
// columns before the blocks; `titles`: the repeated columns; `blocks`: the
// width of each block; all in points, on pages `pageWidth` wide. The
// fewest pages whose scale keeps `smallestType` at kReadableType or more,
// and of those the largest scale.
struct BlockPages {
  double scale = 1.0;
  std::vector<int> pageFirstBlock;  // indexes into blocks
};
BlockPages blockPages(double firstPage, double titles, const std::vector<double>& blocks,
                      double pageWidth, double smallestType);

// Raises explicit row heights (rows 1..lastRow) that are lower than their
// wrapped or turned text needs, merged cells included: a merge over several
// rows gets what it lacks in its last row, a turned one (its lines along
// the rows, no word broken) in each of its rows alike. Rows never shrink.
void growRowsToText(Sheet& s, int row1 = 1, int row2 = 0);

// Fits columns col1..col2 to their texts from row `fromRow` down, at most
// `maxCharacters` wide; texts wider than that wrap. Merged cells are left
// out of the measure, as the spreadsheet's own fit does.
void fitColumnsCapped(Sheet& s, int col1, int col2, double maxCharacters, int fromRow = 1);

// Texts of columns col1..col2 (from row `fromRow` down) wider than their
// column wrap in it, for columns whose width is given; a text outside a
// table with an empty cell beside it runs on as it is.
void wrapLongTexts(Sheet& s, int col1, int col2, int fromRow = 1);

// Widens columns so that no word of the cells of `area` breaks inside
// itself: a merged cell widens its last column. `boldOnly`: only the bold
// cells of the area, the headings of a sheet that repeats them.
void fitWords(Sheet& s, const Rect& area, bool boldOnly = false);

// No word of a wrapped cell of `area` breaks inside itself (lines break at
// blanks and after hyphens). A column whose cells hold a wider word (a
// merge's last column) widens, by `widenPt` points in all at most, shared
// in proportion to what the columns lack; a word still too wide takes
// smaller type in its cell, down to kCellTypeShrink of its size (and
// kSmallestCellType), and what it lacks even then widens its column.
inline constexpr double kCellTypeShrink = 0.8;
inline constexpr double kSmallestCellType = 8.0;
void keepWordsWhole(Sheet& s, const Rect& area, double widenPt = 0.0);

// A signature or note written at (row, col) beside a table that ends at
// `lastColumn`: merged over col..lastColumn and wrapped there, so that it
// neither runs off the printed width nor widens it. Nothing happens when
// col is at or past lastColumn.
void keepInsideWidth(Sheet& s, int row, int col, int lastColumn);

// A number format that shows a result as it is stored: `decimals` (1..3)
// always, and further stored decimals up to the third ("0.0##" for 1).
QString resultFormat(int decimals);

// The event logo: the picture anchored at A1. A merged title whose first
// cell lies under it starts at the first column right of it instead, with
// its text and format; its rows are then raised to their wrapped text.
// Returns the first free column (1 when there is no logo).
int keepTitlesClearOfLogo(Sheet& s);

// Scales every picture not at A1 down to fit inside its anchor cell (its
// merged area), a pixel of room on each side; pictures never grow.
void fitPicturesToCells(Sheet& s);

// The extent of a picture in points: left, top, right, bottom from the
// sheet's corner.
struct Extent {
  double left = 0, top = 0, right = 0, bottom = 0;
};
Extent pictureExtent(const Sheet& s, const Picture& p);

// ---- tables of text documents

// A cell's room beside its text in a text document's table: the word
// processor's 0.19 cm on each side, and a point for the lines.
inline constexpr double kTableCellMarginsPt = 2 * 5.4 + 1.0;

// Every grid column at least as wide as the longest word of its cells (a
// word never breaks), the room taken from columns wider than their own
// words need, in proportion; the table widens only when that is not enough.
void fitTableWords(Table& t);

// The table laid out within `width` points: each column gets the width of
// its longest line where all of them fit; else each gets at least its
// longest word, and the rest of the width goes to the columns in
// proportion to what their lines still lack.
void fitTableColumns(Table& t, double width);

}  // namespace office
