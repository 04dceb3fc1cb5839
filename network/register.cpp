/*
 * Adds both command groups to the caller's table, the window's before the journal's.
 */
#include "network/register.h"

#include "network/frmrestable.h"
#include "network/frmwinsock.h"

namespace network {

void registerCommands(core::Commands& commands) {
  registerWinsock(commands);
  registerJournal(commands);
}

}  // namespace network
