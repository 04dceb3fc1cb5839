/*
 * Builds the aesthetic group score tables on a worksheet from snapshots of display strings. The
 * panel table gives each of the two stages four brigade rows, with sums and places in merged cells
 * at the right; the view table gives each stage a single row. Both fills frame the table before
 * writing into it and shade the header near the end, reporting progress steps 1 to 5.
 * writeAestheticPanelSheet runs the panel fill through runPanelSheet.
 */
#include "documents/scoresheets/aesthetic.h"

#include "documents/scoresheets/frame.h"
#include "office/workbook.h"

namespace documents::scoresheets {

namespace {

// The eight brigade rows run from 4 to 11, so these bounds, the merges and the snapshot's eight
// rows depend on each other.
constexpr int kLastCol = 13, kLastRow = 11, kFirstRow = 4;
const QString kMarks = QStringLiteral("0.000");

}  // namespace

void fillAestheticPanelSheet(office::Sheet& s, const AestheticPanelSnapshot& snap, Progress& p) {
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  p.setStep(1);

  office::Range table = s.range(3, 1, kLastRow, kLastCol);
  thinGrid(table);
  blockBottom(table);
  blockCentred(table);
  p.setStep(2);

  // Stages, stage sums and places, total, overall place, artistic values.
  for (const office::Rect& m :
       {office::Rect{4, 1, 7, 1}, office::Rect{8, 1, 11, 1}, office::Rect{4, 10, 7, 10},
        office::Rect{8, 10, 11, 10}, office::Rect{4, 11, 7, 11}, office::Rect{8, 11, 11, 11},
        office::Rect{4, 12, 11, 12}, office::Rect{4, 13, 11, 13}, office::Rect{5, 9, 6, 9},
        office::Rect{9, 9, 10, 9}})
    s.range(m.row1, m.col1, m.row2, m.col2).merge();
  // Overrides the centring given to the whole table, so it has to come after it.
  s.range(4, 2, kLastRow, 2).setHAlign(office::HAlign::Left);

  putText(s, 3, 1, snap.stageCaption);
  s.setText(3, 2, QStringLiteral("Бригада"));
  putText(s, 4, 1, snap.stages[0]);
  putText(s, 8, 1, snap.stages[1]);
  for (int c = 3; c <= kLastCol; ++c) putText(s, 3, c, snap.columnCaptions[size_t(c - 3)]);
  // Slots 0 to 3 are the preliminary stage in rows 4 to 7, slots 4 to 7 the final in rows 8 to 11.
  // Slot 5, the final's artistic A, lands in row 9.
  for (int r = 0; r < 8; ++r) putText(s, kFirstRow + r, 2, snap.brigades[size_t(r)]);
  for (int r = 0; r < 8; ++r) {
    const AestheticPanelSnapshot::Row& row = snap.rows[size_t(r)];
    for (int j = 0; j < 6; ++j) {
      office::Range cell = s.range(kFirstRow + r, 3 + j, kFirstRow + r, 3 + j);
      putValue(s, kFirstRow + r, 3 + j, row.cells[size_t(j)]);
      cell.setStrike(row.struck[size_t(j)]);
    }
    // The result has no strike flag: struck covers only the six cells before it.
    putValue(s, kFirstRow + r, 9, row.cells[6]);
  }
  // The slots do not run in sheet order. The preliminary stage has its sum before its place (0,
  // 1), the final its place before its sum (4, 5), so J8 takes t[5] and K8 takes t[4].
  const auto& t = snap.sums;
  putValue(s, 4, 10, t[0]);
  putValue(s, 8, 10, t[5]);
  putValue(s, 4, 11, t[1]);
  putValue(s, 8, 11, t[4]);
  putValue(s, 4, 12, t[2]);
  putValue(s, 4, 13, t[3]);
  // The merged artistic value stands over the two artistic brigades' results.
  putValue(s, 5, 9, t[6]);
  // Both artistic values have to be written after the row loop, which puts the artistic A results
  // into I5 and I9 first.
  putValue(s, 9, 9, t[7]);
  s.range(4, 3, kLastRow, 10).setNumberFormat(kMarks);
  // Columns 11 and 13 hold places and are left out of the three-decimal format.
  s.range(4, 12, kLastRow, 12).setNumberFormat(kMarks);
  p.setStep(3);

  office::Range header = s.range(3, 1, 3, kLastCol);
  header.setNumberFormat(QStringLiteral("General"));
  blockCentredWrapped(header);
  shadedFill(header);
  p.setStep(4);

  s.range(1, 1, 2, kLastCol).merge();
  s.range(1, 1, 1, 1).autofitRows();
  p.setStep(5);
  s.select(1, 1);
}

void fillAestheticViewSheet(office::Sheet& s, const AestheticViewSnapshot& snap, Progress& p) {
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  office::Range table = s.range(3, 1, 5, 8);
  thinGrid(table);
  blockBottom(table);
  blockCentred(table);
  p.setStep(1);

  for (int c = 1; c <= 8; ++c) putText(s, 3, c, snap.captions[size_t(c - 1)]);
  p.setStep(2);

  putText(s, 4, 1, snap.stages[0]);
  putText(s, 5, 1, snap.stages[1]);
  const auto& v = snap.values;
  // Each stage takes four slots in a row: column 5, the stage sum, reads v[3] for the preliminary
  // stage and v[7] for the final.
  for (int c = 2; c <= 5; ++c) {
    putValue(s, 4, c, v[size_t(c - 2)]);
    putValue(s, 5, c, v[size_t(c + 2)]);
  }
  p.setStep(3);

  // The stage places sit in slots 9 and 10, after the total in slot 8, although their column comes
  // before the total's. Total and overall place are written to row 4, the top cell of the merges
  // made below.
  putValue(s, 4, 6, v[9]);
  putValue(s, 5, 6, v[10]);
  putValue(s, 4, 7, v[8]);
  putValue(s, 4, 8, v[11]);
  s.range(4, 2, 5, 5).setNumberFormat(kMarks);
  s.range(4, 7, 5, 7).setNumberFormat(kMarks);
  s.range(4, 7, 5, 7).merge();
  s.range(4, 8, 5, 8).merge();

  office::Range header = s.range(3, 1, 3, 8);
  p.setStep(4);
  blockCentredWrapped(header);
  shadedFill(header);
  s.range(1, 1, 2, 8).merge();
  p.setStep(5);
  s.select(1, 1);
}

RunResult writeAestheticPanelSheet(const AestheticPanelSnapshot& s, const QString& participant,
                                   QWidget* owner) {
  return runPanelSheet(participant, owner, [&s](office::Sheet& sheet, Progress& p) {
    fillAestheticPanelSheet(sheet, s, p);
  });
}

}  // namespace documents::scoresheets
