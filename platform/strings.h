#pragma once

#include <QString>

namespace platform {

// The text of a UTF-8 literal: the sources are UTF-8, and the system's
// Russian texts are written in them as they stand.
inline QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace platform
