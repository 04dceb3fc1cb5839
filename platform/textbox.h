#pragma once

class QLineEdit;

namespace platform {

// A read-only box shows every text the program puts in it from its first
// character, as a desktop text box does. Qt leaves the cursor after the
// last character, which scrolls the start of a text wider than the box
// out of view (a group's time range and the start of its name). While
// the box is editable its cursor is left where Qt puts it.
void showFromStart(QLineEdit* box);

}  // namespace platform
