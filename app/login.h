#pragma once

#include <QString>

// The start-up login: the switch in "WinState", the user name and password
// record in "LoginString", the installation's master password record.
namespace app::login {

struct Stored {
  QString user;    // text before the last "#"
  QString record;  // password record after it; empty: none
};
// Splits a "LoginString" value at its last "#".
Stored parseLoginString(const QString& value);
QString makeLoginString(const QString& user, const QString& record);

// True when "WinState" holds the login-on marker.
bool loginOn();
void setLoginOn(bool on);

// The user logged on to the computer.
QString systemUserName();

// The typed password opens the login: it matches the stored record (no
// record: only the empty password does), or the master password when one
// is set (a record of the current kind only). A user's record of the
// earlier kind that opens is replaced in the settings by a current record.
bool acceptPassword(const QString& typed);

// Checks of the password window, in their order.
enum class NewPasswordCheck { Ok, NoUser, Mismatch, NoPassword };
NewPasswordCheck checkNewPassword(const QString& user, const QString& p1, const QString& p2);
// Stores the user name (as typed) and the record of the password.
void storeLogin(const QString& user, const QString& password);

}  // namespace app::login
