/*
 * Binds command ids to lambdas in the shared Commands object, with the medals and search modules
 * adding theirs to the same object. One lambda creates the results window and stays in exec()
 * until it closes. The others act on a window or details view that is already open: they fetch the
 * current instance when the command runs and do nothing if there is none.
 */
#include "results/register.h"

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "results/frmresdetalies.h"
#include "results/frmresults.h"
#include "results/medals/register.h"

#include "results/search/register.h"

namespace cmd = core::cmd;

namespace results {

void registerCommands(core::Commands& commands) {
  medals::registerCommands(commands);
  commands.set(cmd::frmResults, [] {
    core::MainWindow* mw = core::mainWindow();
    frmResults w(mw ? mw->widget() : nullptr);
    w.exec();
  });
  // The instance is fetched at call time, not captured, because this registration outlives each
  // window that the frmResults command puts on its stack.
  commands.set(cmd::frmResults_mnuDetalies_Click, [] {
    if (frmResults* w = frmResults::current()) w->mnuDetalies_Click();
  });
  commands.set(cmd::frmResults_mnuShow_Click, [] {
    if (frmResults* w = frmResults::current()) w->mnuShow_Click();
  });
  commands.set(cmd::frmResults_mnuFind_Click, [] {
    if (frmResults* w = frmResults::current()) w->mnuFind_Click();
  });
  search::registerCommands(commands);
  commands.set(cmd::frmResDetalies_OFP_ToExcelTable, [] {
    if (frmResDetalies* v = frmResDetalies::current()) v->OFP_ToExcelTable();
  });
  commands.set(cmd::frmResDetalies_EST_ToExcelTable, [] {
    if (frmResDetalies* v = frmResDetalies::current()) v->EST_ToExcelTable();
  });
  commands.set(cmd::frmResDetalies_ART_ToExcelTable, [] {
    if (frmResDetalies* v = frmResDetalies::current()) v->ART_ToExcelTable();
  });
  commands.set(cmd::frmResDetalies_AER_ToExcelTable, [] {
    if (frmResDetalies* v = frmResDetalies::current()) v->AER_ToExcelTable();
  });
  commands.set(cmd::frmResDetalies_KAT_ToExcelTable, [] {
    if (frmResDetalies* v = frmResDetalies::current()) v->KAT_ToExcelTable();
  });
}

}  // namespace results
