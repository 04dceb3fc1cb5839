#pragma once

#include <QString>
#include <functional>

class QMenu;
class QAction;
class QPixmap;

// The hidden window that owns the popup menus of every window, their item
// pictures and the apparatus pictures. A window opens a popup at the mouse
// pointer; the chosen item calls the procedure of the window that owns the
// command (core::commands()).
namespace core {

class PopupHost {
 public:
  virtual ~PopupHost();
  // mnuPopup1 .. mnuPopup20; nullptr for another number.
  virtual QMenu* popup(int n) = 0;
  // An item by name ("mnuBeep", "mnuPasteGirl", "mnuOFP(1)"), or nullptr.
  virtual QAction* item(const QString& name) = 0;
  // Apparatus picture Picture7(7..34); nullptr outside that range.
  virtual const QPixmap* Picture7(int index) const = 0;
  // Attaches the pictures of every popup item again.
  virtual void Form_Load() = 0;
};

// The host, loaded on first use.
PopupHost* popupHost();
// The host when it is loaded; never loads it.
PopupHost* loadedPopupHost();
void setPopupHostFactory(std::function<PopupHost*()> make);
// Drops the host (program end, tests).
void releasePopupHost();

}  // namespace core
