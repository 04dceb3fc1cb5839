#include "reportprog/reportprog.h"

namespace reportprog {

bool parseCommandLine(const QString& line, Job& job) {
  const qsizetype bar = line.indexOf(QLatin1Char('|'));
  if (bar < 0) return false;
  job.groupKey = line.left(bar).trimmed();
  job.eventKey = line.mid(bar + 1).trimmed();
  return !job.groupKey.isEmpty() && !job.eventKey.isEmpty();
}

}  // namespace reportprog
