#pragma once

#include <QString>

namespace platform {

// The folder of the running program file; every shipped file lies there.
QString programDir();

// The per-user data folder (~/.local/share/TarvexOrganizer), the same for
// both programs.
QString userDataDir();

// Where the database file, the documents folder and downloads live:
// $TARVEX_DATA_DIR when set, else the program folder when it is writable,
// else the per-user data location. The folder is created when missing.
QString dataDir();

// A file name inside the program folder / the data folder.
QString programFile(const QString& name);
QString dataFile(const QString& name);

}  // namespace platform
