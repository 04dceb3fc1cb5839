#pragma once

namespace core {
class Commands;
}

namespace participants {

// CopyGirl, PasteGirl, DelGirl and the four rename windows.
void registerEntryOps(core::Commands& commands);

}  // namespace participants
