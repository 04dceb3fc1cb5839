// Time from a program's start to its main window shown and painted, for the
// program with an empty data file and with an event of 10,000 entries, beside
// a bare Qt program that shows one label. Each program runs as a child
// process on the X server of DISPLAY (xvfb-run); the bench watches the root
// window for the child's first mapped top-level window, then sends it a
// _NET_WM_PING: Qt answers from its event loop, after the expose that the map
// brought has been painted. Rounds alternate between the three programs so a
// busy machine slows them alike; the figures are the minima of the rounds.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "../tests/support/filledevent.h"
#include "data/database.h"

extern char** environ;

namespace {

constexpr int kEntries = 10000;

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class XWatch {
 public:
  XWatch() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = atom("WM_PROTOCOLS");
    ping_ = atom("_NET_WM_PING");
    pid_ = atom("_NET_WM_PID");
    ok_ = true;
  }
  ~XWatch() {
    if (c_) xcb_disconnect(c_);
  }
  bool ok() const { return ok_; }

  // Milliseconds from the spawn to the window's map and to the ping's
  // answer; negative on failure.
  struct Times {
    double mapped = -1, answered = -1;
  };
  Times start(const std::string& program, const std::vector<std::string>& env) {
    drain();
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    Times t;
    const double t0 = nowMs();
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return t;
    xcb_window_t target = XCB_NONE;
    const int fd = xcb_get_file_descriptor(c_);
    while (t.answered < 0 && nowMs() - t0 < 60000) {
      xcb_generic_event_t* ev = xcb_poll_for_event(c_);
      if (!ev) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
        continue;
      }
      const uint8_t type = ev->response_type & 0x7f;
      if (type == XCB_MAP_NOTIFY && target == XCB_NONE) {
        auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
        if (!m->override_redirect && pidOf(m->window) == uint32_t(child)) {
          t.mapped = nowMs() - t0;
          target = m->window;
          sendPing(target);
        }
      } else if (type == XCB_CLIENT_MESSAGE && target != XCB_NONE) {
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
        if (m->type == protocols_ && m->data.data32[0] == ping_ && m->data.data32[2] == target)
          t.answered = nowMs() - t0;
      }
      free(ev);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return t;
  }

 private:
  xcb_atom_t atom(const char* name) {
    auto* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
  }
  uint32_t pidOf(xcb_window_t w) {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, pid_, XCB_ATOM_CARDINAL, 0, 1),
                                     nullptr);
    uint32_t pid = 0;
    if (r && xcb_get_property_value_length(r) == 4)
      pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
    free(r);
    return pid;
  }
  void sendPing(xcb_window_t w) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = protocols_;
    e.data.data32[0] = ping_;
    e.data.data32[1] = XCB_CURRENT_TIME;
    e.data.data32[2] = w;
    xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c_);
  }
  void drain() {
    xcb_flush(c_);
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) free(ev);
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t protocols_ = XCB_NONE, ping_ = XCB_NONE, pid_ = XCB_NONE;
  bool ok_ = false;
};

// The three programs with their data folders and settings stores.
struct Setup {
  QTemporaryDir dir;
  std::vector<std::string> bareEnv, emptyEnv, eventEnv;

  static std::vector<std::string> environment(const QString& data, const QString& config) {
    std::vector<std::string> env;
    auto replaced = [](const std::string& s) {
      for (const char* name : {"TARVEX_DATA_DIR=", "XDG_CONFIG_HOME=", "QT_QPA_PLATFORM="})
        if (s.rfind(name, 0) == 0) return true;
      return false;
    };
    for (char** e = environ; *e; ++e)
      if (!replaced(*e)) env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("TARVEX_NO_OPEN=1");
    env.push_back("TARVEX_NET_PORT=0");
    env.push_back("XDG_CONFIG_HOME=" + config.toStdString());
    if (!data.isEmpty()) env.push_back("TARVEX_DATA_DIR=" + data.toStdString());
    return env;
  }

  // A data folder holding the template as its database, and a settings
  // store with the tips window switched off.
  std::vector<std::string> folder(const QString& name, int entries) {
    const QString data = dir.filePath(name + QStringLiteral("/data"));
    const QString config = dir.filePath(name + QStringLiteral("/config"));
    QDir().mkpath(data);
    QDir().mkpath(config + QStringLiteral("/Tarvex"));
    QFile ini(config + QStringLiteral("/Tarvex/Tarvex Organizer 2022.ini"));
    if (ini.open(QIODevice::WriteOnly)) ini.write("[Settings]\nShowAdvice=1\n");
    const QString db = data + QStringLiteral("/VelskoDB.mdb");
    QFile::copy(QStringLiteral(TARVEX_BIN_DIR "/tmpVelskoDB.mdb"), db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    if (entries > 0) {
      auto d = data::Database::open(db);
      support::addFilledEvent(*d, entries);
    }
    return environment(data, config);
  }

  Setup() {
    // TARVEX_BENCH_KEEP: the folders stay, for a profiler's runs.
    if (std::getenv("TARVEX_BENCH_KEEP")) {
      dir.setAutoRemove(false);
      std::fprintf(stderr, "folders kept in %s\n", qPrintable(dir.path()));
    }
    bareEnv = environment(QString(), dir.filePath(QStringLiteral("bare")));
    emptyEnv = folder(QStringLiteral("empty"), 0);
    eventEnv = folder(QStringLiteral("event"), kEntries);
  }
};

void BM_StartBesideBareWindow(benchmark::State& st) {
  XWatch x;
  if (!x.ok()) {
    st.SkipWithError("no X server: run under xvfb-run");
    return;
  }
  Setup s;
  const std::string bare = TARVEX_BENCH_DIR "/bench_startup_bare";
  // TARVEX_BENCH_PROGRAM: another build's program file, to compare builds.
  const char* other = std::getenv("TARVEX_BENCH_PROGRAM");
  const std::string program = other && *other ? other : TARVEX_BIN_DIR "/TarvexOrganizer";
  // The first start of each puts the file right and fills the disk cache.
  x.start(program, s.emptyEnv);
  x.start(program, s.eventEnv);
  x.start(bare, s.bareEnv);
  const int rounds = std::max(1, int(st.range(0)));
  // Per program: the maps, then the answers, one of each per round.
  std::vector<XWatch::Times> b, e, v;
  for (auto _ : st) {
    for (int r = 0; r < rounds; ++r) {
      b.push_back(x.start(bare, s.bareEnv));
      e.push_back(x.start(program, s.emptyEnv));
      v.push_back(x.start(program, s.eventEnv));
    }
  }
  for (const auto* all : {&b, &e, &v})
    for (const XWatch::Times& t : *all)
      if (t.answered < 0) {
        st.SkipWithError("a program did not show its window");
        return;
      }
  auto minOf = [](const std::vector<XWatch::Times>& t, double XWatch::Times::*what) {
    double m = t.front().*what;
    for (const auto& x : t) m = std::min(m, x.*what);
    return m;
  };
  // Shown and painted: the ping's answer; mapped: the window on the server.
  for (const auto& [name, what] :
       {std::pair{"", &XWatch::Times::answered}, std::pair{"map_", &XWatch::Times::mapped}}) {
    const std::string p(name);
    const double bm = minOf(b, what), em = minOf(e, what), vm = minOf(v, what);
    st.counters[p + "bare_ms"] = bm;
    st.counters[p + "empty_ms"] = em;
    st.counters[p + "event_ms"] = vm;
    st.counters[p + "empty_x"] = em / bm;
    st.counters[p + "event_x"] = vm / bm;
  }
}
// Argument: the number of alternating rounds.
BENCHMARK(BM_StartBesideBareWindow)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
