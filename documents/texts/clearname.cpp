/*
 * Filters a text character by character, keeping the order of the rest: "a/b: c" becomes "ab c".
 */
#include "documents/texts/clearname.h"

namespace documents {

QString ClearName(const QString& fileName) {
  static const QString forbidden = QStringLiteral("[]:*?\"/\\><|");
  QString out;
  out.reserve(fileName.size());
  for (QChar c : fileName)
    if (!forbidden.contains(c)) out += c;
  return out;
}

}  // namespace documents
