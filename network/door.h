#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

class QHostAddress;
class QSocketNotifier;

// The judges' server's door: takes newcomers from the system's queue of a
// listening socket by itself (accept4 when the socket's watch fires) into
// the server's own queue, and has the server take the next of it, within
// the schedule's budget for accepting; while a crowd presses it holds the
// rest in the system's queue for a while. Nothing is read from a newcomer
// here: only a descriptor and its peer's address go on.
namespace network {

class Schedule;

class Door {
 public:
  // `arrived`: a newcomer's descriptor and peer, for the server's queue;
  // `takeNext`: the server takes the next of its queue, false when none
  // waits.
  Door(Schedule& schedule, std::function<void(int fd, const QHostAddress& peer)> arrived,
       std::function<bool()> takeNext);
  ~Door();
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  // Takes newcomers from the listening socket `fd` from now on.
  void open(int fd);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // Newcomers wait in the system's queue for `ms`, those in the server's
  // with them; then the door goes on.
  void hold(qint64 ms);
  // A newcomer taken over a limit at `now`: after `perSlice` such within
  // one slice of `sliceMs`, the rest wait for the slice's end.
  void pace(qint64 now, int sliceMs, int perSlice);
  // How long the door waits when the system has no file for a newcomer.
  void setOutOfFilesMs(int ms) { outOfFilesMs_ = ms; }
  // Waits up to `ms` for a newcomer and takes what came, without the event
  // loop; false when none came in time.
  bool waitFor(int ms);

 private:
  void pending();
  bool drain(int most);

  Schedule& schedule_;
  std::function<void(int, const QHostAddress&)> arrived_;
  std::function<bool()> takeNext_;
  QObject context_;  // the door's timers go with it
  std::unique_ptr<QSocketNotifier> watch_;
  int fd_ = -1;
  bool held_ = false;
  int outOfFilesMs_ = 100;
  qint64 slice_ = 0;
  int taken_ = 0;  // over a limit, in this slice
};

}  // namespace network
