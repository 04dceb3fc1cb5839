#pragma once

#include <QString>

// What making an apparatus row current changes besides the frame: the D and
// A column headers and the beep for a row with music.
namespace scoring {

struct MarkerHeaders {
  QString d1, d2;           // Label3(1), Label3(2)
  QString a1, a2;           // Label3(22), Label3(23)
  bool row0Greyed = false;  // Text1(2), Text1(3) greyed and disabled
};
// `team`: the group's entries are teams (FLOW_GROUP not 0).
MarkerHeaders markerHeaders(int row, bool team, bool man, bool duet, bool trio);

// The beep sounds only when the current row changes to a row with music.
bool markerBeeps(const QString& music, bool beepOn, int previousRow, int row);
// The music picture: shown, hidden, or left as it is (nullopt).
enum class MusicPicture { Show, Hide, Keep };
MusicPicture musicPicture(const QString& music);

}  // namespace scoring
