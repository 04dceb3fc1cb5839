// Saving the spreadsheet model as .xlsx through libxlsxwriter. Only this
// file sees the library.
#include <dlfcn.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <unordered_map>

#include "office/formulaeval.h"
#include "office/savefile.h"
#include "office/workbook.h"
#include "office/xlsxsave_p.h"

namespace office {
namespace {

constexpr int kMaxCellText = 32767;

// A large sheet of plain values (no formulas, rich text, merges, row or
// column formats, rows of their own height or hidden) is not handed to the
// library cell by cell: the library writes the sheet without its cells, and
// its part is completed on the way into the zip with the rows written from
// the model as the library writes them (texts in its shared strings, styles
// by its indexes, numbers as "%.16G"), so that the file is the same.
struct StreamedSheet {
  const Sheet* sheet = nullptr;
  std::string part;  // the zip member, "xl/worksheets/sheetN.xml"
  // The shared string of each text cell in row order; kNoString where the
  // text lost every character the file cannot hold.
  std::vector<std::uint32_t> strings;
  static constexpr std::uint32_t kNoString = 0xFFFFFFFFu;
  // Rows and columns holding cells (from 1); the rows' "spans" per block
  // of 16 rows, as the library writes them.
  int rowMin = INT_MAX, rowMax = 0, colMin = INT_MAX, colMax = 0;
  std::vector<std::pair<int, int>> spans;
};

lxw_color_t lxwColor(Rgb c) {
  return c == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(c);
}

uint8_t lxwBorder(const Border& b) {
  const bool heavy = b.weight == Weight::Medium || b.weight == Weight::Thick;
  switch (b.style) {
    case LineStyle::None: return LXW_BORDER_NONE;
    case LineStyle::Continuous:
      switch (b.weight) {
        case Weight::Hairline: return LXW_BORDER_HAIR;
        case Weight::Thin: return LXW_BORDER_THIN;
        case Weight::Medium: return LXW_BORDER_MEDIUM;
        case Weight::Thick: return LXW_BORDER_THICK;
      }
      return LXW_BORDER_THIN;
    case LineStyle::Dash: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case LineStyle::Dot: return LXW_BORDER_DOTTED;
    case LineStyle::Double: return LXW_BORDER_DOUBLE;
    case LineStyle::DashDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case LineStyle::DashDotDot:
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case LineStyle::SlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
  }
  return LXW_BORDER_NONE;
}

uint8_t lxwUnderline(Underline u) {
  switch (u) {
    case Underline::None: return LXW_UNDERLINE_NONE;
    case Underline::Single: return LXW_UNDERLINE_SINGLE;
    case Underline::Double: return LXW_UNDERLINE_DOUBLE;
    case Underline::SingleAccounting: return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case Underline::DoubleAccounting: return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
  }
  return LXW_UNDERLINE_NONE;
}

uint8_t lxwHAlign(HAlign a) {
  switch (a) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross: return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed: return LXW_ALIGN_DISTRIBUTED;
  }
  return LXW_ALIGN_NONE;
}

uint8_t lxwVAlign(VAlign a) {
  switch (a) {
    case VAlign::Bottom: return LXW_ALIGN_NONE;  // the default
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Justify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
  }
  return LXW_ALIGN_NONE;
}

void setFont(lxw_format* f, const Font& font) {
  static const Font kDefault;
  if (font.name != kDefault.name) format_set_font_name(f, font.name.left(127).toUtf8().constData());
  if (font.size != kDefault.size) format_set_font_size(f, font.size);
  if (font.bold) format_set_bold(f);
  if (font.italic) format_set_italic(f);
  if (font.underline != Underline::None) format_set_underline(f, lxwUnderline(font.underline));
  if (font.strike) format_set_font_strikeout(f);
  if (font.color) format_set_font_color(f, lxwColor(*font.color));
}

struct Saver {
  lxw_workbook* wb = nullptr;
  const Workbook& book;
  std::unordered_map<std::uint32_t, lxw_format*> formats;  // by model format id
  std::map<std::tuple<QString, double, bool, bool, int, bool, Rgb>, lxw_format*> fonts;
  std::vector<std::unique_ptr<StreamedSheet>> streamed;
  int worksheets = 0;  // added so far: the library names their parts by number
  bool failed = false;

  explicit Saver(const Workbook& b) : book(b) {}

  lxw_format* build(const Format& x) {
    lxw_format* f = workbook_add_format(wb);
    setFont(f, x.font);
    if (x.fill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, lxwColor(*x.fill));
    }
    auto edge = [&](const Border& b, void (*style)(lxw_format*, uint8_t),
                    void (*color)(lxw_format*, lxw_color_t)) {
      if (b.isNone()) return;
      style(f, lxwBorder(b));
      if (b.color) color(f, lxwColor(*b.color));
    };
    edge(x.left, format_set_left, format_set_left_color);
    edge(x.right, format_set_right, format_set_right_color);
    edge(x.top, format_set_top, format_set_top_color);
    edge(x.bottom, format_set_bottom, format_set_bottom_color);
    // The file holds one diagonal line style for both directions.
    if (!x.diagonalDown.isNone() || !x.diagonalUp.isNone()) {
      const Border& d = x.diagonalDown.isNone() ? x.diagonalUp : x.diagonalDown;
      format_set_diag_type(
          f, !x.diagonalDown.isNone() && !x.diagonalUp.isNone()
                 ? LXW_DIAGONAL_BORDER_UP_DOWN
                 : (x.diagonalDown.isNone() ? LXW_DIAGONAL_BORDER_UP : LXW_DIAGONAL_BORDER_DOWN));
      format_set_diag_border(f, lxwBorder(d));
      if (d.color) format_set_diag_color(f, lxwColor(*d.color));
    }
    if (x.hAlign != HAlign::General) format_set_align(f, lxwHAlign(x.hAlign));
    if (x.vAlign != VAlign::Bottom) format_set_align(f, lxwVAlign(x.vAlign));
    if (x.wrap) format_set_text_wrap(f);
    if (x.rotation != 0) {
      int r = x.rotation == 255 ? 270 : std::clamp(x.rotation, -90, 90);
      format_set_rotation(f, static_cast<int16_t>(r));
    }
    if (x.indent > 0) format_set_indent(f, static_cast<uint8_t>(std::min(x.indent, 15)));
    if (x.shrink) format_set_shrink(f);
    if (!x.numberFormat.isEmpty() && x.numberFormat != QLatin1String("General"))
      format_set_num_format(f, x.numberFormat.toUtf8().constData());
    return f;
  }

  lxw_format* format(std::uint32_t id) {
    if (id == 0) return nullptr;
    auto it = formats.find(id);
    if (it != formats.end()) return it->second;
    lxw_format* f = build(book.format(id));
    formats.emplace(id, f);
    return f;
  }

  lxw_format* fontOnly(const Font& font) {
    auto key = std::make_tuple(font.name, font.size, font.bold, font.italic, int(font.underline),
                               font.strike, font.color.value_or(0x1000000));
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    lxw_format* f = workbook_add_format(wb);
    setFont(f, font);
    fonts.emplace(key, f);
    return f;
  }
};

// A NUL would end the text the library is given: what the file cannot hold
// goes, the rest stays.
QByteArray utf8Text(const QString& s) { return savefile::storableText(s, kMaxCellText).toUtf8(); }

lxw_error writeRich(Saver& sv, lxw_worksheet* ws, int r, int c, const QString& fullText,
                    const std::vector<TextRun>& runs, const Format& cellFormat,
                    lxw_format* cellFmt) {
  const int full = static_cast<int>(fullText.size());
  // Font of every character: the cell's, changed by the runs in order.
  std::vector<int> fullOwner(full, -1);
  std::vector<Font> fonts{cellFormat.font};
  for (const TextRun& run : runs) {
    for (int i = std::max(0, run.start); i < std::min(full, run.start + run.length); ++i) {
      Font f = fonts[fullOwner[i] + 1];
      run.font.applyTo(f);
      auto found = std::find(fonts.begin(), fonts.end(), f);
      fullOwner[i] = static_cast<int>(found - fonts.begin()) - 1;
      if (found == fonts.end()) fonts.push_back(f);
    }
  }
  // What the file can hold, each character with its font.
  QString text;
  std::vector<int> owner;
  for (int i = 0; i < full;) {
    int units = 1;
    if (savefile::storable(fullText, i, &units)) {
      if (text.size() + units > kMaxCellText) break;
      text += QStringView(fullText).mid(i, units);
      for (int k = 0; k < units; ++k) owner.push_back(fullOwner[i]);
    }
    i += units;
  }
  const int n = static_cast<int>(text.size());
  std::vector<std::pair<int, int>> pieces;  // (start, font index)
  for (int i = 0; i < n; ++i)
    if (i == 0 || owner[i] != owner[i - 1]) pieces.emplace_back(i, owner[i] + 1);
  if (pieces.size() <= 1) {
    Format one = cellFormat;
    one.font = fonts[pieces.empty() ? 0 : pieces[0].second];
    lxw_format* f = sv.build(one);
    return worksheet_write_string(ws, r, c, text.toUtf8().constData(), f);
  }
  std::vector<QByteArray> strings;
  std::vector<lxw_rich_string_tuple> tuples(pieces.size());
  std::vector<lxw_rich_string_tuple*> ptrs;
  strings.reserve(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const int start = pieces[k].first;
    const int end = k + 1 < pieces.size() ? pieces[k + 1].first : n;
    strings.push_back(text.mid(start, end - start).toUtf8());
    tuples[k].format = sv.fontOnly(fonts[pieces[k].second]);
    tuples[k].string = strings.back().data();
    ptrs.push_back(&tuples[k]);
  }
  ptrs.push_back(nullptr);
  const lxw_error err = worksheet_write_rich_string(ws, r, c, ptrs.data(), cellFmt);
  // With its markup a long text passes what a cell holds: the text stays,
  // in the cell's own font.
  if (err == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
    return worksheet_write_string(ws, r, c, text.toUtf8().constData(), cellFmt);
  return err;
}

QString headerText(const QString& l, const QString& c, const QString& r) {
  QString s;
  if (!l.isEmpty()) s += QStringLiteral("&L") + l;
  if (!c.isEmpty()) s += QStringLiteral("&C") + c;
  if (!r.isEmpty()) s += QStringLiteral("&R") + r;
  return s;
}

std::size_t gMinStreamedCells = 50000;
thread_local int tLastStreamed = 0;

// Whether the sheet is large and plain enough for the streaming writer.
bool streamable(const Sheet& sh) {
  if (!sh.merges().empty()) return false;
  for (int c = 1; c <= sh.columnCount(); ++c)
    if (sh.columnAt(c)->fmt) return false;
  std::size_t cells = 0;
  for (int r = 1; r <= sh.rowCount(); ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    if (row->hidden || row->fmt) return false;
    for (const Sheet::Cell& cell : row->cells) {
      if (cell.formula || cell.runs) return false;
      ++cells;
    }
  }
  if (cells < gMinStreamedCells) return false;
  // Last, as the costliest: every row of the height its contents give.
  for (int r = 1; r <= sh.rowCount(); ++r)
    if (std::fabs(sh.rowHeight(r) - kDefaultRowHeight) > 1e-9) return false;
  return true;
}

// What the library would keep of a model cell.
enum class Kept { None, Blank, String, Number, Boolean };

Kept keptOf(const Sheet::Cell& cell, bool formatted, bool storedTextEmpty) {
  if (const QString* s = std::get_if<QString>(&cell.value)) {
    if (!s->isEmpty() && !storedTextEmpty) return Kept::String;
  } else if (std::holds_alternative<double>(cell.value)) {
    return Kept::Number;
  } else if (std::holds_alternative<bool>(cell.value)) {
    return Kept::Boolean;
  }
  return formatted ? Kept::Blank : Kept::None;
}

// The sheet's texts go into the shared strings and its formats are made in
// the order the library would have taken them cell by cell.
void registerStreamed(Saver& sv, const Sheet& sh, StreamedSheet& out) {
  for (int r = 1; r <= sh.rowCount(); ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    const int n = static_cast<int>(row->cells.size());
    for (int c = 1; c <= n; ++c) {
      const Sheet::Cell& cell = row->cells[c - 1];
      if (cell.fmt == 0xFFFFFFFFu) continue;
      const bool formatted = sv.format(cell.fmt) != nullptr;
      bool emptied = false;
      if (const QString* s = std::get_if<QString>(&cell.value); s && !s->isEmpty()) {
        const QByteArray text = utf8Text(*s);
        emptied = text.isEmpty();
        std::uint32_t index = StreamedSheet::kNoString;
        if (!emptied) {
          const sst_element* e = lxw_get_sst_index(sv.wb->sst, text.constData(), LXW_FALSE);
          if (!e) {
            sv.failed = true;
            return;
          }
          index = e->index;
        }
        out.strings.push_back(index);
      }
      if (keptOf(cell, formatted, emptied) == Kept::None) continue;
      out.rowMin = std::min(out.rowMin, r);
      out.rowMax = std::max(out.rowMax, r);
      out.colMin = std::min(out.colMin, c);
      out.colMax = std::max(out.colMax, c);
      const std::size_t block = std::size_t(r - 1) / 16;
      if (out.spans.size() <= block) out.spans.resize(block + 1, {INT_MAX, 0});
      out.spans[block].first = std::min(out.spans[block].first, c);
      out.spans[block].second = std::max(out.spans[block].second, c);
    }
  }
}

char* putColumn(char* p, int col) {
  char letters[4];
  int n = 0;
  for (int c = col; c > 0; c = (c - 1) / 26) letters[n++] = char('A' + (c - 1) % 26);
  while (n > 0) *p++ = letters[--n];
  return p;
}

template <std::size_t N>
char* put(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

char* putInt(char* p, long long v) { return std::to_chars(p, p + 24, v).ptr; }

// A number as the library writes it ("%.16G"; to_chars with a precision
// follows printf).
char* putNumber(char* p, double v) {
  if (std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v)))
    return putInt(p, static_cast<long long>(v));
  char* end = std::to_chars(p, p + 40, v, std::chars_format::general, 16).ptr;
  for (char* q = p; q < end; ++q)
    if (*q >= 'a' && *q <= 'z') *q = char(*q - 'a' + 'A');
  return end;
}

using ZipWrite = int (*)(void*, const void*, unsigned);

// Hands the part's bytes to the zip library as they are: it deflates them.
struct PlainSink {
  void* zip;
  ZipWrite write;
  int put(std::string& bytes) { return write(zip, bytes.data(), unsigned(bytes.size())); }
};

// Deflates the part in pieces of about a megabyte on several threads and
// hands the zip library the raw stream in order. Each piece is primed with
// the 32 kB before it (as good as one stream for the size) and ends on a
// byte with a sync flush, the last one with the stream's end.
class ParallelDeflate {
 public:
  ParallelDeflate(void* zip, ZipWrite write, int level)
      : zip_(zip), write_(write), level_(level),
        threads_(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4)) {}
  ~ParallelDeflate() {
    for (auto& f : running_) f.wait();
  }
  ParallelDeflate(const ParallelDeflate&) = delete;
  ParallelDeflate& operator=(const ParallelDeflate&) = delete;

  int put(std::string& bytes) {
    if (bytes.empty()) return err_;
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    size_ += bytes.size();
    if (held_) submit(false);
    held_ = std::move(bytes);
    bytes = std::string();
    bytes.reserve(held_->capacity());
    return err_;
  }
  // The stream's end; then the part's check sum and size for the zip.
  int finish() {
    if (!held_) held_ = std::string();
    submit(true);
    drain(0);
    return err_;
  }
  unsigned long crc() const { return crc_; }
  std::uint64_t size() const { return size_; }

 private:
  static std::optional<std::string> deflatePiece(const std::string& in, const std::string& dict,
                                                 int level, bool last) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      return std::nullopt;
    if (!dict.empty())
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dict.data()), uInt(dict.size()));
    std::string out(deflateBound(&z, uLong(in.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    std::size_t used = 0;
    int rc;
    do {
      if (used == out.size()) out.resize(out.size() * 2);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z.avail_out = uInt(out.size() - used);
      rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
      used = out.size() - z.avail_out;
    } while (rc == Z_OK && (last || z.avail_out == 0));
    deflateEnd(&z);
    if (rc != (last ? Z_STREAM_END : Z_OK) && !(rc == Z_BUF_ERROR && !last)) return std::nullopt;
    out.resize(used);
    return out;
  }

  void submit(bool last) {
    constexpr std::size_t kWindow = 32768;
    std::string dict = std::move(dict_);
    // The window the next piece starts with: the last 32 kB before it.
    const std::string& in = *held_;
    if (in.size() >= kWindow) {
      dict_.assign(in, in.size() - kWindow, kWindow);
    } else {
      dict_ = dict + in;
      if (dict_.size() > kWindow) dict_.erase(0, dict_.size() - kWindow);
    }
    const auto piece = std::make_shared<const std::pair<std::string, std::string>>(
        std::move(*held_), std::move(dict));
    held_.reset();
    const int level = level_;
    try {
      running_.push_back(std::async(std::launch::async, [piece, level, last] {
        return deflatePiece(piece->first, piece->second, level, last);
      }));
    } catch (const std::system_error&) {
      // No thread to be had: this piece on this one (nothing may be thrown
      // back into the C library).
      std::promise<std::optional<std::string>> done;
      done.set_value(deflatePiece(piece->first, piece->second, level, last));
      running_.push_back(done.get_future());
    }
    drain(std::size_t(threads_));
  }
  void drain(std::size_t keep) {
    while (running_.size() > keep) {
      std::optional<std::string> out = running_.front().get();
      running_.pop_front();
      if (err_ != 0) continue;
      if (!out)
        err_ = -104;
      else if (!out->empty())
        err_ = write_(zip_, out->data(), unsigned(out->size()));
    }
  }

  void* zip_;
  ZipWrite write_;
  int level_;
  int threads_;
  std::optional<std::string> held_;  // the piece not yet known to be the last
  std::string dict_;                 // the 32 kB before the next piece
  std::deque<std::future<std::optional<std::string>>> running_;
  unsigned long crc_ = crc32(0, nullptr, 0);
  std::uint64_t size_ = 0;
  int err_ = 0;
};

// The part the library wrote for the sheet without cells, with its rows.
template <typename Sink>
int writeStreamedPart(Saver& sv, const StreamedSheet& st, const std::string& library,
                      Sink& sink) {
  static constexpr std::string_view kDimension = "<dimension ref=\"A1\"/>";
  static constexpr std::string_view kNoData = "<sheetData/>";
  const std::size_t dim = library.find(kDimension);
  const std::size_t data = library.find(kNoData);
  if (dim == std::string::npos || data == std::string::npos || data < dim) return -102;

  std::string buf;
  constexpr std::size_t kChunk = 1 << 20;
  buf.reserve(kChunk + 4096);
  int err = 0;
  auto flush = [&] {
    if (!buf.empty() && err == 0) err = sink.put(buf);
    buf.clear();
  };
  char tmp[96];
  auto cellRef = [&](char* p, int r, int c) { return putInt(putColumn(p, c), r); };

  buf.append(library, 0, dim);
  buf += "<dimension ref=\"";
  if (st.rowMax > 0) {
    char* p = cellRef(tmp, st.rowMin, st.colMin);
    if (st.rowMin != st.rowMax || st.colMin != st.colMax) {
      *p++ = ':';
      p = cellRef(p, st.rowMax, st.colMax);
    }
    buf.append(tmp, p);
  } else {
    buf += "A1";
  }
  buf += "\"/>";
  buf.append(library, dim + kDimension.size(), data - dim - kDimension.size());
  if (st.rowMax == 0) {
    buf += kNoData;
  } else {
    buf += "<sheetData>";
    const Sheet& sh = *st.sheet;
    std::size_t nextString = 0;
    std::unordered_map<std::uint32_t, int> styles;  // model format -> the library's index
    for (int r = st.rowMin; r <= st.rowMax && err == 0; ++r) {
      const Sheet::Row* row = sh.rowAt(r);
      const int n = static_cast<int>(row->cells.size());
      bool open = false;
      for (int c = 1; c <= n; ++c) {
        const Sheet::Cell& cell = row->cells[c - 1];
        if (cell.fmt == 0xFFFFFFFFu) continue;
        lxw_format* f = sv.format(cell.fmt);
        std::uint32_t string = StreamedSheet::kNoString;
        if (const QString* s = std::get_if<QString>(&cell.value); s && !s->isEmpty())
          string = st.strings[nextString++];
        const Kept kept = keptOf(cell, f != nullptr,
                                 std::holds_alternative<QString>(cell.value) &&
                                     string == StreamedSheet::kNoString);
        if (kept == Kept::None) continue;
        if (!open) {
          const auto& span = st.spans[std::size_t(r - 1) / 16];
          char* p = putInt(put(tmp, "<row r=\""), r);
          p = putInt(put(p, "\" spans=\""), span.first);
          *p++ = ':';
          p = put(putInt(p, span.second), "\">");
          buf.append(tmp, p);
          open = true;
        }
        int style = 0;
        if (f) {
          auto it = styles.find(cell.fmt);
          if (it == styles.end()) it = styles.emplace(cell.fmt, lxw_format_get_xf_index(f)).first;
          style = it->second;
        }
        char* p = cellRef(put(tmp, "<c r=\""), r, c);
        *p++ = '"';
        if (style) {
          p = putInt(put(p, " s=\""), style);
          *p++ = '"';
        }
        switch (kept) {
          case Kept::String: p = put(putInt(put(p, " t=\"s\"><v>"), string), "</v></c>"); break;
          case Kept::Number:
            p = put(putNumber(put(p, "><v>"), std::get<double>(cell.value)), "</v></c>");
            break;
          case Kept::Boolean:
            p = put(p, " t=\"b\"><v>");
            *p++ = std::get<bool>(cell.value) ? '1' : '0';
            p = put(p, "</v></c>");
            break;
          case Kept::Blank: p = put(p, "/>"); break;
          case Kept::None: break;
        }
        buf.append(tmp, p);
      }
      if (open) buf += "</row>";
      if (buf.size() >= kChunk) flush();
    }
    buf += "</sheetData>";
  }
  buf.append(library, data + kNoData.size());
  flush();
  return err;
}

void writeCells(Saver& sv, lxw_worksheet* ws, const Sheet& sh);
void writeSheetSettings(Saver& sv, lxw_worksheet* ws, const Sheet& sh);

void writeSheet(Saver& sv, lxw_worksheet* ws, const Sheet& sh) {
  // Columns: runs of equal settings in one call.
  const int ncols = sh.columnCount();
  for (int c = 1; c <= ncols;) {
    const Sheet::Column* col = sh.columnAt(c);
    int last = c;
    auto same = [&](const Sheet::Column* o) {
      return o && o->width == col->width && o->hidden == col->hidden && o->fmt == col->fmt;
    };
    while (last + 1 <= ncols && same(sh.columnAt(last + 1))) ++last;
    if (col->width || col->hidden || col->fmt) {
      lxw_row_col_options opt{};
      opt.hidden = col->hidden ? 1 : 0;
      worksheet_set_column_opt(ws, c - 1, last - 1, col->width.value_or(kDefaultColumnWidth),
                               col->fmt ? sv.format(*col->fmt) : nullptr, &opt);
    }
    c = last + 1;
  }

  if (streamable(sh)) {
    auto st = std::make_unique<StreamedSheet>();
    st->sheet = &sh;
    st->part = "xl/worksheets/sheet" + std::to_string(sv.worksheets) + ".xml";
    registerStreamed(sv, sh, *st);
    sv.streamed.push_back(std::move(st));
  } else {
    writeCells(sv, ws, sh);
  }
  writeSheetSettings(sv, ws, sh);
}

void writeCells(Saver& sv, lxw_worksheet* ws, const Sheet& sh) {
  // Merges first: the cells written below take the place of the blanks
  // the library puts into a merged area. The top left cell gets the outer
  // lines of the whole area, as some readers draw a merged cell from it.
  const auto& merges = sh.merges();
  std::unordered_map<std::uint64_t, lxw_format*> mergeTopLeft;
  auto key = [](int r, int c) { return (std::uint64_t(r) << 20) | std::uint64_t(c); };
  std::map<std::tuple<const Format*, const Format*, const Format*>, lxw_format*> built;
  for (const Rect& m : merges) {
    const Format& tl = sh.format(m.row1, m.col1);
    const Format& right = sh.format(m.row1, m.col2);
    const Format& bottom = sh.format(m.row2, m.col1);
    lxw_format*& f = built[std::make_tuple(&tl, &right, &bottom)];
    if (!f) {
      Format x = tl;
      if (x.right.isNone()) x.right = right.right;
      if (x.bottom.isNone()) x.bottom = bottom.bottom;
      f = x == Format{} ? nullptr : sv.build(x);
    }
    mergeTopLeft.emplace(key(m.row1, m.col1), f);
    worksheet_merge_range(ws, m.row1 - 1, m.col1 - 1, m.row2 - 1, m.col2 - 1, "", f);
  }

  const int nrows = sh.rowCount();
  for (int r = 1; r <= nrows; ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    const double height = sh.rowHeight(r);
    if (row->hidden || row->fmt || std::fabs(height - kDefaultRowHeight) > 1e-9) {
      lxw_row_col_options opt{};
      opt.hidden = row->hidden ? 1 : 0;
      worksheet_set_row_opt(ws, r - 1, height, row->fmt ? sv.format(*row->fmt) : nullptr, &opt);
    }
    const int n = static_cast<int>(row->cells.size());
    for (int c = 1; c <= n; ++c) {
      const Sheet::Cell& cell = row->cells[c - 1];
      if (cell.fmt == 0xFFFFFFFFu) continue;
      const std::uint32_t fid = cell.fmt;
      lxw_format* fmt = sv.format(fid);
      if (!merges.empty()) {
        auto it = mergeTopLeft.find(key(r, c));
        if (it != mergeTopLeft.end()) fmt = it->second;
      }
      const lxw_row_t lr = r - 1;
      const lxw_col_t lc = c - 1;
      if (const QString* s = std::get_if<QString>(&cell.value)) {
        if (cell.formula) {
          // The result goes in with the formula: readers that do not
          // recompute on opening show it instead of 0.
          if (auto v = evaluateFormula(sh, *s))
            worksheet_write_formula_num(ws, lr, lc, utf8Text(*s).constData(), fmt, *v);
          else
            worksheet_write_formula(ws, lr, lc, utf8Text(*s).constData(), fmt);
        } else if (s->isEmpty()) {
          if (fmt) worksheet_write_blank(ws, lr, lc, fmt);
        } else if (cell.runs) {
          writeRich(sv, ws, lr, lc, *s, *cell.runs, sv.book.format(fid), fmt);
        } else {
          worksheet_write_string(ws, lr, lc, utf8Text(*s).constData(), fmt);
        }
      } else if (const double* d = std::get_if<double>(&cell.value)) {
        worksheet_write_number(ws, lr, lc, *d, fmt);
      } else if (const bool* b = std::get_if<bool>(&cell.value)) {
        worksheet_write_boolean(ws, lr, lc, *b ? 1 : 0, fmt);
      } else if (fmt) {
        worksheet_write_blank(ws, lr, lc, fmt);
      }
    }
  }

}

void writeSheetSettings(Saver& sv, lxw_worksheet* ws, const Sheet& sh) {
  if (auto fz = sh.frozenAt(); fz && (fz->first > 1 || fz->second > 1))
    worksheet_freeze_panes(ws, fz->first - 1, fz->second - 1);
  if (auto sel = sh.selection())
    worksheet_set_selection(ws, sel->row1 - 1, sel->col1 - 1, sel->row2 - 1, sel->col2 - 1);
  if (auto f = sh.autoFilter())
    worksheet_autofilter(ws, f->row1 - 1, f->col1 - 1, f->row2 - 1, f->col2 - 1);
  if (!sh.showGridlines) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
  if (sh.viewZoom != 100)
    worksheet_set_zoom(ws, static_cast<uint16_t>(std::clamp(sh.viewZoom, 10, 400)));

  const PageSetup& p = sh.pageSetup();
  if (p.orientation == Orientation::Landscape)
    worksheet_set_landscape(ws);
  else
    worksheet_set_portrait(ws);
  worksheet_set_paper(ws, static_cast<uint8_t>(std::clamp(p.paperSize, 0, 255)));
  worksheet_set_margins(ws, p.leftMargin / 72.0, p.rightMargin / 72.0, p.topMargin / 72.0,
                        p.bottomMargin / 72.0);
  const QByteArray header =
      savefile::storableText(headerText(p.leftHeader, p.centerHeader, p.rightHeader), 255).toUtf8();
  const QByteArray footer =
      savefile::storableText(headerText(p.leftFooter, p.centerFooter, p.rightFooter), 255).toUtf8();
  lxw_header_footer_options hopt{};
  hopt.margin = p.headerMargin / 72.0;
  if (!header.isEmpty() || p.headerMargin != 21.6)
    worksheet_set_header_opt(ws, header.constData(), &hopt);
  lxw_header_footer_options fopt{};
  fopt.margin = p.footerMargin / 72.0;
  if (!footer.isEmpty() || p.footerMargin != 21.6)
    worksheet_set_footer_opt(ws, footer.constData(), &fopt);
  if (p.fitWide || p.fitTall)
    worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::max(0, p.fitWide.value_or(0))),
                           static_cast<uint16_t>(std::max(0, p.fitTall.value_or(0))));
  else if (p.zoom != 100)
    worksheet_set_print_scale(ws, static_cast<uint16_t>(std::clamp(p.zoom, 10, 400)));
  if (p.centerHorizontally) worksheet_center_horizontally(ws);
  if (p.centerVertically) worksheet_center_vertically(ws);
  if (p.printGridlines)
    worksheet_gridlines(ws, sh.showGridlines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_PRINT_GRIDLINES);
  if (p.printHeadings) worksheet_print_row_col_headers(ws);
  if (p.titleRowFirst > 0)
    worksheet_repeat_rows(ws, p.titleRowFirst - 1, std::max(p.titleRowFirst, p.titleRowLast) - 1);
  if (p.titleColFirst > 0)
    worksheet_repeat_columns(ws, lxw_col_t(p.titleColFirst - 1),
                             lxw_col_t(std::max(p.titleColFirst, p.titleColLast) - 1));
  if (!p.pageBreaks.empty()) {
    // Zero ends the list; a break at row r lies between rows r and r + 1.
    std::vector<lxw_row_t> breaks;
    for (int r : p.pageBreaks)
      if (r > 1 && breaks.size() < 1023) breaks.push_back(lxw_row_t(r - 1));
    breaks.push_back(0);
    if (breaks.size() > 1) worksheet_set_h_pagebreaks(ws, breaks.data());
  }
  if (!p.columnBreaks.empty()) {
    std::vector<lxw_col_t> breaks;
    for (int c : p.columnBreaks)
      if (c > 1 && c <= kMaxColumns && breaks.size() < 1023) breaks.push_back(lxw_col_t(c - 1));
    breaks.push_back(0);
    if (breaks.size() > 1) worksheet_set_v_pagebreaks(ws, breaks.data());
  }

  for (const Picture& pic : sh.pictures()) {
    lxw_image_options opt{};
    opt.x_offset = static_cast<int32_t>(std::lround(pic.offsetX * 96.0 / 72.0));
    opt.y_offset = static_cast<int32_t>(std::lround(pic.offsetY * 96.0 / 72.0));
    // PNG keeps its resolution in dots per metre: 3780 is 96.012 dpi.
    const double dpiFix = pic.png ? 3780 * 0.0254 / 96.0 : 1.0;
    opt.x_scale = pic.scaleX * dpiFix;
    opt.y_scale = pic.scaleY * dpiFix;
    QByteArray desc = savefile::storableText(pic.description).toUtf8();
    if (!desc.isEmpty()) opt.description = desc.data();
    worksheet_insert_image_buffer_opt(ws, pic.row - 1, pic.col - 1,
                                      reinterpret_cast<const unsigned char*>(pic.bytes.constData()),
                                      static_cast<size_t>(pic.bytes.size()), &opt);
  }
}

// The save running on this thread: its deflate level (0: the library's
// own) and its streamed sheets, and the streamed part the library is
// writing now.
thread_local int tDeflateLevel = 0;
thread_local Saver* tSaver = nullptr;
thread_local const StreamedSheet* tCapturing = nullptr;
thread_local std::string tCaptured;
// The streamed part is deflated here, at this level.
thread_local bool tOwnDeflate = false;
thread_local int tOwnLevel = 0;

struct SaveScope {
  SaveScope(Saver& sv, int level) {
    tDeflateLevel = std::clamp(level, 0, 9);
    tSaver = &sv;
  }
  ~SaveScope() {
    tDeflateLevel = 0;
    tSaver = nullptr;
    tCapturing = nullptr;
    tOwnDeflate = false;
    tCaptured.clear();
    tCaptured.shrink_to_fit();
  }
  SaveScope(const SaveScope&) = delete;
  SaveScope& operator=(const SaveScope&) = delete;
};

template <typename F>
F nextDefinition(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace xlsxstream {
std::size_t& minCells() { return gMinStreamedCells; }
int lastStreamed() { return tLastStreamed; }
}  // namespace xlsxstream

}  // namespace office

// libxlsxwriter writes every part of the file through these three functions
// of its zip library. The definitions here come first in the lookup: they
// change the deflate level when the workbook asks for one, complete the
// parts of streamed sheets, and hand over to the zip library's own ones.
extern "C" int zipOpenNewFileInZip4_64(
    void* file, const char* filename, const void* zipfi, const void* extrafieldLocal,
    unsigned sizeExtrafieldLocal, const void* extrafieldGlobal, unsigned sizeExtrafieldGlobal,
    const char* comment, int method, int level, int raw, int windowBits, int memLevel,
    int strategy, const char* password, unsigned long crcForCrypto, unsigned long versionMadeBy,
    unsigned long flagBase, int zip64) {
  using Open = int (*)(void*, const char*, const void*, const void*, unsigned, const void*,
                       unsigned, const char*, int, int, int, int, int, int, const char*,
                       unsigned long, unsigned long, unsigned long, int);
  static const Open next = office::nextDefinition<Open>("zipOpenNewFileInZip4_64");
  if (!next) return -104;  // the zip library's internal error
  // 8: deflated (parts stored as they are stay so).
  if (office::tDeflateLevel > 0 && method == 8) level = office::tDeflateLevel;
  const office::StreamedSheet* streamed = nullptr;
  if (office::tSaver && filename && raw == 0)
    for (const auto& st : office::tSaver->streamed)
      if (st->part == filename) streamed = st.get();
  // A streamed part comes deflated from its own threads.
  const bool ownDeflate = streamed && method == 8;
  const int rc = next(file, filename, zipfi, extrafieldLocal, sizeExtrafieldLocal,
                      extrafieldGlobal, sizeExtrafieldGlobal, comment, method, level,
                      ownDeflate ? 1 : raw, windowBits, memLevel, strategy, password,
                      crcForCrypto, versionMadeBy, flagBase, zip64);
  office::tCapturing = rc == 0 ? streamed : nullptr;
  office::tOwnDeflate = rc == 0 && ownDeflate;
  office::tOwnLevel = level;
  office::tCaptured.clear();
  return rc;
}

extern "C" int zipWriteInFileInZip(void* file, const void* buf, unsigned len) {
  static const office::ZipWrite next =
      office::nextDefinition<office::ZipWrite>("zipWriteInFileInZip");
  if (office::tCapturing) {
    office::tCaptured.append(static_cast<const char*>(buf), len);
    return 0;
  }
  return next ? next(file, buf, len) : -104;
}

extern "C" int zipCloseFileInZip(void* file) {
  using Close = int (*)(void*);
  using CloseRaw = int (*)(void*, unsigned long long, unsigned long);
  static const Close next = office::nextDefinition<Close>("zipCloseFileInZip");
  static const CloseRaw closeRaw = office::nextDefinition<CloseRaw>("zipCloseFileInZipRaw64");
  static const office::ZipWrite write =
      office::nextDefinition<office::ZipWrite>("zipWriteInFileInZip");
  if (!next || !write || !closeRaw) return -104;
  const office::StreamedSheet* st = office::tCapturing;
  if (!st) return next(file);
  office::tCapturing = nullptr;
  const bool own = office::tOwnDeflate;
  office::tOwnDeflate = false;
  ++office::tLastStreamed;
  int err;
  if (own) {
    office::ParallelDeflate sink(file, write, office::tOwnLevel);
    err = office::writeStreamedPart(*office::tSaver, *st, office::tCaptured, sink);
    if (err == 0) err = sink.finish();
    office::tCaptured.clear();
    const int closed = closeRaw(file, sink.size(), sink.crc());
    return err != 0 ? err : closed;
  }
  office::PlainSink sink{file, write};
  err = office::writeStreamedPart(*office::tSaver, *st, office::tCaptured, sink);
  office::tCaptured.clear();
  const int closed = next(file);
  return err != 0 ? err : closed;
}

namespace office {

SaveResult Workbook::save(const QString& path, int onlySheet) const {
  SaveResult res = savefile::checkTarget(path);
  if (!res) return res;
  const QFileInfo fi(path);
  const QString tmp = savefile::tempBeside(fi, QStringLiteral(".xlsx"));
  const QByteArray tmpName = QFile::encodeName(tmp);
  lxw_workbook_options opts{};
  Saver sv(*this);
  const SaveScope scope(sv, deflateLevel_);
  tLastStreamed = 0;
  sv.wb = workbook_new_opt(tmpName.constData(), &opts);
  if (!sv.wb) {
    res.status = SaveResult::Failed;
    res.detail = QStringLiteral("Не удалось создать книгу");
    return res;
  }
  for (int i = 1; i <= sheetCount(); ++i) {
    if (onlySheet && i != onlySheet) continue;
    const Sheet& sh = sheet(i);
    const QByteArray name = sh.name().toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(sv.wb, name.constData());
    if (!ws) ws = workbook_add_worksheet(sv.wb, nullptr);  // cannot happen with cleaned names
    if (!ws) continue;
    ++sv.worksheets;
    if (i == activeIndex() || onlySheet) worksheet_activate(ws);
    writeSheet(sv, ws, sh);
  }
  if (sv.failed) {
    workbook_close(sv.wb);
    QFile::remove(tmp);
    res.status = SaveResult::Failed;
    res.detail = QStringLiteral("Недостаточно памяти для записи книги");
    return res;
  }
  // The library says only which step failed; the system's error says why.
  errno = 0;
  const lxw_error err = workbook_close(sv.wb);
  const int sysErr = errno;
  return savefile::finishSave(err == LXW_NO_ERROR, sysErr, QString::fromUtf8(lxw_strerror(err)),
                              tmp, fi);
}

}  // namespace office
