/*
 * Charges work to time slices and picks which waiting connection is read next.
 */
#include "network/schedule.h"

#include <algorithm>

namespace network {

bool Schedule::spent(Task t) {
  const qint64 now = clock_.elapsed();
  if (now - slice_ >= sliceMs_) {
    // Slices start at the first check after expiry, not on a fixed grid.
    slice_ = now;
    ns_ = {};
  }
  return ns_[int(t)] >= qint64(workMs_) * 1000000;
}

// An overdue slice (100 ms long, 130 elapsed) gives 1, not -30.
qint64 Schedule::left() const { return std::max<qint64>(1, slice_ + sliceMs_ - clock_.elapsed()); }

std::optional<int> Schedule::next() {
  std::deque<int>& lane = !lanes_[0].empty() ? lanes_[0] : lanes_[1];
  if (lane.empty()) return std::nullopt;
  const int index = lane.front();
  lane.pop_front();
  return index;
}

}  // namespace network
