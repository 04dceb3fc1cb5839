#pragma once

#include <QString>

namespace documents {

// A text made usable as a file name: every [ ] : * ? " / \ > < | taken
// out. A text of nothing else becomes empty.
QString ClearName(const QString& fileName);

}  // namespace documents
