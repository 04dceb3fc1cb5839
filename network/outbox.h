#pragma once

#include <QtGlobal>
#include <deque>
#include <utility>

// What waits unsent to one connection of the judges' server: the server's
// own words and the relays of others' words (a judge's text to the chief,
// the chief's to the judges), each with a room of its own. A relay that
// finds the relays' room taken is left out, one always going when none
// waits; only the server's own words past their room close the connection,
// so a workplace that reads is never closed for what others send it. Plain
// counts: the socket says what still waits unsent.
namespace network {

class Outbox {
 public:
  // A relay of `size` bytes finds no room in `room` beside the others
  // waiting, of `unsent` bytes waiting in all.
  bool full(qint64 unsent, qint64 size, qint64 room);
  // `size` bytes written: a relay, or the server's own.
  void wrote(qint64 size, bool relay);
  // The server's own words waiting, of `unsent` in all, are over `room`.
  bool over(qint64 unsent, qint64 room);

 private:
  qint64 relays(qint64 unsent);
  // Bytes written in all, and where the relays among them lie (from, to),
  // as long as the system has not taken them.
  qint64 wrote_ = 0;
  std::deque<std::pair<qint64, qint64>> relays_;
};

}  // namespace network
