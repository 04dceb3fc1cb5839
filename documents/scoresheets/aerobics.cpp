/*
 * Lays out the aerobics score tables on a worksheet from snapshots of display strings, without
 * calculating any mark. Both fills write to fixed cell positions: heading and table frame first,
 * then captions and values, with the progress moved from 1 to 5 on the way.
 * writeAerobicsPanelSheet passes the panel fill to runPanelSheet, while the view sheet offers only
 * its fill. Array slots are turned into columns and rows by plain offsets, so a change in a
 * snapshot's order must be matched here.
 */
#include "documents/scoresheets/aerobics.h"

#include "documents/scoresheets/frame.h"
#include "office/workbook.h"

namespace documents::scoresheets {

namespace {

constexpr int kLastCol = 14;

// The panel's caption of the given index (7 to 24).
const QString& caption(const AerobicsPanelSnapshot& s, int index) {
  // Slot 0 holds caption 7, so caption 24 is slot 17, the last of the 18. An index outside 7 to 24
  // has no slot, so callers must keep to that range.
  return s.captions[size_t(index - 7)];
}

}  // namespace

void fillAerobicsPanelSheet(office::Sheet& s, const AerobicsPanelSnapshot& snap, Progress& p) {
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  p.setStep(1);

  office::Range table = s.range(3, 1, 7, kLastCol);
  thinGrid(table);
  blockBottom(table);
  blockCentred(table);
  p.setStep(2);

  // The header takes rows 3 and 4: single captions span both, while I3:L3 is one caption over the
  // four columns named in row 4. Columns 9 to 14 hold one value for the whole entry, so they span
  // the three brigade rows.
  for (int c = 1; c <= 8; ++c) s.range(3, c, 4, c).merge();
  for (int c = 13; c <= 14; ++c) s.range(3, c, 4, c).merge();
  s.range(3, 9, 3, 12).merge();
  for (int c = 9; c <= 14; ++c) s.range(5, c, 7, c).merge();

  putText(s, 3, 1, caption(snap, 7));
  for (int r = 5; r <= 7; ++r) putText(s, r, 1, caption(snap, r + 3));
  // The shift of 9 ties columns to captions: column 2 shows caption 11, column 14 caption 23.
  // Caption 24 falls outside this run and heads the penalty group.
  for (int c = 2; c <= 8; ++c) putText(s, 3, c, caption(snap, c + 9));
  for (int c = 9; c <= 12; ++c) putText(s, 4, c, caption(snap, c + 9));
  for (int c = 13; c <= 14; ++c) putText(s, 3, c, caption(snap, c + 9));
  putText(s, 3, 9, caption(snap, 24));

  for (int c = 2; c <= 7; ++c) {
    const size_t j = size_t(c - 2);
    putValue(s, 5, c, snap.E[j]);
    putValue(s, 6, c, snap.A[j]);
    s.range(5, c, 5, c).setStrike(snap.struckE[j]);
    s.range(6, c, 6, c).setStrike(snap.struckA[j]);
    // "Коэфф=" is a caption, the rest of the D row values.
    if (c == 3)
      putText(s, 7, c, snap.D[j]);
    else
      putValue(s, 7, c, snap.D[j]);
  }
  putValue(s, 5, 8, snap.E[6]);
  putValue(s, 6, 8, snap.A[6]);
  putValue(s, 7, 8, snap.D[6]);
  s.range(5, 2, 7, 7).setNumberFormat(QStringLiteral("0.0"));
  s.range(5, 8, 7, 8).setNumberFormat(QStringLiteral("0.000"));
  // E carries on after its own score: slots 7 to 12 fill I5 to N5, so the score in column 13 is
  // slot 11. The place in column 14 gets no decimal format.
  for (int c = 9; c <= 14; ++c) putValue(s, 5, c, snap.E[size_t(c - 2)]);
  s.range(5, 9, 5, 12).setNumberFormat(QStringLiteral("0.0"));
  s.range(5, 13, 5, 13).setNumberFormat(QStringLiteral("0.000"));
  p.setStep(3);

  office::Range header = s.range(3, 1, 3, kLastCol);
  header.setNumberFormat(QStringLiteral("General"));
  blockCentredWrappedKeepingMerges(header);
  shadedFill(header);
  // Has to follow the header's centring: A3 belongs to both blocks and must end up left-aligned.
  office::Range labels = s.range(3, 1, 7, 1);
  labels.setHAlign(office::HAlign::Left);
  shadedFill(labels);
  s.range(7, 3, 7, 3).setHAlign(office::HAlign::Right);
  s.range(7, 4, 7, 4).setHAlign(office::HAlign::Left);
  p.setStep(4);

  s.range(1, 1, 2, kLastCol).merge();
  s.range(1, 1, 1, 1).autofitRows();
  p.setStep(5);
  s.select(1, 1);
}

void fillAerobicsViewSheet(office::Sheet& s, const AerobicsViewSnapshot& snap, Progress& p) {
  blockCentredBold(s.range(1, 1, 1, 1));
  putText(s, 1, 1, snap.heading);
  office::Range table = s.range(3, 1, 6, 5);
  thinGrid(table);
  blockBottom(table);
  blockCentred(table);
  p.setStep(1);

  const auto& v = snap.values;
  for (int c = 2; c <= 5; ++c) {
    // The view's caption number is c + 5 and its slot is 3 less, so column 2 takes caption 7 from
    // slot 4. Column 2 gets its values by brigade further down, which leaves v[3] to v[5] for
    // columns 3 to 5.
    putText(s, 3, c, snap.captions[size_t(c + 5 - 3)]);
    if (c >= 3) putValue(s, 4, c, v[size_t(c)]);
  }
  p.setStep(2);

  putText(s, 3, 1, snap.captions[0]);
  for (int r = 4; r <= 6; ++r) {
    putText(s, r, 1, snap.captions[size_t(r - 3)]);
    putValue(s, r, 2, v[size_t(r - 4)]);
  }
  p.setStep(3);

  s.range(4, 2, 6, 2).setNumberFormat(QStringLiteral("0.000"));
  s.range(4, 3, 4, 3).setNumberFormat(QStringLiteral("0.00"));
  s.range(4, 4, 6, 4).setNumberFormat(QStringLiteral("0.000"));
  for (int c = 3; c <= 5; ++c) s.range(4, c, 6, c).merge();

  p.setStep(4);
  finishViewSheet(s, 6, 5);
  p.setStep(5);
  s.select(1, 1);
}

RunResult writeAerobicsPanelSheet(const AerobicsPanelSnapshot& s, const QString& participant,
                                  QWidget* owner) {
  // The snapshot is captured by reference, so it has to stay alive until the run has finished with
  // the fill.
  return runPanelSheet(participant, owner, [&s](office::Sheet& sheet, Progress& p) {
    fillAerobicsPanelSheet(sheet, s, p);
  });
}

}  // namespace documents::scoresheets
