#pragma once

// libexpat under the readers' hot parts (sheets, shared strings, .ods
// content): names and attribute values are handed over as the parser holds
// them, never copied. Not for use outside office/.

#include <QByteArray>
#include <cstring>
#include <exception>
#include <string_view>

namespace office::sheetread {

class EntryStream;

// Element names come as "namespace\x01local", or "local" without one.
constexpr char kNsSep = '\x01';

inline const char* localName(const char* name) {
  const char* sep = std::strrchr(name, kNsSep);
  return sep ? sep + 1 : name;
}
inline std::string_view nsOf(const char* name) {
  const char* sep = std::strrchr(name, kNsSep);
  return sep ? std::string_view(name, size_t(sep - name)) : std::string_view();
}
inline bool isLocal(const char* name, const char* local) {
  return std::strcmp(localName(name), local) == 0;
}
inline bool isName(const char* name, std::string_view ns, const char* local) {
  return nsOf(name) == ns && isLocal(name, local);
}
// The value of the attribute of this full name ("local" or
// "namespace\x01local"); null when it is absent.
inline const char* attribute(const char** atts, const char* name) {
  for (; *atts; atts += 2)
    if (std::strcmp(atts[0], name) == 0) return atts[1];
  return nullptr;
}

// One pass over a part. The handler sees every element's start and end
// and the character data between them; it may stop the pass with a failure,
// which parse() then throws. Deeper nesting than kMaxXmlDepth is a
// LimitError, malformed XML and any document type declaration (entities
// have no place in a workbook) a DamagedError, a failing stream its own.
class Expat {
 public:
  // `depth` is the element's own: 1 for the root.
  struct Handler {
    virtual ~Handler() = default;
    virtual void start(const char* name, const char** atts, int depth) = 0;
    virtual void end(const char* name, int depth) = 0;
    virtual void text(const char*, int) {}
  };
  explicit Expat(Handler& handler);
  ~Expat();
  Expat(const Expat&) = delete;
  Expat& operator=(const Expat&) = delete;

  void parse(EntryStream& in);
  void parse(const QByteArray& bytes);
  // Ends the pass; parse() throws `failure`.
  void stop(std::exception_ptr failure);

 private:
  static void onStart(void* self, const char* name, const char** atts);
  static void onEnd(void* self, const char* name);
  static void onText(void* self, const char* s, int len);
  static void onDoctype(void* self, const char*, const char*, const char*, int);
  void finish(int status);

  void* parser_;
  Handler& handler_;
  std::exception_ptr failure_;
  int depth_ = 0;
};

// Parses a double written in a part ("1", "-2.5E-3", " 7 "), ASCII blanks
// around it allowed; false when it is none or not finite.
bool parseDouble(std::string_view s, double& out);
// Whether a text parseDouble refuses is a number past what a double holds:
// one too large ("1e400"), or an infinity or NaN as writers spell them
// ("inf", "-INF", "nan").
bool pastDouble(std::string_view s);
// A whole number without sign; false when it is none or over `max`.
bool parseUnsigned(std::string_view s, uint64_t max, uint64_t& out);
// The same for a value as the parser hands it over, plain digits at once.
bool parseIndex(const char* s, uint64_t max, uint64_t& out);
std::string_view trimmed(std::string_view s);

}  // namespace office::sheetread
