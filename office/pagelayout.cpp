#include "office/pagelayout.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "office/textmetrics.h"

namespace office {
namespace {

constexpr double kPxToPt = 0.75;
// The spreadsheet's room around a cell's text: 3 px on each side, and a
// pixel for the grid line.
constexpr double kCellPadPx = 7.0;

bool rotated(const Format& f) { return f.rotation != 0; }

bool hasValue(const Sheet& s, int row, int col) {
  const Sheet::Row* r = s.rowAt(row);
  if (!r || col > static_cast<int>(r->cells.size())) return false;
  return !std::holds_alternative<std::monostate>(r->cells[col - 1].value);
}

bool isFormula(const Sheet& s, int row, int col) {
  const Sheet::Row* r = s.rowAt(row);
  return r && col <= static_cast<int>(r->cells.size()) && r->cells[col - 1].formula;
}

double columnsPx(const Sheet& s, int col1, int col2) {
  double px = 0.0;
  for (int c = col1; c <= col2; ++c)
    if (!s.columnHidden(c)) px += metrics::columnPixels(s.columnWidth(c));
  return px;
}

// Height in points the wrapped text of a cell needs at `widthPx`.
double neededHeight(const Sheet& s, int row, int col, double widthPx) {
  const Format& f = s.format(row, col);
  const double room = widthPx - 6.0 - f.indent * 9.0;
  const int lines = metrics::wrappedLines(f.font, s.displayText(row, col), room);
  return metrics::rowHeightFor(f.font, lines);
}

// The widest piece of text no line may break: lines break at blanks and
// after hyphens ("Константинопольская-" "Преображенская").
double longestWordPx(const Font& f, const QString& text) {
  static const QRegularExpression pieces(QStringLiteral("[^\\s-]+-?|-"));
  double w = 0.0;
  for (auto it = pieces.globalMatch(text); it.hasNext();)
    w = std::max(w, metrics::textWidthPx(f, it.next().captured()));
  return w;
}

}  // namespace

int usedLastColumn(const Sheet& s) {
  int last = 0;
  for (int r = 1; r <= s.rowCount(); ++r) {
    const Sheet::Row* row = s.rowAt(r);
    for (int c = static_cast<int>(row->cells.size()); c > last; --c) {
      if (hasValue(s, r, c)) {
        last = c;
        break;
      }
      const Format& f = s.format(r, c);
      if (!f.left.isNone() || !f.right.isNone() || !f.top.isNone() || !f.bottom.isNone() ||
          f.fill) {
        last = c;
        break;
      }
    }
  }
  for (const Rect& m : s.merges()) last = std::max(last, m.col2);
  for (const Picture& p : s.pictures()) {
    const double right = pictureExtent(s, p).right;
    int c = p.col;
    while (s.cellLeft(c + 1) < right - 0.5 && c < kMaxColumns) ++c;
    last = std::max(last, c);
  }
  return last;
}

double printedWidth(const Sheet& s, int lastColumn) {
  return columnsPx(s, 1, lastColumn) * kPxToPt;
}

Extent pictureExtent(const Sheet& s, const Picture& p) {
  Extent e;
  e.left = s.cellLeft(p.col) + p.offsetX;
  e.top = s.cellTop(p.row) + p.offsetY;
  e.right = e.left + p.widthPx * p.scaleX * kPxToPt;
  e.bottom = e.top + p.heightPx * p.scaleY * kPxToPt;
  return e;
}

void growRowsToText(Sheet& s, int row1, int row2) {
  if (row2 <= 0) row2 = s.lastRow();
  row1 = std::max(row1, 1);
  // Single cells first, then the merges, which take what their rows give.
  for (int r = row1; r <= row2; ++r) {
    const Sheet::Row* row = s.rowAt(r);
    if (!row || row->hidden || !row->height) continue;
    double need = 0.0;
    for (int c = 1; c <= static_cast<int>(row->cells.size()); ++c) {
      if (!hasValue(s, r, c) || isFormula(s, r, c)) continue;
      const Format& f = s.format(r, c);
      if (!f.wrap || rotated(f)) continue;
      if (auto m = s.mergeAt(r, c); m && !m->isSingleCell()) continue;
      need = std::max(need, neededHeight(s, r, c, columnsPx(s, c, c)));
    }
    if (need > *row->height + 0.01) s.setRowHeight(r, std::min(need, 409.5));
  }
  for (const Rect& m : s.merges()) {
    if (m.row1 < row1 || m.row2 > row2 || m.isSingleCell()) continue;
    if (!hasValue(s, m.row1, m.col1) || isFormula(s, m.row1, m.col1)) continue;
    const Format& f = s.format(m.row1, m.col1);
    if (!f.wrap || rotated(f)) continue;
    const double need = neededHeight(s, m.row1, m.col1, columnsPx(s, m.col1, m.col2));
    double have = 0.0;
    for (int r = m.row1; r <= m.row2; ++r)
      if (!s.rowHidden(r)) have += s.rowHeight(r);
    if (need > have + 0.01) {
      const int last = m.row2;
      s.setRowHeight(last, std::min(s.rowHeight(last) + need - have, 409.5));
    }
  }
}

void fitColumnsCapped(Sheet& s, int col1, int col2, double maxCharacters, int fromRow) {
  const double capPx = metrics::columnPixels(maxCharacters);
  for (int c = col1; c <= col2; ++c) {
    double widest = -1.0;
    std::vector<int> tooWide;
    for (int r = std::max(fromRow, 1); r <= s.rowCount(); ++r) {
      if (!hasValue(s, r, c) || isFormula(s, r, c)) continue;
      if (auto m = s.mergeAt(r, c); m && !m->isSingleCell()) continue;
      const Format& f = s.format(r, c);
      if (rotated(f)) continue;
      double w = 0.0;
      for (const QString& line : s.displayText(r, c).split(u'\n'))
        w = std::max(w, metrics::textWidthPx(f.font, line));
      w = std::ceil(w) + kCellPadPx + f.indent * 9.0;
      if (w > capPx) tooWide.push_back(r);
      widest = std::max(widest, w);
    }
    if (widest < 0.0) continue;
    s.setColumnWidth(c, metrics::charactersForPixels(std::min(widest, capPx)));
    for (int r : tooWide) s.cell(r, c).setWrap();
  }
}

void wrapLongTexts(Sheet& s, int col1, int col2, int fromRow) {
  for (int c = col1; c <= col2; ++c) {
    const double room = metrics::columnPixels(s.columnWidth(c));
    for (int r = std::max(fromRow, 1); r <= s.rowCount(); ++r) {
      if (!hasValue(s, r, c) || isFormula(s, r, c)) continue;
      if (auto m = s.mergeAt(r, c); m && !m->isSingleCell()) continue;
      const Format& f = s.format(r, c);
      if (f.wrap || rotated(f)) continue;
      // A text may run on over an empty cell outside a table (a heading).
      const Format& next = s.format(r, c + 1);
      if (!hasValue(s, r, c + 1) && f.right.isNone() && next.left.isNone() && next.right.isNone())
        continue;
      double w = 0.0;
      for (const QString& line : s.displayText(r, c).split(u'\n'))
        w = std::max(w, metrics::textWidthPx(f.font, line));
      if (std::ceil(w) + kCellPadPx + f.indent * 9.0 > room) s.cell(r, c).setWrap();
    }
  }
}

void fitWords(Sheet& s, const Rect& area, bool boldOnly) {
  for (int r = area.row1; r <= std::min(area.row2, s.rowCount()); ++r) {
    for (int c = area.col1; c <= area.col2; ++c) {
      if (!hasValue(s, r, c) || isFormula(s, r, c)) continue;
      const Format& f = s.format(r, c);
      if (rotated(f) || (boldOnly && !f.font.bold)) continue;
      int last = c;
      if (auto m = s.mergeAt(r, c); m && !m->isSingleCell()) {
        if (m->row1 != r || m->col1 != c) continue;
        last = m->col2;
      }
      const double need =
          std::ceil(longestWordPx(f.font, s.displayText(r, c))) + kCellPadPx + f.indent * 9.0;
      const double have = columnsPx(s, c, last);
      if (need > have + 0.5) {
        const double px = metrics::columnPixels(s.columnWidth(last)) + need - have;
        s.setColumnWidth(last, metrics::charactersForPixels(px));
      }
    }
  }
}

void keepInsideWidth(Sheet& s, int row, int col, int lastColumn) {
  if (col >= lastColumn) return;
  s.range(row, col, row, lastColumn).merge().setWrap().setVAlign(VAlign::Top);
  growRowsToText(s, row, row);
}

QString resultFormat(int decimals) {
  decimals = std::clamp(decimals, 1, 3);
  return QStringLiteral("0.") + QString(decimals, u'0') + QString(3 - decimals, u'#');
}

int keepTitlesClearOfLogo(Sheet& s) {
  const auto logo = std::find_if(s.pictures().begin(), s.pictures().end(),
                                 [](const Picture& p) { return p.row == 1 && p.col == 1; });
  if (logo == s.pictures().end()) return 1;
  Extent e = pictureExtent(s, *logo);
  auto firstClear = [&] {
    int c = 1;
    while (s.cellLeft(c) < e.right - 0.5 && c < kMaxColumns) ++c;
    return c;
  };
  auto under = [&](const Rect& m) {
    return m.col1 < firstClear() && s.cellTop(m.row1) < e.bottom - 0.5;
  };
  // A title that would keep less than half its width beside the logo keeps
  // its place, and the logo shrinks into the columns before it instead.
  double room = e.right - e.left;
  for (const Rect& m : s.merges()) {
    if (!under(m)) continue;
    const double width = s.cellLeft(m.col2 + 1) - s.cellLeft(m.col1);
    const double beside = s.cellLeft(m.col2 + 1) - s.cellLeft(firstClear());
    if (beside < width / 2 && m.col1 > 1) room = std::min(room, s.cellLeft(m.col1) - e.left);
  }
  if (room < e.right - e.left - 0.5 && room > 0.0) {
    const double k = room / (e.right - e.left);
    logo->scaleX *= k;
    logo->scaleY *= k;
    e = pictureExtent(s, *logo);
  }
  const int free = firstClear();
  const std::vector<Rect> merges = s.merges();
  int lowest = 0;
  for (const Rect& m : merges) {
    if (!under(m) || m.col2 < free) continue;
    s.swapCells(m.row1, m.col1, free);
    s.unmerge(m);
    s.merge({m.row1, free, m.row2, m.col2});
    lowest = std::max(lowest, m.row2);
  }
  if (lowest > 0) growRowsToText(s, 1, lowest);
  return free;
}

void fitPicturesToCells(Sheet& s) {
  for (Picture& p : s.pictures()) {
    if (p.row == 1 && p.col == 1) continue;
    Rect area{p.row, p.col, p.row, p.col};
    if (auto m = s.mergeAt(p.row, p.col)) area = *m;
    const double wPx = columnsPx(s, area.col1, area.col2);
    double hPt = 0.0;
    for (int r = area.row1; r <= area.row2; ++r) hPt += s.rowHeight(r);
    const double hPx = hPt / kPxToPt;
    const double picW = p.widthPx * p.scaleX, picH = p.heightPx * p.scaleY;
    if (picW <= 0.0 || picH <= 0.0) continue;
    const double k = std::min({1.0, (wPx - 2.0) / picW, (hPx - 2.0) / picH});
    if (k <= 0.0) continue;
    p.scaleX *= k;
    p.scaleY *= k;
    // Centred in the cell.
    p.offsetX = std::max(0.0, (wPx - picW * k) / 2.0) * kPxToPt;
    p.offsetY = std::max(0.0, (hPx - picH * k) / 2.0) * kPxToPt;
  }
}

namespace {

// A cell's room beside its text: the word processor's 0.19 cm on each side.
constexpr double kCellMarginsPt = 2 * 5.4 + 1.0;

struct ColumnNeeds {
  std::vector<double> word, line;  // points, by grid column
};

ColumnNeeds columnNeeds(const Table& t) {
  ColumnNeeds n{std::vector<double>(size_t(t.cols), 0.0), std::vector<double>(size_t(t.cols), 0.0)};
  for (int r = 1; r <= t.rows; ++r)
    for (int c = 1; c <= t.cols; ++c) {
      const TableCell& cell = t.at(r, c);
      if (cell.covered || cell.span != 1) continue;
      for (const Paragraph& p : cell.paragraphs) {
        double line = 0.0;
        for (const Run& run : p.runs) {
          if (run.isPicture()) continue;
          line += metrics::textWidthPx(run.font, run.text) * kPxToPt;
          n.word[size_t(c - 1)] = std::max(n.word[size_t(c - 1)],
                                           longestWordPx(run.font, run.text) * kPxToPt);
        }
        n.line[size_t(c - 1)] = std::max(n.line[size_t(c - 1)], line);
      }
    }
  for (int c = 0; c < t.cols; ++c) {
    if (n.word[size_t(c)] > 0) n.word[size_t(c)] += kCellMarginsPt;
    if (n.line[size_t(c)] > 0) n.line[size_t(c)] += kCellMarginsPt;
  }
  return n;
}

}  // namespace

void fitTableWords(Table& t) {
  if (int(t.widths.size()) != t.cols) return;
  const ColumnNeeds n = columnNeeds(t);
  double lack = 0.0, slack = 0.0;
  for (int c = 0; c < t.cols; ++c) {
    const double d = t.widths[size_t(c)] - n.word[size_t(c)];
    if (d < 0) lack -= d;
    else slack += d;
  }
  if (lack <= 0.0) return;
  const double take = std::min(lack, slack);
  for (int c = 0; c < t.cols; ++c) {
    double& w = t.widths[size_t(c)];
    const double d = w - n.word[size_t(c)];
    if (d < 0)
      w = n.word[size_t(c)];
    else if (slack > 0)
      w -= d / slack * take;
  }
}

void fitTableColumns(Table& t, double width) {
  if (int(t.widths.size()) != t.cols || t.cols == 0) return;
  const ColumnNeeds n = columnNeeds(t);
  // An empty column keeps a sliver: a grid column has a width.
  constexpr double kSliver = 5.0;
  double lines = 0.0, words = 0.0;
  for (int c = 0; c < t.cols; ++c) {
    lines += n.line[size_t(c)];
    words += n.word[size_t(c)];
    if (n.line[size_t(c)] <= 0.0) width -= kSliver;
  }
  if (lines <= 0.0) return;
  for (int c = 0; c < t.cols; ++c) {
    const size_t i = size_t(c);
    if (n.line[i] <= 0.0) {
      t.widths[i] = kSliver;
    } else if (lines <= width) {
      // Everything on one line: the rest shared by the widths lines take.
      t.widths[i] = n.line[i] + (width - lines) * n.line[i] / lines;
    } else if (words < width && lines > words) {
      t.widths[i] = n.word[i] + (width - words) * (n.line[i] - n.word[i]) / (lines - words);
    } else {
      // Not even the words fit: they break, the table stays on the page.
      t.widths[i] = n.word[i] * width / words;
    }
  }
}

void layOutPage(Sheet& s, const PrintLayout& layout) {
  growRowsToText(s);
  const int last = layout.lastColumn > 0 ? layout.lastColumn : usedLastColumn(s);
  const double width = printedWidth(s, last);
  PageSetup& p = s.pageSetup();
  p.leftMargin = p.rightMargin = kSideMargin;
  p.topMargin = kTopMargin;
  p.bottomMargin = kBottomMargin;
  p.headerMargin = p.footerMargin = 14.2;
  const double portrait = kA4ShortSide - 2 * kSideMargin;
  const double landscape = kA4LongSide - 2 * kSideMargin;
  // A table a little wider than portrait shrinks a little rather than turn.
  if (width <= portrait * 1.1) {
    p.orientation = Orientation::Portrait;
    p.paperSize = 9;
  } else if (width * kSmallestScale <= landscape) {
    p.orientation = Orientation::Landscape;
    p.paperSize = 9;
  } else {
    p.orientation = Orientation::Landscape;
    p.paperSize = 8;
  }
  const bool wide = p.orientation == Orientation::Landscape;
  const double longSide = p.paperSize == 8 ? kA4LongSide * std::sqrt(2.0) : kA4LongSide;
  const double shortSide = p.paperSize == 8 ? kA4LongSide : kA4ShortSide;
  const double pageWidth = (wide ? longSide : shortSide) - 2 * kSideMargin;
  const double pageHeight = (wide ? shortSide : longSide) - kTopMargin - kBottomMargin;
  double height = 0.0;
  for (int r = 1; r <= s.lastRow(); ++r)
    if (!s.rowHidden(r)) height += s.rowHeight(r);
  for (const Picture& pic : s.pictures()) height = std::max(height, pictureExtent(s, pic).bottom);
  const double tall = height * std::min(1.0, pageWidth / std::max(width, 1.0));
  const bool nearlyOne =
      layout.pageStarts.empty() && tall > pageHeight && tall <= pageHeight * kNearlyOnePage;
  p.fitToPages(1, layout.onePage || nearlyOne ? 1 : 0);
  p.pageBreaks = layout.pageStarts;
  p.centerHorizontally = true;
  if (layout.headingFirst > 0) {
    p.titleRowFirst = layout.headingFirst;
    p.titleRowLast = std::max(layout.headingFirst, layout.headingLast);
  }
}

}  // namespace office
