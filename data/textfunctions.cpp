// Text comparison that ignores letter case in every alphabet: the collation
// TFOLD, declared on the text fields of the schema, and like(), upper() and
// lower() in place of SQLite's ASCII-only built-ins.
#include <QChar>
#include <QString>
#include <QVarLengthArray>
#include <sqlite3.h>

#include "data/database.h"

namespace data {
namespace {

// Decodes one UTF-8 sequence at p (n bytes left); a malformed byte stands
// for itself so that every input has some order.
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
  p += extra;
  return cp;
}

inline char32_t fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return QChar::toCaseFolded(c);
}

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
  const QString s = QString::fromUtf8(p, sqlite3_value_bytes(argv[0]));
  const QByteArray out = (Upper ? s.toUpper() : s.toLower()).toUtf8();
  sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

void registerTextFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_collation_v2(db, "TFOLD", SQLITE_UTF8, nullptr, foldCompare, nullptr);
  sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, caseFunc<true>, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, caseFunc<false>, nullptr, nullptr,
                             nullptr);
}

}  // namespace data
