#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "app/startup.h"
#include "core/app.h"
#include "data/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
  QApplication a(argc, argv);
  platform::settings::setApplicationName(QString::fromUtf8(core::kSettingsApp));
  platform::setAppTitle(QStringLiteral("TarvexOrganizer"));

  const QString dbPath = app::prepareDatabaseFile();
  if (dbPath.isEmpty()) {
    platform::msgBox(QString::fromUtf8(core::kDbMissingMessage), platform::Buttons::Ok,
                     platform::Icon::Critical);
    return 1;
  }
  if (!app::openProgramDatabase(dbPath)) return 1;
  core::app().AppVersion = QString::fromUtf8(core::kAppVersion);

  QMainWindow w;
  w.setWindowTitle(QStringLiteral("TarvexOrganizer 25 v ") + core::app().AppVersion);
  const qint64 events = core::db().count(data::Table::EVENTS);
  auto* label = new QLabel(QStringLiteral("Соревнований в базе: %1").arg(events), &w);
  label->setAlignment(Qt::AlignCenter);
  w.setCentralWidget(label);
  w.resize(800, 500);
  w.show();
  return a.exec();
}
