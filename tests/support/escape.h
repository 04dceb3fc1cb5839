#pragma once

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "support/click.h"
#include "support/wait.h"

namespace support {

// An Escape as the system gives it, to the focused window. With none (a
// read window gone, the offscreen system gives the focus back to nothing),
// to the window a window manager gives the focus: the modal window on top,
// which takes it as it opens (a step's window shown meanwhile over the one
// the user was in), else the window of `orElse`. Never to a window that a
// modal one blocks while no window of the program is active: no system
// gives a key there, and the program never gets it.
inline void sendEscape(QWidget* orElse, bool press, bool repeat = false) {
  QWindow* win = QGuiApplication::focusWindow();
  if (!win) win = QGuiApplication::modalWindow();
  if (!win) win = orElse->window()->windowHandle();
  QTest::simulateEvent(win, press, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
}

// Runs `act` (a click) with an Escape pressed while it works: the press
// comes as soon as the program takes events again, as a key pressed
// meanwhile does, whether the work runs on a step that takes them or holds
// the window's thread to its end. Gives what `act` gave.
inline bool escapeWhile(QWidget* orElse, const std::function<bool()>& act) {
  QTimer::singleShot(0, orElse, [orElse] { sendEscape(orElse, true); });
  return act();
}

// A click on `control` with an Escape pressed while it works and let go
// 30 ms after; true when the click was made and the control's window is
// still shown 50 ms later.
inline bool escapeWhileClicking(QWidget* control) {
  QWidget* w = control->window();
  if (!escapeWhile(w, [control] { return clickAt(control); })) return false;
  QTest::qWait(30);
  sendEscape(w, false);
  QTest::qWait(50);
  return w->isVisible();
}

// Gives `w` the focus, as a window manager gives it to a window that opens;
// false when it does not take it.
inline bool focusOn(QWidget& w) {
  w.activateWindow();
  waitUntil([&w] { return QGuiApplication::focusWindow() == w.windowHandle(); }, 5000);
  return QGuiApplication::focusWindow() == w.windowHandle();
}

}  // namespace support
