#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/frmmain.h"
#include "app/frmmnupict.h"
#include "app/startup.h"
#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "support/printers.h"

// A fresh data folder and settings store; the registrations a test makes are
// removed again afterwards.
struct AppFixture {
  QTemporaryDir dir;
  QString data = dir.filePath(QStringLiteral("data"));
  QString dbFile = dir.filePath(QStringLiteral("data/VelskoDB.mdb"));
  QString tmplFile = dir.filePath(QStringLiteral("data/tmpVelskoDB.mdb"));
  QStringList registered;

  AppFixture() {
    QDir().mkpath(data);
    qputenv("TARVEX_DATA_DIR", data.toLocal8Bit());
    platform::settings::setStoreFile(dir.filePath(QStringLiteral("settings.ini")));
    core::setPopupHostFactory([] { return new app::frmMnuPict(); });
    core::state() = core::MainState();
    core::app() = core::AppValues();
  }
  ~AppFixture() {
    for (const QString& n : registered) {
      core::commands().remove(n);
      core::commands().setQuery(n, {});
    }
    core::releasePopupHost();
    core::closeDb();
    qunsetenv("TARVEX_DATA_DIR");
  }
  // The shipped template put beside the data file (or as the data file).
  void putTemplate(const QString& to) const {
    QFile::remove(to);
    QFile::copy(QStringLiteral(TARVEX_BIN_DIR "/tmpVelskoDB.mdb"), to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
  }
  void record(const QString& name, QStringList& log) {
    registered << name;
    core::commands().set(name, core::Commands::Fn([&log, name](int arg) {
                           log << (arg ? name + QStringLiteral("(%1)").arg(arg) : name);
                         }));
  }
  void set(const QString& name, std::function<void()> fn) {
    registered << name;
    core::commands().set(name, std::move(fn));
  }
  // A started program with what its first paint would build built; the
  // caller owns the window.
  app::StartResult start(const QStringList& args = {}) {
    app::StartResult r = app::Main(args);
    app::finishStart();
    return r;
  }
};
