#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Opening files and addresses with the desktop's default application and
// starting programs. With TARVEX_NO_OPEN=1 (tests, headless runs) nothing is
// opened; what would have been opened is recorded instead.
namespace platform {

// True when opening is switched off (TARVEX_NO_OPEN=1, or setNoOpen(true)).
bool noOpen();
void setNoOpen(bool on);

// Opens a local file with its default application. Returns false when the
// file is missing, the desktop has no application for its type or refused
// it.
bool openDocument(const QString& path);
// Opens a web address (or any URL) in the default application.
bool openUrl(const QString& url);
// Opens either: a text that looks like an address is a URL, else a file.
bool shellOpen(const QString& fileOrUrl);

// The files and addresses opened (or, with opening switched off, that would
// have been) since the last clear.
QStringList openedDocuments();
void clearOpenedDocuments();

// Tests can take over the desktop's opening of files, also while opening
// is switched off: `opener` says whether the file opened. nullptr restores.
using DesktopOpener = std::function<bool(const QString& path)>;
void setDesktopOpener(DesktopOpener opener);

// Starts `program` detached with an argument list (never through a shell).
// Returns false when it could not be started.
bool startProgram(const QString& program, const QStringList& args,
                  const QString& workingDir = QString());

// Tests can take over starting programs; nullptr restores the real start.
using ProgramStarter = std::function<bool(const QString&, const QStringList&)>;
void setProgramStarter(ProgramStarter starter);

}  // namespace platform
