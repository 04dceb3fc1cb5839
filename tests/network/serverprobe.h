#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QHostAddress>
#include <QTcpServer>

#include "network/places.h"
#include "network/server.h"

// What only the tests do with the judges' server.
struct ServerProbe {
  // Waits up to `ms` for a newcomer and takes what came, without the event
  // loop (as QTcpServer::waitForNewConnection does); false when none came
  // in time.
  static bool waitForNewConnection(network::JudgeServer& s, int ms) { return s.door_.waitFor(ms); }
  static const network::Places& places(const network::JudgeServer& s) { return s.places_; }
  // The one-second check runs only when the test calls it.
  static void stopChecks(network::JudgeServer& s) { s.timer1_.stop(); }
  // The server takes the next newcomer of its own queue, as the door does.
  static bool takeNext(network::JudgeServer& s) { return s.takeNext(); }
  // Takes a newcomer from the system's queue into the server's own and
  // leaves it waiting there, as a crowd's newcomers wait while the server
  // takes others; false when none came within `ms`.
  static bool queueNewcomer(network::JudgeServer& s, int ms) {
    const int fd = int(s.server_->socketDescriptor());
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int n =
        ::accept4(fd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (n < 0) return false;
    QHostAddress peer;
    peer.setAddress(reinterpret_cast<const sockaddr*>(&from));
    if (const auto refused = s.places_.admit(n, network::addressKey(peer), peer.toString()))
      ::close(refused->fd);
    return true;
  }
};
