#pragma once

namespace core {
class Commands;
}

namespace media {

// "frmPlayer" (arg 1: the opener found the slot's music file, 0: not).
void registerCommands(core::Commands& commands);

}  // namespace media
