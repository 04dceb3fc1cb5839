#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "office/workbook.h"

class QImage;

// The text-document model the word-processor documents are built in: an
// A4 page, then blocks in order (paragraphs of runs, manual page breaks and
// tables). Sizes are in points. The documents are typed at an insertion
// point, as a user types them, and saved as .docx (save()), converted to PDF
// and opened (docoutput.h):
//
//   office::Document doc;
//   office::TypingPoint at(doc);
//   at.setFontName(QStringLiteral("Times New Roman"));
//   at.setFontSize(16);
//   at.setAlignment(office::ParaAlign::Center);
//   at.typeText(eventName);
//   at.typeParagraph();
//   office::TableRef t = at.insertTable(rows, 4);
//   t.setBorders(false);
//   t.setColumnWidth(1, 135);
//   t.setText(1, 1, name);
//   office::saveAndOpen(doc, path);  // or exportPdf(doc, path)
//
// Fonts are office::Font, as in the workbook; a document keeps the font
// names it is given.
namespace office {

enum class ParaAlign : std::uint8_t { Left, Center, Right };
enum class CellVAlign : std::uint8_t { Top, Center, Bottom };

inline constexpr double kPointsPerCm = 72.0 / 2.54;
inline double cmToPoints(double cm) { return cm * kPointsPerCm; }

struct ParagraphFormat {
  ParaAlign align = ParaAlign::Left;
  double leftIndent = 0.0;
  double spaceBefore = 0.0;
  double spaceAfter = 8.0;
  double lineSpacing = 259.0 / 240.0;  // a multiple of single spacing
  bool operator==(const ParagraphFormat&) const = default;
};

// A picture standing in a line of text, kept as PNG.
struct InlinePicture {
  QByteArray png;
  int widthPx = 0, heightPx = 0;
  double width = 0.0, height = 0.0;  // as placed
};

// Text in one font, or a picture (then the text is empty). The text holds
// no paragraph ends; tabs stay.
struct Run {
  QString text;
  Font font;
  std::shared_ptr<const InlinePicture> picture;
  bool isPicture() const { return picture != nullptr; }
};

struct Paragraph {
  ParagraphFormat format;
  std::vector<Run> runs;
  Font markFont;  // the paragraph mark's: what an empty line is measured in
  bool isEmpty() const { return runs.empty(); }
  QString text() const;
};

struct PageBreak {};

struct TableCell {
  enum class VMerge : std::uint8_t { None, Restart, Continue };
  std::vector<Paragraph> paragraphs;  // at least one
  CellVAlign vAlign = CellVAlign::Top;
  std::optional<Rgb> shading;
  // Lines of this cell that differ from the table's, by edge: left, top,
  // right, bottom (see edgeIndex).
  std::array<std::optional<Border>, 4> edges;
  int span = 1;          // grid columns the cell covers (merged to the right)
  bool covered = false;  // taken into a cell to its left
  VMerge vMerge = VMerge::None;
  // The cell's paragraphs joined by "\n".
  QString text() const;
};

// Edge::Left, Top, Right, Bottom as an index of TableCell::edges; -1 for
// any other edge.
int edgeIndex(Edge e);

struct Table {
  int rows = 0, cols = 0;
  std::vector<double> widths;    // by grid column
  Border lines = thinLine();     // every line of the table; none when switched off
  std::vector<TableCell> cells;  // row by row
  TableCell& at(int row, int col) { return cells[std::size_t((row - 1) * cols + col - 1)]; }
  const TableCell& at(int row, int col) const {
    return cells[std::size_t((row - 1) * cols + col - 1)];
  }
  // The line a cell shows at an edge: its own, else the table's.
  Border edge(int row, int col, Edge e) const;
};

using Block = std::variant<Paragraph, PageBreak, std::unique_ptr<Table>>;

inline constexpr double kA4Width = 595.3, kA4Height = 841.9;

struct PageLayout {
  Orientation orientation = Orientation::Portrait;
  // A4 and the margins of a new document: 3 cm left, 1.5 cm right, 2 cm
  // top and bottom.
  double leftMargin = cmToPoints(3.0), rightMargin = cmToPoints(1.5);
  double topMargin = cmToPoints(2.0), bottomMargin = cmToPoints(2.0);
  double pageWidth() const;
  double pageHeight() const;
  double textWidth() const;
  double textHeight() const;
};

class Document {
 public:
  // A new document: the default font and one empty paragraph.
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Document(Document&&) = default;
  Document& operator=(Document&&) = default;

  PageLayout& page() { return page_; }
  const PageLayout& page() const { return page_; }
  // The font text takes until a typing point sets another; set it before
  // typing, as it is also the new document's empty paragraph's.
  const Font& defaultFont() const { return defaultFont_; }
  void setDefaultFont(const Font& f);
  const ParagraphFormat& defaultParagraph() const { return defaultParagraph_; }

  const std::vector<Block>& blocks() const { return blocks_; }
  // The document always ends with a paragraph: the one being typed.
  Paragraph& lastParagraph() { return std::get<Paragraph>(blocks_.back()); }
  const Paragraph& lastParagraph() const { return std::get<Paragraph>(blocks_.back()); }
  void appendParagraph(const ParagraphFormat& format, const Font& markFont);
  void appendPageBreak();
  // Before the last paragraph when it is empty and stands after no table;
  // otherwise after it, with a new empty paragraph (like the last) after
  // the table.
  Table& insertTable(std::unique_ptr<Table> table);
  // All the text: paragraphs one a line, cells separated by tabs, rows by
  // line ends; a page break as "\f".
  QString plainText() const;

  // Writes the document as .docx. The file is written beside the target
  // first and moved over it at the end, so a failed save leaves an
  // existing file as it was. The name is taken as it is: see docxFileName.
  SaveResult save(const QString& path) const;

 private:
  PageLayout page_;
  Font defaultFont_;
  ParagraphFormat defaultParagraph_;
  std::vector<Block> blocks_;
};

// A table inserted in a document: a light handle valid while its document
// lives. Cells are counted from 1 on the table's grid, so merged cells keep
// the numbers of the cells they were made of; a cell taken into a merge is
// out of reach (RangeError), like a row or column outside the table.
class TableRef {
 public:
  explicit TableRef(Table* t) : t_(t) {}
  int rows() const { return t_->rows; }
  int columns() const { return t_->cols; }
  const Table& table() const { return *t_; }
  Table& table() { return *t_; }
  const TableCell& cell(int row, int col) const;

  // The cell's text in the font and paragraph format the table was
  // inserted with; a line end ("\n", "\r", "\r\n") starts a new paragraph.
  TableRef& setText(int row, int col, const QString& text);
  TableRef& setAlignment(int row, int col, ParaAlign a);
  TableRef& setVerticalAlignment(int row, int col, CellVAlign a);
  TableRef& setShading(int row, int col, Rgb color);
  TableRef& setFont(int row, int col, const FontPatch& font);
  // Width of a grid column, points (more than 0, at most 22 inches).
  TableRef& setColumnWidth(int col, double points);
  // Every line of the table on (thin single lines) or off; lines set per
  // cell are dropped.
  TableRef& setBorders(bool on);
  TableRef& setCellBorder(int row, int col, Edge edge, const Border& b);
  // One cell of the rectangle from (row1, col1) to (row2, col2): the texts
  // of its cells follow each other, empty cells left out. A rectangle that
  // cuts through a merged cell is a RangeError.
  TableRef& merge(int row1, int col1, int row2, int col2);

 private:
  TableCell& owned(int row, int col);
  Table* t_;
};

// Where the documents are typed: at the end of the document, with the font
// and paragraph format in force (as a word processor's insertion point
// keeps them). Several typing points on one document all type at its end.
class TypingPoint {
 public:
  explicit TypingPoint(Document& doc);

  const Font& font() const { return font_; }
  void setFont(const Font& f);
  void setFontName(const QString& name);
  void setFontSize(double points);
  void setBold(bool on = true);
  void setItalic(bool on = true);
  void setUnderline(Underline u = Underline::Single);
  void setStrike(bool on = true);

  // The paragraph being typed and the ones that follow it.
  ParaAlign alignment() const;
  void setAlignment(ParaAlign a);
  void setLeftIndent(double points);
  void setSpacing(double before, double after);

  // Text in the font in force; a line end starts a new paragraph.
  void typeText(const QString& text);
  // Ends the paragraph; the next takes its format.
  void typeParagraph();
  void insertPageBreak();
  // A picture in the line at its size at 96 dpi, made smaller to fit the
  // page's text area. False for bytes that are no picture, a null image or
  // a file that cannot be read.
  bool insertPicture(const QImage& image);
  bool insertPicture(const QByteArray& bytes);
  bool insertPictureFile(const QString& path);
  // A table of rows × cols (at least 1 × 1, at most 32767 × 63) as wide as
  // the text area, its columns equal, every line on, its cells holding an
  // empty paragraph in the font and alignment in force (single spaced,
  // nothing before or after, as a new table's cells are). The paragraph
  // being typed stays before the table unless it is empty; typing goes on
  // after the table.
  TableRef insertTable(int rows, int cols);

 private:
  Paragraph& current() { return doc_->lastParagraph(); }
  void fontChanged();
  Document* doc_;
  Font font_;
};

// ".doc" becomes ".docx" and a name without ".docx" gets it.
QString docxFileName(const QString& path);

}  // namespace office
