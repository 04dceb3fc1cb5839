#pragma once

// Helpers the group settings window's source files share. Not for use outside groups/.

#include <QString>

class QWidget;

namespace groups::flowcard {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// Enables or disables `w`, painted as an open or a closed box.
void setDisabledLook(QWidget* w, bool enabled);

}  // namespace groups::flowcard
