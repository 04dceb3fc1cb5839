// .xlsx and .xlsm, transitional or strict Office Open XML, read as streams.
// Every part is found through the relationships of the part that names it,
// never by its usual name, a sheet id or a position; every cell type of the
// format is taken (numbers, dates, shared and inline strings, booleans,
// errors, formula results as the file keeps them). A part that is named
// but absent, or that does not read whole, makes the file damaged.
#include <QDateTime>
#include <QDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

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
      bool ok = false;
      const uint code = QStringView(s).mid(i + 2, 4).toUInt(&ok, 16);
      if (ok) {
        out += QChar(char16_t(code));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of its
// runs; phonetic hints are left out.
QString richText(QXmlStreamReader& r) {
  QString out;
  int depth = 0;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
      const QStringView name = r.name();
      if (name == QLatin1String("t")) {
        out += r.readElementText();
      } else if (name == QLatin1String("r")) {
        if (++depth > 1) throw DamagedError("run in a run");
      } else {
        skipElement(r);  // run properties, phonetic runs and their properties
      }
    } else if (t == QXmlStreamReader::EndElement) {
      if (depth-- == 0) break;
    }
  }
  return unescaped(std::move(out));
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

std::vector<Rel> parseRels(const QByteArray& xml) {
  std::vector<Rel> out;
  QXmlStreamReader r(xml);
  if (!toRoot(r) || r.namespaceUri() != kPackageRelNs || r.name() != QLatin1String("Relationships"))
    throw DamagedError("relationships");
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.name() != QLatin1String("Relationship")) {
      skipElement(r);
      continue;
    }
    const auto a = r.attributes();
    out.push_back({a.value(QLatin1String("Id")).toString(),
                   a.value(QLatin1String("Type")).toString(),
                   a.value(QLatin1String("Target")).toString(),
                   a.value(QLatin1String("TargetMode"))
                           .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0});
    skipElement(r);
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
QString resolve(const QString& fromPart, const QString& target) {
  const QString t = QUrl::fromPercentEncoding(target.toUtf8());
  if (t.startsWith(u'/')) return QDir::cleanPath(t.mid(1));
  return QDir::cleanPath(dirOf(fromPart) + t);
}

// ---- styles: which cell format shows which number format

struct Styles {
  std::vector<uint32_t> xfFormat;  // cell format -> store format
  std::vector<bool> xfDate;
  bool present = false;
};

Styles readStyles(const QByteArray& xml, Store& store) {
  QXmlStreamReader r(xml);
  if (!toRoot(r) || !oneOf(r.namespaceUri(), kMainNs) || r.name() != QLatin1String("styleSheet"))
    throw DamagedError("styles");
  std::unordered_map<int, QString> custom;
  std::vector<int> xfIds;
  int depth = 0;
  QString sectionName;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::EndElement) {
      if (--depth < 0) break;
      continue;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    if (depth == 0) {
      sectionName = r.name().toString();
      if (sectionName != QLatin1String("numFmts") && sectionName != QLatin1String("cellXfs")) {
        skipElement(r);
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
    skipElement(r);
  }
  if (r.hasError()) throw DamagedError("styles");
  Styles s;
  s.present = true;
  for (const int id : xfIds) {
    const auto it = custom.find(id);
    // Ids from 164 on are the file's own; one it does not define is a
    // broken reference, not General.
    if (it == custom.end() && id >= 164) throw DamagedError("number format");
    const uint32_t f = store.addFormat(it != custom.end() ? it->second : builtinFormat(id));
    s.xfFormat.push_back(f);
    s.xfDate.push_back(isDateFormat(store.formats[f]));
  }
  return s;
}

// ---- shared strings

struct SharedStrings {
  uint32_t first = 0;  // store index of string 0
  uint32_t count = 0;
  bool present = false;
};

SharedStrings readSharedStrings(EntryStream& in, Store& store) {
  QXmlStreamReader r(&in);
  if (!toRoot(r) || !oneOf(r.namespaceUri(), kMainNs) || r.name() != QLatin1String("sst")) {
    in.check();
    throw DamagedError("shared strings");
  }
  SharedStrings out;
  out.present = true;
  out.first = uint32_t(store.strings.size());
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t != QXmlStreamReader::StartElement) continue;
    if (r.name() != QLatin1String("si")) {
      skipElement(r);
      continue;
    }
    store.addString(richText(r));
    ++out.count;
  }
  if (r.hasError()) xmlFailed(r, &in);
  in.finish();
  return out;
}

// ---- cells

// Column and row (0-based) of an "A1" reference; false when it is none or
// lies beyond the sheet.
bool cellOf(QStringView ref, int& row, int& col) {
  int c = 0, r = 0;
  qsizetype i = 0;
  for (; i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z'; ++i) {
    c = c * 26 + (ref[i].unicode() - 'A' + 1);
    if (c > kMaxColumns) return false;
  }
  const qsizetype letters = i;
  for (; i < ref.size() && ref[i].isDigit(); ++i) {
    r = r * 10 + (ref[i].unicode() - '0');
    if (r > kMaxRows) return false;
  }
  if (letters == 0 || i == letters || i != ref.size() || r == 0) return false;
  row = r - 1;
  col = c - 1;
  return true;
}

struct SheetContext {
  Store& store;
  const Styles& styles;
  const SharedStrings& strings;
  double origin;  // added to day counts of a 1904-based workbook
  int sheet;
};

double numberOf(const QString& v) {
  bool ok = false;
  const double d = QStringView(v).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d)) throw DamagedError("number");
  return d;
}

// One <c>: its value by its type, its number format by its style.
void readCell(QXmlStreamReader& r, SheetContext& cx, int row, int& col) {
  const auto a = r.attributes();
  int cr = row, cc = col + 1;
  QStringView type, style;
  for (const QXmlStreamAttribute& at : a) {
    if (!at.namespaceUri().isEmpty()) continue;
    const QStringView n = at.name();
    if (n == QLatin1String("r")) {
      if (!cellOf(at.value(), cr, cc)) throw DamagedError("cell reference");
    } else if (n == QLatin1String("t")) {
      type = at.value();
    } else if (n == QLatin1String("s")) {
      style = at.value();
    }
  }
  if (cc >= kMaxColumns) throw DamagedError("column");
  col = cc;
  // The views point into the attributes, which the reads below replace.
  const QString typeText = type.toString();
  uint32_t xf = 0;
  if (!style.isEmpty()) {
    bool ok = false;
    xf = style.toUInt(&ok);
    if (!ok) throw DamagedError("style index");
  }
  if (xf > 0 && xf >= cx.styles.xfFormat.size()) throw DamagedError("style index");

  QString v, inl;
  bool hasV = false, hasIs = false, hasF = false;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::EndElement) break;
    if (t != QXmlStreamReader::StartElement) continue;
    if (r.name() == QLatin1String("v")) {
      v = r.readElementText();
      hasV = true;
    } else if (r.name() == QLatin1String("is")) {
      inl = richText(r);
      hasIs = true;
    } else if (r.name() == QLatin1String("f")) {
      hasF = true;
      skipElement(r);
    } else {
      skipElement(r);  // the formula itself, extensions
    }
  }
  if (r.hasError()) return;  // the caller reports it
  // An empty <v/>, which some writers give a blank cell, holds no number,
  // index, truth value or date.
  const bool textType = typeText == QLatin1String("str") || typeText == QLatin1String("inlineStr");
  if (hasV && !textType && QStringView(v).trimmed().isEmpty()) hasV = false;
  if (hasF && !hasV && !hasIs) cx.store.noteUncachedFormula(cx.sheet, cr, cc);
  const uint32_t format = xf < cx.styles.xfFormat.size() ? cx.styles.xfFormat[xf] : 0;
  const bool date = xf < cx.styles.xfDate.size() && cx.styles.xfDate[xf];
  Store& st = cx.store;

  if (typeText.isEmpty() || typeText == QLatin1String("n")) {
    if (!hasV) return;  // formatted, no value
    const double d = numberOf(v);
    Cell& c = st.put(cx.sheet, cr, cc, date ? CellKind::DateTime : CellKind::Number);
    c.number = d + (date ? cx.origin : 0);
    c.format = format;
  } else if (typeText == QLatin1String("s")) {
    if (!hasV) return;
    bool ok = false;
    const uint idx = QStringView(v).trimmed().toUInt(&ok);
    if (!ok || !cx.strings.present || idx >= cx.strings.count) throw DamagedError("shared string");
    Cell& c = st.put(cx.sheet, cr, cc, CellKind::Text);
    c.text = cx.strings.first + idx;
    c.format = format;
  } else if (textType) {
    const bool inlineText = typeText == QLatin1String("inlineStr") && hasIs;
    if (!inlineText && !hasV) return;
    Cell& c = st.put(cx.sheet, cr, cc, CellKind::Text);
    c.text = st.addString(inlineText ? inl : unescaped(v));
    c.format = format;
  } else if (typeText == QLatin1String("b")) {
    if (!hasV) return;
    const QStringView b = QStringView(v).trimmed();
    bool value;
    if (b == QLatin1String("1") || b == QLatin1String("true"))
      value = true;
    else if (b == QLatin1String("0") || b == QLatin1String("false"))
      value = false;
    else
      throw DamagedError("boolean");
    st.put(cx.sheet, cr, cc, CellKind::Boolean).number = value ? 1 : 0;
  } else if (typeText == QLatin1String("e")) {
    if (!hasV) return;
    st.put(cx.sheet, cr, cc, CellKind::Error).text = st.addString(v.trimmed());
  } else if (typeText == QLatin1String("d")) {
    if (!hasV) return;
    const QString s = v.trimmed();
    const QDateTime dt = QDateTime::fromString(s.left(19), Qt::ISODate);
    const QDate day = dt.isValid() ? dt.date() : QDate::fromString(s.left(10), Qt::ISODate);
    if (!day.isValid()) throw DamagedError("date");
    const QTime tm = dt.isValid() ? dt.time() : QTime(0, 0);
    Cell& c = st.put(cx.sheet, cr, cc, CellKind::DateTime);
    c.number = serialOf(day.year(), day.month(), day.day(), tm.hour(), tm.minute(), tm.second());
    c.format = date ? format
                    : st.addFormat(tm.msecsSinceStartOfDay() ? QStringLiteral("dd.mm.yyyy hh:mm:ss")
                                                             : QStringLiteral("dd.mm.yyyy"));
  } else {
    throw DamagedError("cell type");
  }
}

void readSheetData(QXmlStreamReader& r, SheetContext& cx) {
  int row = -1;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::EndElement) return;  // </sheetData>
    if (t != QXmlStreamReader::StartElement) continue;
    if (r.name() != QLatin1String("row")) {
      skipElement(r);
      continue;
    }
    const QXmlStreamAttributes attrs = r.attributes();
    const QStringView rowRef = attrs.value(QLatin1String("r"));
    if (rowRef.isEmpty()) {
      ++row;
    } else {
      bool ok = false;
      const int n = rowRef.toInt(&ok);
      if (!ok || n < 1 || n > kMaxRows) throw DamagedError("row number");
      row = n - 1;
    }
    if (row >= kMaxRows) throw DamagedError("row number");
    int col = -1;
    while (!r.atEnd()) {
      const auto c = r.readNext();
      if (c == QXmlStreamReader::EndElement) break;  // </row>
      if (c != QXmlStreamReader::StartElement) continue;
      if (r.name() != QLatin1String("c")) {
        skipElement(r);
        continue;
      }
      readCell(r, cx, row, col);
    }
  }
}

void readWorksheet(EntryStream& in, SheetContext& cx) {
  QXmlStreamReader r(&in);
  if (!toRoot(r) || !oneOf(r.namespaceUri(), kMainNs) || r.name() != QLatin1String("worksheet")) {
    in.check();
    throw DamagedError("worksheet");
  }
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.name() == QLatin1String("sheetData"))
      readSheetData(r, cx);
    else
      skipElement(r);
  }
  if (r.hasError()) xmlFailed(r, &in);
  in.finish();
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
  for (const Rel& rel : parseRels(pkg.read(rels)))
    if (rel.id == embed && !rel.external) return pkg.find(resolve(part, rel.target));
  return QString();
}

QString firstSheetPicture(Package& pkg, const QString& sheetPart) {
  const QString rels = pkg.find(relsOf(sheetPart));
  if (rels.isEmpty()) return QString();
  for (const Rel& r : parseRels(pkg.read(rels))) {
    if (!typeIs(r, QLatin1StringView("drawing")) || r.external) continue;
    const QString entry = firstDrawingPicture(pkg, resolve(sheetPart, r.target));
    if (!entry.isEmpty()) return entry;
  }
  return QString();
}

struct SheetRef {
  QString name, rid;
};

}  // namespace

void readXlsx(Package& pkg, Store& store) {
  const QString file = pkg.name();
  auto find = [&](const QString& name) { return pkg.find(name); };

  if (pkg.has(QStringLiteral("[Content_Types].xml"))) {
    const QByteArray types = pkg.read(QStringLiteral("[Content_Types].xml"));
    QXmlStreamReader r(types);
    if (!toRoot(r) || r.namespaceUri() != kContentTypesNs || r.name() != QLatin1String("Types"))
      throw damagedFile(file);
    while (!r.atEnd()) r.readNext();
    if (r.hasError()) throw damagedFile(file);
  }
  const QString rootRels = find(QStringLiteral("_rels/.rels"));
  if (rootRels.isEmpty()) throw damagedFile(file);
  QString main;
  for (const Rel& r : parseRels(pkg.read(rootRels)))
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

  // Sheet names and their relationship ids, in workbook order.
  std::vector<SheetRef> sheetRefs;
  double origin = 0;
  {
    const QByteArray xml = pkg.read(main);
    QXmlStreamReader r(xml);
    if (!toRoot(r)) throw damagedFile(file);
    if (r.name() != QLatin1String("workbook")) throw notWorkbookFile(file);
    // A main namespace this reader does not know (a letter changed) may
    // name other structure: refused, not read in part.
    if (!oneOf(r.namespaceUri(), kMainNs)) throw damagedFile(file);
    int depth = 0;
    while (!r.atEnd()) {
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

  const QString mainRelsPart = find(relsOf(main));
  if (mainRelsPart.isEmpty()) throw damagedFile(file);
  const std::vector<Rel> mainRels = parseRels(pkg.read(mainRelsPart));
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
      SheetContext cx{store, styles, strings, origin, index};
      readWorksheet(*pkg.stream(part), cx);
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
