/*
 * Decides, from plain values and without touching a widget, what changes when an apparatus row
 * becomes current: header texts, beep, music picture and scroll value. The functions share no
 * state; the caller gathers the inputs and applies the answers.
 */
#include "scoring/marker.h"

#include <cmath>

namespace scoring {

MarkerHeaders markerHeaders(int row, bool team, bool man, bool duet, bool trio) {
  MarkerHeaders h;
  h.d1 = QStringLiteral("DB1DB2");
  const bool women = !(team || man || duet || trio);
  h.d2 = row == 0 && women ? QStringLiteral("DB3DB4") : QStringLiteral("DA1DA2");
  h.row0Greyed = row == 0;
  h.a1 = duet || trio ? QStringLiteral("A1 A2") : QStringLiteral("A1");
  h.a2 = duet || trio ? QStringLiteral("A3 A4") : QStringLiteral("A2");
  return h;
}

bool markerBeeps(const QString& music, bool beepOn, int previousRow, int row) {
  return !music.isEmpty() && beepOn && previousRow != row;
}

MusicPicture musicPicture(const QString& music) {
  if (music.isEmpty()) return MusicPicture::Hide;
  // A flow's shared music keeps the picture as it is.
  if (music.startsWith(QStringLiteral("Поток"))) return MusicPicture::Keep;
  return MusicPicture::Show;
}

std::optional<int> markerScroll(int row, const ScrollState& s) {
  if (!s.barVisible || !s.allRows) return std::nullopt;
  // Above the panel's resting place: back up to the frame.
  if (s.p2Top + s.f0 < 1500) return row == 0 ? 0 : int(std::lround(s.f0));
  // With p1Top 6000, p2Top 1100, f1 4000 and a window 12000 high, below is 11100 - 10960 = 140, so
  // the bar moves on by 240; row 6 goes to the end instead.
  const double below = s.p1Top + s.p2Top + s.f1 - (s.windowHeight - 1040);
  if (below > 0) return row == 6 ? s.max : s.value + int(std::lround(below)) + 100;
  return std::nullopt;
}

}  // namespace scoring
