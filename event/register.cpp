/*
 * Binds command names to the event card: one handler opens the card modally, the others act on
 * whichever card is open when they run.
 */
#include "event/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "event/frmevent.h"

namespace cmd = core::cmd;

namespace event {

void registerCommands(core::Commands& commands) {
  commands.set(cmd::frmEvent, [] {
    core::MainWindow* mw = core::mainWindow();
    frmEvent card(mw ? mw->widget() : nullptr);
    card.exec();
  });
  // The popup host forwards its items to the card that is open.
  auto forward = [&](const char* name, void (frmEvent::*fn)()) {
    // Captures just `fn`, by value: `forward` and what it refers to end with this function, while
    // the handlers run later.
    commands.set(QString::fromLatin1(name), [fn] {
      // With no card open the command does nothing.
      if (frmEvent* c = core::Card::current<frmEvent>()) (c->*fn)();
    });
  };
  forward(cmd::frmEvent_mnuAddJ_Click, &frmEvent::mnuAddJ_Click);
  forward(cmd::frmEvent_mnuEditJ_Click, &frmEvent::mnuEditJ_Click);
  forward(cmd::frmEvent_mnuDelJ_Click, &frmEvent::mnuDelJ_Click);
  forward(cmd::frmEvent_mnuLoad_Click, &frmEvent::mnuLoad_Click);
  forward(cmd::frmEvent_mnuPaste_Click, &frmEvent::mnuPaste_Click);
  forward(cmd::frmEvent_mnuCopy_Click, &frmEvent::mnuCopy_Click);
  forward(cmd::frmEvent_mnuClear_Click, &frmEvent::mnuClear_Click);
}

}  // namespace event
