// The report program: started by the main program with "<group key>|<event
// key>|" on its command line, writes one summary protocol and ends.
#include <QApplication>

#include "core/app.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "platform/translations.h"
#include "reportprog/reportprog.h"

int main(int argc, char** argv) {
  QApplication a(argc, argv);
  platform::settings::setApplicationName(QString::fromUtf8(core::kReportSettingsApp));
  platform::setAppTitle(QStringLiteral("Pellory"));
  platform::installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
  // The options dialog in the faces the main program shows it in.
  platform::installFontSubstitutes();
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  return reportprog::run(args);
}
