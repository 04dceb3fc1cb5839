/*
 * Turns documents and workbooks into plain text and compares that text with a stored reference
 * file. A workbook goes sheet by sheet through dumpSheet, a document block by block through the
 * paragraph and table dumpers; both leave out most properties that equal the default, so a dump
 * shows what was set. The helpers turn single values into fixed words and number forms.
 * matchesReference compares exactly, so changing the wording or the order of lines here calls for
 * rewriting the references that hold them.
 */
#include "support/references.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "office/document.h"
#include "office/workbook.h"

namespace support {
namespace {

using namespace office;

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as 0.3.
QString num(double v) { return QString::number(v, 'g', 15); }
// Two fixed decimals, so 12.5 prints as 12.50 and differences too small to change the second
// decimal stay out of the dump.
QString size(double v) { return QString::number(v, 'f', 2); }

// Escaping line breaks keeps a text on one line of the dump, which the line-by-line report of
// matchesReference relies on. The backslash is escaped as well, so a real line break and a typed
// backslash with an "n" remain distinct.
QString quoted(const QString& s) {
  QString out = QStringLiteral("\"");
  for (QChar ch : s) {
    switch (ch.unicode()) {
      case '"': out += QStringLiteral("\\\""); break;
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\r': out += QStringLiteral("\\r"); break;
      case '\t': out += QStringLiteral("\\t"); break;
      default: out += ch;
    }
  }
  return out + QLatin1Char('"');
}

// Padded to six digits: a value of 255 prints as #0000FF.
QString color(Rgb c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')).toUpper(); }

// There is no default case, which lets a compiler that warns about unhandled enumerators point out
// a new one. The question mark is reached only by a value without a case. The other name functions
// work the same way.
const char* styleName(LineStyle s) {
  switch (s) {
    case LineStyle::None: return "none";
    case LineStyle::Continuous: return "continuous";
    case LineStyle::Dash: return "dash";
    case LineStyle::Dot: return "dot";
    case LineStyle::Double: return "double";
    case LineStyle::DashDot: return "dashdot";
    case LineStyle::DashDotDot: return "dashdotdot";
    case LineStyle::SlantDashDot: return "slantdashdot";
  }
  return "?";
}

const char* weightName(Weight w) {
  switch (w) {
    case Weight::Hairline: return "hairline";
    case Weight::Thin: return "thin";
    case Weight::Medium: return "medium";
    case Weight::Thick: return "thick";
  }
  return "?";
}

const char* underlineName(Underline u) {
  switch (u) {
    case Underline::None: return "none";
    case Underline::Single: return "single";
    case Underline::Double: return "double";
    case Underline::SingleAccounting: return "single-accounting";
    case Underline::DoubleAccounting: return "double-accounting";
  }
  return "?";
}

const char* hAlignName(HAlign a) {
  switch (a) {
    case HAlign::General: return "general";
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Fill: return "fill";
    case HAlign::Justify: return "justify";
    case HAlign::CenterAcross: return "center-across";
    case HAlign::Distributed: return "distributed";
  }
  return "?";
}

const char* vAlignName(VAlign a) {
  switch (a) {
    case VAlign::Bottom: return "bottom";
    case VAlign::Top: return "top";
    case VAlign::Center: return "center";
    case VAlign::Justify: return "justify";
    case VAlign::Distributed: return "distributed";
  }
  return "?";
}

// "thin", "dash-medium", "thin#FF0000"
QString border(const Border& b) {
  if (b.isNone()) return QStringLiteral("none");
  // A continuous line is told by its weight alone; other styles are put before the weight.
  QString s = b.style == LineStyle::Continuous ? QString::fromLatin1(weightName(b.weight))
                                               : QString::fromLatin1(styleName(b.style)) + u'-' +
                                                     QString::fromLatin1(weightName(b.weight));
  // A border without a colour says nothing about it, which keeps it distinct from one explicitly
  // set to a colour.
  if (b.color) s += color(*b.color);
  return s;
}

// Prints the fields that the patch holds, in a fixed order. A field that is present but false
// prints as "not-bold" and the like, because the font it is compared with may be bold. Colour has
// two levels: the outer one says whether it is part of the patch, the inner one whether there is a
// colour or "auto".
void fontDiff(const FontPatch& p, QStringList& out) {
  if (p.name) out << QStringLiteral("font=") + quoted(*p.name);
  if (p.size) out << QStringLiteral("size=") + num(*p.size);
  if (p.bold) out << (*p.bold ? QStringLiteral("bold") : QStringLiteral("not-bold"));
  if (p.italic) out << (*p.italic ? QStringLiteral("italic") : QStringLiteral("not-italic"));
  if (p.underline)
    out << QStringLiteral("underline=") + QString::fromLatin1(underlineName(*p.underline));
  if (p.strike) out << (*p.strike ? QStringLiteral("strike") : QStringLiteral("not-strike"));
  if (p.color)
    out << QStringLiteral("color=") + (*p.color ? color(**p.color) : QStringLiteral("auto"));
}

// What differs from a new cell's format, space-separated; empty when nothing.
QString formatDiff(const Format& f) {
  // A default-constructed Format is the measure for cells, rows and columns alike, so changing its
  // defaults changes what the dumps leave out.
  static const Format base;
  QStringList out;
  // The differing fields are gathered in a patch so that fontDiff can print cell fonts, text runs
  // and document fonts in the same words.
  FontPatch font;
  if (f.font.name != base.font.name) font.name = f.font.name;
  if (f.font.size != base.font.size) font.size = f.font.size;
  if (f.font.bold != base.font.bold) font.bold = f.font.bold;
  if (f.font.italic != base.font.italic) font.italic = f.font.italic;
  if (f.font.underline != base.font.underline) font.underline = f.font.underline;
  if (f.font.strike != base.font.strike) font.strike = f.font.strike;
  if (f.font.color != base.font.color) font.color = f.font.color;
  fontDiff(font, out);
  if (f.fill != base.fill)
    out << QStringLiteral("fill=") + (f.fill ? color(*f.fill) : QStringLiteral("none"));
  // Borders are not compared with the base: an edge is printed whenever it has a line.
  const std::pair<const char*, const Border*> edges[] = {{"left", &f.left},
                                                         {"top", &f.top},
                                                         {"bottom", &f.bottom},
                                                         {"right", &f.right},
                                                         {"diag-down", &f.diagonalDown},
                                                         {"diag-up", &f.diagonalUp}};
  for (const auto& [name, b] : edges)
    if (!b->isNone()) out << QString::fromLatin1(name) + u'=' + border(*b);
  if (f.hAlign != base.hAlign)
    out << QStringLiteral("h=") + QString::fromLatin1(hAlignName(f.hAlign));
  if (f.vAlign != base.vAlign)
    out << QStringLiteral("v=") + QString::fromLatin1(vAlignName(f.vAlign));
  if (f.wrap) out << QStringLiteral("wrap");
  if (f.rotation) out << QStringLiteral("rotation=%1").arg(f.rotation);
  if (f.indent) out << QStringLiteral("indent=%1").arg(f.indent);
  if (f.shrink) out << QStringLiteral("shrink");
  if (f.numberFormat != base.numberFormat)
    out << QStringLiteral("numfmt=") + quoted(f.numberFormat);
  return out.join(u' ');
}

QString rect(const Rect& r) {
  return r.isSingleCell() ? cellName(r.row1, r.col1)
                          : cellName(r.row1, r.col1) + u':' + cellName(r.row2, r.col2);
}

QString pageDiff(const PageSetup& p) {
  static const PageSetup base;
  QStringList out;
  if (p.orientation != base.orientation) out << QStringLiteral("landscape");
  if (p.paperSize != base.paperSize) out << QStringLiteral("paper=%1").arg(p.paperSize);
  // One differing margin prints all six, in the order left, right, top, bottom, header, footer, so
  // the position tells which is which.
  if (p.leftMargin != base.leftMargin || p.rightMargin != base.rightMargin ||
      p.topMargin != base.topMargin || p.bottomMargin != base.bottomMargin ||
      p.headerMargin != base.headerMargin || p.footerMargin != base.footerMargin)
    out << QStringLiteral("margins=%1,%2,%3,%4,%5,%6")
               .arg(size(p.leftMargin), size(p.rightMargin), size(p.topMargin),
                    size(p.bottomMargin), size(p.headerMargin), size(p.footerMargin));
  // Fitting to pages takes precedence, and a zoom is not mentioned beside it. A direction without
  // a limit prints as 0: one page wide and any number tall gives "fit=1x0".
  if (p.fitWide || p.fitTall)
    out << QStringLiteral("fit=%1x%2").arg(p.fitWide.value_or(0)).arg(p.fitTall.value_or(0));
  else if (p.zoom != base.zoom)
    out << QStringLiteral("zoom=%1").arg(p.zoom);
  if (p.centerHorizontally) out << QStringLiteral("center-h");
  if (p.centerVertically) out << QStringLiteral("center-v");
  if (p.printGridlines) out << QStringLiteral("gridlines");
  if (p.printHeadings) out << QStringLiteral("headings");
  const std::pair<const char*, const QString*> texts[] = {
      {"header-left", &p.leftHeader},     {"header-center", &p.centerHeader},
      {"header-right", &p.rightHeader},   {"footer-left", &p.leftFooter},
      {"footer-center", &p.centerFooter}, {"footer-right", &p.rightFooter}};
  for (const auto& [name, text] : texts)
    if (!text->isEmpty()) out << QString::fromLatin1(name) + u'=' + quoted(*text);
  // Either end being set prints both, so a range with one end missing shows a 0 there.
  if (p.titleRowFirst || p.titleRowLast)
    out << QStringLiteral("title-rows=%1:%2").arg(p.titleRowFirst).arg(p.titleRowLast);
  if (p.titleColFirst || p.titleColLast)
    out << QStringLiteral("title-columns=%1:%2").arg(p.titleColFirst).arg(p.titleColLast);
  if (!p.pageBreaks.empty()) {
    QStringList rows;
    for (int r : p.pageBreaks) rows << QString::number(r);
    out << QStringLiteral("breaks=") + rows.join(u',');
  }
  if (!p.columnBreaks.empty()) {
    QStringList cols;
    for (int c : p.columnBreaks) cols << QString::number(c);
    out << QStringLiteral("column-breaks=") + cols.join(u',');
  }
  return out.join(u' ');
}

// The formula flag is tested first because a formula is held as a string and would otherwise print
// as text. A formula cell must hold a string, or std::get throws. The leading word keeps the text
// "5" apart from the number 5.
QString valueText(const Sheet::Cell& c) {
  if (c.formula) return QStringLiteral("formula ") + quoted(std::get<QString>(c.value));
  if (const auto* s = std::get_if<QString>(&c.value)) return QStringLiteral("text ") + quoted(*s);
  if (const auto* d = std::get_if<double>(&c.value)) return QStringLiteral("number ") + num(*d);
  if (const auto* b = std::get_if<bool>(&c.value))
    return *b ? QStringLiteral("bool TRUE") : QStringLiteral("bool FALSE");
  return QStringLiteral("empty");
}

// Prints start and length, then the font changes of the run: four characters from position 3 in
// bold give "runs=[3+4 bold]". The run's font is already a patch, so it needs no comparison.
QString runsText(const std::vector<TextRun>& runs) {
  QStringList parts;
  for (const TextRun& r : runs) {
    QStringList f;
    fontDiff(r.font, f);
    parts << QStringLiteral("%1+%2 ").arg(r.start).arg(r.length) + f.join(u' ');
  }
  return QStringLiteral("runs=[") + parts.join(QStringLiteral(", ")) + u']';
}

// What differs from font `base`, space-separated.
QString fontText(const Font& f, const Font& base) {
  // The comparison of formatDiff, but against a font given by the caller.
  FontPatch p;
  if (f.name != base.name) p.name = f.name;
  if (f.size != base.size) p.size = f.size;
  if (f.bold != base.bold) p.bold = f.bold;
  if (f.italic != base.italic) p.italic = f.italic;
  if (f.underline != base.underline) p.underline = f.underline;
  if (f.strike != base.strike) p.strike = f.strike;
  // When `f` has no colour and the base has one, this sets the outer level of the patch and leaves
  // the inner one empty, which prints as "color=auto".
  if (f.color != base.color) p.color = f.color;
  QStringList out;
  fontDiff(p, out);
  return out.join(u' ');
}

const char* paraAlignName(ParaAlign a) {
  switch (a) {
    case ParaAlign::Left: return "left";
    case ParaAlign::Center: return "center";
    case ParaAlign::Right: return "right";
  }
  return "?";
}

// Writes one line for the paragraph and then one for each run, two spaces further in. `indent` is
// put before all of them, which is how paragraphs of a table cell appear below their cell.
void dumpParagraph(const Document& doc, const Paragraph& p, const QString& indent,
                   QStringList& out) {
  const ParagraphFormat& base = doc.defaultParagraph();
  const ParagraphFormat& f = p.format;
  // The alignment is printed even when it is the default; the measures after it only when they
  // differ from the document's default paragraph.
  QStringList props{QString::fromLatin1(paraAlignName(f.align))};
  if (f.leftIndent != base.leftIndent) props << QStringLiteral("indent=") + size(f.leftIndent);
  if (f.spaceBefore != base.spaceBefore) props << QStringLiteral("before=") + size(f.spaceBefore);
  if (f.spaceAfter != base.spaceAfter) props << QStringLiteral("after=") + size(f.spaceAfter);
  if (f.lineSpacing != base.lineSpacing) props << QStringLiteral("line=") + size(f.lineSpacing);
  // An empty paragraph has no text to show a font, so the font of its mark is told instead, as in
  // "paragraph left mark bold".
  if (p.isEmpty())
    if (const QString m = fontText(p.markFont, doc.defaultFont()); !m.isEmpty())
      props << QStringLiteral("mark ") + m;
  out << indent + QStringLiteral("paragraph ") + props.join(u' ');
  for (const Run& r : p.runs) {
    const QString font = fontText(r.font, doc.defaultFont());
    if (r.isPicture())
      out << indent + QStringLiteral("  picture %1x%2px %3x%4pt")
                          .arg(r.picture->widthPx)
                          .arg(r.picture->heightPx)
                          .arg(size(r.picture->width), size(r.picture->height));
    else
      out << indent + QStringLiteral("  run ") + quoted(r.text) +
                 (font.isEmpty() ? QString() : u' ' + font);
  }
}

void dumpTable(const Document& doc, const Table& t, QStringList& out) {
  QStringList widths;
  for (double w : t.widths) widths << size(w);
  out << QStringLiteral("table %1x%2 widths=%3 lines=%4")
             .arg(t.rows)
             .arg(t.cols)
             .arg(widths.join(u','), border(t.lines));
  const std::pair<const char*, Edge> edges[] = {
      {"left", Edge::Left}, {"top", Edge::Top}, {"right", Edge::Right}, {"bottom", Edge::Bottom}};
  for (int r = 1; r <= t.rows; ++r)
    for (int c = 1; c <= t.cols; ++c) {
      const TableCell& cell = t.at(r, c);
      // A covered cell gets no line, so cell numbers in the dump may have gaps; the numbers remain
      // true grid positions, counted from 1.
      if (cell.covered) continue;
      QStringList props;
      if (cell.span > 1) props << QStringLiteral("span=%1").arg(cell.span);
      if (cell.vMerge == TableCell::VMerge::Restart) props << QStringLiteral("vmerge=restart");
      if (cell.vMerge == TableCell::VMerge::Continue) props << QStringLiteral("vmerge=continue");
      if (cell.vAlign == CellVAlign::Center) props << QStringLiteral("v=center");
      if (cell.vAlign == CellVAlign::Bottom) props << QStringLiteral("v=bottom");
      if (cell.shading) props << QStringLiteral("shading=") + color(*cell.shading);
      // Only edges the cell sets for itself are printed. One set to no line prints as "left=none",
      // which differs from an edge left unset.
      for (const auto& [name, e] : edges)
        if (const auto& b = cell.edges[std::size_t(edgeIndex(e))])
          props << QString::fromLatin1(name) + u'=' + border(*b);
      out << QStringLiteral("  cell %1,%2").arg(r).arg(c) +
                 (props.isEmpty() ? QString() : u' ' + props.join(u' '));
      for (const Paragraph& p : cell.paragraphs) dumpParagraph(doc, p, QStringLiteral("    "), out);
    }
}

}  // namespace

QString dumpDocument(const Document& doc) {
  QStringList out;
  const PageLayout& pg = doc.page();
  out << QStringLiteral("page %1 margins=%2,%3,%4,%5")
             .arg(pg.orientation == Orientation::Landscape ? QStringLiteral("landscape")
                                                           : QStringLiteral("portrait"),
                  size(pg.leftMargin), size(pg.rightMargin), size(pg.topMargin),
                  size(pg.bottomMargin));
  // Written out in full because the fonts of runs and paragraph marks are told only as differences
  // from it.
  out << QStringLiteral("default font ") + quoted(doc.defaultFont().name) + u' ' +
             num(doc.defaultFont().size);
  // What is neither a paragraph nor a page break is taken to be a table, so another kind of block
  // would make std::get throw here.
  for (const Block& b : doc.blocks()) {
    if (const auto* p = std::get_if<Paragraph>(&b))
      dumpParagraph(doc, *p, QString(), out);
    else if (std::holds_alternative<PageBreak>(b))
      out << QStringLiteral("page break");
    else
      dumpTable(doc, *std::get<std::unique_ptr<Table>>(b), out);
  }
  // The text ends with a line break, unlike that of dumpSheet, to which dumpWorkbook adds one.
  return out.join(u'\n') + u'\n';
}

// Writes view settings first, then columns, rows, merges and the other settings of the sheet,
// pictures, and last the cells. Columns and rows are counted from 1, and a null entry has nothing
// to print.
QString dumpSheet(const Sheet& sh) {
  QStringList out;
  if (!sh.showGridlines) out << QStringLiteral("gridlines off");
  if (sh.viewZoom != 100) out << QStringLiteral("view zoom %1").arg(sh.viewZoom);
  for (int c = 1; c <= sh.columnCount(); ++c) {
    const Sheet::Column* col = sh.columnAt(c);
    if (!col) continue;
    const QString name = QStringLiteral("column ") + columnName(c);
    if (col->width) out << name + QStringLiteral(" width ") + size(*col->width);
    if (col->hidden) out << name + QStringLiteral(" hidden");
    // A stored format that equals the default gives an empty difference and no line.
    if (col->fmt)
      if (const QString f = formatDiff(sh.formatById(*col->fmt)); !f.isEmpty())
        out << name + QStringLiteral(" format ") + f;
  }
  for (int r = 1; r <= sh.rowCount(); ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    if (!row) continue;
    const QString name = QStringLiteral("row %1").arg(r);
    if (row->height) out << name + QStringLiteral(" height ") + size(*row->height);
    if (row->hidden) out << name + QStringLiteral(" hidden");
    if (row->fmt)
      if (const QString f = formatDiff(sh.formatById(*row->fmt)); !f.isEmpty())
        out << name + QStringLiteral(" format ") + f;
  }
  for (const Rect& m : sh.merges()) out << QStringLiteral("merge ") + rect(m);
  if (const auto fr = sh.frozenAt())
    out << QStringLiteral("freeze ") + cellName(fr->first, fr->second);
  if (const auto flt = sh.autoFilter()) out << QStringLiteral("filter ") + rect(*flt);
  if (const auto sel = sh.selection()) out << QStringLiteral("select ") + rect(*sel);
  if (const QString p = pageDiff(sh.pageSetup()); !p.isEmpty()) out << QStringLiteral("page ") + p;
  for (const Picture& p : sh.pictures())
    out << QStringLiteral("picture %1 %2x%3px offset=%4,%5 scale=%6,%7 %8")
               .arg(cellName(p.row, p.col))
               .arg(p.widthPx)
               .arg(p.heightPx)
               .arg(num(p.offsetX), num(p.offsetY), num(p.scaleX), num(p.scaleY),
                    quoted(p.description));
  // A second pass over the rows, so that the properties of all rows stand together before the
  // first cell.
  for (int r = 1; r <= sh.rowCount(); ++r) {
    const Sheet::Row* row = sh.rowAt(r);
    if (!row) continue;
    for (size_t i = 0; i < row->cells.size(); ++i) {
      const Sheet::Cell& c = row->cells[i];
      const bool empty = std::holds_alternative<std::monostate>(c.value);
      // The cells are stored from index 0 while columns count from 1, so index 0 is looked up as
      // column 1.
      const QString f = formatDiff(sh.format(r, int(i) + 1));
      // A cell without a value is still printed when it has a format of its own or carries runs.
      if (empty && f.isEmpty() && !c.runs) continue;
      QString line = cellName(r, int(i) + 1) + u' ' + valueText(c);
      if (c.runs && !c.runs->empty()) line += u' ' + runsText(*c.runs);
      if (!f.isEmpty()) line += QStringLiteral(" | ") + f;
      out << line;
    }
  }
  return out.join(u'\n');
}

// The heading line is written for an empty sheet too, so the number of sheets, their order and the
// active one can be read from the dump.
QString dumpWorkbook(const Workbook& wb) {
  QString out;
  for (int i = 1; i <= wb.sheetCount(); ++i) {
    const Sheet& sh = wb.sheet(i);
    out +=
        QStringLiteral("sheet %1 %2%3\n")
            .arg(i)
            .arg(quoted(sh.name()), wb.activeIndex() == i ? QStringLiteral(" active") : QString());
    const QString body = dumpSheet(sh);
    if (!body.isEmpty()) out += body + u'\n';
  }
  return out;
}

::testing::AssertionResult matchesReference(const QString& actual, const QString& reference) {
  const QString path = QDir(QStringLiteral(TARVEX_SOURCE_DIR "/tests")).filePath(reference);
  const QString hint = QStringLiteral("TARVEX_UPDATE_REFERENCES=1 rewrites it from this run");
  // In this mode nothing is compared: the file is replaced and the check succeeds whatever the
  // text is. The value has to be exactly "1".
  if (qEnvironmentVariable("TARVEX_UPDATE_REFERENCES") == QLatin1String("1")) {
    // A new reference may name a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    f.write(actual.toUtf8());
    return ::testing::AssertionSuccess() << "rewrote " << path.toStdString();
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return ::testing::AssertionFailure()
           << "no reference file " << path.toStdString() << " (" << hint.toStdString() << ")";
  QString expected = QString::fromUtf8(f.readAll());
  // A checkout may have turned the line ends of the reference into CR LF. Only the reference is
  // converted; the text of this run is compared as it is.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (expected == actual) return ::testing::AssertionSuccess();
  const QStringList e = expected.split(u'\n'), a = actual.split(u'\n');
  qsizetype n = 0;
  while (n < e.size() && n < a.size() && e[n] == a[n]) ++n;
  auto line = [](const QStringList& l, qsizetype i) {
    return i < l.size() ? l[i].toStdString() : std::string("(end of text)");
  };
  return ::testing::AssertionFailure()
         << path.toStdString() << " differs at line " << n + 1 << "\n  reference: " << line(e, n)
         << "\n  this run:  " << line(a, n) << "\n(" << hint.toStdString() << ")";
}

}  // namespace support
