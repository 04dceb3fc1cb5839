#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "core/mainstate.h"
#include "network/frmwinsock.h"
#include "platform/dialogs.h"
#include "support/shots.h"
#include "workplace.h"

using namespace network;
using platform::Answer;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Types each character as a key press with that text, Cyrillic included.
void type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// The window on its own, reading a main window the test describes.
struct WinsockTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  frmWinsock w;
  MainView main;
  void SetUp() override {
    main.listCount = 3;
    main.selected = true;
    main.participant = u("Анна Петрова");
    main.nodeKey = QStringLiteral("12F");
    main.groupTag = u("09:00-10:00 Группа: Юниорки");
    main.panel.apparatus = u("Мяч");
    main.panel.secondD = QStringLiteral("DA1DA2");
    w.readMain = [this] { return main; };
    ASSERT_TRUE(w.server().listen(0));
  }
  std::unique_ptr<Workplace> join() {
    auto p = std::make_unique<Workplace>(w.server().port());
    const int before = w.server().SocketCount;
    Workplace::pump([&] { return w.server().SocketCount > before; });
    p->waitFor(QStringLiteral("OK"));
    return p;
  }
  // A workplace that announces the chief judge, allowed by the secretary.
  std::unique_ptr<Workplace> joinChief() {
    auto chief = join();
    dialogs.answer(Answer::Yes);
    chief->chief();
    Workplace::pump([&] { return w.server().ChiefConnected; });
    return chief;
  }
};

}  // namespace

TEST_F(WinsockTest, ActivationLoadsTheSelectedPerformance) {
  EXPECT_TRUE(w.activate());
  EXPECT_EQ(w.txtSendData->text(), u("Анна Петрова, Мяч"));
  EXPECT_EQ(w.server().PerformanceGroup, u("Группа: Юниорки"));
  EXPECT_EQ(w.Label9->text(), u("Группа: Юниорки"));
  EXPECT_EQ(w.status->text(), u("Запросите оценки судей!"));
  EXPECT_EQ(w.Label2[1]->text(), QStringLiteral("DA1DA2"));
  EXPECT_EQ(w.Label2[10]->text(), u("C (сбавка)"));
  EXPECT_FALSE(w.txtOutput[11]->isEnabled());
  EXPECT_TRUE(dialogs.messages().isEmpty());  // nobody connected: no offer to send

  // Fitness tests and kata compose their own texts.
  main.discipline.sport = core::Sport::OFP;
  main.discipline.OFP_ExN = 16;
  w.activate();
  EXPECT_EQ(w.txtSendData->text(), u("Анна Петрова. 16"));
  main.discipline.sport = core::Sport::KAT;
  main.panel.katRound = 2;
  main.panel.katCaptions[2] = u(" 2-й круг");
  w.activate();
  EXPECT_EQ(w.txtSendData->text(), u(" 2-й круг. Анна Петрова"));
  EXPECT_EQ(w.KatStage, 2);
  EXPECT_EQ(w.table().row(0).colour, colour::lightYellow);

  // An empty list changes nothing.
  main.listCount = 0;
  main.participant = u("Вера");
  w.activate();
  EXPECT_EQ(w.txtSendData->text(), u(" 2-й круг. Анна Петрова"));
}

TEST_F(WinsockTest, UnrecordedMarksAreKeptWhenTheSecretarySaysNo) {
  w.show();
  w.activate();
  auto j = join();
  j->mark(6, QStringLiteral("9.5"), u("Иванова"), u("Анна Петрова, Мяч"));
  Workplace::settle();
  EXPECT_EQ(w.txtOutput[6]->text(), QStringLiteral("9.50"));
  EXPECT_EQ(w.Text3[6]->text(), u("Иванова"));
  // Same performance again: nothing asked, nothing lost.
  w.activate();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  main.participant = u("Вера Ким");
  dialogs.answer(Answer::No);
  EXPECT_FALSE(w.activate());
  EXPECT_EQ(dialogs.messages().value(0),
            u("Оценки по Анна Петрова, Мяч не записаны в таблицу оценок! \rВсе равно загрузить "
              "Вера Ким, Мяч?"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.txtOutput[6]->text(), QStringLiteral("9.50"));
  // Yes: the new table, and the offer to send the request.
  dialogs.clear();
  dialogs.answer(Answer::Yes);
  dialogs.answer(Answer::Yes);
  j->clear();
  EXPECT_TRUE(w.activate());
  EXPECT_EQ(dialogs.messages().value(1), u("Разослать судьям запрос оценок по Вера Ким, Мяч ?"));
  EXPECT_TRUE(j->waitFor(u("memberВера Ким, Мяч|0|Группа: Юниорки|")));
  EXPECT_TRUE(w.txtOutput[6]->text().isEmpty());
  EXPECT_EQ(w.Label9->text(), u("Группа: Юниорки. "));
  EXPECT_EQ(w.status->text(), u("Ожидание оценок судей"));
}

TEST_F(WinsockTest, WrittenMarksReloadWithoutAsking) {
  w.activate();
  w.table().judgeMark(6, QStringLiteral("9.00"), u("Иванова"), 1);
  w.MarksWritten = true;
  main.participant = u("Вера Ким");
  EXPECT_TRUE(w.activate());
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_FALSE(w.MarksWritten);
  EXPECT_TRUE(w.table().row(6).mark.isEmpty());
}

TEST_F(WinsockTest, SecretarysCommandsWithNobodyThere) {
  w.activate();
  w.Command2->click();
  w.Text4->setText(u("Начинаем"));
  w.Command6->click();
  w.Command4->click();  // empty text
  w.Text2->setText(u("Пауза"));
  w.Command4->click();
  EXPECT_EQ(dialogs.messages(),
            QStringList({u("Нет подключенных рабочих мест"), u("Главный судья не подключен!"),
                         u("Введите текст сообщения!"), u("Нет подключенных рабочих мест!")}));
  EXPECT_TRUE(w.Text4->text().isEmpty());
}

TEST_F(WinsockTest, MessagesToJudgesChiefAndOneWorkplace) {
  w.activate();
  auto judge = join();
  auto chief = joinChief();
  EXPECT_TRUE(dialogs.messages().value(0).contains(QStringLiteral("127.0.0.1")));
  EXPECT_EQ(w.Label11->text(), u("Главный судья подключен"));
  w.Text2->setText(u("Пауза"));
  w.Command4->click();
  EXPECT_TRUE(judge->waitFor(u("msgСообщение от Секретаря:\r\rПауза")));
  w.Text4->setText(u("Начинаем"));
  w.Command6->click();
  EXPECT_TRUE(chief->waitFor(u("MailToMainСообщение от Секретаря:\r\rНачинаем")));
  judge->mark(7, QStringLiteral("9"), u("Сидорова"), w.txtSendData->text());
  chief->send(u("MainMark8|9.1|Главный"));
  Workplace::settle();
  w.show();
  support::shot(w, QStringLiteral("winsock_chief"));
  // A right click on the judge's name offers the message.
  w.PopupRow = 7;
  dialogs.answerInput(u("Повторите"));
  w.mnuSend_Click();
  EXPECT_TRUE(judge->waitFor(u("msgСообщение от Секретаря:\r\rПовторите")));
  w.PopupRow = 8;  // the chief's workplace gets "msm" with a closing bar
  dialogs.answerInput(u("Ок"));
  w.mnuSend_Click();
  EXPECT_TRUE(chief->waitFor(u("msmСообщение от Секретаря:\r\rОк|")));
  judge->close();
  Workplace::pump([&] { return !w.server().connected(1); });
  dialogs.clear();
  w.PopupRow = 7;
  w.mnuSend_Click();
  EXPECT_EQ(dialogs.messages(), QStringList(u("Рабочее место Сидорова E2 отключено!")));
  // The chief's approval shows, and a new performance clears it.
  chief->send(QStringLiteral("Accepted"));
  Workplace::pump([&] { return w.server().MarksApproved; });
  EXPECT_EQ(w.Label12->text(), u("Утверждено Главным судьей"));
  main.participant = u("Вера Ким");
  dialogs.answer(Answer::Yes);
  w.activate();
  EXPECT_FALSE(w.server().MarksApproved);
  EXPECT_EQ(w.Label12->text(), u("Не утверждено Главным судьей"));
}

TEST_F(WinsockTest, TheSecretaryTypesAMark) {
  w.show();
  w.activate();
  w.Text5->setText(u("Петров"));
  QLineEdit* cell = w.txtOutput[6];
  cell->setFocus();
  QApplication::processEvents();
  type(cell, u("x9б5,"));
  EXPECT_EQ(cell->text(), QStringLiteral("9.5"));
  type(cell, QStringLiteral("0"));  // the last key counts: it must be accepted
  EXPECT_EQ(cell->text(), QStringLiteral("9.50"));
  w.txtOutput[7]->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(cell->text(), QStringLiteral("9.50"));
  EXPECT_EQ(w.Text3[6]->text(), u("Секретарь (Петров)"));
  EXPECT_EQ(w.table().row(6).source, kSecretary);
  // "More than 100?" No empties the cell.
  dialogs.answer(Answer::No);
  type(w.txtOutput[7], QStringLiteral("123.4"));
  cell->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(w.txtOutput[7]->text().isEmpty());
}

TEST_F(WinsockTest, ClosingOnlyHides) {
  w.show();
  auto j = join();
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.server().listening());
  EXPECT_TRUE(w.server().connected(1));
  w.activate();
  j->mark(2, QStringLiteral("8"), u("Ли"), w.txtSendData->text());
  Workplace::settle();
  EXPECT_EQ(w.table().row(2).mark, QStringLiteral("8.00"));
}

// An approval covers the table as it stood: a judge's mark, the chief's
// mark and a mark the secretary types each take it back; the same mark
// sent again does not.
TEST_F(WinsockTest, ApprovalGoesWhenARowChanges) {
  w.show();
  w.activate();
  auto judge = join();
  auto chief = joinChief();
  judge->mark(6, QStringLiteral("9"), u("Сидорова"), w.txtSendData->text());
  Workplace::pump([&] { return !w.table().row(6).mark.isEmpty(); });
  auto approve = [&] {
    chief->send(QStringLiteral("Accepted"));
    return Workplace::pump([&] { return w.server().MarksApproved; });
  };
  struct {
    const char* what;
    std::function<void()> change;
    bool clears;
  } cases[] = {
      {"the judge sends the same mark again",
       [&] { judge->mark(6, QStringLiteral("9"), u("Сидорова"), w.txtSendData->text()); }, false},
      {"the judge corrects the mark",
       [&] { judge->mark(6, QStringLiteral("9.1"), u("Сидорова"), w.txtSendData->text()); }, true},
      {"another judge's first mark",
       [&] { judge->mark(7, QStringLiteral("8.8"), u("Ли"), w.txtSendData->text()); }, true},
      {"the chief sets a mark", [&] { chief->send(u("MainMark8|9.2|Главный")); }, true},
      {"the chief empties a row", [&] { chief->send(u("MainMark6||")); }, true},
      {"the secretary types a mark",
       [&] {
         w.txtOutput[9]->setFocus();
         QApplication::processEvents();
         type(w.txtOutput[9], QStringLiteral("95"));
         w.txtOutput[10]->setFocus();
         QApplication::processEvents();
       },
       true},
      {"the secretary leaves a cell unchanged",
       [&] {
         w.txtOutput[9]->setFocus();
         QApplication::processEvents();
         w.txtOutput[10]->setFocus();
         QApplication::processEvents();
       },
       false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(approve()) << c.what;
    c.change();
    // A change that clears must arrive however busy the machine is; one that keeps
    // the approval gets the server's quiet time to prove it keeps it.
    if (c.clears)
      Workplace::pump([&] { return !w.server().MarksApproved; });
    else
      Workplace::settle(300);
    EXPECT_EQ(w.server().MarksApproved, !c.clears) << c.what;
    EXPECT_EQ(w.Label12->text(),
              c.clears ? u("Не утверждено Главным судьей") : u("Утверждено Главным судьей"))
        << c.what;
  }
  EXPECT_EQ(w.table().row(9).mark, QStringLiteral("9.50"));
}

// Workplaces of eight computers each send one message at the same time,
// some of them the chief's announcement, while every box stays open a
// moment: one box is open at a time, never one inside another; the chief's
// question comes once per computer, and what could not be shown is said.
TEST_F(WinsockTest, AFloodOfMessagesOpensOneBoxAtATime) {
  dialogs.holdOpen(5);
  // Every message read before the first box is answered, however busy the
  // machine: the server's bound on its reading is not what is tried here.
  Limits l;
  l.workMs = l.workSliceMs;
  w.server().setLimits(l);
  const int peers = 240;
  std::vector<std::unique_ptr<Workplace>> all;
  for (int i = 0; i < peers; ++i) {
    all.push_back(std::make_unique<Workplace>(w.server().port(),
                                              QStringLiteral("127.0.1.%1").arg(1 + i % 8)));
    ASSERT_TRUE(Workplace::pump([&] { return w.server().SocketCount == i + 1; }));
  }
  int messages = 0;
  for (int i = 0; i < peers; ++i) {
    if (i % 10 == 0) {
      all[size_t(i)]->chief();
    } else {
      all[size_t(i)]->send(u("msgСообщение %1").arg(i));
      ++messages;
    }
  }
  // Everything read and every box answered.
  Workplace::pump(
      [&] {
        return dialogs.messages().size() > 50 && w.notices().waiting() == 0 &&
               !w.notices().showing();
      },
      20000);
  Workplace::settle(200);
  EXPECT_EQ(dialogs.mostOpen(), 1);
  int shown = 0, questions = 0, dropped = 0;
  const QRegularExpression summary(
      u("^Сообщений от рабочих мест пришло больше, чем можно "
        "показать: (\\d+) из них не показаны\\.$"));
  for (const QString& m : dialogs.messages()) {
    if (m.startsWith(u("Сообщение "))) ++shown;
    if (m.contains(u("рабочее место Главного судьи"))) ++questions;
    if (const auto match = summary.match(m); match.hasMatch()) dropped += match.captured(1).toInt();
  }
  EXPECT_EQ(questions, 4);  // four computers announced a chief, each asked about once
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(shown + dropped, messages);
  EXPECT_EQ(w.notices().dropped(), dropped);
  EXPECT_FALSE(w.server().ChiefConnected);  // every question answered No by default
}

namespace {

// A workplace that tries every 500 ms until the server answers "OK", as
// the judges' workplaces do; nullptr after `tries`.
std::unique_ptr<Workplace> tryUntilOK(quint16 port, const QString& from, int tries) {
  for (int i = 0; i < tries; ++i) {
    auto p = std::make_unique<Workplace>(port, from);
    if (p->waitFor(QStringLiteral("OK"), 500)) return p;
  }
  return nullptr;
}

bool crowdBox(const QString& m) {
  return m.startsWith(u("Слишком много подключений к серверу оценок: "));
}

}  // namespace

// 256 peers from 8 addresses, as many as the limits allow, that only say
// "NoReplay" and come back as soon as they are closed: a judge trying every
// half second gets in and its mark lands, and it keeps its place while the
// crowd turns over every other place; the chief judge the secretary allows
// likewise. The secretary sees one box for the whole crowd, its counts
// current in the status bar, and a new one only after a quiet minute.
TEST_F(WinsockTest, AJudgeGetsInThroughACrowdThatComesBackAtOnce) {
  QElapsedTimer real;
  real.start();
  qint64 shift = 0;
  w.server().setClock([&] { return real.elapsed() + shift; });
  ASSERT_TRUE(w.activate());
  const QString performance = w.txtSendData->text();
  const Limits l = w.server().limits();
  auto crowd = std::make_unique<Crowd>(w.server().port(), l.total, l.perAddress);
  ASSERT_TRUE(Workplace::pump([&] { return w.server().openConnections() == l.total; }, 10000));

  // The crowd holds every place; the judge's first try starts it churning.
  auto judge = tryUntilOK(w.server().port(), QStringLiteral("127.0.1.1"), 4);
  ASSERT_TRUE(judge);
  judge->mark(6, QStringLiteral("9,5"), u("Иванова"), performance, QStringLiteral("E1"));
  ASSERT_TRUE(Workplace::pump([&] { return !w.table().row(6).mark.isEmpty(); }, 2000));
  const int judgeIndex = w.table().row(6).connection.toInt();
  // Every place of the crowd given and taken again, the judge's kept.
  const auto turnOver = [&] {
    const int from = w.server().evicted;
    return Workplace::pump([&] { return w.server().evicted >= from + l.total; }, 30000);
  };
  ASSERT_TRUE(turnOver());
  EXPECT_TRUE(judge->connected());
  EXPECT_TRUE(w.server().connected(judgeIndex));

  dialogs.answer(Answer::Yes);  // the secretary allows the chief
  auto chief = tryUntilOK(w.server().port(), QStringLiteral("127.0.1.2"), 4);
  ASSERT_TRUE(chief);
  chief->chief();
  ASSERT_TRUE(Workplace::pump([&] { return w.server().ChiefConnected; }, 2000));
  int chiefIndex = 0;
  for (int i = 1; i <= w.server().SocketCount; ++i)
    if (w.server().isChief(i)) chiefIndex = i;
  ASSERT_TRUE(turnOver());
  EXPECT_TRUE(chief->connected());
  EXPECT_TRUE(w.server().connected(chiefIndex) && w.server().isChief(chiefIndex));
  w.server().checkConnection();
  EXPECT_TRUE(w.server().ChiefConnected);
  EXPECT_TRUE(judge->connected());
  EXPECT_EQ(w.server().refused, 0);

  // One box; the counts as they stand in the status bar.
  const auto boxes = [&] {
    int n = 0;
    for (const QString& m : dialogs.messages()) n += crowdBox(m) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(boxes(), 1);
  const QString counts =
      u("Слишком много подключений к серверу оценок: отклонено 0, закрыто не приславших оценок %1.")
          .arg(w.server().evicted);
  EXPECT_EQ(w.crowd->text(), counts);
  EXPECT_EQ(w.crowd->toolTip(), counts + u(" С одного адреса принимается не больше 32 "
                                           "подключений, всего не больше 256."));
  // The crowd goes; a quiet minute later the counts go from the status bar
  // and the next crowd has its own box.
  crowd.reset();
  Workplace::settle(200);
  shift += kCrowdQuietMs;
  w.server().checkConnection();
  EXPECT_TRUE(w.crowd->text().isEmpty());
  crowd = std::make_unique<Crowd>(w.server().port(), l.total, l.perAddress);
  ASSERT_TRUE(turnOver());
  EXPECT_EQ(boxes(), 2);
  EXPECT_TRUE(judge->connected() && chief->connected());
}

// Messages over the cap from two workplaces: one received-data box.
TEST_F(WinsockTest, MessagesOverTheCapAreSaidOnce) {
  auto a = join();
  auto b = join();
  for (Workplace* p : {a.get(), b.get()}) p->sendOverTheCap();
  const bool both = Workplace::pump([&] { return w.server().oversized == 2; });
  QStringList shown;
  for (const QString& m : dialogs.messages()) shown << m.left(40) + u("… (%1)").arg(m.size());
  ASSERT_TRUE(both) << w.server().oversized
                    << " closed over the cap; shown: " << shown.join(u("; ")).toStdString();
  Workplace::pump([&] { return w.notices().waiting() == 0 && !w.notices().showing(); });
  int said = 0;
  for (const QString& m : dialogs.messages())
    said += m.startsWith(u("Ошибка приема данных. 7: Сообщение длиннее 64 КБ")) ? 1 : 0;
  EXPECT_EQ(said, 1);
}

// The crowd's box waits before the chief judge's questions, never behind
// them; the questions keep their order.
TEST(NoticesTest, TheCrowdBoxComesBeforeWaitingQuestions) {
  QStringList shown;
  std::function<void(platform::Answer)> close;
  network::Notices n([&](const platform::MessageRequest& r, std::function<void(Answer)> done) {
    shown << r.text;
    close = std::move(done);
  });
  for (int i = 1; i <= 4; ++i) n.ask(u("Вопрос %1").arg(i), platform::Buttons::YesNo, 2, {});
  n.say(QStringLiteral("limits"), u("Слишком много подключений"), platform::Icon::Exclamation,
        true);
  for (int i = 0; i < 4; ++i) {
    close(Answer::No);
    ASSERT_TRUE(Workplace::pump([&] { return shown.size() == i + 2; }, 1000));
  }
  EXPECT_EQ(shown, QStringList({u("Вопрос 1"), u("Слишком много подключений"), u("Вопрос 2"),
                                u("Вопрос 3"), u("Вопрос 4")}));
}

// A workplace's box goes ahead of the strangers' boxes waiting, behind the
// one being read and the workplaces' before it; strangers' keep their order.
TEST(NoticesTest, AWorkplacesBoxGoesAheadOfStrangersWaiting) {
  QStringList shown;
  std::function<void(platform::Answer)> close;
  network::Notices n([&](const platform::MessageRequest& r, std::function<void(Answer)> done) {
    shown << r.text;
    close = std::move(done);
  });
  const auto info = platform::Icon::Information;
  n.post(u("Чужое 1"), info, true);
  n.post(u("Чужое 2"), info, true);
  n.post(u("Судья 1"), info);
  n.post(u("Чужое 3"), info, true);
  n.post(u("Судья 2"), info);
  for (int i = 0; i < 4; ++i) {
    close(Answer::Ok);
    ASSERT_TRUE(Workplace::pump([&] { return shown.size() == i + 2; }, 1000));
  }
  EXPECT_EQ(shown,
            QStringList({u("Чужое 1"), u("Судья 1"), u("Судья 2"), u("Чужое 2"), u("Чужое 3")}));
}

// Whatever box of the secretary's own is open, what arrives waits: nothing
// opens over her question or her file dialog, and it shows once she has
// answered.
TEST(NoticesTest, WhatArrivesWaitsForEveryBoxOfTheSecretarysOwn) {
  struct Secretary : platform::ScriptedDialogs {
    std::function<void()> reading;  // while the box is open
    Answer message(QWidget* p, const platform::MessageRequest& r) override {
      reading();
      return ScriptedDialogs::message(p, r);
    }
    std::optional<QString> input(QWidget* p, const platform::InputRequest& r) override {
      reading();
      return ScriptedDialogs::input(p, r);
    }
    QStringList file(QWidget* p, const platform::FileRequest& r) override {
      reading();
      return ScriptedDialogs::file(p, r);
    }
    std::optional<QFont> font(QWidget* p, const QString& t, const QFont& f) override {
      reading();
      return ScriptedDialogs::font(p, t, f);
    }
    std::optional<QColor> color(QWidget* p, const QString& t, const QColor& c) override {
      reading();
      return ScriptedDialogs::color(p, t, c);
    }
  } secretary;
  const std::pair<const char*, std::function<void()>> boxes[] = {
      {"question", [] { platform::msgBox(u("Вопрос"), platform::Buttons::YesNo); }},
      {"error", [] { platform::errorBox(5, u("Ошибка")); }},
      {"input", [] { platform::inputBox(u("Имя")); }},
      {"open", [] { platform::openFileName(nullptr, u("Открыть"), {}, {}); }},
      {"open many", [] { platform::openFileNames(nullptr, u("Открыть"), {}, {}); }},
      {"save", [] { platform::saveFileName(nullptr, u("Сохранить"), {}, {}); }},
      {"folder", [] { platform::folderName(nullptr, u("Папка"), {}); }},
      {"font", [] { platform::fontDialog(nullptr, u("Шрифт"), QFont()); }},
      {"colour", [] { platform::colorDialog(nullptr, u("Цвет"), Qt::red); }},
  };
  for (const auto& [name, open] : boxes) {
    SCOPED_TRACE(name);
    QStringList shown;
    network::Notices n([&](const platform::MessageRequest& r, std::function<void(Answer)> done) {
      shown << r.text;
      done(Answer::Ok);
    });
    int duringTheBox = -1;
    secretary.reading = [&] {
      n.post(u("Сообщение"), platform::Icon::Information);
      n.ask(u("Дать права?"), platform::Buttons::YesNo, 2, {});
      n.say(QStringLiteral("limits"), u("Слишком много"), platform::Icon::Exclamation, true);
      Workplace::settle(30);
      duringTheBox = int(shown.size());
    };
    open();
    EXPECT_EQ(duringTheBox, 0);
    EXPECT_TRUE(Workplace::pump([&] { return shown.size() == 3; }, 1000));
    EXPECT_EQ(shown, QStringList({u("Слишком много"), u("Сообщение"), u("Дать права?")}));
  }
}
