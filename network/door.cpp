#include "network/door.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

#include "network/schedule.h"

namespace network {
namespace {

// Newcomers accepted from the system in one go before one is taken: a
// judge behind a crowd in the system's queue reaches ours within a few.
constexpr int kDrainBatch = 64;

}  // namespace

Door::Door(Schedule& schedule, std::function<void(int, const QHostAddress&)> arrived,
           std::function<bool()> takeNext)
    : schedule_(schedule), arrived_(std::move(arrived)), takeNext_(std::move(takeNext)) {}

Door::~Door() = default;

void Door::open(int fd) {
  fd_ = fd;
  watch_ = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
  QObject::connect(watch_.get(), &QSocketNotifier::activated, &context_, [this] { pending(); });
  watch_->setEnabled(!held_);
}

void Door::close() {
  watch_.reset();
  fd_ = -1;
}

void Door::pending() {
  while (!held_ && isOpen()) {
    if (schedule_.spent(Schedule::Task::Accept)) {
      hold(schedule_.left());
      return;
    }
    Schedule::Work w(schedule_, Schedule::Task::Accept);
    const bool more = drain(kDrainBatch);
    if (!takeNext_() && !more) return;
  }
}

void Door::hold(qint64 ms) {
  if (held_) return;
  held_ = true;
  if (watch_) watch_->setEnabled(false);
  QTimer::singleShot(int(ms), &context_, [this] {
    held_ = false;
    if (watch_) watch_->setEnabled(true);
    pending();
  });
}

void Door::pace(qint64 now, int sliceMs, int perSlice) {
  if (now - slice_ >= sliceMs || now < slice_) {
    slice_ = now;
    taken_ = 0;
  }
  if (++taken_ >= perSlice) hold(std::max<qint64>(1, slice_ + sliceMs - now));
}

// Up to `most` newcomers from the system's queue into the server's; true
// when that many came (more may wait there).
bool Door::drain(int most) {
  for (int i = 0; i < most && isOpen(); ++i) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int fd =
        ::accept4(fd_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of files or memory: the rest wait in the system a while, and
      // the door does not spin on a queue it cannot take from.
      if (errno != EAGAIN && errno != EWOULDBLOCK) hold(outOfFilesMs_);
      return false;
    }
    QHostAddress peer;
    peer.setAddress(reinterpret_cast<const sockaddr*>(&from));
    arrived_(fd, peer);
  }
  return true;
}

bool Door::waitFor(int ms) {
  if (!isOpen()) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return false;
  pending();
  return true;
}

}  // namespace network
