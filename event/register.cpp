#include "event/register.h"

#include "core/commands.h"
#include "core/mainwindow.h"
#include "event/frmevent.h"

namespace event {

void registerCommands(core::Commands& commands) {
  commands.set(QStringLiteral("frmEvent"), [] {
    core::MainWindow* mw = core::mainWindow();
    frmEvent card(mw ? mw->widget() : nullptr);
    card.exec();
  });
  // The popup host forwards its items to the card that is open.
  auto forward = [&](const char* name, void (frmEvent::*fn)()) {
    commands.set(QString::fromLatin1(name), [fn] {
      if (frmEvent* c = core::Card::current<frmEvent>()) (c->*fn)();
    });
  };
  forward("frmEvent.mnuAddJ_Click", &frmEvent::mnuAddJ_Click);
  forward("frmEvent.mnuEditJ_Click", &frmEvent::mnuEditJ_Click);
  forward("frmEvent.mnuDelJ_Click", &frmEvent::mnuDelJ_Click);
  forward("frmEvent.mnuLoad_Click", &frmEvent::mnuLoad_Click);
  forward("frmEvent.mnuPaste_Click", &frmEvent::mnuPaste_Click);
  forward("frmEvent.mnuCopy_Click", &frmEvent::mnuCopy_Click);
  forward("frmEvent.mnuClear_Click", &frmEvent::mnuClear_Click);
}

}  // namespace event
