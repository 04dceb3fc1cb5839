/*
 * Builds the two password dialogs and the menu action that turns the login on or off. Both
 * constructors fill in the user name from the stored login and connect OK to their own handler,
 * while Cancel simply rejects. The dialogs answer through a public flag, OK or LoginSucceeded, set
 * just before accept(), so closing or cancelling leaves it false. mnuPassword_Click runs one of
 * them modally, reads that flag and changes the login switch only after a success.
 */
#include "app/frmlogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/login.h"
#include "core/settingkeys.h"
#include "platform/dialogs.h"

namespace app {

namespace {

QLineEdit* passwordBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setEchoMode(QLineEdit::Password);
  return e;
}

// OK (default, Enter) and Cancel (Esc) at the bottom right.
QHBoxLayout* buttonRow(QDialog* d, QPushButton*& ok, QPushButton*& cancel) {
  // Both buttons are handed back through the reference parameters. Cancel is fully wired here, but
  // OK does nothing until the calling constructor connects it to its handler.
  ok = new QPushButton(QStringLiteral("OK"), d);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Cancel"), d);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

QString storedUserOrSystem() {
  // An empty setting means no login has been stored yet, so the system's user name stands in for
  // it.
  const QString v = core::keys::read(core::keys::LoginString);
  return v.isEmpty() ? login::systemUserName() : login::parseLoginString(v).user;
}

}  // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Login"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  txtUserName = new QLineEdit(this);
  txtUserName->setObjectName(QStringLiteral("txtUserName"));
  // The name is shown for information only: cmdOK_Click passes just the password on to be checked.
  txtUserName->setReadOnly(true);
  txtPassword = passwordBox(this, "txtPassword");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Логин:"), txtUserName);
  form->addRow(QStringLiteral("Пароль:"), txtPassword);
  auto* v = new QVBoxLayout(this);
  v->addLayout(form);
  v->addLayout(buttonRow(this, cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
  // Every showing reads the stored login afresh.
  txtUserName->setText(storedUserOrSystem());
  txtPassword->setFocus();
  setMinimumWidth(320);
}

void frmLogin::cmdOK_Click() {
  // The flag is set before accept(), so whoever called exec() finds it ready. A wrong password
  // leaves the dialog open with the old text selected, and the next typing replaces it.
  if (login::acceptPassword(txtPassword->text())) {
    OK = true;
    accept();
    return;
  }
  platform::msgBox(QStringLiteral("Неверный пароль, попробуйте еще раз!"), platform::Buttons::Ok,
                   platform::Icon::Exclamation, QStringLiteral("Login"), this);
  txtPassword->setFocus();
  txtPassword->selectAll();
}

frmInputPSW::frmInputPSW(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmInputPSW"));
  setWindowTitle(QStringLiteral("Установить пароль"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  txtUserName = new QLineEdit(this);
  txtUserName->setObjectName(QStringLiteral("txtUserName"));
  txtPassword = passwordBox(this, "txtPassword");
  txtPassword1 = passwordBox(this, "txtPassword1");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Логин:"), txtUserName);
  form->addRow(QStringLiteral("Введите пароль:"), txtPassword);
  form->addRow(QStringLiteral("Повторите пароль:"), txtPassword1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(form);
  v->addLayout(buttonRow(this, cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, &frmInputPSW::cmdOK_Click);
  txtUserName->setText(storedUserOrSystem());
  setMinimumWidth(340);
}

void frmInputPSW::cmdOK_Click() {
  using C = login::NewPasswordCheck;
  const C c =
      login::checkNewPassword(txtUserName->text(), txtPassword->text(), txtPassword1->text());
  // The texts are plain char literals holding Cyrillic, so they go through fromUtf8 instead of the
  // QStringLiteral used elsewhere.
  auto warn = [this](const char* text) {
    platform::msgBox(QString::fromUtf8(text), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), this);
  };
  switch (c) {
    case C::NoUser:
      warn("Введите логин!");
      txtUserName->setFocus();
      txtUserName->setCursorPosition(0);
      return;
    // Two results share a branch because both send the user back to the first password box; only
    // the message differs.
    case C::Mismatch:
    case C::NoPassword:
      warn(c == C::Mismatch ? "Введенные пароли не совпадают!" : "Введите пароль!");
      txtPassword->setFocus();
      txtPassword->setCursorPosition(0);
      return;
    case C::Ok: break;
  }
  // Reached only with C::Ok, since the other cases return above. This stores the login but does
  // not switch it on; mnuPassword_Click does that after seeing LoginSucceeded.
  login::storeLogin(txtUserName->text(), txtPassword->text());
  LoginSucceeded = true;
  accept();
}

bool mnuPassword_Click(QWidget* parent, bool ticked) {
  const bool nowTicked = !ticked;
  if (nowTicked) {
    frmInputPSW w(parent);
    w.exec();
    // A cancelled dialog returns the state the item had before the click, so the tick does not
    // change.
    if (!w.LoginSucceeded) return false;
    login::setLoginOn(true);
    platform::msgBox(QStringLiteral("Пароль для входа в программу установлен!"),
                     platform::Buttons::Ok, platform::Icon::Information, QString(), parent);
    return true;
  }
  frmLogin w(parent);
  // Turning the login off reuses the start-up dialog under another title, so the current password
  // must be entered first.
  w.setWindowTitle(QStringLiteral("Отменить пароль"));
  w.exec();
  // Without an accepted password the login stays on and the item stays ticked.
  if (!w.OK) return true;
  login::setLoginOn(false);
  platform::msgBox(QStringLiteral("Использование пароля отменено!"), platform::Buttons::Ok,
                   platform::Icon::Information, QString(), parent);
  return false;
}

}  // namespace app
