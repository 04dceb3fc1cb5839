/*
 * Turns a saved document package into plain structs: it lists the archive's members, takes the
 * default run formatting from the styles and the picture targets from the relationships, then
 * walks the body with one pull parser. Both lookups must be filled before the walk, since runs
 * start from the defaults and pictures are resolved by id when met. The Reader methods share the
 * parser's position: in well-formed input each is entered on its element's start tag and returns
 * on the matching end tag. Elements are matched by local name, attributes by their prefixed name.
 */
#include "support/docxread.h"

#include <zip.h>

#include <QFile>
#include <QXmlStreamReader>

#include "support/zipfile.h"

namespace support {
namespace {

// An archive that does not open gives an empty list, the same as one without entries.
QStringList members(const QString& path) {
  QStringList out;
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!z) return out;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* name = zip_get_name(z, zip_uint64_t(i), 0)) out << QString::fromUtf8(name);
  zip_discard(z);
  return out;
}

QString val(const QXmlStreamReader& x, const char* name = "w:val") {
  return x.attributes().value(QLatin1String(name)).toString();
}

// The bare element means on, so a value is needed only to switch off what the base had on.
bool onFlag(const QXmlStreamReader& x) {
  const QString v = val(x);
  return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false"));
}

// What a run starts from and then overrides; a property the run does not mention keeps the value
// of the base.
struct RunProps {
  QString font;
  double size = 0;
  bool bold = false, italic = false, strike = false;
  QString underline, color;
};

// Reads an <w:rPr> the reader stands on into `p`.
void readRunProps(QXmlStreamReader& x, RunProps& p) {
  while (x.readNextStartElement()) {
    const auto n = x.name();
    if (n == u"rFonts") {
      // A fonts element without w:ascii leaves the inherited font in place.
      const QString a = val(x, "w:ascii");
      if (!a.isEmpty()) p.font = a;
    } else if (n == u"sz") {
      // The size is written in half points: 21 gives 10.5.
      p.size = val(x).toDouble() / 2.0;
    } else if (n == u"b") {
      p.bold = onFlag(x);
    } else if (n == u"i") {
      p.italic = onFlag(x);
    } else if (n == u"strike") {
      p.strike = onFlag(x);
    } else if (n == u"u") {
      const QString v = val(x);
      p.underline = v == QLatin1String("none") ? QString() : v;
    } else if (n == u"color") {
      const QString v = val(x);
      p.color = v == QLatin1String("auto") ? QString() : v;
    }
    // The branches above read attributes only, so the parser still stands on the child's start
    // tag. Without this skip the next call would meet the child's end tag and end the loop early.
    x.skipCurrentElement();
  }
}

void readBorders(QXmlStreamReader& x, QMap<QString, QString>& out) {
  while (x.readNextStartElement()) {
    const QString v = val(x);
    // Style and width are joined, so single with w:sz 4 becomes "single/4". An edge that is not
    // written gets no entry, which differs from "nil".
    out[x.name().toString()] = v == QLatin1String("nil") || v == QLatin1String("none")
                                   ? QStringLiteral("nil")
                                   : v + u'/' + val(x, "w:sz");
    x.skipCurrentElement();
  }
}

// Holds the parser by reference, so the parser must outlive it; the defaults and targets are its
// own.
struct Reader {
  QXmlStreamReader& x;
  RunProps defaults;
  QMap<QString, QString> targets;  // relationship id -> part

  DocxRun run(const RunProps& base) {
    DocxRun r;
    // Works on a copy, so one run's formatting does not carry over to the next.
    RunProps p = base;
    while (x.readNextStartElement()) {
      const auto n = x.name();
      if (n == u"rPr") {
        readRunProps(x, p);
      } else if (n == u"t") {
        r.text += x.readElementText();
      } else if (n == u"tab") {
        r.text += u'\t';
        x.skipCurrentElement();
      } else if (n == u"br") {
        // A form feed cannot occur in XML 1.0 text, so it can mark a page break for paragraph() to
        // find and remove. Other breaks add nothing to the text.
        if (val(x, "w:type") == QLatin1String("page")) r.text += u'\f';
        x.skipCurrentElement();
      } else if (n == u"drawing") {
        r.picture = true;
        drawing(r);
      } else {
        x.skipCurrentElement();
      }
    }
    r.font = p.font;
    r.size = p.size;
    r.bold = p.bold;
    r.italic = p.italic;
    r.strike = p.strike;
    r.underline = p.underline;
    r.color = p.color;
    return r;
  }

  void drawing(DocxRun& r) {
    // The size and the image reference lie at different depths, so this counts tags instead of
    // reading direct children. It starts at 1 for the drawing itself and reaches 0 on its end tag,
    // where run() goes on.
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
      x.readNext();
      if (x.isStartElement()) {
        ++depth;
        if (x.name() == u"extent") {
          // 12700 units make a point: a cx of 914400 gives 72.
          r.pictureWidth = x.attributes().value(QLatin1String("cx")).toDouble() / 12700.0;
          r.pictureHeight = x.attributes().value(QLatin1String("cy")).toDouble() / 12700.0;
        } else if (x.name() == u"blip") {
          r.pictureTarget =
              targets.value(x.attributes().value(QLatin1String("r:embed")).toString());
        }
      } else if (x.isEndElement()) {
        --depth;
      }
    }
  }

  DocxParagraph paragraph() {
    DocxParagraph p;
    while (x.readNextStartElement()) {
      const auto n = x.name();
      if (n == u"pPr") {
        while (x.readNextStartElement()) {
          const auto m = x.name();
          if (m == u"jc") {
            const QString v = val(x);
            p.align = v == QLatin1String("left") || v == QLatin1String("start") ? QString() : v;
          } else if (m == u"ind") {
            p.leftIndent = val(x, "w:left").toInt();
          } else if (m == u"spacing") {
            const auto a = x.attributes();
            // Set only when written, so an explicit 0 stays distinct from no value.
            if (a.hasAttribute(QLatin1String("w:before")))
              p.spaceBefore = a.value(QLatin1String("w:before")).toInt();
            if (a.hasAttribute(QLatin1String("w:after")))
              p.spaceAfter = a.value(QLatin1String("w:after")).toInt();
            if (a.hasAttribute(QLatin1String("w:line")))
              p.line = a.value(QLatin1String("w:line")).toInt();
          }
          x.skipCurrentElement();
        }
      } else if (n == u"r") {
        DocxRun r = run(defaults);
        if (r.text.contains(u'\f')) {
          p.pageBreak = true;
          r.text.remove(u'\f');
          // A run that held nothing but the break is dropped. No skip is needed, as run() has
          // already reached the end tag.
          if (r.text.isEmpty() && !r.picture) continue;
        }
        p.runs.push_back(std::move(r));
      } else {
        // Only runs directly under the paragraph are read; those nested in another element are
        // passed over.
        x.skipCurrentElement();
      }
    }
    return p;
  }

  DocxCell cell() {
    DocxCell c;
    while (x.readNextStartElement()) {
      const auto n = x.name();
      if (n == u"tcPr") {
        while (x.readNextStartElement()) {
          const auto m = x.name();
          if (m == u"tcW") {
            c.width = val(x, "w:w").toInt();
          } else if (m == u"gridSpan") {
            c.span = val(x).toInt();
          } else if (m == u"vMerge") {
            // Any value but restart, a missing one included, continues the merge; a cell without
            // the element keeps the empty string.
            c.vMerge = val(x) == QLatin1String("restart") ? QStringLiteral("restart")
                                                          : QStringLiteral("continue");
          } else if (m == u"vAlign") {
            c.vAlign = val(x) == QLatin1String("top") ? QString() : val(x);
          } else if (m == u"shd") {
            const QString f = val(x, "w:fill");
            c.shading = f == QLatin1String("auto") ? QString() : f;
          } else if (m == u"tcBorders") {
            readBorders(x, c.borders);
            // readBorders already stands on the end tag; another skip would run on to the end of
            // the cell properties and lose the siblings between.
            continue;
          }
          x.skipCurrentElement();
        }
      } else if (n == u"p") {
        c.paragraphs.push_back(paragraph());
      } else {
        // A table nested in the cell is passed over here, so its text is not in the cell's.
        x.skipCurrentElement();
      }
    }
    return c;
  }

  DocxTable table() {
    DocxTable t;
    while (x.readNextStartElement()) {
      const auto n = x.name();
      if (n == u"tblPr") {
        while (x.readNextStartElement()) {
          if (x.name() == u"tblBorders") {
            readBorders(x, t.borders);
            continue;
          }
          x.skipCurrentElement();
        }
      } else if (n == u"tblGrid") {
        while (x.readNextStartElement()) {
          t.grid.push_back(val(x, "w:w").toInt());
          x.skipCurrentElement();
        }
      } else if (n == u"tr") {
        // Cells are stored as written, not by grid column: after a first cell with span 2, index 1
        // is the third column.
        std::vector<DocxCell> row;
        while (x.readNextStartElement()) {
          if (x.name() == u"tc")
            row.push_back(cell());
          else
            x.skipCurrentElement();
        }
        t.rows.push_back(std::move(row));
      } else {
        x.skipCurrentElement();
      }
    }
    return t;
  }
};

}  // namespace

QString DocxParagraph::text() const {
  QString s;
  for (const DocxRun& r : runs) s += r.text;
  return s;
}

QString DocxCell::text() const {
  QStringList parts;
  for (const DocxParagraph& p : paragraphs) parts << p.text();
  return parts.join(u'\n');
}

// The pointers lead into body, so they hold only while this object lives and body is not changed.
std::vector<const DocxTable*> Docx::tables() const {
  std::vector<const DocxTable*> out;
  for (const DocxBlock& b : body)
    if (b.table) out.push_back(&*b.table);
  return out;
}

std::vector<const DocxParagraph*> Docx::paragraphs() const {
  std::vector<const DocxParagraph*> out;
  for (const DocxBlock& b : body)
    if (!b.table) out.push_back(&b.paragraph);
  return out;
}

// A paragraph gives one entry and so does a cell, however many paragraphs it has; cells that
// continue a merge are included.
QStringList Docx::texts() const {
  QStringList out;
  for (const DocxBlock& b : body) {
    if (!b.table) {
      out << b.paragraph.text();
      continue;
    }
    for (const auto& row : b.table->rows)
      for (const DocxCell& c : row) out << c.text();
  }
  return out;
}

// ok is set only at the very end. On failure error says why, and what was read until then stays in
// the result.
Docx readDocx(const QString& path) {
  Docx d;
  d.parts = members(path);
  for (const QString& m : d.parts)
    if (m.startsWith(QLatin1String("word/media/"))) d.media << m;
  const QByteArray doc = zipEntry(path, QStringLiteral("word/document.xml"));
  if (doc.isEmpty()) {
    d.error = QStringLiteral("no word/document.xml in ") + path;
    return d;
  }
  RunProps defaults;
  {
    QXmlStreamReader s(zipEntry(path, QStringLiteral("word/styles.xml")));
    while (!s.atEnd()) {
      s.readNext();
      if (s.isStartElement() && s.name() == u"rPrDefault") {
        // Steps onto the properties element, because readRunProps reads the children of the
        // element it stands on.
        s.readNextStartElement();  // rPr
        readRunProps(s, defaults);
        break;
      }
    }
  }
  d.defaultFont = defaults.font;
  d.defaultSize = defaults.size;

  QMap<QString, QString> targets;
  {
    QXmlStreamReader s(zipEntry(path, QStringLiteral("word/_rels/document.xml.rels")));
    while (!s.atEnd()) {
      s.readNext();
      // Targets are kept as written, so a picture's "media/image1.png" corresponds to
      // "word/media/image1.png" in media.
      if (s.isStartElement() && s.name() == u"Relationship")
        targets[s.attributes().value(QLatin1String("Id")).toString()] =
            s.attributes().value(QLatin1String("Target")).toString();
    }
  }

  QXmlStreamReader x(doc);
  Reader rd{x, defaults, targets};
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    if (x.name() == u"body") {
      while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == u"p") {
          // The empty optional marks the block as a paragraph; a table block carries an unused
          // empty paragraph instead.
          d.body.push_back({rd.paragraph(), std::nullopt});
        } else if (n == u"tbl") {
          d.body.push_back({{}, rd.table()});
        } else if (n == u"sectPr") {
          // Only section properties directly under the body set the page; those inside a
          // paragraph's properties are skipped by paragraph().
          while (x.readNextStartElement()) {
            if (x.name() == u"pgSz") {
              d.pageWidth = val(x, "w:w").toInt();
              d.pageHeight = val(x, "w:h").toInt();
              d.orientation = val(x, "w:orient") == QLatin1String("landscape")
                                  ? QStringLiteral("landscape")
                                  : QString();
            } else if (x.name() == u"pgMar") {
              d.marginLeft = val(x, "w:left").toInt();
              d.marginRight = val(x, "w:right").toInt();
              d.marginTop = val(x, "w:top").toInt();
              d.marginBottom = val(x, "w:bottom").toInt();
            }
            x.skipCurrentElement();
          }
        } else {
          x.skipCurrentElement();
        }
      }
    }
  }
  // A parse error makes the nested loops return early instead of throwing, so it is checked once
  // here, after the whole document has been read.
  if (x.hasError()) {
    d.error = QStringLiteral("document.xml: ") + x.errorString();
    return d;
  }
  d.ok = true;
  return d;
}

}  // namespace support
