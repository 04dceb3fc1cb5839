// OpenDocument spreadsheets (content.xml), read as a stream on libexpat.
// liborcus 0.17 drops repeated rows, blanks-only texts, booleans and text
// results of formulas in .ods files, so this reader takes the cells itself:
// every value as the file keeps it, formulas by their stored result.
#include <QDate>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"
#include "office/sheetread_xml.h"

namespace office::sheetread {

namespace {

#define ODS_NS(name, uri) constexpr std::string_view name = uri
ODS_NS(kOffice, "urn:oasis:names:tc:opendocument:xmlns:office:1.0");
ODS_NS(kTable, "urn:oasis:names:tc:opendocument:xmlns:table:1.0");
ODS_NS(kText, "urn:oasis:names:tc:opendocument:xmlns:text:1.0");
ODS_NS(kStyle, "urn:oasis:names:tc:opendocument:xmlns:style:1.0");
ODS_NS(kNumber, "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
ODS_NS(kDraw, "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
ODS_NS(kXlink, "http://www.w3.org/1999/xlink");
// The office suite marks an error value (#N/A, ...) in its own namespace;
// the value type says "string" with an empty value.
ODS_NS(kCalcExt, "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");
#undef ODS_NS
// Booleans are numbers under a boolean style in .ods.
const QString kBooleanCode = QStringLiteral("\"TRUE\";\"TRUE\";\"FALSE\"");

constexpr int kMaxDigits = 30;

// An attribute by namespace and local name; null when absent.
const char* attr(const char** atts, std::string_view ns, const char* local) {
  for (; *atts; atts += 2)
    if (nsOf(atts[0]) == ns && isLocal(atts[0], local)) return atts[1];
  return nullptr;
}
QString attrText(const char** atts, std::string_view ns, const char* local) {
  const char* v = attr(atts, ns, local);
  return v ? data::decodeText(v) : QString();
}
int toInt(const char* v, int fallback) {
  if (!v) return fallback;
  const std::string_view s = trimmed(v);
  int out = 0;
  const char* from = s.data();
  if (!s.empty() && s.front() == '+') ++from;
  const auto [end, ec] = std::from_chars(from, s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && from != end ? out : fallback;
}
int intAttr(const char** atts, std::string_view ns, const char* local, int fallback) {
  return toInt(attr(atts, ns, local), fallback);
}

// Past every place of a sheet: a repeat count or a position never needs to
// go further, so counting stops there and no sum can overflow.
constexpr int64_t kPastTheSheet = int64_t(kMaxRows) + 1;

// A repeat count (number-rows-repeated, number-columns-repeated), 1 when it
// is absent or no count; one beyond the sheet stops at kPastTheSheet.
int64_t repeatCount(const char* v) {
  if (!v) return 1;
  std::string_view s = trimmed(v);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return 1;
  int64_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return 1;
    n = std::min(n * 10 + (c - '0'), kPastTheSheet);
  }
  return std::max<int64_t>(n, 1);
}
bool endsWith(const char* s, std::string_view tail) {
  const std::string_view v(s);
  return v.size() >= tail.size() && v.substr(v.size() - tail.size()) == tail;
}

// Number styles (number:*-style) as format codes, and cell styles
// (style:style of the table-cell family) by the data style they use; fed
// the events inside office:styles, office:automatic-styles or a styles part.
struct Styles {
  QHash<QString, QString> dataCodes;  // data style -> format code
  QHash<QString, QString> cellData;   // cell style -> data style
  QString current, code;
  bool percent = false;

  void start(const char* name, const char** a) {
    const std::string_view ns = nsOf(name);
    const char* local = localName(name);
    if (ns == kStyle && std::strcmp(local, "style") == 0) {
      const QString data = attrText(a, kStyle, "data-style-name");
      if (!data.isEmpty()) cellData.insert(attrText(a, kStyle, "name"), data);
    } else if (ns == kNumber && endsWith(local, "-style")) {
      current = attrText(a, kStyle, "name");
      code.clear();
      percent = std::strcmp(local, "percentage-style") == 0;
      if (std::strcmp(local, "date-style") == 0) code = QStringLiteral("dd.mm.yyyy");
      if (std::strcmp(local, "time-style") == 0) code = QStringLiteral("hh:mm:ss");
      if (std::strcmp(local, "boolean-style") == 0) code = kBooleanCode;
    } else if (!current.isEmpty() && ns == kNumber && std::strcmp(local, "number") == 0) {
      // Counts of digits, clamped: a spreadsheet shows at most 30
      // decimals, and no real list pads integers further.
      const int decimals = std::clamp(intAttr(a, kNumber, "decimal-places", 0), 0, kMaxDigits);
      const int minDecimals =
          std::clamp(intAttr(a, kNumber, "min-decimal-places", decimals), 0, decimals);
      const int minInt = std::clamp(intAttr(a, kNumber, "min-integer-digits", 1), 0, kMaxDigits);
      const char* grouping = attr(a, kNumber, "grouping");
      QString c =
          grouping && std::strcmp(grouping, "true") == 0 ? QStringLiteral("#,##") : QString();
      c += minInt > 0 ? QString(minInt, u'0') : QStringLiteral("#");
      if (decimals > 0)
        c += u'.' + QString(minDecimals, u'0') + QString(decimals - minDecimals, u'#');
      code = c + (percent ? QStringLiteral("%") : QString());
    } else if (!current.isEmpty() && ns == kNumber &&
               (std::strcmp(local, "hours") == 0 || std::strcmp(local, "seconds") == 0) &&
               code == QLatin1String("dd.mm.yyyy")) {
      code = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    }
  }
  void end(const char* name) {
    if (nsOf(name) == kNumber && endsWith(localName(name), "-style")) {
      if (!current.isEmpty() && !code.isEmpty()) dataCodes.insert(current, code);
      current.clear();
    }
  }
  QString codeOfCellStyle(const QString& cellStyle) const {
    const auto d = cellData.constFind(cellStyle);
    if (d == cellData.constEnd()) return QString();
    return dataCodes.value(*d);
  }
};

// "PT14H30M05S" (or "14:30:05") as a fraction of a day.
double timeValue(std::string_view s) {
  double parts[3] = {0, 0, 0}, cur = 0, scale = 0;
  int at = 0;
  auto next = [&](int to) {
    if (to >= 0 && to < 3) parts[to] = cur;
    cur = 0;
    scale = 0;
  };
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (scale > 0) {
        cur += (c - '0') * scale;
        scale /= 10;
      } else {
        cur = cur * 10 + (c - '0');
      }
    } else if (c == '.' || c == ',') {
      scale = 0.1;
    } else if (c == 'H') {
      next(0);
    } else if (c == 'M') {
      next(1);
    } else if (c == 'S') {
      next(2);
    } else if (c == ':') {
      next(at++);
    }
  }
  if (at > 0) next(at);
  return (parts[0] * 3600 + parts[1] * 60 + parts[2]) / 86400.0;
}

// "2010-05-12" or "2010-05-12T14:30:00".
double dateValue(std::string_view s) {
  const QDate d = QDate::fromString(
      QString::fromLatin1(s.data(), qsizetype(std::min<size_t>(s.size(), 10))), Qt::ISODate);
  if (!d.isValid()) return std::nan("");
  double v = serialOf(d.year(), d.month(), d.day());
  const size_t t = s.find('T');
  if (t != std::string_view::npos && t > 0) v += timeValue(s.substr(t + 1));
  return v;
}

// The package entry a draw:image shows, when it is one of the package's
// pictures (linked images are never fetched).
QString pictureOf(const char** atts) {
  QString href = attrText(atts, kXlink, "href");
  if (href.startsWith(QLatin1String("./"))) href = href.mid(2);
  href = QUrl::fromPercentEncoding(href.toUtf8());
  return href.startsWith(QLatin1String("Pictures/")) ? href : QString();
}

struct PendingCell {
  int col;
  CellKind kind;
  double number;
  uint32_t text;
  uint32_t format;
};

// The root of a styles part, then its styles.
class StylesPart final : public Expat::Handler {
 public:
  explicit StylesPart(Styles& s) : s_(s) {}
  void start(const char* name, const char** atts, int depth) override {
    if (depth == 1) {
      if (nsOf(name) != kOffice || !isLocal(name, "document-styles")) throw DamagedError("styles");
      return;
    }
    s_.start(name, atts);
  }
  void end(const char* name, int depth) override {
    if (depth > 1) s_.end(name);
  }

 private:
  Styles& s_;
};

class Content final : public Expat::Handler {
 public:
  Content(Styles& styles, Store& store) : styles_(styles), store_(store) {}

  void start(const char* name, const char** a, int depth) override {
    if (skip_ > 0) {  // a subtree passed over, its first picture noted where wanted
      ++skip_;
      if (noteInSkip_ && picture_.isEmpty() && nsOf(name) == kDraw && isLocal(name, "image"))
        picture_ = pictureOf(a);
      return;
    }
    if (stylesDepth_ > 0) {
      styles_.start(name, a);
      return;
    }
    if (cellDepth_ > 0) {
      cellStart(name, a);
      return;
    }
    const std::string_view ns = nsOf(name);
    const char* local = localName(name);
    if (depth == 1) {
      // The root in the document namespace; any other (a letter changed)
      // names a structure this reader does not know.
      if (ns != kOffice || std::strcmp(local, "document-content") != 0)
        throw DamagedError("content");
      return;
    }
    if (ns == kOffice && std::strcmp(local, "automatic-styles") == 0) {
      stylesDepth_ = depth;
      return;
    }
    if (tableDepth_ == 1 && ns == kDraw && std::strcmp(local, "image") == 0 && picture_.isEmpty())
      picture_ = pictureOf(a);
    if (ns != kTable) return;
    if (std::strcmp(local, "table") == 0) {
      if (tableDepth_ >= 1) {  // a table inside a table is passed over
        skip(false);
        return;
      }
      tableDepth_ = 1;
      store_.addSheet(attrText(a, kTable, "name"));
      sheet_ = int(store_.sheets.size()) - 1;
      row_ = 0;
      columnStyles_.clear();
      picture_.clear();
    } else if (tableDepth_ != 1) {
      return;
    } else if (std::strcmp(local, "table-column") == 0) {
      const int64_t rep = repeatCount(attr(a, kTable, "number-columns-repeated"));
      const char* given = attr(a, kTable, "default-cell-style-name");
      const std::string style = given ? given : "";
      for (int64_t k = 0; k < rep && columnStyles_.size() < size_t(kMaxColumns); ++k)
        columnStyles_.push_back(style);
    } else if (std::strcmp(local, "table-row") == 0) {
      rowRepeat_ = repeatCount(attr(a, kTable, "number-rows-repeated"));
      col_ = 0;
      rowCells_.clear();
    } else if (std::strcmp(local, "table-cell") == 0 ||
               std::strcmp(local, "covered-table-cell") == 0) {
      startCell(a, depth);
    }
  }

  void end(const char* name, int depth) override {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (stylesDepth_ > 0) {
      if (depth == stylesDepth_)
        stylesDepth_ = 0;
      else
        styles_.end(name);
      return;
    }
    if (cellDepth_ > 0) {
      if (depth == cellDepth_) endCell();
      return;
    }
    if (nsOf(name) != kTable) return;
    const char* local = localName(name);
    if (std::strcmp(local, "table") == 0) {
      tableDepth_ = 0;
      if (sheet_ >= 0 && store_.sheets[size_t(sheet_)].pictureEntry.isEmpty())
        store_.sheets[size_t(sheet_)].pictureEntry = picture_;
    } else if (tableDepth_ == 1 && std::strcmp(local, "table-row") == 0) {
      if (!rowCells_.empty()) {
        // Values repeated past the sheet's end are refused, not cut to it;
        // empty rows may run past it, as office suites write them.
        if (row_ + rowRepeat_ > kMaxRows) throw Store::pastLastRow();
        const qint64 total = qint64(rowCells_.size()) * rowRepeat_;
        if (store_.cellCount + total > store_.limits.maxCells) throw LimitError("cells");
        store_.repeated(total - qint64(rowCells_.size()));
        for (int64_t k = 0; k < rowRepeat_; ++k)
          for (const PendingCell& p : rowCells_) {
            Cell& c = store_.put(sheet_, int(row_ + k), p.col, p.kind);
            c.number = p.number;
            c.text = p.text;
            c.format = p.format;
          }
      }
      row_ = std::min(row_ + rowRepeat_, kPastTheSheet);
      rowCells_.clear();
    }
  }

  void text(const char* s, int len) override {
    // Blanks inside a paragraph are part of the text.
    if (cellDepth_ > 0 && skip_ == 0 && collect_) text_.append(s, size_t(len));
  }

 private:
  void skip(bool notePictures) {
    skip_ = 1;
    noteInSkip_ = notePictures;
  }

  uint32_t formatOf(std::string_view cellStyle) {
    if (cellStyle.empty()) return 0;
    if (cellStyle == lastStyle_) return lastFormat_;
    const QString name = QString::fromUtf8(cellStyle.data(), qsizetype(cellStyle.size()));
    const auto it = formatIndex_.constFind(name);
    uint32_t idx;
    if (it != formatIndex_.constEnd()) {
      idx = *it;
    } else {
      idx = store_.addFormat(styles_.codeOfCellStyle(name));
      formatIndex_.insert(name, idx);
    }
    lastStyle_.assign(cellStyle);
    lastFormat_ = idx;
    return idx;
  }

  void startCell(const char** a, int depth) {
    // One pass over the attributes: cells are most of the file.
    int64_t rep = 1;
    const char *type = "", *value = "", *dateV = "", *timeV = "", *boolV = "", *stringV = nullptr,
               *styleV = "", *formula = "";
    bool error = false;
    for (const char** at = a; *at; at += 2) {
      const char* n = localName(at[0]);
      const char* v = at[1];
      if (std::strcmp(n, "value-type") == 0) {
        const std::string_view ns = nsOf(at[0]);
        if (ns == kOffice) type = v;
        if (ns == kCalcExt && std::strcmp(v, "error") == 0) error = true;
      } else if (std::strcmp(n, "value") == 0) {
        value = v;
      } else if (std::strcmp(n, "style-name") == 0) {
        styleV = v;
      } else if (std::strcmp(n, "number-columns-repeated") == 0) {
        rep = repeatCount(v);
      } else if (std::strcmp(n, "date-value") == 0) {
        dateV = v;
      } else if (std::strcmp(n, "time-value") == 0) {
        timeV = v;
      } else if (std::strcmp(n, "boolean-value") == 0) {
        boolV = v;
      } else if (std::strcmp(n, "string-value") == 0) {
        stringV = v;
      } else if (std::strcmp(n, "formula") == 0) {
        formula = v;
      }
    }
    std::string_view style = styleV;
    if (style.empty() && size_t(col_) < columnStyles_.size()) style = columnStyles_[size_t(col_)];
    PendingCell p{0, CellKind::Empty, 0, kNoText, 0};
    const std::string_view t = type;
    if (t == "float" || t == "percentage" || t == "currency") {
      p.kind = CellKind::Number;
      const bool number = parseDouble(value, p.number);
      if (!number && !pastDouble(value)) throw notANumber(store_, sheet_, row_, col_, value);
      p.format = formatOf(style);
      if (!number) {
        p.kind = CellKind::Error;
        p.text = store_.numberErrorText();
        p.number = 0;
        p.format = 0;
      } else if ((p.format != 0 && store_.formats[p.format] == kBooleanCode) ||
                 std::strcmp(formula, "of:=TRUE()") == 0 ||
                 std::strcmp(formula, "of:=FALSE()") == 0) {
        // A boolean typed in: a boolean style, or the bare TRUE()/FALSE() the
        // office suite writes for booleans it took from another format.
        p.kind = CellKind::Boolean;
        p.number = p.number != 0;
        p.format = 0;
      }
    } else if (t == "date") {
      p.number = dateValue(dateV);
      if (std::isnan(p.number)) throw DamagedError("date");
      p.kind = CellKind::DateTime;
      p.format = formatOf(style);
    } else if (t == "time") {
      p.kind = CellKind::DateTime;
      p.number = timeValue(timeV);
      p.format = formatOf(style);
      if (p.format == 0) p.format = store_.addFormat(QStringLiteral("hh:mm:ss"));
    } else if (t == "boolean") {
      p.kind = CellKind::Boolean;
      p.number = QLatin1StringView(boolV).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } else if (t == "string") {
      p.kind = CellKind::Text;
    } else if (!t.empty() && t != "void") {
      throw DamagedError("value type");
    } else if (*formula) {
      store_.noteUncachedFormula(sheet_, int(row_), int(col_));
    }
    cell_ = p;
    cellRep_ = rep;
    cellError_ = error;
    cellString_ = stringV && !error ? data::decodeText(stringV) : QString();
    cellHasString_ = stringV != nullptr;
    cellDepth_ = depth;
    // The text of a text cell: its paragraphs, with the spaces, tabs and
    // line breaks they spell out; blanks spelt as a count grow the text
    // only within what is left of the store's budget.
    collect_ = p.kind == CellKind::Text;
    text_.clear();
    paragraphs_ = 0;
    room_ = store_.room() / 2;
  }

  // An element inside the cell.
  void cellStart(const char* name, const char** a) {
    const std::string_view ns = nsOf(name);
    const char* local = localName(name);
    if (ns == kDraw) {
      if (picture_.isEmpty() && std::strcmp(local, "image") == 0) picture_ = pictureOf(a);
      skip(true);
      return;
    }
    if (!collect_) return;  // only pictures matter in cells without text
    if (ns == kOffice && std::strcmp(local, "annotation") == 0) {
      skip(false);  // notes are no part of the text
    } else if (ns == kText && (std::strcmp(local, "p") == 0 || std::strcmp(local, "h") == 0)) {
      if (paragraphs_++ > 0) text_ += '\n';
    } else if (ns == kText && std::strcmp(local, "s") == 0) {
      const int n = std::max(1, intAttr(a, kText, "c", 1));
      if (qint64(text_.size()) + qint64(n) > room_) throw LimitError("text");
      text_.append(size_t(n), ' ');
      store_.spelt += n;
    } else if (ns == kText && std::strcmp(local, "tab") == 0) {
      text_ += '\t';
    } else if (ns == kText && std::strcmp(local, "line-break") == 0) {
      text_ += '\n';
    }
  }

  void endCell() {
    cellDepth_ = 0;
    collect_ = false;
    PendingCell p = cell_;
    if (p.kind == CellKind::Text) {
      const bool shownEmpty = text_.empty();
      if (cellError_ && !shownEmpty) p.kind = CellKind::Error;  // its code as shown
      QString text = cellHasString_ && !cellError_ ? cellString_ : data::decodeText(text_);
      // An empty text is no value: nothing kept, and it may run past the end.
      if (text.isEmpty())
        p.kind = CellKind::Empty;
      else
        p.text = store_.addString(std::move(text));
    }
    if (p.kind != CellKind::Empty) {
      if (col_ + cellRep_ > kMaxColumns) throw Store::pastLastColumn();
      if (qint64(rowCells_.size()) + cellRep_ > store_.limits.maxCells) throw LimitError("cells");
      store_.repeated(cellRep_ - 1);
      for (int64_t k = 0; k < cellRep_; ++k) {
        p.col = int(col_ + k);
        rowCells_.push_back(p);
      }
    }
    col_ = std::min(col_ + cellRep_, kPastTheSheet);
  }

  Styles& styles_;
  Store& store_;
  int skip_ = 0;
  bool noteInSkip_ = false;
  int stylesDepth_ = 0;  // depth of office:automatic-styles while inside it
  int tableDepth_ = 0, sheet_ = -1;
  // Where the next row and cell go, and their repeats, 0-based; they stop
  // at kPastTheSheet.
  int64_t row_ = 0, col_ = 0, rowRepeat_ = 1, cellRep_ = 1;
  std::vector<std::string> columnStyles_;  // default cell style per column of the table
  std::vector<PendingCell> rowCells_;
  QString picture_;  // the first of the current table
  QHash<QString, uint32_t> formatIndex_;
  std::string lastStyle_;
  uint32_t lastFormat_ = 0;
  // The cell being read.
  int cellDepth_ = 0, paragraphs_ = 0;
  PendingCell cell_{};
  bool cellError_ = false, cellHasString_ = false, collect_ = false;
  QString cellString_;
  std::string text_;
  qint64 room_ = 0;
};

}  // namespace

void readOdsContent(EntryStream& content, EntryStream* stylesPart, Store& store) {
  Styles styles;
  if (stylesPart) {
    StylesPart h(styles);
    Expat(h).parse(*stylesPart);
  }
  Content h(styles, store);
  Expat(h).parse(content);
  // A spreadsheet has at least one table; none is never a read workbook.
  if (store.sheets.empty()) throw DamagedError("no sheets");
}

namespace {

// The tables' names, in document order; everything else passed over.
class TableNames final : public Expat::Handler {
 public:
  explicit TableNames(QStringList& out) : out_(out) {}
  void start(const char* name, const char** a, int depth) override {
    if (depth == 1 && !isName(name, kOffice, "document-content")) throw DamagedError("content");
    if (depth == 4 && isName(name, kTable, "table")) out_ << attrText(a, kTable, "name");
  }
  void end(const char*, int) override {}

 private:
  QStringList& out_;
};

}  // namespace

QStringList odsSheetNames(EntryStream& content) {
  QStringList names;
  TableNames h(names);
  Expat(h).parse(content);
  return names;
}

}  // namespace office::sheetread
