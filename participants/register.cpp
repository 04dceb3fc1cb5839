#include "participants/register.h"

#include <QTreeWidget>

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "participants/frmgirl.h"
#include "participants/ops/register.h"
#include "platform/dialogs.h"
#include "schedule/host.h"

namespace cmd = core::cmd;

namespace participants {

namespace {

void openCard(bool add) {
  core::Context ctx = schedule::mainContext();
  core::MainState& st = ctx.st ? *ctx.st : core::state();
  if (add) {
    const QString key = ctx.selectedKey();
    QTreeWidgetItem* node = ctx.tv ? ctx.tv->currentItem() : nullptr;
    if (key.endsWith(QLatin1Char('F')) && node && node->childCount() == 0) {
      platform::msgBox(QString::fromUtf8("В группе должен быть хотя бы один поток!"),
                       platform::Buttons::Ok, platform::Icon::Exclamation);
      return;
    }
    st.CurKey = key;
  } else {
    QTreeWidgetItem* row = ctx.lv ? ctx.lv->currentItem() : nullptr;
    if (!row) return;
    st.CurKey = row->text(9);
  }
  st.AddGirl = add;
  core::MainWindow* mw = core::mainWindow();
  frmGirl card(ctx, mw ? mw->widget() : nullptr);
  card.exec();
}

}  // namespace

void registerCommands(core::Commands& commands) {
  commands.set(cmd::NewGirl, [] { openCard(true); });
  commands.set(cmd::EditGirl, [] { openCard(false); });
  registerEntryOps(commands);
}

}  // namespace participants
