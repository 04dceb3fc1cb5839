/*
 * Keeps one flag: a start sets it only when the signal is switched on, so an unsignalled start
 * leaves it clear.
 */
#include "media/beep.h"

namespace media {

bool BeepRule::on(Event e, bool signalOn) {
  switch (e) {
    case Event::Load:
    case Event::NewFile:
    case Event::Stopped:
    case Event::ActivatedIdle: done_ = false; return false;
    case Event::Paused: return false;
    case Event::Playing:
      if (done_ || !signalOn) return false;
      done_ = true;
      return true;
  }
  return false;
}

}  // namespace media
