#pragma once

namespace core {
class Commands;
}

namespace app {

// The start-up login, the tips, the about box, the rules and manuals, the
// view settings and the wheel hook, under the names the main window runs.
void registerFrameWindows(core::Commands& c);

}  // namespace app
