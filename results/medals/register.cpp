/*
 * Binds four commands: two open a modal window, and two pass a rename on to the window of that
 * kind that is currently open, doing nothing without one.
 */
#include "results/medals/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "results/medals/windows.h"

namespace results::medals {

namespace cmd = core::cmd;

void registerCommands(core::Commands& commands) {
  // Asked anew on every run, so no main window need exist at registration.
  auto owner = [] {
    core::MainWindow* mw = core::mainWindow();
    return mw ? mw->widget() : nullptr;
  };
  commands.set(cmd::frmMedals, [owner] {
    frmMedals w(owner());
    w.exec();
  });
  commands.set(cmd::frmRegions, [owner] {
    frmRegions w(owner());
    w.exec();
  });
  commands.set(cmd::frmMedals_mnuChangeName_Click, [] {
    if (frmMedals* w = frmMedals::current()) w->mnuChangeName_Click();
  });
  commands.set(cmd::frmRegions_mnuChangeName_Click, [] {
    if (frmRegions* w = frmRegions::current()) w->mnuChangeName_Click();
  });
}

}  // namespace results::medals
