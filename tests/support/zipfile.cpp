/*
 * Reads entries out of zip archives and writes office spreadsheets of a chosen size and shape for
 * tests. There are three ways to write: ready parts held in memory go through libzip, one large
 * sheet is produced by a callback while libzip packs it, and block workbooks are laid out byte by
 * byte with one deflated piece repeated. ListRows supplies the same rows to the .ods and .xlsx
 * writers, so one list description gives equal content in both formats. The writers report failure
 * by returning false and may leave a partial result behind.
 */
#include "support/zipfile.h"

#include <zip.h>
#include <zlib.h>
#include <QDate>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace support {

// Returns the unpacked bytes of one entry. An archive that does not open, a missing entry, an
// unknown size and a failed read all give an empty array, so a caller cannot tell these from an
// entry that is empty.
QByteArray zipEntry(const QString& zipPath, const QString& member) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
  if (!z) return {};
  QByteArray out;
  const QByteArray name = member.toUtf8();
  zip_stat_t st;
  // The size is used only if libzip marks it as known, because the buffer is sized from it before
  // the read.
  if (zip_stat(z, name.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    if (zip_file_t* f = zip_fopen(z, name.constData(), 0)) {
      out.resize(qsizetype(st.size));
      // A short read or an error (-1) drops everything, so half an entry is never returned.
      if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size)) out.clear();
      zip_fclose(f);
    }
  }
  // Closes the archive without writing, which is all that a read-only handle needs.
  zip_discard(z);
  return out;
}

// Lists the names in the order of the archive's index. An entry whose name cannot be read is
// skipped, so the list may be shorter than the number of entries.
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
  // The count is 64-bit, so the product does not overflow for streams over 2 GB. A head of 10,
  // three units of 4 and a tail of 5 give 27.
  qint64 size() const { return head.size() + count * unit.size() + tail.size(); }
};

// The libzip source callback behind writeBomb. libzip calls it with one command at a time, and pos
// carries the place in the stream from one read to the next, so the text is never held whole in
// memory.
zip_int64_t readRepeated(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* r = static_cast<Repeated*>(state);
  switch (cmd) {
    // Starts from the beginning at each opening, so the stream can be read more than once.
    case ZIP_SOURCE_OPEN: r->pos = 0; return 0;
    case ZIP_SOURCE_READ: {
      char* out = static_cast<char*>(data);
      zip_uint64_t n = 0;
      // Offset at which the last unit ends and the tail begins.
      const qint64 body = r->head.size() + r->count * r->unit.size();
      // Goes on across the borders of head, units and tail until the buffer is full or the stream
      // ends. At the end it copies nothing, and the returned 0 tells libzip that the data is over.
      while (n < len && r->pos < r->size()) {
        const char* from;
        qint64 left;
        if (r->pos < r->head.size()) {
          from = r->head.constData() + r->pos;
          left = r->head.size() - r->pos;
        } else if (r->pos < body) {
          // Place inside the current copy of the unit. With a head of 100 and a unit of 30,
          // position 175 gives 75 % 30 = 15, so 15 bytes of this copy are left.
          const qint64 in = (r->pos - r->head.size()) % r->unit.size();
          from = r->unit.constData() + in;
          left = r->unit.size() - in;
        } else {
          from = r->tail.constData() + (r->pos - body);
          left = r->size() - r->pos;
        }
        // Copies no more than the rest of the current piece and no more than the room left in the
        // buffer.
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
      // Marks the size alone as known; the other fields stay as zip_stat_init left them.
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    // The source owns the Repeated object, and this is where it ends. Once the source exists,
    // nobody else may delete it.
    case ZIP_SOURCE_FREE: delete r; return 0;
    case ZIP_SOURCE_SUPPORTS:
      // Tells libzip which commands are answered; the list must end with -1. A command handled
      // above but not named here would not be announced to libzip.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

}  // namespace

// Writes a workbook whose one sheet packs very small but inflates to about inflatedMb megabytes.
// The small parts are written and closed first, then the archive is opened again for the generated
// sheet. The format "ods" gives an OpenDocument file; any other value gives the .xlsx layout.
bool writeBomb(const QString& path, const QString& format, int inflatedMb) {
  QFile::remove(path);
  // Belongs to this function until a libzip source takes it over, so each failure before that
  // point deletes it by hand.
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
    // One unit is a whole row of 1000 cells, so a repeat leaves the XML well formed.
    sheet->unit = "<table:table-row>";
    for (int c = 0; c < 1000; ++c)
      sheet->unit +=
          "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";
    sheet->unit += "</table:table-row>";
    sheet->tail = "</table:table></office:spreadsheet></office:body></office:document-content>";
  } else {
    // An .xlsm differs from an .xlsx here only in the content type of its workbook part.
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
  // Whole units only, so the result stays at or a little under the wanted size before head and
  // tail are added. An .xlsx row is 23011 bytes, so 1 MB gives 1048576 / 23011 = 45 rows. Widening
  // before the shift keeps 2048 MB and more from overflowing an int.
  sheet->count = (qint64(inflatedMb) << 20) / sheet->unit.size();
  if (!addZipEntries(path, parts)) {
    delete sheet;
    return false;
  }
  int err = 0;
  // Opened without ZIP_CREATE: the archive must already exist from the step above.
  zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
  if (!z) {
    delete sheet;
    return false;
  }
  // From here on the source owns sheet. If no source is made the object is still ours, hence the
  // delete in the branch below.
  zip_source_t* src = zip_source_function(z, readRepeated, sheet);
  if (!src) {
    delete sheet;
    zip_discard(z);
    return false;
  }
  // When adding fails the source stays with the caller. Freeing it runs the callback's free
  // command, which deletes sheet, so there is no delete in this branch.
  if (zip_file_add(z, sheetPart.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(src);
    zip_discard(z);
    return false;
  }
  // The rows are generated and packed only during this call, so most write errors show up here.
  return zip_close(z) == 0;
}

namespace {

// One cell of the generated list.
struct ListCell {
  // The kind decides which field counts: Text and Date use text, Whole and Mark use number.
  enum Kind { Text, Date, Whole, Mark } kind = Text;
  QByteArray text;  // the text, or the date as yyyy-mm-dd
  double number = 0;
};

// The rows of writeOfficeList's list, made one at a time.
class ListRows {
 public:
  // Keeps a reference, so the list must outlive the generator.
  explicit ListRows(const ListFile& list) : list_(list) {}
  // Gives the cells of row i, counted from 0. Dates and marks come from a running generator, so
  // equal output needs the rows asked for in the same order, each once.
  std::vector<ListCell> row(int i) {
    static const char* const kSurnames[] = {"Иванова",  "Петрова", "Сидорова", "Кузнецова",
                                            "Смирнова", "Попова",  "Волкова",  "Соколова",
                                            "Лебедева", "Козлова", "Новикова", "Морозова"};
    static const char* const kNames[] = {"Анна",   "Мария", "Елена",  "Ольга", "Дарья",
                                         "Ксения", "Алина", "Полина", "Софья", "Виктория"};
    static const char* const kCities[] = {"Москва", "Казань", "Самара", "Пермь",
                                          "Омск",   "Томск",  "Уфа",    "Тверь"};
    static const char* const kGrades[] = {"КМС", "МС", "1 разряд", "2 разряд", "3 разряд"};
    static const char* const kSubgroups[] = {"А", "Б", "В"};
    if (list_.identicalRows) {
      // Made once and kept: a second call of make would draw other dates and marks, and the rows
      // would no longer be identical. Even the running number stays 1 in each of them.
      if (first_.empty()) first_ = make(0, kSurnames, kNames, kCities, kGrades, kSubgroups);
      return first_;
    }
    return make(i, kSurnames, kNames, kCities, kGrades, kSubgroups);
  }

 private:
  // A template so that the tables of row arrive as arrays, whatever their lengths. It builds 20
  // cells: twelve of text, date and whole numbers, then eight marks. The lengths 12, 10, 8, 5 and
  // 3 are written out in the index arithmetic below, so a table that changes its length needs its
  // modulus changed too.
  template <class A, class B, class C, class D, class E>
  std::vector<ListCell> make(int i, const A& surnames, const B& names, const C& cities,
                             const D& grades, const E& subgroups) {
    // Forty rows in a row share a club and all that is derived from it: rows 0 to 39 give 0, row
    // 85 gives 2.
    const int club = i / 40;
    // Draws year, month and day in this order. The year runs from 2008 to 2013, and the day stops
    // at 28 so that it exists in every month.
    const int year = 2008 + int(next(6)), month = 1 + int(next(12)), day = 1 + int(next(28));
    std::vector<ListCell> r;
    auto text = [&r](const QByteArray& v) { r.push_back({ListCell::Text, v, 0}); };
    auto whole = [&r](int v) { r.push_back({ListCell::Whole, QByteArray(), double(v)}); };
    // 7 has no common factor with 12, nor 3 with 10, so all the names in both tables get used, and
    // a pair returns only after 60 rows. Row 5 takes surname 35 % 12 = 11 and name 15 % 10 = 5,
    // "Морозова Ксения".
    text(QByteArray(surnames[i * 7 % 12]) + ' ' + names[i * 3 % 10]);
    // Month and day are padded to two digits because writeOfficeList cuts the parts out by
    // position and writeXlsxList parses the text as an ISO date.
    r.push_back({ListCell::Date,
                 QStringLiteral("%1-%2-%3")
                     .arg(year)
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(day, 2, 10, QLatin1Char('0'))
                     .toUtf8(),
                 0});
    text(cities[club % 8]);
    // A club name given by the caller goes into each row; otherwise the number runs from 1 to 20
    // and starts over.
    text(list_.club.isEmpty() ? "СШОР №" + QByteArray::number(1 + club % 20) : list_.club);
    // left(2) counts bytes: a Cyrillic letter takes two in UTF-8, so this is the first letter of
    // the name. Club 1 gives "Петрова М.".
    text(QByteArray(surnames[club % 12]) + ' ' + QByteArray(names[club % 10]).left(2) + '.');
    text(grades[club % 5]);
    text(subgroups[club % 3]);
    whole(i + 1);
    whole(year);
    whole(1 + club % 4);
    text("Группа " + QByteArray::number(1 + club % 10));
    whole(1 + club % 50);
    // Marks run from 8 to 9.875 in steps of 0.125, which a double holds exactly, so no rounding
    // tail gets into the file.
    for (int k = 0; k < 8; ++k) r.push_back({ListCell::Mark, QByteArray(), 8 + next(16) / 8.0});
    // Cut only after all the values are drawn, so the generator moves on by the same amount and
    // the name and club equal those of the full row.
    if (list_.nameAndClub) r = {r[0], r[3]};
    return r;
  }
  // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
  // dropped because they repeat after short cycles. The result lies in 0 to n - 1, so n must not
  // be 0.
  uint32_t next(uint32_t n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return ((seed_ & 0x7fffffffu) >> 8) % n;
  }
  const ListFile& list_;
  // A fixed start: each new ListRows repeats the same sequence, which keeps the files reproducible
  // and equal between formats.
  uint32_t seed_ = 12345;
  std::vector<ListCell> first_;
};

// A zip of these parts, the first stored, the rest deflated at zlib's usual level.
bool writeParts(const QString& path,
                const std::vector<std::pair<const char*, const QByteArray*>>& parts) {
  // Starts from no file, so no entry of an earlier run can survive.
  QFile::remove(path);
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  bool first = true;
  for (const auto& [name, bytes] : parts) {
    // The last argument 0 leaves the bytes with the caller. libzip reads them through the pointer
    // at zip_close, so each array must live until this function returns.
    zip_source_t* src = zip_source_buffer(z, bytes->constData(), zip_uint64_t(bytes->size()), 0);
    const zip_int64_t at = src ? zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) : -1;
    if (at < 0) {
      // A source that was not added still belongs to this function; an added one belongs to the
      // archive.
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
    // Only an entry named mimetype in first place is stored, as the OpenDocument package format
    // asks. An .xlsx begins with another part, so all of its parts are deflated.
    const bool stored = first && std::strcmp(name, "mimetype") == 0;
    first = false;
    zip_set_file_compression(z, zip_uint64_t(at), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             stored ? 0 : 6);
  }
  return zip_close(z) == 0;
}

// Replaces &, <, > and the double quote, which is enough for both element text and quoted
// attributes.
QByteArray xmlEscaped(const QByteArray& t) { return QString::fromUtf8(t).toHtmlEscaped().toUtf8(); }

}  // namespace

// Shortcut for a list that differs from a default ListFile in its number of rows alone.
bool writeOfficeList(const QString& path, int rows) {
  ListFile list;
  list.rows = rows;
  return writeOfficeList(path, list);
}

// Builds the whole content.xml in memory, row by row, then packs it with the three small parts.
// Cells refer to the automatic styles declared in the head: ce1 for dates, ce2 for two decimals,
// ce3 for text. With 1000 rows, the single filler row at the end stands for the remaining 1047576.
bool writeOfficeList(const QString& path, const ListFile& list) {
  const int rows = list.rows;
  ListRows gen(list);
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
  // Room for about 3000 bytes a row, so that appending rarely has to move a buffer that may be
  // very large. The count is widened first so the product does not overflow an int.
  content.reserve(qsizetype(rows) * 3000 + content.size() + 512);
  // Puts v into the XML as it is, so the caller must escape it first.
  auto text = [&content](const QByteArray& v) {
    content +=
        "<table:table-cell table:style-name=\"ce3\" office:value-type=\"string\" "
        "calcext:value-type=\"string\"><text:p>" +
        v + "</text:p></table:table-cell>";
  };
  // Takes the exact value and the text shown for it separately; a null style leaves the style
  // attribute out.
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
    content += "<table:table-row table:style-name=\"ro1\">";
    for (const ListCell& c : gen.row(i)) {
      switch (c.kind) {
        case ListCell::Text: text(xmlEscaped(c.text)); break;
        case ListCell::Date: {
          // Turns the ISO text into the shown form by position: 2009-03-07 becomes 07.03.2009.
          const QByteArray shown = c.text.mid(8, 2) + '.' + c.text.mid(5, 2) + '.' + c.text.left(4);
          content +=
              "<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" "
              "office:date-value=\"" +
              c.text + "\" calcext:value-type=\"date\"><text:p>" + shown +
              "</text:p></table:table-cell>";
          break;
        }
        case ListCell::Whole: whole(int(c.number)); break;
        case ListCell::Mark:
          // The attribute keeps the full value while the shown text has two decimals, as style ce2
          // prescribes: 8.5 is shown as 8.50.
          number(QByteArray::number(c.number), QByteArray::number(c.number, 'f', 2), "ce2");
          break;
      }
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

  // Declares the Default cell style that the styles in content.xml name as their parent.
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

  // mimetype must stay first, as writeParts stores it uncompressed only in that place. The arrays
  // are locals of this function and so outlive the packing.
  return writeParts(path, {{"mimetype", &mime},
                           {"styles.xml", &styles},
                           {"content.xml", &content},
                           {"META-INF/manifest.xml", &manifest}});
}

namespace {

// Spreadsheet letters for a column counted from 0. The letters have no zero digit, hence the - 1
// in both steps: 0 is A, 25 is Z, and 27 starts with c = 28, gives B, goes on with c = 1, gives A
// and ends as AB.
QByteArray columnName(int col0) {
  QByteArray n;
  for (int c = col0 + 1; c > 0; c = (c - 1) / 26) n.prepend(char('A' + (c - 1) % 26));
  return n;
}

// Leads a reader from the package to the workbook. Its target must equal the entry name under
// which the writers below store the workbook part.
const QByteArray kRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

// A workbook part of one sheet of this name.
QByteArray workbookPart(const char* sheetName) {
  // The name goes in unescaped, so it must hold no XML special characters. The id rId1 has to
  // match the sheet's relationship in the caller.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"" +
         QByteArray(sheetName) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

// The parts of an .xlsx of one sheet "Список" beside its sheet and, when
// given, its string table.
bool writeXlsx(const QString& path, const QByteArray& styles, const QByteArray& sheet,
               const QByteArray* strings) {
  // The string table shows up in three places: its content type here, its relationship and its
  // entry in the archive. All three depend on the same null check, so the package never names a
  // part that it lacks.
  const QByteArray types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
      "Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
      "PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>" +
      QByteArray(strings ? "<Override PartName=\"/xl/sharedStrings.xml\" "
                           "ContentType=\"application/"
                           "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                         : "") +
      "</Types>";
  const QByteArray rels = kRootRels;
  const QByteArray workbook = workbookPart("Список");
  // rId1 is the id used by workbookPart; styles and strings are found by their relationship type.
  const QByteArray workbookRels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>" +
      QByteArray(strings ? "<Relationship Id=\"rId3\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                         : "") +
      "</Relationships>";
  // Holds pointers to the locals above and to the caller's arrays, all of which live until
  // writeParts has closed the archive.
  std::vector<std::pair<const char*, const QByteArray*>> parts = {
      {"[Content_Types].xml", &types}, {"_rels/.rels", &rels},
      {"xl/workbook.xml", &workbook},  {"xl/_rels/workbook.xml.rels", &workbookRels},
      {"xl/styles.xml", &styles},      {"xl/worksheets/sheet1.xml", &sheet}};
  if (strings) parts.push_back({"xl/sharedStrings.xml", strings});
  return writeParts(path, parts);
}

// Cell formats: 0 General, 1 a date, 2 two decimals, 3 bordered.
const QByteArray kXlsxStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<styleSheet "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"1\">"
    "<numFmt numFmtId=\"164\" formatCode=\"DD\\.MM\\.YYYY\"/></numFmts><fonts count=\"1\"><font>"
    "<sz val=\"10\"/><name val=\"Arial\"/></font></fonts><fills count=\"1\"><fill>"
    "<patternFill patternType=\"none\"/></fill></fills><borders count=\"2\"><border><left/>"
    "<right/><top/><bottom/><diagonal/></border><border><left style=\"thin\"/><right "
    "style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs><cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
    "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
    "xfId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" "
    "borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"0\" fontId=\"0\" "
    "fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\"/></cellXfs></styleSheet>";

// Leaves the worksheet element open; each user appends the sheet data and the closing tag.
const QByteArray kSheetHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

}  // namespace

// Writes the same rows as writeOfficeList in one of two manners. The suite's way has a dimension,
// column widths, row attributes and a shared string table; the other keeps to bare rows with the
// texts inside the cells.
bool writeXlsxList(const QString& path, ListWriter writer, const ListFile& list) {
  ListRows gen(list);
  const bool suite = writer == ListWriter::Suite;
  QByteArray sheet = kSheetHead;
  // T is the twentieth column and B the second, matching the cells that ListRows gives. An empty
  // list still names row 1, as a reference to row 0 would not be valid.
  if (suite)
    sheet += "<dimension ref=\"A1:" + QByteArray(list.nameAndClub ? "B" : "T") +
             QByteArray::number(std::max(list.rows, 1)) +
             "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr "
             "defaultRowHeight=\"12.8\"/><cols><col min=\"1\" max=\"20\" width=\"11.5\" "
             "style=\"0\"/></cols>";
  sheet += "<sheetData>";
  sheet.reserve(qsizetype(list.rows) * 1600 + 4096);
  // The suite keeps each text once in the string table; openpyxl here
  // writes texts in the cells.
  QHash<QByteArray, int> ids;
  // The items of the string table in order of first use, so that an item's place equals its number
  // in ids.
  QByteArray strings;
  // Counts each reference to the table, repeats included; the distinct texts are counted by ids.
  qint64 uses = 0;
  for (int i = 0; i < list.rows; ++i) {
    const QByteArray r = QByteArray::number(i + 1);
    sheet += "<row r=\"" + r + '"' +
             (suite ? " spans=\"1:" + QByteArray(list.nameAndClub ? "2" : "20") +
                          "\" customFormat=\"false\" ht=\"12.8\""
                    : QByteArray()) +
             '>';
    const std::vector<ListCell> cells = gen.row(i);
    for (size_t c = 0; c < cells.size(); ++c) {
      const ListCell& v = cells[c];
      const QByteArray ref = columnName(int(c)) + r;
      switch (v.kind) {
        case ListCell::Text:
          if (suite) {
            auto it = ids.constFind(v.text);
            if (it == ids.constEnd()) {
              // The size before the insertion is the new text's number: the first text gets 0, the
              // next new one 1, and a repeated text keeps the number it has. The item has to be
              // appended in the same step to keep the numbers in line.
              it = ids.insert(v.text, int(ids.size()));
              strings += "<si><t xml:space=\"preserve\">" + xmlEscaped(v.text) + "</t></si>";
            }
            ++uses;
            sheet +=
                "<c r=\"" + ref + "\" s=\"0\" t=\"s\"><v>" + QByteArray::number(*it) + "</v></c>";
          } else {
            sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + xmlEscaped(v.text) +
                     "</t></is></c>";
          }
          break;
        case ListCell::Date: {
          const QDate d = QDate::fromString(QString::fromLatin1(v.text), Qt::ISODate);
          // A date is stored as the number of days since 30 December 1899, so 2008-01-01 becomes
          // 39448. Cell format 1 makes it show as a date.
          sheet += "<c r=\"" + ref + "\" s=\"1\"" + (suite ? "" : " t=\"n\"") + "><v>" +
                   QByteArray::number(QDate(1899, 12, 30).daysTo(d)) + "</v></c>";
          break;
        }
        case ListCell::Whole:
          sheet += "<c r=\"" + ref + '"' + (suite ? " s=\"0\" t=\"n\"" : " t=\"n\"") + "><v>" +
                   QByteArray::number(int(v.number)) + "</v></c>";
          break;
        case ListCell::Mark:
          // Cell format 2 shows two decimals, while the value itself keeps up to three.
          sheet += "<c r=\"" + ref + "\" s=\"2\" t=\"n\"><v>" + QByteArray::number(v.number) +
                   "</v></c>";
          break;
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  if (!suite) return writeXlsx(path, kXlsxStyles, sheet, nullptr);
  // The head of the table comes last because both of its counts are known only after all the rows
  // are done.
  strings =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      QByteArray::number(uses) + "\" uniqueCount=\"" + QByteArray::number(ids.size()) + "\">" +
      strings + "</sst>";
  return writeXlsx(path, kXlsxStyles, sheet, &strings);
}

// Writes a form of seven bordered columns, A to G, in which only A1 holds text. All the other
// cells exist just for their border, so a reader meets many cells with almost no content. The
// writers differ in the row attributes and in the type given to the empty cells.
bool writeRuledForm(const QString& path, ListWriter writer, int rows) {
  const bool suite = writer == ListWriter::Suite;
  QByteArray sheet = kSheetHead;
  sheet += "<dimension ref=\"A1:G" + QByteArray::number(rows) + "\"/><sheetData>";
  sheet.reserve(qsizetype(rows) * 200 + 4096);
  for (int i = 0; i < rows; ++i) {
    const QByteArray r = QByteArray::number(i + 1);
    sheet += "<row r=\"" + r + '"' +
             (suite ? QByteArray(" spans=\"1:7\" customFormat=\"false\" ht=\"12.8\"") : "") + '>';
    for (int c = 0; c < 7; ++c) {
      const QByteArray ref = columnName(c) + r;
      // The one text is written in the cell for both manners, so this sheet needs no string table.
      if (i == 0 && c == 0)
        sheet += "<c r=\"A1\" s=\"3\" t=\"inlineStr\"><is><t>Иванова Анна</t></is></c>";
      else
        sheet += "<c r=\"" + ref + "\" s=\"3\"" + (suite ? "" : " t=\"n\"") + "/>";
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  return writeXlsx(path, kXlsxStyles, sheet, nullptr);
}

// A club name of exactly 474 characters. The phrase has 40, so twelve copies make 480 before the
// cut.
QString longClub() {
  QString club;
  while (club.size() < 474) club += QStringLiteral("Спортивная школа «Юность» имени героев, ");
  // Counts UTF-16 units. The UTF-8 form that goes into the files is longer, since each Cyrillic
  // letter takes two bytes there.
  club.truncate(474);
  return club;
}

// Writes eight files into dir, which must already exist. The chain stops at the first failure, and
// the files written before it remain. The two ruled forms have 100000 rows whatever the argument
// says.
bool writeToolLists(const QString& dir, int rows) {
  const ListFile plain{rows, QByteArray(), false};
  const ListFile club{rows, longClub().toUtf8(), false, true};
  const ListFile alike{rows, QByteArray(), true};
  auto file = [&](const char* name) { return dir + u'/' + QString::fromLatin1(name); };
  return writeOfficeList(file("suite.ods"), plain) &&
         writeXlsxList(file("suite.xlsx"), ListWriter::Suite, plain) &&
         writeXlsxList(file("openpyxl.xlsx"), ListWriter::Openpyxl, plain) &&
         writeOfficeList(file("club.ods"), club) &&
         writeXlsxList(file("club.xlsx"), ListWriter::Openpyxl, club) &&
         writeOfficeList(file("alike.ods"), alike) &&
         writeRuledForm(file("ruled_suite.xlsx"), ListWriter::Suite, 100000) &&
         writeRuledForm(file("ruled_openpyxl.xlsx"), ListWriter::Openpyxl, 100000);
}

namespace {

// Raw deflate of `bytes`, ended by a full flush (byte-aligned, nothing
// referred to before it, so such pieces may follow one another) or as the
// last piece.
QByteArray deflated(const QByteArray& bytes, bool last) {
  z_stream z{};
  // Negative window bits ask for raw deflate without zlib's header and checksum, which is the form
  // a zip entry holds.
  if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // The bound plus some room for the flush marker, so the single deflate call below can take all
  // the input.
  QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size())) + 64), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
  z.avail_in = uInt(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  // A full flush leaves the stream open for another piece, while Z_FINISH marks the end. Exactly
  // one finished piece may stand in an entry, and it has to be the last.
  deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
  out.resize(qsizetype(z.total_out));
  deflateEnd(&z);
  return out;
}

// Appends the low bytes of v, lowest first, as zip records want them: 0x0800 in 2 bytes becomes 00
// 08.
void le(QByteArray& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

namespace {

// An .xlsx whose sheets (named `sheets`, all showing the one part) hold
// `block` `blocks` times over between the sheet's head and tail, written
// straight: the block is deflated once and its copies follow one another.
// `strings`, when given, is the string table, stored as it is.
bool writeBlockWorkbook(const QString& path, const QStringList& sheets, const QByteArray& block,
                        int blocks, const QByteArray* strings) {
  const QByteArray head = kSheetHead + "<sheetData>";
  const QByteArray tail = "</sheetData></worksheet>";
  // Each piece is packed once. The entry's data is then the packed head, the packed block as often
  // as asked, and the packed tail.
  const QByteArray headZ = deflated(head, false), blockZ = deflated(block, false),
                   tailZ = deflated(tail, true);
  auto crcOf = [](const QByteArray& b) {
    return crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()));
  };
  uLong crc = crcOf(head);
  const uLong blockCrc = crcOf(block);
  // Joins checksums from the two sums and the length of the second part, so the CRC of gigabytes
  // of text is found without producing them. The order must follow the order of the bytes: head,
  // blocks, tail.
  for (int i = 0; i < blocks; ++i) crc = crc32_combine(crc, blockCrc, z_off_t(block.size()));
  crc = crc32_combine(crc, crcOf(tail), z_off_t(tail.size()));
  const qint64 size = head.size() + qint64(blocks) * block.size() + tail.size();
  const qint64 packed = headZ.size() + qint64(blocks) * blockZ.size() + tailZ.size();
  // The headers below have 32-bit size fields and no Zip64 records, so a sheet of 4 GB or more is
  // refused. The check comes before the file is opened, so an existing file is then left as it
  // was.
  if (size >= (qint64(1) << 32) || packed >= (qint64(1) << 32)) return false;

  const QByteArray types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
      "Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
  const QByteArray rels = kRootRels;
  QByteArray workbook =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
  QByteArray workbookRels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // Each sheet gets its own id but the same target, so a reader that loads every sheet meets the
  // large part once for each name. The id of the string table ends in a letter and cannot clash
  // with the numbered ones.
  for (int i = 0; i < sheets.size(); ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    workbook += "<sheet name=\"" + sheets[i].toHtmlEscaped().toUtf8() + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
    workbookRels += "<Relationship Id=\"rId" + n +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  }
  workbook += "</sheets></workbook>";
  if (strings)
    workbookRels +=
        "<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/>";
  workbookRels += "</Relationships>";

  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Directory records are gathered while the entries are written, because the zip format puts the
  // directory after all the data.
  QByteArray central;
  int count = 0;
  // One entry: its local header, then its data as `write` gives it.
  auto entry = [&](const char* name, uint16_t method, uLong entryCrc, qint64 csize, qint64 usize,
                   const std::function<void()>& write) {
    // Taken before the header is written: the directory must point at the start of the local
    // header, not at the data.
    const uint32_t offset = uint32_t(f.pos());
    const QByteArray n(name);
    QByteArray h;
    le(h, 0x04034b50, 4);
    le(h, 20, 2);
    le(h, 0x0800, 2);  // UTF-8 names
    le(h, method, 2);
    le(h, 0, 2);
    le(h, 0x21, 2);  // 1 January 1980
    // Checksum and sizes are known beforehand, so they stand in the header itself and the data
    // needs no descriptor after it.
    le(h, uint32_t(entryCrc), 4);
    le(h, uint32_t(csize), 4);
    le(h, uint32_t(usize), 4);
    le(h, uint32_t(n.size()), 2);
    le(h, 0, 2);
    f.write(h + n);
    write();
    // The directory record repeats the local header's fields and adds the entry's offset. Both
    // must agree, since readers may use either.
    le(central, 0x02014b50, 4);
    le(central, 20, 2);
    le(central, 20, 2);
    le(central, 0x0800, 2);
    le(central, method, 2);
    le(central, 0, 2);
    le(central, 0x21, 2);
    le(central, uint32_t(entryCrc), 4);
    le(central, uint32_t(csize), 4);
    le(central, uint32_t(usize), 4);
    le(central, uint32_t(n.size()), 2);
    // Lengths of extra field and comment, the disk number and the two attribute fields, all zero.
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0, 2);
    le(central, 0, 4);
    le(central, offset, 4);
    central += n;
    ++count;
  };
  // These parts are small and are stored as they are, so their packed and unpacked sizes are
  // equal.
  std::vector<std::pair<const char*, const QByteArray*>> small = {
      {"[Content_Types].xml", &types},
      {"_rels/.rels", &rels},
      {"xl/workbook.xml", &workbook},
      {"xl/_rels/workbook.xml.rels", &workbookRels}};
  if (strings) small.push_back({"xl/sharedStrings.xml", strings});
  for (const auto& [name, bytes] : small) {
    const QByteArray& b = *bytes;
    entry(name, 0, crcOf(b), b.size(), b.size(), [&] { f.write(b); });
  }
  // Method 8 is deflate. The checksum and the larger size describe the unpacked text, the smaller
  // size the bytes written below.
  entry("xl/worksheets/sheet1.xml", 8, crc, packed, size, [&] {
    f.write(headZ);
    // Writes the same packed bytes each time; that works because a fully flushed piece refers to
    // nothing before it.
    for (int i = 0; i < blocks; ++i) f.write(blockZ);
    f.write(tailZ);
  });
  // The directory starts where the last entry ends; the end record needs this offset to find it.
  const uint32_t centralAt = uint32_t(f.pos());
  QByteArray end;
  // The end record: two disk numbers, the number of entries on this disk and in all, the size and
  // offset of the directory, and an empty comment.
  le(end, 0x06054b50, 4);
  le(end, 0, 2);
  le(end, 0, 2);
  le(end, uint32_t(count), 2);
  le(end, uint32_t(count), 2);
  le(end, uint32_t(central.size()), 4);
  le(end, centralAt, 4);
  le(end, 0, 2);
  f.write(central + end);
  return f.error() == QFileDevice::NoError;
}

}  // namespace

// Fills a grid with single digits. A block of 1000 rows is made once and repeated, so the content
// recurs every 1000 rows and the cost of making it does not grow with the row count.
bool writeNumberGrid(const QString& path, int rows, int cols, const QStringList& sheets) {
  constexpr int kBlockRows = 1000;
  // Only whole blocks can be written: 3000 rows make three blocks, 2500 are refused before
  // anything is written.
  if (rows % kBlockRows != 0) return false;
  uint32_t seed = 777;
  QByteArray block;
  for (int r = 0; r < kBlockRows; ++r) {
    // Rows and cells carry no references, since a repeated block would repeat its row numbers as
    // well.
    block += "<row>";
    for (int c = 0; c < cols; ++c) {
      seed = seed * 1103515245u + 12345u;
      // Takes the digit from the high half of the generator's state, whose bits vary better than
      // the low ones.
      block += "<c><v>" + QByteArray::number(int((seed >> 16) % 10)) + "</v></c>";
    }
    block += "</row>";
  }
  return writeBlockWorkbook(path, sheets, block, rows / kBlockRows, nullptr);
}

// Writes a list of rows by cols text cells and repeats it whole. Unlike the number grid, its rows
// are numbered, so each copy starts again at row 1 and the sheet holds rows * repeats row
// elements.
bool writeRepeatedList(const QString& path, int rows, int cols, int repeats, int strings) {
  // The string count is a divisor below, so zero or less is refused.
  if (strings < 1) return false;
  QByteArray table =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (int i = 0; i < strings; ++i)
    table += "<si><t>Участник " + QByteArray::number(i) + "</t></si>";
  table += "</sst>";
  QByteArray block;
  // Cells walk through the string table in reading order and start over at its end. With 3 columns
  // and 5 strings, row 2 begins at 6 and uses strings 1, 2 and 3. The index is computed in 64 bits
  // so that large grids do not overflow.
  for (int r = 0; r < rows; ++r) {
    block += "<row r=\"" + QByteArray::number(r + 1) + "\">";
    for (int c = 0; c < cols; ++c)
      block += "<c t=\"s\"><v>" + QByteArray::number((qint64(r) * cols + c) % strings) + "</v></c>";
    block += "</row>";
  }
  return writeBlockWorkbook(path, {QStringLiteral("Список")}, block, repeats, &table);
}

// Adds entries to an archive, creating it if needed. An entry of the same name is replaced and the
// others stay.
bool addZipEntries(const QString& zipPath, const QList<QPair<QString, QByteArray>>& entries) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE, &err);
  if (!z) return false;
  for (const auto& [name, bytes] : entries) {
    // The bytes are not copied, so the entries must stay unchanged until zip_close below has read
    // them.
    zip_source_t* s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(s);
      // Gives up all the additions of this call at once; an archive that was there before stays as
      // it was.
      zip_discard(z);
      return false;
    }
  }
  return zip_close(z) == 0;
}

}  // namespace support
