#include "support/zipfile.h"

#include <zip.h>
#include <QFile>
#include <cstdint>
#include <cstring>
#include <utility>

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
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
             main + "\"/></Types>"},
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

bool writeOfficeList(const QString& path, int rows) {
  static const char* const kSurnames[] = {"Иванова",  "Петрова", "Сидорова", "Кузнецова",
                                          "Смирнова", "Попова",  "Волкова",  "Соколова",
                                          "Лебедева", "Козлова", "Новикова", "Морозова"};
  static const char* const kNames[] = {"Анна",   "Мария", "Елена",  "Ольга", "Дарья",
                                       "Ксения", "Алина", "Полина", "Софья", "Виктория"};
  static const char* const kCities[] = {"Москва", "Казань", "Самара", "Пермь",
                                        "Омск",   "Томск",  "Уфа",    "Тверь"};
  static const char* const kGrades[] = {"КМС", "МС", "1 разряд", "2 разряд", "3 разряд"};
  static const char* const kSubgroups[] = {"А", "Б", "В"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return ((seed & 0x7fffffffu) >> 8) % n;
  };
  QByteArray content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
      "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
      "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
      "office:version=\"1.3\"><office:automatic-styles>"
      "<style:style style:name=\"co1\" style:family=\"table-column\">"
      "<style:table-column-properties fo:break-before=\"auto\" style:column-width=\"0.889in\"/>"
      "</style:style><style:style style:name=\"ro1\" style:family=\"table-row\">"
      "<style:table-row-properties style:row-height=\"0.178in\" fo:break-before=\"auto\" "
      "style:use-optimal-row-height=\"true\"/></style:style>"
      "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Default\">"
      "<style:table-properties table:display=\"true\" style:writing-mode=\"lr-tb\"/></style:style>"
      "<number:date-style style:name=\"N37\"><number:day number:style=\"long\"/><number:text>."
      "</number:text><number:month number:style=\"long\"/><number:text>.</number:text>"
      "<number:year number:style=\"long\"/></number:date-style>"
      "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\" "
      "number:min-decimal-places=\"2\" number:min-integer-digits=\"1\"/></number:number-style>"
      "<style:style style:name=\"ce1\" style:family=\"table-cell\" "
      "style:parent-style-name=\"Default\" style:data-style-name=\"N37\"/>"
      "<style:style style:name=\"ce2\" style:family=\"table-cell\" "
      "style:parent-style-name=\"Default\" style:data-style-name=\"N2\"/>"
      "<style:style style:name=\"ce3\" style:family=\"table-cell\" "
      "style:parent-style-name=\"Default\"><style:text-properties fo:font-size=\"10pt\"/>"
      "</style:style></office:automatic-styles><office:body><office:spreadsheet>"
      "<table:calculation-settings table:automatic-find-labels=\"false\"/>"
      "<table:table table:name=\"Список\" table:style-name=\"ta1\">"
      "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"20\" "
      "table:default-cell-style-name=\"Default\"/>";
  content.reserve(qsizetype(rows) * 3000 + content.size() + 512);
  auto text = [&content](const QByteArray& v) {
    content +=
        "<table:table-cell table:style-name=\"ce3\" office:value-type=\"string\" "
        "calcext:value-type=\"string\"><text:p>" +
        v + "</text:p></table:table-cell>";
  };
  auto number = [&content](const QByteArray& v, const QByteArray& shown, const char* style) {
    content += "<table:table-cell";
    if (style) content += QByteArray(" table:style-name=\"") + style + '"';
    content += " office:value-type=\"float\" office:value=\"" + v +
               "\" calcext:value-type=\"float\"><text:p>" + shown + "</text:p></table:table-cell>";
  };
  auto whole = [&number](int v) {
    const QByteArray t = QByteArray::number(v);
    number(t, t, nullptr);
  };
  for (int i = 0; i < rows; ++i) {
    const int club = i / 40;
    const int year = 2008 + int(next(6)), month = 1 + int(next(12)), day = 1 + int(next(28));
    content += "<table:table-row table:style-name=\"ro1\">";
    text(QByteArray(kSurnames[i * 7 % 12]) + ' ' + kNames[i * 3 % 10]);
    content += QStringLiteral(
                   "<table:table-cell table:style-name=\"ce1\" "
                   "office:value-type=\"date\" office:date-value=\"%1-%2-%3\" "
                   "calcext:value-type=\"date\"><text:p>%3.%2.%1</text:p>"
                   "</table:table-cell>")
                   .arg(year)
                   .arg(month, 2, 10, QLatin1Char('0'))
                   .arg(day, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    text(kCities[club % 8]);
    text("СШОР №" + QByteArray::number(1 + club % 20));
    text(QByteArray(kSurnames[club % 12]) + ' ' + QByteArray(kNames[club % 10]).left(2) + '.');
    text(kGrades[club % 5]);
    text(kSubgroups[club % 3]);
    whole(i + 1);
    whole(year);
    whole(1 + club % 4);
    text("Группа " + QByteArray::number(1 + club % 10));
    whole(1 + club % 50);
    for (int k = 0; k < 8; ++k) {
      const double mark = 8 + next(16) / 8.0;
      number(QByteArray::number(mark), QByteArray::number(mark, 'f', 2), "ce2");
    }
    content += "</table:table-row>";
  }
  // Empty rows to the sheet's end, as the suite writes a sheet whose
  // columns carry a format.
  if (rows < 1048576)
    content += "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"" +
               QByteArray::number(1048576 - rows) +
               "\"><table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>";
  content += "</table:table></office:spreadsheet></office:body></office:document-content>";

  const QByteArray styles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.3\">"
      "<office:styles><style:style style:name=\"Default\" style:family=\"table-cell\"/>"
      "</office:styles></office:document-styles>";
  const QByteArray manifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
      "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
      "manifest:version=\"1.3\" "
      "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
      "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
      "</manifest:manifest>";
  const QByteArray mime = "application/vnd.oasis.opendocument.spreadsheet";

  QFile::remove(path);
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  // The mimetype first and stored, the rest deflated at zlib's usual level.
  const std::pair<const char*, const QByteArray*> parts[] = {{"mimetype", &mime},
                                                             {"styles.xml", &styles},
                                                             {"content.xml", &content},
                                                             {"META-INF/manifest.xml", &manifest}};
  for (const auto& [name, bytes] : parts) {
    zip_source_t* src = zip_source_buffer(z, bytes->constData(), zip_uint64_t(bytes->size()), 0);
    const zip_int64_t at = src ? zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) : -1;
    if (at < 0) {
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
    const bool stored = std::strcmp(name, "mimetype") == 0;
    zip_set_file_compression(z, zip_uint64_t(at), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             stored ? 0 : 6);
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
