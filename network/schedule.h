#pragma once

#include <QElapsedTimer>
#include <array>
#include <deque>
#include <optional>

// The judges' server's reading schedule: what it does for its peers within
// one stretch of time, at most, taking newcomers and reading what came,
// each kind with its own budget (the rest waits for the stretch's end, so
// the window and the judges always get their turn), and the connections
// waiting their read in two lanes: those that never sent what no workplace
// sends first, each lane in order. On the real clock, whatever a test does
// with the server's.
namespace network {

class Schedule {
 public:
  enum class Task { Accept, Read };

  Schedule() { clock_.start(); }
  // `workMs` of each kind within every `sliceMs`.
  void setBounds(int workMs, int sliceMs) {
    workMs_ = workMs;
    sliceMs_ = sliceMs;
  }
  // The stretch's work of this kind is done: what comes now waits for its
  // end.
  bool spent(Task t);
  // Milliseconds to the stretch's end, at least 1.
  qint64 left() const;

  // Measures one piece of work into its stretch's account.
  class Work {
   public:
    Work(Schedule& s, Task t) : s_(s), t_(t), from_(s.clock_.nsecsElapsed()) {}
    ~Work() { s_.ns_[int(t_)] += s_.clock_.nsecsElapsed() - from_; }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

   private:
    Schedule& s_;
    Task t_;
    qint64 from_;
  };

  // A connection waits its read in its lane.
  void wait(int index, bool faulty) { lanes_[faulty ? 1 : 0].push_back(index); }
  // The next to read, out of its lane.
  std::optional<int> next();
  // Some that never sent anything amiss wait: a faulty one waits behind.
  bool cleanWaiting() const { return !lanes_[0].empty(); }

 private:
  QElapsedTimer clock_;
  int workMs_ = 25, sliceMs_ = 100;
  qint64 slice_ = 0;
  std::array<qint64, 2> ns_{};
  std::array<std::deque<int>, 2> lanes_;
};

}  // namespace network
