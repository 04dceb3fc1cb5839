// Zip containers (.xlsx, .xlsm, .ods): every part is read through libzip
// with its size checked against the caps first, and only the parts that hold
// cell values are handed on (for .xlsx to liborcus, repacked uncompressed). Macros,
// external links, embedded objects, drawings and comments never reach the
// parser; the first picture of a sheet is looked up here.
#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

constexpr zip_int64_t kMaxEntries = 20000;

const QString kRelNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kDrawNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kXdrNs =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kOdsTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOdsDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kXlinkNs = QStringLiteral("http://www.w3.org/1999/xlink");

ReadFailure damaged(const QString& name) {
  return ReadFailure(ReadError::Damaged,
                     QStringLiteral("Файл повреждён или имеет неверный формат: %1").arg(name));
}
ReadFailure notWorkbook(const QString& name) {
  return ReadFailure(
      ReadError::NotWorkbook,
      QStringLiteral("Файл не является книгой Excel или OpenDocument: %1").arg(name));
}

class Package {
 public:
  // `used` counts what was inflated, against `budget`; the store's count
  // when reading a workbook, so its text and its parts share one cap.
  Package(const QString& path, qint64 budget, qint64& used)
      : name_(QFileInfo(path).fileName()), budget_(budget), used_(used) {
    int err = 0;
    z_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z_) throw damaged(name_);
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    if (n < 0) throw damaged(name_);
    if (n > kMaxEntries) throw LimitError("entries");
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(z_, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
      Entry e;
      e.index = zip_uint64_t(i);
      e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
      e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
      entries_.emplace(QString::fromUtf8(st.name), e);
    }
  }
  ~Package() {
    if (z_) zip_discard(z_);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const QString& name() const { return name_; }
  bool has(const QString& entry) const { return entries_.count(entry) != 0; }

  // The entry's bytes; its declared size counts against the budget before
  // anything is inflated, and an entry that inflates past its declared size
  // is refused.
  QByteArray read(const QString& entry) {
    const auto it = entries_.find(entry);
    if (it == entries_.end()) throw damaged(name_);
    const Entry& e = it->second;
    if (e.encrypted)
      throw ReadFailure(ReadError::Encrypted,
                        QStringLiteral("Файл защищён паролем: %1").arg(name_));
    if (e.size < 0) throw damaged(name_);
    if (e.size > budget_ - used_) throw LimitError("expanded size");
    used_ += e.size;
    zip_file_t* f = zip_fopen_index(z_, e.index, 0);
    if (!f) throw damaged(name_);
    QByteArray buf(qsizetype(e.size), Qt::Uninitialized);
    qint64 got = 0;
    bool bad = false, over = false;
    while (got < e.size) {
      const zip_int64_t n = zip_fread(f, buf.data() + got, zip_uint64_t(e.size - got));
      if (n < 0) {
        bad = true;
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (!bad && got == e.size) {
      char extra;
      const zip_int64_t n = zip_fread(f, &extra, 1);  // also runs the CRC check
      if (n > 0) over = true;
      if (n < 0) bad = true;
    }
    zip_fclose(f);
    if (over) throw LimitError("entry larger than declared");
    if (bad || got != e.size) throw damaged(name_);
    // Every XML part is checked whole before any parser sees it: liborcus
    // asserts on some malformed input instead of failing.
    if (entry.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
        entry.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive))
      checkXml(buf);
    return buf;
  }

 private:
  struct Entry {
    zip_uint64_t index = 0;
    qint64 size = -1;
    bool encrypted = false;
  };
  QString name_;
  zip_t* z_ = nullptr;
  std::unordered_map<QString, Entry> entries_;
  qint64 budget_;
  qint64& used_;
};

struct Rel {
  QString id, type, target;
  bool external = false;
};

std::vector<Rel> parseRels(const QByteArray& xml) {
  std::vector<Rel> out;
  QXmlStreamReader r(xml);
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::StartElement &&
        r.name() == QLatin1String("Relationship")) {
      const auto a = r.attributes();
      out.push_back({a.value(QLatin1String("Id")).toString(),
                     a.value(QLatin1String("Type")).toString(),
                     a.value(QLatin1String("Target")).toString(),
                     a.value(QLatin1String("TargetMode"))
                             .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0});
    }
  }
  return out;
}

bool typeIs(const Rel& r, QLatin1StringView what) { return r.type.endsWith(u'/' + QString(what)); }

QString dirOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash + 1);
}
QString relsOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return dirOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}
QString resolve(const QString& fromPart, const QString& target) {
  QString t = QUrl::fromPercentEncoding(target.toUtf8());
  if (t.startsWith(u'/')) return QDir::cleanPath(t.mid(1));
  return QDir::cleanPath(dirOf(fromPart) + t);
}

QByteArray relsXml(const std::vector<Rel>& rels) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeDefaultNamespace(
      QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
  w.writeStartElement(QStringLiteral("Relationships"));
  for (const Rel& r : rels) {
    w.writeStartElement(QStringLiteral("Relationship"));
    w.writeAttribute(QStringLiteral("Id"), r.id);
    w.writeAttribute(QStringLiteral("Type"), r.type);
    w.writeAttribute(QStringLiteral("Target"), r.target);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

// An uncompressed zip of the given parts, in memory.
QByteArray buildZip(const std::vector<std::pair<QString, QByteArray>>& parts) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
  if (!src) throw std::bad_alloc();
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &ze);
  if (!za) {
    zip_source_free(src);
    throw std::runtime_error("zip");
  }
  zip_source_keep(src);
  for (const auto& [name, data] : parts) {
    zip_source_t* s = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
    const QByteArray n = name.toUtf8();
    const zip_int64_t idx =
        s ? zip_file_add(za, n.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      if (s) zip_source_free(s);
      zip_discard(za);
      zip_source_free(src);
      throw std::runtime_error("zip");
    }
    zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
  }
  if (zip_close(za) != 0) {
    zip_discard(za);
    zip_source_free(src);
    throw std::runtime_error("zip");
  }
  QByteArray out;
  if (zip_source_open(src) == 0) {
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    if (size > 0) {
      out.resize(qsizetype(size));
      if (zip_source_read(src, out.data(), zip_uint64_t(size)) != size) out.clear();
    }
    zip_source_close(src);
  }
  zip_source_free(src);
  if (out.isEmpty()) throw std::runtime_error("zip");
  return out;
}

void assignPicture(Store& store, const QString& sheetName, const QString& entry) {
  for (Sheet& s : store.sheets)
    if (s.name == sheetName && s.pictureEntry.isEmpty()) {
      s.pictureEntry = entry;
      return;
    }
}

// The first picture of a drawing part: the image its first picture shape
// shows, when the image is inside the package (linked images are never
// fetched).
QString firstDrawingPicture(Package& pkg, const QString& drawingPart) {
  if (!pkg.has(drawingPart)) return QString();
  const QByteArray xml = pkg.read(drawingPart);
  QString embed;
  QXmlStreamReader r(xml);
  int picDepth = 0;
  while (!r.atEnd() && embed.isEmpty()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
      if (r.namespaceUri() == kXdrNs && r.name() == QLatin1String("pic")) ++picDepth;
      if (picDepth > 0 && r.namespaceUri() == kDrawNs && r.name() == QLatin1String("blip"))
        embed = r.attributes().value(kRelNs, QLatin1String("embed")).toString();
    } else if (t == QXmlStreamReader::EndElement && r.namespaceUri() == kXdrNs &&
               r.name() == QLatin1String("pic")) {
      --picDepth;
    }
  }
  if (embed.isEmpty() || !pkg.has(relsOf(drawingPart))) return QString();
  for (const Rel& rel : parseRels(pkg.read(relsOf(drawingPart))))
    if (rel.id == embed && !rel.external) {
      const QString entry = resolve(drawingPart, rel.target);
      return pkg.has(entry) ? entry : QString();
    }
  return QString();
}

// Column and row (0-based) of an "A1" reference; false when it is none.
bool cellOf(QStringView ref, int& row, int& col) {
  int c = 0, r = 0;
  qsizetype i = 0;
  for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i) {
    c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    if (c > 16384) return false;
  }
  const qsizetype letters = i;
  for (; i < ref.size() && ref[i].isDigit(); ++i) {
    r = r * 10 + (ref[i].unicode() - '0');
    if (r > 1048576) return false;
  }
  if (letters == 0 || i == letters || i != ref.size() || r == 0) return false;
  row = r - 1;
  col = c - 1;
  return true;
}

bool hasSkippedCells(const QByteArray& xml) {
  for (const char* t : {"\"inlineStr\"", "'inlineStr'", "t=\"e\"", "t='e'", "t=\"d\"", "t='d'"})
    if (xml.contains(t)) return true;
  return false;
}

// The cells of a sheet part liborcus does not hand over: inline strings
// (t="inlineStr"), error values (t="e") and ISO dates (t="d").
void readSkippedCells(const QByteArray& xml, Store& store, const QString& sheetName) {
  int sheet = -1;
  for (size_t i = 0; i < store.sheets.size(); ++i)
    if (store.sheets[i].name == sheetName) sheet = int(i);
  if (sheet < 0) return;
  QXmlStreamReader r(xml);
  int row = -1, col = -1;
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = r.attributes();
    if (r.name() == QLatin1String("row")) {
      bool ok = false;
      const int n = a.value(QLatin1String("r")).toInt(&ok);
      row = ok && n > 0 ? n - 1 : row + 1;
      col = -1;
    } else if (r.name() == QLatin1String("c")) {
      int cr = row, cc = col + 1;
      if (a.hasAttribute(QLatin1String("r")) && !cellOf(a.value(QLatin1String("r")), cr, cc)) {
        r.skipCurrentElement();
        continue;
      }
      col = cc;
      const QStringView type = a.value(QLatin1String("t"));
      if (type != QLatin1String("inlineStr") && type != QLatin1String("e") &&
          type != QLatin1String("d")) {
        r.skipCurrentElement();
        continue;
      }
      // The text runs of <is> without phonetic hints, or the <v> value.
      QString text, v;
      bool inV = false;
      int depth = 1;
      bool inT = false, inPhonetic = false;
      while (depth > 0 && !r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
          ++depth;
          if (r.name() == QLatin1String("rPh")) inPhonetic = true;
          if (r.name() == QLatin1String("t")) inT = true;
          if (r.name() == QLatin1String("v")) inV = true;
        } else if (t == QXmlStreamReader::EndElement) {
          --depth;
          if (r.name() == QLatin1String("rPh")) inPhonetic = false;
          if (r.name() == QLatin1String("t")) inT = false;
          if (r.name() == QLatin1String("v")) inV = false;
        } else if (t == QXmlStreamReader::Characters && inT && !inPhonetic) {
          text += r.text();
        } else if (t == QXmlStreamReader::Characters && inV) {
          v += r.text();
        }
      }
      if (cr < 0) continue;
      if (type == QLatin1String("inlineStr") && !text.isEmpty()) {
        store.put(sheet, cr, cc, CellKind::Text).text = store.addString(text);
      } else if (type == QLatin1String("e") && !v.isEmpty()) {
        store.put(sheet, cr, cc, CellKind::Error).text = store.addString(v);
      } else if (type == QLatin1String("d") && !v.isEmpty()) {
        const QDateTime dt = QDateTime::fromString(v.left(19), Qt::ISODate);
        const QDate day = dt.isValid() ? dt.date() : QDate::fromString(v.left(10), Qt::ISODate);
        if (!day.isValid()) continue;
        const QTime tm = dt.isValid() ? dt.time() : QTime(0, 0);
        Cell& c = store.put(sheet, cr, cc, CellKind::DateTime);
        c.number =
            serialOf(day.year(), day.month(), day.day(), tm.hour(), tm.minute(), tm.second());
        c.format = store.addFormat(tm.msecsSinceStartOfDay() ? QStringLiteral("dd.mm.yyyy hh:mm:ss")
                                                             : QStringLiteral("dd.mm.yyyy"));
      }
    }
  }
}

void readXlsx(Package& pkg, Store& store) {
  if (!pkg.has(QStringLiteral("_rels/.rels"))) throw damaged(pkg.name());
  QString main;
  std::vector<Rel> rootKept;
  for (const Rel& r : parseRels(pkg.read(QStringLiteral("_rels/.rels"))))
    if (typeIs(r, QLatin1StringView("officeDocument")) && main.isEmpty()) {
      main = resolve(QString(), r.target);
      rootKept.push_back(r);
    }
  if (main.isEmpty()) throw notWorkbook(pkg.name());
  if (main.endsWith(QLatin1String(".bin")))
    throw ReadFailure(
        ReadError::NotWorkbook,
        QStringLiteral(
            "Двоичный формат книги (.xlsb) не поддерживается: %1. Сохраните её как .xlsx.")
            .arg(pkg.name()));
  if (!pkg.has(main)) throw damaged(pkg.name());
  const QByteArray mainXml = pkg.read(main);

  // Sheet names and their relationships, in workbook order.
  std::vector<std::pair<QString, QString>> sheetRefs;
  {
    QXmlStreamReader r(mainXml);
    bool root = true;
    while (!r.atEnd()) {
      if (r.readNext() != QXmlStreamReader::StartElement) continue;
      if (root) {
        if (r.name() != QLatin1String("workbook")) throw notWorkbook(pkg.name());
        root = false;
      } else if (r.name() == QLatin1String("sheet")) {
        QString rid;
        for (const auto& a : r.attributes())
          if (a.name() == QLatin1String("id") && !a.prefix().isEmpty()) rid = a.value().toString();
        sheetRefs.emplace_back(r.attributes().value(QLatin1String("name")).toString(), rid);
      }
    }
    if (r.hasError() && root) throw damaged(pkg.name());
  }

  std::vector<Rel> mainRels;
  if (pkg.has(relsOf(main))) mainRels = parseRels(pkg.read(relsOf(main)));
  // A sheet the workbook names must be there: read without it, the file
  // would open with a sheet of nothing.
  for (const auto& ref : sheetRefs) {
    const auto rel = std::find_if(mainRels.begin(), mainRels.end(),
                                  [&](const Rel& r) { return r.id == ref.second; });
    if (rel == mainRels.end() || rel->external || !pkg.has(resolve(main, rel->target)))
      throw damaged(pkg.name());
  }
  // Strings and styles before the sheets, so cells find them.
  std::vector<Rel> kept;
  for (const char* type : {"styles", "sharedStrings", "worksheet"})
    for (const Rel& r : mainRels)
      if (typeIs(r, QLatin1StringView(type)) && !r.external && pkg.has(resolve(main, r.target)))
        kept.push_back(r);

  {
    std::vector<std::pair<QString, QByteArray>> parts;
    if (pkg.has(QStringLiteral("[Content_Types].xml")))
      parts.emplace_back(QStringLiteral("[Content_Types].xml"),
                         pkg.read(QStringLiteral("[Content_Types].xml")));
    parts.emplace_back(QStringLiteral("_rels/.rels"), relsXml(rootKept));
    parts.emplace_back(main, mainXml);
    parts.emplace_back(relsOf(main), relsXml(kept));
    for (const Rel& r : kept)
      parts.emplace_back(resolve(main, r.target), pkg.read(resolve(main, r.target)));
    const QByteArray zip = buildZip(parts);
    parseXlsx(std::string_view(zip.constData(), size_t(zip.size())), store);
    // liborcus passes over inline strings, error values and ISO dates;
    // they are taken here.
    for (const auto& [name, rid] : sheetRefs)
      for (const Rel& r : kept)
        if (r.id == rid && typeIs(r, QLatin1StringView("worksheet")))
          for (const auto& [part, bytes] : parts)
            if (part == resolve(main, r.target) && hasSkippedCells(bytes))
              readSkippedCells(bytes, store, name);
  }

  for (const auto& [name, rid] : sheetRefs) {
    QString sheetPart;
    for (const Rel& r : mainRels)
      if (r.id == rid && typeIs(r, QLatin1StringView("worksheet")))
        sheetPart = resolve(main, r.target);
    if (sheetPart.isEmpty() || !pkg.has(relsOf(sheetPart))) continue;
    for (const Rel& r : parseRels(pkg.read(relsOf(sheetPart)))) {
      if (!typeIs(r, QLatin1StringView("drawing")) || r.external) continue;
      const QString entry = firstDrawingPicture(pkg, resolve(sheetPart, r.target));
      if (!entry.isEmpty()) {
        assignPicture(store, name, entry);
        break;
      }
    }
  }
}

void readOds(Package& pkg, Store& store) {
  if (!pkg.has(QStringLiteral("content.xml"))) throw notWorkbook(pkg.name());
  if (pkg.has(QStringLiteral("META-INF/manifest.xml")) &&
      pkg.read(QStringLiteral("META-INF/manifest.xml")).contains("encryption-data"))
    throw ReadFailure(ReadError::Encrypted,
                      QStringLiteral("Файл защищён паролем: %1").arg(pkg.name()));
  const QByteArray styles =
      pkg.has(QStringLiteral("styles.xml")) ? pkg.read(QStringLiteral("styles.xml")) : QByteArray();
  const QByteArray content = pkg.read(QStringLiteral("content.xml"));
  readOdsContent(content, styles, store);

  if (!content.contains("draw:image")) return;
  QXmlStreamReader r(content);
  QString table;
  bool taken = false;
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.namespaceUri() == kOdsTableNs && r.name() == QLatin1String("table")) {
      table = r.attributes().value(kOdsTableNs, QLatin1String("name")).toString();
      taken = false;
    } else if (!taken && r.namespaceUri() == kOdsDrawNs && r.name() == QLatin1String("image")) {
      QString href = r.attributes().value(kXlinkNs, QLatin1String("href")).toString();
      if (href.startsWith(QLatin1String("./"))) href = href.mid(2);
      href = QUrl::fromPercentEncoding(href.toUtf8());
      if (href.startsWith(QLatin1String("Pictures/")) && pkg.has(href)) {
        assignPicture(store, table, href);
        taken = true;
      }
    }
  }
}

}  // namespace

void checkXml(const QByteArray& xml) {
  QXmlStreamReader r(xml);
  r.setNamespaceProcessing(false);  // well-formedness only
  int depth = 0;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth) throw LimitError("nesting");
    if (t == QXmlStreamReader::EndElement) --depth;
  }
  if (r.hasError()) throw DamagedError(r.errorString().toStdString());
}

void readZipWorkbook(const QString& path, Store& store, QString& format) {
  Package pkg(path, store.limits.maxExpandedBytes, store.expanded);
  if (pkg.has(QStringLiteral("mimetype"))) {
    const QByteArray mime = pkg.read(QStringLiteral("mimetype")).trimmed();
    if (!mime.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
      throw notWorkbook(pkg.name());
    format = QStringLiteral("ods");
    readOds(pkg, store);
    return;
  }
  if (!pkg.has(QStringLiteral("[Content_Types].xml")) && !pkg.has(QStringLiteral("_rels/.rels")))
    throw notWorkbook(pkg.name());
  format = QStringLiteral("xlsx");
  readXlsx(pkg, store);
}

QByteArray readZipEntry(const QString& path, const QString& entry, qint64 maxBytes) {
  try {
    qint64 used = 0;
    Package pkg(path, maxBytes, used);
    return pkg.has(entry) ? pkg.read(entry) : QByteArray();
  } catch (...) {
    return QByteArray();
  }
}

}  // namespace office::sheetread
