// Saving the spreadsheet model as .xlsx. libxlsxwriter writes the
// workbook; large plain sheets and the shared strings they use are written
// here and put into the library's container with libzip. Only this file
// sees the library.
#include <locale.h>
#include <xlsxwriter.h>
#include <zip.h>
#include <zlib.h>

#include <QDebug>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "office/formulaeval.h"
#include "office/savefile.h"
#include "office/workbook.h"
#include "office/xlsxsave_p.h"

namespace office {
namespace {

constexpr int kMaxCellText = 32767;

// A large sheet of plain values (no formulas, rich text or merges), or a
// plain one holding a number the library would print with too few digits,
// is not handed to the library cell by cell: the library writes the sheet
// without its cells, and its part is then replaced by one with the rows
// written from the model (texts in shared strings of our own, styles by the
// library's indexes, numbers in their shortest form that reads back, rows'
// heights, formats and hiding as the library writes them).
struct StreamedSheet {
  // A row with a height, format or hiding of its own.
  struct RowLook {
    int row;
    int style;      // the library's index of the row's format, 0 for none
    double height;  // kDefaultRowHeight when not its own
    bool hidden;
  };
  const Sheet* sheet = nullptr;
  lxw_worksheet* ws = nullptr;
  std::string part;  // the zip member, "xl/worksheets/sheetN.xml"
  // Our shared string of each text cell in row order; kNoString where the
  // text lost every character the file cannot hold.
  std::vector<std::uint32_t> strings;
  static constexpr std::uint32_t kNoString = 0xFFFFFFFFu;
  // Rows and columns holding cells (from 1); the rows' "spans" per block
  // of 16 rows, as the library writes them.
  int rowMin = INT_MAX, rowMax = 0, colMin = INT_MAX, colMax = 0;
  std::vector<std::pair<int, int>> spans;
  std::vector<RowLook> looks;  // in row order
  std::size_t cells = 0;       // what the part must hold
};

// The shared strings of the streamed sheets (and the texts the library
// refuses as too long once escaped or with their runs), each text once, in
// UTF-8 as the file holds it; in the file they follow the library's own.
struct OwnStrings {
  // Begins a partly formatted text, whose runs follow in XML: no text
  // begins with it as the file holds it (control characters are escaped).
  static constexpr char kRuns = '\x01';
  std::unordered_map<std::string, std::uint32_t> index;
  std::vector<const std::string*> texts;  // by index
  std::uint64_t uses = 0;
  std::uint32_t add(std::string&& text) {
    ++uses;
    const auto [it, added] = index.try_emplace(std::move(text), std::uint32_t(texts.size()));
    if (added) texts.push_back(&it->first);
    return it->second;
  }
};

// A number of a sheet the library writes whose "%.16G" text reads back as
// another double (or none): the part gets its shortest form instead. Or a
// text cell there whose text is one of our own shared strings.
struct NumberFix {
  int row, col;
  std::string text;
  // Or a text cell: the index of its text among our own shared strings.
  std::uint32_t ownString = 0xFFFFFFFFu;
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

// The text of a number that reads back as the same double: the shortest,
// with the exponent as the library writes it ("1E+16"); "-0.0", as readers
// that take "-0" for a whole number lose its sign.
char* putNumber(char* p, double v) {
  if (v == 0 && std::signbit(v)) {
    std::memcpy(p, "-0.0", 4);
    return p + 4;
  }
  char* end = std::to_chars(p, p + 40, v).ptr;
  for (char* q = p; q < end; ++q)
    if (*q == 'e') *q = 'E';
  return end;
}

std::string numberText(double v) {
  char buf[48];
  return std::string(buf, putNumber(buf, v));
}

// Whether the library's "%.16G" (to_chars with a precision follows printf)
// reads back as `v`. Whole numbers below 1e15 always do.
bool libraryFormReadsBack(double v) {
  if (v == 0) return !std::signbit(v);
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) return true;
  char buf[48];
  const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16).ptr;
  double back = std::nan("");
  const auto r = std::from_chars(buf, end, back);
  return r.ec == std::errc() && back == v;
}

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether s[i] goes into the file as an escape "_xHHHH_": a carriage
// return, which XML readers would make a line feed, and every character
// XML cannot hold (a control character, U+FFFE, U+FFFF, half a pair);
// `units` is how many s[i] takes, with its pair.
bool writtenAsEscape(QStringView s, qsizetype i, int* units = nullptr) {
  const bool kept = savefile::storable(s, i, units);
  return s[i] == u'\r' || !kept;
}

// Whether s[i] begins "_xHHHH_", which readers take for the character
// HHHH. Every escape the file holds begins with "_", so a character
// written as one closes it too.
bool beginsEscape(QStringView s, qsizetype i) {
  if (i + 6 >= s.size() || s[i] != u'_' || s[i + 1] != u'x') return false;
  for (qsizetype k = i + 2; k < i + 6; ++k)
    if (!isHexDigit(s[k])) return false;
  return s[i + 6] == u'_' || writtenAsEscape(s, i + 6);
}

// The characters [start, end) of a text as the file holds them: an
// underscore that begins "_xHHHH_" is written "_x005F_" (the format's
// escape of "_"), so that readers give back the text as typed instead of
// the character HHHH; a carriage return "_x000D_" (the library does so in
// plain texts, not in runs) and a character XML cannot hold "_xHHHH_",
// which readers give back as that character. Escapes are placed by the
// whole text, as a run may begin inside one.
QString filePiece(QStringView text, qsizetype start, qsizetype end) {
  QString out;
  out.reserve(end - start);
  for (qsizetype i = start; i < end;) {
    int units = 1;
    if (beginsEscape(text, i))
      out += QLatin1String("_x005F_");
    else if (writtenAsEscape(text, i, &units))
      out += QStringLiteral("_x%1_").arg(
          QString::number(text[i].unicode(), 16).rightJustified(4, u'0').toUpper());
    else
      out += text.mid(i, units);
    i += units;
  }
  return out;
}

QString fileText(QString s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    if (u < 0x20 || u == u'_' || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE)
      return filePiece(s, 0, s.size());
  }
  return s;
}

// Characters as the library counts them (code points): it refuses a text
// of more than a cell holds even when only its escapes make it so.
qsizetype codePoints(QStringView s) {
  qsizetype n = 0;
  for (const QChar ch : s)
    if (!ch.isLowSurrogate()) ++n;
  return n;
}

// A partly formatted text as a shared string holds it: the runs, each
// with its font and its text, written by the library's own writers of
// them.
std::string richRuns(const std::vector<lxw_rich_string_tuple*>& runs) {
  char* bytes = nullptr;
  std::size_t size = 0;
  FILE* mem = open_memstream(&bytes, &size);
  lxw_styles* styles = mem ? lxw_styles_new() : nullptr;
  bool ok = styles != nullptr;
  if (styles) {
    styles->file = mem;
    for (lxw_rich_string_tuple* run : runs) {
      if (!run) break;
      std::fputs("<r>", mem);
      lxw_styles_write_rich_font(styles, run->format);
      lxw_styles_write_string_fragment(styles, run->string);
      std::fputs("</r>", mem);
    }
    lxw_styles_free(styles);
  }
  if (mem && std::fclose(mem) != 0) ok = false;
  const std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
  if (!ok) throw std::bad_alloc();
  std::string out(1, OwnStrings::kRuns);
  out.append(bytes, size);
  return out;
}

const QString kTooLong = QStringLiteral("текст длиннее 32767 знаков, столько ячейка не вмещает");
const QString kNotFinite =
    QStringLiteral("бесконечное или неопределённое число не может быть записано в книгу");

struct Saver {
  lxw_workbook* wb = nullptr;
  const Workbook& book;
  std::unordered_map<std::uint32_t, lxw_format*> formats;  // by model format id
  std::map<std::tuple<QString, double, bool, bool, int, bool, Rgb>, lxw_format*> fonts;
  std::vector<std::unique_ptr<StreamedSheet>> streamed;
  // The library's style index of each model format the streamed sheets use,
  // taken before the library is closed (it writes only the formats that
  // have one).
  std::unordered_map<std::uint32_t, int> styles;
  OwnStrings strings;
  std::map<std::string, std::vector<NumberFix>> fixes;  // by part
  int worksheets = 0;      // added so far: the library names their parts by number
  int libraryStrings = 0;  // texts handed to the library
  bool forcedString = false;
  QString failure;  // why the save cannot go on, for the user

  explicit Saver(const Workbook& b) : book(b) {}

  bool failed() const { return !failure.isEmpty(); }
  // The first cell that cannot go into the file ends the save.
  void fail(const Sheet& sh, int r, int c, const QString& why) {
    if (failure.isEmpty())
      failure = QStringLiteral("Лист «%1», ячейка %2: %3").arg(sh.name(), cellName(r, c), why);
  }
  void check(const Sheet& sh, int r, int c, lxw_error err) {
    if (err != LXW_NO_ERROR)
      fail(sh, r, c,
           QStringLiteral("ячейка не записана (%1)").arg(QString::fromUtf8(lxw_strerror(err))));
  }
  // A cell's text as the file holds it (see filePiece); nothing when the
  // text, as the user has it, is more than a cell holds.
  std::optional<QString> cellText(const Sheet& sh, int r, int c, const QString& s) {
    if (s.size() > kMaxCellText) {
      fail(sh, r, c, kTooLong);
      return std::nullopt;
    }
    return fileText(s);
  }
  // A text the library refuses as too long, though a cell holds it, goes
  // into our own shared strings: the cell gets a stand-in, and its index is
  // set to ours once the library has written the part.
  lxw_error ownString(lxw_worksheet* ws, int r, int c, std::string&& text, lxw_format* fmt,
                      std::vector<NumberFix>& fixes) {
    fixes.push_back({r, c, std::string(), strings.add(std::move(text))});
    return worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), "-", fmt);
  }
  // A text as the file holds it into a cell of the library's sheet.
  lxw_error writeText(lxw_worksheet* ws, int r, int c, const QString& text, lxw_format* fmt,
                      std::vector<NumberFix>& fixes) {
    const QByteArray utf8 = text.toUtf8();
    if (codePoints(text) > kMaxCellText)  // its escapes make it longer
      return ownString(ws, r, c, std::string(utf8.constData(), std::size_t(utf8.size())), fmt,
                       fixes);
    return worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), utf8.constData(), fmt);
  }
  bool finite(const Sheet& sh, int r, int c, double v) {
    if (std::isfinite(v)) return true;
    fail(sh, r, c, kNotFinite);
    return false;
  }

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

void writeRich(Saver& sv, lxw_worksheet* ws, const Sheet& sh, int r, int c, const QString& text,
               const std::vector<TextRun>& runs, const Format& cellFormat, lxw_format* cellFmt,
               std::vector<NumberFix>& fixes) {
  const int n = static_cast<int>(text.size());
  if (n > kMaxCellText) return sv.fail(sh, r, c, kTooLong);
  // Font of every character: the cell's, changed by the runs in order.
  std::vector<int> owner(n, -1);
  std::vector<Font> fonts{cellFormat.font};
  for (const TextRun& run : runs) {
    for (int i = std::max(0, run.start); i < std::min(n, run.start + run.length); ++i) {
      Font f = fonts[owner[i] + 1];
      run.font.applyTo(f);
      auto found = std::find(fonts.begin(), fonts.end(), f);
      owner[i] = static_cast<int>(found - fonts.begin()) - 1;
      if (found == fonts.end()) fonts.push_back(f);
    }
  }
  // A pair is one character, in the font of its first half.
  for (int i = 1; i < n; ++i)
    if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) owner[i] = owner[i - 1];
  ++sv.libraryStrings;
  std::vector<std::pair<int, int>> pieces;  // (start, font index)
  for (int i = 0; i < n; ++i)
    if (i == 0 || owner[i] != owner[i - 1]) pieces.emplace_back(i, owner[i] + 1);
  if (pieces.size() <= 1) {
    Format one = cellFormat;
    one.font = fonts[pieces.empty() ? 0 : pieces[0].second];
    return sv.check(sh, r, c, sv.writeText(ws, r, c, filePiece(text, 0, n), sv.build(one), fixes));
  }
  std::vector<QByteArray> strings;
  std::vector<lxw_rich_string_tuple> tuples(pieces.size());
  std::vector<lxw_rich_string_tuple*> ptrs;
  strings.reserve(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const int start = pieces[k].first;
    const int end = k + 1 < pieces.size() ? pieces[k + 1].first : n;
    strings.push_back(filePiece(text, start, end).toUtf8());
    tuples[k].format = sv.fontOnly(fonts[pieces[k].second]);
    tuples[k].string = strings.back().data();
    ptrs.push_back(&tuples[k]);
  }
  ptrs.push_back(nullptr);
  lxw_error err =
      worksheet_write_rich_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), ptrs.data(), cellFmt);
  // The library counts the runs' markup and the escapes, a cell only the
  // text: one it refuses goes into our own shared strings, runs and all.
  if (err == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
    err = sv.ownString(ws, r, c, richRuns(ptrs), cellFmt, fixes);
  sv.check(sh, r, c, err);
}

// A header or footer as the file holds it, from the three sections in the
// code form. Readers differ on the format's "_xHHHH_" escapes here (the
// office suite prints them as they stand, others decode them), so a text
// that reads like one is broken by a code that changes nothing ("&B&B",
// bold on and off again) instead of being escaped. The library refuses
// every text holding "&G" or "&[Picture]", even a literal "&&G": the model
// has no header pictures, so the code goes and the literal is broken the
// same way. A lone "&" ending a section would take the next section's code.
// What passes the 255 characters the file holds is cut at a whole code or
// character.
QString headerText(const QString& l, const QString& c, const QString& r) {
  constexpr qsizetype kMax = 255;  // characters, as the library counts them
  const QString kNothing = QStringLiteral("&B&B");
  QString out;
  qsizetype chars = 0;
  bool full = false;
  // Appends one piece that must stay whole.
  auto piece = [&](const QString& p) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < p.size(); ++i)
      if (!p[i].isLowSurrogate()) ++n;
    if (full || chars + n > kMax) {
      full = true;
      return;
    }
    out += p;
    chars += n;
  };
  auto section = [&](QLatin1String code, const QString& raw) {
    const QString text = savefile::storableText(raw);
    if (text.isEmpty()) return;
    piece(code);
    for (qsizetype i = 0; i < text.size() && !full;) {
      const QChar ch = text[i];
      if (ch != u'&') {
        const int units = ch.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QString p = text.mid(i, units);
        if (beginsEscape(text, i)) p += kNothing;
        piece(p);
        i += units;
        continue;
      }
      if (i + 1 == text.size()) break;
      const QChar next = text[i + 1];
      if (next == u'&') {
        const bool breaks = i + 2 < text.size() && (text[i + 2] == u'G' || text[i + 2] == u'[');
        piece(breaks ? QStringLiteral("&&") + kNothing : QStringLiteral("&&"));
        i += 2;
      } else if (next == u'G') {
        i += 2;
      } else if (QStringView(text).mid(i + 1).startsWith(QLatin1String("[Picture]"))) {
        i += 10;
      } else if (next == u'"') {
        // A font: to its closing quote.
        const qsizetype end = text.indexOf(u'"', i + 2);
        if (end < 0) break;
        piece(text.mid(i, end + 1 - i));
        i = end + 1;
      } else {
        piece(text.mid(i, 2));
        i += 2;
      }
    }
  };
  section(QLatin1String("&L"), l);
  section(QLatin1String("&C"), c);
  section(QLatin1String("&R"), r);
  return out;
}

std::size_t gMinStreamedCells = 50000;
thread_local int tLastStreamed = 0;

// Whether the sheet goes through our own writer: plain, and large or
// holding a number whose "%.16G" would have to be mended in the library's
// part (which costs an inflate and a deflate of the whole part).
bool streamable(const Sheet& sh, std::size_t minCells) {
  if (!sh.merges().empty()) return false;
  std::size_t cells = 0;
  bool shortNumber = false;
  for (int r = 1; r <= sh.rowCount(); ++r) {
    for (const Sheet::Cell& cell : sh.rowAt(r)->cells) {
      if (cell.formula || cell.runs) return false;
      if (!shortNumber && cells < minCells)
        if (const double* d = std::get_if<double>(&cell.value))
          shortNumber = std::isfinite(*d) && !libraryFormReadsBack(*d);
      ++cells;
    }
  }
  return cells >= minCells || shortNumber;
}

// What the file keeps of a model cell.
enum class Kept { None, Blank, String, Number, Boolean };

Kept keptOf(const Sheet::Cell& cell, bool storedTextEmpty) {
  if (const QString* s = std::get_if<QString>(&cell.value)) {
    if (!s->isEmpty() && !storedTextEmpty) return Kept::String;
  } else if (std::holds_alternative<double>(cell.value)) {
    return Kept::Number;
  } else if (std::holds_alternative<bool>(cell.value)) {
    return Kept::Boolean;
  }
  return cell.fmt != 0 ? Kept::Blank : Kept::None;
}

// The sheet's texts go into our shared strings, its formats get the
// library's style indexes, and what the part will hold is counted; a cell
// the file cannot hold ends the save.
void registerStreamed(Saver& sv, const Sheet& sh, StreamedSheet& out) {
  auto style = [&](std::uint32_t fmt) {
    if (fmt == 0) return 0;
    auto it = sv.styles.find(fmt);
    if (it == sv.styles.end())
      it = sv.styles.emplace(fmt, lxw_format_get_xf_index(sv.format(fmt))).first;
    return it->second;
  };
  for (int r = 1; r <= sh.rowCount(); ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    // As the library takes a row's settings: a height of 0 hides the row.
    const double height = sh.rowHeight(r);
    if (row->hidden || row->fmt || std::fabs(height - kDefaultRowHeight) > 1e-9) {
      const bool zero = height == 0;
      out.looks.push_back({r, row->fmt ? style(*row->fmt) : 0, zero ? kDefaultRowHeight : height,
                           row->hidden || zero});
      // The library counts such a row from column A in the dimension.
      out.rowMin = std::min(out.rowMin, r);
      out.rowMax = std::max(out.rowMax, r);
      out.colMin = 1;
    }
    const int n = static_cast<int>(row->cells.size());
    for (int c = 1; c <= n; ++c) {
      const Sheet::Cell& cell = row->cells[c - 1];
      if (cell.fmt == 0xFFFFFFFFu) continue;
      style(cell.fmt);
      bool emptied = false;
      if (const QString* s = std::get_if<QString>(&cell.value); s && !s->isEmpty()) {
        const std::optional<QString> text = sv.cellText(sh, r, c, *s);
        if (!text) return;
        emptied = text->isEmpty();
        QByteArray utf8 = text->toUtf8();
        out.strings.push_back(
            emptied ? StreamedSheet::kNoString
                    : sv.strings.add(std::string(utf8.constData(), std::size_t(utf8.size()))));
      } else if (const double* d = std::get_if<double>(&cell.value);
                 d && !sv.finite(sh, r, c, *d)) {
        return;
      }
      if (keptOf(cell, emptied) == Kept::None) continue;
      ++out.cells;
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

// A part deflated for the zip: the raw stream in pieces, the check sum
// and the size of what it holds.
struct Deflated {
  std::vector<std::string> pieces;
  std::uint64_t size = 0, compressed = 0;
  unsigned long crc = 0;
  int level = 0;
};

// Deflates a part in pieces of about a megabyte on several threads and
// keeps the raw stream in order. Each piece is primed with
// the 32 kB before it (as good as one stream for the size) and ends on a
// byte with a sync flush, the last one with the stream's end.
class ParallelDeflate {
 public:
  explicit ParallelDeflate(int level)
      : level_(level), threads_(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4)) {}
  ~ParallelDeflate() {
    for (auto& f : running_) f.wait();
  }
  ParallelDeflate(const ParallelDeflate&) = delete;
  ParallelDeflate& operator=(const ParallelDeflate&) = delete;

  bool put(std::string& bytes) {
    if (bytes.empty()) return ok_;
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    size_ += bytes.size();
    if (held_) submit(false);
    held_ = std::move(bytes);
    bytes = std::string();
    bytes.reserve(held_->capacity());
    return ok_;
  }
  // The stream's end: the part, or nothing when zlib failed.
  std::optional<Deflated> finish() {
    if (!held_) held_ = std::string();
    submit(true);
    drain(0);
    if (!ok_) return std::nullopt;
    out_.crc = crc_;
    out_.size = size_;
    out_.level = level_;
    return std::move(out_);
  }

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
    out.shrink_to_fit();  // kept until the zip is written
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
      // No thread to be had: this piece on this one.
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
      if (!ok_) continue;
      if (!out) {
        ok_ = false;
      } else if (!out->empty()) {
        out_.compressed += out->size();
        out_.pieces.push_back(std::move(*out));
      }
    }
  }

  int level_;
  int threads_;
  std::optional<std::string> held_;  // the piece not yet known to be the last
  std::string dict_;                 // the 32 kB before the next piece
  std::deque<std::future<std::optional<std::string>>> running_;
  unsigned long crc_ = crc32(0, nullptr, 0);
  std::uint64_t size_ = 0;
  Deflated out_;
  bool ok_ = true;
};

// The start and the end of the first element `open` ("<dimension ",
// "<sheetData") in a part the library wrote, with whatever it holds.
std::optional<std::pair<std::size_t, std::size_t>> elementIn(const std::string& xml,
                                                             std::string_view open,
                                                             std::string_view close) {
  const std::size_t at = xml.find(open);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t tagEnd = xml.find('>', at);
  if (tagEnd == std::string::npos) return std::nullopt;
  if (xml[tagEnd - 1] == '/') return std::make_pair(at, tagEnd + 1);
  const std::size_t end = xml.find(close, tagEnd);
  if (end == std::string::npos) return std::nullopt;
  return std::make_pair(at, end + close.size());
}

// The part the library wrote for the sheet without its cells, with its
// dimension and its rows; false when the library's part is not of the form
// expected or the cells written are not the sheet's.
template <typename Sink>
bool writeStreamedPart(const Saver& sv, const StreamedSheet& st, const std::string& library,
                       std::uint32_t firstString, Sink& sink) {
  const auto dim = elementIn(library, "<dimension ", "</dimension>");
  const auto data = elementIn(library, "<sheetData", "</sheetData>");
  if (!dim || !data || data->first < dim->second) return false;

  std::string buf;
  constexpr std::size_t kChunk = 1 << 20;
  buf.reserve(kChunk + 4096);
  bool ok = true;
  auto flush = [&] {
    if (!buf.empty() && ok) ok = sink.put(buf);
    buf.clear();
  };
  char tmp[96];
  auto cellRef = [&](char* p, int r, int c) { return putInt(putColumn(p, c), r); };

  buf.append(library, 0, dim->first);
  buf += "<dimension ref=\"";
  if (st.rowMax > 0) {
    const int colMax = std::max(st.colMax, st.colMin);  // rows of their own only: column A
    char* p = cellRef(tmp, st.rowMin, st.colMin);
    if (st.rowMin != st.rowMax || st.colMin != colMax) {
      *p++ = ':';
      p = cellRef(p, st.rowMax, colMax);
    }
    buf.append(tmp, p);
  } else {
    buf += "A1";
  }
  buf += "\"/>";
  buf.append(library, dim->second, data->first - dim->second);
  std::size_t written = 0;
  if (st.rowMax == 0) {
    buf += "<sheetData/>";
  } else {
    buf += "<sheetData>";
    const Sheet& sh = *st.sheet;
    std::size_t nextString = 0;
    auto look = st.looks.begin();
    // The row's element with its settings, in the library's order of them;
    // spans only for a row with cells.
    auto putRow = [&](int r, bool withCells) {
      char row[192];
      char* p = putInt(put(row, "<row r=\""), r);
      *p++ = '"';
      if (withCells) {
        const auto& span = st.spans[std::size_t(r - 1) / 16];
        p = putInt(put(p, " spans=\""), span.first);
        *p++ = ':';
        p = putInt(p, span.second);
        *p++ = '"';
      }
      const bool own = look != st.looks.end() && look->row == r;
      if (own && look->style)
        p = put(putInt(put(p, " s=\""), look->style), "\" customFormat=\"1\"");
      const bool height = own && std::fabs(look->height - kDefaultRowHeight) > 1e-9;
      if (height) p = put(putNumber(put(p, " ht=\""), look->height), "\"");
      if (own && look->hidden) p = put(p, " hidden=\"1\"");
      if (height) p = put(p, " customHeight=\"1\"");
      p = withCells ? put(p, ">") : put(p, "/>");
      buf.append(row, p);
    };
    // From the first row: a text lost whole may stand before the first cell.
    for (int r = 1; r <= st.rowMax && ok; ++r) {
      const Sheet::Row* row = sh.rowAt(r);
      const int n = static_cast<int>(row->cells.size());
      bool open = false;
      for (int c = 1; c <= n; ++c) {
        const Sheet::Cell& cell = row->cells[c - 1];
        if (cell.fmt == 0xFFFFFFFFu) continue;
        std::uint32_t string = StreamedSheet::kNoString;
        if (const QString* s = std::get_if<QString>(&cell.value); s && !s->isEmpty())
          string = st.strings[nextString++];
        const Kept kept = keptOf(cell, std::holds_alternative<QString>(cell.value) &&
                                           string == StreamedSheet::kNoString);
        if (kept == Kept::None) continue;
        if (!open) {
          putRow(r, true);
          open = true;
        }
        char* p = cellRef(put(tmp, "<c r=\""), r, c);
        *p++ = '"';
        if (cell.fmt != 0) {
          const auto style = sv.styles.find(cell.fmt);
          if (style == sv.styles.end()) return false;
          if (style->second) {
            p = putInt(put(p, " s=\""), style->second);
            *p++ = '"';
          }
        }
        switch (kept) {
          case Kept::String:
            p = put(putInt(put(p, " t=\"s\"><v>"), firstString + string), "</v></c>");
            break;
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
        ++written;
      }
      if (open)
        buf += "</row>";
      else if (look != st.looks.end() && look->row == r)
        putRow(r, false);
      if (look != st.looks.end() && look->row == r) ++look;
      if (buf.size() >= kChunk) flush();
    }
    buf += "</sheetData>";
  }
  buf.append(library, data->second);
  flush();
  return ok && written == st.cells;
}

// A text in XML as the library writes it (fileText took the carriage
// returns).
void appendXmlText(std::string& out, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += ch;
    }
  }
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Parses the number after `attr` (` count="`) at or after `from`.
std::optional<std::pair<std::uint64_t, std::size_t>> attrNumber(const std::string& xml,
                                                                std::string_view attr,
                                                                std::size_t from,
                                                                std::size_t before) {
  const std::size_t at = xml.find(attr, from);
  if (at == std::string::npos || at > before) return std::nullopt;
  std::uint64_t v = 0;
  const char* first = xml.data() + at + attr.size();
  const auto r = std::from_chars(first, xml.data() + before, v);
  if (r.ec != std::errc() || *r.ptr != '"') return std::nullopt;
  return std::make_pair(v, std::size_t(r.ptr - xml.data()) + 1);
}

// The library's shared strings with ours after them. `unique` gets how many
// the library holds (our first index). False when its part is not of the
// form expected.
template <typename Sink>
bool writeStrings(const Saver& sv, const std::string& library, std::uint32_t* unique, Sink& sink) {
  const std::size_t open = library.find("<sst ");
  const std::size_t openEnd = open == std::string::npos ? open : library.find('>', open);
  const std::size_t close = library.rfind("</sst>");
  if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) return false;
  const auto count = attrNumber(library, " count=\"", open, openEnd);
  const auto uniqueCount =
      count ? attrNumber(library, " uniqueCount=\"", count->second - 1, openEnd) : std::nullopt;
  if (!count || !uniqueCount || uniqueCount->first > UINT32_MAX / 2) return false;
  *unique = std::uint32_t(uniqueCount->first);
  // The text the library was given only to write its strings holds no cell.
  const std::uint64_t uses = count->first - (sv.forcedString ? 1 : 0) + sv.strings.uses;
  const std::uint64_t all = uniqueCount->first + sv.strings.texts.size();

  std::string buf;
  constexpr std::size_t kChunk = 1 << 20;
  buf.reserve(kChunk + 4096);
  bool ok = true;
  buf.assign(library, 0, library.find(" count=\"", open));
  buf += " count=\"" + std::to_string(uses) + "\" uniqueCount=\"" + std::to_string(all) + '"';
  buf.append(library, uniqueCount->second, close - uniqueCount->second);
  for (const std::string* text : sv.strings.texts) {
    if (!text->empty() && text->front() == OwnStrings::kRuns) {
      buf += "<si>";
      buf.append(*text, 1);
      buf += "</si>";
    } else {
      const bool keepSpace =
          !text->empty() && (isXmlSpace(text->front()) || isXmlSpace(text->back()));
      buf += keepSpace ? "<si><t xml:space=\"preserve\">" : "<si><t>";
      appendXmlText(buf, *text);
      buf += "</t></si>";
    }
    if (buf.size() >= kChunk) {
      if (ok) ok = sink.put(buf);
      buf.clear();
    }
  }
  buf.append(library, close);
  if (ok) ok = sink.put(buf);
  return ok;
}

void writeCells(Saver& sv, lxw_worksheet* ws, const Sheet& sh, std::vector<NumberFix>& fixes);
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

  const std::string part = "xl/worksheets/sheet" + std::to_string(sv.worksheets) + ".xml";
  // A workbook that asks for its own deflate level has every plain sheet
  // written here, where the level is applied.
  if (streamable(sh, sv.book.deflateLevel() > 0 ? 0 : gMinStreamedCells)) {
    auto st = std::make_unique<StreamedSheet>();
    st->sheet = &sh;
    st->ws = ws;
    st->part = part;
    registerStreamed(sv, sh, *st);
    sv.streamed.push_back(std::move(st));
  } else {
    std::vector<NumberFix> fixes;
    writeCells(sv, ws, sh, fixes);
    if (!fixes.empty()) sv.fixes.emplace(part, std::move(fixes));
  }
  writeSheetSettings(sv, ws, sh);
}

void writeCells(Saver& sv, lxw_worksheet* ws, const Sheet& sh, std::vector<NumberFix>& fixes) {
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

  // A number whose "%.16G" reads back as another double gets its own text
  // in the part once the library has written it.
  auto number = [&](int r, int c, double v) {
    if (!libraryFormReadsBack(v)) fixes.push_back({r, c, numberText(v)});
  };
  const int nrows = sh.rowCount();
  for (int r = 1; r <= nrows && !sv.failed(); ++r) {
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
      lxw_error err = LXW_NO_ERROR;
      if (const QString* s = std::get_if<QString>(&cell.value)) {
        if (cell.formula) {
          const QString formula = savefile::storableText(*s);
          if (formula.size() > kMaxCellText) return sv.fail(sh, r, c, kTooLong);
          const QByteArray text = formula.toUtf8();
          // The result goes in with the formula: readers that do not
          // recompute on opening show it instead of 0.
          if (auto v = evaluateFormula(sh, *s)) {
            err = worksheet_write_formula_num(ws, lr, lc, text.constData(), fmt, *v);
            number(r, c, *v);
          } else {
            err = worksheet_write_formula(ws, lr, lc, text.constData(), fmt);
          }
        } else if (s->isEmpty()) {
          if (fmt) err = worksheet_write_blank(ws, lr, lc, fmt);
        } else if (cell.runs) {
          writeRich(sv, ws, sh, r, c, *s, *cell.runs, sv.book.format(fid), fmt, fixes);
        } else {
          const std::optional<QString> text = sv.cellText(sh, r, c, *s);
          if (!text) return;
          ++sv.libraryStrings;
          err = sv.writeText(ws, r, c, *text, fmt, fixes);
        }
      } else if (const double* d = std::get_if<double>(&cell.value)) {
        if (!sv.finite(sh, r, c, *d)) return;
        err = worksheet_write_number(ws, lr, lc, *d, fmt);
        number(r, c, *d);
      } else if (const bool* b = std::get_if<bool>(&cell.value)) {
        err = worksheet_write_boolean(ws, lr, lc, *b ? 1 : 0, fmt);
      } else if (fmt) {
        err = worksheet_write_blank(ws, lr, lc, fmt);
      }
      sv.check(sh, r, c, err);
      if (sv.failed()) return;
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
  const QByteArray header = headerText(p.leftHeader, p.centerHeader, p.rightHeader).toUtf8();
  const QByteArray footer = headerText(p.leftFooter, p.centerFooter, p.rightFooter).toUtf8();
  // After a header it refused, the library frees its text again on the
  // next header or footer: the save stops there.
  auto refused = [&](lxw_error err) {
    if (err == LXW_NO_ERROR) return false;
    if (!sv.failed())
      sv.failure = QStringLiteral("Лист «%1»: колонтитул не записан (%2)")
                       .arg(sh.name(), QString::fromUtf8(lxw_strerror(err)));
    return true;
  };
  lxw_header_footer_options hopt{};
  hopt.margin = p.headerMargin / 72.0;
  if ((!header.isEmpty() || p.headerMargin != 21.6) &&
      refused(worksheet_set_header_opt(ws, header.constData(), &hopt)))
    return;
  lxw_header_footer_options fopt{};
  fopt.margin = p.footerMargin / 72.0;
  if ((!footer.isEmpty() || p.footerMargin != 21.6) &&
      refused(worksheet_set_footer_opt(ws, footer.constData(), &fopt)))
    return;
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

// ---- the container

// The general purpose bits 1-2 of a deflated member, as zip tools set them
// for the level.
zip_uint16_t deflateBits(int level) {
  if (level == 1) return 6;
  if (level == 2) return 4;
  if (level >= 8) return 2;
  return 0;
}

// A part already deflated, handed to libzip as it is (it copies a deflated
// source without compressing it again).
struct PartSource {
  Deflated part;
  std::size_t piece = 0, at = 0;
  zip_error_t error;
};

zip_int64_t partSource(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) noexcept {
  auto* s = static_cast<PartSource*>(ud);
  switch (cmd) {
    case ZIP_SOURCE_OPEN: s->piece = s->at = 0; return 0;
    case ZIP_SOURCE_READ: {
      zip_uint64_t done = 0;
      auto* out = static_cast<char*>(data);
      while (done < len && s->piece < s->part.pieces.size()) {
        const std::string& p = s->part.pieces[s->piece];
        const std::size_t n = std::min<std::size_t>(std::size_t(len - done), p.size() - s->at);
        std::memcpy(out + done, p.data() + s->at, n);
        done += n;
        s->at += n;
        if (s->at == p.size()) {
          ++s->piece;
          s->at = 0;
        }
      }
      return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                  ZIP_STAT_ENCRYPTION_METHOD;
      st->size = s->part.size;
      st->comp_size = s->part.compressed;
      st->comp_method = ZIP_CM_DEFLATE;
      st->crc = zip_uint32_t(s->part.crc);
      st->encryption_method = ZIP_EM_NONE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
      auto* a = static_cast<zip_file_attributes_t*>(data);
      a->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
      a->general_purpose_bit_flags = deflateBits(s->part.level);
      a->general_purpose_bit_mask = 6;
      return sizeof(*a);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                            ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default: zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

struct ZipDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipDiscard>;

bool readMember(zip_t* za, const std::string& name, std::string& out) {
  zip_stat_t st;
  if (zip_stat(za, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  zip_file_t* f = zip_fopen(za, name.c_str(), 0);
  if (!f) return false;
  out.resize(std::size_t(st.size));
  const zip_int64_t n = zip_fread(f, out.data(), st.size);
  zip_fclose(f);
  return n == zip_int64_t(st.size);
}

bool replaceMember(zip_t* za, const std::string& name, Deflated&& part) {
  const zip_int64_t index = zip_name_locate(za, name.c_str(), 0);
  if (index < 0) return false;
  auto* ps = new PartSource{std::move(part), 0, 0, {}};
  zip_error_init(&ps->error);
  zip_source_t* src = zip_source_function(za, partSource, ps);
  if (!src) {
    zip_error_fini(&ps->error);
    delete ps;
    return false;
  }
  if (zip_file_replace(za, zip_uint64_t(index), src, 0) < 0) {
    zip_source_free(src);  // frees ps
    return false;
  }
  return true;
}

int deflateLevelOf(const Workbook& book) {
  return book.deflateLevel() > 0 ? std::min(book.deflateLevel(), 9) : 6;
}

// Writes a part through `write(sink)` into a deflated member replacing the
// library's one.
template <typename Write>
bool replaceWith(zip_t* za, const std::string& name, int level, Write&& write) {
  ParallelDeflate sink(level);
  if (!write(sink)) return false;
  std::optional<Deflated> part = sink.finish();
  return part && replaceMember(za, name, std::move(*part));
}

// Sets the number texts of a part the library wrote; its cells come in
// row and column order.
bool fixNumbers(const std::string& xml, std::vector<NumberFix>& fixes, std::uint32_t firstString,
                std::string& out) {
  std::sort(fixes.begin(), fixes.end(), [](const NumberFix& a, const NumberFix& b) {
    return std::tie(a.row, a.col) < std::tie(b.row, b.col);
  });
  out.clear();
  out.reserve(xml.size() + fixes.size() * 8);
  std::size_t from = 0;
  for (const NumberFix& f : fixes) {
    const std::string cell = "<c r=\"" + cellName(f.row, f.col).toStdString() + '"';
    const std::size_t at = xml.find(cell, from);
    if (at == std::string::npos) return false;
    const std::size_t v = xml.find("<v>", at);
    const std::size_t end = v == std::string::npos ? v : xml.find("</v>", v);
    const std::size_t next = xml.find("<c ", at + 1);
    if (end == std::string::npos || (next != std::string::npos && next < end)) return false;
    out.append(xml, from, v + 3 - from);
    out += f.ownString == 0xFFFFFFFFu ? f.text : std::to_string(firstString + f.ownString);
    from = end;
  }
  out.append(xml, from);
  return true;
}

// Why a container could not be completed: for the user, and the system's
// error number when one is known.
struct ContainerFailure {
  QString detail;
  int sysErr = 0;
};

// Puts the parts written here into the container the library wrote.
std::optional<ContainerFailure> completeContainer(Saver& sv, const QByteArray& file) {
  const QString noFile = QStringLiteral("Не удалось записать книгу");
  int zerr = 0;
  Zip za(zip_open(file.constData(), 0, &zerr));
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, zerr);
    const ContainerFailure f{
        noFile, zip_error_system_type(&ze) == ZIP_ET_SYS ? zip_error_code_system(&ze) : 0};
    zip_error_fini(&ze);
    return f;
  }
  const int level = deflateLevelOf(sv.book);
  std::string library;
  std::uint32_t firstString = 0;
  {
    const std::string strings = "xl/sharedStrings.xml";
    if (!sv.strings.texts.empty()) {
      if (!readMember(za.get(), strings, library) ||
          !replaceWith(za.get(), strings, level, [&](ParallelDeflate& sink) {
            return writeStrings(sv, library, &firstString, sink);
          }))
        return ContainerFailure{noFile};
    }
  }
  for (const auto& st : sv.streamed) {
    const QString noSheet = QStringLiteral("Не удалось записать лист «%1»").arg(st->sheet->name());
    if (!readMember(za.get(), st->part, library) ||
        !replaceWith(za.get(), st->part, level, [&](ParallelDeflate& sink) {
          return writeStreamedPart(sv, *st, library, firstString, sink);
        }))
      return ContainerFailure{noSheet};
  }
  std::string fixed;
  for (auto& [part, fixes] : sv.fixes) {
    if (!readMember(za.get(), part, library) || !fixNumbers(library, fixes, firstString, fixed) ||
        !replaceWith(za.get(), part, level, [&](ParallelDeflate& sink) { return sink.put(fixed); }))
      return ContainerFailure{noFile};
  }
  if (zip_close(za.get()) != 0) {
    zip_error_t* ze = zip_get_error(za.get());
    const ContainerFailure f{
        noFile, zip_error_system_type(ze) == ZIP_ET_SYS ? zip_error_code_system(ze) : 0};
    qWarning().noquote() << "completing the workbook failed:" << zip_error_strerror(ze);
    return f;
  }
  za.release();
  return std::nullopt;
}

// The library prints numbers with printf, which follows the C library's
// locale: under one with a decimal comma the file would hold "12,5". The
// save runs with the "C" numbers on its own thread.
class CNumbers {
 public:
  CNumbers() {
    locale_t base = duplocale(uselocale(locale_t(0)));
    if (base) c_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!c_ && base) freelocale(base);
    if (c_) old_ = uselocale(c_);
  }
  ~CNumbers() {
    if (!c_) return;
    uselocale(old_);
    freelocale(c_);
  }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t c_ = locale_t(0);
  locale_t old_ = locale_t(0);
};

}  // namespace

namespace xlsxstream {
std::size_t& minCells() { return gMinStreamedCells; }
int lastStreamed() { return tLastStreamed; }
}  // namespace xlsxstream

SaveResult Workbook::save(const QString& path, int onlySheet) const {
  SaveResult res = savefile::checkTarget(path);
  if (!res) return res;
  const QFileInfo fi(path);
  const QString tmp = savefile::tempBeside(fi, QStringLiteral(".xlsx"));
  const QByteArray tmpName = QFile::encodeName(tmp);
  auto failed = [&](const QString& detail) {
    QFile::remove(tmp);
    res.status = SaveResult::Failed;
    res.detail = detail;
    return res;
  };
  const CNumbers cNumbers;
  lxw_workbook_options opts{};
  Saver sv(*this);
  tLastStreamed = 0;
  sv.wb = workbook_new_opt(tmpName.constData(), &opts);
  if (!sv.wb) return failed(QStringLiteral("Не удалось создать книгу"));
  try {
    for (int i = 1; i <= sheetCount() && !sv.failed(); ++i) {
      if (onlySheet && i != onlySheet) continue;
      const Sheet& sh = sheet(i);
      const QByteArray name = sh.name().toUtf8();
      lxw_worksheet* ws = workbook_add_worksheet(sv.wb, name.constData());
      if (!ws) ws = workbook_add_worksheet(sv.wb, nullptr);  // cannot happen with cleaned names
      if (!ws) {
        sv.failure = QStringLiteral("Не удалось записать лист «%1»").arg(sh.name());
        break;
      }
      ++sv.worksheets;
      if (i == activeIndex() || onlySheet) worksheet_activate(ws);
      writeSheet(sv, ws, sh);
    }
    // The library writes its shared strings, which ours follow, only when
    // it has a text of its own: it gets one in a cell of a sheet whose part
    // is replaced.
    if (!sv.failed() && sv.libraryStrings == 0 && !sv.strings.texts.empty()) {
      sv.forcedString = true;
      sv.check(*sv.streamed.front()->sheet, 1, 1,
               worksheet_write_string(sv.streamed.front()->ws, 0, 0, "-", nullptr));
    }
  } catch (const std::bad_alloc&) {
    sv.failure = QStringLiteral("Недостаточно памяти для записи книги");
  }
  if (sv.failed()) {
    workbook_close(sv.wb);
    return failed(sv.failure);
  }
  // The library says only which step failed; the system's error says why.
  errno = 0;
  const lxw_error err = workbook_close(sv.wb);
  const int sysErr = errno;
  if (err != LXW_NO_ERROR)
    return savefile::finishSave(false, sysErr, QString::fromUtf8(lxw_strerror(err)), tmp, fi);
  if (!sv.streamed.empty() || !sv.fixes.empty()) {
    std::optional<ContainerFailure> f;
    try {
      f = completeContainer(sv, tmpName);
    } catch (const std::bad_alloc&) {
      f = ContainerFailure{QStringLiteral("Недостаточно памяти для записи книги")};
    }
    if (f && f->sysErr) return savefile::finishSave(false, f->sysErr, f->detail, tmp, fi);
    if (f) return failed(f->detail);
  }
  tLastStreamed = int(sv.streamed.size());
  return savefile::finishSave(true, 0, QString(), tmp, fi);
}

}  // namespace office
