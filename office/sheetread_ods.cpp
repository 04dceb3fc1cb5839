// OpenDocument spreadsheets (content.xml), read as a stream. liborcus 0.17
// drops repeated rows, blanks-only texts, booleans and text results of
// formulas in .ods files, so this reader takes the cells itself: every
// value as the file keeps it, formulas by their stored result.
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kXlink = QStringLiteral("http://www.w3.org/1999/xlink");
// The office suite marks an error value (#N/A, ...) in its own namespace;
// the value type says "string" with an empty value.
const QString kCalcExt =
    QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");
// Booleans are numbers under a boolean style in .ods.
const QString kBooleanCode = QStringLiteral("\"TRUE\";\"TRUE\";\"FALSE\"");

constexpr int kMaxDigits = 30;

int intAttr(const QXmlStreamAttributes& a, const QString& ns, QLatin1StringView name,
            int fallback) {
  bool ok = false;
  const int v = a.value(ns, name).toInt(&ok);
  return ok ? v : fallback;
}

// Number styles (number:*-style) as format codes, and cell styles
// (style:style of the table-cell family) by the data style they use.
struct Styles {
  QHash<QString, QString> dataCodes;  // data style -> format code
  QHash<QString, QString> cellData;   // cell style -> data style

  // Reads to the end of the element the reader stands in (or of the file).
  void read(QXmlStreamReader& r) {
    QString current, code;
    bool percent = false;
    int depth = 0;
    while (!r.atEnd()) {
      const auto t = r.readNext();
      if (t == QXmlStreamReader::EndElement && depth-- == 0) return;
      if (t == QXmlStreamReader::StartElement) {
        if (++depth > kMaxXmlDepth) throw LimitError("nesting");
        const auto a = r.attributes();
        if (r.namespaceUri() == kStyle && r.name() == QLatin1String("style")) {
          const QString data = a.value(kStyle, QLatin1String("data-style-name")).toString();
          if (!data.isEmpty())
            cellData.insert(a.value(kStyle, QLatin1String("name")).toString(), data);
        } else if (r.namespaceUri() == kNumber && r.name().endsWith(QLatin1String("-style"))) {
          current = a.value(kStyle, QLatin1String("name")).toString();
          code.clear();
          percent = r.name() == QLatin1String("percentage-style");
          if (r.name() == QLatin1String("date-style")) code = QStringLiteral("dd.mm.yyyy");
          if (r.name() == QLatin1String("time-style")) code = QStringLiteral("hh:mm:ss");
          if (r.name() == QLatin1String("boolean-style")) code = kBooleanCode;
        } else if (!current.isEmpty() && r.namespaceUri() == kNumber &&
                   r.name() == QLatin1String("number")) {
          // Counts of digits, clamped: a spreadsheet shows at most 30
          // decimals, and no real list pads integers further.
          const int decimals = std::clamp(
              intAttr(a, kNumber, QLatin1StringView("decimal-places"), 0), 0, kMaxDigits);
          const int minDecimals = std::clamp(
              intAttr(a, kNumber, QLatin1StringView("min-decimal-places"), decimals), 0, decimals);
          const int minInt = std::clamp(
              intAttr(a, kNumber, QLatin1StringView("min-integer-digits"), 1), 0, kMaxDigits);
          QString c = a.value(kNumber, QLatin1String("grouping")) == QLatin1String("true")
                          ? QStringLiteral("#,##")
                          : QString();
          c += minInt > 0 ? QString(minInt, u'0') : QStringLiteral("#");
          if (decimals > 0)
            c += u'.' + QString(minDecimals, u'0') + QString(decimals - minDecimals, u'#');
          code = c + (percent ? QStringLiteral("%") : QString());
        } else if (!current.isEmpty() && r.namespaceUri() == kNumber &&
                   (r.name() == QLatin1String("hours") || r.name() == QLatin1String("seconds")) &&
                   code == QLatin1String("dd.mm.yyyy")) {
          code = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        }
      } else if (t == QXmlStreamReader::EndElement && r.namespaceUri() == kNumber &&
                 r.name().endsWith(QLatin1String("-style"))) {
        if (!current.isEmpty() && !code.isEmpty()) dataCodes.insert(current, code);
        current.clear();
      }
    }
  }
  QString codeOfCellStyle(const QString& cellStyle) const {
    const auto d = cellData.constFind(cellStyle);
    if (d == cellData.constEnd()) return QString();
    return dataCodes.value(*d);
  }
};

// "PT14H30M05S" (or "14:30:05") as a fraction of a day.
double timeValue(QStringView s) {
  double parts[3] = {0, 0, 0}, cur = 0, scale = 0;
  int at = 0;
  auto next = [&](int to) {
    if (to >= 0 && to < 3) parts[to] = cur;
    cur = 0;
    scale = 0;
  };
  for (QChar c : s) {
    if (c.isDigit()) {
      if (scale > 0) {
        cur += (c.unicode() - '0') * scale;
        scale /= 10;
      } else {
        cur = cur * 10 + (c.unicode() - '0');
      }
    } else if (c == u'.' || c == u',') {
      scale = 0.1;
    } else if (c == u'H') {
      next(0);
    } else if (c == u'M') {
      next(1);
    } else if (c == u'S') {
      next(2);
    } else if (c == u':') {
      next(at++);
    }
  }
  if (at > 0) next(at);
  return (parts[0] * 3600 + parts[1] * 60 + parts[2]) / 86400.0;
}

// "2010-05-12" or "2010-05-12T14:30:00".
double dateValue(QStringView s) {
  const QDate d = QDate::fromString(s.left(10).toString(), Qt::ISODate);
  if (!d.isValid()) return std::nan("");
  double v = serialOf(d.year(), d.month(), d.day());
  const qsizetype t = s.indexOf(u'T');
  if (t > 0) v += timeValue(s.mid(t + 1));
  return v;
}

// The package entry a draw:image shows, when it is one of the package's
// pictures (linked images are never fetched).
QString pictureOf(const QXmlStreamReader& r) {
  QString href = r.attributes().value(kXlink, QLatin1String("href")).toString();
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

// Reads past the element the reader stands on, noting the first picture
// inside it: a draw:image of the package's own Pictures folder.
void skipNotingPicture(QXmlStreamReader& r, QString& picture) {
  int depth = 1;
  while (depth > 0 && !r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::EndElement) {
      --depth;
    } else if (t == QXmlStreamReader::StartElement) {
      if (++depth > kMaxXmlDepth) throw LimitError("nesting");
      if (picture.isEmpty() && r.namespaceUri() == kDraw && r.name() == QLatin1String("image"))
        picture = pictureOf(r);
    }
  }
}

// The text of a cell: its paragraphs, with the spaces, tabs and line
// breaks they spell out; notes and drawings inside the cell are left out.
// Blanks spelt as a count grow the text only within what is left of the
// store's budget.
QString cellText(QXmlStreamReader& r, const Store& store, QString& picture) {
  const qint64 room = (store.limits.maxExpandedBytes - store.expanded) / 2;
  QString out;
  int paragraphs = 0, depth = 1;
  while (depth > 0 && !r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
      if (++depth > kMaxXmlDepth) throw LimitError("nesting");
      const QStringView ns = r.namespaceUri();
      if (ns == kOffice && r.name() == QLatin1String("annotation")) {
        skipElement(r);
        --depth;
      } else if (ns == kDraw) {
        if (picture.isEmpty() && r.name() == QLatin1String("image")) picture = pictureOf(r);
        skipNotingPicture(r, picture);
        --depth;
      } else if (ns == kText &&
                 (r.name() == QLatin1String("p") || r.name() == QLatin1String("h"))) {
        if (paragraphs++ > 0) out += u'\n';
      } else if (ns == kText && r.name() == QLatin1String("s")) {
        const int n = std::max(1, intAttr(r.attributes(), kText, QLatin1StringView("c"), 1));
        if (out.size() + qint64(n) > room) throw LimitError("text");
        out += QString(n, u' ');
      } else if (ns == kText && r.name() == QLatin1String("tab")) {
        out += u'\t';
      } else if (ns == kText && r.name() == QLatin1String("line-break")) {
        out += u'\n';
      }
    } else if (t == QXmlStreamReader::EndElement) {
      --depth;
    } else if (t == QXmlStreamReader::Characters) {
      out += r.text();  // blanks inside a paragraph are part of the text
    }
  }
  return out;
}

}  // namespace

void readOdsContent(EntryStream& content, EntryStream* stylesPart, Store& store) {
  Styles styles;
  if (stylesPart) {
    QXmlStreamReader sr(stylesPart);
    if (!toRoot(sr) || sr.namespaceUri() != kOffice ||
        sr.name() != QLatin1String("document-styles")) {
      stylesPart->check();
      throw DamagedError("styles");
    }
    styles.read(sr);
    if (sr.hasError()) xmlFailed(sr, stylesPart);
  }

  QHash<QString, uint32_t> formatIndex;
  QString lastStyle;
  uint32_t lastFormat = 0;
  auto formatOf = [&](QStringView cellStyle) -> uint32_t {
    if (cellStyle.isEmpty()) return 0;
    if (cellStyle == lastStyle) return lastFormat;
    const QString name = cellStyle.toString();
    const auto it = formatIndex.constFind(name);
    uint32_t idx;
    if (it != formatIndex.constEnd()) {
      idx = *it;
    } else {
      idx = store.addFormat(styles.codeOfCellStyle(name));
      formatIndex.insert(name, idx);
    }
    lastStyle = name;
    lastFormat = idx;
    return idx;
  };

  QXmlStreamReader r(&content);
  // The root in the document namespace; any other (a letter changed) names
  // a structure this reader does not know.
  if (!toRoot(r) || r.namespaceUri() != kOffice || r.name() != QLatin1String("document-content")) {
    content.check();
    throw DamagedError("content");
  }
  int sheet = -1, tableDepth = 0, row = 0, col = 0, depth = 1;
  std::vector<QString> columnStyles;  // default cell style per column of the table
  std::vector<PendingCell> rowCells;
  int rowRepeat = 1;
  QString picture;  // the first of the current table
  auto endTable = [&] {
    if (sheet >= 0 && store.sheets[size_t(sheet)].pictureEntry.isEmpty())
      store.sheets[size_t(sheet)].pictureEntry = picture;
  };
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::EndElement) {
      --depth;
      if (r.namespaceUri() == kTable && r.name() == QLatin1String("table")) {
        --tableDepth;
        endTable();
      } else if (tableDepth == 1 && r.namespaceUri() == kTable &&
                 r.name() == QLatin1String("table-row")) {
        if (!rowCells.empty()) {
          const qint64 total = qint64(rowCells.size()) * rowRepeat;
          if (store.cellCount + total > store.limits.maxCells) throw LimitError("cells");
          // Rows past the sheet's end are refused by the store, not dropped.
          for (int k = 0; k < rowRepeat; ++k)
            for (const PendingCell& p : rowCells) {
              Cell& c = store.put(sheet, row + k, p.col, p.kind);
              c.number = p.number;
              c.text = p.text;
              c.format = p.format;
            }
        }
        row += rowRepeat;
        rowCells.clear();
      }
      continue;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    if (++depth > kMaxXmlDepth) throw LimitError("nesting");
    const QStringView ns = r.namespaceUri();
    if (ns == kOffice && r.name() == QLatin1String("automatic-styles")) {
      styles.read(r);  // reads to the end of the element
      --depth;
      continue;
    }
    if (tableDepth == 1 && ns == kDraw && r.name() == QLatin1String("image") && picture.isEmpty())
      picture = pictureOf(r);
    const auto a = r.attributes();
    if (ns == kTable && r.name() == QLatin1String("table")) {
      if (++tableDepth > 1) {
        skipElement(r);
        --tableDepth;
        --depth;
        continue;
      }
      store.addSheet(a.value(kTable, QLatin1String("name")).toString());
      sheet = int(store.sheets.size()) - 1;
      row = 0;
      columnStyles.clear();
      picture.clear();
    } else if (tableDepth == 1 && ns == kTable && r.name() == QLatin1String("table-column")) {
      const int rep = std::clamp(
          intAttr(a, kTable, QLatin1StringView("number-columns-repeated"), 1), 1, kMaxColumns);
      const QString style = a.value(kTable, QLatin1String("default-cell-style-name")).toString();
      for (int k = 0; k < rep && columnStyles.size() < size_t(kMaxColumns); ++k)
        columnStyles.push_back(style);
    } else if (tableDepth == 1 && ns == kTable && r.name() == QLatin1String("table-row")) {
      rowRepeat =
          std::clamp(intAttr(a, kTable, QLatin1StringView("number-rows-repeated"), 1), 1, kMaxRows);
      col = 0;
      rowCells.clear();
    } else if (tableDepth == 1 && ns == kTable &&
               (r.name() == QLatin1String("table-cell") ||
                r.name() == QLatin1String("covered-table-cell"))) {
      // One pass over the attributes: cells are most of the file.
      int rep = 1;
      QStringView type, value, dateV, timeV, boolV, stringV, styleV, formula;
      bool hasStringValue = false, error = false;
      for (const QXmlStreamAttribute& at : a) {
        const QStringView n = at.name();
        if (n == QLatin1String("value-type")) {
          if (at.namespaceUri() == kOffice) type = at.value();
          if (at.namespaceUri() == kCalcExt && at.value() == QLatin1String("error")) error = true;
        } else if (n == QLatin1String("value")) {
          value = at.value();
        } else if (n == QLatin1String("style-name")) {
          styleV = at.value();
        } else if (n == QLatin1String("number-columns-repeated")) {
          rep = std::clamp(at.value().toInt(), 1, kMaxColumns);
        } else if (n == QLatin1String("date-value")) {
          dateV = at.value();
        } else if (n == QLatin1String("time-value")) {
          timeV = at.value();
        } else if (n == QLatin1String("boolean-value")) {
          boolV = at.value();
        } else if (n == QLatin1String("string-value")) {
          stringV = at.value();
          hasStringValue = true;
        } else if (n == QLatin1String("formula")) {
          formula = at.value();
        }
      }
      QStringView style = styleV;
      if (style.isEmpty() && size_t(col) < columnStyles.size()) style = columnStyles[size_t(col)];
      PendingCell p{col, CellKind::Empty, 0, kNoText, 0};
      QString stringValue;
      if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
          type == QLatin1String("currency")) {
        bool ok = false;
        p.kind = CellKind::Number;
        p.number = value.toDouble(&ok);
        if (!ok || !std::isfinite(p.number)) throw DamagedError("number");
        p.format = formatOf(style);
        // A boolean typed in: a boolean style, or the bare TRUE()/FALSE() the
        // office suite writes for booleans it took from another format.
        if ((p.format != 0 && store.formats[p.format] == kBooleanCode) ||
            formula == QLatin1String("of:=TRUE()") || formula == QLatin1String("of:=FALSE()")) {
          p.kind = CellKind::Boolean;
          p.number = p.number != 0;
          p.format = 0;
        }
      } else if (type == QLatin1String("date")) {
        p.number = dateValue(dateV);
        if (std::isnan(p.number)) throw DamagedError("date");
        p.kind = CellKind::DateTime;
        p.format = formatOf(style);
      } else if (type == QLatin1String("time")) {
        p.kind = CellKind::DateTime;
        p.number = timeValue(timeV);
        p.format = formatOf(style);
        if (p.format == 0) p.format = store.addFormat(QStringLiteral("hh:mm:ss"));
      } else if (type == QLatin1String("boolean")) {
        p.kind = CellKind::Boolean;
        p.number = boolV.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
      } else if (type == QLatin1String("string")) {
        p.kind = CellKind::Text;
        stringValue = stringV.toString();
      } else if (!type.isEmpty() && type != QLatin1String("void")) {
        throw DamagedError("value type");
      } else if (!formula.isEmpty()) {
        store.noteUncachedFormula(sheet, row, col);
      }
      if (p.kind == CellKind::Text) {
        const QString shown = cellText(r, store, picture);        // consumes the cell's element
        if (error && !shown.isEmpty()) p.kind = CellKind::Error;  // its code as shown
        p.text = store.addString(hasStringValue && !error ? stringValue : shown);
      } else {
        skipNotingPicture(r, picture);
      }
      --depth;
      if (p.kind != CellKind::Empty) {
        if (qint64(rowCells.size()) + rep > store.limits.maxCells) throw LimitError("cells");
        for (int k = 0; k < rep; ++k) {
          p.col = col + k;
          rowCells.push_back(p);
        }
      }
      col += rep;
      // The end element of the cell has been consumed above.
    }
  }
  if (r.hasError()) xmlFailed(r, &content);
  // A spreadsheet has at least one table; none is never a read workbook.
  if (store.sheets.empty()) throw DamagedError("no sheets");
}

}  // namespace office::sheetread
