#pragma once

#include <QString>

// The first steps of the main program's start, kept apart from the windows.
namespace app {

// Makes sure the data folder holds the database file: on a first start the
// shipped template is taken into it. Returns the database path, or an empty
// text when neither the file nor the template exists.
QString prepareDatabaseFile();

// Opens the database as the program's connection. On failure shows the
// error and returns false.
bool openProgramDatabase(const QString& path);

}  // namespace app
