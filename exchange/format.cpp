#include "exchange/format.h"

#include <QHash>
#include <QTimeZone>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "exchange/stopwatch.h"
#include "office/workbook.h"

namespace exchange {

using data::FieldKind;
using data::Table;

namespace {

const QDate kSerialZero(1899, 12, 30);

bool isNumeric(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

CellOut text(const QString& s) { return {CellOut::Text, s}; }

}  // namespace

double dateSerial(const QDateTime& dt) {
  return double(kSerialZero.daysTo(dt.date())) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime fromDateSerial(double serial) {
  const double days = std::floor(serial);
  const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
  return QDateTime(kSerialZero.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(0))
      .addMSecs(ms);
}

std::optional<QDateTime> parseStoredDateTime(const QString& text) {
  for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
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
    case FieldKind::Text:
      return text(v.toString());
    case FieldKind::YesNo:
      if (isNumeric(v)) return {CellOut::Boolean, {}, 0, v.toDouble() != 0};
      return text(v.toString());
    case FieldKind::DateTime:
      if (v.typeId() == QMetaType::QDateTime)
        return {CellOut::DateTime, {}, dateSerial(v.toDateTime())};
      if (const auto dt = parseStoredDateTime(v.toString()))
        return {CellOut::DateTime, {}, dateSerial(*dt)};
      return isNumeric(v) ? CellOut{CellOut::DateTime, {}, v.toDouble()} : text(v.toString());
    case FieldKind::Autonumber:
    case FieldKind::Integer:
    case FieldKind::Real:
    case FieldKind::Variant:
    case FieldKind::Picture:
      break;
  }
  // A value another tool stored as text in a number field is handed over as it is.
  if (isNumeric(v)) return {CellOut::Number, {}, v.toDouble()};
  return text(v.toString());
}

namespace {

// Writes rows of one table into its sheet, the header with the first one.
class SheetWriter {
 public:
  SheetWriter(office::Sheet& sheet, Table t) : sheet_(sheet), def_(data::tableDef(t)) {
    kinds_.reserve(size_t(def_.fieldCount()));
    for (const auto& f : def_.fields()) kinds_.push_back(f.kind);
  }

  void write(const data::Row& r) {
    if (next_ == 2)
      for (int c = 0; c < def_.fieldCount(); ++c) sheet_.setText(1, c + 1, def_.fieldName(c));
    // A query for every field returns them in table order.
    for (int c = 0; c < r.columnCount() && c < int(kinds_.size()); ++c) {
      const CellOut out = cellOf(kinds_[size_t(c)], r.value(c));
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
  qint64 written() const { return next_ - 2; }

 private:
  office::Sheet& sheet_;
  const data::TableDef& def_;
  std::vector<FieldKind> kinds_;
  int next_ = 2;
};

QString idOrder(Table t) { return data::tableDef(t).fieldName(0); }

}  // namespace

qint64 writeEvent(data::Database& db, const QString& eventKey, office::Workbook& wb,
                const Progress& progress) {
  // Exactly the nine sheets, named after their tables.
  wb.sheet(1).setName(data::tableName(Table::EVENTS));
  while (wb.sheetCount() > 1) wb.removeSheet(2);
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
  qint64 written = 0;
  auto unitDone = [&](int sheet, qint64 done, qint64 units) {
    watch.Freeze();
    if (progress.unit) progress.unit(sheet, done, units, watch.GetTime());
    watch.Reset();
  };
  // Rows are streamed from the database once; the count first sizes the
  // progress and the sheet.
  auto writeTable = [&](int sheet, const data::Where& w) {
    const Table t = data::kAllTables[size_t(sheet)];
    const qint64 units = db.count(t, w);
    if (progress.begin) progress.begin(sheet, units);
    office::Sheet& target = wb.sheet(sheet + 1);
    target.reserve(int(std::min<qint64>(units + 1, office::kMaxRows)),
                   data::tableDef(t).fieldCount());
    SheetWriter out(target, t);
    data::Cursor rows = db.cursor(t, w, idOrder(t));
    qint64 done = 0;
    while (rows.next()) {
      if (t == Table::EVENTS && done == 0) {
        const QByteArray logo = rows.row().bytes(fld::EVENT_LOGO);
        if (!logo.isEmpty()) wb.sheet(1).addPicture(1, 1, logo);
      }
      watch.Start();
      out.write(rows.row());
      unitDone(sheet, ++done, units);
    }
    written += out.written();
    if (progress.end) progress.end(sheet, units);
  };
  // RES and TEAMS: the rows of the chosen entries, entry after entry. One
  // query reads the rows of every entry of the event in the entries' order
  // (the parent keys compare exactly); rows of entries not chosen are passed.
  auto writeByEntries = [&](int sheet, const std::vector<QString>& entries) {
    const Table t = data::kAllTables[size_t(sheet)];
    const QLatin1StringView parentField(t == Table::RES ? fld::RES_PARENT : fld::TEAM_PARENT);
    const QString parent = QLatin1Char('"') + parentField + QLatin1Char('"');
    const qint64 units = qint64(entries.size());
    if (progress.begin) progress.begin(sheet, units);
    office::Sheet& target = wb.sheet(sheet + 1);
    target.reserve(int(std::min<qint64>(units + 1, office::kMaxRows)),
                   data::tableDef(t).fieldCount());
    SheetWriter out(target, t);
    QHash<QString, qint64> position;  // entry key -> its place in `entries`
    position.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) if (!position.contains(entries[i])) position.insert(entries[i], qint64(i));
    const data::Where branch = data::branchOf(Table::GIRLS, eventKey);
    data::Cursor rows = db.cursor(
        t,
        data::Where(parent + QStringLiteral(" IN (SELECT \"GIRL_KEY\" FROM \"GIRLS\" WHERE ") +
                        branch.sql() + QLatin1Char(')'),
                    branch.params()),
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
        unitDone(sheet, ++done, units);
        watch.Start();
      }
      out.write(rows.row());
    }
    while (done < units) {
      unitDone(sheet, ++done, units);
      watch.Start();
    }
    watch.Freeze();
    written += out.written();
    if (progress.end) progress.end(sheet, units);
  };

  writeTable(0, data::Where::eq(fld::EVENT_KEY, eventKey));
  writeTable(1, data::Where::eq(fld::DATE_PARENT, eventKey));
  writeTable(2, data::Where::eq(fld::JUDGE_EVENT, eventKey));
  writeTable(3, data::branchOf(Table::FLOWS, eventKey));
  writeTable(4, data::branchOf(Table::SUBFLOWS, eventKey));
  writeTable(5, data::branchOf(Table::GIRLS, eventKey));

  std::vector<QString> withResult, teams;
  {
    data::Cursor c = db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, eventKey),
                               idOrder(Table::GIRLS),
                               {fld::GIRL_KEY, fld::GIRL_RESULT, fld::GIRL_IS_GROUP, fld::GIRL_EST,
                                fld::GIRL_AER, fld::GIRL_MAN, fld::GIRL_KAT});
    while (c.next()) {
      const QString key = c.text(fld::GIRL_KEY);
      if (c.real(fld::GIRL_RESULT) > 0) withResult.push_back(key);
      if (c.integer(fld::GIRL_IS_GROUP) == 1 || c.yes(fld::GIRL_EST) || c.yes(fld::GIRL_AER) ||
          c.yes(fld::GIRL_MAN) || c.yes(fld::GIRL_KAT))
        teams.push_back(key);
    }
  }
  writeByEntries(6, withResult);
  writeByEntries(7, teams);
  writeTable(8, data::Where::eq(fld::RESTABLE_EVENT_KEY, eventKey));
  return written;
}

}  // namespace exchange
