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

// The same list with changes, and the tool that saves it.
struct ListFile {
  int rows = 0;
  QByteArray club;             // the club column's text in every row, when given
  bool identicalRows = false;  // every row as the first
  bool nameAndClub = false;    // two columns only: the name and the club
};
enum class ListWriter { Suite, Openpyxl };
bool writeOfficeList(const QString& path, const ListFile& list);
// As .xlsx: the office suite's keeps each text once in the string table and
// styles every cell; openpyxl's writes the texts in the cells.
bool writeXlsxList(const QString& path, ListWriter writer, const ListFile& list);
// A ruled form: A1 "Иванова Анна", every cell of A1:G<rows> bordered, the
// rest empty, as the tool saves it.
bool writeRuledForm(const QString& path, ListWriter writer, int rows);

// The lists of every tool, `rows` rows each, into `dir`: suite.ods,
// suite.xlsx, openpyxl.xlsx (the plain list), club.ods, club.xlsx (by
// openpyxl; name and club only, the club kLongClub), alike.ods (every row
// as the first), and the ruled forms ruled_suite.xlsx, ruled_openpyxl.xlsx
// of 100,000 rows; false when one could not be written.
bool writeToolLists(const QString& dir, int rows);
// 474 characters of a club's name.
QString longClub();

// An .xlsx of one sheet "Лист1" of `rows` (a multiple of 1,000) by `cols`
// one-digit numbers, packed some 30 times as a real sheet is; written
// straight, its first thousand rows deflated once and repeated, so a
// million rows take well under a second to make. With `sheets`, the
// workbook's sheets have these names, each showing the same grid.
bool writeNumberGrid(const QString& path, int rows, int cols,
                     const QStringList& sheets = {QStringLiteral("Лист1")});

// A list with work for every step of a read: a string table of `strings`
// texts ("Участник 0", ...) and one sheet "Список" whose `rows` rows by
// `cols` cells (each naming a text of the table) come `repeats` times
// over, every copy on the same rows: the cells come out of order and each
// copy replaces the one before, so the reader sorts them and drops the
// replaced ones. Written straight as writeNumberGrid is.
bool writeRepeatedList(const QString& path, int rows, int cols, int repeats, int strings);

}  // namespace support
