#pragma once

#include <QString>
#include <QtGlobal>

// What the secretary is told of a crowd against the server's limits: one
// notice a crowd, its counts kept current while it lasts, and a quiet
// minute without a refusal or a closing ends it; messages over the cap
// alike, a notice of their own. Plain counts over the server's clock.
namespace network {

// A crowd against the limits is said once: a quiet minute without any
// refusal or closing ends it, and only then may a new one be said.
inline constexpr int kCrowdQuietMs = 60000;
// What strangers say (messages, warnings, received-data errors) is its own
// box this often at most for a crowd and its run-up together; the rest is
// counted in the crowd's notice. So no make-up of a crowd opens more.
inline constexpr int kStrangerBoxes = 5;

class CrowdNotice {
 public:
  // A newcomer refused, or a connection closed to make room, at `now`:
  // true when it begins a crowd (its notice is said fresh).
  bool event(bool refusal, qint64 now);
  bool lasts() const { return last_ >= 0; }
  // It refused or closed something within `ms` before `now`.
  bool presses(qint64 now, qint64 ms) const { return last_ >= 0 && now - last_ < ms; }
  // The strangers' boxes, kStrangerBoxes of them, shared by a crowd and
  // the run-up to it: whether one is left at `now`, and one more spent. All
  // of them are left again once `quietMs` passed without a stranger's box
  // nor a refusal or closing.
  bool spare(qint64 now, qint64 quietMs) const {
    return strangerBoxes_ < kStrangerBoxes || quiet(now, quietMs);
  }
  void spend(qint64 now, qint64 quietMs) {
    if (quiet(now, quietMs)) strangerBoxes_ = 0;
    ++strangerBoxes_;
    strangerBoxLast_ = now;
  }
  // While it lasts: a received-data error of one of its connections, and
  // what one of them would show the secretary (a message, a warning).
  void fault();
  void shown(const QString& text);
  // The one-second check at `now`: true when the notice is to be said
  // again, its counts changed or the crowd over (its text then empty).
  bool due(qint64 now);
  // The notice as it stands; empty once the crowd is over.
  QString text(int perAddress, int total) const;

  // A message over the cap at `now`: the text of its notice, and whether
  // it begins a crowd of them.
  std::pair<QString, bool> oversize(qint64 now);

 private:
  qint64 last_ = -1;  // the crowd's last refusal or closing (-1: none lasts)
  bool quiet(qint64 now, qint64 ms) const {
    return now - strangerBoxLast_ >= ms && !presses(now, ms);
  }
  int refused_ = 0, evicted_ = 0, faults_ = 0, shown_ = 0, strangerBoxes_ = 0;
  qint64 strangerBoxLast_ = 0;
  QString shownLast_;
  bool dirty_ = false;  // changed since said
  qint64 oversizeLast_ = -1;
  int oversizeCount_ = 0;
};

}  // namespace network
