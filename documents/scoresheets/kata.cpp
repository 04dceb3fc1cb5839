/*
 * Fills two fixed layouts for kata marks: a nine-column panel table and a four-column view, both
 * with the header in row 3 and the rounds in rows 4 to 6. Each filler formats the table first,
 * then writes texts, merges cells and dresses the header, reporting five steps on the way.
 */
#include "documents/scoresheets/kata.h"

#include "documents/scoresheets/frame.h"
#include "office/workbook.h"

namespace documents::scoresheets {

namespace {
const QString kMarks = QStringLiteral("0.0");
}  // namespace

void fillKataPanelSheet(office::Sheet& s, const KataPanelSnapshot& snap, Progress& p) {
  blockCentredBold(s.range(1, 1, 1, 1));
  s.range(1, 1, 2, 9).merge();
  putText(s, 1, 1, snap.heading);
  s.setRowHeight(1, 28.2);
  p.setStep(1);

  // The block formats unmerge rows 3 to 6, so the merges for total, place and final sum have to
  // follow them.
  office::Range table = s.range(3, 1, 6, 9);
  thinGrid(table);
  blockBottom(table);
  blockCentred(table);
  p.setStep(2);

  s.range(4, 8, 5, 8).merge();
  s.range(4, 9, 5, 9).merge();
  s.range(6, 7, 6, 8).merge();
  for (int r = 3; r <= 6; ++r) putText(s, r, 1, snap.captions[size_t(r - 3)]);
  // Captions 0 to 3 run down column 1; the rest continue along row 3, so column 2 takes index 4
  // and column 9 index 11.
  for (int c = 2; c <= 9; ++c) putText(s, 3, c, snap.captions[size_t(c + 2)]);
  putValue(s, 4, 8, snap.total);
  putValue(s, 4, 9, snap.place);
  putValue(s, 6, 9, snap.finalPlace);
  for (int r = 0; r < 3; ++r) {
    const KataPanelSnapshot::Round& round = snap.rounds[size_t(r)];
    for (int i = 0; i < 6; ++i) {
      putValue(s, 4 + r, 2 + i, round.cells[size_t(i)]);
      // The sixth cell is the sum, which has no struck flag.
      if (i < 5) s.range(4 + r, 2 + i, 4 + r, 2 + i).setStrike(round.struck[size_t(i)]);
    }
  }
  // Column 9 is left out, so places don't get a decimal.
  s.range(4, 2, 6, 8).setNumberFormat(kMarks);
  p.setStep(3);

  office::Range header = s.range(3, 1, 3, 9);
  header.setNumberFormat(QStringLiteral("General"));
  blockCentredWrapped(header);
  shadedFill(header);
  office::Range labels = s.range(3, 1, 6, 1);
  labels.setHAlign(office::HAlign::Left);
  shadedFill(labels);
  p.setStep(4);

  s.setColumnWidth(1, 11.44);
  // The row height depends on the wrapping and the column width, so both are set before it.
  s.range(3, 1, 3, 1).autofitRows();
  p.setStep(5);
  s.select(1, 1);
}

void fillKataViewSheet(office::Sheet& s, const KataViewSnapshot& snap, Progress& p) {
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  office::Range table = s.range(3, 1, 6, 4);
  thinGrid(table);
  blockBottom(table);
  blockCentred(table);
  p.setStep(1);

  for (int r = 3; r <= 6; ++r) putText(s, r, 1, snap.captions[size_t(r - 3)]);
  for (int c = 2; c <= 4; ++c) putText(s, 3, c, snap.captions[size_t(c + 2)]);
  const auto& v = snap.values;
  for (int r = 4; r <= 6; ++r) putValue(s, r, 2, v[size_t(r - 4)]);
  putValue(s, 4, 3, v[3]);
  putValue(s, 4, 4, v[4]);
  putValue(s, 6, 4, v[5]);
  p.setStep(2);
  p.setStep(3);

  s.range(4, 2, 6, 3).setNumberFormat(kMarks);
  s.range(4, 3, 5, 3).merge();
  s.range(4, 4, 5, 4).merge();
  s.range(6, 2, 6, 3).merge();

  p.setStep(4);
  // Merges the heading over rows 1 and 2 and unmerges only row 3, so the merges just made in rows
  // 4 to 6 stay.
  finishViewSheet(s, 6, 4);
  p.setStep(5);
  s.select(1, 1);
}

RunResult writeKataPanelSheet(const KataPanelSnapshot& s, const QString& participant,
                              QWidget* owner) {
  return runPanelSheet(participant, owner, [&s](office::Sheet& sheet, Progress& p) {
    fillKataPanelSheet(sheet, s, p);
  });
}

}  // namespace documents::scoresheets
