#include "groups/import/listread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace groups {

FileStamp FileStamp::of(const QString& path) {
  const QFileInfo fi(path);
  return fi.exists() ? FileStamp{fi.lastModified(), fi.size()} : FileStamp{};
}

office::ReadResult readListFile(office::SheetReader& book, const QString& path, QWidget* parent,
                                int showAfterMs) {
  std::atomic<qint64> done{0}, total{0};
  std::atomic<bool> stop{false};
  std::mutex m;
  std::condition_variable ended;
  bool finished = false;
  office::ReadResult result;
  const office::ReadProgress progress = [&](qint64 d, qint64 t) {
    done = d;
    total = t;
    return !stop.load();
  };
  std::thread worker([&] {
    office::ReadResult r = book.open(path, office::ReadLimits(), progress);
    const std::lock_guard<std::mutex> hold(m);
    result = std::move(r);
    finished = true;
    ended.notify_one();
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
  QObject::connect(&bar, &QProgressDialog::canceled, [&] { stop = true; });
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m);
      if (ended.wait_for(lock, std::chrono::milliseconds(30), [&] { return finished; })) break;
    }
    if (!bar.isVisible() && clock.elapsed() >= showAfterMs) bar.show();
    if (const qint64 t = total; t > 0) bar.setValue(int(std::min<qint64>(done * 1000 / t, 999)));
    // Until the dialog shows, the user's clicks wait: the window must not
    // act on a file half read. Once it shows, it takes them alone.
    QCoreApplication::processEvents(bar.isVisible() ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
  }
  worker.join();
  return result;
}

}  // namespace groups
