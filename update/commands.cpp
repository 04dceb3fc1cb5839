/*
 * Binds the update commands to their names and runs the silent check. CheckUPD tests the address
 * and the connection, sends the request and returns; the comparison happens later, in the
 * callback.
 */
#include "update/commands.h"

#include <QCoreApplication>
#include <QWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "core/settingkeys.h"
#include "update/frmcheckupdates.h"
#include "update/request.h"
#include "update/version.h"

namespace update {

QUrl versionPageUrl() {
  // StrictMode turns a malformed setting into an invalid address instead of letting Qt repair it.
  return QUrl(core::keys::read(core::keys::UpdateCheckUrl).trimmed(), QUrl::StrictMode);
}

void CheckUPD() {
  const QUrl url = versionPageUrl();
  if (url.isEmpty() || !allowedUrl(url)) return;
  if (!shouldSend(currentReachability(), url)) return;
  core::MainWindow* main = core::mainWindow();
  // Owned by the main window: closing it before the answer drops the check.
  QObject* owner = main && main->widget() ? static_cast<QObject*>(main->widget())
                                          : static_cast<QObject*>(QCoreApplication::instance());
  auto* request = new VersionRequest(owner);
  const QString own = core::app().AppVersion;
  // Runs after CheckUPD has returned, so the version is captured by value and the main window is
  // looked up again. An older or equal remote version clears the mark.
  request->start(url, [request, own](const std::optional<QString>& page) {
    request->deleteLater();
    if (!page) return;
    const QString remote = FindRemoteVersion(*page, versionMarker(own));
    if (core::MainWindow* m = core::mainWindow()) m->SetUpdatesAvailable(isNewer(own, remote));
  });
}

void registerCommands(core::Commands& commands) {
  commands.set(QString::fromLatin1(core::cmd::CheckUPD), [] { CheckUPD(); });
  commands.set(QString::fromLatin1(core::cmd::frmCheckUpdates), [] { showCheckUpdates(); });
}

}  // namespace update
