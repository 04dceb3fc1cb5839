#pragma once

#include <QString>

// The report program's command line: "<group key>|<event key>".
namespace reportprog {

struct Job {
  QString groupKey;
  QString eventKey;
};

// Splits the command line at the first "|"; false when either part is empty.
bool parseCommandLine(const QString& line, Job& job);

}  // namespace reportprog
