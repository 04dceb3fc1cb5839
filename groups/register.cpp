#include "groups/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "groups/frmflow.h"

namespace cmd = core::cmd;

namespace groups {

void registerCommands(core::Commands& commands) {
  commands.set(cmd::frmFlow, [] {
    core::MainWindow* mw = core::mainWindow();
    frmFlow card(mw ? mw->widget() : nullptr);
    card.exec();
  });
  commands.set(cmd::frmFlow_mnuOFP_Click, [](int index) {
    if (frmFlow* c = core::Card::current<frmFlow>()) c->mnuOFP_Click(index);
  });
}

}  // namespace groups
