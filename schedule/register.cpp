#include "schedule/register.h"

#include "core/commands.h"
#include "core/mainwindow.h"
#include "schedule/frmchangefldate.h"
#include "schedule/frmdate.h"
#include "schedule/timing.h"

namespace schedule {

namespace {

template <typename W>
void showModal() {
  Host h = mainHost();
  if (!h.tv || !h.db) return;
  W w(h, h.owner);
  w.exec();
}

}  // namespace

void registerCommands(core::Commands& c) {
  c.set(QStringLiteral("TimeControll"), [] { TimeControll(); });
  c.set(QStringLiteral("frmDate"), [] { showModal<frmDate>(); });
  c.set(QStringLiteral("frmChangeFlDate"), [] { showModal<frmChangeFlDate>(); });
}

}  // namespace schedule
