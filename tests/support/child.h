#pragma once

// Work run in a child process with its memory bounded and measured.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <functional>

namespace support {

struct Outcome {
  int code = -1;     // the child's exit code; -1 when it did not exit by itself
  long grownMb = 0;  // what its peak memory grew by
  double cpuSeconds = 0;
};

inline long pagesKb(int field) {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(field).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs `work` in a child process, which may grow by at most 512 MB (the
// sanitizer build keeps its own limit) and ends after 60 s.
inline Outcome inChild(const std::function<int()>& work) {
  // The child's peak is measured from what it holds right after the fork:
  // it does not hold the parent's file pages it has not touched, so the
  // parent's own figure would hide what the work grew by.
  int fds[2] = {-1, -1};
  const bool piped = pipe(fds) == 0;
  const long parentKb = pagesKb(1);
  const pid_t pid = fork();
  if (pid == 0) {
    if (piped) {
      const long startKb = pagesKb(1);
      close(fds[0]);
      if (write(fds[1], &startKb, sizeof startKb) != sizeof startKb) _exit(125);
      close(fds[1]);
    }
    alarm(60);  // a hang ends as a failure, not a stuck test run
#ifndef __SANITIZE_ADDRESS__
    const rlim_t cap = rlim_t(pagesKb(0) + (512l << 10)) * 1024;
    const rlimit lim{cap, cap};
    setrlimit(RLIMIT_AS, &lim);
#endif
    _exit(work());
  }
  long baseKb = parentKb;
  if (piped) {
    close(fds[1]);
    long startKb = 0;
    if (pid > 0 && read(fds[0], &startKb, sizeof startKb) == sizeof startKb) baseKb = startKb;
    close(fds[0]);
  }
  int status = 0;
  rusage ru{};
  Outcome out;
  if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return out;
  if (WIFEXITED(status)) out.code = WEXITSTATUS(status);
  out.grownMb = (ru.ru_maxrss - baseKb) / 1024;
  out.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  return out;
}

}  // namespace support
