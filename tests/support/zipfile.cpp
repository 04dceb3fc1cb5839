#include "support/zipfile.h"

#include <zip.h>
#include <QFile>
#include <cstring>

namespace support {

QByteArray zipEntry(const QString& zipPath, const QString& member) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
  if (!z) return {};
  QByteArray out;
  const QByteArray name = member.toUtf8();
  zip_stat_t st;
  if (zip_stat(z, name.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    if (zip_file_t* f = zip_fopen(z, name.constData(), 0)) {
      out.resize(qsizetype(st.size));
      if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size)) out.clear();
      zip_fclose(f);
    }
  }
  zip_discard(z);
  return out;
}

QStringList zipEntryNames(const QString& zipPath) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
  if (!z) return {};
  QStringList names;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* name = zip_get_name(z, zip_uint64_t(i), 0)) names << QString::fromUtf8(name);
  zip_discard(z);
  return names;
}

namespace {

// head, `count` times unit, tail: produced as libzip reads it.
struct Repeated {
  QByteArray head, unit, tail;
  qint64 count = 0;
  qint64 pos = 0;  // in the whole stream
  qint64 size() const { return head.size() + count * unit.size() + tail.size(); }
};

zip_int64_t readRepeated(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* r = static_cast<Repeated*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN: r->pos = 0; return 0;
    case ZIP_SOURCE_READ: {
      char* out = static_cast<char*>(data);
      zip_uint64_t n = 0;
      const qint64 body = r->head.size() + r->count * r->unit.size();
      while (n < len && r->pos < r->size()) {
        const char* from;
        qint64 left;
        if (r->pos < r->head.size()) {
          from = r->head.constData() + r->pos;
          left = r->head.size() - r->pos;
        } else if (r->pos < body) {
          const qint64 in = (r->pos - r->head.size()) % r->unit.size();
          from = r->unit.constData() + in;
          left = r->unit.size() - in;
        } else {
          from = r->tail.constData() + (r->pos - body);
          left = r->size() - r->pos;
        }
        const qint64 take = std::min<qint64>(left, qint64(len - n));
        std::memcpy(out + n, from, size_t(take));
        n += zip_uint64_t(take);
        r->pos += take;
      }
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = zip_uint64_t(r->size());
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_FREE: delete r; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

}  // namespace

bool writeBomb(const QString& path, const QString& format, int inflatedMb) {
  QFile::remove(path);
  auto* sheet = new Repeated;
  QList<QPair<QString, QByteArray>> parts;
  QString sheetPart;
  if (format == QLatin1String("ods")) {
    parts = {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"}};
    sheetPart = QStringLiteral("content.xml");
    sheet->head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"EVENTS\">";
    sheet->unit = "<table:table-row>";
    for (int c = 0; c < 1000; ++c)
      sheet->unit +=
          "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";
    sheet->unit += "</table:table-row>";
    sheet->tail = "</table:table></office:spreadsheet></office:body></office:document-content>";
  } else {
    const QByteArray main = format == QLatin1String("xlsm")
                                ? "application/vnd.ms-excel.sheet.macroEnabled.main+xml"
                                : "application/vnd.openxmlformats-officedocument.spreadsheetml."
                                  "sheet.main+xml";
    parts = {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + main + "\"/></Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"EVENTS\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}};
    sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    sheet->head =
        "<?xml version=\"1.0\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    sheet->unit = "<row>";
    for (int c = 0; c < 1000; ++c) sheet->unit += "<c t=\"str\"><v>x</v></c>";
    sheet->unit += "</row>";
    sheet->tail = "</sheetData></worksheet>";
  }
  sheet->count = (qint64(inflatedMb) << 20) / sheet->unit.size();
  if (!addZipEntries(path, parts)) {
    delete sheet;
    return false;
  }
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
  if (!z) {
    delete sheet;
    return false;
  }
  zip_source_t* src = zip_source_function(z, readRepeated, sheet);
  if (!src) {
    delete sheet;
    zip_discard(z);
    return false;
  }
  if (zip_file_add(z, sheetPart.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(src);
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;
}

bool addZipEntries(const QString& zipPath, const QList<QPair<QString, QByteArray>>& entries) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE, &err);
  if (!z) return false;
  for (const auto& [name, bytes] : entries) {
    zip_source_t* s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(s);
      zip_discard(z);
      return false;
    }
  }
  return zip_close(z) == 0;
}

}  // namespace support
