#pragma once

#include <QFileInfo>
#include <QString>

#include "office/workbook.h"

// What every saved document file shares: the checks of the target, a
// temporary name beside it, and the replacing of it once the file is whole.
namespace office::savefile {

// A text as a document file can hold it: controls other than tab, line
// feed and carriage return, lone surrogates, U+FFFE and U+FFFF dropped,
// everything else kept; at most `maxUnits` UTF-16 units (-1: no limit),
// never half a surrogate pair.
QString storableText(QStringView s, qsizetype maxUnits = -1);
// Whether `s[i]` (with its pair) stays in storableText; `units` is how many
// UTF-16 units it takes (2 for a pair).
bool storable(QStringView s, qsizetype i, int* units = nullptr);

// The most bytes a file name may take on the file system.
inline constexpr int kMaxNameBytes = 255;
// A file name (no folder) cut to fit kMaxNameBytes less `reserve` (room for
// an extension still to come): whole characters go from the end of the
// part before `suffix`, which the name keeps when it ends in it.
QString fitFileName(const QString& name, const QString& suffix = QString(), int reserve = 0);

// Ok when `path` names a file that can be written; otherwise the reason
// (no usable name, no such folder, a folder, open elsewhere, no access).
SaveResult checkTarget(const QString& path);

// Why a write failed, by the system's error number (errno): no access, no
// space, a file held by another program, or failed otherwise.
SaveResult::Status statusOfError(int err);

// The end of every save. `written` false: the writer failed, `err` is the
// system's error number (0 unknown) and `detail` the library's own words,
// which go only to the log; the temporary file goes and the result says
// why. Otherwise the temporary file is moved over the target.
SaveResult finishSave(bool written, int err, const QString& detail, const QString& tmp,
                      const QFileInfo& target);

// For tests: every save fails at its end as if the system had refused the
// write with `err`, until this is called with 0.
void failSavesWith(int err);

// A fresh hidden name in the target's folder, ending in `suffix`.
QString tempBeside(const QFileInfo& target, const QString& suffix);

// Puts the finished `tmp` in the target's place (tmp goes either way) and
// gives the result of the save; a failure leaves the old target as it was.
SaveResult moveOver(const QString& tmp, const QFileInfo& target);

}  // namespace office::savefile
