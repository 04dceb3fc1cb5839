#include "network/journal.h"

#include "data/database.h"
#include "data/fields.h"

using data::Table;
using data::Where;

namespace network {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

QDateTime readDateTime(const QVariant& v) {
  QDateTime t = v.toDateTime();
  if (!t.isValid())
    t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  return t;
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
  QStringList out{u("Все")};
  if (filter < 0 || filter >= kFilters) return out;
  for (const QVariant& v : db.distinct(Table::RESTABLE, kFilterFields[size_t(filter)])) {
    QString s = v.toString();
    if (filter == 3) s = s.mid(8);
    // An empty value would offer nothing to choose.
    if (!s.isEmpty() && !out.contains(s)) out << s;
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
  auto c = db.cursor(Table::RESTABLE, w, QStringLiteral("RESTABLE_DATETIME, ID"));
  while (c.next()) {
    JournalRow r;
    r.id = c.id();
    r.date = c.text(fld::RESTABLE_DATE);
    r.judge = c.text(fld::RESTABLE_JUDGE);
    r.member = c.text(fld::RESTABLE_MEMBER);
    r.mark = c.text(fld::RESTABLE_BALL);
    r.judgeName = c.text(fld::RESTABLE_JUDGENAME);
    r.group = c.text(fld::RESTABLE_GROUP).mid(8);
    const QDateTime t = readDateTime(c.value(fld::RESTABLE_DATETIME));
    r.written = t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    r.sortKey = serialDay(t);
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
