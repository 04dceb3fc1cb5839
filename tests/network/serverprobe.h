#pragma once

#include "network/server.h"

// What only the tests do with the judges' server.
struct ServerProbe {
  // Waits up to `ms` for a newcomer and takes what came, without the event
  // loop (as QTcpServer::waitForNewConnection does); false when none came
  // in time.
  static bool waitForNewConnection(network::JudgeServer& s, int ms) { return s.door_.waitFor(ms); }
};
