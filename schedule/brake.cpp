/*
 * Supplies the caption and picture number of each schedule item type and adjusts stored times
 * around an item being placed. For an item of the day, CheckTiming tests the day's end, then
 * either moves the day's start back or shifts a row that begins at the same minute. For an item
 * inside a group it only tests, and makeRoomInGroup does the shifting among the group's rows.
 */
#include "schedule/brake.h"

#include "data/fields.h"
#include "data/records.h"
#include "schedule/timing.h"

namespace schedule {

using data::Table;
using data::Where;

// Types count from 1, and a number outside the table gives an empty text. The order must match the
// picture table below, as both are indexed by type - 1.
QString brakeTypeText(int type) {
  static const char* const texts[kBrakeTypes] = {"Открытие",
                                                 "Перерыв",
                                                 "Парад",
                                                 "Награждение",
                                                 "Показательные",
                                                 "Другое",
                                                 "Совещание судей",
                                                 "Приезд/Отъезд",
                                                 "Опробование площадки",
                                                 "Разминка на снарядах",
                                                 "N смена"};
  return type >= 1 && type <= kBrakeTypes ? QString::fromUtf8(texts[type - 1]) : QString();
}

int brakeTypePicture(int type) {
  static const int pictures[kBrakeTypes] = {3, 5, 14, 6, 13, 9, 18, 19, 21, 41, 42};
  return type >= 1 && type <= kBrakeTypes ? pictures[type - 1] : 0;
}

// Returns false, with nothing written, when the day is not found or its end would reach midnight.
// The day's full key is handed out before that test, so it is set even when the test fails.
bool CheckTiming(data::Database& db, const TimingInput& in, QString* dayFullKey) {
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, in.dayKey));
  if (!day) return false;
  if (dayFullKey) *dayFullKey = day->text(fld::DATE_FULLKEY);
  const int dayStart =
      toMinutes(day->text(fld::DATE_HOUR_FROM), day->text(fld::DATE_MIN_FROM)).value_or(0);
  int dayEnd =
      toMinutes(day->text(fld::DATE_HOUR_TO), day->text(fld::DATE_MIN_TO)).value_or(dayStart);
  // All times are minutes from midnight. For a day from 540 to 1080 and an item at 510, the end
  // becomes 1050; if the item grows from 30 to 60 minutes, the tested value is 1080, below 1440.
  if (in.start < dayStart) dayEnd -= dayStart - in.start;
  if (in.endTest && dayEnd + in.duration - in.durationAtLoad >= 24 * 60) return false;
  if (in.groupLevel) return true;
  data::Transaction tx(db);
  if (in.start < dayStart) {
    db.update(
        Table::DATES, day->id(),
        {{fld::DATE_HOUR_FROM, hourText(in.start)}, {fld::DATE_MIN_FROM, minuteText(in.start)}});
  } else {
    for (const data::Row& r :
         db.select(Table::FLOWS, data::branchOf(Table::FLOWS, day->text(fld::DATE_FULLKEY)),
                   QStringLiteral("FLOW_HOUR_FROM, FLOW_MIN_FROM, FLOW_ID"),
                   {fld::FLOW_KEY, fld::FLOW_HOUR_FROM, fld::FLOW_MIN_FROM})) {
      // The item's own row is passed over, so saving it again at an unchanged time does not push
      // it.
      if (!in.ownKey.isEmpty() &&
          r.text(fld::FLOW_KEY).compare(in.ownKey, Qt::CaseInsensitive) == 0)
        continue;
      // A row whose time cannot be read has no value here and so never equals the start.
      if (toMinutes(r.text(fld::FLOW_HOUR_FROM), r.text(fld::FLOW_MIN_FROM)) != in.start) continue;
      // One minute later, so the row sorts after the item; in minutes, so
      // 10:59 becomes 11:00 and never 10:60.
      const int t = in.start + 1;
      db.update(Table::FLOWS, r.id(),
                {{fld::FLOW_HOUR_FROM, hourText(t)}, {fld::FLOW_MIN_FROM, minuteText(t)}});
      // Only the first match in time and ID order is moved.
      break;
    }
  }
  tx.commit();
  return true;
}

// Moves the group's first other row that starts at this minute one minute later; without such a
// row nothing is written. An empty ownKey means no row is exempt.
void makeRoomInGroup(data::Database& db, const QString& groupKey, int start,
                     const QString& ownKey) {
  for (const data::Row& r :
       db.select(Table::SUBFLOWS, Where::eq(fld::SUBFLOW_PARENT, groupKey),
                 QStringLiteral("SUBFLOW_HOUR_FROM, SUBFLOW_MIN_FROM, SUBFLOW_ID"),
                 {fld::SUBFLOW_KEY, fld::SUBFLOW_HOUR_FROM, fld::SUBFLOW_MIN_FROM})) {
    if (!ownKey.isEmpty() && r.text(fld::SUBFLOW_KEY).compare(ownKey, Qt::CaseInsensitive) == 0)
      continue;
    if (toMinutes(r.text(fld::SUBFLOW_HOUR_FROM), r.text(fld::SUBFLOW_MIN_FROM)) != start) continue;
    const int t = start + 1;
    db.update(Table::SUBFLOWS, r.id(),
              {{fld::SUBFLOW_HOUR_FROM, hourText(t)}, {fld::SUBFLOW_MIN_FROM, minuteText(t)}});
    return;
  }
}

}  // namespace schedule
