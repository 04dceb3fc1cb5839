// .xls: the workbook stream is taken from the compound file
// (sheetread_compound.cpp); a BIFF5 or BIFF8 workbook is read from its
// records (sheetread_biffrecords.cpp), the older kinds, BIFF2-4, through
// FreeXL, here.
#include <freexl.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

// Owns one FreeXL handle and closes it on every way out of its scope, a thrown error included. `h`
// is public so that the open calls can write straight into it; null means there is nothing to
// close.
class Handle {
 public:
  Handle() = default;
  // Swapping leaves the old handle with `o`, whose destructor closes it. Declaring this move also
  // rules out copies, which would close one handle twice.
  Handle& operator=(Handle&& o) noexcept {
    std::swap(h, o.h);
    return *this;
  }
  ~Handle() {
    if (h) freexl_close(h);
  }
  const void* h = nullptr;
};

// Turns a FreeXL return code into the reader's own error. Callers without a telling code pass -1,
// which falls to the default and reads as damaged.
ReadFailure failure(int rc, const QString& name) {
  switch (rc) {
    case FREEXL_INSUFFICIENT_MEMORY:
      return ReadFailure(ReadError::TooLarge,
                         QStringLiteral("Файл слишком велик для загрузки: %1").arg(name));
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return ReadFailure(
          ReadError::NotWorkbook,
          QStringLiteral("В файле нет книги Excel (или он защищён паролем): %1").arg(name));
    default:
      return ReadFailure(ReadError::Damaged,
                         QStringLiteral("Файл повреждён или имеет неверный формат: %1").arg(name));
  }
}

// FreeXL gives dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
double serialOfText(const char* text, int type) {
  const QString s = QString::fromLatin1(text);
  if (type == FREEXL_CELL_TIME) {
    const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    // Milliseconds over those of a day give the day fraction: 18:00:00 is 64800000 / 86400000 =
    // 0.75. A time that does not parse counts as midnight.
    return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0;
  }
  const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return 0;
  double serial = serialOf(d.year(), d.month(), d.day());
  // The full form is 10 characters of date, a separator and 8 of time, 19 in all, so the time
  // starts at index 11. If it is missing or does not parse, the date stands alone.
  if (type == FREEXL_CELL_DATETIME && s.size() >= 19) {
    const QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (t.isValid()) serial += t.msecsSinceStartOfDay() / 86400000.0;
  }
  return serial;
}

}  // namespace

void readXls(const QString& path, Store& store) {
  const QString name = QFileInfo(path).fileName();
  // Must outlive both FreeXL opens below, which are handed a pointer into it.
  const QByteArray file = QFile::encodeName(path);
  unsigned int sheets = 0;
  {
    // The block ends the life of the file object and the extracted stream before FreeXL opens the
    // path by itself.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
      throw ReadFailure(ReadError::NoAccess,
                        QStringLiteral("Файл недоступен для чтения: %1").arg(path));
    try {
      const QByteArray stream = xlsWorkbookStream(f, store);
      if (stream.isEmpty())
        throw ReadFailure(
            ReadError::NotWorkbook,
            QStringLiteral("В файле нет книги Excel (или он защищён паролем): %1").arg(name));
      // False means an older kind with nothing read, so the store still has no sheets and the
      // FreeXL path can number them from 0.
      if (readBiff(stream, store)) return;
    } catch (const ReadFailure& e) {
      // Thrown again only to put the file's name in the message. LimitError, DamagedError and
      // CancelledError are no ReadFailure and pass this handler by.
      if (e.error == ReadError::Encrypted)
        throw ReadFailure(ReadError::Encrypted,
                          QStringLiteral("Файл защищён паролем: %1").arg(name));
      throw;
    }
  }

  // The sheets' sizes first, from the metadata pass: FreeXL allocates every
  // cell of a sheet's declared range when it loads the cells.
  {
    Handle info;
    const int rc = freexl_open_info(file.constData(), &info.h);
    if (rc != FREEXL_OK) throw failure(rc, name);
    unsigned int pw = 0;
    if (freexl_get_info(info.h, FREEXL_BIFF_PASSWORD, &pw) == FREEXL_OK &&
        pw == FREEXL_BIFF_OBFUSCATED)
      throw ReadFailure(ReadError::Encrypted, QStringLiteral("Файл защищён паролем: %1").arg(name));
    if (freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
      throw failure(-1, name);
    if (sheets > unsigned(store.limits.maxSheets)) throw LimitError("sheets");
    // A workbook has at least one sheet; none read is never a read workbook.
    if (sheets == 0) throw failure(-1, name);
  }

  // FreeXL's own reads cannot be stopped: a stop is taken before and after.
  store.pollNow();
  Handle x;
  const int rc = freexl_open(file.constData(), &x.h);
  if (rc != FREEXL_OK) throw failure(rc, name);
  store.pollNow();
  // Date cells arrive from FreeXL as text, so each of the three kinds gets one fixed format,
  // registered once for all sheets.
  const uint32_t dateFmt = store.addFormat(QStringLiteral("dd.mm.yyyy"));
  const uint32_t dateTimeFmt = store.addFormat(QStringLiteral("dd.mm.yyyy hh:mm:ss"));
  const uint32_t timeFmt = store.addFormat(QStringLiteral("hh:mm:ss"));
  for (unsigned int i = 0; i < sheets; ++i) {
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(x.h, static_cast<unsigned short>(i), &sheetName) != FREEXL_OK)
      throw failure(-1, name);
    // Sheets are appended in workbook order, blank ones too, so sheet `i` here is the index `put`
    // takes below.
    store.addSheet(data::decodeText(sheetName ? sheetName : ""));
    if (freexl_select_active_worksheet(x.h, static_cast<unsigned short>(i)) != FREEXL_OK)
      throw failure(-1, name);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK) throw failure(-1, name);
    // The range counts blank places as well, hence twice the cell cap: with a cap of 1,000,000,
    // 200,000 rows by 10 columns still pass. The product is taken in 64 bits so that it cannot
    // wrap.
    if (qint64(rows) * cols > 2 * store.limits.maxCells) throw LimitError("cells");
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) {
        // Asked for every place, blank or not, so that a stop also takes effect in a long empty
        // stretch.
        store.poll();
        FreeXL_CellValue v;
        if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK) continue;
        switch (v.type) {
          case FREEXL_CELL_INT:
            store.put(int(i), int(r), c, CellKind::Number).number = v.value.int_value;
            break;
          case FREEXL_CELL_DOUBLE:
            store.put(int(i), int(r), c, CellKind::Number).number = v.value.double_value;
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: {
            // The reference stays good across `addString`, which grows only the string table;
            // another `put` may move the cells and must not come in between.
            Cell& cell = store.put(int(i), int(r), c, CellKind::Text);
            cell.text =
                store.addString(data::decodeText(v.value.text_value ? v.value.text_value : ""));
            break;
          }
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: {
            Cell& cell = store.put(int(i), int(r), c, CellKind::DateTime);
            cell.number = serialOfText(v.value.text_value ? v.value.text_value : "", v.type);
            cell.format = v.type == FREEXL_CELL_DATE   ? dateFmt
                          : v.type == FREEXL_CELL_TIME ? timeFmt
                                                       : dateTimeFmt;
            break;
          }
          // Blank places put nothing, so they take no room in the store.
          default: break;
        }
      }
  }
}

}  // namespace office::sheetread
