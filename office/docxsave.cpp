// Saving the text-document model as .docx: Office Open XML parts in a zip
// container written with libzip. Only this file sees the library.
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cmath>
#include <list>

#include "office/document.h"
#include "office/savefile.h"

namespace office {
namespace {

// Goes in front of every part built here. The encoding it names has to match the bytes that
// follow, which is why text passes through toUtf8() in escapeInto().
const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kW[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kRelDoc[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char kRelStyles[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char kRelSettings[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
const char kRelImage[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Twentieths of a point, the unit of page sizes, margins, indents and column widths. An A4 width
// of 595.3 pt becomes 11906, and a 2 cm margin (56.69 pt) becomes 1134.
QByteArray twips(double points) { return QByteArray::number(std::lround(points * 20.0)); }
// The drawing unit, 12700 to a point: a picture 72 pt wide gets 914400. llround keeps 64 bits
// where long has only 32.
QByteArray emu(double points) { return QByteArray::number(std::llround(points * 12700.0)); }
// Bits above the low 24 are masked off and leading zeros kept, as the format wants exactly six
// digits: 0xFF gives "0000FF". The file reads the digits as red, green, blue.
QByteArray hex(Rgb c) {
  return QByteArray::number(c & 0xFFFFFF, 16).rightJustified(6, '0').toUpper();
}

// Text as XML character data: markup characters escaped; characters XML
// cannot hold (controls, lone surrogates, U+FFFE/U+FFFF) dropped.
void escapeInto(QByteArray& out, QStringView s) {
  // Collected as UTF-16 and converted once at the end, so the two halves of a surrogate pair are
  // never encoded apart.
  QString buf;
  buf.reserve(s.size() + 8);
  for (qsizetype i = 0; i < s.size();) {
    // How many code units the character at i takes; storable() gets its address. Both the dropped
    // and the kept path advance i by it, so a pair is skipped or copied whole.
    int units = 1;
    const char16_t u = s[i].unicode();
    // Inside <w:t> a line break would only be a blank: it goes as well.
    if (!savefile::storable(s, i, &units) || u == u'\n' || u == u'\r') {
      i += units;
      continue;
    }
    switch (u) {
      case u'&': buf += QLatin1String("&amp;"); break;
      case u'<': buf += QLatin1String("&lt;"); break;
      case u'>': buf += QLatin1String("&gt;"); break;
      case u'"': buf += QLatin1String("&quot;"); break;
      // A raw tab in an attribute value would be read back as a blank; the character reference
      // survives. run() cuts tabs out of its text beforehand, so this serves attribute values such
      // as font names.
      case u'\t': buf += QLatin1String("&#9;"); break;
      default: buf += s.mid(i, units);
    }
    i += units;
  }
  out += buf.toUtf8();
}

// For text put between attribute quotes, such as a font name; escapeInto() turns the double quote
// into an entity, so the name cannot end the attribute early.
QByteArray escaped(QStringView s) {
  QByteArray out;
  escapeInto(out, s);
  return out;
}

// There is no default label, so a compiler can warn when LineStyle gains a value that is not
// mapped here. The return after the switch only serves values outside the enumeration.
const char* borderValue(LineStyle s) {
  switch (s) {
    case LineStyle::None: return "nil";
    case LineStyle::Continuous: return "single";
    case LineStyle::Dash: return "dashed";
    case LineStyle::Dot: return "dotted";
    case LineStyle::Double: return "double";
    case LineStyle::DashDot: return "dotDash";
    case LineStyle::DashDotDot: return "dotDotDash";
    case LineStyle::SlantDashDot: return "dashDotStroked";
  }
  return "nil";
}

// Line width in eighths of a point.
int borderSize(Weight w) {
  // In points: 2 is a quarter, 4 a half, 12 one and a half, 18 two and a quarter.
  switch (w) {
    case Weight::Hairline: return 2;
    case Weight::Thin: return 4;
    case Weight::Medium: return 12;
    case Weight::Thick: return 18;
  }
  return 4;
}

// Writes one side under the element name given, for a whole table or a single cell. An absent line
// is written as "nil" and not left out: in a cell, leaving it out would let the table's line show
// through.
void borderElement(QByteArray& out, const char* name, const Border& b) {
  out += "<w:";
  out += name;
  if (b.isNone()) {
    out += " w:val=\"nil\"/>";
    return;
  }
  out += " w:val=\"";
  out += borderValue(b.style);
  out += "\" w:sz=\"" + QByteArray::number(borderSize(b.weight)) + "\" w:space=\"0\" w:color=\"";
  out += b.color ? hex(*b.color) : QByteArray("auto");
  out += "\"/>";
}

// The accounting underlines fall back to the plain ones, as the text format has no such kinds.
const char* underlineValue(Underline u) {
  switch (u) {
    case Underline::None: return "none";
    case Underline::Single:
    case Underline::SingleAccounting: return "single";
    case Underline::Double:
    case Underline::DoubleAccounting: return "double";
  }
  return "none";
}

// Builds the parts that depend on the document. body() has to run first: it fills xml and, while
// placing pictures, numbers them in pictures, which relationships() and save() then read. Runs and
// paragraphs carry only what differs from the document's defaults, and styles() writes those
// defaults, so the two sides must cover the same properties.
struct Writer {
  const Document& doc;
  QByteArray xml;
  // Pictures by their bytes: one part each, however often they are placed.
  QHash<QByteArray, int> pictureIds;
  std::vector<QByteArray> pictures;
  // Counts placements, not parts: a picture placed twice gets two drawing ids but a single image
  // number.
  int drawingId = 0;

  explicit Writer(const Document& d) : doc(d) {}

  // Silent when the value equals the default. Otherwise "off" must be spelled out: with a bold
  // default font, a plain run needs w:val="0", since a missing element would inherit the bold.
  void boolProp(const char* name, bool on, bool base) {
    if (on == base) return;
    xml += "<w:";
    xml += name;
    xml += on ? "/>" : " w:val=\"0\"/>";
  }

  // The run properties that differ from the document's default font.
  void runProps(const Font& f) {
    // Used for runs and for paragraph marks. The elements below stand in the sequence the schema
    // prescribes (fonts, bold, italic, strike, colour, size, underline); a new property has to go
    // in at its place in that sequence, and into styles() too.
    const Font& base = doc.defaultFont();
    if (f == base) return;
    xml += "<w:rPr>";
    if (f.name != base.name) {
      const QByteArray n = escaped(f.name);
      // The one name goes to all four script slots; otherwise Cyrillic, East Asian or
      // complex-script characters could be shown in another font than the Latin ones.
      xml += "<w:rFonts w:ascii=\"" + n + "\" w:hAnsi=\"" + n + "\" w:eastAsia=\"" + n +
             "\" w:cs=\"" + n + "\"/>";
    }
    boolProp("b", f.bold, base.bold);
    boolProp("bCs", f.bold, base.bold);
    boolProp("i", f.italic, base.italic);
    boolProp("iCs", f.italic, base.italic);
    boolProp("strike", f.strike, base.strike);
    if (f.color != base.color)
      xml += "<w:color w:val=\"" + (f.color ? hex(*f.color) : QByteArray("auto")) + "\"/>";
    if (f.size != base.size) {
      // Sizes are stored in half points: 16 pt is 32 and 10.5 pt is 21. The nearest half is taken,
      // so 10.3 pt also becomes 21.
      const QByteArray half = QByteArray::number(std::lround(f.size * 2.0));
      xml += "<w:sz w:val=\"" + half + "\"/><w:szCs w:val=\"" + half + "\"/>";
    }
    if (f.underline != base.underline)
      xml += QByteArray("<w:u w:val=\"") + underlineValue(f.underline) + "\"/>";
    xml += "</w:rPr>";
  }

  // Places a picture, storing its bytes only at their first appearance. The number n ties three
  // places together: the rIdImage reference here, the relationship of that id, and the entry
  // word/media/image…png in save(). Change the naming in all three or in none.
  void picture(const InlinePicture& pic) {
    auto it = pictureIds.find(pic.png);
    if (it == pictureIds.end()) {
      pictures.push_back(pic.png);
      // The size is taken after the push, so numbers start at 1: picture number n is pictures[n -
      // 1].
      it = pictureIds.insert(pic.png, static_cast<int>(pictures.size()));
    }
    const QByteArray n = QByteArray::number(it.value());
    const QByteArray id = QByteArray::number(++drawingId);
    // In the markup below this size appears twice, as the extent of the inline frame and as that
    // of the shape in it; both use the same values so that they agree.
    const QByteArray cx = emu(pic.width), cy = emu(pic.height);
    xml +=
        "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" + id +
        "\" name=\"Picture " + id +
        "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
        "</wp:cNvGraphicFramePr><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"" +
        id + "\" name=\"image" + n +
        ".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImage" + n +
        "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
        "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
  }

  void run(const Run& r) {
    xml += "<w:r>";
    runProps(r.font);
    if (r.isPicture()) {
      picture(*r.picture);
    } else {
      // Tabs as their own element, the text between them as <w:t>.
      const QString& t = r.text;
      // Walks from tab to tab. For "a\tb": the first round finds the tab at 1 and writes "a" and a
      // tab element; the second starts at 2, finds none, takes the end (3) as the stop and writes
      // "b"; from is then 4 and the loop ends. Adjacent tabs give no empty text elements between
      // them.
      qsizetype from = 0;
      while (from <= t.size()) {
        qsizetype tab = t.indexOf(u'\t', from);
        if (tab < 0) tab = t.size();
        if (tab > from) {
          // Without "preserve", blanks at the start or end of the piece could be lost on reading.
          xml += "<w:t xml:space=\"preserve\">";
          escapeInto(xml, QStringView(t).mid(from, tab - from));
          xml += "</w:t>";
        }
        if (tab < t.size()) xml += "<w:tab/>";
        from = tab + 1;
      }
    }
    xml += "</w:r>";
  }

  // Writes a paragraph of the body or of a table cell. pageBreaks is how many breaks follow it in
  // the document; they are added as runs at its end, and cells leave it at 0.
  void paragraph(const Paragraph& p, int pageBreaks = 0) {
    const ParagraphFormat& base = doc.defaultParagraph();
    const ParagraphFormat& f = p.format;
    xml += "<w:p>";
    QByteArray ppr;
    // The three spacings share one element, so a difference in one writes all three. Line spacing
    // is in 240ths of a line: 240 is single, and the default 259/240 gives 259.
    if (f.spaceBefore != base.spaceBefore || f.spaceAfter != base.spaceAfter ||
        f.lineSpacing != base.lineSpacing)
      ppr += "<w:spacing w:before=\"" + twips(f.spaceBefore) + "\" w:after=\"" +
             twips(f.spaceAfter) + "\" w:line=\"" +
             QByteArray::number(std::lround(f.lineSpacing * 240.0)) + "\" w:lineRule=\"auto\"/>";
    // Indent and alignment are compared with zero and left, not with the default paragraph,
    // because styles() puts neither in the defaults: a missing element means just that.
    if (f.leftIndent != 0.0) ppr += "<w:ind w:left=\"" + twips(f.leftIndent) + "\"/>";
    if (f.align == ParaAlign::Center) ppr += "<w:jc w:val=\"center\"/>";
    if (f.align == ParaAlign::Right) ppr += "<w:jc w:val=\"right\"/>";
    // The mark's font sits inside the paragraph properties, after spacing, indent and alignment.
    // It sets the height of an empty line, so it is written even when there are no runs.
    const bool markDiffers = !(p.markFont == doc.defaultFont());
    if (!ppr.isEmpty() || markDiffers) {
      xml += "<w:pPr>" + ppr;
      runProps(p.markFont);
      xml += "</w:pPr>";
    }
    for (const Run& r : p.runs) run(r);
    for (int i = 0; i < pageBreaks; ++i) xml += "<w:r><w:br w:type=\"page\"/></w:r>";
    xml += "</w:p>";
  }

  void table(const Table& t) {
    // In whole twips, so that a merged cell is exactly as wide as its columns.
    std::vector<long> grid;
    // Each column is rounded before adding. Three columns of 100.03 pt are 2001 twips each and
    // 6003 together; rounding their sum instead would give 6002 and disagree with the grid.
    long total = 0;
    for (double w : t.widths) total += grid.emplace_back(std::lround(w * 20.0));
    xml += "<w:tbl><w:tblPr><w:tblW w:w=\"" + QByteArray::number(qlonglong(total)) +
           "\" w:type=\"dxa\"/><w:tblBorders>";
    // The outer sides and the inner lines all take the table's single setting; cells with their
    // own edges override it further down.
    for (const char* e : {"top", "left", "bottom", "right", "insideH", "insideV"})
      borderElement(xml, e, t.lines);
    xml +=
        "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"108\" "
        "w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
        "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" "
        "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>";
    for (long w : grid) xml += "<w:gridCol w:w=\"" + QByteArray::number(qlonglong(w)) + "\"/>";
    xml += "</w:tblGrid>";
    for (int r = 1; r <= t.rows; ++r) {
      // A row never splits over two pages: half a name on each is no row to read.
      xml += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
      for (int c = 1; c <= t.cols; ++c) {
        const TableCell& cell = t.at(r, c);
        // A covered cell has no element of its own: the cell to its left stands for it through its
        // span. With a span of 2 in column 1, column 2 writes nothing and the first cell is as
        // wide as grid[0] + grid[1].
        if (cell.covered) continue;
        long width = 0;
        // Columns count from 1 and the grid from 0, hence k - 1; the second condition keeps a span
        // from reading past the last column.
        for (int k = c; k < c + cell.span && k <= t.cols; ++k) width += grid[std::size_t(k - 1)];
        xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(qlonglong(width)) +
               "\" w:type=\"dxa\"/>";
        if (cell.span > 1) xml += "<w:gridSpan w:val=\"" + QByteArray::number(cell.span) + "\"/>";
        if (cell.vMerge == TableCell::VMerge::Restart) xml += "<w:vMerge w:val=\"restart\"/>";
        // Unlike a covered cell, the lower part of a vertical merge is still written, marked as
        // continuing: the format wants a cell in each row the merge runs through.
        if (cell.vMerge == TableCell::VMerge::Continue) xml += "<w:vMerge/>";
        const bool ownEdges =
            std::any_of(cell.edges.begin(), cell.edges.end(),
                        [](const std::optional<Border>& b) { return b.has_value(); });
        // The schema wants top, left, bottom, right, while the edges array is kept as left, top,
        // right, bottom. The list below gives the writing order and edgeIndex() finds the slot. An
        // edge without a value is left out and keeps the table's line.
        if (ownEdges) {
          xml += "<w:tcBorders>";
          const std::pair<const char*, Edge> order[] = {{"top", Edge::Top},
                                                        {"left", Edge::Left},
                                                        {"bottom", Edge::Bottom},
                                                        {"right", Edge::Right}};
          for (const auto& [name, e] : order)
            if (const auto& b = cell.edges[std::size_t(edgeIndex(e))]) borderElement(xml, name, *b);
          xml += "</w:tcBorders>";
        }
        if (cell.shading)
          xml += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + hex(*cell.shading) + "\"/>";
        if (cell.vAlign == CellVAlign::Center) xml += "<w:vAlign w:val=\"center\"/>";
        if (cell.vAlign == CellVAlign::Bottom) xml += "<w:vAlign w:val=\"bottom\"/>";
        xml += "</w:tcPr>";
        for (const Paragraph& p : cell.paragraphs) paragraph(p);
        // The format requires a paragraph in a cell, so one without any gets an empty one.
        if (cell.paragraphs.empty()) xml += "<w:p/>";
        xml += "</w:tc>";
      }
      xml += "</w:tr>";
    }
    xml += "</w:tbl>";
  }

  // Writes the main part: namespaces, the blocks in order, then the section properties, which have
  // to be the last child of the body. Pictures are registered on the way, so this comes before
  // relationships().
  void body() {
    // One mebibyte up front saves repeated regrowth while the many small pieces are appended.
    xml.reserve(1 << 20);
    xml += kXmlHead;
    xml += QByteArray("<w:document xmlns:w=\"") + kW +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
           " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
           " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
           " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
    const auto& blocks = doc.blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const Block& b = blocks[i];
      if (const auto* p = std::get_if<Paragraph>(&b)) {
        // A page break ends the paragraph before it, so the next one
        // starts the page.
        int breaks = 0;
        while (i + 1 + breaks < blocks.size() &&
               std::holds_alternative<PageBreak>(blocks[i + 1 + breaks]))
          ++breaks;
        // The breaks counted above are consumed with the paragraph. For paragraph, break, break,
        // paragraph: at i = 0 breaks is 2, i moves to 2, and the loop's own step goes on to the
        // paragraph at 3.
        paragraph(*p, breaks);
        i += breaks;
      } else if (std::holds_alternative<PageBreak>(b)) {
        // Reached only by a break that opens the document or follows a table, as breaks after a
        // paragraph were taken with it. A break has to stand in a run, so it gets a paragraph of
        // its own.
        xml += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
      } else {
        table(*std::get<std::unique_ptr<Table>>(b));
      }
    }
    const PageLayout& pg = doc.page();
    xml += "<w:sectPr><w:pgSz w:w=\"" + twips(pg.pageWidth()) + "\" w:h=\"" +
           twips(pg.pageHeight()) + "\"";
    // Portrait is what a missing attribute means. The attribute does not swap the width and height
    // written before it, so these must already be those of the turned page.
    if (pg.orientation == Orientation::Landscape) xml += " w:orient=\"landscape\"";
    xml += "/><w:pgMar w:top=\"" + twips(pg.topMargin) + "\" w:right=\"" + twips(pg.rightMargin) +
           "\" w:bottom=\"" + twips(pg.bottomMargin) + "\" w:left=\"" + twips(pg.leftMargin) +
           "\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/><w:cols w:space=\"708\"/>"
           "<w:docGrid w:linePitch=\"360\"/></w:sectPr></w:body></w:document>";
  }

  // The document defaults, written in full because runProps() and paragraph() leave out whatever
  // equals them. It reads only the document, so it does not depend on body() having run.
  QByteArray styles() const {
    const Font& f = doc.defaultFont();
    const ParagraphFormat& p = doc.defaultParagraph();
    const QByteArray n = escaped(f.name);
    const QByteArray half = QByteArray::number(std::lround(f.size * 2.0));
    QByteArray rpr = "<w:rFonts w:ascii=\"" + n + "\" w:hAnsi=\"" + n + "\" w:eastAsia=\"" + n +
                     "\" w:cs=\"" + n + "\"/>";
    // Nothing lies beneath the defaults to be switched off, so only properties that are on are
    // written, where boolProp() also has to write "off".
    if (f.bold) rpr += "<w:b/><w:bCs/>";
    if (f.italic) rpr += "<w:i/><w:iCs/>";
    if (f.strike) rpr += "<w:strike/>";
    if (f.color) rpr += "<w:color w:val=\"" + hex(*f.color) + "\"/>";
    rpr += "<w:sz w:val=\"" + half + "\"/><w:szCs w:val=\"" + half + "\"/>";
    if (f.underline != Underline::None)
      rpr += QByteArray("<w:u w:val=\"") + underlineValue(f.underline) + "\"/>";
    // Marks the text as Russian, which spelling checks go by.
    rpr += "<w:lang w:val=\"ru-RU\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/>";
    return QByteArray(kXmlHead) + "<w:styles xmlns:w=\"" + kW +
           "\"><w:docDefaults><w:rPrDefault><w:rPr>" + rpr +
           "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:before=\"" +
           twips(p.spaceBefore) + "\" w:after=\"" + twips(p.spaceAfter) + "\" w:line=\"" +
           QByteArray::number(std::lround(p.lineSpacing * 240.0)) +
           "\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
           "w:val=\"Normal\"/><w:qFormat/></w:style>"
           "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
           "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
           "<w:unhideWhenUsed/></w:style>"
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name "
           "w:val=\"Normal Table\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/>"
           "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" "
           "w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" "
           "w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"
           "</w:style></w:styles>";
  }

  // Relationships of the main part; the targets are relative to word/. It lists the pictures
  // registered so far, so calling it before body() would leave the references in the text without
  // a target.
  QByteArray relationships() const {
    QByteArray out = QByteArray(kXmlHead) +
                     "<Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rIdStyles\" Type=\"" +
                     kRelStyles +
                     "\" Target=\"styles.xml\"/><Relationship Id=\"rIdSettings\" Type=\"" +
                     kRelSettings + "\" Target=\"settings.xml\"/>";
    for (std::size_t i = 1; i <= pictures.size(); ++i) {
      const QByteArray n = QByteArray::number(qulonglong(i));
      out += "<Relationship Id=\"rIdImage" + n + "\" Type=\"" + kRelImage +
             "\" Target=\"media/image" + n + ".png\"/>";
    }
    return out + "</Relationships>";
  }
};

// Says what each part is. The "xml" default is only generic, so the main part, styles and settings
// need overrides by name, and so would a further part of that kind. The PNG default stays in even
// when there are no pictures.
QByteArray contentTypes() {
  return QByteArray(kXmlHead) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/word/settings.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
         "</Types>";
}

// The entry point of the package: a reader finds the main part through this relationship.
QByteArray packageRelationships() {
  return QByteArray(kXmlHead) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         kRelDoc + "\" Target=\"word/document.xml\"/></Relationships>";
}

// Paragraphs here set no tab stops of their own, so the default stop of 708 twips (35.4 pt)
// decides where tabs in the text land. Compatibility mode 15 keeps Word from opening the file in
// an older mode.
QByteArray settings() {
  return QByteArray(kXmlHead) + "<w:settings xmlns:w=\"" + kW +
         "\"><w:defaultTabStop w:val=\"708\"/><w:characterSpacingControl "
         "w:val=\"doNotCompress\"/><w:compat><w:compatSetting w:name=\"compatibilityMode\" "
         "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
         "</w:settings>";
}

// Copies the message, whose text belongs to the archive; call it before zip_discard().
QString zipError(zip_t* z) { return QString::fromUtf8(zip_strerror(z)); }

}  // namespace

// Builds all the parts in memory, then packs them into a temporary file. From zip_open on, each
// way out goes through finishSave() with the outcome, the system error and the library's message.
SaveResult Document::save(const QString& path) const {
  SaveResult res = savefile::checkTarget(path);
  if (!res) return res;
  Writer w(*this);
  w.body();
  // Package entries in the order readers expect them; the buffers live until the
  // container is closed.
  std::list<std::pair<QByteArray, QByteArray>> parts;
  parts.emplace_back("[Content_Types].xml", contentTypes());
  parts.emplace_back("_rels/.rels", packageRelationships());
  // Moving leaves w.xml empty, which does no harm: styles() and relationships() build their own
  // buffers and use only the document and the picture list.
  parts.emplace_back("word/document.xml", std::move(w.xml));
  parts.emplace_back("word/styles.xml", w.styles());
  parts.emplace_back("word/settings.xml", settings());
  parts.emplace_back("word/_rels/document.xml.rels", w.relationships());
  // Index 0 becomes image1.png, matching the numbers picture() handed out. The byte arrays are
  // shared, not copied.
  for (std::size_t i = 0; i < w.pictures.size(); ++i)
    parts.emplace_back("word/media/image" + QByteArray::number(qulonglong(i + 1)) + ".png",
                       w.pictures[i]);

  const QFileInfo fi(path);
  const QString tmp = savefile::tempBeside(fi, QStringLiteral(".docx"));
  int err = 0;
  // Cleared so that the places below that fall back on errno do not report an error left from an
  // earlier call.
  errno = 0;
  zip_t* z = zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) {
    // Without an archive there is no handle to ask, so an error object is made from the bare code.
    // The message and the system code are taken out before it is finalised.
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    const QString detail = QString::fromUtf8(zip_error_strerror(&ze));
    const int sysErr = zip_error_code_system(&ze) ? zip_error_code_system(&ze) : errno;
    zip_error_fini(&ze);
    return savefile::finishSave(false, sysErr, detail, tmp, fi);
  }
  for (const auto& [name, data] : parts) {
    // The last argument, 0, means the library does not free the buffer; it does not copy it either
    // and reads it at zip_close(), so the parts must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t idx =
        src ? zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      // A successful zip_file_add() takes over the source; after a failure it is still ours to
      // free. The error is read next, before zip_discard() destroys the archive that holds it.
      if (src) zip_source_free(src);
      const QString detail = zipError(z);
      const int sysErr = zip_error_code_system(zip_get_error(z));
      zip_discard(z);
      return savefile::finishSave(false, sysErr, detail, tmp, fi);
    }
    // PNG is compressed already.
    if (name.endsWith(".png")) zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0);
  }
  // The entries are compressed and written here, so a full disk typically shows up at this point
  // and not while adding. A failed close leaves the archive open, hence the discard below.
  if (zip_close(z) != 0) {
    const QString detail = zipError(z);
    // The system's error, where the container's is about a file.
    const int sysErr = zip_error_system_type(zip_get_error(z)) == ZIP_ET_SYS
                           ? zip_error_code_system(zip_get_error(z))
                           : errno;
    zip_discard(z);
    return savefile::finishSave(false, sysErr, detail, tmp, fi);
  }
  // Reached only after the container has been closed, so the temporary file is complete before it
  // takes the target's place.
  return savefile::finishSave(true, 0, QString(), tmp, fi);
}

}  // namespace office
