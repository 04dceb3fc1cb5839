#pragma once

#include <QString>
#include <QStringList>

namespace data {
class Database;
}

// Schedule items: their types and the day timeline check of the item card.
namespace schedule {

inline constexpr int kBrakeTypes = 11;
// Type 1..11: its text (also the default name) and its tree picture.
QString brakeTypeText(int type);
int brakeTypePicture(int type);
inline constexpr int kShiftMarker = 11;

struct TimingInput {
  QString dayKey;
  QString ownKey;           // the item's own key (an edit), else empty
  bool groupLevel = false;  // a group-level item: nothing is made room for
  int start = 0;            // the start on the card, minutes
  int duration = 0;         // the duration on the card
  int durationAtLoad = 0;   // 0 for a new item
  // The cards refuse a day that would end at 24:00 or later; the group
  // builder tests the end itself and only has room made.
  bool endTest = true;
};
// CheckTiming, the one day timeline check of the builder and the cards:
// whether the day can hold the item without its end reaching 24:00. When
// it can, a day-level item gets room: the day's row that starts at the same
// time moves one minute later (carrying into the hour), or the day starts
// with the item when it starts before the day. Returns false and writes
// nothing when the day would run to 24:00 or later, or is not found.
// `dayFullKey` gets the day's full key for the caller's new rows.
bool CheckTiming(data::Database& db, const TimingInput& in, QString* dayFullKey = nullptr);

// Room at `start` inside the group `groupKey`: its first member other than
// `ownKey` that starts exactly then moves one minute later, so a flow or
// item put there sorts before it (members of equal start would keep their
// age order). Nothing when no member starts then.
void makeRoomInGroup(data::Database& db, const QString& groupKey, int start, const QString& ownKey);

}  // namespace schedule
