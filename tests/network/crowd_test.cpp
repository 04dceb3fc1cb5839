#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <time.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "network/server.h"
#include "serverprobe.h"
#include "workplace.h"

// Hostile crowds against the real server on the loopback. The peers run on
// a thread of their own, so that what is measured is the server's event
// loop alone: how long it stays away from the window, the one-second check
// and the judges.
using namespace network;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

const QString kPerformance = u("Анна, Мяч");

// A mark for a row no discipline of the table uses: answered "errField".
QByteArray vacantMarks(int bytes) {
  const QByteArray one = encode(u("mark15|9|Иванова|") + kPerformance + u("|E1"));
  QByteArray out;
  while (out.size() + one.size() <= bytes) out += one;
  return out;
}

// What each peer of a crowd does.
struct Behaviour {
  int count = 0;
  int addresses = 1;  // peers spread over this many addresses from 127.0.<net>.1 on
  int net = 40;
  QByteArray says;      // sent once connected
  int everyMs = 0;      // sent again this often while its last send is out (0: once)
  int dripMs = 0;       // `says` a byte at a time, this often, over and over
  int againMs = 0;      // back this long after it is closed or refused
  bool deaf = false;    // reads nothing, with the smallest receive window the system gives
  bool flood = false;   // `says` again as soon as the system took the last
  int lastsMs = 12000;  // every peer gone for good by then
  // Peer i says kinds[i % n] (a byte every `second` ms when that is above
  // 0) in place of `says`.
  std::vector<std::pair<QByteArray, int>> kinds;
  int inOrder = 0;   // above 0: this many to an address in order of arrival
  int arriving = 0;  // above 0: this many come every 10 ms, in order
  int giveUpMs = 0;  // above 0: not closed by then, a peer aborts and comes back
};

// The address of peer `i` of a crowd (and of the `i`-th of its addresses).
QHostAddress peerAddress(const Behaviour& b, int i) {
  const int k = i % b.addresses;
  return QHostAddress(QStringLiteral("127.0.%1.%2").arg(b.net + k / 250).arg(1 + k % 250));
}

// 700 peers from 25 addresses, each sending 20 KB of a refused mark as it
// connects and again every 10 ms, back half a second after it is closed.
Behaviour heavyCrowd() {
  Behaviour b;
  b.count = 700;
  b.addresses = 25;
  b.says = vacantMarks(20000);
  b.everyMs = 10;
  b.againMs = 500;
  return b;
}

// 3,000 peers from `addresses`, each dripping a refused mark a byte every
// 600 ms (so that each half mark waits out its time) and back half a second
// after it is closed or refused.
Behaviour drippers(int addresses) {
  Behaviour b;
  b.count = 3000;
  b.addresses = addresses;
  b.says = encode(u("mark15|9|Иванова|") + kPerformance + u("|E1"));
  b.dripMs = 600;
  b.againMs = 500;
  b.lastsMs = 14000;
  return b;
}

// `count` idle peers from `addresses` from 127.0.<net>.1 on, each back
// `againMs` after it is closed or refused, for 30 s.
Behaviour idlePeers(int count, int addresses, int againMs, int net = 40) {
  Behaviour b;
  b.count = count;
  b.addresses = addresses;
  b.net = net;
  b.againMs = againMs;
  b.lastsMs = 30000;
  return b;
}

// The crowd, on its own thread and event loop.
class CrowdThread : public QThread {
 public:
  explicit CrowdThread(quint16 port, Behaviour b) : port_(port), b_(std::move(b)) { start(); }
  ~CrowdThread() override {
    quit();
    wait();
  }
  int connections() const { return connections_; }
  // What the system delivered to the peers and they did not read yet, as
  // last counted (every 100 ms, on the crowd's thread).
  qint64 unread() const { return unread_; }

 private:
  struct Peer {
    QTcpSocket socket;
    QHostAddress from;
    QTimer again, send, giveUp;
    QByteArray says;
    int dripMs = 0;
    int dripped = 0;
  };
  void run() override {
    QObject context;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < b_.count; ++i) {
      auto p = std::make_unique<Peer>();
      p->from = peerAddress(b_, b_.inOrder > 0 ? i / b_.inOrder : i);
      p->says = b_.says;
      p->dripMs = b_.dripMs;
      if (!b_.kinds.empty()) std::tie(p->says, p->dripMs) = b_.kinds[size_t(i) % b_.kinds.size()];
      Peer* raw = p.get();
      raw->again.setSingleShot(true);
      raw->again.setInterval(b_.againMs);
      QObject::connect(&raw->again, &QTimer::timeout, [this, raw] { open(raw); });
      raw->giveUp.setSingleShot(true);
      raw->giveUp.setInterval(b_.giveUpMs);
      QObject::connect(&raw->giveUp, &QTimer::timeout, [this, raw] {
        raw->send.stop();
        raw->again.stop();
        open(raw);
      });
      QObject::connect(&raw->socket, &QTcpSocket::connected, [this, raw] {
        raw->dripped = 0;
        if (raw->dripMs > 0 || b_.everyMs > 0) raw->send.start();
        if (raw->dripMs == 0) raw->socket.write(raw->says);
        if (b_.giveUpMs > 0) raw->giveUp.start();
      });
      raw->send.setInterval(raw->dripMs > 0 ? raw->dripMs : b_.everyMs);
      QObject::connect(&raw->send, &QTimer::timeout, [this, raw] {
        if (raw->socket.state() != QAbstractSocket::ConnectedState) return;
        if (raw->dripMs > 0) {
          raw->socket.write(raw->says.mid(raw->dripped++ % raw->says.size(), 1));
        } else if (raw->socket.bytesToWrite() == 0) {
          raw->socket.write(raw->says);  // its own memory stays bounded
        }
      });
      if (b_.flood)
        QObject::connect(&raw->socket, &QTcpSocket::bytesWritten, [raw] {
          if (raw->socket.bytesToWrite() == 0) raw->socket.write(raw->says);
        });
      if (!b_.deaf)
        QObject::connect(&raw->socket, &QTcpSocket::readyRead, [raw] { raw->socket.readAll(); });
      const auto gone = [raw] {
        // One given up on has already come back.
        if (raw->socket.state() != QAbstractSocket::UnconnectedState) return;
        raw->send.stop();
        raw->giveUp.stop();
        if (!raw->again.isActive()) raw->again.start();
      };
      QObject::connect(&raw->socket, &QTcpSocket::disconnected, &context, gone,
                       Qt::QueuedConnection);
      QObject::connect(&raw->socket, &QTcpSocket::errorOccurred, &context, gone,
                       Qt::QueuedConnection);
      peers.push_back(std::move(p));
      if (b_.arriving > 0)
        QTimer::singleShot(i / b_.arriving * 10, &context, [this, raw] { open(raw); });
      else
        open(raw);
    }
    QTimer count;
    QObject::connect(&count, &QTimer::timeout, &context, [&] {
      qint64 n = 0;
      for (auto& p : peers) {
        int queued = 0;
        const qintptr fd = p->socket.socketDescriptor();
        if (fd >= 0 && ioctl(int(fd), FIONREAD, &queued) == 0) n += queued;
      }
      unread_ = n;
    });
    count.start(100);
    QTimer::singleShot(b_.lastsMs, &context, [&] {
      for (auto& p : peers) {
        p->again.stop();
        p->send.stop();
        p->giveUp.stop();
        p->socket.disconnect();
        p->socket.abort();
      }
      quit();
    });
    exec();
    for (auto& p : peers) {
      p->socket.disconnect();
      p->socket.abort();
    }
  }
  void open(Peer* p) {
    if (p->socket.state() != QAbstractSocket::UnconnectedState) p->socket.abort();
    ++connections_;
    p->socket.bind(p->from);
    if (b_.deaf) {
      p->socket.setReadBufferSize(1);
      p->socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1);
    }
    p->socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
  }
  quint16 port_;
  Behaviour b_;
  std::atomic<int> connections_{0};
  std::atomic<qint64> unread_{0};
};

// The longest the event loop of this thread went without turning.
// Two measures: the wall clock's, which on a machine busy with other work
// also holds the time the system gave the thread to others, and the
// thread's own processor time, which is what the server spends away from
// the loop however busy the machine is.
class LoopWatch {
 public:
  LoopWatch() {
    last_.start();
    lastCpu_ = cpuMs();
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, last_.restart());
      const qint64 cpu = cpuMs();
      busiest_ = std::max(busiest_, cpu - lastCpu_);
      lastCpu_ = cpu;
    });
    timer_.start(5);
  }
  qint64 longest() const { return std::max(longest_, last_.elapsed()); }
  qint64 busiest() const { return std::max(busiest_, cpuMs() - lastCpu_); }

 private:
  static qint64 cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }
  QTimer timer_;
  QElapsedTimer last_;
  qint64 longest_ = 0, busiest_ = 0, lastCpu_ = 0;
};

double heapInUse() { return double(mallinfo2().uordblks); }

// Bytes the system holds unsent for the server's connections: written by
// the server and not yet taken by their peers.
qint64 systemUnsent(JudgeServer& server) {
  qint64 n = 0;
  for (QTcpSocket* s : server.findChildren<QTcpSocket*>()) {
    int queued = 0;
    if (s->socketDescriptor() >= 0 && ioctl(int(s->socketDescriptor()), TIOCOUTQ, &queued) == 0)
      n += queued;
  }
  return n;
}

// Room for `files` more open files, or false when the system allows fewer.
bool roomForFiles(rlim_t files) {
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return false;
  if (rl.rlim_cur >= files) return true;
  if (rl.rlim_max < files) return false;
  rl.rlim_cur = files;
  return setrlimit(RLIMIT_NOFILE, &rl) == 0;
}

struct CrowdTest : ::testing::Test {
  JudgeServer server;
  QStringList boxes;
  std::vector<std::pair<QString, bool>> said;
  void SetUp() override {
    JudgeServer::Hooks h;
    h.box = [this](const QString& t, platform::Icon) { boxes << t; };
    h.limitsReached = [this](const QString& t, bool fresh) { said.emplace_back(t, fresh); };
    h.askChief = [](int, const QString&, std::function<void(bool)> answer) { answer(true); };
    server.setHooks(h);
    steady_.start();
    server.setClock([this] { return clock(); });
    ASSERT_TRUE(server.listen(0));
    core::Discipline d;
    server.table.format({d, 0, QStringLiteral("DA1DA2"), 1});
    server.txtSendData = kPerformance;
    server.PerformanceGroup = u("Группа: Юниорки");
  }
  // A judge coming back as the workplaces do, trying every 500 ms: its
  // "OK", then its mark into row `row`, each within `ms` (a guard against a
  // hang: how soon is bench_network's to measure).
  std::unique_ptr<Workplace> judgeScores(const QString& from, int row, int ms = kHangMs) {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<Workplace> judge;
    while (!judge && t.elapsed() < ms) {
      auto w = std::make_unique<Workplace>(server.port(), from);
      if (w->waitFor(u("OK|") + kPerformance, 500)) judge = std::move(w);
    }
    EXPECT_TRUE(judge) << "no OK within " << ms << " ms";
    if (!judge) return judge;
    judge->mark(row, QStringLiteral("9,5"), u("Иванова"), kPerformance);
    EXPECT_TRUE(
        Workplace::pump([&] { return server.table.row(row).mark == QStringLiteral("9.50"); }, ms));
    return judge;
  }
  // A judge at a computer of its own, trying once: its "OK" and then its
  // mark, each within `ms` (a guard, as above). It stays connected.
  std::unique_ptr<Workplace> judgeInAtOnce(const QString& from, int row, int ms = kHangMs) {
    SCOPED_TRACE(from.toStdString());
    server.table.row(row).mark.clear();
    auto judge = std::make_unique<Workplace>(server.port(), from);
    EXPECT_TRUE(judge->waitFor(u("OK|") + kPerformance, ms)) << "no OK within " << ms << " ms";
    judge->mark(row, QStringLiteral("9,5"), u("Иванова"), kPerformance);
    EXPECT_TRUE(
        Workplace::pump([&] { return server.table.row(row).mark == QStringLiteral("9.50"); }, ms))
        << "no mark within " << ms << " ms";
    return judge;
  }
  // Every connection of the crowds before gone, in the server and in its
  // queue, and none come since for half a second; `staying` stay open.
  void allGone(int staying) {
    QElapsedTimer quiet;
    quiet.start();
    ASSERT_TRUE(Workplace::pump(
        [&] {
          if (server.openConnections() > staying || server.waitingConnections() > 0)
            quiet.restart();
          return quiet.elapsed() >= 500;
        },
        20000));
  }
  // The boxes the secretary gets from `crowds` beside a known judge that
  // asks for a break while they press, as a new crowd (the server's clock
  // a quiet minute on), once the last one's connections are gone: the
  // judge's has come, and the others are returned. `busy`: the window is
  // busy for a second as they come, so that the server finds their first
  // newcomers all waiting at once.
  QStringList crowdBoxes(Workplace& judge, const std::vector<Behaviour>& crowds, bool busy) {
    allGone(1);
    later_ += 2 * kCrowdQuietMs;
    server.checkConnection();
    boxes.clear();
    {
      std::vector<std::unique_ptr<CrowdThread>> threads;
      for (const Behaviour& b : crowds)
        threads.push_back(std::make_unique<CrowdThread>(server.port(), b));
      if (busy) QThread::msleep(1000);
      Workplace::settle(6000);
      judge.send(u("msgСудья просит перерыв"));
      Workplace::settle(1000);
    }
    Workplace::settle(1500);
    EXPECT_TRUE(boxes.contains(u("Судья просит перерыв")));
    QStringList others = boxes;
    others.removeAll(u("Судья просит перерыв"));
    return others;
  }
  // A judge that marked once, known to the server.
  std::unique_ptr<Workplace> knownJudge() {
    auto judge = std::make_unique<Workplace>(server.port(), QStringLiteral("127.0.1.1"));
    EXPECT_TRUE(judge->waitFor(u("OK|") + kPerformance));
    judge->mark(6, QStringLiteral("9,5"), u("Иванова"), kPerformance);
    EXPECT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
    return judge;
  }
  // The server's clock: the real one, which a test moves on by `later_`
  // (past a quiet minute, past a fade) rather than wait for it.
  qint64 clock() const { return steady_.elapsed() + later_; }
  QElapsedTimer steady_;
  qint64 later_ = 0;
  // Every row takes marks, and a crowd of 40 connections from each of
  // 127.0.70.1 to .8, refused or closed over and over (over 1,000 times),
  // has gone: nothing of it left in the server nor in its queue. Returns
  // the server's clock at its end.
  qint64 anEarlierCrowdHasGone() {
    core::Discipline d;
    d.sport = core::Sport::EST;
    server.table.format({d, 0, QString(), 1});
    {
      Behaviour earlier = idlePeers(8 * 40, 8, 0, 70);
      earlier.lastsMs = 4 * kHangMs;  // until it is stopped here
      CrowdThread crowd(server.port(), earlier);
      EXPECT_TRUE(Workplace::pump([&] { return server.refused + server.evicted > 1000; }, kHangMs));
    }
    const qint64 end = clock();
    allGone(0);
    return end;
  }
  // The refusals and closings `address` met, as the server counts them.
  int strikes(const QHostAddress& address) {
    return ServerProbe::places(server).strikes(addressKey(address));
  }
  // Every place taken by the crowd, and more waiting.
  void pressed() {
    ASSERT_TRUE(Workplace::pump(
        [&] {
          return server.openConnections() == server.limits().total &&
                 server.waitingConnections() > 100;
        },
        kHangMs));
  }
  // Every address of crowd `b` refused or closed at least once, but those
  // that hold the place they first came to (never refused, they are the
  // last to give way).
  void everyAddressStruck(const Behaviour& b) {
    std::vector<QString> left;
    for (int k = 0; k < b.addresses; ++k) left.push_back(addressKey(peerAddress(b, k)));
    const Places& places = ServerProbe::places(server);
    EXPECT_TRUE(Workplace::pump(
        [&] {
          std::erase_if(left, [&](const QString& key) {
            return places.strikes(key) > 0 || places.open(key) > 0;
          });
          return left.empty();
        },
        kHangMs))
        << left.size() << " of its addresses never refused nor closed";
  }
};

}  // namespace

// 700 peers from 25 addresses, each sending 20 KB of a refused mark as it
// connects and coming back half a second after it is closed: every newcomer
// makes room by reading a connection that holds hundreds of marks, each
// answered "errField". The server never spends half a second away from
// the event loop (nor does the loop wait two, however busy the machine),
// and a judge gets in and scores.
TEST_F(CrowdTest, ConnectionsHoldingLargeMessagesLeaveTheLoopItsTurns) {
  CrowdThread crowd(server.port(), heavyCrowd());
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted > 200; }, 15000));
  LoopWatch watch;
  Workplace::settle(2000);
  const int pressing = server.evicted;
  auto first = judgeScores(QStringLiteral("127.0.1.1"), 6);
  auto second = judgeScores(QStringLiteral("127.0.1.2"), 7);
  Workplace::settle(1000);
  EXPECT_LT(watch.busiest(), 500);
  EXPECT_LT(watch.longest(), 2000);
  EXPECT_TRUE(first && first->connected() && second && second->connected());
  // The crowd pressed all along (slower on a busy machine).
  EXPECT_TRUE(Workplace::pump([&] { return server.evicted > pressing + 50; }, kHangMs));
}

// 32 peers from one address (its limit) that never read, each sending 60 KB
// of refused marks every 50 ms: what the server would answer them cannot
// pile up in its memory. A judge from another computer still scores.
TEST_F(CrowdTest, APeerThatNeverReadsHoldsNothing) {
  Behaviour b;
  b.count = 32;
  b.addresses = 1;
  b.says = vacantMarks(60000);
  b.everyMs = 50;
  b.againMs = 50;
  b.deaf = true;
  b.lastsMs = 5 * kHangMs;  // beyond the wait below
  CrowdThread crowd(server.port(), b);
  ASSERT_TRUE(Workplace::pump([&] { return server.SocketCount >= 32; }, kHangMs));
  Workplace::settle(1500);  // every peer sending in full
  const double start = heapInUse();
  LoopWatch watch;
  auto judge = judgeScores(QStringLiteral("127.0.1.1"), 6);
  // What waits unsent for the peers, in the server and in the system: at
  // most the cap in the server and the send buffer the server set in the
  // system (which counts its own overhead twice) for each, and the
  // smallest receive window at the peer.
  // At least 8 s, and until one of them is closed for what waits for it:
  // that takes over 100 KB of "errField" waiting for one (the cap and what
  // the system holds), the answers to some 380 KB of its marks, and the
  // server reads the 32 in even turns within its 25 ms of every 100 ms of
  // the real clock, in which a busy machine gives it less processor time:
  // some 12 MB read, in a few seconds on a quiet machine, in 10 and more on
  // a busy one.
  qint64 most = 0;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 8000 || (server.unread == 0 && t.elapsed() < 4 * kHangMs)) {
    Workplace::settle(100);
    most = std::max(most, server.unsentBytes() + systemUnsent(server) + crowd.unread());
  }
  const double grown = heapInUse() - start;
  EXPECT_LT(grown, 4.0 * 1024 * 1024) << grown / 1024 / 1024 << " MB";
  EXPECT_LT(most, 32 * 256 * 1024) << most / 1024 << " KiB unsent";
  EXPECT_LT(watch.busiest(), 500);
  EXPECT_LT(watch.longest(), 2000);
  EXPECT_GT(server.unread, 0);
  EXPECT_TRUE(judge && judge->connected());
}

// 30 peers from 10 addresses writing a message over the cap in chunks of
// 256 KiB as fast as the system takes them, while a crowd keeps the server
// pacing its newcomers: what each sends while it waits to be taken stays
// in the system, bounded there, and one that holds more than a message
// when it is taken is closed as a message over the cap is.
TEST_F(CrowdTest, WhatANewcomerSendsBeforeItIsTakenIsBounded) {
  CrowdThread crowd(server.port(), heavyCrowd());
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted > 200; }, 15000));
  const double start = heapInUse();
  Behaviour fast;
  fast.count = 30;
  fast.addresses = 10;
  fast.net = 60;
  fast.says = "msg" + QByteArray(256 * 1024 - 3, 'a');
  fast.flood = true;
  fast.againMs = 100;
  fast.lastsMs = 9000;
  CrowdThread writers(server.port(), fast);
  LoopWatch watch;
  double most = 0;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 8000) {
    Workplace::settle(100);
    most = std::max(most, heapInUse() - start);
  }
  // The writers' own buffers are a chunk each at most.
  EXPECT_LT(most, 64.0 * 1024 * 1024) << most / 1024 / 1024 << " MB";
  EXPECT_GT(server.oversized, 0);
  EXPECT_LT(watch.busiest(), 500);
  EXPECT_LT(watch.longest(), 2000);
  judgeInAtOnce(QStringLiteral("127.0.1.1"), 6);
}

// A chief judge reading all it is sent, and 32 connections without rights
// sending it 60,000 bytes of "MailToMain" every 50 ms: the relays that find
// no room at the chief are left out and counted; the chief stays, with its
// rights, and still gets the server's own words.
TEST_F(CrowdTest, RelaysNeverCloseAChiefThatReads) {
  Workplace chief(server.port(), QStringLiteral("127.0.1.9"));
  ASSERT_TRUE(chief.waitFor(QStringLiteral("OK")));
  chief.chief();
  ASSERT_TRUE(Workplace::pump([&] { return server.ChiefConnected; }));
  const int index = server.SocketCount;
  Behaviour b;
  b.count = 32;
  b.addresses = 32;
  b.says = "MailToMain" + QByteArray(60000 - 10, 'a');
  b.everyMs = 50;
  b.lastsMs = 11000;
  CrowdThread crowd(server.port(), b);
  int relays = 0;
  QElapsedTimer t;
  t.start();
  // 5 s, and until a relay is left out (later on a busy machine, whose
  // senders send less).
  while ((t.elapsed() < 5000 || server.relaysLeftOut == 0) && t.elapsed() < 10000 &&
         chief.connected()) {
    Workplace::settle(50);
    relays += int(chief.received().count(QStringLiteral("MailToMain")));
    chief.clear();
  }
  EXPECT_TRUE(chief.connected());
  EXPECT_TRUE(server.connected(index));
  EXPECT_TRUE(server.isChief(index));
  EXPECT_EQ(server.unread, 0);
  EXPECT_GT(server.relaysLeftOut, 0);
  EXPECT_GT(relays, 0);
  chief.send(QStringLiteral("Accepted"));
  EXPECT_TRUE(chief.waitFor(QStringLiteral("Accepted"), kHangMs));
  EXPECT_TRUE(server.MarksApproved);
}

// 3,000 peers from 100 addresses, each dripping a refused mark a byte every
// 600 ms (so that each half mark waits out its time) and back half a second
// after it is closed or refused: judges at computers of their own are in
// and score at once, the crowd's errors and what its connections leave as
// they end are its one notice, never a box each.
TEST_F(CrowdTest, JudgesFirstBesideThousandsOfDrippers) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  {
    CrowdThread crowd(server.port(), drippers(100));
    ASSERT_TRUE(Workplace::pump([&] { return crowd.connections() >= 3000; }, kHangMs));
    pressed();
    Workplace::settle(1000);
    for (int j = 1; j <= 3; ++j) judgeInAtOnce(QStringLiteral("127.0.1.%1").arg(j), 5 + j);
    Workplace::pump([&] { return crowd.isFinished(); }, 15000);
  }
  // Those left close in the middle of a mark.
  Workplace::settle(3000);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.size()
                               << " boxes, the first: " << boxes.value(0).toStdString();
  ASSERT_FALSE(said.empty());
  EXPECT_TRUE(said.front().second);
  for (size_t i = 1; i < said.size(); ++i) EXPECT_FALSE(said[i].second);
  server.checkConnection();
  EXPECT_TRUE(said.back().first.contains(u(", ошибок в присланном ими ")))
      << said.back().first.toStdString();
}

// 300 peers from 10 addresses, more than the server holds, each dripping a
// refused mark a byte every 10 ms and back as soon as it is closed: the
// half marks the closed ones leave are the crowd's, said in its one box,
// never a box each. A judge's malformed mark outside the crowd keeps its.
TEST_F(CrowdTest, WhatGivesWayToACrowdIsInItsOneNotice) {
  {
    Behaviour b;
    b.count = 300;
    b.addresses = 10;
    b.says = encode(u("mark15|9|Иванова|") + kPerformance + u("|E1"));
    b.dripMs = 10;
    b.lastsMs = 4000;
    CrowdThread crowd(server.port(), b);
    ASSERT_TRUE(Workplace::pump([&] { return server.evicted > 300; }, 8000));
    Workplace::settle(1000);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.size()
                                 << " boxes, the first: " << boxes.value(0).toStdString();
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(said.front().second);
    for (size_t i = 1; i < said.size(); ++i) EXPECT_FALSE(said[i].second);
    Workplace::pump([&] { return crowd.isFinished(); }, 6000);
  }
  // The crowd gone (each peer closing in the middle of a mark, which is
  // said as such) and pressing no more for 10 s on the server's clock, a
  // judge's mark missing fields has its box.
  Workplace::pump([&] { return server.openConnections() == 0; }, 3000);
  Workplace::settle(100);
  later_ += Places::kStrikesFadeMs;
  server.checkConnection();
  boxes.clear();
  Workplace judge(server.port());
  ASSERT_TRUE(judge.waitFor(QStringLiteral("OK")));
  judge.send(u("mark6|9|Иванова"));
  EXPECT_TRUE(Workplace::pump([&] { return !boxes.isEmpty(); }, kHangMs));
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.value(0).toStdString(),
            "Ошибка приема данных. 9: Индекс выходит за пределы допустимого диапазона");
}

// "msg" and 70,000 bytes, split anywhere by the network, or read late by a
// busy server: always one message over the cap, its connection closed and
// the one box said; never a text shown.
TEST_F(CrowdTest, AMessageOverTheCapClosesItsConnectionAtEverySplit) {
  const QByteArray message = "msg" + QByteArray(70000, 'a');
  std::vector<qsizetype> splits = {0,     1,     2,     3,     4,     100,   4096,
                                   32768, 65533, 65535, 65536, 65537, 69000, message.size() - 1};
  int closed = 0;
  for (const qsizetype at : splits)
    for (const bool late : {false, true}) {
      SCOPED_TRACE(
          QStringLiteral("split at %1%2").arg(at).arg(late ? ", read late" : "").toStdString());
      const int before = server.oversized;
      Workplace w(server.port());
      ASSERT_TRUE(w.waitFor(QStringLiteral("OK")));
      // All of it in the system at once, as another program's sends are:
      // this one shares its thread with the server.
      w.bufferSends(1 << 20);
      const int index = server.SocketCount;
      if (at > 0) {
        w.sendBytes(message.left(at));
        Workplace::settle(3);  // the server has read the first part
      }
      w.sendBytes(message.mid(at));
      // A busy server comes to the rest only after the quiet time.
      if (late) QThread::msleep(40);
      ASSERT_TRUE(Workplace::pump([&] { return !server.connected(index); }, kHangMs));
      EXPECT_EQ(server.oversized, before + 1);
      ++closed;
    }
  Workplace::settle(100);
  // The one box of messages over the cap, and no other.
  EXPECT_EQ(boxes.size(), 1);
  for (const QString& b : boxes)
    EXPECT_TRUE(b.startsWith(u("Ошибка приема данных. 7: "))) << b.left(40).toStdString();
  EXPECT_EQ(closed, 2 * int(splits.size()));
}

// Nine judges' workplaces behind one address (a router), each coming a
// moment after the last, marking at once and staying, beside 1,400 idle
// peers from 100 addresses that come back 0.2 s after each close: the
// first comes in from an address holding few places, the others from a
// workplace the server knows by then, however many places it holds.
TEST_F(CrowdTest, JudgesBehindOneAddressBesideAnIdleCrowd) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  core::Discipline d;
  d.sport = core::Sport::EST;  // every row takes marks
  server.table.format({d, 0, QString(), 1});
  CrowdThread crowd(server.port(), idlePeers(1400, 100, 200));
  pressed();
  Workplace::settle(1000);
  std::vector<std::unique_ptr<Workplace>> judges;
  for (int j = 0; j < 9; ++j) {
    judges.push_back(judgeInAtOnce(QStringLiteral("127.0.1.1"), j));
    Workplace::settle(300);
  }
  for (int j = 0; j < 9; ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(judges[size_t(j)]->connected());
    EXPECT_EQ(server.table.row(j).mark, QStringLiteral("9.50"));
  }
  EXPECT_GT(server.evicted, 500);  // the crowd pressed all along
}

// Judges at computers of their own that get "OK" while 3,000 drippers from
// 100 addresses press, and mark 0.5, 1, 2 and 4 s later, as a workplace
// waiting for the next performance does, each once the crowd has turned
// over an eighth of a place a millisecond meanwhile (500 by the last): the
// crowd's addresses hold more places than theirs, so theirs give way first
// and every mark stands.
TEST_F(CrowdTest, JudgesThatComeDuringACrowdKeepTheirPlaces) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  Behaviour b = drippers(100);
  b.lastsMs = 4 * kHangMs;  // as long as the test
  CrowdThread crowd(server.port(), b);
  pressed();
  Workplace::settle(1000);
  const int waits[] = {500, 1000, 2000, 4000};
  std::vector<std::unique_ptr<Workplace>> judges;
  for (size_t j = 0; j < std::size(waits); ++j) {
    judges.push_back(
        std::make_unique<Workplace>(server.port(), QStringLiteral("127.0.1.%1").arg(j + 1)));
    ASSERT_TRUE(judges.back()->waitFor(u("OK|") + kPerformance, kHangMs)) << j;
  }
  const int pressing = server.evicted;
  QElapsedTimer t;
  t.start();
  for (size_t j = 0; j < std::size(waits); ++j) {
    ASSERT_TRUE(Workplace::pump(
        [&] { return t.elapsed() >= waits[j] && server.evicted >= pressing + waits[j] / 8; },
        kHangMs))
        << server.evicted - pressing << " places turned over";
    judges[j]->mark(6 + int(j), QStringLiteral("9,5"), u("Иванова"), kPerformance);
  }
  EXPECT_TRUE(Workplace::pump(
      [&] {
        for (size_t j = 0; j < std::size(waits); ++j)
          if (server.table.row(6 + int(j)).mark != QStringLiteral("9.50")) return false;
        return true;
      },
      kHangMs));
  for (size_t j = 0; j < std::size(waits); ++j) EXPECT_TRUE(judges[j]->connected()) << j;
}

// 3,000 drippers each from an address of its own, each refused or closed
// once but those holding the place they came to: a judge from another
// address, trying every 500 ms as the workplaces do, finds its address among
// the least refused and is in, and scores (how soon:
// BM_JudgeBeside3000DrippersOfAnAddressEach).
TEST_F(CrowdTest, AJudgeBesideACrowdOfOnePeerAnAddress) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  Behaviour b = drippers(3000);
  b.lastsMs = 4 * kHangMs;  // as long as the test
  CrowdThread crowd(server.port(), b);
  pressed();
  everyAddressStruck(b);
  auto judge = judgeScores(QStringLiteral("127.0.1.1"), 6);
  EXPECT_TRUE(judge && judge->connected());
  // The crowd still holds the places.
  EXPECT_GT(server.openConnections(), server.limits().total / 2);
}

// A crowd whose peers each send a whole message as they connect, and come
// back 100 ms after they are closed, while another holds every place: its
// messages are counted in the crowd's one notice with the last text, never
// a box each; a known judge's message is its box as always.
TEST_F(CrowdTest, ACrowdsMessagesAreItsOneNotice) {
  Workplace judge(server.port(), QStringLiteral("127.0.1.1"));
  ASSERT_TRUE(judge.waitFor(u("OK|") + kPerformance));
  judge.mark(6, QStringLiteral("9,5"), u("Иванова"), kPerformance);
  ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
  Behaviour idle;
  idle.count = 300;
  idle.addresses = 10;
  idle.lastsMs = 8000;
  CrowdThread holders(server.port(), idle);
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted > 0; }, 5000));
  Behaviour b;
  b.count = 200;
  b.addresses = 10;
  b.net = 60;
  b.says = encode(u("msgПерерыв"));
  b.againMs = 100;
  b.lastsMs = 5000;
  CrowdThread talkers(server.port(), b);
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted > 600; }, 10000));
  judge.send(u("msgСудья просит перерыв"));
  Workplace::pump([&] { return talkers.isFinished(); }, 10000);
  Workplace::settle(500);
  server.checkConnection();
  EXPECT_EQ(boxes, QStringList{u("Судья просит перерыв")});
  ASSERT_FALSE(said.empty());
  EXPECT_TRUE(said.front().second);
  for (size_t i = 1; i < said.size(); ++i) EXPECT_FALSE(said[i].second);
  EXPECT_TRUE(said.back().first.contains(u(", сообщений и предупреждений от них ")))
      << said.back().first.toStdString();
  EXPECT_TRUE(said.back().first.endsWith(u(" Последнее: «Перерыв»")))
      << said.back().first.toStdString();
}

// 8 addresses that each sent one mark and then hold every other place (32
// each) with idle connections that come back 0.1 s after each close: each
// mark makes only its own connection a workplace's. Judges at computers of
// their own take the idle ones' places, 8 of 8 in and each mark stored
// once; the 8 marks stay.
TEST_F(CrowdTest, AMarkedAddressesIdleConnectionsGiveWay) {
  core::Discipline d;
  d.sport = core::Sport::EST;  // every row takes marks
  server.table.format({d, 0, QString(), 1});
  std::map<int, int> stored;
  QObject::connect(&server, &JudgeServer::rowChanged, [&](int row) { ++stored[row]; });
  std::vector<std::unique_ptr<Workplace>> markers;
  for (int k = 0; k < 8; ++k) {
    markers.push_back(judgeInAtOnce(QStringLiteral("127.0.50.%1").arg(k + 1), 16 + k));
    ASSERT_EQ(server.table.row(16 + k).mark, QStringLiteral("9.50"));
  }
  CrowdThread crowd(server.port(), idlePeers(8 * 31, 8, 100, 50));
  ASSERT_TRUE(
      Workplace::pump([&] { return server.openConnections() >= server.limits().total; }, 10000));
  Workplace::settle(500);
  std::vector<std::unique_ptr<Workplace>> judges;
  for (int j = 0; j < 8; ++j)
    judges.push_back(judgeInAtOnce(QStringLiteral("127.0.1.%1").arg(j + 1), j));
  Workplace::settle(300);
  for (int j = 0; j < 8; ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(judges[size_t(j)]->connected());
    EXPECT_EQ(stored[j], 1);
    EXPECT_TRUE(markers[size_t(j)]->connected());
    EXPECT_EQ(server.table.row(16 + j).mark, QStringLiteral("9.50"));
  }
}

// A crowd of 40 connections from each of 8 addresses, refused or closed
// over and over, then gone, its refusals forgotten by the one-second check
// once the server's clock is 10 s past its end; then 3,000 drippers each
// from an address of its own, each refused or closed: judges at those 8
// addresses are in and score, as any other judge.
TEST_F(CrowdTest, JudgesFromAddressesWhoseCrowdHasGone) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  const qint64 gone = anEarlierCrowdHasGone();
  later_ += std::max<qint64>(0, gone + Places::kStrikesFadeMs - clock());
  server.checkConnection();
  for (int j = 0; j < 8; ++j)
    EXPECT_EQ(strikes(QHostAddress(QStringLiteral("127.0.70.%1").arg(j + 1))), 0) << j;
  Behaviour b = drippers(3000);
  b.lastsMs = 4 * kHangMs;  // as long as the test
  CrowdThread crowd(server.port(), b);
  pressed();
  everyAddressStruck(b);
  std::vector<std::unique_ptr<Workplace>> judges;
  for (int j = 0; j < 8; ++j)
    judges.push_back(judgeScores(QStringLiteral("127.0.70.%1").arg(j + 1), j));
  for (int j = 0; j < 8; ++j) EXPECT_TRUE(judges[size_t(j)] && judges[size_t(j)]->connected()) << j;
}

// Crowds that come while the window is busy, so that their first
// newcomers wait in the server's queue when the crowd is said, and are
// taken after: 3,000 peers from 100 addresses, half dripping a refused mark
// and half sending a whole message; 4,000 from 100 addresses each sending
// a mark of another performance; 3,000 drippers each from an address of
// its own. What they send is the crowd's notice (5 boxes at most for each
// crowd, a minute apart); a known judge's message is its box.
TEST_F(CrowdTest, ACrowdsLateNewcomersAreInItsNotice) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  auto judge = knownJudge();
  Behaviour talkers = drippers(50);
  talkers.count = 1500;
  talkers.net = 60;
  talkers.says = encode(u("msgПерерыв"));
  talkers.dripMs = 0;
  Behaviour others = drippers(100);
  others.count = 4000;
  others.says = encode(u("mark6|9|Иванова|Борис, Лента|1"));
  others.dripMs = 0;
  Behaviour halfDrippers = drippers(50);
  halfDrippers.count = 1500;
  const std::vector<std::pair<const char*, std::vector<Behaviour>>> cases = {
      {"drippers and talkers", {halfDrippers, talkers}},
      {"marks of another performance", {others}},
      {"drippers one an address", {drippers(3000)}},
  };
  for (const auto& [name, crowds] : cases) {
    SCOPED_TRACE(name);
    const QStringList seen = crowdBoxes(*judge, crowds, true);
    EXPECT_LE(seen.size(), 5) << seen.size()
                              << " boxes, the first: " << seen.value(0).toStdString();
  }
}

// 4,000 peers from 100 addresses, each address over its limit: one in five
// sends a mark of another performance, one in five 70,000 bytes, the rest
// "NoReplay", noise or a mark a byte at a time, each back half a second
// after it is closed or refused. The places its oversized peers free are
// taken below every limit, by its own: what they send is its notice too,
// 5 boxes at most; a known judge's message is its box.
TEST_F(CrowdTest, AMixedCrowdIsItsOneNotice) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  auto judge = knownJudge();
  const auto kind = [](const QByteArray& says, int dripMs = 0) {
    Behaviour b = drippers(100);
    b.count = 800;
    b.says = says;
    b.dripMs = dripMs;
    return b;
  };
  const std::vector<Behaviour> mixed = {
      kind(encode(u("mark6|9|Иванова|Борис, Лента|1"))),
      kind("msg" + QByteArray(70000, 'a')),
      kind("NoReplay"),
      kind(encode(u("шум|||\x01?"))),
      kind(encode(u("mark15|9|Иванова|") + kPerformance + u("|E1")), 600),
  };
  const QStringList seen = crowdBoxes(*judge, mixed, false);
  EXPECT_LE(seen.size(), 5) << seen.size() << " boxes, the first: " << seen.value(0).toStdString()
                            << ", the last: " << seen.value(seen.size() - 1).toStdString();
}

// A crowd of 40 connections from each of 8 addresses, then 3,000 drippers
// each from an address of its own; judges at the first crowd's addresses
// begin trying 1, 5 and 9 s after it has gone, each again at once when
// refused or when no "OK" came within half a second, so that their own
// tries are refused over and over (twice at least, and then the server's
// clock moves on to 10 s after the crowd's end): those keep nothing, so the
// one-second check then forgets the crowd's count of each address, whatever
// it tried meanwhile, and each judge is in and scores.
TEST_F(CrowdTest, JudgesThatTryWhileACrowdsRefusalsFade) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  const qint64 gone = anEarlierCrowdHasGone();
  Behaviour b = drippers(3000);
  b.lastsMs = 4 * kHangMs;  // as long as the test
  CrowdThread crowd(server.port(), b);
  struct Judge {
    QHostAddress from;
    qint64 startsAt;
    int crowds;  // its address's count as the crowd went
    std::unique_ptr<Workplace> w;
    QElapsedTimer tried;
    bool in = false;
    int tries = 0;
  };
  std::vector<Judge> judges;
  for (const int at : {1000, 5000, 9000}) {
    const QHostAddress from(QStringLiteral("127.0.70.%1").arg(judges.size() + 1));
    judges.push_back({from, at, strikes(from), {}, {}, false, 0});
  }
  pressed();
  // Every judge that has begun and is not in yet tries as the workplaces do.
  const auto tryAgain = [&] {
    bool all = true;
    for (size_t k = 0; k < judges.size(); ++k) {
      Judge& j = judges[k];
      if (j.in) continue;
      all = false;
      if (clock() < gone + j.startsAt) continue;
      if (j.w && j.w->received().contains(u("OK|") + kPerformance)) {
        j.in = true;
        j.w->mark(int(k), QStringLiteral("9,5"), u("Иванова"), kPerformance);
        continue;
      }
      if (!j.w || !j.w->connected() || j.tried.elapsed() > 500) {
        j.w.reset();
        j.w = std::make_unique<Workplace>(server.port(), j.from.toString());
        j.tried.start();
        ++j.tries;
      }
    }
    return all;
  };
  const qint64 fade = gone + Places::kStrikesFadeMs;
  for (const Judge& j : judges) {
    int before = -1;
    EXPECT_TRUE(Workplace::pump(
        [&] {
          tryAgain();
          if (clock() < gone + j.startsAt) return false;
          if (before < 0) before = strikes(j.from);
          return strikes(j.from) >= before + 2 || j.in || clock() >= fade;
        },
        kHangMs));
  }
  later_ += std::max<qint64>(0, fade - clock());
  server.checkConnection();
  // Their own refusals only added to the crowd's count: below it, it is gone.
  for (const Judge& j : judges)
    EXPECT_LT(strikes(j.from), j.crowds) << j.from.toString().toStdString();
  EXPECT_TRUE(Workplace::pump(tryAgain, kHangMs));
  for (const Judge& j : judges)
    EXPECT_TRUE(j.in) << j.from.toString().toStdString() << ": no OK in " << j.tries << " tries";
  EXPECT_TRUE(Workplace::pump(
      [&] {
        for (size_t k = 0; k < judges.size(); ++k)
          if (server.table.row(int(k)).mark != QStringLiteral("9.50")) return false;
        return true;
      },
      kHangMs));
  for (const Judge& j : judges)
    EXPECT_TRUE(j.w && j.w->connected()) << j.from.toString().toStdString();
}

// The server alone under a hard limit of TARVEX_TEST_FILES open files (200
// unless set), as a program of its own that the tests start (see
// ServerChild): its port, then each mark as it lands ("mark ROW MARK"), on
// its output. Every row takes marks.
TEST(FileLimit, DISABLED_ServerUnderAFileLimit) {
  bool set = false;
  const int files = qEnvironmentVariableIntValue("TARVEX_TEST_FILES", &set);
  const rlimit low{rlim_t(set ? files : 200), rlim_t(set ? files : 200)};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  JudgeServer server;
  ASSERT_TRUE(server.listen(0));
  core::Discipline d;
  d.sport = core::Sport::EST;
  server.table.format({d, 0, QString(), 1});
  server.txtSendData = kPerformance;
  QObject::connect(&server, &JudgeServer::rowChanged, [&](int row) {
    std::printf("mark %d %s\n", row, qPrintable(server.table.row(row).mark));
    std::fflush(stdout);
  });
  std::printf("port %d\n", server.port());
  std::fflush(stdout);
  Workplace::settle(60000);
}

namespace {

// The server of FileLimit.DISABLED_ServerUnderAFileLimit, started under
// `files` open files.
struct ServerChild {
  QProcess child;
  QString out;
  quint16 port = 0;
  explicit ServerChild(int files) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVEX_TEST_FILES"), QString::number(files));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FileLimit.DISABLED_ServerUnderAFileLimit")});
    QObject::connect(&child, &QProcess::readyReadStandardOutput,
                     [this] { out += QString::fromUtf8(child.readAllStandardOutput()); });
    const QRegularExpression portLine(QStringLiteral("port (\\d+)\n"));
    EXPECT_TRUE(Workplace::pump([&] { return portLine.match(out).hasMatch(); }, 10000))
        << qPrintable(out);
    port = quint16(portLine.match(out).captured(1).toInt());
  }
  ~ServerChild() {
    child.kill();
    child.waitForFinished();
  }
  // How often a mark into `row` was stored.
  qsizetype stored(int row) const { return out.count(QStringLiteral("mark %1 9.50\n").arg(row)); }
  // A judge from `from` gets "OK" and its mark into `row` is stored, once.
  std::unique_ptr<Workplace> judgeScores(const QString& from, int row) {
    SCOPED_TRACE(from.toStdString());
    const qsizetype before = stored(row);
    auto judge = std::make_unique<Workplace>(port, from);
    EXPECT_TRUE(judge->waitFor(u("OK|") + kPerformance, kHangMs));
    judge->mark(row, QStringLiteral("9,5"), u("Иванова"), kPerformance);
    EXPECT_TRUE(Workplace::pump([&] { return stored(row) > before; }, kHangMs));
    Workplace::settle(100);
    EXPECT_EQ(stored(row), before + 1);
    return judge;
  }
};

}  // namespace

// 600 idle peers from 100 addresses, back 0.2 s after each close, against a
// server the system allows 200 open files: its places fit in them, so
// the door always takes a newcomer and a newcomer makes room. Judges at
// computers of their own are in and score, each mark stored once.
TEST_F(CrowdTest, JudgesInUnderALowFileLimit) {
  ServerChild server(200);
  ASSERT_NE(server.port, 0);
  CrowdThread crowd(server.port, idlePeers(600, 100, 200));
  ASSERT_TRUE(Workplace::pump([&] { return crowd.connections() >= 1200; }, 10000));
  std::vector<std::unique_ptr<Workplace>> judges;
  for (int j = 0; j < 5; ++j)
    judges.push_back(server.judgeScores(QStringLiteral("127.0.1.%1").arg(j + 1), 6 + j % 3));
}

// One address that sent one mark and then holds every other place (under
// a limit of 128 open files, some 28) with idle connections that come back
// 0.1 s after each close: its mark makes only its own connection a
// workplace's; the idle ones give way to judges at computers of their own,
// 8 of 8 in and stored once.
TEST_F(CrowdTest, AMarkedAddressesIdleConnectionsGiveWayUnderALowFileLimit) {
  ServerChild server(128);
  ASSERT_NE(server.port, 0);
  Workplace marker(server.port, QStringLiteral("127.0.51.1"));
  ASSERT_TRUE(marker.waitFor(u("OK|") + kPerformance));
  marker.mark(20, QStringLiteral("9,5"), u("Иванова"), kPerformance);
  ASSERT_TRUE(Workplace::pump([&] { return server.stored(20) == 1; }));
  CrowdThread crowd(server.port, idlePeers(40, 1, 100, 51));
  // Every place taken, and the rest refused and back.
  ASSERT_TRUE(Workplace::pump([&] { return crowd.connections() >= 100; }, 10000));
  std::vector<std::unique_ptr<Workplace>> judges;
  for (int j = 0; j < 8; ++j)
    judges.push_back(server.judgeScores(QStringLiteral("127.0.1.%1").arg(j + 1), j));
  for (int j = 0; j < 8; ++j) EXPECT_TRUE(judges[size_t(j)]->connected()) << j;
  EXPECT_TRUE(marker.connected());
}

// 4,000 peers from 100 addresses, 40 to an address in order of arrival, 50
// (and then 5) coming every 10 ms, one in five of each: "NoReplay"; 200
// random bytes; a mark a byte every 0.2 s; 70,000 bytes; a mark of another
// performance. Each comes back at once when the server closes it, or
// aborts and comes back when it is not closed within 5 s; its peers are
// taken below every limit from addresses not refused yet. Whatever its
// make-up, the crowd opens five boxes at most beside the one notice of its
// messages over the cap; a known judge's message is its box.
TEST_F(CrowdTest, NoMakeUpOfACrowdOpensMoreThanItsFewBoxes) {
  if (!roomForFiles(12000)) GTEST_SKIP() << "the system allows too few open files";
  auto judge = knownJudge();
  QByteArray noise(200, 0);
  quint32 seed = 12345;
  for (char& c : noise) c = char((seed = seed * 1103515245 + 12345) >> 24);
  for (const int arriving : {50, 5}) {
    SCOPED_TRACE(arriving);
    Behaviour b;
    b.count = 4000;
    b.addresses = 100;
    b.inOrder = 40;
    b.arriving = arriving;
    b.giveUpMs = 5000;
    b.lastsMs = 14000;
    b.kinds = {{"NoReplay", 0},
               {noise, 0},
               {"mark0|9", 200},
               {QByteArray(70000, 'a'), 0},
               {"mark99|1|Z|nothing|1", 0}};
    QStringList seen = crowdBoxes(*judge, {b}, false);
    // The messages over the cap have their one notice of their own.
    EXPECT_EQ(seen.removeAll(u("Ошибка приема данных. 7: Сообщение длиннее 64 КБ; подключение "
                               "закрыто (всего таких: 1).")),
              1);
    EXPECT_LE(seen.size(), kStrangerBoxes)
        << seen.size() << " boxes, the first: " << seen.value(0).toStdString()
        << ", the last: " << seen.value(seen.size() - 1).toStdString();
  }
}
