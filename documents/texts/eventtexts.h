#pragma once

#include <QByteArray>
#include <QString>

namespace data {
class Database;
class Row;
}  // namespace data

// The event a document is about, found from any node of its tree, and its
// texts as the documents print them.
namespace documents {

// The event above a tree node, by the node's kind letter: a flow or a
// group-level schedule item (S, K) three levels up, a group or a day-level
// schedule item (F, B) two, a day or a results day (D, V) one, an event
// (R) itself. Empty for any other key, or when a row on the way is
// missing.
QString eventKeyOf(data::Database& db, const QString& nodeKey);

struct EventTexts {
  // From the event row; a Null field gives the empty text.
  QString name;
  QString start, end;  // the date texts
  QString range;       // "start", or "start - end" when they differ
  // Filled by the writers that print them.
  QString place;  // the city, or the city and the place
  QString organizer, contacts;
  QString suffix;      // for the file name: the stored dates
  bool logo = false;   // EVENT_LOGO_PRINT is 1
  QByteArray picture;  // EVENT_LOGO as stored
};

// "a", or "a - b" when the two differ.
QString dateRange(const QString& start, const QString& end);
// The stored dates for a file name: "a", or "a-b" when they differ.
QString dateSuffix(const QString& start, const QString& end);

// The texts of an EVENTS row: dates through lngDate in `language`, or as
// stored. Throws WriterError 9 for a date lngDate cannot split.
EventTexts eventTexts(const data::Row& event, bool lngDates, int language);

// The EVENTS row of `eventKey`; throws data::DbError 3021 when there is
// none (an empty key included).
data::Row eventRow(data::Database& db, const QString& eventKey);

}  // namespace documents
