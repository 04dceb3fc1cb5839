#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace support {

// Lets the event loop run until `done` holds or `ms` have passed.
inline void waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs `step` once, as soon as `ready` gives a visible window: for windows
// that open modal and so block the click that opens them.
inline void whenShown(std::function<QWidget*()> ready, std::function<void()> step) {
  auto* t = new QTimer;
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, [t, ready, step] {
    QWidget* w = ready();
    if (!w || !w->isVisible()) return;
    t->stop();
    t->deleteLater();
    step();
  });
  t->start();
}

// Runs `step` once, in the round of events that follows the show of the
// first window of object name `name`: before the window system has moved
// the focus to it, so that a key pressed then still goes to the window the
// user was in.
class AsShown : public QObject {
 public:
  AsShown(QString name, std::function<void()> step)
      : name_(std::move(name)), step_(std::move(step)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~AsShown() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!done_ && e->type() == QEvent::Show && o->objectName() == name_) {
      done_ = true;
      QTimer::singleShot(0, o, step_);
    }
    return false;
  }

 private:
  QString name_;
  std::function<void()> step_;
  bool done_ = false;
};

}  // namespace support
