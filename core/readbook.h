#pragma once

#include <QString>
#include <functional>

#include "office/sheetreader.h"

class QWidget;

namespace core {

// Asked on the reading thread before the cells are read, with the read's
// progress: a check that takes long asks it as the read does and ends once
// it says stop. A text that is not empty ends the read as NotWorkbook with
// that text as its message.
using BookCheck = std::function<QString(const QString& path, const office::ReadProgress& progress)>;

// Reads a spreadsheet file into `book` off the interface thread, the
// windows repainting meanwhile, `check` first when it is given. When it
// takes longer than `showAfterMs`, the window "Чтение файла…" (object name
// "ReadProgress") shows how far it has come, with "Отмена", also while an
// earlier stopped read still runs. From the call on, the windows already
// open take none of the user's input (keys, clicks, a request to close):
// it is dropped, never delivered once the read has ended. An Escape in the
// focused window, whichever it is, before the read window shows, as it
// shows or while it shows, stops the read as "Отмена" does and does nothing
// else (held down, its repeats after the read do nothing either). Once
// stopped (or the read window closed or gone in any other way) the result
// is Cancelled, "Чтение файла прервано.", whatever the read itself gives
// back, within a second, and the book is left empty; a read that has not
// ended by then ends on its own. What a stopped read has read is given
// back on its own thread, never on the interface's.
office::ReadResult readBook(office::SheetReader& book, const QString& path,
                            const office::ReadLimits& limits, QWidget* parent,
                            int showAfterMs = 1000, const BookCheck& check = {});

// The stopped reads that have not ended yet.
int stoppedReadsRunning();

}  // namespace core
