/*
 * Fills Qt's font substitution table, which is used when a requested family is not installed; the
 * order of each list counts, so the Liberation faces are preferred to the DejaVu ones.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

namespace platform {

void installFontSubstitutes() {
  const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Noto Sans")};
  for (const char* f : {"MS Sans Serif", "Microsoft Sans Serif", "Arial Unicode MS", "Tahoma"})
    QFont::insertSubstitutions(QString::fromLatin1(f), sans);
  QFont::insertSubstitutions(QStringLiteral("Times New Roman CYR"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

}  // namespace platform
