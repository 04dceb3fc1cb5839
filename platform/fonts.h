#pragma once

// The faces both programs put in place of the Windows fonts that windows
// and saved settings name ("MS Sans Serif", "Arial Unicode MS", "Times New
// Roman CYR" ...), so that their dialogs look the same.
namespace platform {

void installFontSubstitutes();

}  // namespace platform
