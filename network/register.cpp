#include "network/register.h"

#include "network/frmwinsock.h"

namespace network {

void registerCommands(core::Commands& commands) { registerWinsock(commands); }

}  // namespace network
