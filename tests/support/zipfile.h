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

// A participant list of `rows` rows by 20 columns as the office suite saves
// it as .ods: its parts, styled cells with their value types and shown
// texts, the sheet filled with empty rows to its last. Columns: name (12
// surnames and 10 names in a fixed turn: row 1 "Иванова Анна", row 30,000
// "Попова Полина"), birth date in 2008-2013, then city, club, coach, grade
// and subgroup of the athlete's club (40 athletes each, the 750th in
// "Томск"), number (the row's), birth year, flow, group, place and eight
// marks. 30,000 rows pack into about 2 MB that inflate some 45 times.
bool writeOfficeList(const QString& path, int rows);

}  // namespace support
