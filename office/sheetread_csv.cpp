// Comma, semicolon or tab separated text. Russian lists come in UTF-8 or in
// Windows-1251, usually with ";" between the fields, now and then in
// UTF-16. The fields are cut from the file's bytes as they stand (the
// separators, quotes and line ends are the same bytes in both 8-bit
// encodings) and only each field's text is decoded, so the file is not
// copied whole on the way; a UTF-16 file is decoded whole first and its
// fields cut from the units.
#include <QDate>
#include <QStringDecoder>
#include <type_traits>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"
#include "platform/numbers.h"

namespace office::sheetread {

namespace {

// A unit of the text: a byte of an 8-bit text, a UTF-16 unit.
char16_t unitAt(QByteArrayView text, qsizetype i) { return uint8_t(text[i]); }
char16_t unitAt(QStringView text, qsizetype i) { return text[i].unicode(); }
qsizetype quoteFrom(QByteArrayView text, qsizetype i) { return text.indexOf('"', i); }
qsizetype quoteFrom(QStringView text, qsizetype i) { return text.indexOf(u'"', i); }

template <class View>
char delimiterOf(View text) {
  int semi = 0, comma = 0, tab = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size() && i < 65536; ++i) {
    const char16_t c = unitAt(text, i);
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\n' || c == u'\r') {
      if (semi + comma + tab > 0) break;
      continue;
    }
    if (c == u';') ++semi;
    if (c == u',') ++comma;
    if (c == u'\t') ++tab;
  }
  if (semi >= comma && semi >= tab && semi > 0) return ';';
  if (tab >= comma && tab > 0) return '\t';
  return ',';
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// [+-](0|[1-9][0-9]*)([.,][0-9]+)?([eE][+-]?[0-9]+)?
bool looksLikeNumber(QStringView s) {
  qsizetype i = 0;
  const qsizetype n = s.size();
  if (n == 0 || n >= 40) return false;
  if (s[i] == u'+' || s[i] == u'-') ++i;
  if (i >= n || !isDigit(s[i])) return false;
  if (s[i] == u'0') {
    ++i;
  } else {
    while (i < n && isDigit(s[i])) ++i;
  }
  if (i < n && (s[i] == u'.' || s[i] == u',')) {
    ++i;
    if (i >= n || !isDigit(s[i])) return false;
    while (i < n && isDigit(s[i])) ++i;
  }
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    if (i >= n || !isDigit(s[i])) return false;
    while (i < n && isDigit(s[i])) ++i;
  }
  return i == n;
}

// dd.mm.yyyy with one- or two-digit day and month.
QDate dateOf(QStringView s) {
  const qsizetype d1 = s.indexOf(u'.');
  const qsizetype d2 = d1 < 0 ? -1 : s.indexOf(u'.', d1 + 1);
  if (d1 < 1 || d1 > 2 || d2 - d1 - 1 < 1 || d2 - d1 - 1 > 2 || s.size() - d2 - 1 != 4) return {};
  for (qsizetype i = 0; i < s.size(); ++i)
    if (i != d1 && i != d2 && !isDigit(s[i])) return {};
  return QDate(s.mid(d2 + 1).toInt(), s.mid(d1 + 1, d2 - d1 - 1).toInt(), s.left(d1).toInt());
}

// The fields of a text of bytes (QByteArrayView, UTF-8 or Windows-1251)
// or of UTF-16 units already decoded (QStringView).
template <class View>
class Parser {
  static constexpr bool kUnits = std::is_same_v<View, QStringView>;
  using Field = std::conditional_t<kUnits, QString, QByteArray>;

 public:
  Parser(Store& store, View text, bool utf8 = true)
      : store_(store),
        text_(text),
        utf8_(utf8),
        delimiter_(delimiterOf(text)),
        dateFmt_(store.addFormat(QStringLiteral("dd.mm.yyyy"))) {
    if (!utf8_) decoder_ = QStringDecoder("windows-1251");
  }

  void run() {
    const qsizetype n = text_.size();
    qsizetype i = 0;
    while (i < n) {
      store_.poll();
      if (at(i) == u'"') {
        i = quoted(i + 1);
      } else {
        const qsizetype start = i;
        while (i < n && !endsField(i)) ++i;
        cell(text_.sliced(start, i - start));
      }
      if (i >= n) break;
      if (at(i) == delimiter_) {
        ++i;
        ++col_;
        continue;
      }
      // A line end: \r\n, \n or \r.
      if (at(i) == u'\r' && i + 1 < n && at(i + 1) == u'\n') ++i;
      ++i;
      ++row_;
      col_ = 0;
    }
  }

 private:
  char16_t at(qsizetype i) const { return unitAt(text_, i); }
  bool endsField(qsizetype i) const {
    const char16_t c = at(i);
    return c == delimiter_ || c == u'\n' || c == u'\r';
  }

  // A field in quotes, from just after the opening quote; "" is one quote.
  // What follows the closing quote up to the separator belongs to the field
  // too, as the spreadsheet applications take it.
  qsizetype quoted(qsizetype i) {
    const qsizetype n = text_.size();
    Field field;
    for (;;) {
      const qsizetype q = quoteFrom(text_, i);
      // A quote left open runs to the end of the file: the file was cut.
      if (q < 0) throw DamagedError("open quote");
      field.append(text_.sliced(i, q - i));
      i = q + 1;
      if (i < n && at(i) == u'"') {
        field.append(text_.sliced(q, 1));
        ++i;
        continue;
      }
      break;
    }
    const qsizetype start = i;
    while (i < n && !endsField(i)) ++i;
    field.append(text_.sliced(start, i - start));
    cell(View(field));
    return i;
  }

  QString decoded(QByteArrayView bytes) {
    return utf8_ ? data::decodeText(bytes) : decoder_.decode(bytes);
  }
  static QString decoded(QStringView units) { return units.toString(); }

  void cell(View field) {
    if (field.isEmpty()) return;
    const QString s = decoded(field);
    CellKind kind = CellKind::Text;
    double v = 0;
    uint32_t format = 0;
    if (looksLikeNumber(s)) {
      if (const auto d = platform::parseNumber(s)) {
        kind = CellKind::Number;
        v = *d;
      }
    } else if (const QDate d = dateOf(s); d.isValid()) {
      kind = CellKind::DateTime;
      v = serialOf(d.year(), d.month(), d.day());
      format = dateFmt_;
    }
    // Rows past the sheet's end are refused here, with the limit named.
    Cell& c = store_.put(0, row_, col_, kind);
    c.number = v;
    c.format = format;
    c.text = store_.addString(s);  // shown as written
  }

  Store& store_;
  View text_;
  bool utf8_;
  char16_t delimiter_;
  uint32_t dateFmt_;
  QStringDecoder decoder_;
  int row_ = 0, col_ = 0;
};

}  // namespace

void readCsv(const QByteArray& raw, Store& store, const QString& sheetName) {
  // The text is held while it is read: it counts against the cap.
  store.charge(raw.size());
  store.addSheet(sheetName);
  if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
    // UTF-16: every unit decoded as it stands, a piece at a time, and the
    // fields cut from the units. The file's mark is passed over here: a
    // U+FEFF after it is text.
    const QSysInfo::Endian order =
        raw.startsWith("\xFF\xFE") ? QSysInfo::LittleEndian : QSysInfo::BigEndian;
    const QByteArrayView body = QByteArrayView(raw).sliced(2);
    store.charge(body.size());             // the units, held beside the bytes
    constexpr qsizetype kPiece = 8 << 20;  // even: no unit is cut
    QString units;
    units.reserve(body.size() / 2);
    for (qsizetype at = 0; at < body.size(); at += kPiece) {
      units += data::decodeText16(body.sliced(at, std::min(kPiece, body.size() - at)), order);
      store.pollNow();
    }
    Parser<QStringView>(store, units).run();
    return;
  }
  QByteArrayView text(raw);
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
  Parser<QByteArrayView>(store, text, text.isValidUtf8()).run();
}

}  // namespace office::sheetread
