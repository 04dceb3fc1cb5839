#pragma once

// Helpers the group settings window's source files share. Not for use outside groups/.

#include <QString>

#include "platform/strings.h"

class QWidget;

namespace groups::flowcard {

using platform::S;

// Enables or disables `w`, painted as an open or a closed box.
void setDisabledLook(QWidget* w, bool enabled);

}  // namespace groups::flowcard
