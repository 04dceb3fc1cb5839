#include "core/readbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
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

// One step on its own thread. What it works on is its own, so that a
// stopped step may end after the window has gone on. Once the step has
// ended, the thread waits to be told whether what it made is taken; what is
// left (the step stopped) is dropped there, so that the interface never
// spends the seconds a large book takes to give back.
struct Job {
  enum class Fate { Open, Taken, Left };
  std::atomic<qint64> done{0}, total{0};
  std::atomic<bool> stop{false};
  std::mutex m;
  std::condition_variable changed;
  bool finished = false;  // the result is there
  Fate fate = Fate::Open;
  bool gone = false;  // the thread has nothing more to do
  std::unique_ptr<LongStep> step;
  office::ReadResult result;

  bool hasEnded() {
    const std::lock_guard<std::mutex> hold(m);
    return gone;
  }
  bool hasFinished() {
    const std::lock_guard<std::mutex> hold(m);
    return finished;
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

// The holds of Escape not yet settled.
int g_escapeHolds = 0;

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

// The user's input while a step runs, from the click that started it on.
// The windows open when it began must not act on a file half read: what
// the user gives them (keys, clicks, the wheel, a drop, a request to close)
// is dropped, never kept for later, so none of it reaches them once the
// step has ended. An Escape in any of them or in the read window stops the
// step and does nothing else. Windows that open during the step, other
// than the read window, take their input as ever.
//
// Once the step has ended, Escape still does nothing, in any window, while
// the key is down and until it has been let go for kEscapeSettleMs: a
// system may give a held key's repeats after its release, or as a release
// and a press not marked as repeats, and a press meant to stop the step may
// come just after it ended. A key whose release never comes (let go in
// another program) is taken as let go once it has been quiet for longer
// than any repeat delay.
class InputHold : public QObject {
 public:
  InputHold(QWidget* bar, std::function<void()> escape)
      : QObject(qApp), bar_(bar), escape_(std::move(escape)) {
    ++g_escapeHolds;
    clock_.start();
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->isVisible()) held_.append(w);
    qApp->installEventFilter(this);
  }
  ~InputHold() override {
    if (!finished_) --g_escapeHolds;
    // A hold still settling as the program ends goes with the application.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // An Escape that came in a way this filter does not see (a shortcut).
  void escapePressed() {
    sawEscape(true, false);
    escape_();
  }

  // An Escape that may be down already: held as one pressed now.
  void mayBeDown() { sawEscape(true, false); }

  // The step has ended: the hold of input ends with it, the hold of Escape
  // once it has settled. Deletes this.
  struct End {
    void operator()(InputHold* h) const { h->end(); }
  };
  void end() {
    bar_ = nullptr;
    escape_ = nullptr;
    lingering_ = true;
    endedAt_ = clock_.elapsed();
    auto* settle = new QTimer(this);
    QObject::connect(settle, &QTimer::timeout, this, [this] {
      if (settled()) finish();
    });
    settle->start(50);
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
      if (settled()) {
        finish();
        return false;
      }
      sawEscape(t != QEvent::KeyRelease, key->isAutoRepeat());
      e->accept();
      return true;
    }
    QWindow* win = windowOf(o);
    const bool inBar = win && bar_ && win == bar_->windowHandle();
    const bool held = win && !inBar && held_.contains(win);
    if (!held && !inBar) return false;
    if (escape) {
      sawEscape(t != QEvent::KeyRelease, key->isAutoRepeat());
      // Taken as the focused control's own key, so that no shortcut acts on it.
      e->accept();
      if (t != QEvent::KeyRelease) escape_();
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
  // Longer than any key repeat delay a system offers.
  static constexpr qint64 kLostReleaseMs = 1500;

  // A press (or its shortcut override, which may be all a window blocked
  // by the read window gets) holds the key down; a release not marked as
  // a repeat lets it go.
  void sawEscape(bool press, bool repeat) {
    lastEscapeAt_ = clock_.elapsed();
    if (press)
      down_ = true;
    else if (!repeat)
      down_ = false;
  }
  bool settled() const {
    const qint64 now = clock_.elapsed();
    if (down_) return now - lastEscapeAt_ >= kLostReleaseMs;
    return now - std::max(lastEscapeAt_, endedAt_) >= kEscapeSettleMs;
  }
  void finish() {
    if (!finished_) --g_escapeHolds;
    finished_ = true;
    deleteLater();
  }

  QPointer<QWidget> bar_;
  std::function<void()> escape_;
  QList<QPointer<QWindow>> held_;
  QElapsedTimer clock_;
  qint64 lastEscapeAt_ = std::numeric_limits<qint64>::min() / 2;
  qint64 endedAt_ = 0;
  bool down_ = false;       // an Escape pressed, not yet let go
  bool lingering_ = false;  // the step has ended; only Escape is held back
  bool finished_ = false;   // waiting to be deleted
};

// A read of a file as a step: the book is the step's until it is taken.
class BookRead : public LongStep {
 public:
  BookRead(office::SheetReader& into, QString path, office::ReadLimits limits, BookCheck check)
      : into_(into), path_(std::move(path)), limits_(limits), check_(std::move(check)) {}
  office::ReadResult run(const office::ReadProgress& progress) override {
    if (const QString refused = check_ ? check_(path_, progress) : QString(); !refused.isEmpty())
      return {office::ReadError::NotWorkbook, path_, refused};
    if (!progress(0, 0)) return office::ReadResult::cancelled(path_);
    return book_.open(path_, limits_, progress);
  }
  void handOver(bool whole) override {
    if (whole) into_ = std::move(book_);
  }

 private:
  office::SheetReader& into_;
  QString path_;
  office::ReadLimits limits_;
  BookCheck check_;
  office::SheetReader book_;
};

// Work over a window's book as a step: the book is the step's until it
// comes back.
class WorkOnBook : public LongStep {
 public:
  WorkOnBook(std::unique_ptr<office::SheetReader>& into, bool readAgain, QString path,
             office::ReadLimits limits, BookWork work, std::function<void()> take)
      : into_(into),
        book_(std::move(into)),
        readAgain_(readAgain || !book_),
        path_(std::move(path)),
        limits_(limits),
        work_(std::move(work)),
        take_(std::move(take)) {}
  office::ReadResult run(const office::ReadProgress& progress) override {
    const int parts = readAgain_ ? 2 : 1;
    if (readAgain_) {
      book_ = std::make_unique<office::SheetReader>();
      const office::ReadResult read = book_->open(path_, limits_, partOf(progress, 0, parts));
      if (!read) {
        book_.reset();
        return read;
      }
    }
    bool stopped = false;
    const office::ReadProgress part = partOf(progress, parts - 1, parts);
    work_(*book_, [&](qint64 done, qint64 total) {
      stopped = stopped || !part(done, total);
      return !stopped;
    });
    if (stopped) return office::ReadResult::cancelled(path_);
    office::ReadResult done;
    done.path = path_;
    return done;
  }
  void handOver(bool whole) override {
    into_ = std::move(book_);
    if (whole && take_) take_();
  }

 private:
  std::unique_ptr<office::SheetReader>& into_;
  std::unique_ptr<office::SheetReader> book_;
  bool readAgain_;
  QString path_;
  office::ReadLimits limits_;
  BookWork work_;
  std::function<void()> take_;
};

// The read window and the hold of input of one step, wherever it runs:
// "Чтение файла…" with "Отмена" once the step takes longer than
// `showAfterMs`, and a stop by "Отмена", by the window closed, or by an
// Escape in any window the hold keeps.
class StopWindow {
 public:
  StopWindow(QWidget* parent, int showAfterMs, std::function<void()> onStop)
      : bar_(QStringLiteral("Чтение файла…"), QStringLiteral("Отмена"), 0, 1000, parent),
        showAfterMs_(showAfterMs),
        onStop_(std::move(onStop)) {
    bar_.setObjectName(QStringLiteral("ReadProgress"));
    bar_.setWindowTitle(QStringLiteral("Чтение файла"));
    // Wide enough for its title beside the window manager's buttons.
    bar_.setMinimumWidth(bar_.fontMetrics().horizontalAdvance(bar_.windowTitle()) * 4);
    bar_.setWindowModality(Qt::ApplicationModal);
    bar_.setAutoClose(false);
    bar_.setAutoReset(false);
    // Shown by the clock below, never by the dialog's own estimate.
    bar_.setMinimumDuration(std::numeric_limits<int>::max());
    clock_.start();
    QObject::connect(&bar_, &QProgressDialog::canceled, [this] { stop(); });
    // The window closed by the window manager: a stop too.
    QObject::connect(&bar_, &QDialog::finished, [this] { stop(); });
    // An Escape anywhere: a stop, and the window goes as with "Отмена".
    hold_.reset(new InputHold(&bar_, [this] {
      stop();
      bar_.hide();
    }));
    // A window the read window blocks (the one the user was in, before the
    // window manager has moved the focus) gets no keys; the shortcut map
    // still sees them, before the blocking, so an Escape there reaches this.
    escape_.setKey(QKeySequence(Qt::Key_Escape));
    escape_.setContext(Qt::ApplicationShortcut);
    QObject::connect(&escape_, &QShortcut::activated, [this] { hold_->escapePressed(); });
    QObject::connect(&escape_, &QShortcut::activatedAmbiguously,
                     [this] { hold_->escapePressed(); });
  }

  bool stopped() const { return stopped_; }
  qint64 sinceStopMs() const { return sinceStop_.elapsed(); }

  // Shows how far the step has come and takes the user's input as it is
  // given, so that the hold sees an Escape at once; the windows it holds
  // never get any of it.
  void tick(qint64 done, qint64 total) {
    // "Отмена" hides the dialog; it stays hidden while the step stops.
    if (!stopped_ && !shown_ && clock_.elapsed() >= showAfterMs_) {
      bar_.show();
      shown_ = true;
    }
    if (total > 0 && !stopped_) bar_.setValue(int(std::min<qint64>(done * 1000 / total, 999)));
    QCoreApplication::processEvents();
    // Once shown, the window gone by whatever means is a stop, as "Отмена".
    if (shown_ && !bar_.isVisible()) stop();
  }
  // What the user gave while the step ran and no tick has taken: an
  // Escape among it stops the step all the same.
  void drain() {
    if (!stopped_) QCoreApplication::processEvents();
  }

 private:
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    sinceStop_.start();
    if (onStop_) onStop_();
  }

  QProgressDialog bar_;
  int showAfterMs_;
  std::function<void()> onStop_;
  QElapsedTimer clock_, sinceStop_;
  bool shown_ = false, stopped_ = false;
  std::unique_ptr<InputHold, InputHold::End> hold_;
  QShortcut escape_{&bar_};
};

}  // namespace

office::ReadResult runLongStep(std::unique_ptr<LongStep> step, QWidget* parent, int showAfterMs) {
  stopped().reap();
  auto job = std::make_shared<Job>();
  job->step = std::move(step);
  std::thread worker([job] {
    Job& j = *job;
    const office::ReadProgress progress = [&j](qint64 d, qint64 t) {
      j.done = d;
      j.total = t;
      return !j.stop.load();
    };
    office::ReadResult r =
        j.stop ? office::ReadResult::cancelled(QString()) : j.step->run(progress);
    std::unique_lock<std::mutex> lock(j.m);
    j.result = std::move(r);
    j.finished = true;
    j.changed.notify_all();
    j.changed.wait(lock, [&j] { return j.fate != Job::Fate::Open; });
    lock.unlock();
    j.step.reset();
    lock.lock();
    j.gone = true;
  });

  {
    StopWindow window(parent, showAfterMs, [&job] { job->stop = true; });
    for (;;) {
      bool ended = false;
      {
        std::unique_lock<std::mutex> lock(job->m);
        ended = job->changed.wait_for(lock, std::chrono::milliseconds(30),
                                      [&] { return job->finished; });
      }
      if (ended || (window.stopped() && window.sinceStopMs() >= kStopWaitMs)) break;
      window.tick(job->done, job->total);
    }
    window.drain();
  }
  if (job->stop) {
    // A step that has ended may give back what it was lent; one still
    // running keeps it, and ends on its own.
    if (job->hasFinished()) job->step->handOver(false);
    job->decide(Job::Fate::Left);
    stopped().keep(std::move(worker), job);
    return office::ReadResult::cancelled(QString());
  }
  job->step->handOver(bool(job->result));
  job->decide(Job::Fate::Taken);
  worker.join();
  return std::move(job->result);
}

struct StepHere::Impl {
  StopWindow window;
  QElapsedTimer sinceTick;
  Impl(QWidget* parent, int showAfterMs) : window(parent, showAfterMs, {}) { sinceTick.start(); }
};

StepHere::StepHere(QWidget* parent, int showAfterMs)
    : d_(std::make_unique<Impl>(parent, showAfterMs)) {}

StepHere::~StepHere() = default;

bool StepHere::ask(qint64 done, qint64 total) {
  if (d_->window.stopped()) return false;
  if (d_->sinceTick.elapsed() < 30) return true;
  d_->sinceTick.restart();
  d_->window.tick(done, total);
  return !d_->window.stopped();
}

bool StepHere::finish() {
  d_->window.drain();
  return !d_->window.stopped();
}

office::ReadResult readBook(office::SheetReader& book, const QString& path,
                            const office::ReadLimits& limits, QWidget* parent, int showAfterMs,
                            const BookCheck& check) {
  book.close();
  office::ReadResult r =
      runLongStep(std::make_unique<BookRead>(book, path, limits, check), parent, showAfterMs);
  r.path = path;
  if (r.error == office::ReadError::Cancelled) r = office::ReadResult::cancelled(path);
  return r;
}

office::ReadResult workOnBook(std::unique_ptr<office::SheetReader>& book, bool readAgain,
                              const QString& path, const office::ReadLimits& limits, BookWork work,
                              std::function<void()> take, QWidget* parent, int showAfterMs) {
  office::ReadResult r = runLongStep(
      std::make_unique<WorkOnBook>(book, readAgain, path, limits, std::move(work), std::move(take)),
      parent, showAfterMs);
  if (r.error == office::ReadError::Cancelled) r = office::ReadResult::cancelled(path);
  return r;
}

office::ReadProgress partOf(const office::ReadProgress& whole, int index, int count) {
  return [whole, index, count](qint64 done, qint64 total) {
    if (total <= 0) return whole(0, 0);
    return whole(qint64(index) * total + std::min(done, total), qint64(count) * total);
  };
}

void settleEscape() {
  auto* hold = new InputHold(nullptr, {});
  hold->mayBeDown();
  hold->end();
}

bool escapeHeldBack() { return g_escapeHolds > 0; }

int stoppedReadsRunning() { return stopped().running(); }

}  // namespace core
