#pragma once

#include <QString>

// What the export and the import show while they run.
namespace exchange {

struct ProgressLabels {
  QString percent;    // "37%"
  QString remaining;  // "Оставшееся время: 1 мин. 5 сек."
};

// `done` units of `total` finished, the last one took `seconds`: every unit
// still to come (the one just done counted among them) is taken to last as
// long. Whole seconds and the percent round halves to even.
ProgressLabels MakeLabels(qint64 done, qint64 total, double seconds);
// The closing display of a finished table.
ProgressLabels finishedLabels();

// A text usable as a file name: line breaks go, / \ " : | * ? > < [ ]
// become blanks, a trailing "..." goes.
QString CleanFileName(const QString& text);

}  // namespace exchange
