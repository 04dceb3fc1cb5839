/*
 * Builds a text document in memory as a list of blocks: paragraphs, page breaks and tables. A
 * TypingPoint writes at the end of its Document, adding runs to the last paragraph, starting new
 * ones and inserting tables, for which it hands back a TableRef to edit the cells through. The
 * list starts with a paragraph, and each insertion here leaves one at its end, which the typing
 * methods depend on. Table rows and columns count from 1, and a position outside the table throws
 * RangeError.
 */
#include "office/document.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace office {

namespace {

constexpr int kMaxTableRows = 32767, kMaxTableCols = 63;
// In points, 72 to the inch: 1584 is the widest column setColumnWidth accepts.
constexpr double kMaxWidth = 22 * 72.0;

[[noreturn]] void noCell(int row, int col) {
  throw RangeError(QStringLiteral("Нет ячейки (%1, %2) в таблице").arg(row).arg(col).toStdString());
}

// Text split at its line ends ("\r\n" is one).
QStringList lines(const QString& text) {
  // Gives one entry more than there are line ends: "a\n" yields "a" and an empty line, and an
  // empty text yields one empty line. The list is never empty, so setText leaves a cell with at
  // least one paragraph.
  QStringList out;
  QString cur;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'\r' || ch == u'\n') {
      out << cur;
      cur.clear();
      if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      cur += ch;
    }
  }
  out << cur;
  return out;
}

void appendText(Paragraph& p, const QString& text, const Font& font) {
  if (text.isEmpty()) return;
  // Text in the same font extends the last run, so typing piece by piece does not split a
  // paragraph into many runs. A picture run is never extended.
  if (!p.runs.empty() && !p.runs.back().isPicture() && p.runs.back().font == font) {
    p.runs.back().text += text;
    return;
  }
  p.runs.push_back(Run{text, font, nullptr});
}

// A cell's paragraph: the alignment and font in force, no spacing, as the
// new table's style gives its cells.
Paragraph cellParagraph(ParaAlign align, const Font& font) {
  Paragraph p;
  p.format.align = align;
  p.format.spaceAfter = 0.0;
  p.format.lineSpacing = 1.0;
  p.markFont = font;
  return p;
}

}  // namespace

QString Paragraph::text() const {
  QString s;
  // Picture runs are made with empty text and so add nothing here.
  for (const Run& r : runs) s += r.text;
  return s;
}

QString TableCell::text() const {
  QStringList parts;
  for (const Paragraph& p : paragraphs) parts << p.text();
  return parts.join(u'\n');
}

int edgeIndex(Edge e) {
  switch (e) {
    case Edge::Left: return 0;
    case Edge::Top: return 1;
    case Edge::Right: return 2;
    case Edge::Bottom: return 3;
    default: return -1;
  }
}

Border Table::edge(int row, int col, Edge e) const {
  const int i = edgeIndex(e);
  const TableCell& c = at(row, col);
  // A line set on the cell itself wins over the table-wide one. An edge with no index, for which
  // edgeIndex gives -1, also falls back to the table-wide line.
  return i >= 0 && c.edges[std::size_t(i)] ? *c.edges[std::size_t(i)] : lines;
}

double PageLayout::pageWidth() const {
  return orientation == Orientation::Portrait ? kA4Width : kA4Height;
}
double PageLayout::pageHeight() const {
  return orientation == Orientation::Portrait ? kA4Height : kA4Width;
}
double PageLayout::textWidth() const {
  // The floor of 36 points keeps the width positive when the margins use up the page; column
  // widths and picture scaling are computed from it.
  return std::max(36.0, pageWidth() - leftMargin - rightMargin);
}
double PageLayout::textHeight() const {
  return std::max(36.0, pageHeight() - topMargin - bottomMargin);
}

// ======================================================================
// Document

Document::Document() {
  Paragraph p;
  p.format = defaultParagraph_;
  p.markFont = defaultFont_;
  blocks_.emplace_back(std::move(p));
}

void Document::setDefaultFont(const Font& f) {
  // Only empty paragraphs still carrying the old default change; text already typed keeps its
  // font. The comparison needs the old value, so defaultFont_ is assigned after the loop.
  for (Block& b : blocks_)
    if (auto* p = std::get_if<Paragraph>(&b); p && p->isEmpty() && p->markFont == defaultFont_)
      p->markFont = f;
  defaultFont_ = f;
}

void Document::appendParagraph(const ParagraphFormat& format, const Font& markFont) {
  Paragraph p;
  p.format = format;
  p.markFont = markFont;
  blocks_.emplace_back(std::move(p));
}

void Document::appendPageBreak() {
  // A copy, not a reference: adding the break makes it no longer the last block and may move it in
  // memory.
  const Paragraph last = lastParagraph();
  blocks_.emplace_back(PageBreak{});
  appendParagraph(last.format, last.markFont);
}

Table& Document::insertTable(std::unique_ptr<Table> table) {
  // The reference is taken before ownership moves into blocks_. The table lives on the heap, so it
  // stays good when the list grows.
  Table& t = *table;
  const Paragraph& last = lastParagraph();
  // Two tables with nothing between them would run together as one.
  const bool afterTable = blocks_.size() >= 2 && std::holds_alternative<std::unique_ptr<Table>>(
                                                     blocks_[blocks_.size() - 2]);
  // An empty last paragraph stays behind the table as the place to type on. If a table already
  // stands before that paragraph, the new one goes after it, and the empty paragraph keeps the two
  // apart.
  if (last.isEmpty() && !afterTable) {
    blocks_.insert(blocks_.end() - 1, std::move(table));
  } else {
    // Copied first, because last may no longer refer to a valid paragraph once the list has grown.
    const ParagraphFormat format = last.format;
    const Font mark = last.markFont;
    blocks_.emplace_back(std::move(table));
    appendParagraph(format, mark);
  }
  return t;
}

QString Document::plainText() const {
  QStringList out;
  for (const Block& b : blocks_) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      out << p->text();
    } else if (std::holds_alternative<PageBreak>(b)) {
      out << QStringLiteral("\f");
    } else {
      const Table& t = *std::get<std::unique_ptr<Table>>(b);
      for (int r = 1; r <= t.rows; ++r) {
        // Cells covered by a merge to their left are left out, so a row of three columns with the
        // last two merged gives two fields. The lower parts of a vertical merge still give a
        // field.
        QStringList row;
        for (int c = 1; c <= t.cols; ++c)
          if (!t.at(r, c).covered) row << t.at(r, c).text();
        out << row.join(u'\t');
      }
    }
  }
  return out.join(u'\n');
}

// ======================================================================
// TableRef

const TableCell& TableRef::cell(int row, int col) const {
  if (row < 1 || row > t_->rows || col < 1 || col > t_->cols) noCell(row, col);
  return t_->at(row, col);
}

TableCell& TableRef::owned(int row, int col) {
  if (row < 1 || row > t_->rows || col < 1 || col > t_->cols) noCell(row, col);
  TableCell& c = t_->at(row, col);
  // Parts swallowed by a merge cannot be edited, only read through cell(); changes go to the top
  // left cell of the merge.
  if (c.covered || c.vMerge == TableCell::VMerge::Continue) noCell(row, col);
  return c;
}

TableRef& TableRef::setText(int row, int col, const QString& text) {
  TableCell& c = owned(row, col);
  // The first paragraph is copied before clearing, and its format and mark font go to every new
  // line. Fonts of individual runs are lost.
  const Paragraph model = c.paragraphs.front();
  c.paragraphs.clear();
  for (const QString& line : lines(text)) {
    Paragraph p;
    p.format = model.format;
    p.markFont = model.markFont;
    appendText(p, line, model.markFont);
    c.paragraphs.push_back(std::move(p));
  }
  return *this;
}

TableRef& TableRef::setAlignment(int row, int col, ParaAlign a) {
  for (Paragraph& p : owned(row, col).paragraphs) p.format.align = a;
  return *this;
}

TableRef& TableRef::setVerticalAlignment(int row, int col, CellVAlign a) {
  owned(row, col).vAlign = a;
  return *this;
}

TableRef& TableRef::setShading(int row, int col, Rgb color) {
  owned(row, col).shading = color & 0xFFFFFF;
  return *this;
}

TableRef& TableRef::setFont(int row, int col, const FontPatch& font) {
  for (Paragraph& p : owned(row, col).paragraphs) {
    // The mark font is patched along with the runs, so a later setText, which takes its font from
    // there, keeps the change.
    font.applyTo(p.markFont);
    for (Run& r : p.runs) font.applyTo(r.font);
  }
  return *this;
}

TableRef& TableRef::setColumnWidth(int col, double points) {
  if (col < 1 || col > t_->cols) noCell(1, col);
  // Written as a negation so that NaN is refused too.
  if (!(points > 0.0) || points > kMaxWidth)
    throw RangeError(QStringLiteral("Недопустимая ширина столбца: %1").arg(points).toStdString());
  t_->widths[std::size_t(col - 1)] = points;
  return *this;
}

TableRef& TableRef::setBorders(bool on) {
  t_->lines = on ? thinLine() : noLine();
  // Lines set on single cells are dropped here, so setCellBorder has to come after setBorders to
  // have an effect.
  for (TableCell& c : t_->cells) c.edges = {};
  return *this;
}

TableRef& TableRef::setCellBorder(int row, int col, Edge edge, const Border& b) {
  const int i = edgeIndex(edge);
  if (i < 0) throw RangeError("a cell has left, top, right and bottom lines only");
  owned(row, col).edges[std::size_t(i)] = b;
  return *this;
}

TableRef& TableRef::merge(int row1, int col1, int row2, int col2) {
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  if (row1 < 1 || row2 > t_->rows) noCell(row1 < 1 ? row1 : row2, col1);
  if (col1 < 1 || col2 > t_->cols) noCell(row1, col1 < 1 ? col1 : col2);
  // A merged cell already there must lie inside the rectangle.
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) {
      // All checks run before anything is changed, so a refused merge leaves the table as it was.
      // A cell of span 3 in column 2 reaches column 4, so a rectangle ending at column 3 cuts it.
      const TableCell& x = t_->at(r, c);
      const bool cutLeft = c == col1 && x.covered;
      const bool cutRight = c + x.span - 1 > col2;
      const bool cutTop = r == row1 && x.vMerge == TableCell::VMerge::Continue;
      const bool cutBottom = r == row2 && r < t_->rows && x.vMerge != TableCell::VMerge::None &&
                             t_->at(r + 1, c).vMerge == TableCell::VMerge::Continue;
      if (cutLeft || cutRight || cutTop || cutBottom)
        throw RangeError("the cells to merge cut through a merged cell");
    }
  if (row1 == row2 && col1 == col2) return *this;
  TableCell& first = t_->at(row1, col1);
  // Text is gathered row by row from left to right, skipping empty cells, and ends up in the first
  // cell. The others are reset to one blank paragraph, so no text appears twice.
  std::vector<Paragraph> text;
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) {
      TableCell& x = t_->at(r, c);
      const bool empty = std::all_of(x.paragraphs.begin(), x.paragraphs.end(),
                                     [](const Paragraph& p) { return p.isEmpty(); });
      if (!empty) text.insert(text.end(), x.paragraphs.begin(), x.paragraphs.end());
      if (&x != &first)
        x.paragraphs.assign(1, cellParagraph(first.paragraphs.front().format.align,
                                             first.paragraphs.front().markFont));
    }
  // With nothing gathered, the first cell keeps its own empty paragraph, since a cell must not be
  // left without one.
  if (!text.empty()) first.paragraphs = std::move(text);
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      TableCell& x = t_->at(r, c);
      // Flags are rewritten for the whole rectangle, which dissolves smaller merges inside it.
      // Merging two rows by three columns gives span 3 to both cells of the first column, Restart
      // above and Continue below; the other four are covered with span 1.
      x.covered = c > col1;
      x.span = c == col1 ? col2 - col1 + 1 : 1;
      if (row1 == row2)
        x.vMerge = TableCell::VMerge::None;
      else
        x.vMerge = r == row1 ? TableCell::VMerge::Restart : TableCell::VMerge::Continue;
      if (r > row1 && c == col1) {
        // The lower parts of a vertical merge look like its first cell.
        x.vAlign = first.vAlign;
        x.shading = first.shading;
        x.edges = first.edges;
      }
    }
  }
  return *this;
}

// ======================================================================
// TypingPoint

TypingPoint::TypingPoint(Document& doc) : doc_(&doc), font_(doc.lastParagraph().markFont) {}

// The setters below change font_ first and then call this, so an empty paragraph follows the font
// while one with content keeps its mark font until typeParagraph.
void TypingPoint::fontChanged() {
  // An empty line is as high as the font it would be typed in.
  if (current().isEmpty()) current().markFont = font_;
}

void TypingPoint::setFont(const Font& f) {
  font_ = f;
  fontChanged();
}
void TypingPoint::setFontName(const QString& name) {
  font_.name = name;
  fontChanged();
}
void TypingPoint::setFontSize(double points) {
  if (!(points >= 1.0 && points <= 1638.0))
    throw RangeError(QStringLiteral("Недопустимый размер шрифта: %1").arg(points).toStdString());
  // Sizes are kept in half points: 10.3 becomes 10.5.
  font_.size = std::round(points * 2.0) / 2.0;
  fontChanged();
}
void TypingPoint::setBold(bool on) {
  font_.bold = on;
  fontChanged();
}
void TypingPoint::setItalic(bool on) {
  font_.italic = on;
  fontChanged();
}
void TypingPoint::setUnderline(Underline u) {
  font_.underline = u;
  fontChanged();
}
void TypingPoint::setStrike(bool on) {
  font_.strike = on;
  fontChanged();
}

ParaAlign TypingPoint::alignment() const { return doc_->lastParagraph().format.align; }
void TypingPoint::setAlignment(ParaAlign a) { current().format.align = a; }
void TypingPoint::setLeftIndent(double points) { current().format.leftIndent = points; }
void TypingPoint::setSpacing(double before, double after) {
  current().format.spaceBefore = std::max(0.0, before);
  current().format.spaceAfter = std::max(0.0, after);
}

void TypingPoint::typeText(const QString& text) {
  const QStringList parts = lines(text);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // Paragraphs are started between lines, not after the last, so "a\nb" adds one and later text
    // continues after "b".
    if (i > 0) typeParagraph();
    appendText(current(), parts[i], font_);
  }
}

void TypingPoint::typeParagraph() {
  // The finished paragraph's mark takes the current font, and the next one inherits its format, so
  // alignment, indent and spacing carry on.
  current().markFont = font_;
  doc_->appendParagraph(current().format, font_);
}

void TypingPoint::insertPageBreak() { doc_->appendPageBreak(); }

bool TypingPoint::insertPicture(const QImage& image) {
  if (image.isNull()) return false;
  auto pic = std::make_shared<InlinePicture>();
  QImage img = image;
  // 96 dpi, so that viewers give the picture the size it is placed at.
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  QBuffer buf(&pic->png);
  buf.open(QIODevice::WriteOnly);
  if (!img.save(&buf, "PNG")) return false;
  pic->widthPx = img.width();
  pic->heightPx = img.height();
  const PageLayout& page = doc_->page();
  // At 96 dpi a pixel is 0.75 points. One factor scales both sides, keeping the proportions, and
  // it never exceeds 1, so small pictures are not enlarged: a width of 900 points on a 450 point
  // text area gives 0.5, unless the height needs less.
  double w = img.width() * 0.75, h = img.height() * 0.75;
  const double fit = std::min({1.0, page.textWidth() / w, page.textHeight() / h});
  pic->width = w * fit;
  pic->height = h * fit;
  current().runs.push_back(Run{QString(), font_, std::move(pic)});
  return true;
}

bool TypingPoint::insertPicture(const QByteArray& bytes) {
  QImage img;
  // Qt detects the format from the data, and the picture is stored as PNG whatever it came as.
  // Empty or undecodable bytes give false and leave the document alone.
  return !bytes.isEmpty() && img.loadFromData(bytes) && insertPicture(img);
}

bool TypingPoint::insertPictureFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && insertPicture(f.readAll());
}

TableRef TypingPoint::insertTable(int rows, int cols) {
  if (rows < 1 || rows > kMaxTableRows || cols < 1 || cols > kMaxTableCols)
    throw RangeError(
        QStringLiteral("Недопустимый размер таблицы: %1 × %2").arg(rows).arg(cols).toStdString());
  auto t = std::make_unique<Table>();
  t->rows = rows;
  t->cols = cols;
  // The columns share the text width equally, as the page is set up now; later changes to the page
  // do not adjust them.
  t->widths.assign(std::size_t(cols), doc_->page().textWidth() / cols);
  TableCell model;
  // Every cell begins as a copy with one empty paragraph, which setText and merge rely on when
  // they read front().
  model.paragraphs.push_back(cellParagraph(alignment(), font_));
  t->cells.assign(std::size_t(rows) * std::size_t(cols), model);
  return TableRef(&doc_->insertTable(std::move(t)));
}

QString docxFileName(const QString& path) {
  if (path.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive)) return path;
  // Adding one letter keeps the case of what was there: "a.DOC" becomes "a.DOCx".
  if (path.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive)) return path + u'x';
  return path + QStringLiteral(".docx");
}

}  // namespace office
