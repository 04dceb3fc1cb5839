#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The computer's addresses and its name, as the judges' workplaces need them
// to connect: the first IPv4 address of the first adapter and of the second.
struct NetworkIdentity {
  QString ip1, ip2, name;
};
// One network adapter as the system lists it.
struct Adapter {
  bool up = false;
  bool loopback = false;
  QStringList ipv4;  // in the adapter's own order
};
// Adapters that are up, not loopback and have an IPv4 address count.
NetworkIdentity networkIdentity(const std::vector<Adapter>& adapters, const QString& name);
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
