#pragma once

#include <QElapsedTimer>
#include <functional>

namespace exchange {

// A start, freeze and reset stopwatch: the running stretches since the last
// reset add up. Times are seconds with four decimals (halves to even). The
// export and the import time one record with it to estimate the rest.
class cTimer {
 public:
  // A clock in nanoseconds; tests give their own, 0 means "no clock".
  using Clock = std::function<qint64()>;

  cTimer();
  explicit cTimer(Clock clock) : clock_(std::move(clock)) {}

  void Reset() { accumulated_ = 0; }
  void Start();
  void Freeze();
  double GetTime();
  bool isFreezed() const { return frozen_; }
  int Index = 0;  // kept for the owner

 private:
  Clock clock_;
  qint64 start_ = 0, stop_ = 0, accumulated_ = 0;
  bool frozen_ = true;
};

}  // namespace exchange
