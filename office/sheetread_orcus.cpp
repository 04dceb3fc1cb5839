// The liborcus side of the reader: an import factory that puts cell values
// straight into the store, with no formula engine behind it.
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

namespace ss = orcus::spreadsheet;
namespace si = orcus::spreadsheet::iface;

// One instance serves the whole import: the factory hands it to the parser to fill, and each
// SheetH reads it through textOf() when a cell names a string by position.
class Strings final : public si::import_shared_strings {
 public:
  explicit Strings(Store& s) : store_(s) {}
  // Cells refer to the file's string table by position; each position maps
  // to the store's text, and a position past the table is a damaged file.
  size_t append(std::string_view s) override {
    // Exactly one entry is pushed per string, even for repeated text, because the returned
    // position is the vector index. Skipping one would shift the text of all later positions.
    ids_.push_back(store_.addString(QString::fromUtf8(s.data(), qsizetype(s.size()))));
    return ids_.size() - 1;
  }
  uint32_t textOf(size_t id) const {
    if (id >= ids_.size()) throw DamagedError("shared string");
    return ids_[id];
  }
  // Reuses a position only for text that came through add() before. Text from append() is not in
  // index_, so append("x") gives 0, add("x") then gives 1, and a second add("x") gives 1 again.
  size_t add(std::string_view s) override {
    const auto it = index_.find(std::string(s));
    if (it != index_.end()) return it->second;
    const size_t id = append(s);
    index_.emplace(std::string(s), uint32_t(id));
    return id;
  }
  void set_segment_font(size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                              ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { segments_.append(s); }
  // Joins the collected runs into one plain string: "Hel" and "lo" become a single entry "Hello".
  // Without the clear, the next string would start with this one's text.
  size_t commit_segments() override {
    const size_t id = append(segments_);
    segments_.clear();
    return id;
  }

 private:
  Store& store_;
  std::vector<uint32_t> ids_;
  std::unordered_map<std::string, uint32_t> index_;
  std::string segments_;
};

// Only number formats matter here: which cell shows a date, and how a
// number is shown.
class Styles final : public si::import_styles {
 public:
  // Indexed by cell format position; the value is the number format id that looks up codes.
  std::vector<size_t> xfNumFmt;
  std::unordered_map<size_t, QString> codes;

  void set_font_count(size_t) override {}
  void set_font_bold(bool) override {}
  void set_font_italic(bool) override {}
  void set_font_name(std::string_view) override {}
  void set_font_size(double) override {}
  void set_font_underline(ss::underline_t) override {}
  void set_font_underline_width(ss::underline_width_t) override {}
  void set_font_underline_mode(ss::underline_mode_t) override {}
  void set_font_underline_type(ss::underline_type_t) override {}
  void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
  void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                      ss::color_elem_t) override {}
  void set_strikethrough_style(ss::strikethrough_style_t) override {}
  void set_strikethrough_type(ss::strikethrough_type_t) override {}
  void set_strikethrough_width(ss::strikethrough_width_t) override {}
  void set_strikethrough_text(ss::strikethrough_text_t) override {}
  // Fonts, like the fills, borders and protections below, are only counted: commit returns the
  // next index from 0 and keeps no content.
  size_t commit_font() override { return fonts_++; }
  void set_fill_count(size_t) override {}
  void set_fill_pattern_type(ss::fill_pattern_t) override {}
  void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                         ss::color_elem_t) override {}
  void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                         ss::color_elem_t) override {}
  size_t commit_fill() override { return fills_++; }
  void set_border_count(size_t) override {}
  void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
  void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t,
                        ss::color_elem_t, ss::color_elem_t) override {}
  void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
  size_t commit_border() override { return borders_++; }
  void set_cell_hidden(bool) override {}
  void set_cell_locked(bool) override {}
  void set_cell_print_content(bool) override {}
  void set_cell_formula_hidden(bool) override {}
  size_t commit_cell_protection() override { return protections_++; }
  void set_number_format_count(size_t) override {}
  void set_number_format_identifier(size_t id) override { fmtId_ = id; }
  void set_number_format_code(std::string_view s) override {
    fmtCode_ = QString::fromUtf8(s.data(), qsizetype(s.size()));
  }
  // Without an explicit id, one is taken from synthetic_, which starts at 1048576 to stay clear of
  // small ids in the file. A repeated id overwrites the earlier code.
  size_t commit_number_format() override {
    // Cell formats name a number format by its id.
    const size_t id = fmtId_ != kNone ? fmtId_ : synthetic_++;
    codes[id] = fmtCode_;
    // Both pending fields are reset so that the next format cannot inherit this one's id or code.
    fmtId_ = kNone;
    fmtCode_.clear();
    return id;
  }
  void set_cell_xf_count(size_t) override {}
  void set_cell_style_xf_count(size_t) override {}
  void set_dxf_count(size_t) override {}
  void set_xf_font(size_t) override {}
  void set_xf_fill(size_t) override {}
  void set_xf_border(size_t) override {}
  void set_xf_protection(size_t) override {}
  void set_xf_number_format(size_t index) override { xfFmt_ = index; }
  void set_xf_style_xf(size_t) override {}
  void set_xf_apply_alignment(bool) override {}
  void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
  void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
  // The position in xfNumFmt is the index that cells later pass to set_format(), so every cell
  // format must be pushed, in order. The reset makes a format that sets no number format use id 0.
  size_t commit_cell_xf() override {
    xfNumFmt.push_back(xfFmt_);
    xfFmt_ = 0;
    return xfNumFmt.size() - 1;
  }
  // Style and differential formats share set_xf_number_format() with cell formats. They are not
  // recorded, but must still clear xfFmt_, or their number format would leak into the next cell
  // format.
  size_t commit_cell_style_xf() override {
    xfFmt_ = 0;
    return styleXfs_++;
  }
  size_t commit_dxf() override {
    xfFmt_ = 0;
    return dxfs_++;
  }
  void set_cell_style_count(size_t) override {}
  void set_cell_style_name(std::string_view) override {}
  void set_cell_style_xf(size_t) override {}
  void set_cell_style_builtin(size_t) override {}
  void set_cell_style_parent_name(std::string_view) override {}
  size_t commit_cell_style() override { return cellStyles_++; }

 private:
  static constexpr size_t kNone = size_t(-1);
  size_t fmtId_ = kNone;
  QString fmtCode_;
  size_t synthetic_ = 0x100000;
  size_t xfFmt_ = 0;
  size_t fonts_ = 0, fills_ = 0, borders_ = 0, protections_ = 0, styleXfs_ = 0, dxfs_ = 0,
         cellStyles_ = 0;
};

class Globals final : public si::import_global_settings {
 public:
  double origin = 0;  // day count of the file's day 0
  // Uses the same serialOf() as SheetH::set_date_time(), so a raw number plus origin lands on the
  // same scale as a date delivered in parts.
  void set_origin_date(int y, int m, int d) override { origin = serialOf(y, m, d); }
  void set_default_formula_grammar(ss::formula_grammar_t g) override { grammar_ = g; }
  ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
  void set_character_set(orcus::character_set_t) override {}

 private:
  ss::formula_grammar_t grammar_ = ss::formula_grammar_t::unknown;
};

// A rectangle of cells sharing one cell format; all four bounds are inclusive.
struct RangeFormat {
  int r1, r2, c1, c2;
  size_t xf;
};

// Formats wait here until applyFormats() runs. Lookup goes from cells to rows to blocks and stops
// at the first hit, so a single-cell entry beats a range whichever came first; within rows or
// blocks the latest range wins.
struct SheetFormats {
  std::unordered_map<uint64_t, size_t> cells;
  std::unordered_map<int, std::vector<RangeFormat>> rows;  // one-row ranges by row
  std::vector<RangeFormat> blocks;                         // ranges over several rows
};

// Declared early because the two formula classes hold a reference to SheetH while SheetH holds
// them by value. Their methods that use it are therefore defined after its body.
class SheetH;

// Keeps a formula's cached result; the expression itself is dropped.
class Formula final : public si::import_formula {
 public:
  explicit Formula(SheetH& s) : sheet_(s) {}
  // The same Formula object is handed out for every formula of the sheet. Resetting the kind keeps
  // the previous result from being written at the new position when no result follows.
  void set_position(ss::row_t row, ss::col_t col) override {
    row_ = row;
    col_ = col;
    kind_ = CellKind::Empty;
  }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(size_t) override {}
  // The text is copied because it is not written until commit(), when the view passed in may no
  // longer be valid.
  void set_result_string(std::string_view v) override {
    kind_ = CellKind::Text;
    text_.assign(v);
  }
  void set_result_value(double v) override {
    kind_ = CellKind::Number;
    number_ = v;
  }
  void set_result_bool(bool v) override {
    kind_ = CellKind::Boolean;
    number_ = v ? 1 : 0;
  }
  void set_result_empty() override { kind_ = CellKind::Empty; }
  void commit() override;

 private:
  SheetH& sheet_;
  int row_ = 0, col_ = 0;
  CellKind kind_ = CellKind::Empty;
  double number_ = 0;
  std::string text_;
};

// Each array result arrives with its own position, so it goes to the sheet at once and commit()
// has nothing left to do.
class ArrayFormula final : public si::import_array_formula {
 public:
  explicit ArrayFormula(SheetH& s) : sheet_(s) {}
  void set_range(const ss::range_t&) override {}
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override;
  void set_result_value(ss::row_t row, ss::col_t col, double value) override;
  void set_result_bool(ss::row_t row, ss::col_t col, bool value) override;
  void set_result_empty(ss::row_t, ss::col_t) override {}
  void commit() override {}

 private:
  SheetH& sheet_;
};

// Writes values into the store immediately but only collects formats. It must stay at one address,
// since formula_ and array_ keep a reference to it; the factory therefore holds sheets through
// unique_ptr.
class SheetH final : public si::import_sheet {
 public:
  SheetH(Store& st, const Strings& strings, int index)
      : store(st), strings(strings), index(index), formula_(*this), array_(*this) {}
  Store& store;
  const Strings& strings;
  // Position of this sheet in store.sheets.
  int index;
  SheetFormats formats;

  si::import_formula* get_formula() override { return &formula_; }
  si::import_array_formula* get_array_formula() override { return &array_; }

  void putText(int row, int col, std::string_view s) {
    Cell& c = store.put(index, row, col, CellKind::Text);
    c.text = store.addString(QString::fromUtf8(s.data(), qsizetype(s.size())));
  }
  void putNumber(int row, int col, CellKind kind, double v) {
    store.put(index, row, col, kind).number = v;
  }

  // The text is stored as it is; no attempt is made to recognise a number or date in it.
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { putText(row, col, s); }
  // Shares the text id already made for the string table instead of adding the text again. The
  // right side of the assignment is evaluated first, so a bad id throws before a cell is put.
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
    store.put(index, row, col, CellKind::Text).text = strings.textOf(id);
  }
  void set_value(ss::row_t row, ss::col_t col, double v) override {
    putNumber(row, col, CellKind::Number, v);
  }
  void set_bool(ss::row_t row, ss::col_t col, bool v) override {
    putNumber(row, col, CellKind::Boolean, v ? 1 : 0);
  }
  void set_date_time(ss::row_t row, ss::col_t col, int y, int m, int d, int h, int mi,
                     double s) override {
    putNumber(row, col, CellKind::DateTime, serialOf(y, m, d, h, mi, s));
  }
  void set_format(ss::row_t row, ss::col_t col, size_t xf) override {
    // Formatted cells without values cost memory too; past the cap their
    // formats are dropped (values are never affected).
    if (qint64(formats.cells.size()) < store.limits.maxCells) formats.cells[cellKey(row, col)] = xf;
  }
  // One-row ranges are filed by row so that applyFormats() need not test them against cells of
  // other rows. The counter covers both lists: the 200000th range is kept, the next is dropped.
  void set_format(ss::row_t r1, ss::col_t c1, ss::row_t r2, ss::col_t c2, size_t xf) override {
    if (++rangeCount_ > kMaxRanges) return;  // formats only; values are unaffected
    if (r1 == r2)
      formats.rows[r1].push_back({r1, r2, c1, c2, xf});
    else
      formats.blocks.push_back({r1, r2, c1, c2, xf});
  }
  // The size counts the copies below the source, not the source itself: row 4 with size 3 fills
  // rows 5, 6 and 7.
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override {
    // Copies the cell down, within the cap.
    if (size <= 0) return;
    // Checked for the whole run before the first copy, so going over the limit leaves no partly
    // filled column.
    if (store.cellCount + size > store.limits.maxCells) throw LimitError("cells");
    const auto& cells = store.sheets[size_t(index)].cells;
    const uint64_t key = cellKey(row, col);
    const Cell* src = nullptr;
    // Searches from the back, where recently written cells are, and takes the newest entry if the
    // key occurs more than once.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
      if (it->key == key) {
        src = &*it;
        break;
      }
    // A source position without a stored cell has nothing to repeat, so this is not an error.
    if (!src) return;
    // Taken by value because put() below adds to the container src points into, which could leave
    // the pointer dangling.
    const Cell copy = *src;
    for (int i = 1; i <= size; ++i) {
      Cell& c = store.put(index, row + i, col, copy.kind);
      c.number = copy.number;
      c.text = copy.text;
    }
  }
  // Rows by columns, matching the limits Resolver enforces. A column index fits the low 16 bits of
  // a cell key.
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

 private:
  static constexpr int kMaxRanges = 200000;
  int rangeCount_ = 0;
  Formula formula_;
  ArrayFormula array_;
};

// A formula with no result, or an empty one, puts no cell at all. Booleans take the number path
// but keep their own kind.
void Formula::commit() {
  switch (kind_) {
    case CellKind::Text: sheet_.putText(row_, col_, text_); break;
    case CellKind::Number:
    case CellKind::Boolean: sheet_.putNumber(row_, col_, kind_, number_); break;
    default: break;
  }
}
void ArrayFormula::set_result_string(ss::row_t row, ss::col_t col, std::string_view value) {
  sheet_.putText(row, col, value);
}
void ArrayFormula::set_result_value(ss::row_t row, ss::col_t col, double value) {
  sheet_.putNumber(row, col, CellKind::Number, value);
}
void ArrayFormula::set_result_bool(ss::row_t row, ss::col_t col, bool value) {
  sheet_.putNumber(row, col, CellKind::Boolean, value ? 1 : 0);
}

// A1 references (cell positions, dimensions, merges): "A1", "$B$7",
// "Лист1!C3", "'Лист 1'.C3:D4".
class Resolver final : public si::import_reference_resolver {
 public:
  // Returns zero-based positions, so "$B$7" gives column 1, row 6. The sheet name is cut off and
  // the sheet field stays 0. Malformed or out-of-range input throws std::invalid_argument.
  ss::src_address_t resolve_address(std::string_view a) override {
    // The last separator counts, since a quoted sheet name may contain one itself; '.' is tried
    // only when there is no '!'.
    size_t i = a.rfind('!');
    if (i == std::string_view::npos) i = a.rfind('.');
    if (i != std::string_view::npos) a.remove_prefix(i + 1);
    ss::src_address_t out{0, 0, 0};
    size_t p = 0;
    if (p < a.size() && a[p] == '$') ++p;
    int col = 0, letters = 0;
    for (; p < a.size() && std::isalpha(static_cast<unsigned char>(a[p])); ++p, ++letters) {
      // Letters are base-26 digits from A=1 to Z=26, with no zero. "AB" gives 1*26+2 = 28, stored
      // as 27; "XFD" gives exactly 16384, the last column allowed.
      col = col * 26 + (std::toupper(static_cast<unsigned char>(a[p])) - 'A' + 1);
      // Tested after each letter, so a long run of letters throws long before col could overflow.
      // The row loop does the same.
      if (col > 16384) throw std::invalid_argument("column");
    }
    if (p < a.size() && a[p] == '$') ++p;
    long row = 0;
    int digits = 0;
    for (; p < a.size() && std::isdigit(static_cast<unsigned char>(a[p])); ++p, ++digits) {
      row = row * 10 + (a[p] - '0');
      if (row > 1048576) throw std::invalid_argument("row");
    }
    // Rejects "B", "7", "A1x" and "A0"; a row of 0 would otherwise become -1.
    if (letters == 0 || digits == 0 || p != a.size() || row == 0)
      throw std::invalid_argument("reference");
    out.column = col - 1;
    out.row = ss::row_t(row - 1);
    return out;
  }
  // "C3:D4" gives rows 2 to 3 and columns 2 to 3. Without a colon, both ends are the same cell.
  // The corners are not put in order.
  ss::src_range_t resolve_range(std::string_view r) override {
    const size_t colon = r.find(':');
    ss::src_range_t out;
    out.first = resolve_address(r.substr(0, colon));
    out.last = colon == std::string_view::npos ? out.first : resolve_address(r.substr(colon + 1));
    return out;
  }
};

// Owns every handler the parser gets a pointer to, so it must outlive the parse, and
// applyFormats() reads its styles, globals and sheets afterwards. The store is only referenced.
class Factory final : public si::import_factory {
 public:
  explicit Factory(Store& s) : store_(s), strings_(s) {}
  si::import_global_settings* get_global_settings() override { return &globals; }
  si::import_shared_strings* get_shared_strings() override { return &strings_; }
  si::import_styles* get_styles() override { return &styles; }
  si::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
    return &resolver_;
  }
  // The index is read after addSheet(), so it names the sheet just added. The returned pointer
  // stays valid when later sheets grow the vector, because only the unique_ptr moves.
  si::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    store_.addSheet(QString::fromUtf8(name.data(), qsizetype(name.size())));
    sheets.push_back(std::make_unique<SheetH>(store_, strings_, int(store_.sheets.size()) - 1));
    return sheets.back().get();
  }
  si::import_sheet* get_sheet(std::string_view name) override {
    const QString n = QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (auto& s : sheets)
      if (store_.sheets[size_t(s->index)].name == n) return s.get();
    return nullptr;
  }
  // The sign is tested before the cast, as a negative index would turn into a huge size_t.
  si::import_sheet* get_sheet(ss::sheet_t i) override {
    return i >= 0 && size_t(i) < sheets.size() ? sheets[size_t(i)].get() : nullptr;
  }
  void finalize() override {}

  Globals globals;
  Styles styles;
  std::vector<std::unique_ptr<SheetH>> sheets;

 private:
  Store& store_;
  Strings strings_;
  Resolver resolver_;
};

// Gives each number cell its format code, and turns numbers shown as dates
// into dates.
void applyFormats(Factory& f, Store& store) {
  std::unordered_map<size_t, uint32_t> byXf;  // cell format -> store format
  // Follows cell format to number format id to code to store index, remembering each answer. A
  // code from the file wins over the built-in one; for example, id 14 reaches builtinFormat() only
  // if codes has no entry for it. When nothing matches the result is 0, so store.formats needs an
  // entry 0.
  auto formatOfXf = [&](size_t xf) -> uint32_t {
    const auto it = byXf.find(xf);
    if (it != byXf.end()) return it->second;
    uint32_t idx = 0;
    if (xf < f.styles.xfNumFmt.size()) {
      const size_t id = f.styles.xfNumFmt[xf];
      const auto code = f.styles.codes.find(id);
      if (code != f.styles.codes.end())
        idx = store.addFormat(code->second);
      else if (id < 164)
        idx = store.addFormat(builtinFormat(int(id)));
    }
    byXf.emplace(xf, idx);
    return idx;
  };
  // Cached answer per store format: -1 not tested yet, 0 no, 1 yes.
  std::vector<int8_t> isDate;
  for (auto& sh : f.sheets) {
    Sheet& s = store.sheets[size_t(sh->index)];
    const SheetFormats& fm = sh->formats;
    if (fm.cells.empty() && fm.rows.empty() && fm.blocks.empty()) continue;
    for (Cell& c : s.cells) {
      if (c.kind != CellKind::Number && c.kind != CellKind::DateTime) continue;
      // Undoes the cell key, which has the row above the low 16 bits: 131075 is 2*65536+3, so row
      // 2, column 3.
      const int row = int(c.key >> 16), col = int(c.key & 0xFFFF);
      size_t xf = 0;
      bool found = false;
      if (const auto it = fm.cells.find(c.key); it != fm.cells.end()) {
        xf = it->second;
        found = true;
      }
      if (!found)
        if (const auto it = fm.rows.find(row); it != fm.rows.end())
          for (auto r = it->second.rbegin(); r != it->second.rend() && !found; ++r)
            if (col >= r->c1 && col <= r->c2) xf = r->xf, found = true;
      // Every block may be tested for a cell that has no closer format, which is why the number of
      // ranges is capped.
      for (auto r = fm.blocks.rbegin(); r != fm.blocks.rend() && !found; ++r)
        if (row >= r->r1 && row <= r->r2 && col >= r->c1 && col <= r->c2) xf = r->xf, found = true;
      if (!found) continue;
      c.format = formatOfXf(xf);
      // formatOfXf() may have just added a format, so the cache grows to match, with new slots
      // marked untested.
      if (c.format >= isDate.size()) isDate.resize(store.formats.size(), -1);
      if (isDate[c.format] < 0) isDate[c.format] = isDateFormat(store.formats[c.format]) ? 1 : 0;
      // Only plain numbers are shifted: with an origin of 100, 5.25 becomes 105.25. Cells that
      // arrived as DateTime are already on the store's scale and would be moved twice.
      if (c.kind == CellKind::Number && isDate[c.format] == 1) {
        c.kind = CellKind::DateTime;
        c.number += f.globals.origin;
      }
    }
  }
}

}  // namespace

// Fills the store from the bytes of a whole file. Nothing is caught here, so when an error leaves
// this function the store may be partly filled, with formats not applied.
void parseXlsx(std::string_view zipBytes, Store& store) {
  Factory factory(store);
  orcus::orcus_xlsx filter(&factory);
  filter.read_stream(zipBytes);
  // Must follow the read: it needs the complete style tables and the final origin, whatever order
  // they arrived in relative to the cells.
  applyFormats(factory, store);
}

}  // namespace office::sheetread
