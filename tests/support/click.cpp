#include "support/click.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/layoutcheck.h"

namespace support {

namespace {

// True when `top`'s window is `modal` or was opened from it (its parent,
// or its parent's parent, and so on across windows).
bool openedFrom(const QWidget* top, const QWidget* modal) {
  for (const QWidget* w = top; w; w = w->parentWidget())
    if (w == modal) return true;
  for (const QWindow* h = top->windowHandle(); h; h = h->transientParent())
    if (h == modal->windowHandle()) return true;
  return false;
}

// The modal window that would take a click meant for window `top`: the
// active modal window, unless `top` is it or opened from it, or is a popup
// (a popup takes every click while it shows). A window-modal one blocks
// only the windows it was opened over.
const QWidget* blockingModal(const QWidget* top) {
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal || top->windowType() == Qt::Popup || openedFrom(top, modal)) return nullptr;
  if (modal->windowModality() == Qt::WindowModal && !openedFrom(modal, top)) return nullptr;
  return modal;
}

// The widget a pointer at `at` of `w` reaches, with the place in its own
// coordinates; null, after failing the running test, when that is not w
// or a child of w.
QWidget* reached(QWidget* w, QPoint& at) {
  if (!w || !w->isVisible()) {
    ADD_FAILURE() << "click on " << (w ? controlName(w).toStdString() : "nothing")
                  << ", which is not shown";
    return nullptr;
  }
  if (at.isNull()) at = w->rect().center();
  QWidget* top = w->window();
  if (const QWidget* modal = blockingModal(top)) {
    ADD_FAILURE() << "click on " << controlName(w).toStdString() << " in "
                  << windowName(*top).toStdString() << ", which the modal window "
                  << windowName(*modal).toStdString() << " keeps from the pointer";
    return nullptr;
  }
  const QPoint p = w->mapTo(top, at);
  QWidget* found = nullptr;
  if (top->rect().contains(p)) {
    found = top->childAt(p);
    if (!found) found = top;
  }
  if (found != w && !(found && w->isAncestorOf(found))) {
    ADD_FAILURE() << "click on " << controlName(w).toStdString() << " at " << p.x() << "," << p.y()
                  << " of its window meets "
                  << (found ? controlName(found).toStdString() : "nothing of the window");
    return nullptr;
  }
  at = found->mapFrom(top, p);
  return found;
}

}  // namespace

bool clickAt(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
  QWidget* found = reached(w, at);
  if (found) QTest::mouseClick(found, button, modifiers, at);
  return found;
}

bool doubleClickAt(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
  QWidget* found = reached(w, at);
  if (!found) return false;
  const QPointer<QWidget> alive(found);
  QTest::mouseClick(found, button, modifiers, at);
  // The first click may have opened a window or moved the widget away.
  if (alive) QTest::mouseDClick(alive, button, modifiers, at);
  if (alive) QTest::mouseRelease(alive, button, modifiers, at);
  return true;
}

bool pressAt(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
  QWidget* found = reached(w, at);
  if (found) QTest::mousePress(found, button, modifiers, at);
  return found;
}

bool chooseItem(QComboBox* combo, const QString& text) {
  const int at = combo->findText(text);
  if (at < 0) {
    ADD_FAILURE() << controlName(combo).toStdString() << " has no item " << text.toStdString();
    return false;
  }
  if (!clickAt(combo)) return false;
  QAbstractItemView* v = combo->view();
  if (!v->isVisible()) {
    ADD_FAILURE() << "the list of " << controlName(combo).toStdString() << " did not open";
    return false;
  }
  const QModelIndex i = v->model()->index(at, 0);
  v->scrollTo(i);
  // The list ignores a release for a double-click interval after it opens.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  if (!clickAt(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center()))
    return false;
  QCoreApplication::processEvents();
  if (v->isVisible() || combo->currentIndex() != at) {
    ADD_FAILURE() << "the click on " << text.toStdString() << " did not pick it in "
                  << controlName(combo).toStdString();
    return false;
  }
  return true;
}

}  // namespace support
