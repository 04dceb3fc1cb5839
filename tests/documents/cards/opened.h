#pragma once

#include <QDir>
#include <QFileInfo>

#include "platform/shell.h"

namespace cardtest {

// The cards are left in fresh temporary folders for the user; a test takes
// its own away again.
inline void removeOpenedCards() {
  for (const QString& path : platform::openedDocuments()) {
    const QFileInfo f(path);
    if (f.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/tarvex-")))
      QDir(f.absolutePath()).removeRecursively();
  }
  platform::clearOpenedDocuments();
}

}  // namespace cardtest
