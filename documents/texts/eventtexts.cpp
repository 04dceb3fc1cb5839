/*
 * Finds the event above a tree node and turns its row into printable texts. eventKeyOf yields a
 * key or an empty string, and eventRow turns an empty or unknown key into an exception, so a
 * failed climb surfaces there.
 */
#include "documents/texts/eventtexts.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/texts/lngdate.h"

namespace documents {

QString eventKeyOf(data::Database& db, const QString& nodeKey) {
  if (nodeKey.isEmpty()) return QString();
  int up = 0;
  switch (data::kindOf(nodeKey).unicode()) {
    case u'S':
    case u'K': up = 3; break;
    case u'F':
    case u'B': up = 2; break;
    case u'D':
    case u'V': up = 1; break;
    case u'R': up = 0; break;
    default: return QString();
  }
  QString key = nodeKey;
  // Each pass replaces the key with its parent's: an F key needs two lookups to reach its event.
  // An R key makes none, so its row isn't checked here.
  for (; up > 0; --up) {
    const auto t = data::tableOfKind(data::kindOf(key));
    if (!t) return QString();
    const auto row = db.first(*t, data::keyIs(*t, key));
    if (!row) return QString();
    key = row->text(data::parentField(*t));
  }
  // Guards against a parent chain that ends on some other kind of node.
  return data::kindOf(key) == u'R' ? key : QString();
}

QString dateRange(const QString& start, const QString& end) {
  return start == end ? start : start + QStringLiteral(" - ") + end;
}

QString dateSuffix(const QString& start, const QString& end) {
  return start == end ? start : start + u'-' + end;
}

EventTexts eventTexts(const data::Row& ev, bool lngDates, int language) {
  EventTexts t;
  t.name = ev.text(fld::EVENT_NAME);
  t.logo = ev.integer(fld::EVENT_LOGO_PRINT) == 1;
  const QString start = ev.text(fld::EVENT_START);
  const QString end = ev.text(fld::EVENT_END);
  t.start = lngDates ? lngDate(start, language) : start;
  t.end = lngDates ? lngDate(end, language) : end;
  t.range = dateRange(t.start, t.end);
  // Built from the stored dates even when the printed ones are long, so the file name doesn't
  // depend on the language.
  t.suffix = dateSuffix(start, end);
  if (t.logo) t.picture = ev.bytes(fld::EVENT_LOGO);
  return t;
}

data::Row eventRow(data::Database& db, const QString& eventKey) {
  std::optional<data::Row> row;
  if (!eventKey.isEmpty())
    row = db.first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, eventKey));
  if (!row) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  return *row;
}

}  // namespace documents
