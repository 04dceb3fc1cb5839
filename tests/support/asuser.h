#pragma once

// Runs one test of the running test program again in a child process as a
// user without the superuser's rights: the superuser may write in any
// folder, so read-only folders can only be tried that way. The child knows
// it is the child by TARVEX_CHILD_DIR.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace asuser {

inline QString childDir() { return qEnvironmentVariable("TARVEX_CHILD_DIR"); }

// The user the child runs as: "nobody" under the superuser, else ourselves.
inline bool privileged() { return ::geteuid() == 0; }

// Gives a file or folder to the child's user (nothing to do when not root).
inline bool giveToChild(const QString& path) {
  if (!privileged()) return true;
  const passwd* pw = ::getpwnam("nobody");
  return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// Every folder above `path` lets others through (the child is "other").
inline bool reachableByOthers(const QString& path) {
  QString p = QFileInfo(path).absolutePath();
  for (;;) {
    struct stat st {};
    if (::stat(QFile::encodeName(p).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    const QString up = QFileInfo(p).path();
    if (up == p) return true;
    p = up;
  }
}

struct Run {
  QString skipReason;  // non-empty: the child could not be started as asked
  int exitCode = -1;
  QString output;
  bool passed() const {
    return exitCode == 0 && output.contains(QLatin1String("[  PASSED  ] 1 test"));
  }
};

inline Run runChild(const QString& testName, const QString& dir) {
  Run r;
  QString program = QCoreApplication::applicationFilePath();
  QStringList args{QStringLiteral("--gtest_filter=") + testName};
  if (privileged()) {
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty() || !::getpwnam("nobody")) {
      r.skipReason = QStringLiteral("running as root, and setpriv or the user nobody is missing");
      return r;
    }
    if (!reachableByOthers(program) || !reachableByOthers(dir + QStringLiteral("/x"))) {
      r.skipReason = QStringLiteral(
          "running as root, and the test program or its folder is closed to other users");
      return r;
    }
    args = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups"), program} +
           args;
    program = setpriv;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TARVEX_CHILD_DIR"), dir);
  env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/tmp"));
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) p.kill();
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromLocal8Bit(p.readAll());
  return r;
}

}  // namespace asuser
