/*
 * Creates the popup host through the registered factory when first asked for, and forgets it when
 * it is destroyed.
 */
#include "core/popuphost.h"

namespace core {
namespace {
std::function<PopupHost*()> g_make;
PopupHost* g_host = nullptr;
}  // namespace

PopupHost::~PopupHost() {
  if (g_host == this) g_host = nullptr;
}

PopupHost* popupHost() {
  if (!g_host && g_make) g_host = g_make();
  return g_host;
}

PopupHost* loadedPopupHost() { return g_host; }

void setPopupHostFactory(std::function<PopupHost*()> make) { g_make = std::move(make); }

void releasePopupHost() {
  PopupHost* h = g_host;
  // Cleared first, so loadedPopupHost() gives null while the destructor runs.
  g_host = nullptr;
  delete h;
}

}  // namespace core
