#include <QApplication>

#include "app/frmmain.h"
#include "app/startup.h"
#include "platform/mediabackend.h"

int main(int argc, char** argv) {
  platform::prepareMediaBackend();
  QApplication a(argc, argv);
  app::prepareApplication(a);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  app::StartResult r = app::Main(args);
  if (r.ended) return r.exitCode;
  // The program ends when the main window closes, whatever else stays hidden.
  QObject::connect(&a, &QApplication::lastWindowClosed, &a, &QApplication::quit);
  a.setQuitOnLastWindowClosed(true);
  return a.exec();
}
