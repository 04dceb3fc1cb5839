#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

#include "groups/import/importlogic.h"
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

// The preview of a list as one step of core::runLongStep, in one
// progress and with its stop: the file at `path` read first when
// `readAgain` (the book given is then dropped on the step's thread), then
// the rows `r` asks for, every cell formatted there. The book is the
// step's meanwhile. On success `book` holds the one the rows came from and
// `rows` the preview. A stop or a failure leaves `rows` as they were and
// `book` empty, or holding a whole book when the step had one as it ended.
office::ReadResult loadPreview(std::unique_ptr<office::SheetReader>& book, bool readAgain,
                               const QString& path, const PreviewRequest& r,
                               std::vector<PreviewRow>& rows, QWidget* parent,
                               int showAfterMs = 1000);

}  // namespace groups
