/*
 * Writes the found list to one sheet: captions and rows first, then widths, frame, freeze, summary
 * and filter. The arrays stay in list-column order, and the position array alone decides which
 * sheet column a value lands in.
 */
#include "results/search/findexport.h"

#include "office/workbook.h"
#include "tree/values.h"

namespace results::search {

namespace {
// The total and the seven slot scores, columns 16..22. Places stay text because they can hold
// "ВК".
bool numberColumn(int k) { return k == fcResult || (k >= fcResultV1 && k < fcResultV1 + 7); }
}  // namespace

void buildFoundCopy(office::Sheet& sh, const FoundCopy& c,
                    const std::function<void(int)>& progress) {
  const office::Rgb fill = office::themeColor(office::ThemeDark1, -0.149998474074526);
  for (int k = 0; k < kFoundColumns; ++k) {
    const int col = c.positions[size_t(k)];
    sh.setText(2, col, c.captions[size_t(k)]);
    sh.cell(2, col).setFill(fill);
  }
  int r = 3;
  for (size_t i = 0; i < c.rows.size(); ++i, ++r) {
    for (int k = 0; k < kFoundColumns; ++k) {
      const int col = c.positions[size_t(k)];
      const QString& v = c.rows[i][size_t(k)];
      if (numberColumn(k)) {
        if (v.isEmpty()) continue;
        sh.cell(r, col).setNumberFormat(QStringLiteral("0.000"));
        // The regional text read back whatever its decimal sign and grouping.
        sh.setNumber(r, col, tree::cellNumber(v));
      } else if (!v.isEmpty()) {
        sh.setText(r, col, v);
      }
    }
    if (progress) progress(int(i) + 1);
  }
  // Widths are fitted before A1 is filled, so the long summary does not stretch the first column.
  for (int col = 1; col <= kFoundColumns; ++col) sh.autofitColumn(col);
  // Rows begin at 3: five rows end at row 7, and an empty list leaves the frame around the
  // captions alone.
  const int last = int(c.rows.size()) + 2;
  auto table = sh.range(2, 1, last, kFoundColumns);
  table.setBorders({office::Edge::DiagonalDown, office::Edge::DiagonalUp}, office::noLine());
  table.setBorders(
      {office::Edge::Left, office::Edge::Top, office::Edge::Bottom, office::Edge::Right,
       office::Edge::InsideVertical, office::Edge::InsideHorizontal},
      office::thinLine());
  sh.freezePanes(3, 3);
  sh.setText(1, 1, c.summary);
  sh.setAutoFilterRow(2);
}

}  // namespace results::search
