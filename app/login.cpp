/*
 * Handles the start-up login: keeps the user name and password record together in one setting,
 * splits them again to check a typed password, and reads or writes the on/off switch. New logins
 * and renewed records both go through makeLoginString, so parseLoginString can read either.
 */
#include "app/login.h"

#include <pwd.h>
#include <unistd.h>

#include "core/settingkeys.h"
#include "platform/password.h"

namespace app::login {

namespace keys = core::keys;

Stored parseLoginString(const QString& value) {
  Stored s;
  // Searching from the end lets a user name contain "#": "a#b#rec" gives user "a#b". The record
  // itself must not contain one.
  const qsizetype hash = value.lastIndexOf(QLatin1Char('#'));
  if (hash < 0) {
    s.user = value;
  } else {
    s.user = value.left(hash);
    s.record = value.mid(hash + 1);
  }
  return s;
}

QString makeLoginString(const QString& user, const QString& record) {
  return user + QLatin1Char('#') + record;
}

// Any value other than the exact marker counts as off.
bool loginOn() { return keys::read(keys::WinState) == QLatin1String(keys::kLoginOn); }

void setLoginOn(bool on) {
  keys::write(keys::WinState, QString::fromLatin1(on ? keys::kLoginOn : keys::kLoginOff));
}

QString systemUserName() {
  QString u = qEnvironmentVariable("USER");
  if (u.isEmpty()) u = qEnvironmentVariable("LOGNAME");
  if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
  // Services and some terminals start without these: ask the account database.
  if (u.isEmpty())
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
      u = QString::fromLocal8Bit(pw->pw_name);
  return u;
}

bool acceptPassword(const QString& typed) {
  const QString value = keys::read(keys::LoginString);
  const Stored s = parseLoginString(value);
  if (platform::password::verify(typed, s.record)) {
    // Only here is the plain password known to match, so the record can be renewed; the user name
    // is kept.
    if (platform::password::needsRehash(s.record))
      keys::write(keys::LoginString,
                  makeLoginString(s.user, platform::password::makeRecord(typed)));
    return true;
  }
  const QString master = keys::read(keys::MasterPassword);
  // The master password is only ever set in the current form.
  return !master.isEmpty() && platform::password::verifyCurrent(typed, master);
}

NewPasswordCheck checkNewPassword(const QString& user, const QString& p1, const QString& p2) {
  // Blank names are reported before a mismatch. Passwords are compared untrimmed.
  if (user.trimmed().isEmpty()) return NewPasswordCheck::NoUser;
  if (p1 != p2) return NewPasswordCheck::Mismatch;
  if (p1.trimmed().isEmpty()) return NewPasswordCheck::NoPassword;
  return NewPasswordCheck::Ok;
}

void storeLogin(const QString& user, const QString& password) {
  keys::write(keys::LoginString, makeLoginString(user, platform::password::makeRecord(password)));
}

}  // namespace app::login
