#pragma once

#include <QString>

#include "documents/scoresheets/run.h"

namespace office {
class Range;
class Sheet;
}  // namespace office

// What the score sheets of the disciplines judged in tables share: the
// formatting bundles every sheet is built of and the runs of the score
// panel's and the marks view's writers.
namespace documents::scoresheets {

// The block formats: centred across, vertical as named, no rotation,
// indent or shrinking; all but the heading's one unmerge the range.
void blockCentredBold(office::Range r);  // the heading's: keeps merges, bold
void blockBottom(office::Range r);
void blockBottomKeepingMerges(office::Range r);  // as blockBottom, merges kept
void blockCentred(office::Range r);
void blockCentredWrapped(office::Range r);
// Wrapped like the one above, leaving the merges made before in place.
void blockCentredWrappedKeepingMerges(office::Range r);

// Thin lines round and between the cells, no diagonals.
void thinGrid(office::Range r);

// Background 2 a tenth darker; the artistic sheets' grey is background 1
// a quarter darker.
inline constexpr double kShadedTint = -0.0999786370433668;
inline constexpr double kGreyTint = -0.249977111117893;
void shadedFill(office::Range r);
void greyShadedFill(office::Range r);

// The end of a marks view's sheet of rows 3 to lastRow: the header row
// wrapped and shaded, the stage captions left, column A 22 wide, the
// heading merged over rows 1 and 2 and wrapped.
void finishViewSheet(office::Sheet& s, int lastRow, int lastCol);

// Every score sheet progresses on five steps but the fitness view's.
inline constexpr int kSheetSteps = 5;

// A value cell: a decimal number in either separator becomes that number,
// empty stays empty, anything else is text.
void putValue(office::Sheet& s, int row, int col, const QString& text);
// A caption as it stands, never read as a number; empty leaves the cell.
void putText(office::Sheet& s, int row, int col, const QString& text);

// The run of a panel writer: the shared progress window at five steps.
RunResult runPanelSheet(const QString& participant, QWidget* owner,
                        std::function<void(office::Sheet&, Progress&)> fill);

}  // namespace documents::scoresheets
