// Text comparison that ignores letter case in every alphabet: the collation
// TEXTORDER and the fold function the program's queries use, like(), upper()
// and lower() in place of SQLite's ASCII-only built-ins, and TFOLD, which
// files of the earlier builds name in their schema.
#include <sqlite3.h>
#include <QChar>
#include <QString>
#include <QVarLengthArray>
#include <QtEndian>
#include <array>
#include <cstring>

#include "data/database.h"
#include "data/text.h"

namespace data {
namespace {

// Decodes one UTF-8 sequence at p; a malformed byte stands for the
// character of its value, so that every input reads as some text. What it
// returns is always a character (never a surrogate, never past U+10FFFF),
// so the text read back and written again decodes to the same characters.
char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end) {
  const unsigned c = *p++;
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return c;
  }
  if (end - p < extra) return c;
  for (int i = 0; i < extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return c;
  p += extra;
  return cp;
}

// The one case-fold rule of every comparison: a character at a time, the
// Latin and Cyrillic letters from a table made once.
const std::array<char16_t, 0x500> kFolds = [] {
  std::array<char16_t, 0x500> t{};
  for (char32_t c = 0; c < t.size(); ++c) t[c] = char16_t(QChar::toCaseFolded(c));
  return t;
}();

inline char32_t fold(char32_t c) { return c < kFolds.size() ? kFolds[c] : QChar::toCaseFolded(c); }

// Utf-16 counterpart of decodeUtf8; a lone surrogate stands for itself.
char32_t decodeUtf16(const char16_t*& p, const char16_t* end) {
  const char16_t c = *p++;
  if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
    return QChar::surrogateToUcs4(c, *p++);
  return c;
}

// The letter a folded character sorts with: "ё" with "е".
inline char32_t primary(char32_t folded) { return folded == U'\u0451' ? U'\u0435' : folded; }

// Code points weighed in UTF-16 order (U+E000..U+FFFF after the characters
// outside the basic plane), so that QString order of sort keys agrees.
inline char32_t weight(char32_t c) { return c >= 0xE000 && c <= 0xFFFF ? c + 0x200000 : c; }

// Alphabetical order: first by the primary letters, then, between texts
// equal there, by the folded characters.
template <class Ch, char32_t (*Decode)(const Ch*&, const Ch*)>
int orderCompare(const Ch* a0, const Ch* ea, const Ch* b0, const Ch* eb) {
  for (int pass = 0; pass < 2; ++pass) {
    const Ch* a = a0;
    const Ch* b = b0;
    while (a < ea && b < eb) {
      char32_t ca = fold(Decode(a, ea));
      char32_t cb = fold(Decode(b, eb));
      if (pass == 0) {
        ca = primary(ca);
        cb = primary(cb);
      }
      if (ca != cb) return weight(ca) < weight(cb) ? -1 : 1;
    }
    if (a < ea) return 1;
    if (b < eb) return -1;
  }
  return 0;
}

int orderCollation(void*, int n1, const void* v1, int n2, const void* v2) {
  auto* a = static_cast<const unsigned char*>(v1);
  auto* b = static_cast<const unsigned char*>(v2);
  return orderCompare<unsigned char, decodeUtf8>(a, a + n1, b, b + n2);
}

// The UTF-8 bytes of one character into out (room for 4); returns their count.
int encodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (c >> 18));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

void appendUtf8(QByteArray& out, char32_t c) {
  char b[4];
  out.append(b, encodeUtf8(c, b));
}

void appendUtf16(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(char16_t(c));
  }
}

// textfold(s): foldText in SQL.
void foldFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* p = sqlite3_value_text(argv[0]);
  const auto* e = p + sqlite3_value_bytes(argv[0]);
  QByteArray out;
  out.reserve(e - p);
  while (p < e) appendUtf8(out, fold(decodeUtf8(p, e)));
  sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// isfold(f, s): f holds exactly the bytes of textfold(s) (both Null counts
// too), the name's index is searched by those bytes: opening the file
// checks every entry's fold with it.
void isFoldFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const bool nullF = sqlite3_value_type(argv[0]) == SQLITE_NULL;
  const bool nullS = sqlite3_value_type(argv[1]) == SQLITE_NULL;
  if (nullF || nullS) {
    sqlite3_result_int(ctx, nullF == nullS);
    return;
  }
  const auto* f = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const auto* ef = f + sqlite3_value_bytes(argv[0]);
  const auto* p = sqlite3_value_text(argv[1]);
  const auto* e = p + sqlite3_value_bytes(argv[1]);
  while (p < e) {
    char b[4];
    const int n = encodeUtf8(fold(decodeUtf8(p, e)), b);
    if (ef - f < n || std::memcmp(f, b, size_t(n)) != 0) {
      sqlite3_result_int(ctx, 0);
      return;
    }
    f += n;
  }
  sqlite3_result_int(ctx, f == ef);
}

// The earlier builds' collation: folded code points, no alphabetical order.
int foldCompare(void*, int n1, const void* v1, int n2, const void* v2) {
  auto* a = static_cast<const unsigned char*>(v1);
  auto* b = static_cast<const unsigned char*>(v2);
  const unsigned char* ea = a + n1;
  const unsigned char* eb = b + n2;
  while (a < ea && b < eb) {
    const char32_t ca = fold(decodeUtf8(a, ea));
    const char32_t cb = fold(decodeUtf8(b, eb));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a < ea) return 1;
  if (b < eb) return -1;
  return 0;
}

using Chars = QVarLengthArray<char32_t, 128>;

void foldedChars(sqlite3_value* v, Chars& out) {
  auto* p = static_cast<const unsigned char*>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  out.clear();
  if (!p) return;
  const unsigned char* e = p + n;
  while (p < e) out.append(fold(decodeUtf8(p, e)));
}

bool likeMatch(const Chars& p, const Chars& s, char32_t esc, bool hasEsc) {
  qsizetype pi = 0, si = 0, starP = -1, starS = 0;
  const qsizetype pn = p.size(), sn = s.size();
  while (si < sn) {
    if (pi < pn) {
      const char32_t c = p[pi];
      if (hasEsc && c == esc) {
        if (pi + 1 < pn && p[pi + 1] == s[si]) {
          pi += 2;
          ++si;
          continue;
        }
      } else if (c == U'%') {
        starP = ++pi;
        starS = si;
        continue;
      } else if (c == U'_' || c == s[si]) {
        ++pi;
        ++si;
        continue;
      }
    }
    if (starP < 0) return false;
    pi = starP;
    si = ++starS;
  }
  while (pi < pn && p[pi] == U'%') ++pi;
  return pi == pn;
}

void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(ctx);
      return;
    }
  Chars pattern, text, esc;
  foldedChars(argv[0], pattern);
  foldedChars(argv[1], text);
  bool hasEsc = false;
  char32_t escChar = 0;
  if (argc == 3) {
    foldedChars(argv[2], esc);
    if (esc.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    hasEsc = true;
    escChar = esc[0];
  }
  sqlite3_result_int(ctx, likeMatch(pattern, text, escChar, hasEsc) ? 1 : 0);
}

template <bool Upper>
void caseFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QString s = decodeText(QByteArrayView(p, sqlite3_value_bytes(argv[0])));
  const QByteArray out = (Upper ? s.toUpper() : s.toLower()).toUtf8();
  sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

QString foldText(QStringView s) {
  QString out;
  out.reserve(s.size());
  const char16_t* p = s.utf16();
  const char16_t* e = p + s.size();
  while (p < e) appendUtf16(out, fold(decodeUtf16(p, e)));
  return out;
}

QString decodeText(QByteArrayView utf8) {
  // Well-formed text reads as Qt reads it; only where Qt put U+FFFD (for a
  // malformed byte, or a stored U+FFFD) is the text read again by the rule,
  // and where it begins with a BOM, which Qt is never given: what it makes
  // of one differs between its versions, and the collation keeps it.
  if (!utf8.startsWith("\xEF\xBB\xBF")) {
    QString s = QString::fromUtf8(utf8);
    if (!s.contains(QChar::ReplacementCharacter)) return s;
  }
  QString out;
  out.reserve(utf8.size());
  auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* e = p + utf8.size();
  while (p < e) appendUtf16(out, decodeUtf8(p, e));
  return out;
}

QString decodeText16(QByteArrayView bytes, QSysInfo::Endian order) {
  const qsizetype n = bytes.size() / 2;
  QString out(n, Qt::Uninitialized);
  if (order == QSysInfo::BigEndian)
    qFromBigEndian<char16_t>(bytes.data(), n, out.data());
  else
    qFromLittleEndian<char16_t>(bytes.data(), n, out.data());
  return out;
}

void appendFolded(std::u32string& out, QByteArrayView utf8) {
  auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* e = p + utf8.size();
  while (p < e) out += fold(decodeUtf8(p, e));
}

void appendFoldedField(std::u32string& out, KeyField kind, QByteArrayView utf8) {
  out += char32_t(kind);
  if (kind == KeyField::Null) return;
  const size_t at = out.size();
  out.push_back(0);
  appendFolded(out, utf8);
  out[at] = char32_t(out.size() - at - 1);
}

QString textSortKey(QStringView s) {
  // the primary letters, then the folded text breaking ties
  const QString folded = foldText(s);
  QString key;
  key.reserve(2 * folded.size() + 1);
  for (QChar c : folded) key += c == u'\u0451' ? QChar(u'\u0435') : c;
  key += QChar(0);
  key += folded;
  return key;
}

int compareText(QStringView a, QStringView b) {
  const char16_t* pa = a.utf16();
  const char16_t* pb = b.utf16();
  return orderCompare<char16_t, decodeUtf16>(pa, pa + a.size(), pb, pb + b.size());
}

void registerTextFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_collation_v2(db, "TFOLD", SQLITE_UTF8, nullptr, foldCompare, nullptr);
  sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, orderCollation, nullptr);
  sqlite3_create_function_v2(db, "textfold", 1, flags, nullptr, foldFunc, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "isfold", 2, flags, nullptr, isFoldFunc, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, caseFunc<true>, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, caseFunc<false>, nullptr, nullptr,
                             nullptr);
}

}  // namespace data
