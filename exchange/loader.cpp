#include "exchange/loader.h"

#include <QHash>
#include <QImage>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "event/logo.h"
#include "exchange/stopwatch.h"
#include "platform/numbers.h"

namespace exchange {

using data::FieldKind;
using data::Table;
using office::CellKind;

// ---- errors

LoadError::LoadError(Kind kind, const QString& reason)
    : std::runtime_error(reason.toStdString()), kind_(kind), reason_(reason) {}

namespace {

QString columnLetters(int col) {
  QString s;
  for (; col > 0; col = (col - 1) / 26) s.prepend(QChar(u'A' + (col - 1) % 26));
  return s;
}

QString placeText(const QString& sheet, int row, int column, const QString& field,
                  const QString& value) {
  QString s = QStringLiteral("лист %1").arg(sheet);
  if (row > 0) s += QStringLiteral(", строка %1").arg(row);
  if (column > 0) {
    s += QStringLiteral(", столбец %1").arg(columnLetters(column));
    if (!field.isEmpty()) s += QStringLiteral(" (%1)").arg(field);
  }
  if (!value.isNull()) s += QStringLiteral(", значение \"%1\"").arg(value);
  return s;
}

}  // namespace

LoadError::LoadError(int code, const QString& description, const QString& sheet, int row,
                     int column, const QString& field, const QString& value)
    : std::runtime_error(description.toStdString()),
      kind_(Failed),
      reason_(placeText(sheet, row, column, field, value)),
      description_(description),
      sheet_(sheet),
      field_(field),
      value_(value),
      code_(code),
      row_(row),
      column_(column) {}

// ---- keys and limits

QString importNodeKey(data::Database& db, Table t, qint64 autonumber, QChar letter) {
  for (qint64 n = autonumber;; ++n) {
    const QString key = QString::number(n) + letter;
    if (db.count(t, data::keyIs(t, key)) == 0) return key;
  }
}

const QStringList& girlResultFields() {
  static const QStringList names = [] {
    const data::TableDef& d = data::tableDef(Table::GIRLS);
    const int from = d.indexOf(fld::GIRL_RESULT), to = d.indexOf(fld::GIRL_KAT_F_POS);
    QStringList out;
    for (int i = from; i >= 0 && i <= to; ++i) out << d.fieldName(i);
    return out;
  }();
  return names;
}

namespace {

const QString kConversionText = QStringLiteral("Ошибка преобразования типа данных");

// ---- values by field kind

// floor(log10(x)) of a single's positive value, without the logarithm:
// from the binary exponent, put right against powers of ten (which no
// single but the exact ones up to 1e10 comes within a unit of).
int decimalExponent(double x) {
  static const auto powers = [] {
    std::array<double, 90> t{};  // 1e-46 to 1e43
    for (int i = 0; i < int(t.size()); ++i) t[size_t(i)] = std::pow(10.0, double(i - 46));
    return t;
  }();
  auto power = [&](int k) { return powers[size_t(std::clamp(k, -46, 43) + 46)]; };
  int k = int(std::floor(std::ilogb(x) * 0.30102999566398120));
  while (k < 42 && power(k + 1) <= x) ++k;
  while (k > -45 && power(k) > x) --k;
  return k;
}

// 10^(k - 15), the unit of a single's 16th digit; scores share a few
// magnitudes, so the last one is kept.
double digit16(int k) {
  thread_local int lastK = INT_MIN;
  thread_local double last = 0;
  if (k != lastK) {
    lastK = k;
    last = std::pow(10.0, double(k - 15));
  }
  return last;
}

// A widened single comes back from its 16 written digits up to a few units
// of double precision off (more than two where the 16th digit is coarse,
// as between 10 and 16): the single is taken when the number lies within
// half a unit of that digit, plus two units of the reading. Singles lie
// far further apart than that, so no other single is ever met.
double singleIfNear(double d) {
  const float f = static_cast<float>(d);
  const double w = f;
  if (!std::isfinite(f) || w == d || w == 0 || std::signbit(w) != std::signbit(d)) return d;
  const double mag = std::fabs(d);
  const double units = std::nextafter(mag, HUGE_VAL) - mag;
  return std::fabs(d - w) <= 0.5 * digit16(decimalExponent(std::fabs(w))) + 2 * units ? w : d;
}

std::optional<double> numberOf(const office::SheetReader& rd, int s, int r, int c) {
  switch (rd.kind(s, r, c)) {
    case CellKind::Number: return rd.number(s, r, c);
    case CellKind::Text: return platform::parseNumber(rd.text(s, r, c));
    default: return std::nullopt;
  }
}

// Whole numbers a double holds exactly.
bool isWhole(double d) { return std::floor(d) == d && std::fabs(d) <= 9007199254740992.0; }

// Serial days of the years 100 to 9999.
bool isSerialInRange(double d) { return d > -657435.0 && d < 2958466.0; }

// The value to store; an invalid QVariant for an empty cell, nothing when
// the field cannot take the cell.
std::optional<QVariant> valueFor(FieldKind kind, const office::SheetReader& rd, int s, int r,
                                 int c) {
  const CellKind cell = rd.kind(s, r, c);
  if (cell == CellKind::Empty) return QVariant();
  if (cell == CellKind::Error) return std::nullopt;
  switch (kind) {
    case FieldKind::Key:
    case FieldKind::Text: return QVariant(rd.text(s, r, c));
    case FieldKind::Integer: {
      const auto d = numberOf(rd, s, r, c);
      if (!d || !isWhole(*d)) return std::nullopt;
      return QVariant(qint64(*d));
    }
    case FieldKind::Real: {
      const auto d = numberOf(rd, s, r, c);
      if (!d) return std::nullopt;
      return QVariant(singleIfNear(*d));
    }
    case FieldKind::YesNo: {
      std::optional<double> d;
      if (cell == CellKind::Boolean) {
        d = rd.number(s, r, c);
      } else if (cell == CellKind::Number) {
        d = rd.number(s, r, c);
      } else if (cell == CellKind::Text) {
        const QString t = rd.text(s, r, c).trimmed();
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
          d = 1;
        else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
          d = 0;
        else if (t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("0"))
          d = t.toInt();
      }
      if (!d || (*d != 0 && *d != 1 && *d != -1)) return std::nullopt;
      return QVariant(qint64(*d != 0 ? -1 : 0));
    }
    case FieldKind::DateTime: {
      std::optional<double> d;
      if (cell == CellKind::DateTime || cell == CellKind::Number)
        d = rd.number(s, r, c);
      else if (cell == CellKind::Text)
        d = platform::parseNumber(rd.text(s, r, c));
      if (!d || !isSerialInRange(*d)) return std::nullopt;
      return QVariant(fromDateSerial(*d));
    }
    case FieldKind::Variant: {
      if (cell == CellKind::Text) return QVariant(rd.text(s, r, c));
      const auto d = rd.number(s, r, c);
      if (!d) return std::nullopt;
      if (cell == CellKind::Boolean) return QVariant(qint64(*d != 0 ? -1 : 0));
      if (cell == CellKind::DateTime) return QVariant(fromDateSerial(*d));
      return isWhole(*d) ? QVariant(qint64(*d)) : QVariant(*d);
    }
    case FieldKind::Autonumber:
    case FieldKind::Picture: break;
  }
  return QVariant();
}

// ---- the check

QString kindLetters(Table t) {
  switch (t) {
    case Table::EVENTS: return QStringLiteral("R");
    case Table::DATES: return QStringLiteral("DV");
    case Table::FLOWS: return QStringLiteral("FB");
    case Table::SUBFLOWS: return QStringLiteral("SK");
    case Table::GIRLS: return QStringLiteral("G");
    default: return QString();
  }
}

// The columns a sheet is read by.
struct Needs {
  const char* key = nullptr;
  const char* parent = nullptr;
};
Needs needsOf(Table t) {
  switch (t) {
    case Table::EVENTS: return {fld::EVENT_KEY, nullptr};
    case Table::DATES: return {fld::DATE_KEY, nullptr};
    case Table::FLOWS: return {fld::FLOW_KEY, fld::FLOW_PARENT};
    case Table::SUBFLOWS: return {fld::SUBFLOW_KEY, fld::SUBFLOW_PARENT};
    case Table::GIRLS: return {fld::GIRL_KEY, fld::GIRL_PARENT};
    case Table::RES: return {nullptr, fld::RES_PARENT};
    case Table::TEAMS: return {nullptr, fld::TEAM_PARENT};
    default: return {};
  }
}

struct Column {
  int col;
  QString field;
  FieldKind kind;
};

struct Record {
  int row;
  QString key;     // the old key (tree sheets)
  QString parent;  // the old parent key (child sheets)
};

struct SheetPlan {
  int pos = 0;  // 1-based position in the workbook; 0: no such sheet
  Table table = Table::EVENTS;
  QString name;                // the table's name, for messages
  std::vector<Column> copied;  // columns whose values are written
  std::vector<Record> records;
};

[[noreturn]] void refuse(const QString& reason) { throw LoadError(LoadError::NotExchange, reason); }

// Reads and checks the layout of one sheet; writes nothing.
SheetPlan planSheet(const office::SheetReader& rd, int pos, Table t, const LoadOptions& opt) {
  SheetPlan p;
  p.pos = pos;
  p.table = t;
  p.name = data::tableName(t);
  const data::TableDef& def = data::tableDef(t);
  const Needs needs = needsOf(t);
  auto sheetText = [&] {
    return QStringLiteral("Лист %1 (%2)").arg(QString::number(pos), rd.sheetName(pos));
  };

  // Every check walks the cells the sheet holds, never its used range: one
  // stray cell far out would make that a whole sheet of empty places.
  std::vector<int> headerCols, recordRows;
  rd.forEachCell(pos, [&](int r, int c) {
    if (r == 1) {
      headerCols.push_back(c);
    } else if (recordRows.empty() || recordRows.back() != r) {
      recordRows.push_back(r);
    }
    return true;
  });

  // The header: every name a field of the table, none twice.
  std::vector<int> named;  // header columns, in order
  std::vector<int> columnOfField(size_t(def.fieldCount()), 0);
  for (int c : headerCols) {
    const QString name = rd.text(pos, 1, c);
    const int f = rd.kind(pos, 1, c) == CellKind::Text ? def.indexOf(name) : -1;
    if (f < 0)
      refuse(QStringLiteral("%1: столбец %2 \"%3\" не является полем таблицы %4.")
                 .arg(sheetText(), columnLetters(c), name, p.name));
    if (columnOfField[size_t(f)])
      refuse(QStringLiteral("%1: поле %2 стоит в столбцах %3 и %4.")
                 .arg(sheetText(), def.fieldName(f), columnLetters(columnOfField[size_t(f)]),
                      columnLetters(c)));
    columnOfField[size_t(f)] = c;
    named.push_back(c);
    const FieldKind kind = def.field(f).kind;
    // Autonumbers, keys and links are made anew, the logo comes from the picture.
    if (kind == FieldKind::Autonumber || kind == FieldKind::Key || kind == FieldKind::Picture)
      continue;
    if (t == Table::GIRLS && !opt.results && girlResultFields().contains(def.fieldName(f)))
      continue;
    p.copied.push_back({c, def.fieldName(f), kind});
  }
  // A value under no name: the first one met is named.
  if (!recordRows.empty()) {
    int badRow = 0, badCol = 0;
    rd.forEachCell(pos, [&](int r, int c) {
      if (r == 1 || std::binary_search(named.begin(), named.end(), c)) return true;
      badRow = r;
      badCol = c;
      return false;
    });
    if (badRow)
      refuse(QStringLiteral("%1, строка %2: у столбца %3 нет имени поля.")
                 .arg(sheetText(), QString::number(badRow), columnLetters(badCol)));
  }
  if (named.empty()) return p;  // a sheet without records is wholly empty

  auto columnFor = [&](const char* field) {
    if (!field) return 0;
    const int c = columnOfField[size_t(def.indexOf(field))];
    if (!c) refuse(QStringLiteral("%1: нет столбца %2.").arg(sheetText(), QLatin1String(field)));
    return c;
  };
  const int keyCol = columnFor(needs.key), parentCol = columnFor(needs.parent);
  const QString letters = kindLetters(t);
  QStringList letterList;
  for (QChar l : letters) letterList << QString(l);
  const QString lettersText = letterList.join(QStringLiteral(" или "));

  QHash<QString, int> rowOfKey;
  for (int r : recordRows) {
    Record rec{r, {}, {}};
    if (keyCol) {
      rec.key = rd.text(pos, r, keyCol);
      if (rec.key.isEmpty())
        refuse(QStringLiteral("%1, строка %2: нет ключа %3.")
                   .arg(sheetText(), QString::number(r), QLatin1String(needs.key)));
      if (!letters.contains(rec.key.back()))
        refuse(QStringLiteral("%1, строка %2: ключ \"%3\" не оканчивается буквой %4.")
                   .arg(sheetText(), QString::number(r), rec.key, lettersText));
      if (const auto it = rowOfKey.constFind(rec.key); it != rowOfKey.cend())
        refuse(QStringLiteral("%1: ключ \"%2\" стоит в строках %3 и %4.")
                   .arg(sheetText(), rec.key, QString::number(*it), QString::number(r)));
      rowOfKey.insert(rec.key, r);
    }
    if (parentCol) rec.parent = rd.text(pos, r, parentCol);
    p.records.push_back(std::move(rec));
  }
  return p;
}

struct Plan {
  std::vector<SheetPlan> sheets;  // by table, kAllTables order
  QByteArray logo;
};

}  // namespace

void checkSheetNames(const QStringList& names) {
  constexpr int kObligatory = data::kTableCount - 1;
  if (names.size() < kObligatory)
    refuse(QStringLiteral("В книге листов: %1, а нужно не меньше %2.")
               .arg(names.size())
               .arg(kObligatory));
  for (int i = 0; i < kObligatory; ++i) {
    const QString want = data::tableName(data::kAllTables[size_t(i)]);
    if (names[i] != want)
      refuse(QStringLiteral("Лист %1 называется \"%2\", а должен называться \"%3\".")
                 .arg(QString::number(i + 1), names[i], want));
  }
}

namespace {

Plan check(const office::SheetReader& rd, const LoadOptions& opt) {
  if (!rd.isOpen() || rd.sheetCount() == 0) refuse(QStringLiteral("Книга не прочитана."));
  constexpr int kObligatory = data::kTableCount - 1;
  QStringList names;
  for (int s = 1; s <= rd.sheetCount(); ++s) names << rd.sheetName(s);
  checkSheetNames(names);
  // A formula whose value the file does not keep would load as an empty
  // field: the file was not written by the export, or was changed since.
  for (const office::CellPlace& at : rd.formulasWithoutValue())
    if (at.sheet <= data::kTableCount)
      refuse(QStringLiteral("Лист %1 (%2), строка %3, столбец %4: формула без сохранённого "
                            "значения.")
                 .arg(QString::number(at.sheet), rd.sheetName(at.sheet), QString::number(at.row),
                      columnLetters(at.col)));
  Plan plan;
  for (int i = 0; i < data::kTableCount; ++i) {
    // The ninth sheet is the journal whatever its name; there may be none.
    if (i == kObligatory && rd.sheetCount() == kObligatory) {
      plan.sheets.push_back({0, Table::RESTABLE, data::tableName(Table::RESTABLE), {}, {}});
      continue;
    }
    plan.sheets.push_back(planSheet(rd, i + 1, data::kAllTables[size_t(i)], opt));
  }
  const auto& events = plan.sheets[0].records;
  if (events.empty()) refuse(QStringLiteral("Лист 1 (EVENTS): нет строки соревнования."));
  if (events.size() > 1)
    refuse(QStringLiteral("Лист 1 (EVENTS): строк соревнования %1, а должна быть одна.")
               .arg(events.size()));

  const QByteArray picture = rd.firstPicture(1);
  if (!picture.isEmpty()) {
    const QImage img = event::pictureFromBytes(picture);
    if (img.isNull()) refuse(QStringLiteral("Лист 1 (EVENTS): рисунок логотипа не читается."));
    // Stored logos are PNG; another format is taken into that form.
    plan.logo = picture.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"))
                    ? picture
                    : event::storedLogo(img, std::clamp(std::max(img.width(), img.height()),
                                                        event::kLogoMin, event::kLogoMax));
  }
  return plan;
}

// ---- the load

struct Parent {
  QString key, fullKey;
};

class Loader {
 public:
  Loader(data::Database& db, const office::SheetReader& rd, const Progress& pr)
      : db_(db), rd_(rd), pr_(pr) {}

  // The sheet and row being written, for the message of a database failure.
  const SheetPlan* sheet = nullptr;
  int row = 0;

  // Adds the row's values with `links` (parent or event fields); returns the
  // autonumber.
  qint64 add(const SheetPlan& p, const Record& rec, const data::FieldValues& links) {
    sheet = &p;
    row = rec.row;
    data::FieldValues v;
    v.reserve(p.copied.size() + links.size());
    for (const Column& c : p.copied) {
      auto value = valueFor(c.kind, rd_, p.pos, rec.row, c.col);
      if (!value)
        throw LoadError(kErrConversion, kConversionText, p.name, rec.row, c.col, c.field,
                        rd_.text(p.pos, rec.row, c.col));
      // Nulls too (every field's default), so that every row of a sheet
      // is one statement.
      v.emplace_back(c.field, std::move(*value));
    }
    v.insert(v.end(), links.begin(), links.end());
    return db_.insert(p.table, v);
  }

  // A tree row keyed from its autonumber under `parent`. Autonumbers of one
  // table follow each other within the load, so after the first row the
  // key is made before the row is added and goes in with it; only a number
  // other than the one foreseen costs a second write.
  Parent addNode(const SheetPlan& p, const Record& rec, const Parent* parent) {
    const Table t = p.table;
    const QChar letter = rec.key.back();
    auto keyFor = [&](qint64 id) {
      // No key above the highest number in use can be taken.
      if (id > highestKey(t)) return QString::number(id) + letter;
      return importNodeKey(db_, t, id, letter);
    };
    auto made = [&](const QString& key) {
      Parent out;
      out.key = key;
      out.fullKey = parent ? data::fullKeyOf(parent->fullKey, key) : key;
      return out;
    };
    auto keyFields = [&](const Parent& k) {
      data::FieldValues v{{data::keyField(t), k.key}};
      if (parent) v.emplace_back(data::fullKeyField(t), k.fullKey);
      return v;
    };
    data::FieldValues links;
    if (parent) links.emplace_back(data::parentField(t), parent->key);
    qint64& next = nextId_[size_t(t)];
    Parent out;
    qint64 id;
    if (next > 0) {
      out = made(keyFor(next));
      data::FieldValues all = links;
      for (auto& f : keyFields(out)) all.push_back(std::move(f));
      id = add(p, rec, all);
      if (id != next) {
        out = made(keyFor(id));
        db_.update(t, id, keyFields(out));
      }
    } else {
      id = add(p, rec, links);
      out = made(keyFor(id));
      db_.update(t, id, keyFields(out));
    }
    next = id + 1;
    noteKey(t, out.key);
    return out;
  }

  // Progress of one sheet.
  void begin(int sheetIndex, qint64 units) {
    index_ = sheetIndex;
    units_ = units;
    done_ = 0;
    if (pr_.begin) pr_.begin(sheetIndex, units);
    watch_.Reset();
    watch_.Start();
  }
  void unitDone() {
    watch_.Freeze();
    if (pr_.unit) pr_.unit(index_, ++done_, units_, watch_.GetTime());
    watch_.Reset();
    watch_.Start();
  }
  void end() {
    watch_.Freeze();
    if (pr_.end) pr_.end(index_, units_);
  }

 private:
  // The highest number among the table's keys (read once), raised by the
  // keys this load makes.
  qint64 highestKey(Table t) {
    qint64& h = highest_[size_t(t)];
    if (h < 0) {
      h = 0;
      data::Cursor c = db_.cursor(t, {}, QString(), {data::keyField(t)});
      while (c.next()) h = std::max(h, keyNumber(c.textAt(0)));
    }
    return h;
  }
  void noteKey(Table t, const QString& key) {
    highest_[size_t(t)] = std::max(highestKey(t), keyNumber(key));
  }
  // The number a key begins with; 0 when none.
  static qint64 keyNumber(QStringView key) {
    qint64 n = 0;
    for (QChar c : key) {
      if (!c.isDigit() || c.unicode() > '9') break;
      if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
        return std::numeric_limits<qint64>::max();
      n = n * 10 + (c.unicode() - '0');
    }
    return n;
  }

  data::Database& db_;
  const office::SheetReader& rd_;
  const Progress& pr_;
  std::array<qint64, data::kTableCount> nextId_{};
  std::array<qint64, data::kTableCount> highest_ = [] {
    std::array<qint64, data::kTableCount> a;
    a.fill(-1);
    return a;
  }();
  cTimer watch_;
  int index_ = 0;
  qint64 units_ = 0, done_ = 0;
};

// Old keys of one level to their new keys, in load order.
struct Level {
  std::vector<QString> order;
  QHash<QString, Parent> byOld;
  void add(const QString& old, const Parent& p) {
    order.push_back(old);
    byOld.insert(old, p);
  }
};

// Record positions of a sheet grouped by their old parent key, sheet order kept.
QHash<QString, std::vector<int>> byParent(const SheetPlan& p) {
  QHash<QString, std::vector<int>> out;
  for (int i = 0; i < int(p.records.size()); ++i) out[p.records[size_t(i)].parent].push_back(i);
  return out;
}

}  // namespace

LoadedEvent loadEvent(data::Database& db, const office::SheetReader& reader,
                      const LoadOptions& options, const Progress& progress) {
  const Plan plan = check(reader, options);
  const auto& sheets = plan.sheets;
  auto sheetOf = [&](Table t) -> const SheetPlan& { return sheets[size_t(t)]; };
  Loader load(db, reader, progress);
  LoadedEvent out;
  try {
    data::Transaction tx(db);

    // The event.
    const SheetPlan& events = sheetOf(Table::EVENTS);
    const Record& eventRow = events.records.front();
    load.begin(0, 1);
    const Parent ev = load.addNode(events, eventRow, nullptr);
    if (!plan.logo.isEmpty())
      db.updateWhere(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key),
                     {{fld::EVENT_LOGO, plan.logo}});
    load.unitDone();
    load.end();
    out.key = ev.key;
    if (const auto row = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, ev.key), QString(),
                                  {fld::EVENT_NAME, fld::EVENT_FULLNAME})) {
      out.name = row->text(fld::EVENT_FULLNAME);
      if (out.name.isEmpty()) out.name = row->text(fld::EVENT_NAME);
    }

    // Rows that belong to the event as a whole: days (a level of the tree)
    // and the judges and journal, whose link is the event's key.
    auto loadFlat = [&](Table t, const char* link, Level* level) {
      const SheetPlan& p = sheetOf(t);
      if (p.pos == 0 || (!level && p.records.empty())) return;
      load.begin(int(t), qint64(p.records.size()));
      for (const Record& rec : p.records) {
        if (level)
          level->add(rec.key, load.addNode(p, rec, &ev));
        else
          load.add(p, rec, {{QString::fromLatin1(link), ev.key}});
        load.unitDone();
      }
      load.end();
    };
    // Rows under the parents of the level above, parent after parent: tree
    // rows keyed under them, or marks and members linked by `link`.
    auto loadUnder = [&](Table t, const Level& parents, Level* level, const char* link) {
      const SheetPlan& p = sheetOf(t);
      if (!level && p.records.empty()) return;
      const auto rows = byParent(p);
      std::vector<bool> loaded(p.records.size(), false);
      load.begin(int(t), qint64(parents.order.size()));
      for (const QString& old : parents.order) {
        const Parent& parent = *parents.byOld.constFind(old);
        if (const auto it = rows.constFind(old); it != rows.cend()) {
          for (int i : *it) {
            loaded[size_t(i)] = true;
            const Record& rec = p.records[size_t(i)];
            if (level)
              level->add(rec.key, load.addNode(p, rec, &parent));
            else
              load.add(p, rec, {{QString::fromLatin1(link), parent.key}});
          }
        }
        load.unitDone();
      }
      load.end();
      // Rows whose parent never came are counted, so that the load is not
      // taken for complete.
      LeftOut left{p.name, 0, {}};
      for (size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i]) continue;
        if (++left.count <= kLeftOutRowsShown) left.firstRows.push_back(p.records[i].row);
      }
      if (left.count > 0) out.leftOut.push_back(std::move(left));
    };

    Level days, groups, flows, entries;
    loadFlat(Table::DATES, nullptr, &days);
    loadFlat(Table::JUDGES, fld::JUDGE_EVENT, nullptr);
    loadUnder(Table::FLOWS, days, &groups, nullptr);
    loadUnder(Table::SUBFLOWS, groups, &flows, nullptr);
    loadUnder(Table::GIRLS, flows, &entries, nullptr);
    if (options.results) loadUnder(Table::RES, entries, nullptr, fld::RES_PARENT);
    loadUnder(Table::TEAMS, entries, nullptr, fld::TEAM_PARENT);
    loadFlat(Table::RESTABLE, fld::RESTABLE_EVENT_KEY, nullptr);
    tx.commit();
  } catch (const data::DbError& e) {
    throw LoadError(e.code(), e.message(), load.sheet ? load.sheet->name : QString(), load.row, 0,
                    QString(), QString());
  }
  return out;
}

}  // namespace exchange
