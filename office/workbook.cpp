/*
 * Holds a spreadsheet in memory while it is built and edited. A Range turns its chained calls into
 * a FormatPatch or a value and hands them to its Sheet, which changes the cells. Cells keep only
 * the id of their format: the Workbook interns each distinct Format once, so a change means
 * copying a format, patching the copy and interning it. Rows and columns are stored up to the last
 * one touched, and what lies past them reads as default. Inserting and deleting lines also moves
 * merges, pictures, freeze, filter, selection and title rows. Automatic row heights are worked out
 * on demand, so they follow later changes of text, font and column width.
 */
#include "office/workbook.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "office/textmetrics.h"
#include "platform/numbers.h"

namespace office {

// ======================================================================
// colours

Rgb fromColorLong(qint64 value) {
  // The low byte is red here, the reverse of an Rgb, so the bytes are taken apart and put together
  // again. 0xFF8000 gives red 0, green 128, blue 255. Bits above the 24 of the colour are dropped,
  // which also makes a negative number harmless to the shifts.
  const auto v = static_cast<std::uint32_t>(value & 0xFFFFFF);
  return rgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

Rgb paletteColor(int colorIndex) {
  static constexpr Rgb kPalette[56] = {
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
      0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
      0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
      0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
      0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
      0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
      0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
  // Indexes count from 1, so 3 reads entry 2, red. Whatever lies outside 1..56 comes back as
  // black: a caller for whom such a number means "no colour" has to test it before the call.
  if (colorIndex < 1 || colorIndex > 56) return 0x000000;
  return kPalette[colorIndex - 1];
}

Rgb themeRgb(int themeColor) {
  // The default theme written into every saved workbook, in the order of
  // the theme numbers (background 1, text 1, background 2, text 2,
  // accents 1-6, hyperlink, followed hyperlink).
  static constexpr Rgb kTheme[] = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                   0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};
  if (themeColor < 1 || themeColor > 12) return 0x000000;
  return kTheme[themeColor - 1];
}

namespace {

// Hue, lightness and saturation, the form in which a tint can change lightness alone. l and s run
// from 0 to 1; h counts the circle from red, with green at 1/3 and blue at 2/3. A grey has s = 0,
// and its h of 0 then means nothing.
struct Hls {
  double h, l, s;  // h in [0, 1)
};

Hls toHls(Rgb c) {
  const double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0,
               b = (c & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hls out{0.0, (mx + mn) / 2.0, 0.0};
  const double d = mx - mn;
  // A grey leaves here, since both the saturation and the hue below divide by the spread d. With d
  // above 0 the smallest channel is below 1, so 2 - mx - mn cannot be zero either.
  if (d <= 0.0) return out;
  out.s = out.l <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
  double h;
  // The exact comparison holds because mx is a copy of one of the three channels. The largest
  // channel picks the third of the circle, the other two the place in it; 6 is added when green is
  // below blue so that the hue stays positive. 0xFF0080 gives -0.502 + 6 = 5.498, and h = 0.916.
  if (mx == r)
    h = (g - b) / d + (g < b ? 6.0 : 0.0);
  else if (mx == g)
    h = (b - r) / d + 2.0;
  else
    h = (r - g) / d + 4.0;
  out.h = h / 6.0;
  return out;
}

// One channel's level at hue t: it rises from p to q over the first sixth of the circle, holds q
// to one half, falls back by two thirds and stays at p. The caller shifts t by a third either way
// for red and blue, so it is first wrapped back into 0..1.
double hueToRgb(double p, double q, double t) {
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

// Rounds to the nearest step instead of cutting, so that a colour taken to Hls and back does not
// drift darker. The clamp catches a result a hair outside 0..1 from the floating point work.
int channel(double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); }

Rgb fromHls(const Hls& x) {
  if (x.s <= 0.0) {
    const int v = channel(x.l);
    return rgb(v, v, v);
  }
  // q is the highest and p the lowest channel level, and their mean is the lightness. For l = 0.5
  // and s = 1 they are 1 and 0, a pure colour.
  const double q = x.l < 0.5 ? x.l * (1.0 + x.s) : x.l + x.s - x.l * x.s;
  const double p = 2.0 * x.l - q;
  return rgb(channel(hueToRgb(p, q, x.h + 1.0 / 3.0)), channel(hueToRgb(p, q, x.h)),
             channel(hueToRgb(p, q, x.h - 1.0 / 3.0)));
}

}  // namespace

Rgb applyTint(Rgb color, double tint) {
  // Without a tint the colour is returned as it is, with no round trip through doubles. A negative
  // tint scales the lightness towards black, a positive one moves it the same share of the way to
  // white: l = 0.8 at -0.25 gives 0.6, l = 0.5 at 0.4 gives 0.5 * 0.6 + 0.4 = 0.7. Hue and
  // saturation stay.
  if (tint == 0.0) return color;
  tint = std::clamp(tint, -1.0, 1.0);
  Hls x = toHls(color);
  if (tint < 0.0)
    x.l = x.l * (1.0 + tint);
  else
    x.l = x.l * (1.0 - tint) + tint;
  return fromHls(x);
}

// ======================================================================
// spreadsheet constants

HAlign hAlignFromXl(int v) {
  // The numbers are those of the spreadsheet's own object model, and each property has its own
  // set: 5 is Fill here, DashDotDot as a line style and DoubleAccounting as an underline. A number
  // must therefore go to the function of its property. One that is not listed falls back to the
  // default alignment instead of failing.
  switch (v) {
    case -4131: return HAlign::Left;
    case -4108: return HAlign::Center;
    case -4152: return HAlign::Right;
    case 5: return HAlign::Fill;
    case -4130: return HAlign::Justify;
    case 7: return HAlign::CenterAcross;
    case -4117: return HAlign::Distributed;
    default: return HAlign::General;
  }
}

VAlign vAlignFromXl(int v) {
  switch (v) {
    case -4160: return VAlign::Top;
    case -4108: return VAlign::Center;
    case -4130: return VAlign::Justify;
    case -4117: return VAlign::Distributed;
    default: return VAlign::Bottom;
  }
}

LineStyle lineStyleFromXl(int v) {
  // An unknown style gives no line at all, while an unknown weight in weightFromXl gives a thin
  // one: the style alone decides whether a line is drawn.
  switch (v) {
    case 1: return LineStyle::Continuous;
    case -4115: return LineStyle::Dash;
    case -4118: return LineStyle::Dot;
    case -4119: return LineStyle::Double;
    case 4: return LineStyle::DashDot;
    case 5: return LineStyle::DashDotDot;
    case 13: return LineStyle::SlantDashDot;
    default: return LineStyle::None;
  }
}

Weight weightFromXl(int v) {
  switch (v) {
    case 1: return Weight::Hairline;
    case -4138: return Weight::Medium;
    case 4: return Weight::Thick;
    default: return Weight::Thin;
  }
}

Underline underlineFromXl(int v) {
  switch (v) {
    case 2: return Underline::Single;
    case -4119: return Underline::Double;
    case 4: return Underline::SingleAccounting;
    case 5: return Underline::DoubleAccounting;
    default: return Underline::None;
  }
}

int rotationFromXl(int v) {
  // Named orientations come first, because as plain degrees they would be clamped to -90. Other
  // numbers are degrees: 45 stays 45 and 120 becomes 90. 255 is no angle but the mark of stacked
  // text, and so passes the clamp by; autofitColumn and the renderers of a format must test for
  // it.
  switch (v) {
    case -4171: return 90;
    case -4170: return -90;
    case -4166: return 255;
    case -4128: return 0;
    default: return v == 255 ? 255 : std::clamp(v, -90, 90);
  }
}

// ======================================================================
// patches

void FontPatch::applyTo(Font& f) const {
  // Only the fields that are set are written, the rest of the font stays. The colour is an
  // optional inside an optional: the outer one tells whether the patch touches it, the inner one,
  // when empty, makes it automatic.
  if (name) f.name = *name;
  if (size) f.size = *size;
  if (bold) f.bold = *bold;
  if (italic) f.italic = *italic;
  if (strike) f.strike = *strike;
  if (underline) f.underline = *underline;
  if (color) f.color = *color;
}

bool FormatPatch::hasBorders() const {
  return std::any_of(borders.begin(), borders.end(), [](const auto& b) { return b.has_value(); });
}

namespace {

// Where a cell stands in the patched rectangle, as bits that add up: a corner has two of them, a
// single cell has all four, 15. applyPatch packs the value into four bits of its memo key, so a
// further flag needs a wider shift there.
enum Pos { kFirstRow = 1, kLastRow = 2, kFirstCol = 4, kLastCol = 8 };

// Puts the set fields of a patch into one cell's format. `pos` decides which border of the patch
// each side takes, so the same patch gives different formats at the rim and inside the rectangle.
void applyPatchTo(Format& f, const FormatPatch& p, int pos) {
  p.font.applyTo(f.font);
  if (p.fill) f.fill = *p.fill;
  if (p.hAlign) f.hAlign = *p.hAlign;
  if (p.vAlign) f.vAlign = *p.vAlign;
  if (p.wrap) f.wrap = *p.wrap;
  if (p.rotation) f.rotation = *p.rotation;
  if (p.indent) f.indent = *p.indent;
  if (p.shrink) f.shrink = *p.shrink;
  if (p.numberFormat) f.numberFormat = *p.numberFormat;
  if (!p.hasBorders()) return;
  const auto& b = p.borders;
  // An edge's border sits in the array at the edge's number less 5.
  auto at = [&](Edge e) -> const std::optional<Border>& { return b[static_cast<int>(e) - 5]; };
  if (at(Edge::DiagonalDown)) f.diagonalDown = *at(Edge::DiagonalDown);
  if (at(Edge::DiagonalUp)) f.diagonalUp = *at(Edge::DiagonalUp);
  // A side on the rim takes the outer edge, a side within takes the inside line. With only
  // InsideVertical set on B:D, B gets it on the right, C on both sides and D on the left. Were the
  // two not kept apart, an outline would box each cell.
  if (pos & kFirstCol) {
    if (at(Edge::Left)) f.left = *at(Edge::Left);
  } else if (at(Edge::InsideVertical)) {
    f.left = *at(Edge::InsideVertical);
  }
  if (pos & kLastCol) {
    if (at(Edge::Right)) f.right = *at(Edge::Right);
  } else if (at(Edge::InsideVertical)) {
    f.right = *at(Edge::InsideVertical);
  }
  if (pos & kFirstRow) {
    if (at(Edge::Top)) f.top = *at(Edge::Top);
  } else if (at(Edge::InsideHorizontal)) {
    f.top = *at(Edge::InsideHorizontal);
  }
  if (pos & kLastRow) {
    if (at(Edge::Bottom)) f.bottom = *at(Edge::Bottom);
  } else if (at(Edge::InsideHorizontal)) {
    f.bottom = *at(Edge::InsideHorizontal);
  }
}

// Marks a cell that stands in a row's vector only because a cell further right was made. It has no
// format of its own and follows its row, then its column. It is not an id of the format table, so
// it must be tested for before a format is looked up.
constexpr std::uint32_t kInherit = 0xFFFFFFFFu;

// Accepts corners in either order and pulls them into the sheet: rows 5..2 become 2..5, row 0
// becomes 1. Ordering comes first; the clamp then keeps the order, so the result always holds at
// least one cell.
Rect normalized(Rect r) {
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  r.row1 = std::clamp(r.row1, 1, kMaxRows);
  r.row2 = std::clamp(r.row2, 1, kMaxRows);
  r.col1 = std::clamp(r.col1, 1, kMaxColumns);
  r.col2 = std::clamp(r.col2, 1, kMaxColumns);
  return r;
}

// Where a span [a, b] goes when `n` lines are inserted before line `at`.
void spanInsert(int& a, int& b, int at, int n) {
  // Lines put in at or before the start push the whole span down, lines put inside it stretch it.
  // For [3, 5] and two new lines, at = 3 gives [5, 7], at = 4 gives [3, 7], and at = 6 leaves it
  // alone.
  if (a >= at) {
    a += n;
    b += n;
  } else if (b >= at) {
    b += n;
  }
}

// Where a span [a, b] goes when lines [at, at + n) are deleted; false when
// nothing of it is left.
bool spanDelete(int& a, int& b, int at, int n) {
  const int last = at + n - 1;
  const int na = a < at ? a : (a > last ? a - n : at);
  const int nb = b < at ? b : (b > last ? b - n : at - 1);
  if (nb < na) return false;
  a = na;
  b = nb;
  return true;
}

// A row or a column as each thing a sheet places it sees it: the one rule
// of inserting and deleting both.
struct Axis {
  // Pointers to members let one function serve rows and columns alike. For a new kind of placed
  // thing, add its member here and to both axes below.
  int Rect::*first;
  int Rect::*last;
  int Picture::*at;
  int std::pair<int, int>::*frozen;
};
constexpr Axis kRowAxis{&Rect::row1, &Rect::row2, &Picture::row, &std::pair<int, int>::first};
constexpr Axis kColumnAxis{&Rect::col1, &Rect::col2, &Picture::col, &std::pair<int, int>::second};

// What a sheet places over its cells, moved with the lines.
struct Placed {
  // The members are references to the sheet's own fields, so that a Placed passed by value still
  // changes the sheet.
  std::vector<Rect>& merges;
  std::vector<Picture>& pictures;
  std::optional<std::pair<int, int>>& freeze;
  std::optional<Rect>& filter;
  std::optional<Rect>& selection;
};

void placedInserted(const Axis& x, Placed p, int line, int count) {
  for (Rect& m : p.merges) spanInsert(m.*x.first, m.*x.last, line, count);
  for (Picture& pic : p.pictures)
    if (pic.*x.at >= line) pic.*x.at += count;
  if (p.freeze && (*p.freeze).*x.frozen > line) (*p.freeze).*x.frozen += count;
  if (p.filter) spanInsert((*p.filter).*x.first, (*p.filter).*x.last, line, count);
  if (p.selection) {
    spanInsert((*p.selection).*x.first, (*p.selection).*x.last, line, count);
    p.selection = normalized(*p.selection);
  }
}

void placedDeleted(const Axis& x, Placed p, int line, int count) {
  std::vector<Rect> kept;
  // Works on a copy and keeps only what is still a merge: A1:A2 without row 2 would be the single
  // cell A1, and is dropped.
  for (Rect m : p.merges)
    if (spanDelete(m.*x.first, m.*x.last, line, count) && !m.isSingleCell()) kept.push_back(m);
  p.merges = std::move(kept);
  // A picture anchored in the deleted lines is not lost: it moves to the line that takes their
  // place.
  for (Picture& pic : p.pictures) {
    int& at = pic.*x.at;
    if (at >= line + count)
      at -= count;
    else if (at >= line)
      at = line;
  }
  if (p.freeze && (*p.freeze).*x.frozen > line) {
    int& frozen = (*p.freeze).*x.frozen;
    int a = 1, b = frozen - 1;
    frozen = spanDelete(a, b, line, count) ? b + 1 : 1;
  }
  if (p.filter) {
    Rect f = *p.filter;
    if (spanDelete(f.*x.first, f.*x.last, line, count))
      p.filter = f;
    else
      p.filter.reset();
  }
  // A selection deleted whole stays where its lines were.
  if (p.selection && !spanDelete((*p.selection).*x.first, (*p.selection).*x.last, line, count))
    (*p.selection).*x.last = (*p.selection).*x.first = line;
}

}  // namespace

// ======================================================================
// A1 references

int columnNumber(QStringView letters) {
  // Letters are digits from 1 to 26 with no zero: "AB" is 1 * 26 + 2 = 28. The limit of three
  // letters keeps the sum far from overflow. Small letters count too; 0 means that this is no
  // column of the sheet.
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int n = 0;
  for (QChar ch : letters) {
    const char16_t u = ch.toUpper().unicode();
    if (u < 'A' || u > 'Z') return 0;
    n = n * 26 + (u - 'A' + 1);
  }
  return n <= kMaxColumns ? n : 0;
}

QString columnName(int col) {
  QString s;
  while (col > 0) {
    // The reverse of columnNumber. Taking 1 off first makes up for the missing zero digit: 52
    // gives 51 % 26 = 25, Z, then 51 / 26 = 1, A, so "AZ". Zero or a negative column gives an
    // empty name.
    const int rem = (col - 1) % 26;
    s.prepend(QChar(u'A' + rem));
    col = (col - 1) / 26;
  }
  return s;
}

QString cellName(int row, int col) { return columnName(col) + QString::number(row); }

QString headerLiteral(QStringView typed) {
  QString out = typed.toString();
  // "&" starts a code in a page header or footer, and a doubled one prints as itself. Typed text
  // must pass through here, or "A&B" would be read as a switch to bold.
  out.replace(u'&', QLatin1String("&&"));
  return out;
}

namespace {

// Splits "$AB$12" into letters and digits; either may be empty.
bool splitRef(QStringView ref, QStringView& letters, QStringView& digits) {
  int i = 0;
  const int n = ref.size();
  if (i < n && ref[i] == u'$') ++i;
  const int ls = i;
  while (i < n && ref[i].isLetter() && ref[i].unicode() < 128) ++i;
  letters = ref.mid(ls, i - ls);
  if (i < n && ref[i] == u'$') ++i;
  const int ds = i;
  while (i < n && ref[i].isDigit()) ++i;
  digits = ref.mid(ds, i - ds);
  // The whole text must be used up, so "A1x" fails. "A" and "12" pass, as halves of whole-column
  // and whole-row ranges; parseCell refuses them.
  return i == n && (!letters.isEmpty() || !digits.isEmpty());
}

}  // namespace

bool parseCell(QStringView ref, int& row, int& col) {
  QStringView l, d;
  // Row and column are written only on success, so a caller may keep its defaults in them. A row
  // number too long for an int fails through `ok`.
  if (!splitRef(ref.trimmed(), l, d) || l.isEmpty() || d.isEmpty()) return false;
  bool ok = false;
  const int r = d.toInt(&ok);
  const int c = columnNumber(l);
  if (!ok || r < 1 || r > kMaxRows || c < 1) return false;
  row = r;
  col = c;
  return true;
}

// Takes three forms: cells ("B2", "C5:A1"), whole columns ("A:C") and whole rows ("2:5"). Without
// a colon both ends are the same text, which makes "B2" a range of one cell. Mixed ends such as
// "A1:C" are refused, as is a lone "A" or "5".
std::optional<Rect> parseRange(QStringView ref) {
  ref = ref.trimmed();
  const qsizetype colon = ref.indexOf(u':');
  QStringView a = colon < 0 ? ref : ref.left(colon);
  QStringView b = colon < 0 ? ref : ref.mid(colon + 1);
  QStringView la, da, lb, db;
  if (!splitRef(a, la, da) || !splitRef(b, lb, db)) return std::nullopt;
  Rect r;
  if (!la.isEmpty() && !da.isEmpty() && !lb.isEmpty() && !db.isEmpty()) {
    if (!parseCell(a, r.row1, r.col1) || !parseCell(b, r.row2, r.col2)) return std::nullopt;
    return normalized(r);
  }
  if (colon < 0) return std::nullopt;
  if (!la.isEmpty() && da.isEmpty() && !lb.isEmpty() && db.isEmpty()) {
    // Whole columns are spelt as rows 1 to kMaxRows. applyPatch and setValueRange know them by
    // just these bounds and then spare the empty cells.
    r = {1, columnNumber(la), kMaxRows, columnNumber(lb)};
    if (r.col1 == 0 || r.col2 == 0) return std::nullopt;
    return normalized(r);
  }
  if (la.isEmpty() && !da.isEmpty() && lb.isEmpty() && !db.isEmpty()) {
    r = {da.toInt(), 1, db.toInt(), kMaxColumns};
    if (r.row1 < 1 || r.row2 < 1 || r.row1 > kMaxRows || r.row2 > kMaxRows) return std::nullopt;
    return normalized(r);
  }
  return std::nullopt;
}

// Copies the formula character by character and replaces each R1C1 reference it recognises. In row
// 5, column 2, "R[-1]C" becomes "B4", and "R1C[2]" becomes "D$1". Whatever does not parse as a
// reference stays as typed.
QString r1c1ToA1(const QString& formula, int row, int col) {
  QString out;
  out.reserve(formula.size() + 8);
  const int n = formula.size();
  auto isWord = [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'.'; };
  // One part of a reference: "[n]" relative, digits absolute, nothing = same.
  auto part = [&](int& i, int base, int& value, bool& absolute) {
    absolute = false;
    if (i < n && formula[i] == u'[') {
      int j = i + 1;
      int sign = 1;
      if (j < n && (formula[j] == u'-' || formula[j] == u'+')) sign = formula[j++] == u'-' ? -1 : 1;
      const int ds = j;
      while (j < n && formula[j].isDigit()) ++j;
      if (j == ds || j >= n || formula[j] != u']') return false;
      value = base + sign * formula.mid(ds, j - ds).toInt();
      i = j + 1;
      return true;
    }
    const int ds = i;
    while (i < n && formula[i].isDigit()) ++i;
    if (i > ds) {
      value = formula.mid(ds, i - ds).toInt();
      absolute = true;
    } else {
      value = base;
    }
    return true;
  };
  int i = 0;
  bool inString = false;
  while (i < n) {
    const QChar ch = formula[i];
    // A doubled quote inside a string flips the state twice and so leaves it as it was. References
    // inside strings are text and stay.
    if (ch == u'"') inString = !inString;
    // An R in the middle of a word starts no reference, and below neither a word character nor "("
    // may follow the C part. This keeps function and defined names whole.
    if (!inString && (ch == u'R' || ch == u'r') && (i == 0 || !isWord(formula[i - 1]))) {
      int j = i + 1, r = 0, c = 0;
      bool ra = false, ca = false;
      if (part(j, row, r, ra) && j < n && (formula[j] == u'C' || formula[j] == u'c')) {
        ++j;
        if (part(j, col, c, ca) && (j >= n || (!isWord(formula[j]) && formula[j] != u'('))) {
          // A relative part may point above row 1 or left of column 1. Such a reference has no A1
          // form and is left as it stands.
          if (r >= 1 && c >= 1) {
            out += (ca ? QStringLiteral("$") : QString()) + columnName(c) +
                   (ra ? QStringLiteral("$") : QString()) + QString::number(r);
            i = j;
            continue;
          }
        }
      }
    }
    out += ch;
    ++i;
  }
  return out;
}

// ======================================================================
// number text

QString formatNumberAs(double value, const QString& fmt) {
  const QString f = fmt.trimmed();
  auto general = [&] {
    // Whole numbers print without exponent or point. The checks for a finite and bounded value
    // come before the cast, which is undefined for a double that the integer cannot hold.
    if (std::isfinite(value) && std::fabs(value) < 1e11 && value == std::floor(value))
      return QString::number(static_cast<qint64>(value));
    QString s = platform::formatNumber(value);
    if (s.size() > 11) s = QString::number(value, 'g', 9);
    return s;
  };
  if (f.isEmpty() || f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || f == u"@")
    return general();
  // The first section only; literal parts are kept as they stand.
  const QString sec = f.section(u';', 0, 0);
  // Compiled once: every number a layout measures comes through here.
  static const QRegularExpression digit(QStringLiteral("[0#]"));
  const qsizetype firstDigit = sec.indexOf(digit);
  // A format without a digit place, such as a date's, is not laid out here: the number is shown in
  // its general form, without the format's literal text.
  if (firstDigit < 0) return general();
  const bool percent = sec.contains(u'%');
  const double v = percent ? value * 100.0 : value;
  int decimals = 0, required = 0;
  const qsizetype dot = sec.indexOf(u'.');
  if (dot >= 0) {
    for (qsizetype i = dot + 1; i < sec.size() && (sec[i] == u'0' || sec[i] == u'#'); ++i) {
      ++decimals;
      // `decimals` counts all the places after the point, `required` reaches to the last "0" among
      // them. "0.0##" gives 3 and 1: 1.5 is first "1.500", and the loop below takes it back to
      // "1.5".
      if (sec[i] == u'0') required = static_cast<int>(i - dot);
    }
  }
  QString s = platform::formatFixed(v, decimals);
  // Optional digits ("#") drop their trailing zeros.
  while (decimals > required && s.endsWith(u'0')) {
    s.chop(1);
    --decimals;
  }
  // With only optional places the point itself may be left over: 2 in "0.##" goes from "2.00" to
  // "2." and then to "2".
  if (s.endsWith(u'.')) s.chop(1);
  // A comma before the decimal point asks for groups of three. They are cut from the right, so the
  // places still to come do not shift: 1234567 becomes "1234 567", then "1 234 567". The bound of
  // 1 for a negative number keeps a gap from opening right after the minus.
  if (sec.contains(u',') && (dot < 0 || sec.indexOf(u',') < dot)) {
    const bool neg = s.startsWith(u'-');
    qsizetype intEnd = s.indexOf(u'.');
    if (intEnd < 0) intEnd = s.size();
    for (qsizetype i = intEnd - 3; i > (neg ? 1 : 0); i -= 3) s.insert(i, u' ');
  }
  qsizetype lastDigit = sec.lastIndexOf(digit);
  // Literal text before the first and after the last digit place is kept, without its quotes. The
  // percent sign comes back this way: 0.256 in "0.0%" is laid out as "25.6" and gets "%" as its
  // suffix.
  QString prefix = sec.left(firstDigit), suffix = sec.mid(lastDigit + 1);
  prefix.remove(u'"');
  suffix.remove(u'"');
  return prefix + s + suffix;
}

// ======================================================================
// Range

Range& Range::apply(const FormatPatch& p) {
  // The setters below each build a patch with only their own fields set, so the others keep their
  // values in each cell. Each call walks the range once; properties that belong together are
  // cheaper in one FormatPatch.
  sheet_->applyPatch(r_, p);
  return *this;
}

Range& Range::setFont(const FontPatch& f) {
  FormatPatch p;
  p.font = f;
  return apply(p);
}
Range& Range::setFontName(const QString& name) {
  FontPatch f;
  f.name = name;
  return setFont(f);
}
Range& Range::setFontSize(double points) {
  FontPatch f;
  f.size = points;
  return setFont(f);
}
Range& Range::setBold(bool on) {
  FontPatch f;
  f.bold = on;
  return setFont(f);
}
Range& Range::setItalic(bool on) {
  FontPatch f;
  f.italic = on;
  return setFont(f);
}
Range& Range::setUnderline(Underline u) {
  FontPatch f;
  f.underline = u;
  return setFont(f);
}
Range& Range::setStrike(bool on) {
  FontPatch f;
  f.strike = on;
  return setFont(f);
}
Range& Range::setFontColor(Rgb c) {
  FontPatch f;
  f.color = std::optional<Rgb>(c);
  return setFont(f);
}
Range& Range::setAutomaticFontColor() {
  FontPatch f;
  // The patch holds a value here, and that value is an empty colour. Assigning std::nullopt
  // instead would leave the field unset, and the old colour would stay. clearFill does the same
  // for the fill.
  f.color = std::optional<Rgb>();
  return setFont(f);
}
Range& Range::setFill(Rgb c) {
  FormatPatch p;
  p.fill = std::optional<Rgb>(c);
  return apply(p);
}
Range& Range::clearFill() {
  FormatPatch p;
  p.fill = std::optional<Rgb>();
  return apply(p);
}
Range& Range::setHAlign(HAlign a) {
  FormatPatch p;
  p.hAlign = a;
  return apply(p);
}
Range& Range::setVAlign(VAlign a) {
  FormatPatch p;
  p.vAlign = a;
  return apply(p);
}
Range& Range::setAlign(HAlign h, VAlign v) {
  FormatPatch p;
  p.hAlign = h;
  p.vAlign = v;
  return apply(p);
}
Range& Range::setWrap(bool on) {
  FormatPatch p;
  p.wrap = on;
  return apply(p);
}
Range& Range::setRotation(int degrees) {
  FormatPatch p;
  p.rotation = degrees;
  return apply(p);
}
Range& Range::setIndent(int level) {
  FormatPatch p;
  p.indent = std::clamp(level, 0, 15);
  return apply(p);
}
Range& Range::setShrink(bool on) {
  FormatPatch p;
  p.shrink = on;
  return apply(p);
}
Range& Range::setNumberFormat(const QString& fmt) {
  FormatPatch p;
  p.numberFormat = fmt;
  return apply(p);
}
Range& Range::setBorder(Edge e, const Border& b) {
  FormatPatch p;
  p.border(e, b);
  return apply(p);
}
Range& Range::setBorders(std::initializer_list<Edge> edges, const Border& b) {
  FormatPatch p;
  for (Edge e : edges) p.border(e, b);
  return apply(p);
}
Range& Range::setOutline(const Border& b) {
  // Only the rim of the range gets these lines: applyPatchTo gives inner cells the inside edges,
  // which are not set here. setGrid adds those and so draws around each cell.
  return setBorders({Edge::Left, Edge::Top, Edge::Bottom, Edge::Right}, b);
}
Range& Range::setGrid(const Border& b) {
  return setBorders({Edge::Left, Edge::Top, Edge::Bottom, Edge::Right, Edge::InsideVertical,
                     Edge::InsideHorizontal},
                    b);
}

Range& Range::setText(const QString& text) {
  sheet_->setValueRange(r_, text);
  return *this;
}
Range& Range::setNumber(double value) {
  sheet_->setValueRange(r_, value);
  return *this;
}
Range& Range::clearContents() {
  sheet_->setValueRange(r_, std::monostate{});
  return *this;
}
Range& Range::merge() {
  sheet_->merge(r_);
  return *this;
}
Range& Range::unmerge() {
  sheet_->unmerge(r_);
  return *this;
}
Range& Range::select() {
  sheet_->select(r_);
  return *this;
}
Range& Range::setColumnWidth(double characters) {
  for (int c = r_.col1; c <= r_.col2; ++c) sheet_->setColumnWidth(c, characters);
  return *this;
}
Range& Range::autofitColumns() {
  for (int c = r_.col1; c <= r_.col2; ++c) sheet_->autofitColumn(c);
  return *this;
}
Range& Range::setColumnsHidden(bool hidden) {
  for (int c = r_.col1; c <= r_.col2; ++c) sheet_->setColumnHidden(c, hidden);
  return *this;
}
Range& Range::setRowHeight(double points) {
  // Whole columns change the rows in use, not a million empty ones.
  const int last = r_.row2 == kMaxRows ? std::max(r_.row1, sheet_->rowCount()) : r_.row2;
  for (int r = r_.row1; r <= last; ++r) sheet_->setRowHeight(r, points);
  return *this;
}
Range& Range::autofitRows() {
  // Nothing is measured here. Dropping the fixed height hands the row back to autoRowHeight at the
  // next question. Rows past the stored ones have no fixed height to drop.
  const int last = std::min(r_.row2, sheet_->rowCount());
  for (int r = r_.row1; r <= last; ++r) sheet_->setRowHeight(r, std::nullopt);
  return *this;
}
Range& Range::setRowsHidden(bool hidden) {
  // As with the heights, a range down to the sheet's end covers only the rows in use, but at least
  // its first row, even where that lies below them.
  const int last = r_.row2 == kMaxRows ? std::max(r_.row1, sheet_->rowCount()) : r_.row2;
  for (int r = r_.row1; r <= last; ++r) sheet_->setRowHidden(r, hidden);
  return *this;
}
// As many lines as the range is high go in before its first one: 3..5 puts three rows before row
// 3. The Range keeps its numbers, so afterwards it names the new rows; after deleteRows it names
// those that moved up.
void Range::insertRows() { sheet_->insertRows(r_.row1, r_.row2 - r_.row1 + 1); }
void Range::deleteRows() { sheet_->deleteRows(r_.row1, r_.row2 - r_.row1 + 1); }
void Range::insertColumns() { sheet_->insertColumns(r_.col1, r_.col2 - r_.col1 + 1); }
void Range::deleteColumns() { sheet_->deleteColumns(r_.col1, r_.col2 - r_.col1 + 1); }

// ======================================================================
// Sheet

Sheet::Sheet(Workbook* book, const QString& name) : book_(book), name_(name) {}

QString Sheet::setName(const QString& name) {
  // The sheet passes itself as the exception, so its present name does not count as taken. The
  // result can differ from what was asked; references to the sheet should use the returned name.
  name_ = book_->uniqueSheetName(name, this);
  return name_;
}

const Format& Sheet::formatById(std::uint32_t id) const { return book_->format(id); }

Sheet::Row& Sheet::rowRef(int row) {
  // Grows the list up to the row, which must be at least 1. Growing can move every Row, so a
  // reference taken earlier, to a row or to a cell in it, must not be used after a call for a
  // further row.
  if (static_cast<int>(rows_.size()) < row) rows_.resize(row);
  return rows_[row - 1];
}

Sheet::Column& Sheet::colRef(int col) {
  if (static_cast<int>(cols_.size()) < col) cols_.resize(col);
  return cols_[col - 1];
}

const Sheet::Row* Sheet::rowAt(int row) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
  return &rows_[row - 1];
}

const Sheet::Column* Sheet::columnAt(int col) const {
  if (col < 1 || col > static_cast<int>(cols_.size())) return nullptr;
  return &cols_[col - 1];
}

std::uint32_t Sheet::newCellFormat(int row, int col) const {
  // The row's format goes before the column's. Id 0 is the default format, which the Workbook's
  // constructor interns first.
  if (const Row* r = rowAt(row); r && r->fmt) return *r->fmt;
  if (const Column* c = columnAt(col); c && c->fmt) return *c->fmt;
  return 0;
}

// Gives the cell for writing and makes it when needed, throwing RangeError outside the sheet. The
// cells to its left come into being as inheriting blanks. The cell itself gets a format id of its
// own, so lastRow and lastColumn count it from now on even if it stays without a value.
Sheet::Cell& Sheet::cellRef(int row, int col) {
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
    throw RangeError("cell (" + std::to_string(row) + ", " + std::to_string(col) +
                     ") is outside the sheet");
  Row& r = rowRef(row);
  if (static_cast<int>(r.cells.size()) < col) {
    // The hint from reserve() is used once, for a row still empty: filling it from left to right
    // then does not reallocate at each growth.
    if (r.cells.empty() && rowCellsHint_ > col) r.cells.reserve(size_t(rowCellsHint_));
    Cell blank;
    blank.fmt = kInherit;
    r.cells.resize(col, blank);
  }
  Cell& c = r.cells[col - 1];
  if (c.fmt == kInherit) c.fmt = newCellFormat(row, col);
  return c;
}

void Sheet::swapCells(int row, int col1, int col2) {
  if (col1 == col2) return;
  // The far cell first: making it may grow the row, which would move the near one.
  Cell& far = cellRef(row, std::max(col1, col2));
  Cell& near = cellRef(row, std::min(col1, col2));
  std::swap(far, near);
}

void Sheet::copyCell(int fromRow, int fromCol, int toRow, int toCol) {
  if (fromRow == toRow && fromCol == toCol) return;
  const Cell* from = cellPtr(fromRow, fromCol);
  // Copied before cellRef, which may grow the rows and leave `from` pointing at freed memory. A
  // missing source cell copies as an empty one.
  const Cell source = from ? *from : Cell{};
  Format f = format(fromRow, fromCol);
  const Format& edges = format(toRow, toCol);
  // The target keeps its own four edges, so a copy into a ruled table leaves the ruling whole. All
  // else, diagonals included, comes from the source. A formula is copied as text: its references
  // do not move along.
  f.left = edges.left;
  f.top = edges.top;
  f.bottom = edges.bottom;
  f.right = edges.right;
  Cell& to = cellRef(toRow, toCol);
  to.value = source.value;
  to.formula = source.formula;
  to.runs = source.runs;
  to.fmt = book_->intern(f);
}

const Sheet::Cell* Sheet::cellPtr(int row, int col) const {
  const Row* r = rowAt(row);
  if (!r || col < 1 || col > static_cast<int>(r->cells.size())) return nullptr;
  return &r->cells[col - 1];
}

void Sheet::reserve(int rows, int columns) {
  rows_.reserve(size_t(std::clamp(rows, 0, kMaxRows)));
  rowCellsHint_ = std::clamp(columns, 0, kMaxColumns);
}

void Sheet::setText(int row, int col, const QString& text) {
  Cell& c = cellRef(row, col);
  // The format stays as it was. The runs must go, since their positions belong to the old text.
  c.value = text;
  c.formula = false;
  c.runs.reset();
}

void Sheet::setNumber(int row, int col, double value) {
  Cell& c = cellRef(row, col);
  // Kept even when the file has no place for it (NaN, infinity): the save
  // then fails naming the cell instead of leaving it empty.
  c.value = value;
  c.formula = false;
  c.runs.reset();
}

void Sheet::setBool(int row, int col, bool value) {
  Cell& c = cellRef(row, col);
  c.value = value;
  c.formula = false;
  c.runs.reset();
}

void Sheet::setFormula(int row, int col, const QString& formula) {
  Cell& c = cellRef(row, col);
  QString f = formula.trimmed();
  // The text is kept with its leading "=", added when missing, and nothing is computed. value()
  // and displayText() therefore give the formula itself, which is why the measuring code leaves
  // such cells out or treats them as one line.
  if (!f.startsWith(u'=')) f.prepend(u'=');
  c.value = f;
  c.formula = true;
  c.runs.reset();
}

void Sheet::setRichText(int row, int col, const QString& text, std::vector<TextRun> runs) {
  Cell& c = cellRef(row, col);
  c.value = text;
  c.formula = false;
  std::vector<TextRun> kept;
  for (TextRun& r : runs) {
    // The start is fitted first, because the room left for the length depends on it. In a text of
    // 5 characters a run at 3 of length 10 is cut to 2; one at 7 moves to 5, has length 0 and is
    // dropped.
    r.start = std::clamp(r.start, 0, static_cast<int>(text.size()));
    r.length = std::clamp(r.length, 0, static_cast<int>(text.size()) - r.start);
    if (r.length > 0) kept.push_back(std::move(r));
  }
  if (kept.empty())
    c.runs.reset();
  else
    c.runs = std::make_shared<const std::vector<TextRun>>(std::move(kept));
}

void Sheet::formatCharacters(int row, int col, int start, int length, const FontPatch& font) {
  const Cell* existing = cellPtr(row, col);
  if (!existing || !std::holds_alternative<QString>(existing->value) || existing->formula) return;
  std::vector<TextRun> runs = existing->runs ? *existing->runs : std::vector<TextRun>{};
  // `start` counts from 1, as in the spreadsheet, a run's from 0. The new run goes last, after
  // those already there. Numbers, formulas and missing cells were turned away above, since they
  // have no characters to format.
  runs.push_back({start - 1, length, font});
  setRichText(row, col, std::get<QString>(existing->value), std::move(runs));
}

void Sheet::clearValue(int row, int col) {
  // A cell that was never made is already empty, and making it would enlarge the used range. An
  // existing one keeps its format.
  if (!cellPtr(row, col)) return;
  Cell& c = cellRef(row, col);
  c.value = std::monostate{};
  c.formula = false;
  c.runs.reset();
}

CellValue Sheet::value(int row, int col) const {
  CellValue v;
  const Cell* c = cellPtr(row, col);
  if (!c) return v;
  if (const QString* s = std::get_if<QString>(&c->value)) {
    v.type = c->formula ? CellValue::Formula : CellValue::Text;
    v.text = *s;
    if (c->runs) v.runs = *c->runs;
  } else if (const double* d = std::get_if<double>(&c->value)) {
    v.type = CellValue::Number;
    v.number = *d;
    v.text = platform::formatNumber(*d);
  } else if (const bool* b = std::get_if<bool>(&c->value)) {
    v.type = CellValue::Bool;
    v.boolean = *b;
    v.text = *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  }
  return v;
}

QString Sheet::displayText(int row, int col) const {
  const CellValue v = value(row, col);
  // Only numbers pass through the cell's number format; texts, booleans and formulas show the text
  // that value() gives.
  if (v.type == CellValue::Number) return formatNumberAs(v.number, format(row, col).numberFormat);
  return v.text;
}

const Format& Sheet::format(int row, int col) const {
  const Cell* c = cellPtr(row, col);
  // Reading makes no cell: a missing or inheriting one answers with the format it would get if it
  // were written now.
  if (c && c->fmt != kInherit) return book_->format(c->fmt);
  return book_->format(newCellFormat(row, col));
}

Range Sheet::range(int row1, int col1, int row2, int col2) {
  return Range(this, normalized({row1, col1, row2, col2}));
}

Range Sheet::range(const QString& ref) {
  if (auto r = parseRange(ref)) return Range(this, *r);
  throw RangeError("not a range: " + ref.toStdString());
}

std::uint32_t Sheet::patchedId(std::uint32_t id, const FormatPatch& p, int pos) {
  // Patches a copy, since one id is shared by many cells: changing the stored format would change
  // them all.
  Format f = book_->format(id);
  applyPatchTo(f, p, pos);
  return book_->intern(f);
}

void Sheet::applyPatch(const Rect& rect, const FormatPatch& p) {
  const Rect r = normalized(rect);
  // Each (format, position) pair is computed once per call.
  std::unordered_map<std::uint64_t, std::uint32_t> memo;
  auto patched = [&](std::uint32_t id, int pos) {
    // The id takes the upper bits, the four position flags the lower four. A large range of
    // uniform cells has at most a few such pairs, so most cells cost one lookup instead of a copy
    // and a hash of the whole format.
    const std::uint64_t key = (std::uint64_t(id) << 4) | std::uint64_t(pos);
    auto it = memo.find(key);
    if (it != memo.end()) return it->second;
    const std::uint32_t n = patchedId(id, p, pos);
    memo.emplace(key, n);
    return n;
  };
  const bool wholeCols = r.row1 == 1 && r.row2 == kMaxRows;
  const bool wholeRows = r.col1 == 1 && r.col2 == kMaxColumns;
  auto patchExisting = [&](int row, int c1, int c2, int rowPos) {
    Row& rw = rows_[row - 1];
    const int last = std::min(c2, static_cast<int>(rw.cells.size()));
    for (int c = c1; c <= last; ++c) {
      Cell& cell = rw.cells[c - 1];
      // Blanks that inherit are skipped: they follow the row or column format patched below.
      // Giving them an id here would cut them off from it.
      if (cell.fmt == kInherit) continue;
      const int pos = rowPos | (c == r.col1 ? kFirstCol : 0) | (c == r.col2 ? kLastCol : 0);
      cell.fmt = patched(cell.fmt, pos);
    }
  };
  if (wholeCols || wholeRows) {
    const int nrows = static_cast<int>(rows_.size());
    const int ncols = static_cast<int>(cols_.size());
    // Cells where a formatted row meets a formatted column must exist
    // before either format changes, or they would follow one of them only.
    if (wholeCols && !wholeRows) {
      for (int row = 1; row <= nrows; ++row)
        if (rows_[row - 1].fmt)
          for (int c = r.col1; c <= r.col2; ++c) cellRef(row, c);
    }
    if (wholeRows && !wholeCols) {
      for (int row = r.row1; row <= r.row2; ++row)
        for (int c = 1; c <= ncols; ++c)
          if (cols_[c - 1].fmt) cellRef(row, c);
    }
    if (wholeCols) {
      // On the whole sheet only the columns and rows in use are patched, at least one of each.
      const int lastCol = wholeRows ? std::max(1, ncols) : r.col2;
      for (int c = r.col1; c <= lastCol; ++c) {
        Column& col = colRef(c);
        const int pos = (c == r.col1 ? kFirstCol : 0) | (c == r.col2 ? kLastCol : 0);
        col.fmt = patched(col.fmt.value_or(0), pos);
      }
    }
    if (wholeRows) {
      const int lastRow = wholeCols ? std::max(1, nrows) : r.row2;
      for (int row = r.row1; row <= lastRow; ++row) {
        Row& rw = rowRef(row);
        const int pos = (row == r.row1 ? kFirstRow : 0) | (row == r.row2 ? kLastRow : 0);
        rw.fmt = patched(rw.fmt.value_or(0), pos | kFirstCol | kLastCol);
      }
    }
    const int first = wholeCols ? 1 : r.row1;
    const int last = std::min(wholeCols ? kMaxRows : r.row2, static_cast<int>(rows_.size()));
    for (int row = first; row <= last; ++row) {
      // Cells of whole columns get no first or last row, just as the column's own format above, so
      // both take their horizontal lines from InsideHorizontal.
      const int rowPos =
          wholeCols ? 0 : ((row == r.row1 ? kFirstRow : 0) | (row == r.row2 ? kLastRow : 0));
      patchExisting(row, r.col1, r.col2, rowPos);
    }
    return;
  }
  for (int row = r.row1; row <= r.row2; ++row) {
    const int rowPos = (row == r.row1 ? kFirstRow : 0) | (row == r.row2 ? kLastRow : 0);
    // All cells of the row are made before the reference to it is taken, as cellRef may move both
    // the rows and the cells.
    for (int c = r.col1; c <= r.col2; ++c) cellRef(row, c);
    Row& rw = rows_[row - 1];
    for (int c = r.col1; c <= r.col2; ++c) {
      Cell& cell = rw.cells[c - 1];
      cell.fmt =
          patched(cell.fmt, rowPos | (c == r.col1 ? kFirstCol : 0) | (c == r.col2 ? kLastCol : 0));
    }
  }
  if (p.hasBorders()) clearNeighbourEdges(r, p);
}

// Taking an edge line away also takes away the line the neighbouring cell
// draws on the same edge, as the spreadsheet does.
void Sheet::clearNeighbourEdges(const Rect& r, const FormatPatch& p) {
  auto clearIf = [&](int row, int col, Border Format::*side) {
    const Cell* c = cellPtr(row, col);
    // Only a neighbour that has a line of its own there is changed, so that clearing edges makes
    // no new cells.
    if (!c || c->fmt == kInherit || (book_->format(c->fmt).*side).isNone()) return;
    Format f = book_->format(c->fmt);
    f.*side = Border{};
    cellRef(row, col).fmt = book_->intern(f);
  };
  // Runs only when the patch sets this edge to no line: an edge the patch does not mention leaves
  // the neighbour alone. Clearing the left edge of C3 takes the right edge off B3.
  if (auto b = p.border(Edge::Left); b && b->isNone() && r.col1 > 1)
    for (int row = r.row1; row <= r.row2; ++row) clearIf(row, r.col1 - 1, &Format::right);
  if (auto b = p.border(Edge::Right); b && b->isNone())
    for (int row = r.row1; row <= r.row2; ++row) clearIf(row, r.col2 + 1, &Format::left);
  if (auto b = p.border(Edge::Top); b && b->isNone() && r.row1 > 1)
    for (int c = r.col1; c <= r.col2; ++c) clearIf(r.row1 - 1, c, &Format::bottom);
  if (auto b = p.border(Edge::Bottom); b && b->isNone())
    for (int c = r.col1; c <= r.col2; ++c) clearIf(r.row2 + 1, c, &Format::top);
}

void Sheet::setValueRange(const Rect& rect, const Cell::Value& v) {
  Rect r = normalized(rect);
  // Whole rows or columns take the value in the part of the sheet in use,
  // not in a million empty cells.
  if (r.row1 == 1 && r.row2 == kMaxRows) r.row2 = std::max(1, rowCount());
  if (r.col1 == 1 && r.col2 == kMaxColumns) r.col2 = std::max(1, lastColumn());
  // Clearing stops at the rows and cells that exist, while a real value makes every cell of the
  // rectangle.
  const int lastRow =
      std::holds_alternative<std::monostate>(v) ? std::min(r.row2, rowCount()) : r.row2;
  for (int row = r.row1; row <= lastRow; ++row) {
    const int lastCol = std::holds_alternative<std::monostate>(v)
                            ? std::min(r.col2, static_cast<int>(rows_[row - 1].cells.size()))
                            : r.col2;
    for (int c = r.col1; c <= lastCol; ++c) {
      Cell& cell = cellRef(row, c);
      cell.value = v;
      cell.formula = false;
      cell.runs.reset();
    }
  }
}

// ---- merges

void Sheet::merge(const Rect& rect) {
  Rect r = normalized(rect);
  if (r.isSingleCell()) return;
  // Each merge that is touched is swallowed, and the grown rectangle may then reach one already
  // passed, hence the repeat. With C1:D1 and B2:C3 merged, merging A1:B2 first grows to A1:C3,
  // which now meets C1:D1, and ends as A1:D3. This is what keeps merges from overlapping.
  bool grown = true;
  while (grown) {
    grown = false;
    for (auto it = merges_.begin(); it != merges_.end();) {
      if (it->intersects(r)) {
        r = {std::min(r.row1, it->row1), std::min(r.col1, it->col1), std::max(r.row2, it->row2),
             std::max(r.col2, it->col2)};
        it = merges_.erase(it);
        grown = true;
      } else {
        ++it;
      }
    }
  }
  merges_.push_back(r);
  // Only the top left cell keeps its value; the formats of the others stay, so borders around the
  // merge can still be drawn.
  for (int row = r.row1; row <= std::min(r.row2, rowCount()); ++row)
    for (int c = r.col1; c <= r.col2; ++c)
      if ((row != r.row1 || c != r.col1) && cellPtr(row, c)) clearValue(row, c);
}

void Sheet::unmerge(const Rect& rect) {
  const Rect r = normalized(rect);
  // A merge that the range only touches is dissolved whole. The values cleared when it was made do
  // not come back.
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(),
                               [&](const Rect& m) { return m.intersects(r); }),
                merges_.end());
}

void Sheet::select(const Rect& r) { selection_ = normalized(r); }

std::optional<Rect> Sheet::mergeAt(int row, int col) const {
  for (const Rect& m : merges_)
    if (m.contains(row, col)) return m;
  return std::nullopt;
}

// ---- structure

void Sheet::insertRows(int row, int count) {
  if (count <= 0 || row < 1 || row > kMaxRows) return;
  // Below the stored rows there is no cell to shift, but the things placed over the cells still
  // have to move.
  if (row <= static_cast<int>(rows_.size())) {
    // New rows take the formats of the row above, values stay empty.
    Row model;
    if (row > 1) {
      const Row& above = rows_[row - 2];
      // Only the formats are taken, with inheriting cells staying so; a fixed height or a hidden
      // state is not passed on.
      model.fmt = above.fmt;
      model.cells.resize(above.cells.size());
      for (std::size_t i = 0; i < above.cells.size(); ++i) model.cells[i].fmt = above.cells[i].fmt;
    }
    rows_.insert(rows_.begin() + (row - 1), count, model);
    // Rows pushed past the end of the sheet are dropped with their content.
    if (static_cast<int>(rows_.size()) > kMaxRows) rows_.resize(kMaxRows);
  }
  placedInserted(kRowAxis, {merges_, pictures_, freeze_, filter_, selection_}, row, count);
  if (page_.titleRowFirst > 0) spanInsert(page_.titleRowFirst, page_.titleRowLast, row, count);
}

void Sheet::copyRow(int from, int to, const std::vector<std::pair<int, int>>& columns) {
  if (from == to || from < 1 || to < 1 || from > kMaxRows || to > kMaxRows) return;
  // A copy, not a reference: rowRef for the target may grow the list and move the source row.
  const Row source = from <= static_cast<int>(rows_.size()) ? rows_[from - 1] : Row{};
  // Without column spans the whole row is meant. Otherwise a cell or merge counts only if it lies
  // entirely within one span. The row's format, height and hidden state are carried over in either
  // case.
  auto within = [&columns](int col1, int col2) {
    if (columns.empty()) return true;
    return std::any_of(columns.begin(), columns.end(),
                       [&](const auto& c) { return c.first <= col1 && col2 <= c.second; });
  };
  if (columns.empty()) {
    rowRef(to) = source;
  } else {
    Row& target = rowRef(to);
    target.fmt = source.fmt;
    target.height = source.height;
    target.hidden = source.hidden;
    if (target.cells.size() < source.cells.size()) target.cells.resize(source.cells.size());
    for (std::size_t i = 0; i < source.cells.size(); ++i)
      if (within(int(i) + 1, int(i) + 1)) target.cells[i] = source.cells[i];
  }
  std::erase_if(merges_, [&](const Rect& m) {
    return m.row1 == to && m.row2 == to && within(m.col1, m.col2);
  });
  // The copies are gathered first, as merge() changes the list this loop walks. Only merges within
  // the one row are repeated; those that reach into other rows stay where they are.
  std::vector<Rect> copies;
  for (const Rect& m : merges_)
    if (m.row1 == from && m.row2 == from && within(m.col1, m.col2))
      copies.push_back({to, m.col1, to, m.col2});
  for (const Rect& m : copies) merge(m);
}

void Sheet::deleteRows(int row, int count) {
  if (count <= 0 || row < 1) return;
  if (row <= static_cast<int>(rows_.size())) {
    // Cut to the stored rows. As an offset from begin() it is the end just past the block: row 3
    // and count 2 erase offsets 2 and 3.
    const int last = std::min(static_cast<int>(rows_.size()), row + count - 1);
    rows_.erase(rows_.begin() + (row - 1), rows_.begin() + last);
  }
  placedDeleted(kRowAxis, {merges_, pictures_, freeze_, filter_, selection_}, row, count);
  // First and last title row of 0 mean that no rows repeat on the pages; a block deleted whole
  // ends in that state.
  if (page_.titleRowFirst > 0 && !spanDelete(page_.titleRowFirst, page_.titleRowLast, row, count))
    page_.titleRowFirst = page_.titleRowLast = 0;
}

void Sheet::insertColumns(int col, int count) {
  if (count <= 0 || col < 1 || col > kMaxColumns) return;
  for (Row& r : rows_) {
    if (col > static_cast<int>(r.cells.size())) continue;
    Cell model;
    // A new cell takes the format of its left neighbour; before column 1 there is none, and it
    // inherits.
    model.fmt = col > 1 ? r.cells[col - 2].fmt : kInherit;
    r.cells.insert(r.cells.begin() + (col - 1), count, model);
    if (static_cast<int>(r.cells.size()) > kMaxColumns) r.cells.resize(kMaxColumns);
  }
  if (col <= static_cast<int>(cols_.size())) {
    Column model = col > 1 ? cols_[col - 2] : Column{};
    // The new column takes width and format from the one on its left, but must be visible even
    // when that one is hidden.
    model.hidden = false;
    cols_.insert(cols_.begin() + (col - 1), count, model);
    if (static_cast<int>(cols_.size()) > kMaxColumns) cols_.resize(kMaxColumns);
  }
  placedInserted(kColumnAxis, {merges_, pictures_, freeze_, filter_, selection_}, col, count);
  if (page_.titleColFirst > 0) spanInsert(page_.titleColFirst, page_.titleColLast, col, count);
}

void Sheet::deleteColumns(int col, int count) {
  if (count <= 0 || col < 1) return;
  for (Row& r : rows_) {
    if (col > static_cast<int>(r.cells.size())) continue;
    const int last = std::min(static_cast<int>(r.cells.size()), col + count - 1);
    r.cells.erase(r.cells.begin() + (col - 1), r.cells.begin() + last);
  }
  if (col <= static_cast<int>(cols_.size())) {
    const int last = std::min(static_cast<int>(cols_.size()), col + count - 1);
    cols_.erase(cols_.begin() + (col - 1), cols_.begin() + last);
  }
  placedDeleted(kColumnAxis, {merges_, pictures_, freeze_, filter_, selection_}, col, count);
  if (page_.titleColFirst > 0 && !spanDelete(page_.titleColFirst, page_.titleColLast, col, count))
    page_.titleColFirst = page_.titleColLast = 0;
}

// ---- sizes

double Sheet::columnWidth(int col) const {
  const Column* c = columnAt(col);
  return c && c->width ? *c->width : kDefaultColumnWidth;
}

bool Sheet::columnHidden(int col) const {
  const Column* c = columnAt(col);
  return c && c->hidden;
}

void Sheet::setColumnWidth(int col, double characters) {
  if (col < 1 || col > kMaxColumns) return;
  // Widths are in characters and at most 255. A column outside the sheet is ignored here, unlike
  // in cellRef, which throws.
  colRef(col).width = std::clamp(characters, 0.0, 255.0);
}

void Sheet::setColumnHidden(int col, bool hidden) {
  if (col < 1 || col > kMaxColumns) return;
  colRef(col).hidden = hidden;
}

void Sheet::autofitColumn(int col) {
  double widest = -1.0;
  for (int row = 1; row <= rowCount(); ++row) {
    const Cell* c = cellPtr(row, col);
    // A formula's stored text is not what the spreadsheet will show, so it says nothing about the
    // width. Merged cells are passed over next: their text spreads over more than this column.
    if (!c || std::holds_alternative<std::monostate>(c->value) || c->formula) continue;
    if (auto m = mergeAt(row, col); m && !m->isSingleCell()) continue;
    const Format& f = format(row, col);
    const QString text = displayText(row, col);
    const QStringList lines = text.split(u'\n');
    double w = 0.0;
    if (f.rotation == 90 || f.rotation == -90 || f.rotation == 255) {
      // Turned text needs as much width as its lines are high.
      w = metrics::lineHeightPx(f.font) * lines.size();
    } else {
      for (const QString& line : lines) {
        double lw;
        if (c->runs) {
          // Partly formatted text: measure each run in its own font.
          lw = metrics::textWidthPx(f.font, line);
          for (const TextRun& run : *c->runs) {
            Font rf = f.font;
            run.font.applyTo(rf);
            const QString part = text.mid(run.start, run.length);
            // The line was measured in the cell's font, and each run adds only the difference its
            // own font makes. A line of 100 px with a run of 30 px that takes 34 px in bold comes
            // to 104.
            lw += metrics::textWidthPx(rf, part) - metrics::textWidthPx(f.font, part);
          }
        } else {
          lw = metrics::textWidthPx(f.font, line);
        }
        w = std::max(w, lw);
      }
      w += f.indent * 9.0;
    }
    widest = std::max(widest, w);
  }
  if (widest < 0.0) {
    colRef(col).width.reset();  // nothing to fit: the standard width
    return;
  }
  // 7 px are left for the padding. A text of 58.2 px asks for 59 + 7 = 66 px, which is 2231/256 =
  // 8.715 characters, and columnPixels turns that back into 66.
  setColumnWidth(col, metrics::charactersForPixels(std::ceil(widest) + 7.0));
}

std::optional<double> Sheet::explicitRowHeight(int row) const {
  const Row* r = rowAt(row);
  return r ? r->height : std::nullopt;
}

double Sheet::autoRowHeight(int row) const {
  const Row* r = rowAt(row);
  if (!r) return kDefaultRowHeight;
  double best = -1.0;
  // A cell of one line takes the height of its font alone: found once for a
  // run of cells of one format.
  std::uint32_t oneLineFmt = kInherit;
  double oneLineHeight = 0.0;
  for (int c = 1; c <= static_cast<int>(r->cells.size()); ++c) {
    const Cell& cell = r->cells[c - 1];
    if (cell.fmt == kInherit) continue;
    const bool hasValue = !std::holds_alternative<std::monostate>(cell.value);
    // An empty cell in the default format says nothing about the height, but an empty one with a
    // format of its own does: its font can make the row taller.
    if (cell.fmt == 0 && !hasValue) continue;
    if (!merges_.empty())
      if (auto m = mergeAt(row, c); m && !m->isSingleCell()) continue;
    const Format& f = book_->format(cell.fmt);
    double h;
    if (hasValue && (f.rotation == 90 || f.rotation == -90)) {
      // Turned text needs its length as height: the width in pixels plus 6 of padding, at 0.75 pt
      // a pixel.
      h = (metrics::textWidthPx(f.font, displayText(row, c)) + 6.0) * 0.75;
    } else if (hasValue && f.wrap && !cell.formula) {
      // The room for text is the column less 6 px of padding and 9 px for each step of indent: 10
      // characters with one step give 75 - 6 - 9 = 60 px. The height thus depends on the column
      // width at the time of asking.
      const double width = metrics::columnPixels(columnWidth(c)) - 6.0 - f.indent * 9.0;
      h = metrics::rowHeightFor(f.font, metrics::wrappedLines(f.font, displayText(row, c), width));
    } else {
      if (cell.fmt != oneLineFmt) {
        oneLineFmt = cell.fmt;
        oneLineHeight = metrics::rowHeightFor(f.font, 1);
      }
      h = oneLineHeight;
    }
    best = std::max(best, h);
  }
  // No cell had a say, so the row's own format decides, if there is one.
  if (best < 0.0)
    return r->fmt ? metrics::rowHeightFor(book_->format(*r->fmt).font, 1) : kDefaultRowHeight;
  return std::min(best, 409.5);
}

double Sheet::rowHeight(int row) const {
  if (auto h = explicitRowHeight(row)) return *h;
  return autoRowHeight(row);
}

bool Sheet::rowHidden(int row) const {
  const Row* r = rowAt(row);
  return r && r->hidden;
}

void Sheet::setRowHeight(int row, std::optional<double> points) {
  if (row < 1 || row > kMaxRows) return;
  // Going back to the automatic height must not make a row that does not exist, since it is
  // automatic already.
  if (!points && !rowAt(row)) return;
  rowRef(row).height =
      points ? std::optional<double>(std::clamp(*points, 0.0, 409.5)) : std::nullopt;
}

void Sheet::setRowHidden(int row, bool hidden) {
  if (row < 1 || row > kMaxRows) return;
  rowRef(row).hidden = hidden;
}

double Sheet::cellLeft(int col) const {
  double px = 0.0;
  // Each column is rounded to whole pixels before it is added, and only the sum is turned into
  // points, so the result matches the columns' drawn edges. Hidden columns take no room.
  for (int c = 1; c < col; ++c)
    if (!columnHidden(c)) px += metrics::columnPixels(columnWidth(c));
  return px * 0.75;
}

double Sheet::cellTop(int row) const {
  double pt = 0.0;
  // Each visible row above without a fixed height is measured anew at each call. A loop over many
  // rows should add up rowHeight itself instead of asking here for each.
  for (int r = 1; r < row; ++r)
    if (!rowHidden(r)) pt += rowHeight(r);
  return pt;
}

// ---- filter and pictures

void Sheet::setAutoFilterRow(int row) {
  const Row* r = rowAt(row);
  if (!r) return;
  // The filter spans from the first to the last cell with a value, gaps included, and down to the
  // last row in use now. Call it after the table is filled: later rows are not taken in here. A
  // row without values leaves the present filter as it was.
  int first = 0, last = 0;
  for (int c = 1; c <= static_cast<int>(r->cells.size()); ++c) {
    if (std::holds_alternative<std::monostate>(r->cells[c - 1].value)) continue;
    if (!first) first = c;
    last = c;
  }
  if (!first) return;
  filter_ = Rect{row, first, std::max(row, lastRow()), last};
}

bool Sheet::addPicture(int row, int col, const QByteArray& bytes, const PictureOptions& opt) {
  QImage img;
  if (bytes.isEmpty() || !img.loadFromData(bytes) || img.isNull()) return false;
  // The two bytes that begin a JPEG. Such a picture is stored as JPEG again, since a photo would
  // grow much as PNG; every other format that could be loaded becomes PNG.
  const bool jpeg = bytes.startsWith("\xFF\xD8");
  // Stored at 96 dpi, so that the picture keeps its own size in pixels
  // whatever resolution the file gave.
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  Picture p;
  p.png = !jpeg;
  QBuffer buf(&p.bytes);
  buf.open(QIODevice::WriteOnly);
  if (!img.save(&buf, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1)) return false;
  p.widthPx = img.width();
  p.heightPx = img.height();
  p.row = std::clamp(row, 1, kMaxRows);
  p.col = std::clamp(col, 1, kMaxColumns);
  p.offsetX = opt.offsetX;
  p.offsetY = opt.offsetY;
  p.scaleX = opt.scaleX;
  p.scaleY = opt.scaleY;
  // At 96 dpi a pixel is 0.75 pt. A width or height asked for, in points, goes before the scale,
  // and one given alone sets the other, which keeps the proportions: 200 x 100 px are 150 x 75 pt,
  // so a width of 75 gives 0.5 for both.
  const double wPt = p.widthPx * 0.75, hPt = p.heightPx * 0.75;
  if (opt.width && wPt > 0) p.scaleX = *opt.width / wPt;
  if (opt.height && hPt > 0) p.scaleY = *opt.height / hPt;
  if (opt.width && !opt.height) p.scaleY = p.scaleX;
  if (opt.height && !opt.width) p.scaleX = p.scaleY;
  p.description = opt.description;
  pictures_.push_back(std::move(p));
  return true;
}

bool Sheet::addPicture(int row, int col, const QImage& image, const PictureOptions& opt) {
  if (image.isNull()) return false;
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  // Goes through the overload for bytes, so that clamping, resolution and scaling are done in one
  // place.
  return image.save(&buf, "PNG") && addPicture(row, col, png, opt);
}

bool Sheet::addPictureFile(int row, int col, const QString& path, const PictureOptions& opt) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return addPicture(row, col, f.readAll(), opt);
}

int Sheet::lastRow() const {
  for (int r = rowCount(); r >= 1; --r)
    for (const Cell& c : rows_[r - 1].cells)
      if (c.fmt != kInherit || !std::holds_alternative<std::monostate>(c.value)) return r;
  return 0;
}

int Sheet::lastColumn() const {
  int last = 0;
  for (const Row& r : rows_)
    for (int c = static_cast<int>(r.cells.size()); c > last; --c)
      if (r.cells[c - 1].fmt != kInherit ||
          !std::holds_alternative<std::monostate>(r.cells[c - 1].value)) {
        last = c;
        break;
      }
  return last;
}

// ======================================================================
// Workbook

struct Workbook::Impl {
  // Finds the id of a format, the reverse of formats_, which finds the format of an id. intern()
  // must add to both.
  std::unordered_map<Format, std::uint32_t, FormatHash> index;
};

std::size_t Workbook::FormatHash::operator()(const Format& f) const {
  auto border = [](const Border& b) {
    // 0x1000000 is one past the largest 24-bit colour, so that "no colour" does not hash like
    // black or any other. Two formats that compare equal must hash equal: a field may be hashed
    // only if the comparison covers it too.
    return qHashMulti(0, int(b.style), int(b.weight), b.color.value_or(0x1000000));
  };
  return qHashMulti(0, f.font.name, f.font.size, f.font.bold, f.font.italic, int(f.font.underline),
                    f.font.strike, f.font.color.value_or(0x1000000), f.fill.value_or(0x1000000),
                    border(f.left), border(f.top), border(f.bottom), border(f.right),
                    border(f.diagonalDown), border(f.diagonalUp), int(f.hAlign), int(f.vAlign),
                    f.wrap, f.rotation, f.indent, f.shrink, f.numberFormat);
}

Workbook::Workbook() : impl_(std::make_unique<Impl>()) {
  // Must come before any other format, so that the default one gets id 0, on which newCellFormat,
  // applyPatch and autoRowHeight rely.
  intern(Format{});
  sheets_.push_back(std::make_unique<Sheet>(this, QStringLiteral("Лист1")));
}

Workbook::~Workbook() = default;

std::uint32_t Workbook::intern(const Format& f) {
  auto it = impl_->index.find(f);
  if (it != impl_->index.end()) return it->second;
  // The id is the format's place in the table. Cells hold these numbers, so entries must not be
  // removed or reordered.
  const auto id = static_cast<std::uint32_t>(formats_.size());
  formats_.push_back(f);
  impl_->index.emplace(f, id);
  return id;
}

namespace {

// Sheet 1 is always there; any index outside 1..count is a fault of the
// caller and throws RangeError, never another sheet silently.
void checkSheetIndex(int index, int count) {
  if (index < 1 || index > count)
    throw RangeError("sheet " + std::to_string(index) + " of " + std::to_string(count));
}

}  // namespace

Sheet& Workbook::sheet(int index) {
  checkSheetIndex(index, sheetCount());
  return *sheets_[static_cast<std::size_t>(index - 1)];
}

const Sheet& Workbook::sheet(int index) const {
  checkSheetIndex(index, sheetCount());
  return *sheets_[static_cast<std::size_t>(index - 1)];
}

Sheet* Workbook::findSheet(const QString& name) {
  for (auto& s : sheets_)
    if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
  return nullptr;
}

int Workbook::indexOf(const Sheet& s) const {
  for (int i = 0; i < sheetCount(); ++i)
    if (sheets_[i].get() == &s) return i + 1;
  return 0;
}

void Workbook::selectSheet(int index) {
  // active_ counts from 0, the argument from 1. An index outside the workbook changes nothing,
  // while sheet() throws for it.
  if (index >= 1 && index <= sheetCount()) active_ = index - 1;
}

Sheet& Workbook::addSheet(const QString& name) {
  QString wanted = name;
  if (wanted.trimmed().isEmpty()) {
    for (int k = 1;; ++k) {
      // A blank name takes the first free number: with "Лист1" and "Лист3" there, the new sheet is
      // "Лист2".
      wanted = QStringLiteral("Лист") + QString::number(k);
      bool used = false;
      for (auto& s : sheets_) used = used || s->name().compare(wanted, Qt::CaseInsensitive) == 0;
      if (!used) break;
    }
  }
  auto s = std::make_unique<Sheet>(this, uniqueSheetName(wanted));
  Sheet& ref = *s;
  // The new sheet goes right after the active one and becomes active, so sheets added in a row
  // keep their order. The indexes of those behind it grow by one, but references stay good, since
  // the list holds pointers.
  sheets_.insert(sheets_.begin() + active_ + 1, std::move(s));
  active_ += 1;
  return ref;
}

bool Workbook::removeSheet(int index) {
  // A workbook must keep at least one sheet, so the last one is not removed.
  if (sheetCount() <= 1 || index < 1 || index > sheetCount()) return false;
  const int gone = index - 1;
  sheets_.erase(sheets_.begin() + gone);
  // The sheet after the removed active one becomes active (the one before
  // when it was the last); a sheet further on keeps being active.
  if (active_ > gone) --active_;
  active_ = std::clamp(active_, 0, sheetCount() - 1);
  return true;
}

QString Workbook::uniqueSheetName(const QString& wanted, const Sheet* except) const {
  QString name = wanted;
  // Characters a sheet name may not hold become "_". Apostrophes are stripped only at the ends,
  // after a first trim has bared them; the second trim takes the blanks that stood behind them.
  for (QChar& ch : name)
    if (QStringView(u":\\/?*[]").contains(ch) || ch.unicode() < 0x20) ch = u'_';
  name = name.trimmed();
  while (name.startsWith(u'\'')) name.remove(0, 1);
  while (name.endsWith(u'\'')) name.chop(1);
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("Лист");
  name = name.left(kMaxSheetName);
  auto taken = [&](const QString& n) {
    // The spreadsheet keeps this name for itself, so it counts as taken and becomes "History (2)".
    // Names that differ only in case are the same name.
    if (n.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0) return true;
    for (const auto& s : sheets_)
      if (s.get() != except && s->name().compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  if (!taken(name)) return name;
  for (int k = 2;; ++k) {
    const QString suffix = QStringLiteral(" (%1)").arg(k);
    // The name is shortened by the length of the number, so that the result stays within
    // kMaxSheetName however long the number grows.
    const QString candidate = name.left(kMaxSheetName - suffix.size()).trimmed() + suffix;
    if (!taken(candidate)) return candidate;
  }
}

// ======================================================================
// file names

QString xlsxFileName(const QString& path) {
  // A name ending in ".xls" only gets the missing "x". Any other ending is kept and added to, so
  // that "report.v2" becomes "report.v2.xlsx" and loses nothing after its dot.
  if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return path;
  if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return path + u'x';
  return path + QStringLiteral(".xlsx");
}

QString pdfFileName(const QString& path) {
  if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return path;
  return path + QStringLiteral(".pdf");
}

}  // namespace office
