/*
 * Puts spreadsheet files on disk in three ways: through libxlsxwriter, through an installed
 * soffice run as a child process, and as hand-written XML parts packed into a zip. The functions
 * keep no state between calls; the path is what links them, so a workbook written here can then be
 * passed to convert or have its parts replaced with addZipEntries. Zip work goes to the support
 * helpers, which writeMinimalXlsx also uses.
 */
#include "sheetread_fixture.h"

#include <xlsxwriter.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <ctime>

#include "support/zipfile.h"

namespace sheetfixture {

QByteArray logoPng() {
  QImage img(24, 16, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the fill must come before the drawing. The blue block
  // then leaves a white margin of 4 pixels on each side.
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(4, 4, 16, 8, Qt::blue);
  // The painter must let go of the image before it is saved.
  p.end();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

namespace {

// Month and day count from 1, as the library takes them; leaving out the time gives midnight.
lxw_datetime dt(int y, int m, int d, int h = 0, int mi = 0, double s = 0) {
  return {y, m, d, h, mi, s};
}

}  // namespace

// Rows and columns count from 0 here, while the formulas use A1 names: row 1, column 3 is D2. The
// formats belong to the workbook and live until it is closed.
void writeListWorkbook(const QString& path) {
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_format* two = workbook_add_format(wb);
  format_set_num_format(two, "0.00");
  lxw_format* one = workbook_add_format(wb);
  format_set_num_format(one, "0.0");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "dd.mm.yyyy");
  lxw_format* dateTime = workbook_add_format(wb);
  format_set_num_format(dateTime, "dd.mm.yyyy hh:mm");
  lxw_format* thousands = workbook_add_format(wb);
  format_set_num_format(thousands, "#,##0.00");
  lxw_format* percent = workbook_add_format(wb);
  format_set_num_format(percent, "0%");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);

  lxw_worksheet* ws = workbook_add_worksheet(wb, "Участники");
  const char* head[] = {"ФИО", "Год", "Город", "Оценка", "Дата", "Итог", "Флаг", "Копия"};
  for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), head[c], bold);

  worksheet_write_string(ws, 1, 0, "Иванова Мария", nullptr);
  worksheet_write_number(ws, 1, 1, 2010, nullptr);
  worksheet_write_string(ws, 1, 2, "Москва", nullptr);
  worksheet_write_number(ws, 1, 3, 8.5, two);
  lxw_datetime d1 = dt(2010, 5, 12);
  worksheet_write_datetime(ws, 1, 4, &d1, date);
  // The library does not calculate formulas; it stores the result given as the last argument. Here
  // that is the true one, 8.5 * 2 = 17.
  worksheet_write_formula_num(ws, 1, 5, "=D2*2", one, 17);
  worksheet_write_boolean(ws, 1, 6, 1, nullptr);
  worksheet_write_formula_str(ws, 1, 7, "=C2", nullptr, "Москва");

  // C3 stays empty; the formula's kept result is wrong on purpose: it must
  // be read, not recomputed.
  worksheet_write_string(ws, 2, 0, "Петрова \"Анна\"", nullptr);
  worksheet_write_number(ws, 2, 1, 2011, nullptr);
  worksheet_write_number(ws, 2, 3, 9.25, two);
  lxw_datetime d2 = dt(2011, 1, 3, 14, 30);
  worksheet_write_datetime(ws, 2, 4, &d2, dateTime);
  worksheet_write_formula_num(ws, 2, 5, "=1+1", nullptr, 5);
  worksheet_write_boolean(ws, 2, 6, 0, nullptr);
  worksheet_write_string(ws, 2, 7, "Ёлкина", nullptr);

  // A single space is a text value, unlike the cell left out of the row above.
  worksheet_write_string(ws, 3, 0, " ", nullptr);
  worksheet_write_number(ws, 3, 1, 2012, nullptr);
  worksheet_write_string(ws, 3, 2, "Тверь", nullptr);
  // These formats show less than is stored: 12345.678 appears as 12,345.68, and 0.125 below as
  // 13%. Stored and displayed values can thus be told apart.
  worksheet_write_number(ws, 3, 3, 12345.678, thousands);
  worksheet_write_number(ws, 3, 4, 0.125, percent);
  worksheet_write_number(ws, 3, 5, -0.1, one);
  worksheet_write_blank(ws, 99, 25, bold);  // formatting alone is no value

  const QByteArray png = logoPng();
  worksheet_insert_image_buffer(ws, 1, 9, reinterpret_cast<const unsigned char*>(png.constData()),
                                size_t(png.size()));

  lxw_worksheet* judges = workbook_add_worksheet(wb, "Судьи");
  worksheet_write_string(judges, 0, 0, "Сидорова Н.В.", nullptr);
  worksheet_write_string(judges, 0, 1, "Казань", nullptr);
  worksheet_write_string(judges, 1, 0, "Орлов П.П.", nullptr);
  // F2 is the only cell past column B, so the sheet's width comes from its second row, with a gap
  // between A2 and F2.
  worksheet_write_number(judges, 1, 5, 1, nullptr);

  workbook_add_worksheet(wb, "Пусто");
  // Closing writes the file and frees the workbook with its sheets and formats, so none of those
  // pointers may be used afterwards.
  workbook_close(wb);
}

// Even columns hold texts and odd ones numbers. Each text contains its row and column, so no two
// are equal and the string table gains an entry for every text cell.
void writeLargeWorkbook(const QString& path, int rows, int cols) {
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_format* two = workbook_add_format(wb);
  format_set_num_format(two, "0.00");
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Список");
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c % 2 == 0) {
        const QByteArray s = QStringLiteral("Участник %1 %2").arg(r).arg(c).toUtf8();
        worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s.constData(), nullptr);
      } else {
        // Row 3, column 1 gives 3 * 0.25 + 1 = 1.75.
        worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), r * 0.25 + c, two);
      }
    }
  workbook_close(wb);
}

QString convert(const QString& source, const QString& ext, const QString& outDir) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) return QString();
  // A profile of its own keeps this run apart from an office suite already open under the user's
  // profile. It is declared before the process so that it is destroyed after it.
  QTemporaryDir profile;
  QProcess p;
  p.start(
      soffice,
      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
       ext, QStringLiteral("--outdir"), outDir, source});
  // The wait is limited to three minutes and also fails if the program did not start. After the
  // kill, the second wait lets the process end before its QProcess is destroyed.
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    return QString();
  }
  // Only the last suffix is replaced: a.b.xlsx becomes a.b.ods. Since ext serves as both the
  // conversion target and the suffix, it must be a plain extension without a filter name.
  const QString out = QDir(outDir).filePath(QFileInfo(source).completeBaseName() + u'.' + ext);
  return QFileInfo::exists(out) ? out : QString();
}

bool addZipEntries(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  return support::addZipEntries(path, entries);
}

QByteArray zipEntry(const QString& path, const QString& entry) {
  return support::zipEntry(path, entry);
}

// The rows go in as they are, so they must be well-formed XML. No shared string part is written,
// so a cell with t="s" would have nothing to refer to.
bool writeMinimalXlsx(const QString& path, const QByteArray& rows, const QString& code) {
  const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  // The trailing slash lets the relationship types be appended directly; the namespace for r:
  // needs it removed, hence chopped(1) below.
  const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The code lands in an XML attribute, so its quotes, ampersands and angle brackets must be
  // escaped.
  QString quoted = code.toHtmlEscaped();
  // Entries are added to an archive that already exists, so an old file at this path would keep
  // its other parts.
  QFile::remove(path);
  // A cell's s="1" picks the second xf, which leads through numFmtId 164 to the given code; s="0"
  // picks the first, with format 0. Targets in the workbook's relationships resolve against xl/.
  return support::addZipEntries(
      path,
      {{QStringLiteral("[Content_Types].xml"),
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
       {QStringLiteral("_rels/.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"a\" Type=\"" +
            rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
       {QStringLiteral("xl/workbook.xml"),
        "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel.chopped(1) +
            "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
       {QStringLiteral("xl/_rels/workbook.xml.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"r1\" Type=\"" +
            rel + "worksheet\" Target=\"sheet1.xml\"/><Relationship Id=\"r2\" Type=\"" + rel +
            "styles\" Target=\"styles.xml\"/></Relationships>"},
       {QStringLiteral("xl/styles.xml"),
        "<styleSheet xmlns=\"" + main + "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"" +
            quoted.toUtf8() +
            "\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"
            "</styleSheet>"},
       {QStringLiteral("xl/sheet1.xml"),
        "<worksheet xmlns=\"" + main + "\"><sheetData>" + rows + "</sheetData></worksheet>"}});
}

// Meaningful as the difference of two calls made on the same thread.
qint64 threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // Parts of a millisecond are dropped: 2 s and 345,678,901 ns give 2345.
  return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

}  // namespace sheetfixture
