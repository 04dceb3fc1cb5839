/*
 * Supplies the cell formats, value writers and run setup that the table-style score sheets
 * combine. The format functions share one helper that sets all alignment properties together, so
 * applying another bundle replaces the earlier alignment instead of mixing with it. Sheets
 * therefore call them in sequence, from the whole table down to the header.
 */
#include "documents/scoresheets/frame.h"

#include "office/cellvalue.h"
#include "office/workbook.h"

namespace documents::scoresheets {

namespace {

void block(office::Range& r, office::VAlign v, bool wrap) {
  r.setAlign(office::HAlign::Center, v);
  r.setWrap(wrap);
  r.setRotation(0);
  r.setIndent(0);
  r.setShrink(false);
}

}  // namespace

void blockCentredBold(office::Range r) {
  block(r, office::VAlign::Center, false);
  r.setBold();
}

// Unmerging covers the whole range passed in, so a sheet has to make its merges inside that range
// after this call.
void blockBottom(office::Range r) {
  block(r, office::VAlign::Bottom, false);
  r.unmerge();
}

void blockBottomKeepingMerges(office::Range r) { block(r, office::VAlign::Bottom, false); }

void blockCentred(office::Range r) {
  block(r, office::VAlign::Center, false);
  r.unmerge();
}

void blockCentredWrapped(office::Range r) {
  block(r, office::VAlign::Center, true);
  r.unmerge();
}

void blockCentredWrappedKeepingMerges(office::Range r) { block(r, office::VAlign::Center, true); }

void thinGrid(office::Range r) {
  r.setBorder(office::Edge::DiagonalDown, office::noLine());
  r.setBorder(office::Edge::DiagonalUp, office::noLine());
  r.setGrid(office::thinLine());
}

void shadedFill(office::Range r) { r.setFillTheme(office::ThemeDark2, kShadedTint); }

void greyShadedFill(office::Range r) { r.setFillTheme(office::ThemeDark1, kGreyTint); }

// Only row 3 goes through the unmerging format, so merges already made from row 4 down survive.
// The captions change their horizontal alignment alone and keep the vertical one set earlier.
void finishViewSheet(office::Sheet& s, int lastRow, int lastCol) {
  office::Range header = s.range(3, 1, 3, lastCol);
  blockCentredWrapped(header);
  shadedFill(header);
  s.range(4, 1, lastRow, 1).setHAlign(office::HAlign::Left);
  s.setColumnWidth(1, 22);
  s.range(1, 1, 2, lastCol).merge();
  s.range(1, 1, 1, 1).setWrap(true);
}

void putValue(office::Sheet& s, int row, int col, const QString& text) {
  office::setValueText(s, row, col, text);
}

void putText(office::Sheet& s, int row, int col, const QString& text) {
  if (text.isEmpty())
    s.range(row, col, row, col).clearContents();
  else
    s.setText(row, col, text);
}

// Replaces the default progress maximum of 90 with the five steps the panel fillers count.
RunResult runPanelSheet(const QString& participant, QWidget* owner,
                        std::function<void(office::Sheet&, Progress&)> fill) {
  ScoreSheetRun run;
  run.participant = participant;
  run.progressMax = kSheetSteps;
  run.owner = owner;
  run.fill = std::move(fill);
  return runScoreSheet(run);
}

}  // namespace documents::scoresheets
