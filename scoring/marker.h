#pragma once

#include <QString>
#include <optional>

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

// The panel's scroll value that brings row `row`'s frame into view, or
// nullopt to leave it. Only while the bar shows and every row is shown.
// Twips: p1Top the panel's top in the window, p2Top the rows container's
// top in the panel, f0/f1 the frame's top and bottom lines in the container,
// windowHeight the main window's height.
struct ScrollState {
  bool barVisible = false;
  bool allRows = false;
  double p1Top = 0, p2Top = 0, f0 = 0, f1 = 0, windowHeight = 0;
  int value = 0, max = 0;
};
std::optional<int> markerScroll(int row, const ScrollState& s);

}  // namespace scoring
