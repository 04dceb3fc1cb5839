#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace support {

// One member of a zip container (.xlsx, .docx) as bytes; empty when the
// file or the member is missing.
QByteArray zipEntry(const QString& zipPath, const QString& member);
// The members' names in the order the zip holds them; empty when it cannot be read.
QStringList zipEntryNames(const QString& zipPath);

// Adds or replaces members (name, bytes) of a zip, making it when it is
// missing; false on failure.
bool addZipEntries(const QString& zipPath, const QList<QPair<QString, QByteArray>>& entries);

// A compressed bomb: a valid workbook ("xlsx", "xlsm" or "ods") of a few
// hundred kB whose one sheet of one-letter text cells (the costliest kind
// to keep) inflates to about `inflatedMb` MB. The sheet is made as it is packed, never held whole.
bool writeBomb(const QString& path, const QString& format, int inflatedMb);

}  // namespace support
