/*
 * Checks the data of an event card and writes it to the database. A new event becomes one EVENTS
 * row and a DATES row for each day in a single transaction; an existing one has its card fields
 * and full name rewritten while its dates stay. Both paths share the same field list and build the
 * caption in the same way, from dates turned round to year first. createEvent and updateEvent do
 * not run the checks themselves, so the caller calls checkEvent first.
 */
#include "event/eventdata.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"

namespace event {

using data::Table;

QString sortableDate(const QString& d) {
  // A text shorter than ten characters comes back unchanged, which keeps the position arithmetic
  // below in range. "05.03.2021" gives "2021" + "03" + "05", that is "2021.03.05".
  if (d.size() < 10) return d;
  return d.right(4) + QLatin1Char('.') + d.mid(3, 2) + QLatin1Char('.') + d.left(2);
}

QString eventFullName(const QString& name, const QString& start, const QString& end) {
  QString full = sortableDate(start);
  // The dates are compared as given, before being turned round. An event from 05.03.2021 to
  // 07.03.2021 begins "2021.03.05-2021.03.07, ", a one-day event just "2021.03.05, ".
  if (end != start) full += QLatin1Char('-') + sortableDate(end);
  full += QStringLiteral(", ") + name;
  // The dots come on top of the limit, so a shortened name is 93 characters long.
  if (full.size() > kFullNameMax) full = full.left(kFullNameMax) + QStringLiteral("...");
  return full;
}

QString newDayName(int n, int lastIndex, const QString& date) {
  QString num = QString::number(n);
  if (lastIndex > 9 && n < 10) num.prepend(QLatin1Char('0'));
  return num + QStringLiteral("-й день: ") + date + QStringLiteral(". Время: 09:00-09:00");
}

qint64 dayCount(const QDate& start, const QDate& end) {
  const qint64 d = start.daysTo(end);
  // Zero does not occur: the 5th to the 7th gives 2 + 1 = 3, the same day gives 1, and an end one
  // day before the start gives -1 - 1 = -2.
  return d >= 0 ? d + 1 : d - 1;
}

EventCheck checkEvent(const EventCard& c) {
  if (c.name.isEmpty()) return EventCheck::NoName;
  if (c.end < c.start) return EventCheck::EndBeforeStart;
  if (c.city.isEmpty()) return EventCheck::NoCity;
  if (c.place.isEmpty()) return EventCheck::NoPlace;
  return EventCheck::Ok;
}

QString checkMessage(EventCheck c) {
  switch (c) {
    case EventCheck::NoName:
      return QStringLiteral("Не заполнено название Соревнования в Общей информации!!");
    case EventCheck::EndBeforeStart:
      return QStringLiteral("Дата начала не может быть меньше даты окончания!");
    case EventCheck::NoCity:
      return QStringLiteral("Не заполнено название города в Общей информации!");
    case EventCheck::NoPlace: return QStringLiteral("Не заполнено место/адрес в Общей информации!");
    case EventCheck::Ok: break;
  }
  return QString();
}

namespace {

// The columns that creating and updating have in common. Dates, parent, full name and logo are
// left to the callers, because the two treat them differently.
data::FieldValues commonFields(const EventCard& c) {
  return {{fld::EVENT_NAME, c.name},
          {fld::EVENT_PLACE, c.place},
          {fld::EVENT_CITY, c.city},
          {fld::EVENT_ORGANIZER, c.organizer},
          {fld::EVENT_SEC, c.contacts},
          {fld::EVENT_LOGO_PRINT, c.logoPrint},
          {fld::EVENT_LOGO_DIM, c.logoDim},
          {fld::EVENT_SKIP_POS, c.skipPos},
          {fld::EVENT_CHECK_EAD, c.checkEad},
          {fld::EVENT_JUDGE, c.judgeSum ? QStringLiteral("1") : QStringLiteral("0")}};
}

// An empty logo turns into an invalid QVariant, which stands for Null, so an update can remove a
// stored picture.
QVariant logoValue(const QByteArray& png) { return png.isEmpty() ? QVariant() : QVariant(png); }

}  // namespace

CreatedEvent createEvent(data::Database& db, const EventCard& c) {
  const QString start = data::dateText(c.start);
  const QString end = data::dateText(c.end);
  CreatedEvent out;
  out.fullName = eventFullName(c.name, start, end);
  data::FieldValues v = commonFields(c);
  v.emplace_back(fld::EVENT_START, start);
  v.emplace_back(fld::EVENT_END, end);
  v.emplace_back(fld::EVENT_PARENT, QStringLiteral("0"));
  v.emplace_back(fld::EVENT_FULLNAME, out.fullName);
  // A new row has no old picture to remove, so the column is simply left out when there is no
  // logo.
  if (c.logo && !c.logo->isEmpty()) v.emplace_back(fld::EVENT_LOGO, *c.logo);

  data::Transaction tx(db);
  // The event row must come first: its key and full key are what the day rows below hang on.
  const data::NewRow ev = data::addTreeRow(db, Table::EVENTS, QLatin1Char('R'), QString(), v);
  out.key = ev.key;
  const qint64 last = c.start.daysTo(c.end);
  // For the 5th to the 7th `last` is 2, and d runs 0, 1, 2 for the days numbered 1 to 3. With an
  // end before the start the loop does not run and the event would get no days, hence the need for
  // checkEvent beforehand.
  for (qint64 d = 0; d <= last; ++d) {
    const QString date = data::dateText(c.start.addDays(d));
    const QString name = newDayName(int(d + 1), int(last), date);
    const data::NewRow day = data::addTreeRow(db, Table::DATES, QLatin1Char('D'), ev.fullKey,
                                              {{fld::DATE_VALUE, date},
                                               {fld::DATE_PARENT, ev.key},
                                               {fld::DATE_NAME, name},
                                               {fld::DATE_HOUR_FROM, QStringLiteral("09")},
                                               {fld::DATE_MIN_FROM, QStringLiteral("00")},
                                               {fld::DATE_HOUR_TO, QStringLiteral("09")},
                                               {fld::DATE_MIN_TO, QStringLiteral("00")},
                                               {fld::DATE_N, int(d + 1)}});
    out.days.push_back({day.key, name});
  }
  // Reached only when every day was inserted; an exception on the way skips the commit.
  tx.commit();
  return out;
}

QString updateEvent(data::Database& db, const QString& eventKey, const EventCard& c) {
  const auto row = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey), QString(),
                            {fld::EVENT_START, fld::EVENT_END});
  if (!row)
    throw data::DbError(data::kErrNotFound, QStringLiteral("Соревнование не найдено: ") + eventKey);
  // The stored dates name the event: the card cannot change them here, and
  // the caption must agree with the days in the tree.
  QString start = row->text(fld::EVENT_START);
  QString end = row->text(fld::EVENT_END);
  // An empty stored date is filled from the card for the caption only; it is not written to the
  // row.
  if (start.isEmpty()) start = data::dateText(c.start);
  if (end.isEmpty()) end = data::dateText(c.end);
  const QString full = eventFullName(c.name, start, end);
  data::FieldValues v = commonFields(c);
  v.emplace_back(fld::EVENT_FULLNAME, full);
  // An unset logo leaves the column out of the update, so the stored picture stays as it is.
  if (c.logo) v.emplace_back(fld::EVENT_LOGO, logoValue(*c.logo));
  db.update(Table::EVENTS, row->id(), v);
  return full;
}

}  // namespace event
