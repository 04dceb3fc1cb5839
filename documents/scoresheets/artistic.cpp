/*
 * Writes the artistic gymnastics score tables, one row per apparatus and a closing total row, from
 * snapshots of display strings. The table's height follows the number of rows in the snapshot, so
 * the total row's position is worked out first and the later ranges are built on it. The panel
 * sheet shows the separate marks with their strikes, the view sheet only score and place.
 * writeArtisticPanelSheet runs the panel fill through runPanelSheet.
 */
#include "documents/scoresheets/artistic.h"

#include "documents/scoresheets/frame.h"
#include "office/workbook.h"

namespace documents::scoresheets {

namespace {

constexpr int kFirstRow = 4;
const QString kMarks = QStringLiteral("0.00");

}  // namespace

void fillArtisticPanelSheet(office::Sheet& s, const ArtisticPanelSnapshot& snap, Progress& p) {
  const int n = int(snap.rows.size());
  // The total row comes right after the last apparatus: six rows put it in row 10, four in row 8.
  // With no rows it is row 4, directly under the header.
  const int total = kFirstRow + n;
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  s.range(1, 1, 2, 9).merge();
  s.range(1, 1, 1, 1).autofitRows();
  p.setStep(1);

  static const char* const kSimplified[] = {"D1", "D2", "E1", "E2", "E3"};
  // The model changes only these header texts. Cells stay in the same columns, so the snapshot
  // must already hold its five marks in the order of the chosen set.
  static const char* const kFig[] = {"D1D2", "E1", "E2", "E3", "E4"};
  s.setText(3, 1, QStringLiteral("Снаряд"));
  for (int c = 0; c < 5; ++c)
    s.setText(3, 2 + c, QString::fromUtf8(snap.fig ? kFig[c] : kSimplified[c]));
  s.setText(3, 7, QStringLiteral("Сбавка"));
  s.setText(3, 8, QStringLiteral("Оценка"));
  s.setText(3, 9, QStringLiteral("Место"));
  for (int r = 0; r < n; ++r) putText(s, kFirstRow + r, 1, snap.rows[size_t(r)].name);
  s.setText(total, 1, QStringLiteral("Итого:"));
  p.setStep(2);

  for (int r = 0; r < n; ++r) {
    const ArtisticPanelSnapshot::Row& row = snap.rows[size_t(r)];
    // Cells 0 to 4 are the marks in columns B to F and cell 5 is the penalty in G, which can be
    // struck like a mark.
    for (int j = 0; j < 6; ++j) {
      putValue(s, kFirstRow + r, 2 + j, row.cells[size_t(j)]);
      s.range(kFirstRow + r, 2 + j, kFirstRow + r, 2 + j).setStrike(row.struck[size_t(j)]);
    }
  }
  p.setStep(3);

  for (int r = 0; r < n; ++r) putValue(s, kFirstRow + r, 8, snap.rows[size_t(r)].score);
  for (int r = 0; r < n; ++r) putValue(s, kFirstRow + r, 9, snap.rows[size_t(r)].place);
  putValue(s, total, 8, snap.total);
  putValue(s, total, 9, snap.place);
  // The total row has no marks of its own, so B to G become one empty cell between its caption and
  // the total score.
  s.range(total, 2, total, 7).merge();
  p.setStep(4);

  thinGrid(s.range(3, 1, total, 9));
  // Header and total row share one look; the total row is found by its computed number, so it
  // keeps its shading whatever the number of apparatus.
  for (int row : {3, total}) {
    office::Range band = s.range(row, 1, row, 9);
    greyShadedFill(band);
    band.setBold();
  }
  // The total row's merge of B:G stays.
  blockBottomKeepingMerges(s.range(3, 2, total, 9));
  // Stops at column 8, so the places in column 9 get no decimals.
  s.range(4, 2, total, 8).setNumberFormat(kMarks);
  s.range(1, 1, 1, 1).setColumnWidth(20);
  p.setStep(5);
  s.select(1, 1);
}

void fillArtisticViewSheet(office::Sheet& s, const ArtisticViewSnapshot& snap, Progress& p) {
  // Same row arithmetic as in the panel sheet, but the columns are only name, score and place.
  const int n = int(snap.rows.size());
  const int total = kFirstRow + n;
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  putText(s, 3, 1, snap.apparatusCaption);
  putText(s, 3, 2, snap.scoreCaption);
  putText(s, 3, 3, snap.placeCaption);
  p.setStep(1);

  for (int r = 0; r < n; ++r) {
    const ArtisticViewSnapshot::Row& row = snap.rows[size_t(r)];
    putText(s, kFirstRow + r, 1, row.name);
    putValue(s, kFirstRow + r, 2, row.score);
    putValue(s, kFirstRow + r, 3, row.place);
  }
  p.setStep(2);

  putText(s, total, 1, snap.totalCaption);
  putValue(s, total, 2, snap.total);
  putValue(s, total, 3, snap.place);
  p.setStep(3);

  for (int row : {3, total}) {
    office::Range band = s.range(row, 1, row, 3);
    greyShadedFill(band);
    band.setBold();
  }
  thinGrid(s.range(3, 1, total, 3));
  // This table has no merged cells, so the plain variant is enough here; the only merge, for the
  // heading, lies above it.
  blockBottom(s.range(3, 2, total, 3));
  p.setStep(4);

  s.range(1, 1, 1, 1).setColumnWidth(22);
  s.range(1, 1, 2, 3).merge();
  // The heading shares three columns, so its text is wrapped within the merged A1:C2.
  s.range(1, 1, 1, 1).setWrap(true);
  p.setStep(5);
  s.select(1, 1);
}

RunResult writeArtisticPanelSheet(const ArtisticPanelSnapshot& s, const QString& participant,
                                  QWidget* owner) {
  // The fill reads the caller's snapshot through a reference, so the snapshot must outlive the
  // run.
  return runPanelSheet(participant, owner, [&s](office::Sheet& sheet, Progress& p) {
    fillArtisticPanelSheet(sheet, s, p);
  });
}

}  // namespace documents::scoresheets
