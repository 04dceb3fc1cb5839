/*
 * Ties the ids of the export and import windows to handlers, so each window opens when its command
 * is run.
 */
#include "exchange/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "exchange/frmeventload.h"
#include "exchange/frmeventunload.h"

namespace exchange {

void registerCommands(core::Commands& commands) {
  commands.set(QString::fromLatin1(core::cmd::frmEventUnload), [] { showEventUnload(); });
  commands.set(QString::fromLatin1(core::cmd::frmEventLoad), [] { showEventLoad(); });
}

}  // namespace exchange
