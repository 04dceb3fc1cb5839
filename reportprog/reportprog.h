#pragma once

#include <QString>
#include <QStringList>

// The report program: started by the main program with
// "<group key>|<event key>|" on its command line, writes that group's summary
// protocol with the main program's writers and ends.
namespace reportprog {

struct Job {
  QString groupKey;
  QString eventKey;
};

// Splits the command line at every "|": field 1 is the group key, field 2
// the event key. False when either is empty.
bool parseCommandLine(const QString& line, Job& job);

// A group key is digits then "F", an event key digits then "R".
bool validGroupKey(const QString& key);
bool validEventKey(const QString& key);

inline constexpr const char* kProgressTitle = "Итоговый протокол";

// The whole program on its arguments (without the program's own name):
// 0 for a document made, an empty command line or a cancel; 1 for a
// refusal or an error, each shown in a message first.
int run(const QStringList& args);

}  // namespace reportprog
