/*
 * Fills a fixed grid of ten columns and 27 rows, in which seven blocks of three rows lie between a
 * header and a total row. fillRhythmicSheet first has layOut format the empty sheet, then adds
 * fixed texts, pictures, the title, judges' marks, block results and totals, and finishes with the
 * page setup. The block positions all come from dRow, so formats and values meet in the same
 * cells. writeRhythmicSheet passes this filling to the common score sheet run.
 */
#include "documents/scoresheets/rhythmic.h"

#include "documents/scoresheets/run.h"
#include "office/cellvalue.h"
#include "office/workbook.h"

namespace documents::scoresheets {

using office::Edge;
using office::HAlign;
using office::VAlign;

namespace {

constexpr int kFirstBlock = 6, kTotalRow = 27, kLastCol = 10;
constexpr int colA = 1, colB = 2, colC = 3, colG = 7, colH = 8, colI = 9, colJ = 10;

// Tints of the fills.
constexpr double kGreyLight = -0.0499893185216834, kGrey = -0.249977111117893;
constexpr double kHead = 0.399975585192419, kBody = 0.599993896298105;
constexpr double kDeduction = 0.799981688894314;

// First row of block b, counted from 0: block 0 starts at row 6 and block 6 at row 24, so the last
// block ends at row 26, just above the total row.
int dRow(int b) { return kFirstBlock + 3 * b; }

// Works on cells that are still empty, and the order matters where ranges overlap: the medium
// outlines replace parts of the thin grid, and later fills cover earlier ones.
void layOut(office::Sheet& s, Progress& p) {
  // Lines: a thin grid, medium round the sheet and round the header.
  s.range(1, 1, kTotalRow, kLastCol).setGrid(office::thinLine());
  s.range(1, 1, kTotalRow, kLastCol).setOutline(office::mediumLine());
  s.range(3, 1, 5, kLastCol).setOutline(office::mediumLine());
  // The cells beside the header draw the same edges: medium too, so no
  // reader sees two weights on one line.
  s.range(2, 1, 2, kLastCol).setBorder(Edge::Bottom, office::mediumLine());
  s.range(6, 1, 6, kLastCol).setBorder(Edge::Top, office::mediumLine());
  p.setStep(5);

  s.range(1, 1, 2, kLastCol).merge();
  // These columns have one caption for all three header rows; columns 2 to 6 stay split because
  // each row has its own D, A or E texts.
  for (int c : {colA, colG, colH, colI, colJ}) s.range(3, c, 5, c).merge();
  // Picture, deduction, result and place occur once per block and span its three rows. Column G
  // stays unmerged, as it holds separate D, A and E scores.
  for (int b = 0; b < 7; ++b)
    for (int c : {colA, colH, colI, colJ}) s.range(dRow(b), c, dRow(b) + 2, c).merge();
  s.range(kTotalRow, colA, kTotalRow, 6).merge();
  s.setColumnWidth(colA, 5.86);
  s.setColumnWidth(colB, 2.14);
  for (int c = colC; c <= 6; ++c) s.setColumnWidth(c, 10.45);
  s.setColumnWidth(colH, 10.7);
  p.setStep(41);

  // Fills; later ones override earlier ones.
  s.range(1, 1, 2, kLastCol).setFillTheme(office::ThemeDark1, kGreyLight);
  s.range(3, colA, 5, colA).setFillTheme(office::ThemeDark1, kGrey);
  s.range(3, colG, 5, colJ).setFillTheme(office::ThemeDark1, kGrey);
  s.range(3, colB, 3, 6).setFillTheme(office::ThemeAccent6, kHead);
  s.range(4, colB, 4, 6).setFillTheme(office::ThemeAccent1, kHead);
  s.range(5, colB, 5, 6).setFillTheme(office::ThemeAccent4, kHead);
  for (int b = 0; b < 7; ++b) {
    const int r = dRow(b);
    s.range(r, colB, r, colG).setFillTheme(office::ThemeAccent6, kBody);
    s.range(r + 1, colB, r + 1, colG).setFillTheme(office::ThemeAccent1, kBody);
    s.range(r + 2, colB, r + 2, colG).setFillTheme(office::ThemeAccent4, kBody);
    // Only the first block keeps E and F of its D row in the D colour.
    if (b > 0) s.range(r, 5, r, 6).setFillTheme(office::ThemeDark1, kGreyLight);
  }
  p.setStep(63);
  s.range(kFirstBlock, colH, 26, colH).setFillTheme(office::ThemeAccent2, kDeduction);
  s.range(kFirstBlock, colI, 26, colJ).setFillTheme(office::ThemeDark1, kGreyLight);
  s.range(kTotalRow, 1, kTotalRow, kLastCol).setFillTheme(office::ThemeDark1, kGrey);
  p.setStep(80);

  s.range(1, 1, 26, kLastCol).setAlign(HAlign::Center, VAlign::Center);
  s.range(kTotalRow, colG, kTotalRow, colJ).setAlign(HAlign::Center, VAlign::Center);
  s.range(3, colH, 5, colH).setWrap();
  const office::Rgb navy = office::rgb(0, 32, 96);
  // Each Rect is row, column, row, column: the title with the header, the D/A/E letters, the total
  // row and the place column. B5 falls in two of them, which does no harm as both set the same
  // font.
  for (const office::Rect& r :
       {office::Rect{1, 1, 5, kLastCol}, office::Rect{5, colB, 26, colB},
        office::Rect{kTotalRow, 1, kTotalRow, kLastCol}, office::Rect{kFirstBlock, colJ, 26, colJ}})
    s.range(r.row1, r.col1, r.row2, r.col2).setBold().setFontColor(navy);
  // Number formats start at row 6, below the header: two decimals for marks and deductions, three
  // for scores and results, none for places. Columns G to J include the total row; the marks'
  // columns stop at 26, where their blocks end.
  s.range(kFirstBlock, colC, 26, 6).setNumberFormat(QStringLiteral("0.00"));
  s.range(kFirstBlock, colH, kTotalRow, colH).setNumberFormat(QStringLiteral("0.00"));
  s.range(kFirstBlock, colG, kTotalRow, colG).setNumberFormat(QStringLiteral("0.000"));
  s.range(kFirstBlock, colI, kTotalRow, colI).setNumberFormat(QStringLiteral("0.000"));
  s.range(kFirstBlock, colJ, kTotalRow, colJ).setNumberFormat(QStringLiteral("0"));
  p.setStep(85);
}

void fixedTexts(office::Sheet& s, const std::array<QString, 4>& header) {
  // Eight passes: the one at row 3 letters the header, and those at rows 6 to 24 letter the seven
  // blocks.
  for (int r = 3; r <= 24; r += 3) {
    s.setText(r, colB, QStringLiteral("D"));
    s.setText(r + 1, colB, QStringLiteral("A"));
    s.setText(r + 2, colB, QStringLiteral("E"));
  }
  for (int j = 0; j < 4; ++j) {
    // An empty header text leaves its cell unwritten; viewHeader relies on this for its last two
    // columns.
    if (!header[size_t(j)].isEmpty()) s.setText(3, colC + j, header[size_t(j)]);
    s.setText(4, colC + j, QStringLiteral("A%1").arg(j + 1));
    s.setText(5, colC + j, QStringLiteral("E%1").arg(j + 1));
  }
  s.setText(3, colG, QStringLiteral("Оценка"));
  s.setText(3, colH, QStringLiteral("Сбавка (отв.Судья)"));
  s.setText(3, colI, QStringLiteral("Итог"));
  s.setText(3, colJ, QStringLiteral("Место"));
  s.setText(3, colA, QStringLiteral("Вид"));
  s.setText(kTotalRow, colA, QStringLiteral("Итог (сумма/место):"));
}

void pageSetup(office::Sheet& s) {
  // A reference to the sheet's own setup, so assigning a default one clears earlier settings
  // before the margins are put in. Inches times 72 give points: 0.7087 inch is about 51.
  office::PageSetup& ps = s.pageSetup();
  ps = office::PageSetup{};
  // 1.8 cm left and right, 1.9 cm top and bottom, 0.8 cm header and footer.
  ps.leftMargin = ps.rightMargin = 0.708661417322835 * 72;
  ps.topMargin = ps.bottomMargin = 0.748031496062992 * 72;
  ps.headerMargin = ps.footerMargin = 0.31496062992126 * 72;
  ps.orientation = office::Orientation::Portrait;
  ps.paperSize = 9;
  ps.fitToPages(1, 1);
}

}  // namespace

// The order of the tests decides when several flags are set: man wins over duet and trio, so a
// men's trio gets 14 as well. The bases lie seven apart, leaving room for one picture per block.
int pictureBase(bool man, bool duet, bool trio) {
  if (man) return 14;
  if (duet) return 21;
  if (trio) return 28;
  return 7;
}

std::array<QString, 4> panelHeader() {
  return {QStringLiteral("DB1,2(DB1)"), QStringLiteral("DA1,2(DB2)"), QStringLiteral("DB3"),
          QStringLiteral("DB4")};
}

std::array<QString, 4> viewHeader() {
  return {QStringLiteral("DB1,2"), QStringLiteral("DA1,2(DB3,4)"), QString(), QString()};
}

void fillRhythmicSheet(office::Sheet& s, const RhythmicSnapshot& snap, Progress& p) {
  layOut(s, p);
  fixedTexts(s, snap.header);
  p.setStep(86);
  for (int b = 0; b < 7; ++b) {
    const QImage& pic = snap.pictures[size_t(b)];
    if (pic.isNull()) continue;
    office::PictureOptions opt;
    opt.offsetX = kPictureRight[size_t(b)];
    opt.offsetY = kPictureDown;
    s.addPicture(dRow(b), colA, pic, opt);
  }
  // The title is the participant's own text, whatever it looks like.
  if (!snap.title.isEmpty()) s.setText(1, 1, snap.title);
  p.setStep(87);
  // Judge j, counted from 0, goes to column 3 + j, and D, A and E take successive rows of the
  // block. The third judge's A mark in block 2 lands in row 13, column 5.
  for (int b = 0; b < 7; ++b) {
    const RhythmicSnapshot::Row& row = snap.rows[size_t(b)];
    for (int j = 0; j < 4; ++j) {
      office::setValueText(s, dRow(b), colC + j, row.D[size_t(j)]);
      office::setValueText(s, dRow(b) + 1, colC + j, row.A[size_t(j)]);
      office::setValueText(s, dRow(b) + 2, colC + j, row.E[size_t(j)]);
    }
  }
  p.setStep(88);
  for (int b = 0; b < 7; ++b) {
    const RhythmicSnapshot::Row& row = snap.rows[size_t(b)];
    const int r = dRow(b);
    office::setValueText(s, r, colG, row.scoreD);
    office::setValueText(s, r + 1, colG, row.scoreA);
    office::setValueText(s, r + 2, colG, row.scoreE);
    // Deduction, score and place go to the block's first row, the top left cell of the merges made
    // in layOut.
    office::setValueText(s, r, colH, row.deduction);
    office::setValueText(s, r, colI, row.score);
    office::setValueText(s, r, colJ, row.place);
  }
  office::setValueText(s, kTotalRow, colG, snap.scoreSum);
  office::setValueText(s, kTotalRow, colH, snap.deductionSum);
  office::setValueText(s, kTotalRow, colI, snap.total);
  office::setValueText(s, kTotalRow, colJ, snap.place);
  p.setStep(89);
  pageSetup(s);
  p.setStep(90);
  s.select(office::Rect{1, 1, 2, kLastCol});
}

// The filling reads the snapshot by reference, so the caller's object must live until this
// returns. The progress maximum keeps its default of 90, the last step fillRhythmicSheet reports.
RunResult writeRhythmicSheet(const RhythmicSnapshot& s, const QString& participant, QWidget* owner,
                             ProgressSink* progress) {
  ScoreSheetRun run;
  run.participant = participant;
  run.progress = progress;
  run.owner = owner;
  run.fill = [&s](office::Sheet& sheet, Progress& p) { fillRhythmicSheet(sheet, s, p); };
  return runScoreSheet(run);
}

}  // namespace documents::scoresheets
