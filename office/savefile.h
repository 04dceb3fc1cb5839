#pragma once

#include <QFileInfo>
#include <QString>

#include "office/workbook.h"

// What every saved document file shares: the checks of the target, a
// temporary name beside it, and the move over it once the file is whole.
namespace office::savefile {

// Ok when `path` names a file that can be written; otherwise the reason
// (no usable name, no such folder, a folder, open elsewhere, read-only).
SaveResult checkTarget(const QString& path);

// A fresh hidden name in the target's folder, ending in `suffix`.
QString tempBeside(const QFileInfo& target, const QString& suffix);

// Moves the finished `tmp` over the target (removing `tmp` when that
// fails) and gives the result of the save.
SaveResult moveOver(const QString& tmp, const QFileInfo& target);

}  // namespace office::savefile
