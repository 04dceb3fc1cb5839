#include "core/readbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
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
  // The window rejected (Escape before it is active, which the dialog's own
  // Escape shortcut does not see), or ended in any other way: a stop too.
  QObject::connect(&bar, &QDialog::finished, stopRead);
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
    // Until the dialog shows, the user's clicks wait: the window must not
    // act on a file half read. Once it shows, it takes them alone.
    QCoreApplication::processEvents(bar.isVisible() ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
    // Once shown, the window gone by whatever means is a stop, as "Отмена".
    if (shown && !bar.isVisible()) stopRead();
  }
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
