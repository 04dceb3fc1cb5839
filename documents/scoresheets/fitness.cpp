/*
 * Builds a score sheet whose width follows the number of tests, and draws the small figure placed
 * in its first mark cell. fillFitnessSheet goes from heading to grid, texts, header look and
 * finally number format and picture. Its mode changes only when progress is reported: after each
 * of those five stages, or after each test written.
 */
#include "documents/scoresheets/fitness.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "documents/scoresheets/frame.h"
#include "office/workbook.h"

namespace documents::scoresheets {

namespace {

constexpr double kPictureRight = 11.4, kPictureDown = 2.4, kMarkRowHeight = 30.0;

}  // namespace

// The lambda runs on the first call only; later calls copy the static image, which Qt shares
// without duplicating its pixels.
QImage fitnessPictogram() {
  // A black figure stretching on white, drawn once.
  static const QImage image = [] {
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(9.5, 7.5), 3.2, 3.2);  // head
    QPen limb(Qt::black, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(limb);
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(11, 11);  // neck to hips, leaning forward
    body.lineTo(17, 19);
    p.drawPath(body);
    p.drawLine(QPointF(17, 19), QPointF(27, 28));  // stretched leg
    p.drawLine(QPointF(17, 19), QPointF(12, 28));  // standing leg
    p.drawLine(QPointF(13, 13), QPointF(25, 8));   // arm reaching up
    p.drawLine(QPointF(13, 14), QPointF(6, 20));   // arm reaching down
    return img;
  }();
  return image;
}

void fillFitnessSheet(office::Sheet& s, const FitnessSnapshot& snap, FitnessProgress mode,
                      Progress& p) {
  // Tests past the fifteenth are dropped, and the last two columns follow the count: with 4 tests
  // in columns 2 to 5, the total goes to 6 and the place to 7; with none, to 2 and 3.
  const int n = std::min<int>(int(snap.tests.size()), kMaxFitnessTests);
  const int totalCol = n + 2, placeCol = n + 3;
  const bool perTest = mode == FitnessProgress::PerTest;

  s.range(1, 1, 2, placeCol).merge();
  blockCentredBold(s.range(1, 1, 2, placeCol));
  putText(s, 1, 1, snap.heading);
  if (!perTest) p.setStep(1);

  thinGrid(s.range(3, 1, 4, placeCol));
  // Both alignment calls unmerge rows 3 and 4 but stop short of the heading merged above; the
  // centring of the second is what remains.
  blockBottom(s.range(3, 1, 4, placeCol));
  blockCentred(s.range(3, 1, 4, placeCol));
  if (!perTest) p.setStep(2);

  // Test k is read from index k - 1 and written to column k + 1, since column 1 holds the caption
  // and the picture.
  for (int k = 1; k <= n; ++k) {
    putText(s, 3, k + 1, snap.tests[size_t(k - 1)].name);
    putValue(s, 4, k + 1, snap.tests[size_t(k - 1)].mark);
    if (perTest) p.setStep(k);
  }
  s.setText(3, 1, QStringLiteral("ОФП"));
  s.setText(3, totalCol, QStringLiteral("Итого"));
  s.setText(3, placeCol, QStringLiteral("Место"));
  putValue(s, 4, totalCol, snap.total);
  putValue(s, 4, placeCol, snap.place);
  if (!perTest) p.setStep(3);

  office::Range header = s.range(3, 1, 3, placeCol);
  header.setNumberFormat(QStringLiteral("General"));
  blockCentredWrapped(header);
  shadedFill(header);
  if (!perTest) p.setStep(4);

  // The picture cell takes the marks' format too; the place keeps General.
  s.range(4, 1, 4, totalCol).setNumberFormat(QStringLiteral("0.0"));
  office::PictureOptions opt;
  opt.offsetX = kPictureRight;
  opt.offsetY = kPictureDown;
  s.addPicture(4, 1, fitnessPictogram(), opt);
  s.setRowHeight(4, kMarkRowHeight);
  if (!perTest) p.setStep(5);
  s.select(1, 1);
}

RunResult writeFitnessPanelSheet(const FitnessSnapshot& s, const QString& participant,
                                 QWidget* owner) {
  return runPanelSheet(participant, owner, [&s](office::Sheet& sheet, Progress& p) {
    fillFitnessSheet(sheet, s, FitnessProgress::FiveSteps, p);
  });
}

}  // namespace documents::scoresheets
