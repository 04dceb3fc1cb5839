/*
 * Binds command identifiers to the lambdas that open the login, tips, about, rules and view
 * settings windows, start the manuals and hook the mouse wheel. The login, tips, about and view
 * settings dialogs are local objects run with exec(), so each lives only as long as its command.
 * The main window is looked up when a command runs, not when it is registered, so registration may
 * come before that window exists.
 */
#include "app/framewindows.h"

#include <QAction>
#include <QScrollBar>

#include "app/frmabout.h"
#include "app/frmadvice.h"
#include "app/frmhelpres.h"
#include "app/frmlogin.h"
#include "app/frmmain.h"
#include "app/frmscreen.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "platform/wheel.h"

namespace cmd = core::cmd;

namespace app {

namespace {

QWidget* owner() {
  core::MainWindow* m = core::mainWindow();
  return m ? m->widget() : nullptr;
}

}  // namespace

void registerFrameWindows(core::Commands& c) {
  c.setQuery(cmd::frmLogin, [] {
    frmLogin w;
    w.exec();
    // The answer is the dialog's OK field, read after exec() returns, not the result code of
    // exec().
    return w.OK;
  });
  c.set(cmd::mnuPassword_Click, [] {
    core::MainWindow* m = core::mainWindow();
    QAction* item = m ? m->action(QStringLiteral("mnuPassword")) : nullptr;
    if (!item) return;
    // The click has already reversed the tick.
    item->setChecked(mnuPassword_Click(owner(), !item->isChecked()));
  });
  c.set(cmd::frmAdvice, [](int fromMenu) {
    frmAdvice w(owner());
    if (fromMenu == 1) w.setWindowTitle(QStringLiteral("Полезные советы"));
    w.exec();
  });
  c.set(cmd::frmAbout, [] {
    frmAbout w(owner());
    w.exec();
  });
  c.set(cmd::frmHelpRes, [] { showRules(owner()); });
  c.set(cmd::mnuHelpFilePDF_Click, [] { mnuHelpFilePDF_Click(); });
  c.set(cmd::mnuNetManual_Click, [] { mnuNetManual_Click(); });
  c.set(cmd::mnuHelpFilePDF_FIN_Click, [] { mnuHelpFilePDF_FIN_Click(); });
  c.set(cmd::frmScreen, [] {
    auto* m = dynamic_cast<frmMain*>(core::mainWindow());
    if (!m) return;
    frmScreen w(*m);
    w.exec();
  });
  c.set(cmd::HookMouseWheel, [] {
    if (QWidget* w = owner())
      if (auto* bar = w->findChild<QScrollBar*>(QStringLiteral("FlatScrollBar1")))
        platform::HookMouseWheel(bar);
  });
}

}  // namespace app
