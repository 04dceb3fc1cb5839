#pragma once

#include <QString>
#include <QUrl>

namespace core {
class Commands;
}

namespace update {

// The silent start-up check: sends the version request and returns at once.
// An answer within the time limit marks the main window's update button and
// menu entry; no answer leaves them as they are. Never shows a message.
void CheckUPD();

// The page address the check asks (the setting, or the build's default).
QUrl versionPageUrl();

// "CheckUPD" and the update window "frmCheckUpdates".
void registerCommands(core::Commands& commands);

}  // namespace update
