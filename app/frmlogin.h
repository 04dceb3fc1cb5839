#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace app {

// The start-up login window; OK tells whether the password was accepted.
class frmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit frmLogin(QWidget* parent = nullptr);
  bool OK = false;

  QLineEdit* txtUserName;
  QLineEdit* txtPassword;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void cmdOK_Click();
};

// Sets a new login: user name and the password twice.
class frmInputPSW : public QDialog {
  Q_OBJECT
 public:
  explicit frmInputPSW(QWidget* parent = nullptr);
  bool LoginSucceeded = false;

  QLineEdit* txtUserName;
  QLineEdit* txtPassword;
  QLineEdit* txtPassword1;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void cmdOK_Click();
};

// The menu item "Установить/отменить пароль": `ticked` is the item's state
// before the click; returns its state afterwards.
bool mnuPassword_Click(QWidget* parent, bool ticked);

}  // namespace app
