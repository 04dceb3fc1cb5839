#pragma once

namespace core {
class Commands;
}

// Registers the network window (frmWinsock.Load at start-up, frmWinsock and
// the main window's network button Command5_Click showing it,
// frmWinsock.mnuSend_Click) and the journal of received marks.
namespace network {
void registerCommands(core::Commands& commands);
}
