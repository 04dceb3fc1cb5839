/*
 * Writes the marks of a performance as rows of RESTABLE and reads them back for one event,
 * narrowed by up to five text filters. JournalSession remembers what was already journaled for
 * each judge, so a repeated transfer can write just the differences: fresh() picks them,
 * writeJournal() stores them, add() records them. Readers share one condition and one row loader,
 * so a list can be loaded whole or as ids first and rows later. The rest turns stored moments,
 * filters and counts into text for display and sorting.
 */
#include "network/journal.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/text.h"

#include <QSet>
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using data::Table;
using data::Where;

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The stored moment "yyyy-MM-dd HH:mm:ss.zzz" as the list shows it and its
// serial day; cut by position, since parsing 100,000 of them costs more
// than the query.
struct Moment {
  QString shown, serial;
};
// Text that is too short or lacks the '-' and ' ' at their places goes through Qt's slower
// conversion. Otherwise "2024-01-01 12:00:00.000" is shown as "01.01.2024 12:00:00" with serial
// "45292.50000000". A date that does not exist still gets its shown text, but an empty serial.
Moment momentOf(const QString& t) {
  if (t.size() < 19 || t[4] != QLatin1Char('-') || t[10] != QLatin1Char(' ')) {
    const QDateTime d = QVariant(t).toDateTime();
    return {d.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), serialDay(d)};
  }
  const QStringView s(t);
  Moment m;
  m.shown.reserve(19);
  m.shown.append(s.sliced(8, 2)).append(QLatin1Char('.')).append(s.sliced(5, 2));
  m.shown.append(QLatin1Char('.')).append(s.sliced(0, 4)).append(QLatin1Char(' '));
  m.shown.append(s.sliced(11, 8));
  const QDate date(s.sliced(0, 4).toInt(), s.sliced(5, 2).toInt(), s.sliced(8, 2).toInt());
  int ms = 0;
  // Milliseconds need all 23 characters; a shorter moment counts as a whole second.
  if (t.size() >= 23) ms = s.sliced(20, 3).toInt();
  const QTime time(s.sliced(11, 2).toInt(), s.sliced(14, 2).toInt(), s.sliced(17, 2).toInt(), ms);
  m.serial = serialDay(date, time);
  return m;
}

}  // namespace

// The position in this array is the filter's number everywhere: in the captions, in FilterChoice
// and in the value lists. Position 3, the group, gets special treatment in allFilterValues, so
// reordering has to change that too.
const std::array<const char*, kFilters> kFilterFields = {
    fld::RESTABLE_DATE, fld::RESTABLE_JUDGE, fld::RESTABLE_MEMBER_NAME, fld::RESTABLE_GROUP,
    fld::RESTABLE_JUDGENAME};
const std::array<const char*, kFilters> kFilterCaptions = {"Дата", "Рабочее место Судьи",
                                                           "Спортсмен", "Группа", "Имя судьи"};

// All rows of one call carry the same moment, so only their ID tells their order. No transaction
// is opened here; a caller that wants the marks stored as one change has to provide it.
int writeJournal(data::Database& db, const JournalContext& c, const std::vector<JournalMark>& marks,
                 const QDateTime& now) {
  int added = 0;
  for (const JournalMark& m : marks) {
    db.insert(Table::RESTABLE,
              {{fld::RESTABLE_DATE, now.date().toString(QStringLiteral("dd.MM.yyyy"))},
               {fld::RESTABLE_JUDGE, m.judge},
               {fld::RESTABLE_MEMBER, c.member},
               {fld::RESTABLE_MEMBER_NAME, c.memberName},
               {fld::RESTABLE_BALL, m.mark},
               {fld::RESTABLE_DATETIME, now},
               {fld::RESTABLE_JUDGENAME, m.judgeName},
               {fld::RESTABLE_GROUP, c.group.trimmed()},
               {fld::RESTABLE_EVENT_KEY, c.eventKey},
               {fld::RESTABLE_EVENT, c.eventName}});
    ++added;
  }
  return added;
}

// A mark is fresh when its judge has no entry yet, or when the mark or the judge's name differs
// from the entry. After 5.4 is recorded for a judge, 5.4 again is dropped and 5.5 passes. Nothing
// is recorded here: that is left to add().
std::vector<JournalMark> JournalSession::fresh(const std::vector<JournalMark>& marks) const {
  std::vector<JournalMark> out;
  for (const JournalMark& m : marks) {
    const auto done = std::find_if(last_.begin(), last_.end(),
                                   [&](const JournalMark& l) { return l.judge == m.judge; });
    if (done == last_.end() || done->mark != m.mark || done->judgeName != m.judgeName)
      out.push_back(m);
  }
  return out;
}

// Keeps one entry per judge, the latest. Call it only once the marks are stored, since fresh()
// would otherwise hold back marks that never reached the journal.
void JournalSession::add(const std::vector<JournalMark>& marks) {
  for (const JournalMark& m : marks) {
    const auto done = std::find_if(last_.begin(), last_.end(),
                                   [&](const JournalMark& l) { return l.judge == m.judge; });
    if (done == last_.end())
      last_.push_back(m);
    else
      *done = m;
  }
}

// A number out of range is pulled to the nearest filter, -1 to 0 and 9 to 4. Each call reads the
// whole table, so take allFilterValues when several lists are needed.
QStringList filterValues(data::Database& db, int filter) {
  return allFilterValues(db)[size_t(std::clamp(filter, 0, kFilters - 1))];
}

std::array<QStringList, kFilters> allFilterValues(data::Database& db) {
  // One pass over the table, the values sorted here: a DISTINCT under the
  // letter-case collation costs far more on a large journal.
  // Repeats are told apart by their stored bytes, so only a new value
  // becomes a string.
  struct Hash {
    using is_transparent = void;
    // Together with std::equal_to<> this lets find() take a string_view, so a repeated value costs
    // no std::string.
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  std::array<std::unordered_set<std::string, Hash, std::equal_to<>>, kFilters> raw;
  // A second check on the finished text: different stored bytes can end as one value, as with
  // groups that differ only in their first 8 characters.
  std::array<QSet<QString>, kFilters> seen;
  auto c = db.cursor(
      Table::RESTABLE, Where(), QString(),
      {kFilterFields[0], kFilterFields[1], kFilterFields[2], kFilterFields[3], kFilterFields[4]});
  std::array<int, kFilters> col{};
  for (int i = 0; i < kFilters; ++i) col[size_t(i)] = c.column(kFilterFields[size_t(i)]);
  auto take = [&](int i, QString v) {
    // The list offers the group without its first 8 characters, as readRows shows it. A group of 8
    // characters or fewer becomes empty and is left out.
    if (i == 3) v.remove(0, 8);
    // An empty value would offer nothing to choose.
    if (!v.isEmpty()) seen[size_t(i)].insert(std::move(v));
  };
  while (c.next())
    for (int i = 0; i < kFilters; ++i) {
      const QByteArrayView b = c.bytesAt(col[size_t(i)]);
      if (b.isEmpty()) {
        take(i, c.textAt(col[size_t(i)]));  // Null, or a number another tool stored
        continue;
      }
      const std::string_view v(b.data(), size_t(b.size()));
      auto& known = raw[size_t(i)];
      if (known.find(v) != known.end()) continue;
      known.emplace(v);
      take(i, data::decodeText(b));
    }
  std::array<QStringList, kFilters> out;
  for (int i = 0; i < kFilters; ++i) {
    QStringList values(seen[size_t(i)].begin(), seen[size_t(i)].end());
    std::sort(values.begin(), values.end(), data::textLess);
    // The entry for no filter is put in after sorting, so it stays first and is there even when
    // the table is empty.
    out[size_t(i)] = QStringList{u("Все")} + values;
  }
  return out;
}

namespace {

// Filters are joined by AND, and an empty choice restricts nothing. The list entry "Все" has no
// special meaning here and would be searched for as text, so it must arrive as an empty string.
Where journalWhere(const QString& eventKey, const FilterChoice& f) {
  Where w = Where::eq(fld::RESTABLE_EVENT_KEY, eventKey);
  for (int i = 0; i < kFilters; ++i) {
    if (f[size_t(i)].isEmpty()) continue;
    // Containment as text: no character of the choice is a pattern.
    const QString field = QString::fromLatin1(kFilterFields[size_t(i)]);
    // Containment also lets a group chosen without its first 8 characters find the full stored
    // value. The field name comes from the fixed array, while the choice is passed as a bound
    // value.
    w = w &&
        Where(QStringLiteral("instr(textfold(") + field + QStringLiteral("), textfold(?)) > 0"),
              {f[size_t(i)]});
  }
  return w;
}

// ID settles the order of rows with equal moments, which every writeJournal call with several
// marks produces.
const QString kOldestFirst = QStringLiteral("RESTABLE_DATETIME, ID");

// An empty order leaves the sequence of rows open; journalRowsOf can use that because it places
// rows by id.
std::vector<JournalRow> readRows(data::Database& db, const Where& w, const QString& order) {
  std::vector<JournalRow> rows;
  auto c =
      db.cursor(Table::RESTABLE, w, order,
                {fld::RESTABLE_DATE, fld::RESTABLE_JUDGE, fld::RESTABLE_MEMBER, fld::RESTABLE_BALL,
                 fld::RESTABLE_JUDGENAME, fld::RESTABLE_GROUP, fld::RESTABLE_DATETIME});
  const int date = c.column(fld::RESTABLE_DATE), judge = c.column(fld::RESTABLE_JUDGE),
            member = c.column(fld::RESTABLE_MEMBER), mark = c.column(fld::RESTABLE_BALL),
            judgeName = c.column(fld::RESTABLE_JUDGENAME), group = c.column(fld::RESTABLE_GROUP),
            at = c.column(fld::RESTABLE_DATETIME);
  while (c.next()) {
    JournalRow r;
    r.id = c.id();
    r.date = c.textAt(date);
    r.judge = c.textAt(judge);
    r.member = c.textAt(member);
    r.mark = c.textAt(mark);
    r.judgeName = c.textAt(judgeName);
    r.group = c.textAt(group);
    r.group.remove(0, 8);
    r.at = c.textAt(at);
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

std::vector<JournalRow> journalRows(data::Database& db, const QString& eventKey,
                                    const FilterChoice& f) {
  return readRows(db, journalWhere(eventKey, f), kOldestFirst);
}

// Uses the condition and order of journalRows, so while the table is unchanged, position i here is
// row i there. The rows themselves can then be fetched in portions through journalRowsOf.
std::vector<qint64> journalIds(data::Database& db, const QString& eventKey, const FilterChoice& f) {
  std::vector<qint64> ids;
  auto c =
      db.cursor(Table::RESTABLE, journalWhere(eventKey, f), kOldestFirst, {fld::RESTABLE_DATETIME});
  while (c.next()) ids.push_back(c.id());
  return ids;
}

// The result matches ids position by position: an id given twice fills both places, and an id no
// longer in the table leaves a default row.
std::vector<JournalRow> journalRowsOf(data::Database& db, const std::vector<qint64>& ids) {
  std::vector<JournalRow> out(ids.size());
  std::unordered_map<qint64, std::vector<size_t>> where;
  for (size_t i = 0; i < ids.size(); ++i) where[ids[i]].push_back(i);
  // Bounds the placeholders in one statement; 1200 ids are read as 500, 500 and 200.
  constexpr size_t kBlock = 500;
  for (size_t from = 0; from < ids.size(); from += kBlock) {
    const size_t n = std::min(kBlock, ids.size() - from);
    QString sql = QStringLiteral("ID IN (");
    QVariantList values;
    values.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
      sql += i ? QStringLiteral(",?") : QStringLiteral("?");
      values << ids[from + i];
    }
    sql += QLatin1Char(')');
    for (JournalRow& r : readRows(db, Where(sql, values), QString())) {
      auto it = where.find(r.id);
      if (it == where.end()) continue;
      for (size_t k : it->second) out[k] = r;
    }
  }
  return out;
}

// Both texts are worked out from the stored moment at each call, so a sort over many rows repeats
// that work for every comparison that asks for the key.
QString JournalRow::written() const { return momentOf(at).shown; }
QString JournalRow::sortKey() const { return momentOf(at).serial; }

// Names only the filters that are set, for example "Запрос: Дата = 01.01.2024 И Группа = A"; with
// none set it ends in "Все".
QString describeFilters(const FilterChoice& f) {
  QStringList parts;
  for (int i = 0; i < kFilters; ++i)
    if (!f[size_t(i)].isEmpty())
      parts << u(kFilterCaptions[size_t(i)]) + QStringLiteral(" = ") + f[size_t(i)];
  return u("Запрос: ") + (parts.isEmpty() ? u("Все") : parts.join(u(" И ")));
}

// The mark and the member are named only when a single row is to go; for other counts both
// arguments are ignored.
QString deleteQuestion(int n, const QString& mark, const QString& member) {
  if (n == 1) return u("Удалить оценку ") + mark + u(" по ") + member + QLatin1Char('?');
  QString ending = u(" записей?");
  if (n >= 2 && n <= 4)
    ending = u(" записи?");
  else if (n > 20 && n % 10 == 1)
    ending = u(" запись?");
  return u("Удалить ") + QString::number(n) + ending;
}

QString serialDay(const QDateTime& t) {
  if (!t.isValid()) return QString();
  return serialDay(t.date(), t.time());
}

QString serialDay(QDate d, QTime t) {
  if (!d.isValid()) return QString();
  // Plain day arithmetic: a local date-time would look the time zone up
  // for every row.
  static const qint64 base = QDate(1899, 12, 30).toJulianDay();
  const double days = double(d.toJulianDay() - base) +
                      (t.isValid() ? double(t.msecsSinceStartOfDay()) / 86400000.0 : 0.0);
  return QString::number(days, 'f', 8);
}

// Only the last character of the key decides, and case matters. A key ending in 'R' gives 0 and
// one ending in 'K' gives 3; -1 marks an empty key or another ending, so check for it before using
// the result as a count.
int levelsToEvent(const QString& nodeKey) {
  if (nodeKey.isEmpty()) return -1;
  switch (nodeKey.back().toLatin1()) {
    case 'R': return 0;
    case 'D':
    case 'V': return 1;
    case 'F':
    case 'B': return 2;
    case 'S':
    case 'K': return 3;
    default: return -1;
  }
}

}  // namespace network
