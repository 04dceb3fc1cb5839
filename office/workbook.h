#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

class QImage;

// The spreadsheet model every document writer builds cell by cell. Rows and
// columns count from 1 as in the spreadsheet; sizes are in points, column
// widths in the spreadsheet's character units. A workbook is saved as .xlsx
// (save()), converted to PDF (pdfconvert.h) and opened (docoutput.h):
//
//   office::Workbook wb;
//   office::Sheet& s = wb.activeSheet();
//   s.setText(1, 2, title);
//   s.range("B1:G1").merge().setAlign(HAlign::Center, VAlign::Center).setWrap();
//   s.range(4, 1, lastRow, 7).setGrid(office::thinLine());
//   s.columns(3, 6).autofitColumns();
//   s.pageSetup().fitToPages(1, 30);
//   office::saveAndOpen(wb, path);  // or exportPdf(wb, path)
namespace office {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxSheetName = 31;
inline constexpr double kDefaultColumnWidth = 8.43;  // characters
inline constexpr double kDefaultRowHeight = 15.0;    // points, for the default font

// ---- colours: 0xRRGGBB
using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
  return (Rgb(r & 0xFF) << 16) | (Rgb(g & 0xFF) << 8) | Rgb(b & 0xFF);
}
// A colour long as the writers give it: red + 256 * green + 65536 * blue.
// Only the low 24 bits count, so a negative long is a colour too.
Rgb fromColorLong(qint64 value);

// A colour of the spreadsheet's standard 56-colour palette (ColorIndex
// 1..56); 0, -4105 (automatic) and anything else give black.
Rgb paletteColor(int colorIndex);

// The spreadsheet's theme colour numbers.
enum ThemeColor {
  ThemeDark1 = 1,   // background 1 (white)
  ThemeLight1 = 2,  // text 1 (black)
  ThemeDark2 = 3,   // background 2
  ThemeLight2 = 4,  // text 2
  ThemeAccent1 = 5,
  ThemeAccent2,
  ThemeAccent3,
  ThemeAccent4,
  ThemeAccent5,
  ThemeAccent6,
  ThemeHyperlink = 11,
  ThemeFollowedHyperlink = 12,
};
// The colour of the default theme (the one the saved files carry); black
// for a number outside 1..12.
Rgb themeRgb(int themeColor);
// Lightens (tint > 0) or darkens (tint < 0) by the ECMA-376 rule on the
// luminance of the colour in HLS.
Rgb applyTint(Rgb color, double tint);
inline Rgb themeColor(int theme, double tint = 0.0) { return applyTint(themeRgb(theme), tint); }

// ---- format properties
enum class HAlign : std::uint8_t {
  General,
  Left,
  Center,
  Right,
  Fill,
  Justify,
  CenterAcross,
  Distributed
};
enum class VAlign : std::uint8_t { Bottom, Top, Center, Justify, Distributed };
enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class LineStyle : std::uint8_t {
  None,
  Continuous,
  Dash,
  Dot,
  Double,
  DashDot,
  DashDotDot,
  SlantDashDot
};
enum class Weight : std::uint8_t { Hairline, Thin, Medium, Thick };

// The spreadsheet constants the writers pass (-4108 centre, -4131 left,
// -4152 right, 1 general, -4160 top, -4107 bottom ...). Unknown values
// give General / Bottom.
HAlign hAlignFromXl(int value);
VAlign vAlignFromXl(int value);
// LineStyle 1 continuous, -4115 dash, -4118 dot, -4119 double, 4, 5, 13,
// -4142 none; Weight 1 hairline, 2 thin, -4138 medium, 4 thick.
LineStyle lineStyleFromXl(int value);
Weight weightFromXl(int value);
// Underline 2 single, -4119 double, 4 single accounting, 5 double
// accounting, -4142 none.
Underline underlineFromXl(int value);
// Orientation: degrees as they are, -4171 upward (90), -4170 downward
// (-90), -4166 vertical (stacked, 255), -4128 horizontal (0).
int rotationFromXl(int value);

// A cell outside the sheet (row 0, column 16385 ...): the spreadsheet
// rejects such a call, and so does the model.
class RangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

struct Border {
  LineStyle style = LineStyle::None;
  Weight weight = Weight::Thin;
  std::optional<Rgb> color;  // none: automatic (black)
  bool isNone() const { return style == LineStyle::None; }
  bool operator==(const Border&) const = default;
};
inline Border thinLine(std::optional<Rgb> c = {}) {
  return {LineStyle::Continuous, Weight::Thin, c};
}
inline Border mediumLine(std::optional<Rgb> c = {}) {
  return {LineStyle::Continuous, Weight::Medium, c};
}
inline Border noLine() { return {}; }

// The spreadsheet's border indexes.
enum class Edge : std::uint8_t {
  DiagonalDown = 5,
  DiagonalUp = 6,
  Left = 7,
  Top = 8,
  Bottom = 9,
  Right = 10,
  InsideVertical = 11,
  InsideHorizontal = 12,
};

struct Font {
  QString name = QStringLiteral("Calibri");
  double size = 11.0;
  bool bold = false;
  bool italic = false;
  Underline underline = Underline::None;
  bool strike = false;
  std::optional<Rgb> color;  // none: automatic
  bool operator==(const Font&) const = default;
};

// The complete format of one cell.
struct Format {
  Font font;
  std::optional<Rgb> fill;  // solid fill; none: no fill
  Border left, top, bottom, right, diagonalDown, diagonalUp;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  int rotation = 0;  // degrees, -90..90; 255 stacked
  int indent = 0;
  bool shrink = false;
  QString numberFormat = QStringLiteral("General");
  bool operator==(const Format&) const = default;
};

// A change of some font properties (partly formatted text, FormatPatch).
struct FontPatch {
  std::optional<QString> name;
  std::optional<double> size;
  std::optional<bool> bold, italic, strike;
  std::optional<Underline> underline;
  std::optional<std::optional<Rgb>> color;
  void applyTo(Font& f) const;
  bool operator==(const FontPatch&) const = default;
};

// A change of some properties of a range; what is not set stays as it was,
// so later changes override earlier ones property by property.
struct FormatPatch {
  FontPatch font;
  std::optional<std::optional<Rgb>> fill;
  std::optional<HAlign> hAlign;
  std::optional<VAlign> vAlign;
  std::optional<bool> wrap;
  std::optional<int> rotation;
  std::optional<int> indent;
  std::optional<bool> shrink;
  std::optional<QString> numberFormat;
  // By Edge, index edge - 5: the diagonals, the outer edges of the range
  // and the lines between its cells.
  std::array<std::optional<Border>, 8> borders;

  FormatPatch& border(Edge e, const Border& b) {
    borders[static_cast<int>(e) - 5] = b;
    return *this;
  }
  const std::optional<Border>& border(Edge e) const { return borders[static_cast<int>(e) - 5]; }
  bool hasBorders() const;
};

// A run of partly formatted text: characters [start, start + length),
// counting from 0 in UTF-16 units.
struct TextRun {
  int start = 0;
  int length = 0;
  FontPatch font;
  bool operator==(const TextRun&) const = default;
};

struct Rect {
  int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
  bool intersects(const Rect& o) const {
    return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
  }
  bool isSingleCell() const { return row1 == row2 && col1 == col2; }
  bool operator==(const Rect&) const = default;
};

// ---- A1 references
// "A" -> 1, "AF" -> 32; 0 for a text that is not a column name.
int columnNumber(QStringView letters);
QString columnName(int col);
// "B7" -> (7, 2); false for anything else. "$" signs are allowed.
bool parseCell(QStringView ref, int& row, int& col);
// "A1:G1", "A1", "B:B", "C:E", "1:1", "2:5"; whole columns and rows run to
// the sheet's limits. nullopt for a text that is none of these.
std::optional<Rect> parseRange(QStringView ref);
QString cellName(int row, int col);
// An R1C1 formula ("=R[-1]C+RC[2]", "=SUM(R2C3:R5C3)") written in A1 form
// for the cell at (row, col). Text inside double quotes is left alone.
QString r1c1ToA1(const QString& formula, int row, int col);

// ---- cell values
struct CellValue {
  enum Type { Empty, Text, Number, Bool, Formula };
  Type type = Empty;
  QString text;  // the text, or the formula in A1 form with its "="
  double number = 0.0;
  bool boolean = false;
  std::vector<TextRun> runs;  // partly formatted text
  bool isEmpty() const { return type == Empty; }
};

// Number text as a number format shows it ("0.00", "0", "General", "0%").
QString formatNumberAs(double value, const QString& numberFormat);

struct Picture {
  QByteArray bytes;  // PNG or JPEG, 96 dpi
  bool png = true;
  int widthPx = 0, heightPx = 0;
  int row = 1, col = 1;                 // anchor cell
  double offsetX = 0.0, offsetY = 0.0;  // points from the anchor's corner
  double scaleX = 1.0, scaleY = 1.0;
  QString description;
};

struct PictureOptions {
  double offsetX = 0.0, offsetY = 0.0;  // points
  double scaleX = 1.0, scaleY = 1.0;
  // When set (points), the picture is scaled to this size instead.
  std::optional<double> width, height;
  QString description;
};

enum class Orientation { Portrait, Landscape };

struct PageSetup {
  Orientation orientation = Orientation::Portrait;
  int paperSize = 9;  // the spreadsheet's paper numbers: 9 A4, 1 Letter, 8 A3
  // Margins in points (72 per inch); the spreadsheet's usual 0.7" and 0.75".
  double leftMargin = 50.4, rightMargin = 50.4;
  double topMargin = 54.0, bottomMargin = 54.0;
  double headerMargin = 21.6, footerMargin = 21.6;
  // Fit to pages (zoom off) when fitWide or fitTall is set; 0 in one of
  // them means "as many as needed" in that direction.
  std::optional<int> fitWide, fitTall;
  int zoom = 100;  // percent, used when fitting is off
  bool centerHorizontally = false, centerVertically = false;
  bool printGridlines = false, printHeadings = false;
  // In the spreadsheet's header code form: "&P" page, "&N" pages, "&D"
  // date; "&&" is a literal "&".
  QString leftHeader, centerHeader, rightHeader;
  QString leftFooter, centerFooter, rightFooter;
  // Rows repeated at the top of every printed page (0: none).
  int titleRowFirst = 0, titleRowLast = 0;
  // Columns repeated at the left of every printed page (0: none).
  int titleColFirst = 0, titleColLast = 0;
  // Rows that begin a new printed page, ascending.
  std::vector<int> pageBreaks;
  // Columns that begin a new printed page, ascending.
  std::vector<int> columnBreaks;
  void fitToPages(int wide, int tall) {
    fitWide = wide;
    fitTall = tall;
  }
};

// A typed text (a competition's name) in the header code form, printed as
// it was typed: every "&" doubled, so none is taken for a code.
QString headerLiteral(QStringView typed);

class Sheet;
class Workbook;

// A rectangle of one sheet. Setters change only the property they name, in
// every cell of the rectangle; whole rows and columns change the row or
// column format as well, so cells written later take it. A Range is a
// light handle: it stays valid while its sheet lives.
class Range {
 public:
  Range(Sheet* sheet, const Rect& r) : sheet_(sheet), r_(r) {}
  const Rect& rect() const { return r_; }
  Sheet& sheet() const { return *sheet_; }

  Range& apply(const FormatPatch& p);
  Range& setFont(const FontPatch& f);
  Range& setFontName(const QString& name);
  Range& setFontSize(double points);
  Range& setBold(bool on = true);
  Range& setItalic(bool on = true);
  Range& setUnderline(Underline u = Underline::Single);
  Range& setStrike(bool on = true);
  Range& setFontColor(Rgb c);
  Range& setAutomaticFontColor();
  Range& setFill(Rgb c);
  Range& setFillTheme(int theme, double tint = 0.0) { return setFill(themeColor(theme, tint)); }
  Range& clearFill();
  Range& setHAlign(HAlign a);
  Range& setVAlign(VAlign a);
  Range& setAlign(HAlign h, VAlign v);
  Range& setWrap(bool on = true);
  Range& setRotation(int degrees);
  Range& setIndent(int level);
  Range& setShrink(bool on = true);
  Range& setNumberFormat(const QString& fmt);
  Range& setBorder(Edge e, const Border& b);
  Range& setBorders(std::initializer_list<Edge> edges, const Border& b);
  // The four outer edges.
  Range& setOutline(const Border& b);
  // Outer edges and the lines between the cells; no diagonals.
  Range& setGrid(const Border& b);

  // One value in every cell of the range.
  Range& setText(const QString& text);
  Range& setNumber(double value);
  Range& clearContents();

  // Merging keeps the value of the top left cell, as the spreadsheet does;
  // merges that overlap the range are taken into it.
  Range& merge();
  Range& unmerge();
  // Makes the range the sheet's selection (Sheet::select).
  Range& select();

  // Column and row sizes of the columns and rows the range spans.
  Range& setColumnWidth(double characters);
  Range& autofitColumns();
  Range& setColumnsHidden(bool hidden = true);
  Range& setRowHeight(double points);
  // Back to automatic height (computed from the contents when saved).
  Range& autofitRows();
  Range& setRowsHidden(bool hidden = true);

  // Insert or delete the whole rows / columns the range spans.
  void insertRows();
  void deleteRows();
  void insertColumns();
  void deleteColumns();

 private:
  Sheet* sheet_;
  Rect r_;
};

class Sheet {
 public:
  struct Cell {
    using Value = std::variant<std::monostate, QString, double, bool>;
    Value value;
    bool formula = false;  // value is the formula text
    std::uint32_t fmt = 0;
    std::shared_ptr<const std::vector<TextRun>> runs;
  };
  struct Row {
    std::vector<Cell> cells;  // index col - 1
    std::optional<double> height;
    bool hidden = false;
    std::optional<std::uint32_t> fmt;
  };
  struct Column {
    std::optional<double> width;
    bool hidden = false;
    std::optional<std::uint32_t> fmt;
  };

  Sheet(Workbook* book, const QString& name);
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  Workbook& workbook() const { return *book_; }
  QString name() const { return name_; }
  // The name is cleaned and made unique in the workbook (see
  // Workbook::uniqueSheetName); returns the name given.
  QString setName(const QString& name);

  // ---- values. Text always stays text: a text beginning with "=" is no
  // formula, a text of digits no number. A cell outside the sheet throws
  // RangeError.
  void setText(int row, int col, const QString& text);
  void setNumber(int row, int col, double value);
  void setBool(int row, int col, bool value);
  // Room for `rows` rows of `columns` cells each, taken at once before a
  // large sheet is filled row by row; changes no content.
  void reserve(int rows, int columns);
  // An A1 formula; the leading "=" may be left out.
  void setFormula(int row, int col, const QString& formula);
  void setFormulaR1C1(int row, int col, const QString& formula) {
    setFormula(row, col, r1c1ToA1(formula, row, col));
  }
  // Text with partly formatted runs over the cell's own font.
  void setRichText(int row, int col, const QString& text, std::vector<TextRun> runs);
  // Formats characters [start, start + length) of the cell's text (from 1,
  // as the spreadsheet counts them), leaving the rest as it is.
  void formatCharacters(int row, int col, int start, int length, const FontPatch& font);
  void clearValue(int row, int col);
  // Exchanges two cells of one row, values and formats (the page layout
  // moves a title out from under the logo).
  void swapCells(int row, int col1, int col2);
  // The value and format of one cell written again into another, which
  // keeps its own edge lines (a merge parted at a page break repeats its
  // text in each part).
  void copyCell(int fromRow, int fromCol, int toRow, int toCol);

  CellValue value(int row, int col) const;
  QString text(int row, int col) const { return value(row, col).text; }
  // What the cell shows: the text, the number in its number format,
  // TRUE/FALSE; a formula shows its formula text.
  QString displayText(int row, int col) const;
  const Format& format(int row, int col) const;

  // ---- ranges
  Range cell(int row, int col) { return Range(this, {row, col, row, col}); }
  Range range(int row1, int col1, int row2, int col2);
  // "A1:G1", "B:B", "1:1" ...; an unreadable text throws RangeError.
  Range range(const QString& ref);
  Range columns(int col1, int col2) { return range(1, col1, kMaxRows, col2); }
  Range column(int col) { return columns(col, col); }
  Range rows(int row1, int row2) { return range(row1, 1, row2, kMaxColumns); }
  Range row(int r) { return rows(r, r); }

  // ---- structure; cells, formats, merges, sizes, pictures, the filter
  // and frozen panes move with the rows and columns.
  void insertRows(int row, int count = 1);
  void deleteRows(int row, int count = 1);
  void insertColumns(int col, int count = 1);
  void deleteColumns(int col, int count = 1);
  // Row `from` written again over row `to`: values, formats, height and
  // hiding, and the merges lying within the row. With `columns` (spans
  // col1..col2), only the cells and merges within them; the other cells of
  // `to` keep what they hold.
  void copyRow(int from, int to, const std::vector<std::pair<int, int>>& columns = {});

  // ---- sizes
  double columnWidth(int col) const;
  bool columnHidden(int col) const;
  void setColumnWidth(int col, double characters);
  void setColumnHidden(int col, bool hidden);
  // Width from the widest text of the column (merged cells excluded).
  void autofitColumn(int col);
  // Explicit height, or nullopt when the height is automatic.
  std::optional<double> explicitRowHeight(int row) const;
  // The height the row gets: explicit, or computed from its contents.
  double rowHeight(int row) const;
  bool rowHidden(int row) const;
  void setRowHeight(int row, std::optional<double> points);
  void setRowHidden(int row, bool hidden);
  // Position of a cell's left / top edge in points from the sheet's corner.
  double cellLeft(int col) const;
  double cellTop(int row) const;

  // ---- merges
  void merge(const Rect& r);
  void unmerge(const Rect& r);
  const std::vector<Rect>& merges() const { return merges_; }
  // The merged area holding the cell, if any.
  std::optional<Rect> mergeAt(int row, int col) const;

  // ---- view and filter
  // Rows above `row` and columns left of `col` stay in view (the cell
  // selected when the spreadsheet's freeze command is given).
  void freezePanes(int row, int col) { freeze_ = std::make_pair(row, col); }
  void unfreezePanes() { freeze_.reset(); }
  std::optional<std::pair<int, int>> frozenAt() const { return freeze_; }
  void setAutoFilter(const Rect& r) { filter_ = r; }
  // The filter over a header row: from its first to its last filled cell,
  // down to the sheet's last used row.
  void setAutoFilterRow(int row);
  void clearAutoFilter() { filter_.reset(); }
  std::optional<Rect> autoFilter() const { return filter_; }
  bool showGridlines = true;
  int viewZoom = 100;
  // The selected cell or range, where the sheet opens (A1 when none was
  // selected). It moves with inserted and deleted rows and columns.
  void select(const Rect& r);
  void select(int row, int col) { select(Rect{row, col, row, col}); }
  std::optional<Rect> selection() const { return selection_; }

  PageSetup& pageSetup() { return page_; }
  const PageSetup& pageSetup() const { return page_; }

  // ---- pictures (PNG or JPEG bytes; other formats are converted to PNG).
  // False when the bytes are no picture.
  bool addPicture(int row, int col, const QByteArray& bytes, const PictureOptions& opt = {});
  // A picture held in memory (a logo, a bitmap once pasted from the
  // clipboard), stored as PNG. False for a null image.
  bool addPicture(int row, int col, const QImage& image, const PictureOptions& opt = {});
  // A picture file, embedded (not linked). False when it cannot be read.
  bool addPictureFile(int row, int col, const QString& path, const PictureOptions& opt = {});
  const std::vector<Picture>& pictures() const { return pictures_; }
  std::vector<Picture>& pictures() { return pictures_; }

  // ---- contents as stored (for the writer and the readers of the model)
  int lastRow() const;     // 0 for an empty sheet
  int lastColumn() const;  // 0 for an empty sheet
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const Row* rowAt(int row) const;
  int columnCount() const { return static_cast<int>(cols_.size()); }
  const Column* columnAt(int col) const;
  const Format& formatById(std::uint32_t id) const;

  void applyPatch(const Rect& r, const FormatPatch& p);
  void setValueRange(const Rect& r, const Cell::Value& v);

 private:
  friend class Range;
  Cell& cellRef(int row, int col);
  const Cell* cellPtr(int row, int col) const;
  Row& rowRef(int row);
  Column& colRef(int col);
  std::uint32_t newCellFormat(int row, int col) const;
  void patchCell(Cell& cell, const FormatPatch& p, bool firstRow, bool lastRow, bool firstCol,
                 bool lastCol);
  void clearNeighbourEdges(const Rect& r, const FormatPatch& p);
  std::uint32_t patchedId(std::uint32_t id, const FormatPatch& p, int pos);
  double autoRowHeight(int row) const;

  Workbook* book_;
  QString name_;
  std::vector<Row> rows_;
  int rowCellsHint_ = 0;  // cells a new row makes room for
  std::vector<Column> cols_;
  std::vector<Rect> merges_;
  std::vector<Picture> pictures_;
  std::optional<std::pair<int, int>> freeze_;
  std::optional<Rect> filter_;
  std::optional<Rect> selection_;
  PageSetup page_;
};

struct SaveResult {
  enum Status {
    Ok,
    InvalidPath,  // no such folder, or no usable file name
    FileBusy,     // open in another program
    NoAccess,     // the folder or the file may not be written
    NoSpace,      // the disk is full
    Failed,       // the writer failed otherwise
  };
  Status status = Ok;
  QString path;    // the file written (or meant to be)
  QString detail;  // what went wrong, in the user's words, for the message
  explicit operator bool() const { return status == Ok; }
};

class Workbook {
 public:
  // A new workbook has one sheet, "Лист1", which is active.
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  int sheetCount() const { return static_cast<int>(sheets_.size()); }
  // 1-based, as the spreadsheet counts sheets; an index outside
  // 1..sheetCount() throws RangeError.
  Sheet& sheet(int index);
  const Sheet& sheet(int index) const;
  Sheet* findSheet(const QString& name);
  int indexOf(const Sheet& s) const;
  Sheet& activeSheet() { return *sheets_[active_]; }
  const Sheet& activeSheet() const { return *sheets_[active_]; }
  int activeIndex() const { return active_ + 1; }
  void selectSheet(int index);
  // Adds a sheet after the active one and makes it active. An empty name
  // gives the next free "ЛистN".
  Sheet& addSheet(const QString& name = QString());
  // The last sheet cannot go (a workbook always has one): false.
  bool removeSheet(int index);

  // A valid sheet name near `wanted`: the characters : \ / ? * [ ] become
  // "_", leading and trailing apostrophes and blanks go, an empty name
  // becomes "Лист", at most 31 characters, and a name already used by
  // another sheet (letter case ignored) gets " (2)", " (3)" ... within the
  // 31 characters.
  QString uniqueSheetName(const QString& wanted, const Sheet* except = nullptr) const;

  // Formats are kept once each; cells hold their index.
  const Format& format(std::uint32_t id) const { return formats_[id]; }
  std::uint32_t intern(const Format& f);
  std::size_t formatCount() const { return formats_.size(); }

  // Writes the workbook as .xlsx. The file is written beside the target
  // first and moved over it at the end, so a failed save leaves an
  // existing file as it was. `onlySheet` (1-based) writes that sheet alone.
  // A cell the file cannot hold (a text of more than 32,767 characters, an
  // infinite or undefined number) fails the save, naming its sheet and cell.
  SaveResult save(const QString& path, int onlySheet = 0) const;
  // How hard save() compresses the sheets' parts: 1 (fastest) to 9
  // (smallest); 0 or below leaves the writer's own choice. A workbook with
  // a level has its plain sheets written by the save's own writer, which
  // applies it (the library's small parts keep its level).
  void setDeflateLevel(int level) { deflateLevel_ = level; }
  int deflateLevel() const { return deflateLevel_; }

 private:
  struct FormatHash {
    std::size_t operator()(const Format& f) const;
  };
  struct Impl;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  int active_ = 0;
  std::vector<Format> formats_;
  std::unique_ptr<Impl> impl_;
  int deflateLevel_ = 0;
};

// ".xls" becomes ".xlsx" and a name without ".xlsx" gets it, so the file's
// name always says what it holds.
QString xlsxFileName(const QString& path);
QString pdfFileName(const QString& path);

}  // namespace office
