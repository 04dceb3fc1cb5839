#pragma once

namespace core {
class Commands;
}

namespace media {

// "frmPlayer" (arg 1: the opener found the slot's music file, 0: not),
// the camera window "frmWEBCamera" and "mnuWebCam_Click".
void registerCommands(core::Commands& commands);

// The score panel's camera switch: enabled, and cleared it closes the
// camera window. Once the main window exists.
void attachPanel();

}  // namespace media
