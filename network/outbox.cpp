/*
 * Remembers which byte ranges of the written stream are relays, so waiting relays and other unsent
 * bytes get separate limits.
 */
#include "network/outbox.h"

#include <algorithm>

namespace network {

qint64 Outbox::relays(qint64 unsent) {
  const qint64 taken = wrote_ - unsent;
  while (!relays_.empty() && relays_.front().second <= taken) relays_.pop_front();
  qint64 n = 0;
  // With 100 written and 30 unsent, taken is 70, so a relay from 60 to 90 counts 20.
  for (const auto& [from, to] : relays_) n += to - std::max(from, taken);
  return n;
}

bool Outbox::full(qint64 unsent, qint64 size, qint64 room) {
  const qint64 waiting = relays(unsent);
  return waiting > 0 && waiting + size > room;
}

void Outbox::wrote(qint64 size, bool relay) {
  const qint64 from = wrote_;
  wrote_ += size;
  if (relay) relays_.emplace_back(from, wrote_);
}

bool Outbox::over(qint64 unsent, qint64 room) { return unsent - relays(unsent) > room; }

}  // namespace network
