#include <gtest/gtest.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include "network/crowdnotice.h"
#include "network/door.h"
#include "network/outbox.h"
#include "network/schedule.h"
#include "workplace.h"

// The judges' server's rooms, each alone: the crowd's notice, what waits
// unsent, the reading schedule and the door.
using namespace network;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// One notice a crowd: said fresh by its first refusal or closing, its
// counts again with the next check once they changed, over after a quiet
// minute (its text then empty), and the next one fresh again. What its
// connections would show is counted, with the last text.
TEST(CrowdNotice, OneNoticeACrowd) {
  CrowdNotice n;
  EXPECT_FALSE(n.due(0));
  EXPECT_TRUE(n.event(true, 1000));
  EXPECT_FALSE(n.due(1500));  // said fresh already
  EXPECT_FALSE(n.event(false, 2000));
  n.fault();
  n.shown(u("Перерыв"));
  n.shown(u("Судья ") + QString(400, QLatin1Char('x')));
  EXPECT_TRUE(n.due(2500));
  EXPECT_FALSE(n.due(3500));
  const QString text = n.text(32, 256);
  EXPECT_TRUE(text.startsWith(
      u("Слишком много подключений к серверу оценок: отклонено 1, закрыто не приславших оценок 1, "
        "ошибок в присланном ими 1, сообщений и предупреждений от них 2. С одного адреса "
        "принимается не больше 32 подключений, всего не больше 256. Последнее: «Судья xxx")))
      << text.toStdString();
  EXPECT_EQ(text.size(), text.indexOf(u("«")) + 1 + 300 + 1);  // the last text cut at 300
  EXPECT_TRUE(n.lasts());
  EXPECT_FALSE(n.due(2000 + kCrowdQuietMs - 1));
  EXPECT_TRUE(n.due(2000 + kCrowdQuietMs));
  EXPECT_FALSE(n.lasts());
  EXPECT_TRUE(n.text(32, 256).isEmpty());
  EXPECT_TRUE(n.event(false, 70000));
  EXPECT_EQ(n.text(2, 4), u("Слишком много подключений к серверу оценок: отклонено 0, закрыто не "
                            "приславших оценок 1. С одного адреса принимается не больше 2 "
                            "подключений, всего не больше 4."));
  // Messages over the cap: one notice while they come less than a quiet
  // minute apart.
  EXPECT_EQ(n.oversize(0), std::make_pair(u("Ошибка приема данных. 7: Сообщение длиннее 64 КБ; "
                                            "подключение закрыто (всего таких: 1)."),
                                          true));
  EXPECT_FALSE(n.oversize(kCrowdQuietMs - 1).second);
  n.due(2 * kCrowdQuietMs - 2);
  EXPECT_FALSE(n.oversize(2 * kCrowdQuietMs - 2).second);
  n.due(3 * kCrowdQuietMs);
  EXPECT_TRUE(n.oversize(3 * kCrowdQuietMs).second);
}

// Relays have a room of their own: one always goes when none waits, a
// further one only while the relays waiting leave it room; the server's
// own words are over their room only by themselves, relays aside.
TEST(Outbox, RelaysHaveARoomOfTheirOwn) {
  Outbox o;
  const qint64 room = 100;
  EXPECT_FALSE(o.full(0, 500, room));  // none waits: it goes, however long
  o.wrote(500, true);
  EXPECT_TRUE(o.full(500, 1, room));
  EXPECT_FALSE(o.over(500, room));  // all of it relays
  o.wrote(80, false);
  EXPECT_FALSE(o.over(580, room));
  o.wrote(30, false);
  EXPECT_TRUE(o.over(610, room));
  // The system took the relay and some of the server's words.
  EXPECT_FALSE(o.full(60, 100, room));
  EXPECT_FALSE(o.over(60, room));
  o.wrote(60, true);
  EXPECT_TRUE(o.full(120, 50, room));
  EXPECT_FALSE(o.full(120, 40, room));
}

// Connections that never sent anything amiss are read first, each lane in
// order; a kind of work over its budget waits for the stretch's end, the
// other kind goes on.
TEST(Schedule, LanesAndBudgets) {
  Schedule s;
  s.wait(1, true);
  s.wait(2, false);
  s.wait(3, true);
  s.wait(4, false);
  EXPECT_TRUE(s.cleanWaiting());
  std::vector<int> order;
  while (const auto i = s.next()) order.push_back(*i);
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
  EXPECT_FALSE(s.cleanWaiting());

  s.setBounds(5, 200);
  EXPECT_FALSE(s.spent(Schedule::Task::Read));
  {
    Schedule::Work w(s, Schedule::Task::Read);
    QThread::msleep(6);
  }
  EXPECT_TRUE(s.spent(Schedule::Task::Read));
  EXPECT_FALSE(s.spent(Schedule::Task::Accept));
  EXPECT_LE(s.left(), 200);
  QThread::msleep(s.left() + 1);
  EXPECT_FALSE(s.spent(Schedule::Task::Read));
}

// The door takes newcomers from the listening socket into the server's
// queue with their peers' addresses; past its pace the rest wait in the
// system until the slice ends.
TEST(Door, TakesNewcomersAtItsPace) {
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  listener.pauseAccepting();
  Schedule schedule;
  std::vector<std::pair<int, QString>> queue;
  int taken = 0;
  QElapsedTimer clock;
  clock.start();
  Door door(
      schedule, [&](int fd, const QHostAddress& peer) { queue.emplace_back(fd, peer.toString()); },
      [&] {
        if (queue.empty()) return false;
        ::close(queue.back().first);
        queue.pop_back();
        ++taken;
        door.pace(clock.elapsed(), 400, 2);
        return true;
      });
  door.open(int(listener.socketDescriptor()));
  std::vector<std::unique_ptr<Workplace>> peers;
  for (int i = 0; i < 2; ++i)
    peers.push_back(std::make_unique<Workplace>(listener.serverPort(), u("127.0.5.%1").arg(i + 1)));
  ASSERT_TRUE(Workplace::pump([&] { return taken == 2; }));
  // The pace reached: the next waits for the slice's end.
  Workplace late(listener.serverPort(), u("127.0.5.9"));
  Workplace::settle(100);
  EXPECT_EQ(taken, 2);
  EXPECT_TRUE(Workplace::pump([&] { return taken == 3; }, 2000));
  EXPECT_GE(clock.elapsed(), 300);
  door.close();
  peers.clear();
  Workplace again(listener.serverPort());
  Workplace::settle(100);
  EXPECT_EQ(taken, 3);
}
