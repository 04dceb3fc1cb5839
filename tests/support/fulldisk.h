#pragma once

// A disk that fills up at a given size, for this process: every file it
// writes stops growing at `bytes` (the write past it fails as on a full
// disk), until the object goes. Files already larger are read as usual.

#include <sys/resource.h>
#include <csignal>

namespace support {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    // The write past the limit fails with an error instead of a signal.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit l = old_;
    l.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

}  // namespace support
