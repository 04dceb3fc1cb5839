// Shared test entry: a QApplication on the offscreen platform, settings in a
// private temporary file, nothing opened on the desktop, and every fault of
// the program itself (an undeclared command name ...) a failure of the test.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/faults.h"
#include "platform/mediabackend.h"
#include "platform/settings.h"
#include "platform/shell.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TARVEX_NO_OPEN", "1");
  platform::prepareMediaBackend();
  // The judges' server of the network edition listens on any free port.
  if (!qEnvironmentVariableIsSet("TARVEX_NET_PORT")) qputenv("TARVEX_NET_PORT", "0");
  QApplication app(argc, argv);
  QTemporaryDir settingsDir;
  platform::settings::setStoreFile(settingsDir.filePath(QStringLiteral("settings.ini")));
  platform::setNoOpen(true);
  platform::setFaultHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
