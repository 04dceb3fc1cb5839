/*
 * Converts the column switches to their stored text and back, and holds the program's one
 * DocOptions value.
 */
#include "documents/frame/docoptions.h"

#include <QStringList>

namespace documents {

QString colNText(const ColumnSwitches& c) {
  QStringList parts;
  for (int v : c) parts << QString::number(v);
  return parts.join(u'|');
}

ColumnSwitches parseColN(const QString& text) {
  ColumnSwitches c = kDefaultColN;
  const QStringList parts = text.split(u'|');
  for (size_t i = 0; i < c.size() && i < size_t(parts.size()); ++i) {
    // "2|0|5" gives 2,0,2,2,1,1,1: the 5 is out of range and the missing parts keep their
    // defaults.
    bool ok = false;
    const int v = parts[qsizetype(i)].trimmed().toInt(&ok);
    if (ok && v >= 0 && v <= 2) c[i] = v;
  }
  return c;
}

DocOptions& docOptions() {
  static DocOptions o;
  return o;
}

}  // namespace documents
