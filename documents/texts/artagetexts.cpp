#include "documents/texts/artagetexts.h"

#include <algorithm>

namespace documents {

QString cutAgeName(const QString& ageName) {
  const qsizetype bracket = ageName.indexOf(u'(');
  if (bracket < 0) return ageName;
  // The character before the bracket is the blank that parts it off.
  return ageName.left(std::max<qsizetype>(bracket - 1, 0));
}

QString ageYearsText(const QString& ageFrom, const QString& ageTo) {
  return (ageTo == ageFrom ? ageFrom : ageFrom + u'-' + ageTo) + QStringLiteral(" г.");
}

}  // namespace documents
