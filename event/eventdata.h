#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

// What the event card writes: the EVENTS row, and for a new event its days.
namespace event {

inline constexpr int kFullNameMax = 90;

// dd.mm.yyyy -> yyyy.mm.dd, by character positions.
QString sortableDate(const QString& ddmmyyyy);
// Start date, "-" end date when it differs, ", " name; cut to 90 characters
// and "..." when longer.
QString eventFullName(const QString& name, const QString& start, const QString& end);
// Day d (from 1) of an event whose last day index is lastIndex (days - 1):
// "n-й день: <date>. Время: 09:00-09:00", numbers 1..9 with a leading "0"
// when the event has 11 days or more.
QString newDayName(int n, int lastIndex, const QString& date);
// The card's day count: end - start + 1, or end - start - 1 when the end
// lies before the start.
qint64 dayCount(const QDate& start, const QDate& end);

// The data fields of the event card.
struct EventCard {
  QString name, city, place, organizer, contacts;
  QDate start, end;
  int logoPrint = 0;
  int logoDim = 96;
  bool skipPos = false;
  bool checkEad = false;
  bool judgeSum = false;  // EVENT_JUDGE "1"
  // Set when the logo changed: PNG bytes, or empty for no logo (Null).
  std::optional<QByteArray> logo;
};

enum class EventCheck { Ok, NoName, EndBeforeStart, NoCity, NoPlace };
// The card's checks, first failing one first. A name of blanks passes.
EventCheck checkEvent(const EventCard& c);
QString checkMessage(EventCheck c);

struct NewDay {
  QString key;
  QString name;
};
struct CreatedEvent {
  QString key;
  QString fullName;
  std::vector<NewDay> days;
};
// Writes a new event with its EVENTS row, key, full name and one DATES row
// per day, all or nothing. Throws data::DbError. The name is stored as given
// (the card normalises its quotes first).
CreatedEvent createEvent(data::Database& db, const EventCard& c);
// Rewrites the card's fields of an existing event (not its dates or days)
// and its full name; the logo only when `c.logo` is set. Returns the full
// name. Throws data::DbError, also when the row is missing.
QString updateEvent(data::Database& db, const QString& eventKey, const EventCard& c);

}  // namespace event
