// The report program: started by the main program with "<group key>|<event
// key>" on its command line, writes one summary protocol and ends.
#include <QApplication>
#include <QFileInfo>

#include "core/app.h"
#include "data/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/translations.h"

int main(int argc, char** argv) {
  QApplication a(argc, argv);
  platform::settings::setApplicationName(QString::fromUtf8(core::kReportSettingsApp));
  platform::setAppTitle(QStringLiteral("Pellory"));
  platform::installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));

  const QString dbPath = core::defaultDbPath();
  if (!QFileInfo(dbPath).isFile()) {
    platform::msgBox(QString::fromUtf8(core::kDbMissingMessage), platform::Buttons::Ok,
                     platform::Icon::Critical);
    return 1;
  }
  try {
    core::setDb(data::Database::open(dbPath));
  } catch (const data::DbError& e) {
    core::errorBox(e);
    return 1;
  }
  core::app().DBPath = dbPath;
  return 0;
}
