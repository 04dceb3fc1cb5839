// .xlsx and .xlsm, transitional or strict Office Open XML, read as streams.
// Every part is found through the relationships of the part that names it,
// never by its usual name, a sheet id or a position; every cell type of the
// format is taken (numbers, dates, shared and inline strings, booleans,
// errors, formula results as the file keeps them). A part that is named
// but absent, or that does not read whole, makes the file damaged.
#include <QDateTime>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"
#include "office/sheetread_xml.h"

namespace office::sheetread {

namespace {

const QString kPackageRelNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kContentTypesNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
// The same structure under its transitional and its strict names.
const QString kMainNs[] = {
    QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"),
    QStringLiteral("http://purl.oclc.org/ooxml/spreadsheetml/main")};
const QString kRelNs[] = {
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
    QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships")};
const QString kDrawNs[] = {QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"),
                           QStringLiteral("http://purl.oclc.org/ooxml/drawingml/main")};
const QString kXdrNs[] = {
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"),
    QStringLiteral("http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing")};

// Macro sheets ("xlMacrosheet", "xlIntlMacrosheet") have a type of the
// application's own.
const QString kMacroSheetType =
    QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/xl");

template <size_t N>
bool oneOf(QStringView ns, const QString (&names)[N]) {
  for (const QString& n : names)
    if (ns == n) return true;
  return false;
}

// Text of the format's strings: "_xHHHH_" stands for the character HHHH
// (how control characters and a literal "_x" are written).
QString unescaped(QString s) {
  if (!s.contains(QLatin1String("_x"))) return s;
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
      // Exactly four hex digits: no sign, blank or "0x" a number parser takes.
      char16_t code = 0;
      qsizetype k = 2;
      for (; k < 6; ++k) {
        const char16_t c = s[i + k].unicode();
        const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                          : c >= u'A' && c <= u'F' ? c - u'A' + 10
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                   : -1;
        if (digit < 0) break;
        code = char16_t(code * 16 + digit);
      }
      if (k == 6) {
        out += QChar(code);
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

struct Rel {
  QString id, type, target;
  bool external = false;
};

// A relationship type by its last segment, under either family of names.
bool typeIs(const Rel& r, QLatin1StringView kind) {
  for (const QString& base : kRelNs)
    if (r.type.size() == base.size() + 1 + kind.size() && r.type.startsWith(base) &&
        r.type[base.size()] == u'/' && QStringView(r.type).mid(base.size() + 1) == kind)
      return true;
  return false;
}

// The relationships part `part` of the package.
std::vector<Rel> readRels(Package& pkg, const QString& part) {
  const QByteArray xml = pkg.read(part);
  const Store* store = pkg.store();
  std::vector<Rel> out;
  QXmlStreamReader r(xml);
  if (!toRoot(r, store) || r.namespaceUri() != kPackageRelNs ||
      r.name() != QLatin1String("Relationships"))
    throw DamagedError("relationships");
  while (!r.atEnd()) {
    poll(store);
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.name() != QLatin1String("Relationship")) {
      skipElement(r, store);
      continue;
    }
    const auto a = r.attributes();
    out.push_back({a.value(QLatin1String("Id")).toString(),
                   a.value(QLatin1String("Type")).toString(),
                   a.value(QLatin1String("Target")).toString(),
                   a.value(QLatin1String("TargetMode"))
                           .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0});
    skipElement(r, store);
  }
  if (r.hasError()) throw DamagedError("relationships");
  return out;
}

QString dirOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash + 1);
}
QString relsOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return dirOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}
// A target as a part name: an absolute one ("/xl/worksheets/sheet1.xml")
// from the package root, a relative one from the folder of the part that
// names it.
// As URIs resolve, ".." at the root stays there ("../xl/workbook.xml" from
// the package's own relationships is "/xl/workbook.xml").
QString resolve(const QString& fromPart, const QString& target) {
  const QString t = QUrl::fromPercentEncoding(target.toUtf8());
  QStringList out;
  for (const QString& seg : (t.startsWith(u'/') ? t : dirOf(fromPart) + t).split(u'/')) {
    if (seg == QLatin1String("..")) {
      if (!out.isEmpty()) out.removeLast();
    } else if (!seg.isEmpty() && seg != QLatin1String(".")) {
      out << seg;
    }
  }
  return out.join(u'/');
}

// ---- styles: which cell format shows which number format

struct Styles {
  std::vector<uint32_t> xfFormat;  // cell format -> store format
  std::vector<bool> xfDate;
  bool present = false;
};

Styles readStyles(const QByteArray& xml, Store& store) {
  QXmlStreamReader r(xml);
  if (!toRoot(r, &store) || !oneOf(r.namespaceUri(), kMainNs) ||
      r.name() != QLatin1String("styleSheet"))
    throw DamagedError("styles");
  std::unordered_map<int, QString> custom;
  std::vector<int> xfIds;
  int depth = 0;
  QString sectionName;
  while (!r.atEnd()) {
    store.poll();
    const auto t = r.readNext();
    if (t == QXmlStreamReader::EndElement) {
      if (--depth < 0) break;
      continue;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    if (depth == 0) {
      sectionName = r.name().toString();
      if (sectionName != QLatin1String("numFmts") && sectionName != QLatin1String("cellXfs")) {
        skipElement(r, &store);
        continue;
      }
      ++depth;
      continue;
    }
    const auto a = r.attributes();
    bool ok = true;
    const int id = a.hasAttribute(QLatin1String("numFmtId"))
                       ? a.value(QLatin1String("numFmtId")).toInt(&ok)
                       : 0;
    if (!ok || id < 0) throw DamagedError("number format id");
    if (sectionName == QLatin1String("numFmts") && r.name() == QLatin1String("numFmt"))
      custom[id] = a.value(QLatin1String("formatCode")).toString();
    else if (sectionName == QLatin1String("cellXfs") && r.name() == QLatin1String("xf"))
      xfIds.push_back(id);
    skipElement(r, &store);
  }
  if (r.hasError()) throw DamagedError("styles");
  Styles s;
  s.present = true;
  for (const int id : xfIds) {
    store.poll();
    const auto it = custom.find(id);
    // Ids from 164 on are the file's own; one it does not define is a
    // broken reference, not General.
    if (it == custom.end() && id >= 164) throw DamagedError("number format");
    const uint32_t f = store.addFormat(it != custom.end() ? it->second : builtinFormat(id));
    s.xfFormat.push_back(f);
    s.xfDate.push_back(store.format(f).isDate());
  }
  return s;
}

// ---- shared strings and cells, on libexpat

// The text of a string item (<si> or <is>) as it is parsed: its <t>, or
// the <t> of its runs; phonetic hints and run properties are left out.
class RichText {
 public:
  // Call with every event inside the item (not its own start or end).
  void start(const char* name) {
    if (skip_ > 0) {
      ++skip_;
      return;
    }
    if (inT_) throw DamagedError("element in a text");
    const char* local = localName(name);
    if (std::strcmp(local, "t") == 0) {
      inT_ = true;
    } else if (std::strcmp(local, "r") == 0) {
      if (++runs_ > 1) throw DamagedError("run in a run");
    } else {
      skip_ = 1;  // run properties, phonetic runs and their properties
    }
  }
  void end(const char* name) {
    if (skip_ > 0) {
      --skip_;
    } else if (inT_) {
      inT_ = false;
    } else if (isLocal(name, "r")) {
      --runs_;
    }
  }
  void text(const char* s, int len) {
    if (inT_ && skip_ == 0) bytes_.append(s, size_t(len));
  }
  // The text, and the item ready for the next one.
  QString take() {
    QString out = data::decodeText(bytes_);
    const bool escapes = bytes_.find("_x") != std::string::npos;
    clear();
    return escapes ? unescaped(std::move(out)) : out;
  }
  void clear() {
    bytes_.clear();
    inT_ = false;
    runs_ = skip_ = 0;
  }

 private:
  std::string bytes_;
  bool inT_ = false;
  int runs_ = 0, skip_ = 0;
};

bool isMainNs(std::string_view ns) {
  for (const QString& n : kMainNs)
    if (ns.size() == size_t(n.size()) && QLatin1StringView(ns.data(), qsizetype(ns.size())) == n)
      return true;
  return false;
}

struct SharedStrings {
  uint32_t first = 0;  // store index of string 0
  uint32_t count = 0;
  bool present = false;
};

class SharedStringsHandler final : public Expat::Handler {
 public:
  SharedStringsHandler(Store& store, SharedStrings& out) : store_(store), out_(out) {}
  void start(const char* name, const char**, int d) override {
    if (d == 1) {
      if (!isMainNs(nsOf(name)) || !isLocal(name, "sst")) throw DamagedError("shared strings");
      out_.present = true;
      out_.first = uint32_t(store_.strings.size());
    } else if (d == 2) {
      inItem_ = isLocal(name, "si");
    } else if (inItem_) {
      item_.start(name);
    }
  }
  void end(const char* name, int d) override {
    if (d == 2 && inItem_) {
      store_.addString(item_.take());
      ++out_.count;
      inItem_ = false;
    } else if (d > 2 && inItem_) {
      item_.end(name);
    }
  }
  void text(const char* s, int len) override {
    if (inItem_) item_.text(s, len);
  }

 private:
  Store& store_;
  SharedStrings& out_;
  RichText item_;
  bool inItem_ = false;
};

SharedStrings readSharedStrings(EntryStream& in, Store& store) {
  SharedStrings out;
  SharedStringsHandler h(store, out);
  Expat(h).parse(in);
  return out;
}

// Where an "A1" reference points: a place of the sheet, one beyond its
// last column or row (a reference still, refused with the sheet's size), or
// no reference at all.
enum class Ref { Place, PastLastColumn, PastLastRow, None };

// Column and row (0-based) of an "A1" reference at `p`; `p` moves past it.
Ref cellAt(const char*& p, int& row, int& col) {
  int64_t c = 0, r = 0;
  const char* const begin = p;
  for (; *p >= 'A' && *p <= 'Z'; ++p)
    c = std::min<int64_t>(c * 26 + (*p - 'A' + 1), kMaxColumns + 1);
  const char* const digits = p;
  for (; *p >= '0' && *p <= '9'; ++p) r = std::min<int64_t>(r * 10 + (*p - '0'), kMaxRows + 1);
  if (digits == begin || p == digits || r == 0) return Ref::None;
  if (c > kMaxColumns) return Ref::PastLastColumn;
  if (r > kMaxRows) return Ref::PastLastRow;
  row = int(r - 1);
  col = int(c - 1);
  return Ref::Place;
}

// A whole reference, nothing after it.
Ref cellOf(const char* ref, int& row, int& col) {
  const Ref at = cellAt(ref, row, col);
  return *ref == 0 ? at : Ref::None;
}

// The bytes of a <v>. Nearly all are a few characters, handed over in one
// piece: they are kept in place, without a call to copy them.
class ValueBytes {
 public:
  void clear() {
    n_ = 0;
    long_.clear();
  }
#if defined(__GNUC__) && !defined(__clang__)
  // The byte loop stays a loop: a call to memcpy costs more than a few bytes.
  __attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
  void
  append(const char* s, size_t len) {
    if (long_.empty() && n_ + len <= sizeof small_) {
      for (size_t i = 0; i < len; ++i) small_[n_ + i] = s[i];
      n_ += len;
      return;
    }
    if (long_.empty()) long_.assign(small_, n_);
    long_.append(s, len);
  }
  std::string_view view() const {
    return long_.empty() ? std::string_view(small_, n_) : std::string_view(long_);
  }

 private:
  char small_[32];
  size_t n_ = 0;
  std::string long_;
};

struct SheetContext {
  Store& store;
  const Styles& styles;
  const SharedStrings& strings;
  double origin;  // added to day counts of a 1904-based workbook
  int sheet;
  qint64 declaredBytes;  // the part's inflated size, for sizing the cells
};

enum class CellType { Number, Shared, Str, InlineStr, Boolean, Error, Date };

bool cellTypeOf(const char* t, CellType& out) {
  if (!t || !*t || std::strcmp(t, "n") == 0)
    out = CellType::Number;
  else if (std::strcmp(t, "s") == 0)
    out = CellType::Shared;
  else if (std::strcmp(t, "str") == 0)
    out = CellType::Str;
  else if (std::strcmp(t, "inlineStr") == 0)
    out = CellType::InlineStr;
  else if (std::strcmp(t, "b") == 0)
    out = CellType::Boolean;
  else if (std::strcmp(t, "e") == 0)
    out = CellType::Error;
  else if (std::strcmp(t, "d") == 0)
    out = CellType::Date;
  else
    return false;
  return true;
}

// The cells of one worksheet part: <sheetData> under the root, its <row>s,
// their <c>s with a value by type and a number format by style.
class SheetHandler final : public Expat::Handler {
 public:
  explicit SheetHandler(SheetContext& cx) : cx_(cx) {}

  void start(const char* name, const char** atts, int d) override {
    if (skip_ > 0) {
      ++skip_;
      return;
    }
    if (d == 1) {
      if (!isMainNs(nsOf(name)) || !isLocal(name, "worksheet")) throw DamagedError("worksheet");
    } else if (d == 2) {
      if (!isLocal(name, "sheetData")) {
        if (isLocal(name, "dimension")) sizeCells(attribute(atts, "ref"));
        skip_ = 1;
      }
    } else if (d == 3) {  // in sheetData
      if (isLocal(name, "row"))
        startRow(attribute(atts, "r"));
      else
        skip_ = 1;
    } else if (d == 4) {  // in a row
      if (isLocal(name, "c"))
        startCell(atts);
      else
        skip_ = 1;
    } else if (d == 5) {  // in a cell
      const char* local = localName(name);
      if (std::strcmp(local, "v") == 0) {
        inV_ = true;
        hasV_ = true;
        v_.clear();
      } else if (std::strcmp(local, "is") == 0) {
        inIs_ = true;
        hasIs_ = true;
        inline_.clear();
      } else {
        if (std::strcmp(local, "f") == 0) hasF_ = true;
        skip_ = 1;  // the formula itself, extensions
      }
    } else if (inIs_) {
      inline_.start(name);
    } else if (inV_) {
      throw DamagedError("element in a value");
    } else {
      skip_ = 1;
    }
  }

  void end(const char* name, int d) override {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (d == 5) {
      inV_ = false;
      inIs_ = false;
    } else if (d == 4) {
      endCell();
    } else if (d > 5 && inIs_) {
      inline_.end(name);
    }
  }

  void text(const char* s, int len) override {
    if (inV_)
      v_.append(s, size_t(len));
    else if (inIs_)
      inline_.text(s, len);
  }

 private:
  // The range the sheet says it uses: the cells it can hold, within what
  // the part's size and the cap allow, taken at once.
  void sizeCells(const char* ref) {
    if (!ref) return;
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (cellAt(ref, r0, c0) != Ref::Place || *ref != ':' || cellOf(ref + 1, r1, c1) != Ref::Place ||
        r1 < r0 || c1 < c0)
      return;
    // A cell takes at least 15 bytes of the part ("<c><v>1</v></c>"); the
    // part's size may lie, so no more than a large list is taken ahead.
    constexpr qint64 kMaxAhead = 4'000'000;
    const qint64 cells = std::min({qint64(r1 - r0 + 1) * (c1 - c0 + 1), cx_.declaredBytes / 15,
                                   cx_.store.limits.maxCells - cx_.store.cellCount, kMaxAhead});
    auto& v = cx_.store.sheets[size_t(cx_.sheet)].cells;
    if (cells > 0 && size_t(cells) > v.capacity()) v.reserve(size_t(cells));
  }

  void startRow(const char* ref) {
    if (!ref || !*ref) {
      ++row_;
    } else {
      uint64_t n = 0;
      if (!parseIndex(ref, UINT64_MAX, n) || n < 1) throw DamagedError("row number");
      if (n > uint64_t(kMaxRows)) throw Store::pastLastRow();
      row_ = int(n) - 1;
    }
    if (row_ >= kMaxRows) throw Store::pastLastRow();
    col_ = -1;
  }

  void startCell(const char** atts) {
    cr_ = row_;
    cc_ = col_ + 1;
    const char* type = nullptr;
    const char* style = nullptr;
    for (const char** a = atts; *a; a += 2) {
      const char* n = a[0];
      if (std::strchr(n, kNsSep)) continue;  // attributes of other namespaces
      if (n[0] == 'r' && n[1] == 0) {
        switch (cellOf(a[1], cr_, cc_)) {
          case Ref::Place: break;
          case Ref::PastLastColumn: throw Store::pastLastColumn();
          case Ref::PastLastRow: throw Store::pastLastRow();
          case Ref::None: throw DamagedError("cell reference");
        }
      } else if (n[0] == 't' && n[1] == 0) {
        type = a[1];
      } else if (n[0] == 's' && n[1] == 0) {
        style = a[1];
      }
    }
    if (cc_ >= kMaxColumns) throw Store::pastLastColumn();
    col_ = cc_;
    if (!cellTypeOf(type, type_)) throw DamagedError("cell type");
    xf_ = 0;
    if (style && *style) {
      uint64_t n = 0;
      if (!parseIndex(style, UINT32_MAX, n)) throw DamagedError("style index");
      xf_ = uint32_t(n);
    }
    if (xf_ > 0 && xf_ >= cx_.styles.xfFormat.size()) throw DamagedError("style index");
    hasV_ = hasIs_ = hasF_ = false;
  }

  void endCell() {
    const bool textType = type_ == CellType::Str || type_ == CellType::InlineStr;
    const std::string_view raw = v_.view();
    const std::string_view v = trimmed(raw);
    // An empty <v/>, which some writers give a blank cell, holds no number,
    // index, truth value or date.
    bool hasV = hasV_;
    if (hasV && !textType && v.empty()) hasV = false;
    if (hasF_ && !hasV && !hasIs_) cx_.store.noteUncachedFormula(cx_.sheet, cr_, cc_);
    const uint32_t format = xf_ < cx_.styles.xfFormat.size() ? cx_.styles.xfFormat[xf_] : 0;
    const bool date = xf_ < cx_.styles.xfDate.size() && cx_.styles.xfDate[xf_];
    Store& st = cx_.store;
    switch (type_) {
      case CellType::Number: {
        if (!hasV) return;  // formatted, no value
        double d = 0;
        if (!parseDouble(v, d)) {
          if (!pastDouble(v)) throw notANumber(st, cx_.sheet, cr_, cc_, v);
          st.putNumberError(cx_.sheet, cr_, cc_);
          return;
        }
        Cell& c = st.put(cx_.sheet, cr_, cc_, date ? CellKind::DateTime : CellKind::Number);
        // Nothing is added to a plain number: -0 + 0 would be +0.
        c.number = date ? d + cx_.origin : d;
        c.format = format;
        return;
      }
      case CellType::Shared: {
        if (!hasV) return;
        uint64_t idx = 0;
        if (!parseUnsigned(v, UINT32_MAX, idx) || !cx_.strings.present || idx >= cx_.strings.count)
          throw DamagedError("shared string");
        Cell& c = st.put(cx_.sheet, cr_, cc_, CellKind::Text);
        c.text = cx_.strings.first + uint32_t(idx);
        c.format = format;
        return;
      }
      case CellType::Str:
      case CellType::InlineStr: {
        const bool inlineText = type_ == CellType::InlineStr && hasIs_;
        if (!inlineText && !hasV) return;
        QString text = inlineText ? inline_.take() : data::decodeText(raw);
        if (!inlineText && raw.find("_x") != std::string_view::npos)
          text = unescaped(std::move(text));
        const uint32_t id = st.addString(std::move(text));
        Cell& c = st.put(cx_.sheet, cr_, cc_, CellKind::Text);
        c.text = id;
        c.format = format;
        return;
      }
      case CellType::Boolean: {
        if (!hasV) return;
        bool value;
        if (v == "1" || v == "true")
          value = true;
        else if (v == "0" || v == "false")
          value = false;
        else
          throw DamagedError("boolean");
        st.put(cx_.sheet, cr_, cc_, CellKind::Boolean).number = value ? 1 : 0;
        return;
      }
      case CellType::Error: {
        if (!hasV) return;
        const uint32_t id = st.addString(data::decodeText(v).trimmed());
        st.put(cx_.sheet, cr_, cc_, CellKind::Error).text = id;
        return;
      }
      case CellType::Date: {
        if (!hasV) return;
        const QString s = QString::fromUtf8(v.data(), qsizetype(v.size()));
        const QDateTime dt = QDateTime::fromString(s.left(19), Qt::ISODate);
        const QDate day = dt.isValid() ? dt.date() : QDate::fromString(s.left(10), Qt::ISODate);
        if (!day.isValid()) throw DamagedError("date");
        const QTime tm = dt.isValid() ? dt.time() : QTime(0, 0);
        const uint32_t f =
            date ? format
                 : st.addFormat(tm.msecsSinceStartOfDay() ? QStringLiteral("dd.mm.yyyy hh:mm:ss")
                                                          : QStringLiteral("dd.mm.yyyy"));
        Cell& c = st.put(cx_.sheet, cr_, cc_, CellKind::DateTime);
        c.number =
            serialOf(day.year(), day.month(), day.day(), tm.hour(), tm.minute(), tm.second());
        c.format = f;
        return;
      }
    }
  }

  SheetContext& cx_;
  int skip_ = 0;  // depth inside an element passed over
  bool inV_ = false, inIs_ = false;
  int row_ = -1, col_ = -1;
  int cr_ = 0, cc_ = 0;
  CellType type_ = CellType::Number;
  uint32_t xf_ = 0;
  bool hasV_ = false, hasIs_ = false, hasF_ = false;
  ValueBytes v_;
  RichText inline_;
};

void readWorksheet(EntryStream& in, SheetContext& cx) {
  SheetHandler h(cx);
  Expat(h).parse(in);
}

// ---- pictures

// The first picture of a drawing part: the image its first picture shape
// shows, when the image is inside the package (linked images are never
// fetched).
QString firstDrawingPicture(Package& pkg, const QString& drawingPart) {
  const QString part = pkg.find(drawingPart);
  if (part.isEmpty()) return QString();
  const QByteArray xml = pkg.read(part);
  QString embed;
  QXmlStreamReader r(xml);
  int picDepth = 0;
  while (!r.atEnd() && embed.isEmpty()) {
    poll(pkg.store());
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
      if (oneOf(r.namespaceUri(), kXdrNs) && r.name() == QLatin1String("pic")) ++picDepth;
      if (picDepth > 0 && oneOf(r.namespaceUri(), kDrawNs) && r.name() == QLatin1String("blip"))
        for (const QString& ns : kRelNs)
          if (embed.isEmpty()) embed = r.attributes().value(ns, QLatin1String("embed")).toString();
    } else if (t == QXmlStreamReader::EndElement && oneOf(r.namespaceUri(), kXdrNs) &&
               r.name() == QLatin1String("pic")) {
      --picDepth;
    }
  }
  if (r.hasError() && embed.isEmpty()) throw DamagedError("drawing");
  const QString rels = pkg.find(relsOf(part));
  if (embed.isEmpty() || rels.isEmpty()) return QString();
  for (const Rel& rel : readRels(pkg, rels))
    if (rel.id == embed && !rel.external) return pkg.find(resolve(part, rel.target));
  return QString();
}

QString firstSheetPicture(Package& pkg, const QString& sheetPart) {
  const QString rels = pkg.find(relsOf(sheetPart));
  if (rels.isEmpty()) return QString();
  for (const Rel& r : readRels(pkg, rels)) {
    if (!typeIs(r, QLatin1StringView("drawing")) || r.external) continue;
    const QString entry = firstDrawingPicture(pkg, resolve(sheetPart, r.target));
    if (!entry.isEmpty()) return entry;
  }
  return QString();
}

struct SheetRef {
  QString name, rid;
};

// The workbook part: its name, its sheets' names and relationship ids in
// workbook order, and the day count origin.
struct MainPart {
  QString part;
  std::vector<SheetRef> sheets;
  double origin = 0;
};

MainPart readMainPart(Package& pkg) {
  const QString file = pkg.name();
  auto find = [&](const QString& name) { return pkg.find(name); };

  if (pkg.has(QStringLiteral("[Content_Types].xml"))) {
    const QByteArray types = pkg.read(QStringLiteral("[Content_Types].xml"));
    QXmlStreamReader r(types);
    if (!toRoot(r, pkg.store()) || r.namespaceUri() != kContentTypesNs ||
        r.name() != QLatin1String("Types"))
      throw damagedFile(file);
    while (!r.atEnd()) {
      poll(pkg.store());
      r.readNext();
    }
    if (r.hasError()) throw damagedFile(file);
  }
  const QString rootRels = find(QStringLiteral("_rels/.rels"));
  if (rootRels.isEmpty()) throw damagedFile(file);
  MainPart out;
  QString& main = out.part;
  for (const Rel& r : readRels(pkg, rootRels))
    if (typeIs(r, QLatin1StringView("officeDocument")) && !r.external && main.isEmpty())
      main = resolve(QString(), r.target);
  if (main.isEmpty()) throw notWorkbookFile(file);
  if (main.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
    throw ReadFailure(
        ReadError::NotWorkbook,
        QStringLiteral(
            "Двоичный формат книги (.xlsb) не поддерживается: %1. Сохраните её как .xlsx.")
            .arg(file));
  main = find(main);
  if (main.isEmpty()) throw damagedFile(file);

  std::vector<SheetRef>& sheetRefs = out.sheets;
  double& origin = out.origin;
  {
    const QByteArray xml = pkg.read(main);
    QXmlStreamReader r(xml);
    if (!toRoot(r, pkg.store())) throw damagedFile(file);
    if (r.name() != QLatin1String("workbook")) throw notWorkbookFile(file);
    // A main namespace this reader does not know (a letter changed) may
    // name other structure: refused, not read in part.
    if (!oneOf(r.namespaceUri(), kMainNs)) throw damagedFile(file);
    int depth = 0;
    while (!r.atEnd()) {
      poll(pkg.store());
      const auto t = r.readNext();
      if (t == QXmlStreamReader::EndElement) {
        --depth;
        continue;
      }
      if (t != QXmlStreamReader::StartElement) continue;
      if (++depth > kMaxXmlDepth) throw LimitError("nesting");
      if (!oneOf(r.namespaceUri(), kMainNs)) continue;  // extensions of other writers
      const auto a = r.attributes();
      if (r.name() == QLatin1String("workbookPr")) {
        const QStringView v = a.value(QLatin1String("date1904"));
        if (v == QLatin1String("1") || v == QLatin1String("true")) origin = serialOf(1904, 1, 1);
      } else if (r.name() == QLatin1String("sheet")) {
        SheetRef ref;
        ref.name = a.value(QLatin1String("name")).toString();
        for (const QString& ns : kRelNs)
          if (a.hasAttribute(ns, QLatin1String("id")))
            ref.rid = a.value(ns, QLatin1String("id")).toString();
        if (ref.rid.isEmpty()) throw damagedFile(file);
        sheetRefs.push_back(std::move(ref));
      }
    }
    if (r.hasError()) throw damagedFile(file);
  }
  // A workbook has at least one sheet; none read is never a read workbook.
  if (sheetRefs.empty()) throw damagedFile(file);

  return out;
}

}  // namespace

QStringList xlsxSheetNames(Package& pkg) {
  QStringList names;
  for (const SheetRef& ref : readMainPart(pkg).sheets) names << ref.name;
  return names;
}

void readXlsx(Package& pkg, Store& store) {
  const QString file = pkg.name();
  auto find = [&](const QString& name) { return pkg.find(name); };
  const MainPart mainPart = readMainPart(pkg);
  const QString& main = mainPart.part;
  const std::vector<SheetRef>& sheetRefs = mainPart.sheets;
  const double origin = mainPart.origin;

  const QString mainRelsPart = find(relsOf(main));
  if (mainRelsPart.isEmpty()) throw damagedFile(file);
  const std::vector<Rel> mainRels = readRels(pkg, mainRelsPart);
  // The styles and the string table, when the workbook names them, must be
  // there: without its styles a date reads as a day count.
  auto namedPart = [&](QLatin1StringView type) {
    for (const Rel& r : mainRels)
      if (typeIs(r, type) && !r.external) {
        const QString part = find(resolve(main, r.target));
        if (part.isEmpty()) throw damagedFile(file);
        return part;
      }
    return QString();
  };
  Styles styles;
  if (const QString part = namedPart(QLatin1StringView("styles")); !part.isEmpty())
    styles = readStyles(pkg.read(part), store);
  SharedStrings strings;
  if (const QString part = namedPart(QLatin1StringView("sharedStrings")); !part.isEmpty())
    strings = readSharedStrings(*pkg.stream(part), store);

  for (const SheetRef& ref : sheetRefs) {
    const auto rel = std::find_if(mainRels.begin(), mainRels.end(),
                                  [&](const Rel& r) { return r.id == ref.rid; });
    if (rel == mainRels.end() || rel->external) throw damagedFile(file);
    const QString part = find(resolve(main, rel->target));
    if (part.isEmpty()) throw damagedFile(file);
    store.addSheet(ref.name);
    const int index = int(store.sheets.size()) - 1;
    if (typeIs(*rel, QLatin1StringView("worksheet"))) {
      const auto stream = pkg.stream(part);
      SheetContext cx{store, styles, strings, origin, index, stream->declaredSize()};
      readWorksheet(*stream, cx);
      store.sheets[size_t(index)].pictureEntry = firstSheetPicture(pkg, part);
    } else if (!typeIs(*rel, QLatin1StringView("chartsheet")) &&
               !typeIs(*rel, QLatin1StringView("dialogsheet")) &&
               !rel->type.startsWith(kMacroSheetType)) {
      throw damagedFile(file);  // a sheet pointing at some other kind of part
    }
    // Chart, dialog and macro sheets keep their place in the order, without
    // cells: none of them holds a list.
  }
}

}  // namespace office::sheetread
