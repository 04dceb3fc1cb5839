// Comma, semicolon or tab separated text. Russian lists come in UTF-8 or in
// Windows-1251, usually with ";" between the fields. The fields are cut
// from the file's bytes as they stand (the separators, quotes and line
// ends are the same bytes in both encodings) and only each field's text is
// decoded, so the file is not copied whole on the way.
#include <QDate>
#include <QStringDecoder>
#include <utility>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"
#include "platform/numbers.h"

namespace office::sheetread {

namespace {

char delimiterOf(QByteArrayView text) {
  int semi = 0, comma = 0, tab = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size() && i < 65536; ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') {
      if (semi + comma + tab > 0) break;
      continue;
    }
    if (c == ';') ++semi;
    if (c == ',') ++comma;
    if (c == '\t') ++tab;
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

class Parser {
 public:
  Parser(Store& store, QByteArrayView text, bool utf8)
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
      const char c = text_[i];
      if (c == '"') {
        i = quoted(i + 1);
      } else {
        const qsizetype start = i;
        while (i < n && text_[i] != delimiter_ && text_[i] != '\n' && text_[i] != '\r') ++i;
        cell(text_.sliced(start, i - start));
      }
      if (i >= n) break;
      if (text_[i] == delimiter_) {
        ++i;
        ++col_;
        continue;
      }
      // A line end: \r\n, \n or \r.
      if (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
      ++i;
      ++row_;
      col_ = 0;
    }
  }

 private:
  // A field in quotes, from just after the opening quote; "" is one quote.
  // What follows the closing quote up to the separator belongs to the field
  // too, as the spreadsheet applications take it.
  qsizetype quoted(qsizetype i) {
    const qsizetype n = text_.size();
    QByteArray field;
    for (;;) {
      const qsizetype q = text_.indexOf('"', i);
      // A quote left open runs to the end of the file: the file was cut.
      if (q < 0) throw DamagedError("open quote");
      field.append(text_.sliced(i, q - i));
      i = q + 1;
      if (i < n && text_[i] == '"') {
        field.append('"');
        ++i;
        continue;
      }
      break;
    }
    const qsizetype start = i;
    while (i < n && text_[i] != delimiter_ && text_[i] != '\n' && text_[i] != '\r') ++i;
    field.append(text_.sliced(start, i - start));
    cell(field);
    return i;
  }

  void cell(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    const QString s = utf8_ ? data::decodeText(bytes) : decoder_.decode(bytes);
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
  QByteArrayView text_;
  bool utf8_;
  char delimiter_;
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
    // UTF-16: made UTF-8 once, a piece at a time, then read like any other.
    // The file's mark is passed over here: a U+FEFF after it is text.
    const QSysInfo::Endian order =
        raw.startsWith("\xFF\xFE") ? QSysInfo::LittleEndian : QSysInfo::BigEndian;
    const QByteArrayView body = QByteArrayView(raw).sliced(2);
    constexpr qsizetype kPiece = 8 << 20;  // even: no unit is cut
    QByteArray utf8;
    QChar high;  // the first half of a pair cut by a piece's end
    for (qsizetype at = 0; at < body.size(); at += kPiece) {
      QString piece =
          data::decodeText16(body.sliced(at, std::min(kPiece, body.size() - at)), order);
      if (!high.isNull()) piece.prepend(std::exchange(high, QChar()));
      if (at + kPiece < body.size() && !piece.isEmpty() && piece.back().isHighSurrogate()) {
        high = piece.back();
        piece.chop(1);
      }
      utf8 += piece.toUtf8();
      store.pollNow();
    }
    Parser(store, utf8, true).run();
    return;
  }
  QByteArrayView text(raw);
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
  Parser(store, text, text.isValidUtf8()).run();
}

}  // namespace office::sheetread
