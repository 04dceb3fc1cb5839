#include "office/sheetread_xml.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "office/sheetread_p.h"

namespace office::sheetread {

Expat::Expat(Handler& handler) : handler_(handler) {
  const XML_Char sep[] = {kNsSep, 0};
  XML_Parser p = XML_ParserCreateNS("UTF-8", sep[0]);
  if (!p) throw std::bad_alloc();
  parser_ = p;
  XML_SetUserData(p, this);
  XML_SetElementHandler(p, &Expat::onStart, &Expat::onEnd);
  XML_SetCharacterDataHandler(p, &Expat::onText);
  XML_SetStartDoctypeDeclHandler(p, &Expat::onDoctype);
}

Expat::~Expat() { XML_ParserFree(static_cast<XML_Parser>(parser_)); }

void Expat::stop(std::exception_ptr failure) {
  if (!failure_) failure_ = std::move(failure);
  XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

void Expat::onStart(void* self, const char* name, const char** atts) {
  auto* x = static_cast<Expat*>(self);
  if (++x->depth_ > kMaxXmlDepth) {
    x->stop(std::make_exception_ptr(LimitError("nesting")));
    return;
  }
  try {
    x->handler_.start(name, atts, x->depth_);
  } catch (...) {
    x->stop(std::current_exception());
  }
}

void Expat::onEnd(void* self, const char* name) {
  auto* x = static_cast<Expat*>(self);
  try {
    x->handler_.end(name, x->depth_);
  } catch (...) {
    x->stop(std::current_exception());
  }
  --x->depth_;
}

void Expat::onText(void* self, const char* s, int len) {
  auto* x = static_cast<Expat*>(self);
  try {
    x->handler_.text(s, len);
  } catch (...) {
    x->stop(std::current_exception());
  }
}

void Expat::onDoctype(void* self, const char*, const char*, const char*, int) {
  static_cast<Expat*>(self)->stop(std::make_exception_ptr(DamagedError("document type")));
}

void Expat::finish(int status) {
  if (failure_) std::rethrow_exception(failure_);
  if (status != XML_STATUS_OK)
    throw DamagedError(XML_ErrorString(XML_GetErrorCode(static_cast<XML_Parser>(parser_))));
}

void Expat::parse(EntryStream& in) {
  auto* p = static_cast<XML_Parser>(parser_);
  constexpr int kChunk = 256 << 10;
  for (;;) {
    void* buf = XML_GetBuffer(p, kChunk);
    if (!buf) throw std::bad_alloc();
    const qint64 n = in.read(static_cast<char*>(buf), kChunk);
    if (n < 0) in.check();  // a cut entry or the budget, before the parser's view of it
    const int got = n > 0 ? int(n) : 0;
    const int status = XML_ParseBuffer(p, got, got == 0);
    if (failure_ || status != XML_STATUS_OK) {
      in.check();
      finish(status);
    }
    if (got == 0) break;
  }
  in.finish();
  finish(XML_STATUS_OK);
}

void Expat::parse(const QByteArray& bytes) {
  auto* p = static_cast<XML_Parser>(parser_);
  finish(XML_Parse(p, bytes.constData(), int(bytes.size()), 1));
}

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

namespace {

// A decimal text from_chars found out of a double's range: true when it is
// too small (it rounds to zero), false when too large. Its magnitude is
// 10^(place of the first significant digit + exponent); the exponent is
// counted saturating, however many digits it has.
bool underflows(std::string_view s) {
  size_t i = s.front() == '-' ? 1 : 0;
  int64_t lead = -1;  // power of ten of the first significant digit, -1: none yet
  int64_t intDigits = 0, zerosAfterPoint = 0;
  bool point = false, significant = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    const char c = s[i];
    if (c == '.') {
      point = true;
    } else if (!significant && c == '0') {
      if (point) ++zerosAfterPoint;
    } else {
      if (!significant) {
        significant = true;
        lead = point ? -(zerosAfterPoint + 1) : 0;
      }
      if (!point) ++intDigits;
    }
  }
  if (significant && lead == 0) lead = intDigits - 1;
  int64_t exp = 0;
  bool negative = false;
  if (i < s.size()) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    for (; i < s.size(); ++i) exp = std::min<int64_t>(exp * 10 + (s[i] - '0'), int64_t(1) << 40);
  }
  return lead + (negative ? -exp : exp) < 0;
}

}  // namespace

bool parseDouble(std::string_view s, double& out) {
  s = trimmed(s);
  // One sign at most: "+-5" is no number.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
  }
  if (s.empty()) return false;
  // Most numbers of a workbook are short decimals ("12", "-9.25"): digits
  // up to 2^53 are exact in a double, and so is a power of ten up to 1e22,
  // so one division gives the correctly rounded value from_chars would.
  {
    static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = s.front() == '-' ? 1 : 0;
    uint64_t m = 0;
    int digits = 0, places = -1;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9') {
        if (++digits > 19) break;
        m = m * 10 + uint64_t(c - '0');
        if (places >= 0) ++places;
      } else if (c == '.' && places < 0) {
        places = 0;
      } else {
        break;
      }
    }
    if (i == s.size() && digits > 0 && m <= (uint64_t(1) << 53) && places <= 22) {
      double d = double(m);
      if (places > 0) d /= kTen[places];
      out = s.front() == '-' ? -d : d;
      return true;
    }
  }
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (end != s.data() + s.size()) return false;
  // A text too small for a double stands for the zero it rounds to; one too
  // large for any double is no number a cell holds.
  if (ec == std::errc::result_out_of_range && underflows(s)) {
    out = s.front() == '-' ? -0.0 : 0.0;
    return true;
  }
  return ec == std::errc() && std::isfinite(out);
}

bool pastDouble(std::string_view s) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
  }
  if (s.empty()) return false;
  double out = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (end != s.data() + s.size()) return false;
  return ec == std::errc::result_out_of_range ? !underflows(s) : !std::isfinite(out);
}

bool parseIndex(const char* s, uint64_t max, uint64_t& out) {
  uint64_t n = 0;
  const char* p = s;
  for (; *p >= '0' && *p <= '9' && p - s < 18; ++p) n = n * 10 + uint64_t(*p - '0');
  if (*p == 0 && p != s) {
    out = n;
    return n <= max;
  }
  return parseUnsigned(s, max, out);
}

bool parseUnsigned(std::string_view s, uint64_t max, uint64_t& out) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '-') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out <= max;
}

}  // namespace office::sheetread
