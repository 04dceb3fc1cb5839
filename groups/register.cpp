#include "groups/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "groups/frmflow.h"
#include "groups/frmlist.h"

namespace cmd = core::cmd;

namespace groups {

void registerCommands(core::Commands& commands) {
  commands.set(cmd::frmFlow, [] {
    core::MainWindow* mw = core::mainWindow();
    frmFlow card(mw ? mw->widget() : nullptr);
    card.exec();
  });
  // The deferred opening of the builder (new group, or the re-build of
  // chFlowCode when ChangeFlow is set).
  commands.set(cmd::frmList, [] {
    core::MainWindow* mw = core::mainWindow();
    frmList w(mw ? mw->widget() : nullptr);
    w.exec();
  });
  commands.set(cmd::frmList_mnuOFP_Click, [](int index) {
    if (frmList* w = core::Card::current<frmList>()) w->mnuOFP_Click(index);
  });
  commands.set(cmd::frmFlow_mnuOFP_Click, [](int index) {
    if (frmFlow* c = core::Card::current<frmFlow>()) c->mnuOFP_Click(index);
  });
}

}  // namespace groups
