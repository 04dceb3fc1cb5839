#pragma once

#include <QString>

class QWidget;

// Pictures of windows for a look by eye: with TARVEX_SHOTS=<folder> set, a
// test saves what its windows look like; without it, nothing is written.
namespace support {

// The folder from TARVEX_SHOTS; empty when pictures are off.
QString shotsFolder();
// Paints the widget as it is now into <folder>/<name>.png. False when
// pictures are off or the file could not be written.
bool shot(QWidget& w, const QString& name);

}  // namespace support
