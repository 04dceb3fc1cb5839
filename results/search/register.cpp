/*
 * Binds the search dialog to the command table: one command builds and runs it modally, and the
 * other three forward to the instance frmFind::current() returns, doing nothing when there is
 * none.
 */
#include "results/search/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "results/frmresults.h"
#include "results/search/frmfind.h"

namespace results::search {

namespace cmd = core::cmd;

void registerCommands(core::Commands& commands) {
  commands.set(cmd::frmFind, [] {
    // Over the results window when it opened the search, else the main window.
    QWidget* owner = frmResults::current();
    if (!owner) owner = core::mainWindow() ? core::mainWindow()->widget() : nullptr;
    // The dialog is a local and exec() returns only once it closes, so it is destroyed when the
    // command ends.
    frmFind w(owner);
    w.exec();
  });
  commands.set(cmd::frmFind_mnuDetalies_Click, [] {
    if (frmFind* w = frmFind::current()) w->mnuDetalies_Click();
  });
  commands.set(cmd::frmFind_mnuShow_Click, [] {
    if (frmFind* w = frmFind::current()) w->mnuShow_Click();
  });
  commands.set(cmd::frmFind_mnuClearAll_Click, [] {
    if (frmFind* w = frmFind::current()) w->mnuClearAll_Click();
  });
}

}  // namespace results::search
