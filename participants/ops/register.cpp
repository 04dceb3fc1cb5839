/*
 * Registers the commands that copy, paste and delete entries and open the four rename windows.
 * Each handler builds its own context when it runs, so it works with the tree, list and database
 * of that moment, and it does nothing if one it needs is absent. The refresh hooks in that context
 * lead back to the command registry by name.
 */
#include "participants/ops/register.h"

#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "participants/ops/entryops.h"
#include "participants/ops/frmchange.h"
#include "schedule/host.h"

namespace participants {

namespace cmd = core::cmd;

namespace {

void run(const char* name) { core::commands().run(QString::fromLatin1(name)); }

// The main window's context with the refreshes these operations run.
core::Context opsContext() {
  core::Context c = schedule::mainContext();
  c.fillTable = [] { run(cmd::FillTable); };
  c.timeControll = [] { run(cmd::TimeControll); };
  c.calcNumbers = [] { run(cmd::CalcNumbers); };
  return c;
}

// Besides the tree and the database a rename needs a current row in the list. The context lives on
// this stack frame until exec() returns, so it outlasts the window.
template <class W>
void showRename() {
  core::Context c = opsContext();
  if (!c.tv || !c.db || !c.lv || !c.lv->currentItem()) return;
  W w(c, c.owner);
  w.exec();
}

std::optional<QString> chooseFlow(const core::Context& c, const QString& groupKey,
                                  const QString& preselected, bool listRows) {
  // A cancelled window and an accepted one without a choice give the same nullopt, so the caller
  // has one case to handle.
  frmFlowSelect w(c.database(), groupKey, preselected, listRows, c.owner);
  if (w.exec() != QDialog::Accepted || w.chosen().isEmpty()) return std::nullopt;
  return w.chosen();
}

}  // namespace

void registerEntryOps(core::Commands& commands) {
  commands.set(cmd::CopyGirl, [] {
    core::Context c = opsContext();
    if (c.tv && c.db) CopyGirl(c, clipboard());
  });
  commands.set(cmd::PasteGirl, [] {
    core::Context c = opsContext();
    if (!c.tv || !c.db) return;
    // The callback holds the local context by reference, so it may be called only while PasteGirl
    // runs.
    PasteGirl(c, clipboard(), [&c](const QString& g, const QString& pre, bool rows) {
      return chooseFlow(c, g, pre, rows);
    });
  });
  commands.set(cmd::DelGirl, [] {
    core::Context c = opsContext();
    if (c.tv && c.db) DelGirl(c);
  });
  commands.set(cmd::frmChangeClub, [] { showRename<frmChangeClub>(); });
  commands.set(cmd::frmChangeCoach, [] { showRename<frmChangeCoach>(); });
  commands.set(cmd::frmChangeCity, [] { showRename<frmChangeCity>(); });
  commands.set(cmd::frmChangeCategory, [] { showRename<frmChangeCategory>(); });
}

}  // namespace participants
