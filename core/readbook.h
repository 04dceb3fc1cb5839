#pragma once

#include <QString>

#include "office/sheetreader.h"

class QWidget;

namespace core {

// Reads a spreadsheet file into `book` off the interface thread, the
// windows repainting meanwhile. When it takes longer than `showAfterMs`, the
// window "Чтение файла…" (object name "ReadProgress") shows how far it has
// come, with "Отмена". Once that is pressed (or the window closed) the
// result is Cancelled, "Чтение файла прервано.", whatever the read itself
// gives back, within a second, and the book is left empty; a read that has
// not ended by then ends on its own, its memory given back.
office::ReadResult readBook(office::SheetReader& book, const QString& path,
                            const office::ReadLimits& limits, QWidget* parent,
                            int showAfterMs = 1000);

}  // namespace core
