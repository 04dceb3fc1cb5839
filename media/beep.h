#pragma once

// When the music player sounds its signal: once at each start of playback,
// with the music paused meanwhile. Pausing and resuming does not sound it
// again; loading, a new file, the stop and an activation while paused (or
// before any position) make the next start sound it.
namespace media {

class BeepRule {
 public:
  enum class Event { Load, NewFile, Playing, Paused, Stopped, ActivatedIdle };

  // True when this event is a start that must first sound the signal (the
  // signal is then counted as done).
  bool on(Event e, bool signalOn);
  bool done() const { return done_; }

 private:
  bool done_ = false;
};

}  // namespace media
