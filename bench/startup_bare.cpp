// The yardstick of the start-up bench: a Qt program that shows one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication a(argc, argv);
  QLabel l(QStringLiteral("Окно"));
  l.resize(400, 200);
  l.show();
  return a.exec();
}
