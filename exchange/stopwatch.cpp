/*
 * Measures elapsed time in nanoseconds from a replaceable clock, adding each stretch between Start
 * and Freeze to a running sum that GetTime turns into seconds.
 */
#include "exchange/stopwatch.h"

#include <memory>

#include "platform/numbers.h"

namespace exchange {

cTimer::cTimer() {
  auto t = std::make_shared<QElapsedTimer>();
  t->start();
  clock_ = [t] { return t->nsecsElapsed(); };
}

void cTimer::Start() {
  start_ = clock_ ? clock_() : 0;
  frozen_ = false;
}

void cTimer::Freeze() {
  // A second Freeze must not add the same stretch again.
  if (frozen_) return;
  stop_ = clock_ ? clock_() : 0;
  accumulated_ += stop_ - start_;
  frozen_ = true;
}

double cTimer::GetTime() {
  if (!clock_) return 0;
  qint64 counts = accumulated_;
  // The running stretch is added to a local sum only, so reading the time neither stops nor alters
  // the measurement.
  if (!frozen_) {
    stop_ = clock_();
    counts += stop_ - start_;
  }
  return platform::roundHalfEven(double(counts) / 1e9, 4);
}

}  // namespace exchange
