#include "support/shots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace support {

QString shotsFolder() { return qEnvironmentVariable("TARVEX_SHOTS"); }

bool shot(QWidget& w, const QString& name) {
  const QString dir = shotsFolder();
  if (dir.isEmpty()) return false;
  QDir().mkpath(dir);
  // Pending layouts and paints first, so the picture shows the window's state.
  QApplication::processEvents();
  return w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace support
