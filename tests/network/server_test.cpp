#include <gtest/gtest.h>

#include "network/server.h"
#include "workplace.h"

using namespace network;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A server on a free loopback port with a rhythmic table, recording its
// boxes and sounds; the secretary allows every chief.
struct ServerTest : ::testing::Test {
  JudgeServer server;
  QStringList boxes;
  int beeps = 0;
  bool allow = true;
  void SetUp() override {
    JudgeServer::Hooks h;
    h.beep = [this] { ++beeps; };
    h.box = [this](const QString& t, platform::Icon) { boxes << t; };
    h.allowChief = [this](int, const QString&) { return allow; };
    server.setHooks(h);
    ASSERT_TRUE(server.listen(0));
    core::Discipline d;
    server.table.format({d, 0, QStringLiteral("DA1DA2"), 1});
  }
  void perform(const QString& p) {
    server.txtSendData = p;
    server.PerformanceGroup = u("Группа: Юниорки");
  }
  std::unique_ptr<Workplace> join() {
    auto w = std::make_unique<Workplace>(server.port());
    const int before = server.SocketCount;
    Workplace::pump([&] { return server.SocketCount > before; });
    w->waitFor(QStringLiteral("OK"));
    return w;
  }
};

}  // namespace

TEST_F(ServerTest, ConnectReplyWithAndWithoutAPerformance) {
  auto a = join();
  EXPECT_EQ(a->received(), QStringLiteral("OK"));
  EXPECT_EQ(server.ConnectedCount, 1);
  perform(u("Анна, Мяч"));
  auto b = join();
  EXPECT_TRUE(b->waitFor(u("OK|Анна, Мяч|0|Группа: Юниорки|")));
  EXPECT_EQ(server.SocketCount, 2);
  EXPECT_EQ(server.status, u("Ожидание оценок судей"));
  EXPECT_EQ(server.title, u("Группа: Юниорки. "));
}

TEST_F(ServerTest, MarksIntoTheTable) {
  perform(u("Анна, Мяч"));
  auto j = join();
  j->mark(6, QStringLiteral("9,5"), u("Иванова"), u("Анна, Мяч"), QStringLiteral("E1"));
  // Two marks glued in one send, then one split over two sends.
  j->send(u("mark7|8.1|Петрова|Анна, Мяч|E2mark2|7|Сидорова|Анна, Мяч|A1"));
  Workplace::settle(40);
  j->send(u("mark8|8.2|Ким|Анна,"));
  Workplace::settle(40);
  j->send(u(" Мяч|E3"));
  Workplace::settle();
  EXPECT_EQ(server.table.row(6).mark, QStringLiteral("9.50"));
  EXPECT_EQ(server.table.row(6).judge, u("Иванова"));
  EXPECT_EQ(server.table.row(6).connection, QStringLiteral("1"));
  EXPECT_EQ(server.table.row(6).source, kJudge);
  EXPECT_EQ(server.table.row(7).mark, QStringLiteral("8.10"));
  EXPECT_EQ(server.table.row(2).mark, QStringLiteral("7.00"));
  EXPECT_EQ(server.table.row(8).mark, QStringLiteral("8.20"));
  EXPECT_EQ(beeps, 4);
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ServerTest, RefusedAndIgnoredMarks) {
  perform(u("Анна, Мяч"));
  auto j = join();
  j->clear();
  j->mark(15, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));  // a vacant row
  EXPECT_TRUE(j->waitFor(QStringLiteral("errField")));
  j->clear();
  j->mark(6, QStringLiteral("9"), u("Иванова"), u("Вера, Обруч"), QStringLiteral("E1"));
  Workplace::settle();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], u("Судья E1 прислал оценку другого спортсмена (Вера, Обруч). Вероятно вы "
                        "не отправили запрос на оценки для Анна, Мяч!"));
  // Rows out of range and marks that are no numbers: nothing happens.
  j->mark(24, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  j->mark(-1, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  j->mark(6, u("девять"), u("Иванова"), u("Анна, Мяч"));
  j->send(QStringLiteral("mark6|9"));
  Workplace::settle();
  EXPECT_TRUE(j->received().isEmpty());
  EXPECT_EQ(server.table.filledCount(), 0);
  EXPECT_EQ(boxes.size(), 1);
}

TEST_F(ServerTest, TheChiefJudge) {
  perform(u("Анна, Мяч"));
  auto judge = join();
  auto c = join();
  // Before the announcement a chief's mark or approval counts for nothing.
  c->send(u("MainMark0|9.9|Главный"));
  c->send(QStringLiteral("Accepted"));
  Workplace::settle();
  EXPECT_TRUE(server.table.row(0).mark.isEmpty());
  EXPECT_FALSE(server.MarksApproved);
  c->chief();
  ASSERT_TRUE(c->waitFor(u("FormatMeDB1 DB2*8454016*True*0***|")));
  EXPECT_TRUE(c->received().endsWith(u("|Анна, Мяч|Группа: Юниорки. |2")));  // two workplaces
  EXPECT_TRUE(server.ChiefConnected);
  EXPECT_TRUE(server.isChief(2));
  // Any row, enabled or not; a point or a comma.
  c->send(u("MainMark15|8,75|Главный"));
  Workplace::settle();
  EXPECT_EQ(server.table.row(15).mark, QStringLiteral("8.75"));
  EXPECT_EQ(server.table.row(15).source, kChief);
  judge->mark(6, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  Workplace::settle();
  c->send(u("MainMark6||"));
  Workplace::settle();
  EXPECT_TRUE(server.table.row(6).mark.isEmpty());
  EXPECT_EQ(server.table.row(6).source, kNone);
  c->clear();
  c->send(QStringLiteral("Accepted"));
  ASSERT_TRUE(c->waitFor(QStringLiteral("Accepted")));
  EXPECT_TRUE(server.MarksApproved);
  EXPECT_FALSE(judge->received().contains(QStringLiteral("Accepted")));
  // Repeated at every check while approved, stopped once cleared.
  c->clear();
  server.checkConnection();
  EXPECT_TRUE(c->waitFor(QStringLiteral("Accepted")));
  server.MarksApproved = false;
  c->clear();
  server.checkConnection();
  Workplace::settle();
  EXPECT_TRUE(c->received().isEmpty());
}

TEST_F(ServerTest, AChiefTheSecretaryRefusesStaysAJudge) {
  allow = false;
  auto c = join();
  c->clear();
  c->chief();
  Workplace::settle();
  EXPECT_FALSE(server.ChiefConnected);
  EXPECT_TRUE(c->received().isEmpty());
  c->send(QStringLiteral("Accepted"));
  Workplace::settle();
  EXPECT_FALSE(server.MarksApproved);
}

TEST_F(ServerTest, MessagesBetweenWorkplaces) {
  perform(u("Анна, Мяч"));
  auto j1 = join();
  auto j2 = join();
  // A judge's message to the chief with no chief there.
  j1->clear();
  j1->send(u("MailToMainНет музыки"));
  EXPECT_TRUE(j1->waitFor(u("msgРабочее место Главного судьи не подключено!")));
  auto c = join();
  c->chief();
  c->waitFor(QStringLiteral("FormatMe"));
  c->clear();
  j1->send(u("MailToMainНет музыки"));
  EXPECT_TRUE(c->waitFor(u("MailToMainНет музыки")));
  // The chief's message to all judges: judges only.
  j1->clear();
  j2->clear();
  c->clear();
  c->send(u("MailToJudges0Перерыв"));
  EXPECT_TRUE(j2->waitFor(u("msgСообщение от Главного судьи:\r\rПерерыв")));
  EXPECT_TRUE(j1->waitFor(u("Перерыв")));
  Workplace::settle();
  EXPECT_FALSE(c->received().contains(u("Перерыв")));
  // Relay to one workplace; to a closed one the chief is told.
  j1->mark(6, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  Workplace::settle();
  c->send(u("MailToOne|2|6|msgПовторите|оценку"));
  EXPECT_TRUE(j2->waitFor(u("msgПовторите|оценку")));
  j1->close();
  Workplace::pump([&] { return !server.connected(1); });
  c->send(u("MailToOne|1|6|msgЕщё раз"));
  EXPECT_TRUE(c->waitFor(u("MailToMainСудья E1 Иванова не подключен!")));
  // Indexes that name nothing are answered as not connected, never read past.
  c->clear();
  c->send(u("MailToOne|999|6|msgx"));
  EXPECT_TRUE(c->waitFor(u("не подключен!")));
  // Messages for the secretary.
  j2->send(u("msgПроверьте E2"));
  c->send(u("MailFromMain1Начинаем"));
  Workplace::settle();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], u("Проверьте E2"));
  EXPECT_EQ(boxes[1], u("Сообщение от Заместителя Главного судьи:\r\rНачинаем"));
}

TEST_F(ServerTest, SignOffDisconnectAndOverflow) {
  auto a = join();
  auto b = join();
  auto c = join();
  EXPECT_EQ(server.ConnectedCount, 3);
  a->signOff();
  Workplace::pump([&] { return server.ConnectedCount == 2; });
  EXPECT_EQ(server.ConnectedCount, 2);
  b->close();  // gone without a word: the check finds it
  Workplace::pump([&] { return !server.connected(2); });
  server.checkConnection();
  EXPECT_EQ(server.ConnectedCount, 1);
  c->sendBytes("msg" + QByteArray(Decoder::kMaxBuffer + 10, 'a'));
  Workplace::pump([&] { return !server.connected(3); });
  EXPECT_FALSE(server.connected(3));
  EXPECT_TRUE(boxes.isEmpty());
  // A new workplace gets the next index; none is reused.
  auto d = join();
  EXPECT_EQ(server.SocketCount, 4);
  EXPECT_TRUE(server.connected(4));
  // The program closes: every workplace is told.
  d->clear();
  server.shutdown();
  EXPECT_TRUE(d->waitFor(QStringLiteral("SrvCanceled")));
}
