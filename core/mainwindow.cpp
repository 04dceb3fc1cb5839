/*
 * Holds the registered main window, forgotten once it is destroyed, and the one MainState, built
 * on first use.
 */
#include "core/mainwindow.h"
#include "core/mainstate.h"

namespace core {
namespace {
MainWindow* g_main = nullptr;
}

MainWindow::~MainWindow() {
  if (g_main == this) g_main = nullptr;
}

MainWindow* mainWindow() { return g_main; }
void setMain(MainWindow* w) { g_main = w; }

MainState& state() {
  static MainState s;
  return s;
}

}  // namespace core
