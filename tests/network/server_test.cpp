#include <gtest/gtest.h>

#include <QTcpServer>
#include <array>
#include <map>

#include "network/server.h"
#include "serverprobe.h"
#include "workplace.h"

using namespace network;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A server on a free loopback port with a rhythmic table, recording its
// boxes and sounds; the secretary allows every chief.
struct ServerTest : ::testing::Test {
  JudgeServer server;
  QStringList boxes, asked;
  // What the limits said: the text, and whether it was the first of a crowd.
  std::vector<std::pair<QString, bool>> said;
  int beeps = 0;
  bool allow = true;
  void SetUp() override {
    JudgeServer::Hooks h;
    h.beep = [this] { ++beeps; };
    h.box = [this](const QString& t, platform::Icon) { boxes << t; };
    h.askChief = [this](int, const QString& address, std::function<void(bool)> answer) {
      asked << address;
      answer(allow);
    };
    h.limitsReached = [this](const QString& t, bool fresh) { said.emplace_back(t, fresh); };
    server.setHooks(h);
    ASSERT_TRUE(server.listen(0));
    core::Discipline d;
    server.table.format({d, 0, QStringLiteral("DA1DA2"), 1});
  }
  void perform(const QString& p) {
    server.txtSendData = p;
    server.PerformanceGroup = u("Группа: Юниорки");
  }
  std::unique_ptr<Workplace> join(const QString& from = QString()) {
    auto w = std::make_unique<Workplace>(server.port(), from);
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

TEST_F(ServerTest, RefusedMarks) {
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
  EXPECT_TRUE(j->received().isEmpty());
  EXPECT_EQ(server.table.filledCount(), 0);
}

// Each malformed mark gets the window's box and "errField", and never
// takes the good mark that follows it with it.
TEST_F(ServerTest, MalformedMarks) {
  const QString missing =
      u("Ошибка приема данных. 9: Индекс выходит за пределы допустимого "
        "диапазона");
  const QString notNumber = u("Ошибка приема данных. 13: Несоответствие типа");
  const struct {
    const char* wire;
    QString box;
  } cases[] = {
      {"mark6|9", missing},
      {"mark6|9|Иванова", missing},
      {"mark6|9|Иванова|Анна, Мяч", missing},
      {"mark|9|Иванова|Анна, Мяч|E1", notNumber},
      {"mark 6x|9|Иванова|Анна, Мяч|E1", notNumber},
      {"mark6||Иванова|Анна, Мяч|E1", notNumber},
      {"mark6|девять|Иванова|Анна, Мяч|E1", notNumber},
      {"mark24|9|Иванова|Анна, Мяч|E1",
       u("Ошибка приема данных. 340: Элемент массива элементов управления '24' не существует")},
      {"mark-1|9|Иванова|Анна, Мяч|E1",
       u("Ошибка приема данных. 340: Элемент массива элементов управления '-1' не существует")},
  };
  perform(u("Анна, Мяч"));
  auto j = join();
  for (const auto& c : cases) {
    boxes.clear();
    j->clear();
    server.table.row(7).mark.clear();
    j->send(u(c.wire));
    Workplace::settle(50);
    j->mark(7, QStringLiteral("8.1"), u("Петрова"), u("Анна, Мяч"), QStringLiteral("E2"));
    Workplace::pump([&] { return !server.table.row(7).mark.isEmpty(); });
    EXPECT_EQ(boxes, QStringList(c.box)) << c.wire;
    EXPECT_EQ(j->received(), QStringLiteral("errField")) << c.wire;
    EXPECT_EQ(server.table.row(7).mark, QStringLiteral("8.10")) << c.wire;
    EXPECT_TRUE(server.table.row(6).mark.isEmpty()) << c.wire;
  }
  // A mark missing fields is reported when its workplace goes, too.
  boxes.clear();
  j->send(QStringLiteral("mark6|9"));
  Workplace::settle(50);
  EXPECT_TRUE(boxes.isEmpty());  // it may still come whole
  j->close();
  Workplace::pump([&] { return !boxes.isEmpty(); });
  EXPECT_EQ(boxes, QStringList(missing));
}

// The chief's marks are checked alike; the chief gets the box's reasons
// from the secretary, not "errField".
TEST_F(ServerTest, MalformedChiefsMarks) {
  auto c = join();
  c->chief();
  Workplace::pump([&] { return server.ChiefConnected; });
  c->clear();
  c->send(u("MainMark30|9|Главный"));
  Workplace::settle(40);
  c->send(u("MainMark3|девять|Главный"));
  Workplace::settle(40);
  c->send(u("MainMark7"));
  Workplace::settle(40);
  c->send(QStringLiteral("Accepted"));
  Workplace::pump([&] { return server.MarksApproved; });
  EXPECT_EQ(boxes,
            QStringList({u("Ошибка приема данных. 340: Элемент массива элементов управления '30' "
                           "не существует"),
                         u("Ошибка приема данных. 13: Несоответствие типа"),
                         u("Ошибка приема данных. 9: Индекс выходит за пределы допустимого "
                           "диапазона")}));
  EXPECT_FALSE(c->received().contains(QStringLiteral("errField")));
  EXPECT_EQ(server.table.filledCount(), 0);
}

// A mark delayed in the middle (a lost packet sent again) is still one mark.
TEST_F(ServerTest, MarksSplitWithAPause) {
  perform(u("Анна, Мяч"));
  auto j = join();
  j->send(QStringLiteral("ma"));
  Workplace::settle(200);
  j->send(u("rk6|9.5|Иванова|Анна, Мяч|E1"));
  Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); });
  EXPECT_EQ(server.table.row(6).mark, QStringLiteral("9.50"));
  j->send(u("mark7|8|Петрова|Анна, М"));
  Workplace::settle(300);
  j->send(u("яч|E2"));
  Workplace::pump([&] { return !server.table.row(7).mark.isEmpty(); });
  EXPECT_EQ(server.table.row(7).mark, QStringLiteral("8.00"));
  EXPECT_EQ(server.table.row(7).judge, u("Петрова"));
  EXPECT_TRUE(boxes.isEmpty());
}

// A workplace that sends its mark a byte at a time is read in slices and
// the mark still arrives whole.
TEST_F(ServerTest, AMarkInCrumbs) {
  perform(u("Анна, Мяч"));
  auto j = join();
  const QByteArray bytes = network::encode(u("mark6|9.5|Иванова|Анна, Мяч|E1"));
  for (char b : bytes) {
    j->sendBytes(QByteArray(1, b));
    Workplace::settle(1);
  }
  Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); });
  EXPECT_EQ(server.table.row(6).mark, QStringLiteral("9.50"));
  EXPECT_EQ(server.table.row(6).judge, u("Иванова"));
}

// Names and texts lose NUL and control characters before they are shown
// or stored.
TEST_F(ServerTest, ControlCharactersDropped) {
  perform(u("Анна, Мяч"));
  auto j = join();
  j->sendBytes(QByteArrayLiteral("mark6|9|\xc8\x00\xe2\x01\xe0\x1b\xed\r\n|") +
               network::encode(u("Анна, Мяч|E1")));
  Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); });
  EXPECT_EQ(server.table.row(6).judge, u("Иван"));
  j->sendBytes(QByteArrayLiteral("msg\xcf\x00\xf0\x07\xe8\r\r\xe2\x7f\xf1\xe5\xec"));
  Workplace::pump([&] { return !boxes.isEmpty(); });
  EXPECT_EQ(boxes, QStringList(u("При\r\rвсем")));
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
  // Room for a busy machine: the relay below needs the judge's mark taken first.
  Workplace::settle(400);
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
  // Messages for the secretary, each shown as it comes. Two workplaces
  // writing at once have no order between them, so the second is sent once
  // the first is shown.
  j2->send(u("msgПроверьте E2"));
  Workplace::pump([&] { return !boxes.isEmpty(); });
  c->send(u("MailFromMain1Начинаем"));
  Workplace::pump([&] { return boxes.size() >= 2; });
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
  // One sign-off per connection, however often it comes.
  a->sendBytes("CanceledCanceledCanceledCanceledCanceled");
  Workplace::pump([&] { return server.ConnectedCount == 2; });
  a->signOff();
  Workplace::settle();
  EXPECT_EQ(server.ConnectedCount, 2);
  b->close();  // gone without a word: the check finds it
  Workplace::pump([&] { return !server.connected(2); });
  server.checkConnection();
  EXPECT_EQ(server.ConnectedCount, 1);
  c->sendOverTheCap();
  Workplace::pump([&] { return !server.connected(3); });
  EXPECT_FALSE(server.connected(3));
  Workplace::pump([&] { return !boxes.isEmpty(); });
  EXPECT_EQ(boxes, QStringList(u("Ошибка приема данных. 7: Сообщение длиннее 64 КБ; подключение "
                                 "закрыто (всего таких: 1).")));
  // Said once while such connections keep coming.
  auto c2 = join();
  c2->sendOverTheCap();
  Workplace::pump([&] { return !server.connected(4); });
  EXPECT_EQ(server.oversized, 2);
  EXPECT_EQ(boxes.size(), 1);
  // A new workplace gets the next index; none is reused, and nothing of
  // the closed ones is kept.
  auto d = join();
  EXPECT_EQ(server.SocketCount, 5);
  EXPECT_TRUE(server.connected(5));
  Workplace::pump([&] { return server.openConnections() == 1; });
  EXPECT_EQ(server.openConnections(), 1);
  // The program closes: every workplace is told.
  d->clear();
  server.shutdown();
  EXPECT_TRUE(d->waitFor(QStringLiteral("SrvCanceled")));
}

// The chief's rights go to the connection the secretary allowed, never to
// its address; the question is asked once per address while it waits.
TEST_F(ServerTest, ChiefRightsBelongToAConnection) {
  std::vector<std::function<void(bool)>> answers;
  JudgeServer::Hooks h;
  h.askChief = [&](int, const QString& address, std::function<void(bool)> answer) {
    asked << address;
    answers.push_back(std::move(answer));
  };
  server.setHooks(h);
  auto c1 = join();
  auto c2 = join();
  c1->chief();
  Workplace::settle();
  c2->chief();
  c1->chief();
  Workplace::settle();
  EXPECT_EQ(asked, QStringList(QStringLiteral("127.0.0.1")));
  EXPECT_EQ(server.peerAddress(1), QStringLiteral("127.0.0.1"));
  answers[0](true);
  EXPECT_TRUE(server.isChief(1));
  EXPECT_FALSE(server.isChief(2));
  // The second connection is asked about on its own.
  ASSERT_EQ(answers.size(), 2u);
  answers[1](false);
  EXPECT_FALSE(server.isChief(2));
  auto c3 = join();
  c3->chief();
  Workplace::settle();
  ASSERT_EQ(answers.size(), 3u);
  answers[2](false);
  EXPECT_FALSE(server.isChief(3));
  // Refused: another connection that asked meanwhile is not asked again.
  auto c4 = join();
  auto c5 = join();
  c4->chief();
  c5->chief();
  Workplace::settle();
  ASSERT_EQ(answers.size(), 4u);
  answers[3](false);
  Workplace::settle();
  EXPECT_EQ(answers.size(), 4u);
  EXPECT_FALSE(server.isChief(5));
  // An answer after the connection closed gives nothing.
  auto c6 = join();
  c6->chief();
  Workplace::settle();
  ASSERT_EQ(answers.size(), 5u);
  c6->close();
  Workplace::pump([&] { return !server.connected(6); });
  answers[4](true);
  EXPECT_FALSE(server.isChief(6));
}

// A newcomer over a limit takes at once the place of one that has not shown
// itself a judge's; when every place is kept it is refused. The crowd is said once, its counts at
// the next check, and a new one only after a quiet minute.
TEST_F(ServerTest, ConnectionLimits) {
  QElapsedTimer real;
  real.start();
  qint64 shift = 0;
  server.setClock([&] { return real.elapsed() + shift; });
  Limits l;
  l.total = 4;
  l.perAddress = 2;
  server.setLimits(l);
  perform(u("Анна, Мяч"));
  const auto text = [](int refused, int closed) {
    return u("Слишком много подключений к серверу оценок: отклонено %1, закрыто не приславших "
             "оценок %2. С одного адреса принимается не больше 2 подключений, всего не больше 4.")
        .arg(refused)
        .arg(closed);
  };
  auto a1 = join();
  auto a2 = join();
  a1->mark(6, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
  a2->send(QStringLiteral("NoReplay"));
  Workplace::settle();
  auto a3 = join();  // a third from the same address: a2 gives way, the judge stays
  EXPECT_TRUE(Workplace::pump([&] { return !a2->connected(); }));
  EXPECT_TRUE(a1->connected());
  EXPECT_TRUE(a3->connected());
  EXPECT_EQ(server.evicted, 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], std::make_pair(text(0, 1), true));
  // Both places of the address held by judges: the bound holds.
  a3->mark(7, QStringLiteral("8"), u("Петрова"), u("Анна, Мяч"));
  ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(7).mark.isEmpty(); }));
  Workplace a4(server.port());
  EXPECT_TRUE(Workplace::pump([&] { return server.refused == 1 && !a4.connected(); }));
  EXPECT_EQ(server.SocketCount, 3);
  // Over the total, the newer of the other two gives way.
  auto b = join(QStringLiteral("127.0.0.2"));
  auto c = join(QStringLiteral("127.0.0.3"));
  auto d = join(QStringLiteral("127.0.0.4"));
  EXPECT_TRUE(Workplace::pump([&] { return !c->connected(); }));
  EXPECT_TRUE(b->connected() && d->connected() && a1->connected() && a3->connected());
  EXPECT_EQ(server.evicted, 2);
  EXPECT_EQ(said.size(), 1u);  // no second box while the crowd lasts
  server.checkConnection();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], std::make_pair(text(1, 2), false));
  server.checkConnection();
  EXPECT_EQ(said.size(), 2u);  // nothing new, nothing said
  // Not yet a quiet minute: the next one belongs to the same crowd.
  shift += kCrowdQuietMs - 5000;
  server.checkConnection();
  auto e = join(QStringLiteral("127.0.0.5"));
  EXPECT_TRUE(Workplace::pump([&] { return server.evicted == 3; }));
  shift += kCrowdQuietMs - 5000;
  server.checkConnection();
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[2], std::make_pair(text(1, 3), false));
  // A quiet minute ends it; the next refusal or closing is a new crowd.
  shift += kCrowdQuietMs;
  server.checkConnection();
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[3], std::make_pair(QString(), false));
  auto f = join(QStringLiteral("127.0.0.6"));
  EXPECT_TRUE(Workplace::pump([&] { return server.evicted == 4; }));
  ASSERT_EQ(said.size(), 5u);
  EXPECT_EQ(said[4], std::make_pair(text(0, 1), true));
}

// What a connection must have sent to keep its place once a limit is
// reached: a judge's mark taken into the table, or the secretary's yes to
// its chief's announcement (or the question still open). A faulty one is
// closed first; one that behaves as a workplace only after newer ones.
// Each case fills the three places of its own address (the case, then two
// that send nothing), then a fourth connection comes from there.
TEST_F(ServerTest, WhoKeepsAPlace) {
  Limits l;
  l.perAddress = 3;
  server.setLimits(l);
  perform(u("Анна, Мяч"));
  enum Closed { Faulty, Newer, Newest };  // which of the three gives way
  const struct {
    const char* what;
    const char* sends;
    int secretary;  // the answer to a chief's announcement: 0 no, 1 yes, 2 none yet
    Closed closed;
  } cases[] = {
      {"nothing", "", 0, Newer},
      {"NoReplay", "NoReplay", 0, Newer},
      {"a message", "msgПривет", 0, Newer},
      {"a text to the chief", "MailToMainНет музыки", 0, Newer},
      {"a mark of another performance", "mark6|9|Иванова|Вера, Обруч|E1", 0, Newer},
      {"the chief's announcement, refused", "MainConnected", 0, Newer},
      {"the chief's messages without the rights", "Accepted", 0, Newer},
      {"a mark missing fields", "mark6|9|Иванова", 0, Faulty},
      {"a mark whose row is no number", "markX|9|Иванова|Анна, Мяч|E1", 0, Faulty},
      {"a mark that is no number", "mark6|X|Иванова|Анна, Мяч|E1", 0, Faulty},
      {"a judge's mark for a row not in use", "mark15|9|Иванова|Анна, Мяч|E1", 0, Faulty},
      {"a judge's mark", "mark6|9|Иванова|Анна, Мяч|E1", 0, Newest},
      {"the chief's announcement, allowed", "MainConnected", 1, Newest},
      {"the chief's announcement, the secretary not yet answering", "MainConnected", 2, Newest},
  };
  const auto from = [](size_t i) { return QStringLiteral("127.0.2.%1").arg(i + 1); };
  std::map<QString, int> secretary;  // by address
  std::vector<std::function<void(bool)>> held;
  JudgeServer::Hooks h;
  h.askChief = [&](int, const QString& address, std::function<void(bool)> answer) {
    if (secretary[address] == 2)
      held.push_back(std::move(answer));
    else
      answer(secretary[address] == 1);
  };
  server.setHooks(h);
  const size_t n = std::size(cases);
  std::vector<std::array<std::unique_ptr<Workplace>, 4>> w(n);
  for (size_t i = 0; i < n; ++i) {
    secretary[from(i)] = cases[i].secretary;
    w[i][0] = join(from(i));
    if (*cases[i].sends) w[i][0]->send(u(cases[i].sends));
  }
  Workplace::settle(kFieldsWaitMs + 100);
  for (int k = 1; k < 4; ++k)
    for (size_t i = 0; i < n; ++i) w[i][size_t(k)] = join(from(i));
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted == int(n); }));
  Workplace::settle();
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w[i][size_t(k)]->connected(), k != cases[i].closed) << k;
  }
  EXPECT_EQ(server.evicted, int(n));
  EXPECT_EQ(server.refused, 0);
  ASSERT_EQ(held.size(), 1u);
  held[0](false);
}

// A judge's mark the server has not taken yet when a newcomer needs the
// place of that judge's connection: the mark lands, its connection keeps
// the place and another gives way. The newcomer is accepted at once,
// before the event loop reads the judge's socket. Each case fills the
// three places (the judge's in the middle, the one chosen first), sends
// what it sends, then the newcomer comes.
TEST_F(ServerTest, AMarkNotYetTakenKeepsItsPlace) {
  QElapsedTimer real;
  real.start();
  qint64 frozen = -1;
  server.setClock([&] { return frozen >= 0 ? frozen : real.elapsed(); });
  perform(u("Анна, Мяч"));
  const QByteArray mark = network::encode(u("mark6|9,5|Иванова|Анна, Мяч|E1"));
  const struct {
    const char* what;
    int readsPerSlice;
    std::vector<std::pair<QByteArray, bool>> sends;  // each, and whether the server reads it then
    bool stopped;                                    // the server's clock stands still
  } cases[] = {
      {"the mark not yet told by the system", 8, {{mark, false}}, false},
      {"the mark over its reads for the slice, held by the server",
       1,
       {{"NoReplay", true}, {mark, true}},
       false},
      {"the mark behind a read held by the server, still in the system",
       1,
       {{"NoReplay", true}, {"NoReplay", true}, {mark, false}},
       false},
      {"the mark read, its quiet time not yet over", 8, {{mark, true}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Limits l;
    l.total = 3;
    l.readsPerSlice = c.readsPerSlice;
    l.sliceMs = 10000;
    server.setLimits(l);
    server.table.row(6).mark.clear();
    boxes.clear();
    const int evicted = server.evicted;
    auto first = join();
    auto judge = join();
    const int index = server.SocketCount;
    auto last = join();
    if (c.stopped) frozen = real.elapsed();
    for (const auto& [bytes, read] : c.sends) {
      judge->sendBytes(bytes);
      if (read) Workplace::settle();
    }
    QThread::msleep(20);  // on the loopback the bytes are there; the server did not look
    Workplace newcomer(server.port());
    ASSERT_TRUE(ServerProbe::waitForNewConnection(server, 3000));
    EXPECT_TRUE(server.connected(index));
    EXPECT_FALSE(server.connected(index + 1));
    frozen = -1;
    EXPECT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
    EXPECT_EQ(server.table.row(6).mark, QStringLiteral("9.50"));
    EXPECT_EQ(server.table.row(6).judge, u("Иванова"));
    EXPECT_EQ(server.table.row(6).connection, QString::number(index));
    EXPECT_TRUE(newcomer.waitFor(u("OK|Анна, Мяч|")));
    EXPECT_TRUE(Workplace::pump([&] { return !last->connected(); }));
    EXPECT_TRUE(first->connected());
    EXPECT_TRUE(judge->connected());
    EXPECT_EQ(server.evicted, evicted + 1);
    EXPECT_TRUE(boxes.isEmpty());
    for (Workplace* w : {first.get(), judge.get(), last.get(), &newcomer}) w->close();
    ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 0; }));
  }
}

// A connection chosen to give way is read first; a refused mark read then
// is answered "errField" before the connection closes (the secretary gets
// the received-data box of a wrong mark, as at any time; a mark it leaves
// unfinished is the crowd's, said in the crowd's one box). A peer that never
// reads, with more waiting for it than the system takes, keeps neither the
// newcomer waiting nor its socket for long. Each case fills the three
// places, the peer in the middle (the one chosen), then the newcomer comes.
TEST_F(ServerTest, ARefusedMarkReadAtEvictionIsAnswered) {
  perform(u("Анна, Мяч"));
  const struct {
    const char* what;
    const char* sends;
    bool box;
  } cases[] = {
      {"a mark missing fields", "mark6|9|Иванова", false},
      {"a mark whose row is no number", "markX|9|Иванова|Анна, Мяч|E1", true},
      {"a mark that is no number", "mark6|X|Иванова|Анна, Мяч|E1", true},
      {"a judge's mark for a row not in use", "mark15|9|Иванова|Анна, Мяч|E1", false},
  };
  auto* listener = server.findChild<QTcpServer*>();
  ASSERT_NE(listener, nullptr);
  Limits l;
  l.total = 3;
  server.setLimits(l);
  int computer = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    // Each from a computer of its own that no crowd used: the one in the
    // middle gives way.
    const auto from = [&] { return QStringLiteral("127.0.8.%1").arg(++computer); };
    auto first = join(from());
    auto peer = join(from());
    const int index = server.SocketCount;
    auto last = join(from());
    peer->clear();
    peer->send(u(c.sends));
    QThread::msleep(20);  // on the loopback the bytes are there; the server did not look
    Workplace newcomer(server.port());
    ASSERT_TRUE(ServerProbe::waitForNewConnection(server, 3000));
    EXPECT_FALSE(server.connected(index));
    EXPECT_TRUE(peer->waitFor(QStringLiteral("errField")));
    EXPECT_TRUE(Workplace::pump([&] { return !peer->connected(); }));
    EXPECT_EQ(peer->received(), QStringLiteral("errField"));
    EXPECT_EQ(boxes.filter(u("Ошибка приема данных")).size(), c.box ? 1 : 0);
    EXPECT_TRUE(server.table.row(15).mark.isEmpty());
    EXPECT_TRUE(newcomer.waitFor(u("OK|Анна, Мяч|")));
    EXPECT_TRUE(first->connected());
    EXPECT_TRUE(last->connected());
    for (Workplace* w : {first.get(), last.get(), &newcomer}) w->close();
    ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 0; }));
  }

  // The peer that never reads: megabytes wait for it when it gives way
  // (allowed here, so that it is still being sent to when it does).
  l.closingMs = 500;
  l.unsentMax = 64 << 20;
  server.setLimits(l);
  auto first = join();
  QTcpSocket deaf;
  deaf.setReadBufferSize(1);
  deaf.connectToHost(QStringLiteral("127.0.0.1"), server.port());
  ASSERT_TRUE(deaf.waitForConnected(3000));
  ASSERT_TRUE(Workplace::pump([&] { return server.SocketCount == 4 * int(std::size(cases)) + 2; }));
  const int index = server.SocketCount;
  auto last = join();
  // The server's sockets still open (closed ones are deleted from the event loop).
  const auto sockets = [&] {
    int n = 0;
    for (QTcpSocket* s : listener->findChildren<QTcpSocket*>())
      n += s->state() != QAbstractSocket::UnconnectedState ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(server.send(index, QString(32 << 20, QLatin1Char('x'))));
  Workplace::settle();
  deaf.write(network::encode(u("mark15|9|Иванова|Анна, Мяч|E1")));
  deaf.flush();
  QThread::msleep(20);
  QElapsedTimer t;
  t.start();
  Workplace newcomer(server.port());
  ASSERT_TRUE(ServerProbe::waitForNewConnection(server, 3000));
  EXPECT_FALSE(server.connected(index));
  EXPECT_TRUE(newcomer.waitFor(u("OK|Анна, Мяч|")));
  EXPECT_LT(t.elapsed(), 400);  // served before the deaf one's time is up
  EXPECT_EQ(sockets(), 4);      // still sending to the deaf one
  // Its socket goes once its time is up.
  EXPECT_TRUE(Workplace::pump([&] { return sockets() == 3; }, 3000)) << sockets();
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_TRUE(first->connected());
  EXPECT_TRUE(last->connected());
}

// Newcomers over the pace wait in Qt's queue, which reads from them and
// sees them close before the server takes them: a judge's mark sent at once
// lands when it is taken, and one that closed meanwhile frees its place
// without closing anyone's.
TEST_F(ServerTest, WhatCameWhileWaitingForThePace) {
  Limits l;
  l.total = 2;
  l.crowdedPerSlice = 1;
  l.sliceMs = 300;
  server.setLimits(l);
  perform(u("Анна, Мяч"));
  auto a = join();
  auto b = join();
  Workplace first(server.port());  // closes b and sets the pace
  Workplace judge(server.port());
  judge.mark(6, QStringLiteral("9,5"), u("Иванова"), u("Анна, Мяч"));
  QTcpSocket gone;
  gone.connectToHost(QStringLiteral("127.0.0.1"), server.port());
  ASSERT_TRUE(gone.waitForConnected(3000));
  gone.disconnectFromHost();
  QThread::msleep(20);  // all three in the system's queue before the server looks
  ASSERT_TRUE(Workplace::pump([&] { return server.SocketCount == 5; }));
  EXPECT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
  EXPECT_EQ(server.table.row(6).judge, u("Иванова"));
  EXPECT_EQ(server.table.row(6).connection, QStringLiteral("4"));
  EXPECT_TRUE(Workplace::pump([&] { return server.openConnections() == 2; }));
  EXPECT_TRUE(a->connected());
  EXPECT_TRUE(judge.connected());
  EXPECT_FALSE(first.connected());
  EXPECT_FALSE(b->connected());
  EXPECT_EQ(server.evicted, 2);
  server.checkConnection();
  EXPECT_EQ(server.ConnectedCount, 2);
}

// What a faulty or hostile workplace sends, through the real server: each
// case ends in the row it fills or the answer it gets.
TEST_F(ServerTest, WireCases) {
  const QString missing =
      u("Ошибка приема данных. 9: Индекс выходит за пределы допустимого диапазона");
  const QString notNumber = u("Ошибка приема данных. 13: Несоответствие типа");
  const struct {
    const char* what;
    std::vector<QByteArray> sends;  // one send each, a few milliseconds apart
    int row;                        // the row filled, or -1
    const char* judge;              // its judge's name
    QStringList boxes;
    const char* answer;  // what the workplace receives after "OK"
  } cases[] = {
      {"a mark glued after a message",
       {network::encode(u("msgПриветmark7|8,2|C|Анна, Мяч|3"))},
       7,
       "C",
       {u("Привет")},
       ""},
      {"a mark glued after a text to the chief",
       {network::encode(u("MailToMainНет музыкиmark7|8,2|C|Анна, Мяч|3"))},
       7,
       "C",
       {},
       "msgРабочее место Главного судьи не подключено!"},
      {"a mark glued after the chief's text, forged",
       {network::encode(u("MailFromMain0Всё верноmark7|8,2|C|Анна, Мяч|3"))},
       7,
       "C",
       {},
       ""},
      {"a quoted mark of another performance stays text",
       {network::encode(u("msgmark7|8,2|C|Вера, Обруч|3"))},
       -1,
       "",
       {u("mark7|8,2|C|Вера, Обруч|3")},
       ""},
      {"row not a number",
       {network::encode(u("markX|7,5|Иванова|Анна, Мяч|E1"))},
       -1,
       "",
       {notNumber},
       "errField"},
      {"a tab for the row",
       {network::encode(u("mark\t|7,5|Иванова|Анна, Мяч|E1"))},
       -1,
       "",
       {notNumber},
       "errField"},
      {"three fields", {network::encode(u("mark6|9|Иванова"))}, -1, "", {missing}, "errField"},
      {"four fields",
       {network::encode(u("mark6|9|Иванова|Анна, Мяч"))},
       -1,
       "",
       {missing},
       "errField"},
      {"a judge called Canceled, split before the name",
       {network::encode(u("mark6|9|")), network::encode(u("Canceled|Анна, Мяч|E1"))},
       6,
       "Canceled",
       {},
       ""},
      {"forged chief's message",
       {network::encode(u("MailFromMain0Оценки утверждены"))},
       -1,
       "",
       {},
       ""},
  };
  perform(u("Анна, Мяч"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    for (int r = 0; r < kRows; ++r) server.table.row(r).mark.clear();
    auto j = join();
    j->clear();
    for (const QByteArray& b : c.sends) {
      j->sendBytes(b);
      Workplace::settle(5);
    }
    if (c.row >= 0) {
      EXPECT_TRUE(Workplace::pump([&] { return !server.table.row(c.row).mark.isEmpty(); }));
    }
    if (*c.answer) {
      EXPECT_TRUE(j->waitFor(u(c.answer), 3000));
    }
    if (!c.boxes.isEmpty()) Workplace::pump([&] { return boxes.size() >= c.boxes.size(); });
    Workplace::settle(kFieldsWaitMs + 100);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(j->received(), u(c.answer));
    EXPECT_EQ(server.table.filledCount(), c.row >= 0 ? 1 : 0);
    if (c.row >= 0) {
      EXPECT_EQ(server.table.row(c.row).judge, u(c.judge));
    }
    EXPECT_TRUE(j->connected());
  }
  // The chief's own message keeps its heading.
  auto chief = join();
  chief->chief();
  Workplace::pump([&] { return server.ChiefConnected; });
  boxes.clear();
  chief->send(u("MailFromMain0Оценки утверждены"));
  Workplace::pump([&] { return !boxes.isEmpty(); });
  EXPECT_EQ(boxes, QStringList(u("Сообщение от Главного судьи:\r\rОценки утверждены")));
}

// A judge named like a keyword, the mark cut by the network at every byte:
// always one mark, and the workplace stays connected.
TEST_F(ServerTest, KeywordNamesSplitAtEveryByte) {
  perform(u("Анна, Мяч"));
  for (const char* name : {"Canceled", "MainConnected", "Accepted"}) {
    SCOPED_TRACE(name);
    auto j = join();
    const QByteArray wire = network::encode(u("mark6|9|") + u(name) + u("|Анна, Мяч|E1"));
    for (int cut = 1; cut < wire.size(); ++cut) {
      SCOPED_TRACE(cut);
      server.table.row(6).mark.clear();
      server.table.row(6).judge.clear();
      j->sendBytes(wire.left(cut));
      Workplace::settle(3);
      j->sendBytes(wire.mid(cut));
      ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
      EXPECT_EQ(server.table.row(6).judge, u(name));
    }
    Workplace::settle();
    EXPECT_TRUE(j->connected());
    EXPECT_EQ(server.ConnectedCount, int(server.openConnections()));
    EXPECT_TRUE(boxes.isEmpty());
  }
}

// A mark sent right after a message, cut by the network at any byte and
// its rest coming up to 400 ms later: the message is shown without it and
// the mark is stored.
TEST_F(ServerTest, AMarkCutAfterAMessage) {
  QElapsedTimer real;
  real.start();
  qint64 shift = 0;
  server.setClock([&] { return real.elapsed() + shift; });
  perform(u("Анна, Мяч"));
  auto j = join();
  const QByteArray text = network::encode(u("msgТекст"));
  const QByteArray mark = network::encode(u("mark6|7,6|Иванова|Анна, Мяч|E1"));
  for (const int gap : {0, 20, 100, 400}) {
    for (int cut = 0; cut < mark.size(); ++cut) {
      SCOPED_TRACE(QStringLiteral("gap %1, cut %2").arg(gap).arg(cut).toStdString());
      boxes.clear();
      j->clear();
      server.table.row(6).mark.clear();
      server.table.row(6).judge.clear();
      j->sendBytes(text + mark.left(cut));
      Workplace::settle(3);
      shift += gap;
      j->sendBytes(mark.mid(cut));
      ASSERT_TRUE(Workplace::pump(
          [&] { return !boxes.isEmpty() && !server.table.row(6).mark.isEmpty(); }, 2000));
      EXPECT_EQ(boxes, QStringList(u("Текст")));
      EXPECT_EQ(server.table.row(6).mark, QStringLiteral("7.60"));
      EXPECT_EQ(server.table.row(6).judge, u("Иванова"));
      EXPECT_TRUE(j->received().isEmpty());
      shift += 1000;  // the next case in a read slice of its own
    }
  }
  // The rest never comes: what was typed is still said, a mark that
  // plainly began as a refused mark, the start of a keyword as text.
  Workplace::settle(50);
  boxes.clear();
  j->clear();
  server.table.row(6).mark.clear();
  auto k = join();
  j->sendBytes(text + network::encode(u("mark6|7,")));
  k->sendBytes(text + network::encode(u("ma")));
  ASSERT_TRUE(Workplace::pump([&] { return boxes.size() >= 3; }, 3000));
  Workplace::settle(50);
  boxes.sort();
  EXPECT_EQ(boxes, QStringList({u("Ошибка приема данных. 9: Индекс выходит за пределы "
                                  "допустимого диапазона"),
                                u("Текст"), u("Текстma")}));
  EXPECT_TRUE(j->waitFor(QStringLiteral("errField")));
  EXPECT_TRUE(server.table.row(6).mark.isEmpty());
}

// A judge's workplace that came before a crowd and waits for the next
// performance keeps its place while the crowd turns the others over, and
// its mark lands when it comes.
TEST_F(ServerTest, AWaitingJudgeKeepsItsPlaceThroughACrowd) {
  Limits l;
  l.total = 16;
  l.perAddress = 4;
  server.setLimits(l);
  perform(u("Анна, Мяч"));
  auto judge = join(QStringLiteral("127.0.1.1"));
  ASSERT_TRUE(judge->waitFor(u("OK|Анна, Мяч|")));
  Crowd crowd(server.port(), l.total + l.perAddress, l.perAddress);  // more than the places
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted >= 4 * l.total; }, 10000));
  EXPECT_TRUE(judge->connected());
  EXPECT_TRUE(server.connected(1));
  judge->mark(6, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
  EXPECT_EQ(server.table.row(6).connection, QStringLiteral("1"));
}

// Every place held by peers that come back as soon as they are closed and
// ask for what keeps no place: a mark for a row not in use (the
// performance read from "OK|…"), or the chief judge's rights from 256
// addresses while the secretary answers nothing. Judges arriving every
// 500 ms are in and their marks stored; the secretary has at most four
// questions waiting.
TEST_F(ServerTest, AskingKeepsNoPlace) {
  const QString performance = u("Анна, Мяч");
  perform(performance);
  std::vector<std::function<void(bool)>> held;
  JudgeServer::Hooks h;
  h.askChief = [&](int, const QString&, std::function<void(bool)> answer) {
    held.push_back(std::move(answer));
  };
  server.setHooks(h);
  const Limits l = server.limits();
  const struct {
    const char* what;
    QByteArray says;
    int perAddress;
  } crowds[] = {
      {"errField", network::encode(u("mark15|9|Иванова|") + performance + u("|E1")), 32},
      {"MainConnected", "MainConnected", 1},
  };
  const int rows[] = {2, 6, 7, 8};
  for (const auto& c : crowds) {
    SCOPED_TRACE(c.what);
    for (int r : rows) server.table.row(r).mark.clear();
    auto crowd = std::make_unique<Crowd>(server.port(), l.total, c.perAddress, c.says);
    ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == l.total; }, 10000));
    Workplace::settle(300);
    std::vector<std::unique_ptr<Workplace>> judges;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      QElapsedTimer t;
      t.start();
      judges.push_back(
          std::make_unique<Workplace>(server.port(), QStringLiteral("127.0.1.%1").arg(k + 1)));
      ASSERT_TRUE(judges.back()->waitFor(u("OK|") + performance, kHangMs));
      judges.back()->mark(rows[k], QStringLiteral("9"), u("Судья %1").arg(k), performance);
      ASSERT_TRUE(
          Workplace::pump([&] { return !server.table.row(rows[k]).mark.isEmpty(); }, kHangMs));
      Workplace::pump([&] { return t.elapsed() >= 500; }, 600);
    }
    for (const auto& j : judges) EXPECT_TRUE(j->connected());
    EXPECT_LE(held.size(), 4u);
    if (!held.empty()) {
      // One answered: the next asker still there is asked.
      held.front()(false);
      EXPECT_TRUE(Workplace::pump([&] { return held.size() == 5; }));
    }
    crowd.reset();
    Workplace::pump([&] { return server.openConnections() <= 4 + int(judges.size()); });
  }
  EXPECT_FALSE(held.empty());
}

// While more newcomers wait than there are places left (a crowd is coming,
// and the server has not reached a limit yet), a stranger's message and a
// received-data error wait: the crowd's notice counts them once it begins;
// when none begins, a check a second later shows them in their order, the
// message with its sound. A judge that has marked is shown at once.
TEST_F(ServerTest, WhatStrangersSayAsACrowdComesWaitsForItsNotice) {
  QElapsedTimer real;
  real.start();
  qint64 later = 0;
  server.setClock([&] { return real.elapsed() + later; });
  Limits l;
  l.total = 3;
  server.setLimits(l);
  perform(u("Анна, Мяч"));
  for (const bool crowdComes : {true, false}) {
    SCOPED_TRACE(crowdComes ? "a crowd comes" : "none comes");
    later += 2 * kCrowdQuietMs;  // each round its own crowd
    server.checkConnection();
    auto judge = join(QStringLiteral("127.0.1.1"));
    judge->mark(6, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
    ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
    auto a = join(QStringLiteral("127.0.2.1"));
    auto b = join(QStringLiteral("127.0.2.2"));
    Workplace waiting(server.port(), QStringLiteral("127.0.2.3"));
    ASSERT_TRUE(ServerProbe::queueNewcomer(server, 3000));
    boxes.clear();
    said.clear();
    beeps = 0;
    a->send(u("msgПерерыв"));
    b->send(u("mark6|x|Петрова|Анна, Мяч|E1"));
    Workplace::settle(100);
    EXPECT_EQ(boxes, QStringList{});
    judge->send(u("msgСудья 1 на месте"));
    ASSERT_TRUE(Workplace::pump([&] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes, QStringList{u("Судья 1 на месте")});
    boxes.clear();
    if (crowdComes) {
      Workplace newcomer(server.port(), QStringLiteral("127.0.2.4"));
      ASSERT_TRUE(Workplace::pump([&] { return !said.empty(); }));
      EXPECT_TRUE(said.front().second);
      EXPECT_TRUE(said.front().first.contains(
          u(", ошибок в присланном ими 1, сообщений и предупреждений от них 1. ")))
          << said.front().first.toStdString();
      EXPECT_TRUE(said.front().first.endsWith(u(" Последнее: «Перерыв»")));
      server.checkConnection();
      later += 1000;
      server.checkConnection();
      EXPECT_EQ(boxes, QStringList{});
    } else {
      server.checkConnection();
      EXPECT_EQ(boxes, QStringList{}) << "less than a second";
      later += 1000;
      const int before = beeps;
      server.checkConnection();
      EXPECT_EQ(boxes,
                (QStringList{u("Перерыв"), u("Ошибка приема данных. 13: Несоответствие типа")}));
      EXPECT_EQ(beeps - before, 1) << "the message's sound, none for the error";
      EXPECT_TRUE(said.empty());
    }
    for (Workplace* w : {judge.get(), a.get(), b.get(), &waiting}) w->close();
    ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 0; }));
  }
}

// A flood of 440 newcomers a second over full places: a judge coming back
// once the flood has turned 100 places over is in and its mark is stored
// (how soon: BM_JudgeThroughAFlood).
TEST_F(ServerTest, AJudgeThroughAFlood) {
  perform(u("Анна, Мяч"));
  Flood flood(server.port(), 440);
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted >= 100; }, kHangMs));
  Workplace judge(server.port(), QStringLiteral("127.0.1.1"));
  ASSERT_TRUE(judge.waitFor(u("OK|Анна, Мяч|"), kHangMs));
  judge.mark(6, QStringLiteral("9"), u("Иванова"), u("Анна, Мяч"));
  EXPECT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }, kHangMs));
}

// A stranger's whole message, read as its connection gives way to a
// newcomer, is the crowd's that this giving way begins: counted in its one
// notice, which shows it as the last text, with no box and no sound of its
// own; one still coming piece by piece when the connection goes is what a
// crowd leaves, counted among its errors. The server's clock stands still,
// so that no pause ends the message before the newcomer comes.
TEST_F(ServerTest, AMessageReadAsItsConnectionGivesWay) {
  QElapsedTimer real;
  real.start();
  qint64 frozen = -1;
  server.setClock([&] { return frozen >= 0 ? frozen : real.elapsed(); });
  Limits l;
  l.total = 2;
  server.setLimits(l);
  perform(u("Анна, Мяч"));
  const struct {
    const char* what;
    std::vector<std::pair<QString, bool>> sends;  // each, and whether the server reads it then
    const char* notice;                           // the counts the crowd's notice ends with
  } cases[] = {
      {"a whole message",
       {{u("msgСудья просит перерыв"), false}},
       ", сообщений и предупреждений от них 1. "},
      {"a message in pieces",
       {{u("msgСудья про"), true}, {u("сит перерыв"), false}},
       ", ошибок в присланном ими 1, сообщений и предупреждений от них 1. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    beeps = 0;
    auto first = join();
    auto peer = join();
    const int index = server.SocketCount;
    frozen = real.elapsed();
    for (const auto& [text, read] : c.sends) {
      peer->send(text);
      if (read) Workplace::settle(20);
    }
    QThread::msleep(20);  // on the loopback the bytes are there; the server did not look
    Workplace newcomer(server.port());
    ASSERT_TRUE(ServerProbe::waitForNewConnection(server, 3000));
    EXPECT_FALSE(server.connected(index));
    frozen = -1;
    Workplace::settle();
    EXPECT_EQ(beeps, 0);
    server.checkConnection();
    EXPECT_EQ(boxes, QStringList{});
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(said.back().first.contains(u(c.notice))) << said.back().first.toStdString();
    EXPECT_TRUE(said.back().first.endsWith(u(" Последнее: «Судья просит перерыв»")));
    EXPECT_TRUE(newcomer.waitFor(u("OK|Анна, Мяч|")));
    for (Workplace* w : {first.get(), peer.get(), &newcomer}) w->close();
    ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 0; }));
  }
}

// A mark read as its connection is tidied up (a workplace that sends its
// mark and closes at once, a newcomer that sent its mark and closed while
// it waited) is taken into the table and makes its address a workplace's,
// but keeps no place: five such from one address leave its three idle
// connections weighed as a stranger's, whose newcomers wait their turn.
TEST_F(ServerTest, AMarkReadAfterItsConnectionClosedKeepsNoPlace) {
  perform(u("Анна, Мяч"));
  const struct {
    const char* what;
    const char* from;
    bool waited;
  } cases[] = {{"closed at once", "127.0.9.1", false},
               {"closed while it waited", "127.0.9.2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString key = QString::fromLatin1(c.from);
    for (int i = 0; i < 5; ++i) {
      server.table.row(6).mark.clear();
      const int before = server.SocketCount;
      Workplace w(server.port(), key);
      if (c.waited) {
        ASSERT_TRUE(ServerProbe::queueNewcomer(server, 3000));
      }
      w.mark(6, QStringLiteral("9,5"), u("Иванова"), u("Анна, Мяч"));
      w.leave();
      if (c.waited) {
        QThread::msleep(20);  // on the loopback it has closed; the server did not look
        ASSERT_TRUE(ServerProbe::takeNext(server));
      }
      ASSERT_TRUE(Workplace::pump([&] {
        return server.SocketCount > before && server.openConnections() == 0 &&
               server.table.row(6).mark == QStringLiteral("9.50");
      })) << i;
    }
    const Places& places = ServerProbe::places(server);
    EXPECT_TRUE(places.known(key));
    std::vector<std::unique_ptr<Workplace>> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(join(key));
    EXPECT_EQ(places.open(key), 3);
    EXPECT_EQ(places.unkept(key), 3);
    EXPECT_FALSE(places.first(key));
    for (auto& w : idle) w->close();
    ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 0; }));
  }
}

// "Подключено рабочих мест:" counts what is connected: a connection the
// server closes to make room, one that goes by itself and one that signs
// off count down at once, while a crowd of two addresses, each one over
// its limit, turns the places over as fast as it comes back; the check's
// recount finds them as they are, with the sound only for a workplace that
// went without a word.
TEST_F(ServerTest, TheConnectedCountIsWhatIsConnected) {
  Limits l;
  l.total = 8;
  l.perAddress = 4;
  server.setLimits(l);
  int most = 0, wrong = 0;
  const auto connectedNow = [&] {
    int n = 0;
    for (int i = 1; i <= server.SocketCount; ++i) n += server.connected(i) ? 1 : 0;
    return n;
  };
  const auto look = [&] {
    most = std::max(most, server.ConnectedCount);
    wrong += server.ConnectedCount != connectedNow() ? 1 : 0;
  };
  QObject::connect(&server, &JudgeServer::stateChanged, [&] { look(); });
  {
    Crowd crowd(server.port(), 10, 5);
    ASSERT_TRUE(Workplace::pump(
        [&] {
          look();
          return server.evicted >= 200;
        },
        20000));
    EXPECT_LE(most, 8);
    EXPECT_EQ(wrong, 0);
  }
  ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 0; }));
  EXPECT_EQ(server.ConnectedCount, 0);
  // A workplace going without a word, one signing off: each counted down
  // as it goes; the check that finds the first has its sound.
  auto a = join(QStringLiteral("127.0.9.1"));
  auto b = join(QStringLiteral("127.0.9.2"));
  server.checkConnection();
  EXPECT_EQ(server.ConnectedCount, 2);
  beeps = 0;
  a->close();
  ASSERT_TRUE(Workplace::pump([&] { return server.ConnectedCount == 1; }));
  EXPECT_EQ(beeps, 0);
  b->signOff();
  ASSERT_TRUE(Workplace::pump([&] { return server.ConnectedCount == 0; }));
  EXPECT_EQ(beeps, 1);  // the sign-off's
  server.checkConnection();
  EXPECT_EQ(server.ConnectedCount, 0);
  EXPECT_EQ(beeps, 2);  // the one that went without a word
  server.checkConnection();
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(wrong, 0);
}

// A crowd that said nothing has spent none of its few boxes: a stranger
// taken below every limit at one of its addresses just after it went is
// its own box with its sound for each thing it says, as a judge at a
// computer the crowd never used is, whatever its address met before.
TEST_F(ServerTest, AStrangerAtACrowdsAddressHasItsBoxes) {
  ServerProbe::stopChecks(server);
  perform(u("Анна, Мяч"));
  Limits l;
  l.total = 4;
  l.perAddress = 2;
  server.setLimits(l);
  {
    Crowd crowd(server.port(), 6, 3);  // two addresses, one peer over at each
    ASSERT_TRUE(Workplace::pump([&] { return server.evicted >= 20; }, 10000));
  }
  ASSERT_TRUE(Workplace::pump(
      [&] { return server.openConnections() == 0 && server.waitingConnections() == 0; }));
  ASSERT_FALSE(said.empty());
  ASSERT_GT(ServerProbe::places(server).strikes(QStringLiteral("127.0.3.1")), 0);
  server.checkConnection();
  boxes.clear();
  beeps = 0;
  auto late = join(QStringLiteral("127.0.3.1"));
  late->send(u("msgПерерыв"));
  ASSERT_TRUE(Workplace::pump([&] { return boxes.size() == 1; }));
  late->mark(6, QStringLiteral("9,5"), u("Иванова"), u("Борис, Лента"), QStringLiteral("7"));
  auto judge = join(QStringLiteral("127.0.8.1"));
  judge->mark(6, QStringLiteral("9,5"), u("Иванова"), u("Борис, Лента"), QStringLiteral("8"));
  ASSERT_TRUE(Workplace::pump([&] { return boxes.size() >= 3; }));
  Workplace::settle(200);
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_EQ(boxes[0], u("Перерыв"));
  EXPECT_TRUE(boxes[1].startsWith(u("Судья 7 прислал оценку другого спортсмена")));
  EXPECT_TRUE(boxes[2].startsWith(u("Судья 8 прислал оценку другого спортсмена")));
  EXPECT_EQ(beeps, 3);
  server.checkConnection();
  EXPECT_FALSE(said.back().first.contains(u("сообщений и предупреждений")))
      << said.back().first.toStdString();
}

// While a crowd presses, strangers taken below every limit from computers
// it never used (so not among its own) have its few boxes between them,
// each with its sound; the rest is counted in the crowd's notice with the
// last text, without a sound. A known judge's message is its box as
// always. Once the crowd has pressed no more for as long as its refusals
// take to fade, a stranger's message is its box again.
TEST_F(ServerTest, StrangersShareAPressingCrowdsFewBoxes) {
  ServerProbe::stopChecks(server);
  perform(u("Анна, Мяч"));
  qint64 later = 0;
  QElapsedTimer steady;
  steady.start();
  server.setClock([&] { return steady.elapsed() + later; });
  auto known = join(QStringLiteral("127.0.8.1"));
  known->mark(6, QStringLiteral("9,5"), u("Иванова"), u("Анна, Мяч"));
  ASSERT_TRUE(Workplace::pump([&] { return !server.table.row(6).mark.isEmpty(); }));
  Limits l;
  l.total = 32;
  l.perAddress = 2;
  server.setLimits(l);
  auto crowd = std::make_unique<Crowd>(server.port(), 6, 6);  // one address, four over
  ASSERT_TRUE(Workplace::pump([&] { return server.evicted >= 20; }, 10000));
  boxes.clear();
  beeps = 0;
  std::vector<std::unique_ptr<Workplace>> strangers;
  for (int i = 1; i <= 12; ++i) {
    strangers.push_back(join(QStringLiteral("127.0.20.%1").arg(i)));
    strangers.back()->send(u("msgСообщение %1").arg(i));
    if (i <= kStrangerBoxes) {
      ASSERT_TRUE(Workplace::pump([&] { return boxes.size() == i; }));
    }
  }
  known->send(u("msgСудья"));
  ASSERT_TRUE(Workplace::pump([&] { return boxes.size() > kStrangerBoxes; }));
  Workplace::settle(200);
  ASSERT_EQ(boxes.size(), kStrangerBoxes + 1);
  for (int i = 0; i < kStrangerBoxes; ++i) EXPECT_EQ(boxes[i], u("Сообщение %1").arg(i + 1));
  EXPECT_EQ(boxes.back(), u("Судья"));
  EXPECT_EQ(beeps, kStrangerBoxes + 1);
  const QString seven = u(", сообщений и предупреждений от них 7. ");
  EXPECT_TRUE(Workplace::pump([&] {
    server.checkConnection();
    return said.back().first.contains(seven);
  })) << said.back().first.toStdString();
  EXPECT_TRUE(said.back().first.contains(u("Последнее: «Сообщение 12»")));
  // The crowd gone, its press over 10 s later on the server's clock.
  crowd.reset();
  ASSERT_TRUE(Workplace::pump([&] { return server.openConnections() == 1 + 12; }));
  later += Places::kStrikesFadeMs;
  server.checkConnection();
  strangers.front()->send(u("msgЕщё"));
  ASSERT_TRUE(Workplace::pump([&] { return boxes.size() == kStrangerBoxes + 2; }));
  EXPECT_EQ(boxes.back(), u("Ещё"));
}

// One workplace signing off is counted down at once with one sound; the
// one-second check after finds nothing more gone, whenever it comes.
TEST_F(ServerTest, ASignOffSoundsOnce) {
  auto w = join(QStringLiteral("127.0.9.1"));
  server.checkConnection();
  ASSERT_EQ(server.ConnectedCount, 1);
  beeps = 0;
  w->signOff();
  ASSERT_TRUE(Workplace::pump([&] { return server.ConnectedCount == 0; }));
  EXPECT_EQ(beeps, 1);
  server.checkConnection();
  server.checkConnection();
  EXPECT_EQ(server.ConnectedCount, 0);
  EXPECT_EQ(beeps, 1);
}
