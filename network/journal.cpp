#include "network/journal.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/text.h"

#include <QSet>
#include <algorithm>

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
Moment momentOf(const QVariant& v) {
  const QString t = v.toString();
  if (t.size() < 19 || t[4] != QLatin1Char('-') || t[10] != QLatin1Char(' ')) {
    const QDateTime d = v.toDateTime();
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
  if (t.size() >= 23) ms = s.sliced(20, 3).toInt();
  const QTime time(s.sliced(11, 2).toInt(), s.sliced(14, 2).toInt(), s.sliced(17, 2).toInt(), ms);
  m.serial = serialDay(QDateTime(date, time));
  return m;
}

}  // namespace

const std::array<const char*, kFilters> kFilterFields = {
    fld::RESTABLE_DATE, fld::RESTABLE_JUDGE, fld::RESTABLE_MEMBER_NAME, fld::RESTABLE_GROUP,
    fld::RESTABLE_JUDGENAME};
const std::array<const char*, kFilters> kFilterCaptions = {"Дата", "Рабочее место Судьи",
                                                           "Спортсмен", "Группа", "Имя судьи"};

int writeJournal(data::Database& db, const JournalContext& c, const std::vector<JournalMark>& marks,
                 const QDateTime& now) {
  int added = 0;
  for (const JournalMark& m : marks) {
    const Where same =
        Where::eq(fld::RESTABLE_EVENT_KEY, c.eventKey) &&
        Where::eq(fld::RESTABLE_MEMBER, c.member) && Where::eq(fld::RESTABLE_JUDGE, m.judge) &&
        Where::eq(fld::RESTABLE_JUDGENAME, m.judgeName) && Where::eq(fld::RESTABLE_BALL, m.mark);
    if (db.count(Table::RESTABLE, same) > 0) continue;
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

QStringList filterValues(data::Database& db, int filter) {
  return allFilterValues(db)[size_t(std::clamp(filter, 0, kFilters - 1))];
}

std::array<QStringList, kFilters> allFilterValues(data::Database& db) {
  // One pass over the table, the values sorted here: a DISTINCT under the
  // letter-case collation costs far more on a large journal.
  std::array<QSet<QString>, kFilters> seen;
  auto c = db.cursor(
      Table::RESTABLE, Where(), QString(),
      {kFilterFields[0], kFilterFields[1], kFilterFields[2], kFilterFields[3], kFilterFields[4]});
  while (c.next())
    for (int i = 0; i < kFilters; ++i) {
      QString v = c.text(kFilterFields[size_t(i)]);
      if (i == 3) v = v.mid(8);
      // An empty value would offer nothing to choose.
      if (!v.isEmpty()) seen[size_t(i)].insert(v);
    }
  std::array<QStringList, kFilters> out;
  for (int i = 0; i < kFilters; ++i) {
    QStringList values(seen[size_t(i)].begin(), seen[size_t(i)].end());
    std::sort(values.begin(), values.end(), data::textLess);
    out[size_t(i)] = QStringList{u("Все")} + values;
  }
  return out;
}

std::vector<JournalRow> journalRows(data::Database& db, const QString& eventKey,
                                    const FilterChoice& f) {
  Where w = Where::eq(fld::RESTABLE_EVENT_KEY, eventKey);
  for (int i = 0; i < kFilters; ++i) {
    if (f[size_t(i)].isEmpty()) continue;
    // Containment as text: no character of the choice is a pattern.
    const QString field = QString::fromLatin1(kFilterFields[size_t(i)]);
    w = w &&
        Where(QStringLiteral("instr(textfold(") + field + QStringLiteral("), textfold(?)) > 0"),
              {f[size_t(i)]});
  }
  std::vector<JournalRow> rows;
  auto c =
      db.cursor(Table::RESTABLE, w, QStringLiteral("RESTABLE_DATETIME, ID"),
                {fld::RESTABLE_DATE, fld::RESTABLE_JUDGE, fld::RESTABLE_MEMBER, fld::RESTABLE_BALL,
                 fld::RESTABLE_JUDGENAME, fld::RESTABLE_GROUP, fld::RESTABLE_DATETIME});
  while (c.next()) {
    JournalRow r;
    r.id = c.id();
    r.date = c.text(fld::RESTABLE_DATE);
    r.judge = c.text(fld::RESTABLE_JUDGE);
    r.member = c.text(fld::RESTABLE_MEMBER);
    r.mark = c.text(fld::RESTABLE_BALL);
    r.judgeName = c.text(fld::RESTABLE_JUDGENAME);
    r.group = c.text(fld::RESTABLE_GROUP).mid(8);
    Moment m = momentOf(c.value(fld::RESTABLE_DATETIME));
    r.written = std::move(m.shown);
    r.sortKey = std::move(m.serial);
    rows.push_back(std::move(r));
  }
  return rows;
}

QString describeFilters(const FilterChoice& f) {
  QStringList parts;
  for (int i = 0; i < kFilters; ++i)
    if (!f[size_t(i)].isEmpty())
      parts << u(kFilterCaptions[size_t(i)]) + QStringLiteral(" = ") + f[size_t(i)];
  return u("Запрос: ") + (parts.isEmpty() ? u("Все") : parts.join(u(" И ")));
}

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
  const QDate base(1899, 12, 30);
  const double days =
      double(base.daysTo(t.date())) + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
  return QString::number(days, 'f', 8);
}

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
