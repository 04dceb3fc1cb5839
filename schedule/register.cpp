#include "schedule/register.h"

#include <QPointer>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "platform/dialogs.h"
#include "schedule/frmbrake.h"
#include "schedule/frmcalendar.h"
#include "schedule/frmchangefldate.h"
#include "schedule/frmdate.h"
#include "schedule/frmsubflow.h"
#include "schedule/timing.h"

namespace cmd = core::cmd;

namespace schedule {

namespace {

template <typename W>
void showModal() {
  core::Context h = mainContext();
  if (!h.tv || !h.db || !h.tv->currentItem()) return;
  try {
    W w(h, h.owner);
    w.exec();
  } catch (const data::DbError& e) {
    core::errorBox(e);
  }
}

}  // namespace

void registerCommands(core::Commands& c) {
  c.set(cmd::TimeControll, [] {
    // A failed run leaves the data as it was (one transaction); say so.
    try {
      TimeControll();
    } catch (const data::DbError& e) {
      core::errorBoxOrPass(e);
    }
  });
  c.set(cmd::frmDate, [] { showModal<frmDate>(); });
  c.set(cmd::frmBrake, [] { showModal<frmBrake>(); });
  // Modal in both modes, so the list refill that follows sees the new flow.
  c.set(cmd::frmSubFlow, [](int) { showModal<frmSubFlow>(); });
  c.set(cmd::frmChangeFlDate, [] { showModal<frmChangeFlDate>(); });
  // Beside the main window, one at a time.
  c.set(cmd::frmCalendar, [] {
    static QPointer<frmCalendar> open;
    if (!open) {
      core::MainWindow* w = core::mainWindow();
      open = new frmCalendar(w ? w->widget() : nullptr);
      open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
  });
}

}  // namespace schedule
