#include "office/pagelayout.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

#include "office/textmetrics.h"

namespace office {
namespace {

constexpr double kPxToPt = 0.75;
// The spreadsheet's room around a cell's text: 3 px on each side, and a
// pixel for the grid line.
constexpr double kCellPadPx = 7.0;

bool rotated(const Format& f) { return f.rotation != 0; }
// Turned a quarter round: its lines run along the rows.
bool turned(const Format& f) { return f.rotation == 90 || f.rotation == -90; }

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

double longestWordPx(const Font& f, const QString& text) { return metrics::widestPiecePx(f, text); }

// The pixels a cell's columns need for its longest word to stand whole:
// the word, the cell's padding and indent, and a pixel to spare for the
// suite's own measure. Widening headings and keeping words whole both use
// it, so that a widened heading keeps its type.
double wordNeedPx(const Font& f, const QString& text, int indent) {
  return std::ceil(longestWordPx(f, text)) + kCellPadPx + 1.0 + indent * 9.0;
}

// The height a row prints at: its own, or the height the suite fits it to.
double printedHeight(const Sheet& s, int row) {
  if (s.rowHidden(row)) return 0.0;
  if (const auto h = s.explicitRowHeight(row)) return *h;
  double best = s.rowHeight(row);
  const Sheet::Row* r = s.rowAt(row);
  for (int c = 1; r && c <= static_cast<int>(r->cells.size()); ++c) {
    if (!hasValue(s, row, c) || s.columnHidden(c)) continue;
    if (auto m = s.mergeAt(row, c); m && !m->isSingleCell()) continue;
    const Format& f = s.format(row, c);
    if (rotated(f)) continue;
    best =
        std::max(best, f.wrap && !isFormula(s, row, c) ? neededHeight(s, row, c, columnsPx(s, c, c))
                                                       : metrics::rowHeightFor(f.font, 1));
  }
  return best;
}

// The height a merged text needs in a part of its merge: its wrapped lines
// across the merge, or, turned, its length along the rows (on as many
// lines as the merge's width holds when it wraps).
double mergedTextNeed(const Sheet& s, const Rect& m) {
  const Format& f = s.format(m.row1, m.col1);
  const QString text = s.displayText(m.row1, m.col1);
  const double widthPx = columnsPx(s, m.col1, m.col2);
  if (!rotated(f))
    return f.wrap ? neededHeight(s, m.row1, m.col1, widthPx) : metrics::rowHeightFor(f.font, 1);
  const double oneLine = std::ceil(metrics::textWidthPx(f.font, text)) + kCellPadPx;
  if (!f.wrap) return oneLine * kPxToPt;
  const double lineWidthPt = metrics::rowHeightFor(f.font, 1);
  const int lines = std::max(1, int((widthPx * kPxToPt) / lineWidthPt));
  double px = std::ceil(metrics::widestPiecePx(f.font, text)) + kCellPadPx;
  while (px < oneLine && metrics::wrappedLines(f.font, text, px - 6.0) > lines) px += 1.0;
  return px * kPxToPt;
}

// The suite takes a column's width in characters of its own default font,
// whose digits are wider: its columns come out this much wider than ours.
constexpr double kSuiteColumnFactor = 1.07;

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
      if (!turned(f) && (!f.wrap || rotated(f))) continue;
      if (auto m = s.mergeAt(r, c); m && !m->isSingleCell()) continue;
      need = std::max(need, turned(f) ? mergedTextNeed(s, {r, c, r, c})
                                      : neededHeight(s, r, c, columnsPx(s, c, c)));
    }
    if (need > *row->height + 0.01) s.setRowHeight(r, std::min(need, 409.5));
  }
  for (const Rect& m : s.merges()) {
    if (m.row1 < row1 || m.row2 > row2 || m.isSingleCell()) continue;
    if (!hasValue(s, m.row1, m.col1) || isFormula(s, m.row1, m.col1)) continue;
    const Format& f = s.format(m.row1, m.col1);
    if (!turned(f) && (!f.wrap || rotated(f))) continue;
    const double need = mergedTextNeed(s, m);
    double have = 0.0;
    for (int r = m.row1; r <= m.row2; ++r)
      if (!s.rowHidden(r)) have += s.rowHeight(r);
    if (need <= have + 0.01) continue;
    if (turned(f)) {
      // A turned name over a block of rows: the rows grow alike.
      int shown = 0;
      for (int r = m.row1; r <= m.row2; ++r) shown += s.rowHidden(r) ? 0 : 1;
      const double each = (need - have) / std::max(shown, 1);
      for (int r = m.row1; r <= m.row2; ++r)
        if (!s.rowHidden(r)) s.setRowHeight(r, std::min(s.rowHeight(r) + each, 409.5));
    } else {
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
      const double need = wordNeedPx(f.font, s.displayText(r, c), f.indent);
      const double have = columnsPx(s, c, last);
      if (need > have) {
        const double px = metrics::columnPixels(s.columnWidth(last)) + need - have;
        s.setColumnWidth(last, metrics::charactersForPixels(px));
      }
    }
  }
}

void keepWordsWhole(Sheet& s, const Rect& area, double widenPt) {
  struct Cell {
    int row, col, last;
    QString text;
    Font font;
  };
  std::vector<Cell> cells;
  // Pixels each column lacks for its widest word at the cell's type, and
  // at the smallest type a cell takes.
  std::map<int, double> full, floor;
  // Pixels the cell's font still lacks for its longest word (0 or less: none).
  auto lacks = [&](const Cell& c, const Font& f) {
    return wordNeedPx(f, c.text, s.format(c.row, c.col).indent) - columnsPx(s, c.col, c.last);
  };
  auto smallest = [](const Font& f) {
    Font small = f;
    small.size = std::max(kSmallestCellType, std::ceil(f.size * kCellTypeShrink * 2.0) / 2.0);
    return small;
  };
  for (int r = area.row1; r <= std::min(area.row2, s.rowCount()); ++r) {
    for (int c = area.col1; c <= area.col2; ++c) {
      if (!hasValue(s, r, c) || isFormula(s, r, c) || s.columnHidden(c)) continue;
      const Format& f = s.format(r, c);
      if (!f.wrap || rotated(f)) continue;
      int last = c;
      if (auto m = s.mergeAt(r, c); m && !m->isSingleCell()) {
        if (m->row1 != r || m->col1 != c) continue;
        last = m->col2;
      }
      Cell cell{r, c, last, s.displayText(r, c), f.font};
      const double lack = lacks(cell, cell.font);
      if (lack <= 0.0) continue;
      full[last] = std::max(full[last], lack);
      floor[last] = std::max(floor[last], std::max(0.0, lacks(cell, smallest(cell.font))));
      cells.push_back(std::move(cell));
    }
  }
  if (cells.empty()) return;
  // What the smallest type still lacks widens its column in any case; the
  // room the page has left goes to the columns in proportion to the rest.
  double sumFull = 0.0, sumFloor = 0.0;
  for (const auto& [c, px] : full) sumFull += px;
  for (const auto& [c, px] : floor) sumFloor += px;
  const double budget = widenPt / kPxToPt;
  const double share = sumFull <= budget ? 1.0
                       : sumFull > sumFloor
                           ? std::clamp((budget - sumFloor) / (sumFull - sumFloor), 0.0, 1.0)
                           : 0.0;
  for (const auto& [c, px] : full) {
    const double widen = std::ceil(floor[c] + (px - floor[c]) * share);
    if (widen > 0.0)
      s.setColumnWidth(
          c, metrics::charactersForPixels(metrics::columnPixels(s.columnWidth(c)) + widen));
  }
  // Type as large as the widened column holds.
  for (const Cell& c : cells) {
    const double lack = lacks(c, c.font);
    if (lack <= 0.0) continue;
    const double least = smallest(c.font).size;
    const double word = std::max(1.0, longestWordPx(c.font, c.text));
    Font probe = c.font;
    probe.size = std::floor(c.font.size * (word - lack) / word * 2.0) / 2.0 + 0.5;
    while (probe.size > least && lacks(c, probe) > 0.0) probe.size -= 0.5;
    s.cell(c.row, c.col).setFontSize(std::max(least, probe.size));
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
          n.word[size_t(c - 1)] =
              std::max(n.word[size_t(c - 1)], longestWordPx(run.font, run.text) * kPxToPt);
        }
        n.line[size_t(c - 1)] = std::max(n.line[size_t(c - 1)], line);
      }
    }
  for (int c = 0; c < t.cols; ++c) {
    if (n.word[size_t(c)] > 0) n.word[size_t(c)] += kTableCellMarginsPt;
    if (n.line[size_t(c)] > 0) n.line[size_t(c)] += kTableCellMarginsPt;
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
    if (d < 0)
      lack -= d;
    else
      slack += d;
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

namespace {

// Every run of the table scaled by `k`, to whole half points.
void scaleTableType(Table& t, double k) {
  for (int r = 1; r <= t.rows; ++r)
    for (int c = 1; c <= t.cols; ++c)
      for (Paragraph& p : t.at(r, c).paragraphs) {
        for (Run& run : p.runs) run.font.size = std::floor(run.font.size * k * 2.0) / 2.0;
        p.markFont.size = std::floor(p.markFont.size * k * 2.0) / 2.0;
      }
}

double wordsWidth(const Table& t, const ColumnNeeds& n) {
  double words = 0.0;
  for (int c = 0; c < t.cols; ++c) words += n.word[size_t(c)];
  return words;
}

}  // namespace

void fitTableColumns(Table& t, double width) {
  if (int(t.widths.size()) != t.cols || t.cols == 0) return;
  ColumnNeeds n = columnNeeds(t);
  // Where even the words are wider than the page, the table takes smaller
  // type rather than break them, down to 8 points.
  for (int tries = 0; tries < 8 && wordsWidth(t, n) > width; ++tries) {
    double largest = 0.0;
    for (int r = 1; r <= t.rows; ++r)
      for (int c = 1; c <= t.cols; ++c)
        for (const Paragraph& p : t.at(r, c).paragraphs)
          for (const Run& run : p.runs) largest = std::max(largest, run.font.size);
    const double margins = kTableCellMarginsPt * t.cols;
    const double k = (width - margins) / std::max(1.0, wordsWidth(t, n) - margins);
    if (largest * k < 8.0 || k >= 1.0) break;
    scaleTableType(t, k);
    n = columnNeeds(t);
  }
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

namespace {

// Each row's printed height, measured once (heights[r] for row r):
// measuring wrapped text is what planning pages costs.
std::vector<double> rowHeights(const Sheet& s, int last) {
  std::vector<double> heights(size_t(std::max(last, 0)) + 1, 0.0);
  for (int r = 1; r <= last; ++r) heights[size_t(r)] = printedHeight(s, r);
  return heights;
}

// The height of the rows repeated on every page after the first.
double titlesHeight(const Sheet& s, int titleFirst, int titleLast) {
  double titles = 0.0;
  for (int r = titleFirst; titleFirst > 0 && r <= titleLast; ++r) titles += printedHeight(s, r);
  return titles;
}

std::vector<int> planPages(const std::vector<double>& heights, double rowsPerPage, double titles,
                           int titleLast, const std::vector<int>& forced,
                           const std::vector<std::pair<int, int>>& keep) {
  std::vector<int> starts;
  const int last = int(heights.size()) - 1;
  auto height = [&](int r) { return heights[size_t(r)]; };
  // Height of rows a..b printed under the repeated heading.
  auto rows = [&](int a, int b) {
    double h = 0.0;
    for (int r = a; r <= b; ++r) h += height(r);
    return h;
  };
  auto fits = [&](int a, int b) { return titles + rows(a, b) <= rowsPerPage; };
  int pageStart = 1;
  double used = 0.0;
  auto begin = [&](int r) {
    starts.push_back(r);
    pageStart = r;
    used = r > titleLast ? titles : 0.0;
  };
  // A kept span that begins the page and fits on it holds on to its rows
  // against the spans listed after it: a break never moves up into it for
  // them (the titles kept with the first rows of the table under them).
  auto holds = [&](size_t span, int row) {
    return std::any_of(keep.begin(), keep.begin() + long(span), [&](const auto& k) {
      return k.first == pageStart && k.first < row && row <= k.second && fits(k.first, k.second);
    });
  };
  // Whether a break at `at` moves up to the first row of kept span k.
  auto movesUp = [&](size_t k, int at) {
    const auto& [a, b] = keep[k];
    if (!(a < at && at <= b && a > pageStart && fits(a, b) && !holds(k, a))) return false;
    // The first page keeps the titles with the first row under them.
    if (pageStart == 1 && titleLast > 0 && a <= titleLast + 1) return false;
    // A span whose last rows an earlier one takes, with no room for both
    // on one page, parts there anyway: its first rows stay on this page
    // when the rest goes on the next with the other (the last team with
    // the signatures).
    for (size_t j = 0; j < k; ++j) {
      const auto& [c, d] = keep[j];
      if (a < c && c <= b && b < d && !fits(a, d) && at >= a + 2 && fits(at, d)) return false;
    }
    // Nor does it take all but the first row of a later one that cannot
    // share a page with it: that row would stand alone at the page's end
    // (a team's heading row); a span listed after it takes over (the
    // signatures with the table's last row).
    for (size_t j = k + 1; j < keep.size(); ++j) {
      const auto& [c, d] = keep[j];
      if (c == a - 1 && a <= d && d < b && !fits(c, b)) return false;
    }
    return true;
  };
  for (int r = 1; r <= last; ++r) {
    if (r > pageStart && std::binary_search(forced.begin(), forced.end(), r)) {
      begin(r);
    } else if (r > pageStart && used + height(r) > rowsPerPage) {
      // Up to the first row of a kept span the break would fall into, and
      // on up while that row falls into another (a team kept with its
      // members inside a heading kept with its first rows).
      int at = r;
      for (bool moved = true; moved;) {
        moved = false;
        for (size_t k = 0; k < keep.size(); ++k) {
          if (movesUp(k, at)) {
            at = keep[k].first;
            moved = true;
          }
        }
      }
      // A span taller than a page splits, but never leaves a page of its
      // last few rows (one signature under the repeated heading): the
      // next page gets at least half of what is left of it.
      for (const auto& [a, b] : keep) {
        if (at != r) break;
        const int from = std::max(a, pageStart);
        if (!(a < at && at <= b) || fits(a, b)) continue;
        const double half = rows(from, b) / 2.0;
        int m = at;
        while (m - 1 > from && rows(m, b) < half && fits(m - 1, b)) --m;
        at = m;
      }
      begin(at);
      used += rows(at, r - 1);
    }
    used += height(r);
  }
  return starts;
}

}  // namespace

std::vector<int> pageStartsFor(const Sheet& s, double rowsPerPage, int titleFirst, int titleLast,
                               const std::vector<int>& forced,
                               const std::vector<std::pair<int, int>>& keep) {
  return planPages(rowHeights(s, s.lastRow()), rowsPerPage, titlesHeight(s, titleFirst, titleLast),
                   titleLast, forced, keep);
}

std::vector<int> pageStartsHeaded(Sheet& s, double rowsPerPage, int titleFirst, int titleLast,
                                  std::vector<int> forced, std::vector<std::pair<int, int>> keep,
                                  std::vector<std::pair<int, int>> tables,
                                  const std::vector<std::pair<int, int>>& parts) {
  std::sort(forced.begin(), forced.end());
  std::vector<double> heights = rowHeights(s, s.lastRow());
  const double titles = titlesHeight(s, titleFirst, titleLast);
  // The parts of a table with rows from `from` to its last row `end`.
  auto goingOn = [&](int from, int end) {
    std::vector<std::pair<int, int>> going;
    for (const auto& [c1, c2] : parts) {
      bool any = false;
      for (int r = from; r <= end && !any; ++r)
        for (int c = c1; c <= c2 && !any; ++c) any = hasValue(s, r, c);
      if (any) going.emplace_back(c1, c2);
    }
    return going;
  };
  // Each copy moves the break it mends onto a heading; a sheet cannot
  // need more copies than it has rows.
  for (int copies = s.lastRow(); copies > 0; --copies) {
    std::vector<int> starts = planPages(heights, rowsPerPage, titles, titleLast, forced, keep);
    int at = 0;
    size_t t = 0;
    std::vector<std::pair<int, int>> going;
    for (int b : starts) {
      // A break just under a heading would only repeat the heading alone;
      // one below every part's last row heads nothing.
      for (t = 0; t < tables.size(); ++t) {
        if (!(tables[t].first + 1 < b && b <= tables[t].second)) continue;
        going = goingOn(b, tables[t].second);
        if (parts.empty() || !going.empty()) break;
      }
      if (t < tables.size()) {
        at = b;
        break;
      }
    }
    if (at == 0) return starts;
    const int heading = tables[t].first;
    partMergesAt(s, at);
    s.insertRows(at, 1);
    s.copyRow(heading, at, going);
    heights.insert(heights.begin() + at, printedHeight(s, at));
    auto moved = [at](int& r) {
      if (r >= at) ++r;
    };
    for (int& f : forced) moved(f);
    for (auto& [a, b] : keep) {
      moved(a);
      moved(b);
    }
    for (auto& [a, b] : tables) {
      moved(a);
      moved(b);
    }
    // The copy begins its page and heads the rest of the table.
    forced.insert(std::upper_bound(forced.begin(), forced.end(), at), at);
    tables.insert(tables.begin() + long(t) + 1, {at, tables[t].second});
    tables[t].second = at - 1;
  }
  return planPages(heights, rowsPerPage, titles, titleLast, forced, keep);
}

namespace {

// Kept spans of the merges over several rows: the first rows and the last
// rows of each that hold its text, so that a part a page break leaves on
// either side of it has room for the text written again there; a merge
// lower than twice that is kept whole.
std::vector<std::pair<int, int>> mergedTextSpans(const Sheet& s) {
  std::vector<std::pair<int, int>> spans;
  // Merges side by side share their rows: each measured once.
  std::vector<double> measured;
  auto height = [&](int r) {
    if (size_t(r) >= measured.size()) measured.resize(size_t(r) + 1, -1.0);
    if (measured[size_t(r)] < 0.0) measured[size_t(r)] = printedHeight(s, r);
    return measured[size_t(r)];
  };
  for (const Rect& m : s.merges()) {
    if (m.row1 == m.row2 || !hasValue(s, m.row1, m.col1)) continue;
    const double need = mergedTextNeed(s, m);
    std::vector<double> heights;
    double all = 0.0;
    for (int r = m.row1; r <= m.row2; ++r) all += heights.emplace_back(height(r));
    if (all < 2.0 * need) {
      spans.emplace_back(m.row1, m.row2);
      continue;
    }
    size_t top = 0, bottom = heights.size() - 1;
    for (double h = heights[top]; h < need; h += heights[top]) ++top;
    for (double h = heights[bottom]; h < need; h += heights[bottom]) --bottom;
    if (top > 0) spans.emplace_back(m.row1, m.row1 + int(top));
    if (bottom + 1 < heights.size()) spans.emplace_back(m.row1 + int(bottom), m.row2);
  }
  return spans;
}

}  // namespace

void partMergesAt(Sheet& s, int row) {
  const std::vector<Rect> merges = s.merges();
  for (const Rect& m : merges) {
    if (!(m.row1 < row && row <= m.row2)) continue;
    std::vector<Border> tops, bottoms;
    for (int c = m.col1; c <= m.col2; ++c) {
      tops.push_back(s.format(m.row1, c).top);
      bottoms.push_back(s.format(m.row2, c).bottom);
    }
    s.unmerge(m);
    s.merge({m.row1, m.col1, row - 1, m.col2});
    s.copyCell(m.row1, m.col1, row, m.col1);
    s.merge({row, m.col1, m.row2, m.col2});
    // Each part framed as the whole was.
    for (int c = m.col1; c <= m.col2; ++c) {
      if (const Border& b = bottoms[size_t(c - m.col1)]; !b.isNone())
        s.cell(row - 1, c).setBorder(Edge::Bottom, b);
      if (const Border& t = tops[size_t(c - m.col1)]; !t.isNone())
        s.cell(row, c).setBorder(Edge::Top, t);
    }
  }
}

std::vector<std::pair<int, int>> keepWithLastRows(int firstRow, int tableEnd, int lastRow) {
  return {{std::max(firstRow, tableEnd - 1), lastRow}, {std::max(firstRow, tableEnd), lastRow}};
}

bool partsFromLastRows(const Sheet& s, int firstRow, int tableEnd) {
  const int from = std::max(firstRow, tableEnd - 1);
  const auto& breaks = s.pageSetup().pageBreaks;
  return tableEnd < s.lastRow() &&
         std::any_of(breaks.begin(), breaks.end(), [&](int b) { return b > from; });
}

BlockPages blockPages(double firstPage, double titles, const std::vector<double>& blocks,
                      double pageWidth, double smallestType) {
  double widest = firstPage;
  for (double b : blocks) widest = std::max(widest, titles + b);
  const double largest = std::min(1.0, pageWidth / std::max(widest, 1.0));
  const double readable = std::min(largest, kReadableType / std::max(smallestType, 1.0));
  auto pack = [&](double scale) {
    std::vector<int> firsts;
    // Blocks join the first page while they fit beside it.
    double used = firstPage * scale;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (used + blocks[i] * scale > pageWidth + 1e-6) {
        firsts.push_back(int(i));
        used = titles * scale;
      }
      used += blocks[i] * scale;
    }
    return firsts;
  };
  BlockPages best{largest, pack(largest)};
  // Whole percents, as the page setup keeps them.
  for (int percent = int(std::floor(largest * 100.0)); percent >= 10; --percent) {
    const double scale = percent / 100.0;
    if (scale < readable - 1e-9) break;
    std::vector<int> firsts = pack(scale);
    if (firsts.size() < best.pageFirstBlock.size()) best = {scale, std::move(firsts)};
  }
  return best;
}

namespace {

// The smallest type of the texts of columns col1..col2.
double smallestType(const Sheet& s, int col1, int col2) {
  double smallest = 0.0;
  for (int r = 1; r <= s.rowCount(); ++r)
    for (int c = col1; c <= col2; ++c) {
      if (!hasValue(s, r, c) || s.columnHidden(c)) continue;
      const double size = s.format(r, c).font.size;
      if (size > 0 && (smallest <= 0.0 || size < smallest)) smallest = size;
    }
  return smallest > 0.0 ? smallest : 11.0;
}

// Sheets of blocks: A4 landscape at a scale of their own, the blocks
// paged between their columns.
double layOutBlocks(Sheet& s, const PrintLayout& layout, int last, double pageWidth) {
  PageSetup& p = s.pageSetup();
  const double titles =
      layout.repeatFirst > 0 ? columnsPx(s, layout.repeatFirst, layout.repeatLast) * kPxToPt : 0.0;
  std::vector<double> blocks;
  for (size_t i = 0; i < layout.blockStarts.size(); ++i) {
    const int to = i + 1 < layout.blockStarts.size() ? layout.blockStarts[i + 1] - 1 : last;
    blocks.push_back(columnsPx(s, layout.blockStarts[i], to) * kPxToPt);
  }
  const double first = columnsPx(s, 1, layout.blockStarts.front() - 1) * kPxToPt;
  // Room for the suite's own measure of the columns.
  const BlockPages pages =
      blockPages(first, titles, blocks, pageWidth / kSuiteColumnFactor, smallestType(s, 1, last));
  p.fitWide.reset();
  p.fitTall.reset();
  p.zoom = std::max(10, int(std::floor(pages.scale * 100.0 + 1e-6)));
  p.columnBreaks.clear();
  for (int b : pages.pageFirstBlock) p.columnBreaks.push_back(layout.blockStarts[size_t(b)]);
  if (layout.repeatFirst > 0) {
    p.titleColFirst = layout.repeatFirst;
    p.titleColLast = std::max(layout.repeatFirst, layout.repeatLast);
  }
  return p.zoom / 100.0;
}

}  // namespace

void layOutPage(Sheet& s, const PrintLayout& layout) {
  const int last = layout.lastColumn > 0 ? layout.lastColumn : usedLastColumn(s);
  // Words stay whole: the repeated heading widens its columns, any other
  // cell widens its column while the page has room, else takes smaller type.
  if (layout.headingFirst > 0)
    fitWords(s, {layout.headingFirst, 1, std::max(layout.headingFirst, layout.headingLast), last});
  {
    const double w = printedWidth(s, last);
    const double portraitRoom = (kA4ShortSide - 2 * kSideMargin) * 1.1;
    const double room = !layout.blockStarts.empty() ? 0.0
                        : w <= portraitRoom         ? portraitRoom - w
                                            : std::max(0.0, kA4LongSide - 2 * kSideMargin - w);
    keepWordsWhole(s, {1, 1, s.lastRow(), last}, room);
  }
  growRowsToText(s);
  const double width = printedWidth(s, last);
  PageSetup& p = s.pageSetup();
  p.leftMargin = p.rightMargin = kSideMargin;
  p.topMargin = kTopMargin;
  p.bottomMargin = kBottomMargin;
  p.headerMargin = p.footerMargin = 14.2;
  const double portrait = kA4ShortSide - 2 * kSideMargin;
  const double landscape = kA4LongSide - 2 * kSideMargin;
  // Blocks that fit on a portrait page stay there, unpaged.
  const bool blocks =
      !layout.blockStarts.empty() && layout.blockStarts.front() > 1 && width > portrait * 1.1;
  // A table a little wider than portrait shrinks a little rather than turn.
  if (blocks || width * kSmallestScale > landscape) {
    p.orientation = Orientation::Landscape;
    p.paperSize = blocks ? 9 : 8;
  } else if (width <= portrait * 1.1) {
    p.orientation = Orientation::Portrait;
    p.paperSize = 9;
  } else {
    p.orientation = Orientation::Landscape;
    p.paperSize = 9;
  }
  const bool wide = p.orientation == Orientation::Landscape;
  const double longSide = p.paperSize == 8 ? kA4LongSide * std::sqrt(2.0) : kA4LongSide;
  const double shortSide = p.paperSize == 8 ? kA4LongSide : kA4ShortSide;
  const double pageWidth = (wide ? longSide : shortSide) - 2 * kSideMargin;
  const double pageHeight = (wide ? shortSide : longSide) - kTopMargin - kBottomMargin;
  p.centerHorizontally = true;
  if (layout.headingFirst > 0) {
    p.titleRowFirst = layout.headingFirst;
    p.titleRowLast = std::max(layout.headingFirst, layout.headingLast);
  }
  double height = 0.0;
  for (int r = 1; r <= s.lastRow(); ++r) height += printedHeight(s, r);
  for (const Picture& pic : s.pictures()) height = std::max(height, pictureExtent(s, pic).bottom);
  double scale = 1.0;
  if (blocks) {
    scale = layOutBlocks(s, layout, last, pageWidth);
  } else {
    scale = std::min(1.0, pageWidth / std::max(width, 1.0));
    const double tall = height * scale;
    // Shrunk onto one page only while its type stays readable.
    const bool nearlyOne = layout.pageStarts.empty() && tall > pageHeight &&
                           tall <= pageHeight * kNearlyOnePage &&
                           scale * pageHeight / tall * smallestType(s, 1, last) >= kReadableType;
    const bool one = layout.onePage || nearlyOne;
    p.fitToPages(1, one ? 1 : 0);
    if (one) {
      p.pageBreaks.clear();
      return;
    }
    // One protocol a page (judges' forms): each shrunk onto its page while
    // its type stays readable, rather than run on to a page of its last
    // rows without its heading.
    if (!layout.pageStarts.empty()) {
      double tallest = 0.0;
      int from = 1;
      std::vector<int> ends = layout.pageStarts;
      ends.push_back(s.lastRow() + 1);
      for (int end : ends) {
        double h = 0.0;
        for (int r = from; r < end; ++r) h += printedHeight(s, r);
        tallest = std::max(tallest, h);
        from = std::max(from, end);
      }
      const double room = pageHeight * kPageFill;
      const double fit = std::floor(room / std::max(tallest, 1.0) * 100.0) / 100.0;
      if (tallest * scale > room && fit * smallestType(s, 1, last) >= kReadableType) {
        p.fitWide.reset();
        p.fitTall.reset();
        p.zoom = int(fit * 100.0 + 0.5);
        scale = p.zoom / 100.0;
      }
    }
  }
  if (height * scale <= pageHeight && layout.pageStarts.empty()) {
    p.pageBreaks.clear();
    return;
  }
  // Every page break made here, so that the suite's own breaks never fall
  // between rows kept together.
  const double perPage = pageHeight * kPageFill / scale;
  // A merged text a page break runs through is written again on the new
  // page: each part keeps room for it, after the writer's own spans.
  std::vector<std::pair<int, int>> keep = layout.keepTogether;
  for (const auto& span : mergedTextSpans(s)) keep.push_back(span);
  p.pageBreaks =
      layout.headedTables.empty()
          ? pageStartsFor(s, perPage, p.titleRowFirst, p.titleRowLast, layout.pageStarts, keep)
          : pageStartsHeaded(s, perPage, p.titleRowFirst, p.titleRowLast, layout.pageStarts, keep,
                             layout.headedTables, layout.headedParts);
  for (int b : p.pageBreaks) partMergesAt(s, b);
}

}  // namespace office
