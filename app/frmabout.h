#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The computer's first two IPv4 addresses (loopback left out) and its name,
// as the judges' workplaces need them to connect.
struct NetworkIdentity {
  QString ip1, ip2, name;
};
NetworkIdentity networkIdentity();

// "Дата сборки" of the program: the program file's modification date.
QString buildDateText(const QString& programFile);

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QLabel* lblProductName;
  QLabel* lblPlatform;
  QLabel* lblVersion;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label4;
  QLineEdit* Text2[3];
  QPushButton* Command5[3];
  QPushButton* cmdOK;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace app
