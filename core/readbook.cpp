#include "core/readbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QShortcut>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace core {

namespace {

// One read on its own thread. What it reads into is its own, so that a
// stopped read may end after the window has gone on. Once the read has
// ended, the thread waits to be told whether its book is taken; a book
// left behind (the read stopped) is closed there, so that the interface
// never spends the seconds a large book takes to give back.
struct Job {
  enum class Fate { Open, Taken, Left };
  std::atomic<qint64> done{0}, total{0};
  std::atomic<bool> stop{false};
  std::mutex m;
  std::condition_variable changed;
  bool finished = false;  // the result is there
  Fate fate = Fate::Open;
  bool gone = false;  // the thread has nothing more to do
  office::SheetReader book;
  office::ReadResult result;

  bool hasEnded() {
    const std::lock_guard<std::mutex> hold(m);
    return gone;
  }
  void decide(Fate f) {
    const std::lock_guard<std::mutex> hold(m);
    fate = f;
    changed.notify_all();
  }
};

// Reads stopped: joined once they have ended and given back what they read,
// and at the latest when the program ends.
class Stopped {
 public:
  ~Stopped() {
    const std::lock_guard<std::mutex> hold(m_);
    for (Read& r : reads_) r.thread.join();
  }
  void keep(std::thread thread, std::shared_ptr<Job> job) {
    const std::lock_guard<std::mutex> hold(m_);
    reapLocked();
    reads_.push_back({std::move(thread), std::move(job)});
  }
  void reap() {
    const std::lock_guard<std::mutex> hold(m_);
    reapLocked();
  }
  int running() {
    const std::lock_guard<std::mutex> hold(m_);
    reapLocked();
    return int(reads_.size());
  }

 private:
  struct Read {
    std::thread thread;
    std::shared_ptr<Job> job;
  };
  void reapLocked() {
    for (auto it = reads_.begin(); it != reads_.end();) {
      if (!it->job->hasEnded()) {
        ++it;
        continue;
      }
      it->thread.join();
      it = reads_.erase(it);
    }
  }
  std::mutex m_;
  std::list<Read> reads_;
};

Stopped& stopped() {
  static Stopped s;
  return s;
}

// How long a stopped read is waited for before the window goes on.
constexpr int kStopWaitMs = 700;

// What the user does with keyboard, pointer or window manager.
bool isUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::Close: return true;
    default: return false;
  }
}

// The top-level window an event for `o` is meant for, or null.
QWindow* windowOf(QObject* o) {
  if (auto* w = qobject_cast<QWidget*>(o)) return w->window()->windowHandle();
  auto* win = qobject_cast<QWindow*>(o);
  while (win && win->parent()) win = win->parent();
  return win;
}

// The user's input while a read runs, from the click that started it on.
// The windows open when it began must not act on a file half read: what
// the user gives them (keys, clicks, the wheel, a drop, a request to close)
// is dropped, never kept for later, so none of it reaches them once the
// read has ended. An Escape in any of them or in the read window stops the
// read and does nothing else; held down, its repeats after the read are
// dropped too, until it is let go or pressed anew. Windows that open during
// the read, other than the read window, take their input as ever.
class InputHold : public QObject {
 public:
  InputHold(QWidget& bar, std::function<void()> escape)
      : QObject(qApp), bar_(&bar), escape_(std::move(escape)) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->isVisible()) held_.append(w);
    qApp->installEventFilter(this);
  }
  ~InputHold() override { qApp->removeEventFilter(this); }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // An Escape that came in a way this filter does not see (a shortcut).
  void escapePressed() {
    escapeDown_ = true;
    escape_();
  }

  // The read has ended: the hold ends with it, or once a held-down Escape
  // that stopped it is let go. Deletes this.
  struct End {
    void operator()(InputHold* h) const { h->end(); }
  };
  void end() {
    bar_ = nullptr;
    escape_ = nullptr;
    if (!escapeDown_) {
      delete this;
      return;
    }
    lingering_ = true;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (finished_ || !isUserInput(t)) return false;
    const bool isKey =
        t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
    auto* key = isKey ? static_cast<QKeyEvent*>(e) : nullptr;
    const bool escape = key && key->key() == Qt::Key_Escape;
    if (lingering_) {
      if (!escape) return false;
      if (key->isAutoRepeat()) {
        e->accept();
        return true;
      }
      // Let go, or pressed anew: from here on Escape does what it always does.
      finished_ = true;
      deleteLater();
      return t == QEvent::KeyRelease;
    }
    QWindow* win = windowOf(o);
    const bool inBar = win && bar_ && win == bar_->windowHandle();
    const bool held = win && !inBar && held_.contains(win);
    if (!held && !inBar) return false;
    if (escape) {
      if (t == QEvent::KeyRelease) {
        if (!key->isAutoRepeat()) escapeDown_ = false;
        return held;
      }
      if (t == QEvent::KeyPress) escapeDown_ = true;
      // Taken as the focused control's own key, so that no shortcut acts on it.
      e->accept();
      escape_();
      return true;
    }
    if (inBar) return false;
    if (t == QEvent::Close && !e->spontaneous()) return false;
    // A shortcut override taken is a key no shortcut acts on; a close
    // request ignored leaves the window open.
    if (t == QEvent::ShortcutOverride)
      e->accept();
    else if (t == QEvent::Close)
      e->ignore();
    return true;
  }

 private:
  QPointer<QWidget> bar_;
  std::function<void()> escape_;
  QList<QPointer<QWindow>> held_;
  bool escapeDown_ = false;  // an Escape pressed, not yet let go
  bool lingering_ = false;   // the read has ended; only the Escape's repeats are dropped
  bool finished_ = false;    // waiting to be deleted
};

}  // namespace

office::ReadResult readBook(office::SheetReader& book, const QString& path,
                            const office::ReadLimits& limits, QWidget* parent, int showAfterMs,
                            const BookCheck& check) {
  book.close();
  stopped().reap();
  auto job = std::make_shared<Job>();
  std::thread worker([job, path, limits, check] {
    Job& j = *job;
    const office::ReadProgress progress = [&j](qint64 d, qint64 t) {
      j.done = d;
      j.total = t;
      return !j.stop.load();
    };
    office::ReadResult r;
    if (const QString refused = check ? check(path, progress) : QString(); !refused.isEmpty())
      r = {office::ReadError::NotWorkbook, path, refused};
    else if (j.stop)
      r = office::ReadResult::cancelled(path);
    else
      r = j.book.open(path, limits, progress);
    std::unique_lock<std::mutex> lock(j.m);
    j.result = std::move(r);
    j.finished = true;
    j.changed.notify_all();
    j.changed.wait(lock, [&j] { return j.fate != Job::Fate::Open; });
    if (j.fate == Job::Fate::Left) {
      lock.unlock();
      j.book.close();
      lock.lock();
    }
    j.gone = true;
  });

  QProgressDialog bar(QStringLiteral("Чтение файла…"), QStringLiteral("Отмена"), 0, 1000, parent);
  bar.setObjectName(QStringLiteral("ReadProgress"));
  bar.setWindowTitle(QStringLiteral("Чтение файла"));
  // Wide enough for its title beside the window manager's buttons.
  bar.setMinimumWidth(bar.fontMetrics().horizontalAdvance(bar.windowTitle()) * 4);
  bar.setWindowModality(Qt::ApplicationModal);
  bar.setAutoClose(false);
  bar.setAutoReset(false);
  // Shown by the clock below, never by the dialog's own estimate.
  bar.setMinimumDuration(std::numeric_limits<int>::max());
  QElapsedTimer clock, sinceStop;
  clock.start();
  const auto stopRead = [&] {
    if (!job->stop.exchange(true)) sinceStop.start();
  };
  QObject::connect(&bar, &QProgressDialog::canceled, stopRead);
  // The window closed by the window manager: a stop too.
  QObject::connect(&bar, &QDialog::finished, stopRead);
  // An Escape anywhere: a stop, and the window goes as with "Отмена".
  const std::unique_ptr<InputHold, InputHold::End> hold(new InputHold(bar, [&] {
    stopRead();
    bar.hide();
  }));
  // A window the read window blocks (the one the user was in, before the
  // window manager has moved the focus) gets no keys; the shortcut map
  // still sees them, before the blocking, so an Escape there reaches this.
  QShortcut escape(QKeySequence(Qt::Key_Escape), &bar);
  escape.setContext(Qt::ApplicationShortcut);
  QObject::connect(&escape, &QShortcut::activated, [&hold] { hold->escapePressed(); });
  QObject::connect(&escape, &QShortcut::activatedAmbiguously, [&hold] { hold->escapePressed(); });
  bool shown = false;
  bool ended = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(job->m);
      ended =
          job->changed.wait_for(lock, std::chrono::milliseconds(30), [&] { return job->finished; });
    }
    if (ended || (job->stop && sinceStop.elapsed() >= kStopWaitMs)) break;
    // "Отмена" hides the dialog; it stays hidden while the read stops.
    if (!job->stop && !shown && clock.elapsed() >= showAfterMs) {
      bar.show();
      shown = true;
    }
    if (const qint64 t = job->total; t > 0 && !job->stop)
      bar.setValue(int(std::min<qint64>(job->done * 1000 / t, 999)));
    // The user's input comes in as it is given, so that the hold sees an
    // Escape at once; the windows it holds never get any of it.
    QCoreApplication::processEvents();
    // Once shown, the window gone by whatever means is a stop, as "Отмена".
    if (shown && !bar.isVisible()) stopRead();
  }
  // What the user gave while the read ran and the loop has not yet taken:
  // an Escape among it stops the read all the same.
  if (!job->stop) QCoreApplication::processEvents();
  if (job->stop) {
    job->decide(Job::Fate::Left);
    stopped().keep(std::move(worker), job);
    return office::ReadResult::cancelled(path);
  }
  {
    const std::lock_guard<std::mutex> hold(job->m);
    book = std::move(job->book);
  }
  job->decide(Job::Fate::Taken);
  worker.join();
  return std::move(job->result);
}

int stoppedReadsRunning() { return stopped().running(); }

}  // namespace core
