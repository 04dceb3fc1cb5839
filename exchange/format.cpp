/*
 * Turns one event's database records into the sheets of a workbook. writeEvent selects the rows
 * per table, checks the cell total against the limits, lays out the sheets and streams each table
 * through a SheetWriter. That class gets the form of a value from cellOf, asks unwritableReason
 * whether it fits, and throws ExportError when it does not. GIRLS is read a second time to choose
 * the entries whose rows go to RES and TEAMS. The tallies of cells and text meet the second limit
 * at the very end, when the workbook is already filled.
 */
#include "exchange/format.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>
#include <array>
#include <cmath>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "exchange/stopwatch.h"
#include "office/workbook.h"

namespace exchange {

using data::FieldKind;
using data::Table;

namespace {

// Day 0 of the serial. Counting from 30.12.1899 makes 01.03.1900 day 61, the number spreadsheets
// give it.
const QDate kSerialZero(1899, 12, 30);

// Judges the stored type, not the content: the string "12" is not numeric, while a Bool is.
bool isNumeric(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
  }
}

CellOut text(const QString& s) { return {CellOut::Text, s}; }

}  // namespace

// Whole days plus the share of a day's 86400000 ms: 31.12.1899 06:00 gives 1 + 0.25 = 1.25.
double dateSerial(const QDateTime& dt) {
  return double(kSerialZero.daysTo(dt.date())) +
         double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime fromDateSerial(double serial) {
  // floor, not truncation, keeps the time share from going negative: -0.25 gives day -1 and 0.75,
  // which is 29.12.1899 18:00.
  const double days = std::floor(serial);
  // Rounding may yield a full 86400000 ms, which is no valid QTime, so the time is added to
  // midnight and runs over into the next day.
  const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
  return QDateTime(kSerialZero.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(0))
      .addMSecs(ms);
}

std::optional<QDateTime> parseStoredDateTime(const QString& text) {
  for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
    // The whole text must match a pattern, so "2024-05-01" fails the first five and is taken by
    // the last as midnight.
    const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
    if (dt.isValid()) return dt;
  }
  return std::nullopt;
}

CellOut cellOf(FieldKind kind, const QVariant& v) {
  if (v.isNull() || !v.isValid() || kind == FieldKind::Picture ||
      v.typeId() == QMetaType::QByteArray)
    return {};
  switch (kind) {
    case FieldKind::Key:
    case FieldKind::Text: return text(v.toString());
    case FieldKind::YesNo:
      if (isNumeric(v)) return {CellOut::Boolean, {}, 0, v.toDouble() != 0};
      return text(v.toString());
    case FieldKind::DateTime:
      // Three sources are tried in turn: a real date-time, a text in a stored form, then a bare
      // number, taken as a serial already. Other text stays text.
      if (v.typeId() == QMetaType::QDateTime)
        return {CellOut::DateTime, {}, dateSerial(v.toDateTime())};
      if (const auto dt = parseStoredDateTime(v.toString()))
        return {CellOut::DateTime, {}, dateSerial(*dt)};
      return isNumeric(v) ? CellOut{CellOut::DateTime, {}, v.toDouble()} : text(v.toString());
    case FieldKind::Autonumber:
    case FieldKind::Integer:
    case FieldKind::Real:
    case FieldKind::Variant:
    case FieldKind::Picture: break;
  }
  // A value another tool stored as text in a number field is handed over as it is.
  if (isNumeric(v)) return {CellOut::Number, {}, v.toDouble()};
  return text(v.toString());
}

QString unwritableReason(const CellOut& cell) {
  switch (cell.kind) {
    case CellOut::Number:
    case CellOut::DateTime:
      if (std::isnan(cell.number)) return QStringLiteral("не число (NaN)");
      if (std::isinf(cell.number)) return QStringLiteral("бесконечное число");
      break;
    case CellOut::Text:
      // size() counts UTF-16 units, so a character outside the basic plane counts as two; exactly
      // 32767 still passes.
      if (cell.text.size() > kMaxCellText)
        return QStringLiteral("текст из %1 знаков, а в ячейке помещается не больше %2")
            .arg(cell.text.size())
            .arg(kMaxCellText);
      break;
    default: break;
  }
  return QString();
}

ExportError::ExportError(const QString& message, const QString& table, int row,
                         const QString& field)
    : std::runtime_error(message.toStdString()),
      message_(message),
      table_(table),
      field_(field),
      row_(row) {}

namespace {

const QString kNotWritten = QStringLiteral("Выгрузка не выполнена, файл не записан.");

QString grouped(qint64 n) { return QLocale(QLocale::Russian).toString(n); }

// Writes rows of one table into its sheet, the header with the first one,
// and counts what the reader will be charged for them.
class SheetWriter {
 public:
  // Keeps references to the sheet and the table definition, so both must outlive the writer. The
  // kinds are looked up once for all rows.
  SheetWriter(office::Sheet& sheet, Table t) : sheet_(sheet), table_(t), def_(data::tableDef(t)) {
    kinds_.reserve(size_t(def_.fieldCount()));
    for (const auto& f : def_.fields()) kinds_.push_back(f.kind);
  }

  qint64 texts = 0, textChars = 0;

  void write(const data::Row& r) {
    // True just for the first record, so a table without records gets no header and its sheet
    // stays empty.
    if (next_ == 2)
      for (int c = 0; c < def_.fieldCount(); ++c) {
        sheet_.setText(1, c + 1, def_.fieldName(c));
        ++texts;
        textChars += def_.fieldName(c).size();
      }
    // A query for every field returns them in table order.
    for (int c = 0; c < r.columnCount() && c < int(kinds_.size()); ++c) {
      const CellOut out = cellOf(kinds_[size_t(c)], r.value(c));
      // Checked before the value is counted or set. Rows written earlier stay in the sheet when
      // this throws; next_ is the sheet row, 2 for the first record.
      if (const QString why = unwritableReason(out); !why.isEmpty())
        throw ExportError(
            QStringLiteral("Значение нельзя записать в файл выгрузки: таблица %1, строка %2 "
                           "(%3 %4), поле %5: %6.\n")
                    .arg(data::tableName(table_), QString::number(next_), def_.fieldName(0),
                         r.value(0).toString(), def_.fieldName(c), why) +
                kNotWritten,
            data::tableName(table_), next_, def_.fieldName(c));
      if (out.kind == CellOut::Text) {
        ++texts;
        textChars += out.text.size();
      }
      switch (out.kind) {
        case CellOut::Empty: break;
        case CellOut::Text: sheet_.setText(next_, c + 1, out.text); break;
        case CellOut::Number: sheet_.setNumber(next_, c + 1, out.number); break;
        case CellOut::Boolean: sheet_.setBool(next_, c + 1, out.boolean); break;
        case CellOut::DateTime:
          sheet_.setNumber(next_, c + 1, out.number);
          sheet_.cell(next_, c + 1).setNumberFormat(QString::fromLatin1(kDateTimeFormat));
          break;
      }
    }
    ++next_;
  }
  // next_ starts at 2, so after three records it is 5: 3 written, 4 rows with the header. With no
  // records rows() still gives 1, which writeEvent's `count` passes over.
  qint64 written() const { return next_ - 2; }
  // Rows with the header.
  qint64 rows() const { return next_ - 1; }

 private:
  office::Sheet& sheet_;
  Table table_;
  const data::TableDef& def_;
  std::vector<FieldKind> kinds_;
  int next_ = 2;
};

QString idOrder(Table t) { return data::tableDef(t).fieldName(0); }

// Meant for RES and TEAMS alone: any other table would get the TEAMS field.
QLatin1StringView parentFieldOf(Table t) {
  return QLatin1StringView(t == Table::RES ? fld::RES_PARENT : fld::TEAM_PARENT);
}

// The rows the export selects for each table; for RES and TEAMS every row
// of an entry of the branch (the entries' own conditions are applied as
// they are written).
std::array<data::Where, data::kTableCount> selection(const QString& eventKey) {
  std::array<data::Where, data::kTableCount> w;
  w[size_t(Table::EVENTS)] = data::Where::eq(fld::EVENT_KEY, eventKey);
  w[size_t(Table::DATES)] = data::Where::eq(fld::DATE_PARENT, eventKey);
  w[size_t(Table::JUDGES)] = data::Where::eq(fld::JUDGE_EVENT, eventKey);
  w[size_t(Table::FLOWS)] = data::branchOf(Table::FLOWS, eventKey);
  w[size_t(Table::SUBFLOWS)] = data::branchOf(Table::SUBFLOWS, eventKey);
  w[size_t(Table::GIRLS)] = data::branchOf(Table::GIRLS, eventKey);
  const data::Where branch = data::branchOf(Table::GIRLS, eventKey);
  for (Table t : {Table::RES, Table::TEAMS}) {
    const QString parent = QLatin1Char('"') + parentFieldOf(t) + QLatin1Char('"');
    // The subquery reuses the branch condition, so the parameters of that condition must travel
    // with it.
    w[size_t(t)] =
        data::Where(parent + QStringLiteral(" IN (SELECT \"GIRL_KEY\" FROM \"GIRLS\" WHERE ") +
                        branch.sql() + QLatin1Char(')'),
                    branch.params());
  }
  w[size_t(Table::RESTABLE)] = data::Where::eq(fld::RESTABLE_EVENT_KEY, eventKey);
  return w;
}

}  // namespace

qint64 workbookCells(data::Database& db, const QString& eventKey) {
  const auto where = selection(eventKey);
  qint64 cells = 0;
  for (Table t : data::kAllTables) {
    const qint64 rows = db.count(t, where[size_t(t)]);
    // The header adds a row where there are records: 3 records of 10 fields give 4 * 10 = 40
    // cells, 0 records give 0. RES and TEAMS include entries that writeEvent later passes over, so
    // the sum is an upper bound.
    if (rows > 0) cells += (rows + 1) * data::tableDef(t).fieldCount();
  }
  return cells;
}

qint64 writeEvent(data::Database& db, const QString& eventKey, office::Workbook& wb,
                  const Progress& progress, const Limits& limits) {
  const auto where = selection(eventKey);
  // Refused before anything is written when the import could not read it.
  if (const qint64 cells = workbookCells(db, eventKey); cells > limits.maxCells)
    throw ExportError(
        QStringLiteral("Соревнование слишком велико для выгрузки: в файле было бы %1 ячеек "
                       "(участников: %2), а загрузка на этом компьютере читает не больше %3 "
                       "ячеек (по объёму его памяти).\n")
            .arg(grouped(cells), grouped(db.count(Table::GIRLS, where[size_t(Table::GIRLS)])),
                 grouped(limits.maxCells)) +
        kNotWritten);

  // Exactly the nine sheets, named after their tables.
  wb.sheet(1).setName(data::tableName(Table::EVENTS));
  while (wb.sheetCount() > 1) wb.removeSheet(2);
  // Table i of kAllTables becomes sheet i + 1, on which writeTable and writeByEntries rely; index
  // 0 is the sheet renamed above.
  for (int i = 1; i < data::kTableCount; ++i) {
    wb.selectSheet(wb.sheetCount());
    wb.addSheet(data::tableName(data::kAllTables[size_t(i)]));
  }
  wb.selectSheet(1);
  // An interchange file, read once and thrown away: deflate level 1 writes
  // it about three times faster than the writer's level 6 for a file about
  // a sixth larger.
  wb.setDeflateLevel(1);

  cTimer watch;
  qint64 written = 0, cells = 0, rowsOut = 0, texts = 0, textChars = 0;
  auto count = [&](const SheetWriter& out, Table t) {
    written += out.written();
    if (out.written() > 0) {
      rowsOut += out.rows();
      cells += out.rows() * data::tableDef(t).fieldCount();
    }
    texts += out.texts;
    textChars += out.textChars;
  };
  // Reports the time since the last Start and resets the watch, so callers start it again for the
  // next unit.
  auto unitDone = [&](int sheet, qint64 done, qint64 units) {
    watch.Freeze();
    if (progress.unit) progress.unit(sheet, done, units, watch.GetTime());
    watch.Reset();
  };
  // Rows are streamed from the database once; the count first sizes the
  // progress and the sheet.
  auto writeTable = [&](int sheet) {
    const Table t = data::kAllTables[size_t(sheet)];
    const data::Where& w = where[size_t(t)];
    const qint64 units = db.count(t, w);
    if (progress.begin) progress.begin(sheet, units);
    office::Sheet& target = wb.sheet(sheet + 1);
    target.reserve(int(std::min<qint64>(units + 1, office::kMaxRows)),
                   data::tableDef(t).fieldCount());
    SheetWriter out(target, t);
    data::Cursor rows = db.cursor(t, w, idOrder(t));
    qint64 done = 0;
    while (rows.next()) {
      // The logo goes in as a picture here because cellOf gives byte data no cell value.
      if (t == Table::EVENTS && done == 0) {
        const QByteArray logo = rows.row().bytes(fld::EVENT_LOGO);
        if (!logo.isEmpty()) wb.sheet(1).addPicture(1, 1, logo);
      }
      // Started after next(), so the time reported covers writing the row, not fetching it.
      watch.Start();
      out.write(rows.row());
      unitDone(sheet, ++done, units);
    }
    count(out, t);
    if (progress.end) progress.end(sheet, units);
  };
  // RES and TEAMS: the rows of the chosen entries, entry after entry. One
  // query reads the rows of every entry of the event in the entries' order
  // (the parent keys compare exactly); rows of entries not chosen are passed.
  auto writeByEntries = [&](int sheet, const std::vector<QString>& entries) {
    const Table t = data::kAllTables[size_t(sheet)];
    const QLatin1StringView parentField = parentFieldOf(t);
    const QString parent = QLatin1Char('"') + parentField + QLatin1Char('"');
    // Units are entries here, not rows; an entry without rows in this table still counts as one.
    const qint64 units = qint64(entries.size());
    if (progress.begin) progress.begin(sheet, units);
    office::Sheet& target = wb.sheet(sheet + 1);
    target.reserve(int(std::min<qint64>(units + 1, office::kMaxRows)),
                   data::tableDef(t).fieldCount());
    SheetWriter out(target, t);
    QHash<QString, qint64> position;  // entry key -> its place in `entries`
    position.reserve(qsizetype(entries.size()));
    // A repeated key keeps its first place: A, B, A gives A 0 and B 1.
    for (size_t i = 0; i < entries.size(); ++i)
      if (!position.contains(entries[i])) position.insert(entries[i], qint64(i));
    // Sorted by the entry's GIRL_ID, the order in which `entries` was collected, so the places
    // found below do not go back. The loop that catches up `done` depends on this.
    data::Cursor rows =
        db.cursor(t, where[size_t(t)],
                  QStringLiteral("(SELECT MIN(\"GIRL_ID\") FROM \"GIRLS\" WHERE \"GIRL_KEY\" = ") +
                      parent + QStringLiteral("), ") + idOrder(t));
    const int parentColumn = rows.column(parentField);
    qint64 done = 0;
    watch.Start();
    while (rows.next()) {
      const auto it = position.constFind(rows.textAt(parentColumn));
      if (it == position.constEnd()) continue;
      // The entries before this row's one are written.
      while (done < *it) {
        // With entries A, B, C and a first row of C (place 2), units 1 and 2 are reported here
        // before C is written; unit 3 follows after the loop.
        unitDone(sheet, ++done, units);
        watch.Start();
      }
      out.write(rows.row());
    }
    // Closes the last entry and any trailing ones without rows, so the count reaches `units` even
    // when no row came.
    while (done < units) {
      unitDone(sheet, ++done, units);
      watch.Start();
    }
    // Stops the watch that the last Start left running; the next table uses the same one.
    watch.Freeze();
    count(out, t);
    if (progress.end) progress.end(sheet, units);
  };

  for (int sheet = 0; sheet <= 5; ++sheet) writeTable(sheet);

  std::vector<QString> withResult, teams;
  {
    data::Cursor c = db.cursor(Table::GIRLS, where[size_t(Table::GIRLS)], idOrder(Table::GIRLS),
                               {fld::GIRL_KEY, fld::GIRL_RESULT, fld::GIRL_IS_GROUP, fld::GIRL_EST,
                                fld::GIRL_AER, fld::GIRL_MAN, fld::GIRL_KAT});
    while (c.next()) {
      const QString key = c.text(fld::GIRL_KEY);
      // The two lists are independent: an entry can land in both, in one or in neither.
      if (c.real(fld::GIRL_RESULT) > 0) withResult.push_back(key);
      if (c.integer(fld::GIRL_IS_GROUP) == 1 || c.yes(fld::GIRL_EST) || c.yes(fld::GIRL_AER) ||
          c.yes(fld::GIRL_MAN) || c.yes(fld::GIRL_KAT))
        teams.push_back(key);
    }
  }
  writeByEntries(6, withResult);
  writeByEntries(7, teams);
  writeTable(8);

  // The cells fitted; their texts must fit what the reader may expand too.
  const qint64 expanded = expandedBytes(cells, rowsOut, texts, textChars);
  // Shifting by 20 turns bytes into the megabytes of the message: 268435456 >> 20 is 256.
  if (expanded > limits.maxExpandedBytes)
    throw ExportError(
        QStringLiteral("Соревнование слишком велико для выгрузки: данные файла заняли бы до %1 МБ, "
                       "а загрузка на этом компьютере читает не больше %2 МБ (по объёму его "
                       "памяти).\n")
            .arg(grouped(expanded >> 20), grouped(limits.maxExpandedBytes >> 20)) +
        kNotWritten);
  return written;
}

}  // namespace exchange
