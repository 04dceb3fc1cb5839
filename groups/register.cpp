#include "groups/register.h"

#include "core/commands.h"
#include "core/mainwindow.h"
#include "groups/frmflow.h"

namespace groups {

void registerCommands(core::Commands& commands) {
  commands.set(QStringLiteral("frmFlow"), [] {
    core::MainWindow* mw = core::mainWindow();
    frmFlow card(mw ? mw->widget() : nullptr);
    card.exec();
  });
  commands.set(QStringLiteral("frmFlow.mnuOFP_Click"), [](int index) {
    if (frmFlow* c = core::Card::current<frmFlow>()) c->mnuOFP_Click(index);
  });
}

}  // namespace groups
