#pragma once

#include <QDateTime>
#include <QString>

#include "office/sheetreader.h"

class QWidget;

namespace groups {

// A file's size and time of its last change: a file saved again since has
// another one.
struct FileStamp {
  QDateTime modified;
  qint64 size = -1;
  static FileStamp of(const QString& path);
  bool operator==(const FileStamp&) const = default;
};

// Reads a list file into `book` with the list import's limits, as
// core::readBook does: off the interface thread; after `showAfterMs` a
// progress line "Чтение файла…" with "Отмена" shows how far it has come (the
// part of the file's sheets inflated). Once "Отмена" is pressed, or Escape
// from the call on, the result is Cancelled within a second, whatever the
// read gives, with the book left empty.
office::ReadResult readListFile(office::SheetReader& book, const QString& path, QWidget* parent,
                                int showAfterMs = 1000);

}  // namespace groups
