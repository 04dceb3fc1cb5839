#pragma once

// Workbooks the reader tests and the benchmark read, made at run time.
#include <QByteArray>
#include <QString>

namespace sheetfixture {

// A small PNG, the logo placed on the first sheet of the list workbook.
QByteArray logoPng();

// The participant list workbook: sheet "Участники" with Cyrillic text,
// numbers with decimals and number formats, dates, booleans, an empty cell
// mid-row, formulas with kept results, the logo at J2 and a formatted blank
// far out; sheet "Судьи" with two judges; sheet "Пусто" with nothing.
void writeListWorkbook(const QString& path);

// rows x cols of mixed text and numbers, for the speed figure.
void writeLargeWorkbook(const QString& path, int rows, int cols);

// The smallest .xlsx of one sheet "Лист1": `rows` the content of its
// <sheetData>, cells with s="1" under the number format `code`.
bool writeMinimalXlsx(const QString& path, const QByteArray& rows, const QString& code);

// Converts `source` with the office suite into `outDir` as `ext` ("xls",
// "ods"); returns the new file's path, or an empty text when the converter
// is missing or fails.
QString convert(const QString& source, const QString& ext, const QString& outDir);

// Rewrites a zip adding or replacing entries (name, bytes); false on failure.
bool addZipEntries(const QString& path, const QList<QPair<QString, QByteArray>>& entries);

// The bytes of one entry of a zip; empty when it is missing.
QByteArray zipEntry(const QString& path, const QString& entry);

// The CPU time the calling thread has taken, in ms: the work a read has
// done, however long the machine's other work kept it waiting; what a test
// of the questions a read asks its progress bounds.
qint64 threadCpuMs();

}  // namespace sheetfixture
