#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>

#include <QApplication>
#include <QTest>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "data/database.h"
#include "data/records.h"
#include "network/frmwinsock.h"
#include "realprogram.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "support/wait.h"
#include "workplace.h"

using data::Table;
using network::frmWinsock;

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }
}  // namespace

// The real program in the network edition: the server listens from the
// start; the secretary selects a gymnast and opens the network window with
// the network button, a judge's workplace connects, is asked for marks and
// its mark stands in the window's table.
TEST(NetworkProgram, AJudgesMarkReachesTheWindow) {
  QString group, gymnast;
  RealProgram p([&](data::Database& db) {
    const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                     {{"EVENT_FULLNAME", u("Кубок")}, {"EVENT_NAME", u("Кубок")}});
    const auto day = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                      {{"DATE_NAME", u("1-й день")}, {"DATE_N", 1}});
    const auto g =
        data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey,
                         {{"FLOW_FULLNAME", u("09:00-10:00 Группа: Юниорки")}, {"FLOW_GROUP", 0}});
    group = g.key;
    const auto fl =
        data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                         {{"SUBFLOW_NAME", u("1")}, {"SUBFLOW_FULLNAME", u("Поток 1")}});
    gymnast = data::addTreeRow(
                  db, Table::GIRLS, 'G', fl.fullKey,
                  {{"GIRL_NAME", u("Анна Петрова")}, {"GIRL_START_N", 1}, {"GIRL_PERFORM", true}})
                  .key;
  });
  ASSERT_TRUE(p.started());
  frmWinsock* w = frmWinsock::instance();
  ASSERT_NE(w, nullptr);  // loaded hidden at the start
  EXPECT_FALSE(w->isVisible());
  ASSERT_TRUE(w->server().listening());

  QAction* start = p.main().action(QStringLiteral("Start"));
  ASSERT_NE(start, nullptr);
  start->trigger();  // judging: the score panel and its network button
  p.clickNode(group);
  QTreeWidget* lv = p.main().findChild<QTreeWidget*>(QStringLiteral("lvListView"));
  ASSERT_TRUE(lv && lv->topLevelItemCount() == 1);
  // The secretary clicks the gymnast in the list.
  ASSERT_TRUE(p.clickListRow(gymnast));

  // A judge that connects before anything is requested gets "OK".
  Workplace judge(w->server().port());
  ASSERT_TRUE(judge.waitFor(QStringLiteral("OK")));
  p.dialogs.answer(platform::Answer::Yes);  // send the request at once

  bool checked = false;
  QTimer::singleShot(0, [&] {
    // The window is up, modal; the judge is asked and answers.
    EXPECT_TRUE(w->isVisible());
    const QString performance = w->txtSendData->text();
    EXPECT_TRUE(performance.startsWith(u("Анна Петрова, ")));
    EXPECT_TRUE(judge.waitFor(u("member") + performance + u("|0|Группа: Юниорки|")));
    judge.mark(6, QStringLiteral("9,4"), u("Иванова"), performance, QStringLiteral("E1"));
    Workplace::pump([&] { return !w->txtOutput[6]->text().isEmpty(); });
    EXPECT_EQ(w->txtOutput[6]->text(), QStringLiteral("9.40"));
    EXPECT_EQ(w->Text3[6]->text(), u("Иванова"));
    EXPECT_EQ(w->Label6->text(), QStringLiteral("1"));
    support::shot(*w, QStringLiteral("winsock_judge"));
    // The judge's messages while the window is up: one box at a time, each
    // after the one before is closed, never one inside another.
    p.dialogs.holdOpen(5);
    for (int i = 1; i <= 3; ++i) {
      judge.send(u("msgПроверьте E%1").arg(i));
      Workplace::settle(30);
    }
    Workplace::pump([&] {
      return p.dialogs.messages().filter(u("Проверьте E")).size() == 3 && !w->notices().showing();
    });
    EXPECT_EQ(p.dialogs.messages().filter(u("Проверьте E")),
              QStringList({u("Проверьте E1"), u("Проверьте E2"), u("Проверьте E3")}));
    EXPECT_EQ(p.dialogs.mostOpen(), 1);
    p.dialogs.holdOpen(0);
    // The chief judge connects, is allowed and approves.
    Workplace chief(w->server().port());
    p.dialogs.answer(platform::Answer::Yes);
    Workplace::pump([&] { return w->server().SocketCount == 2; });
    chief.chief();
    Workplace::pump([&] { return w->server().ChiefConnected; });
    chief.send(QStringLiteral("Accepted"));
    Workplace::pump([&] { return w->server().MarksApproved; });
    // "Записать оценки в таблицу оценок": 1 of 11 marks, written anyway.
    p.dialogs.answer(platform::Answer::Yes);
    support::clickAt(w->Command3, Qt::LeftButton);
    checked = !w->isVisible();
    if (w->isVisible()) w->Command1->click();  // a failed transfer leaves it up
  });
  QPushButton* net = p.main().findChild<QPushButton*>(QStringLiteral("Command5"));
  QWidget* button =
      net ? static_cast<QWidget*>(net) : p.main().findChild<QWidget*>(QStringLiteral("Command5"));
  ASSERT_TRUE(button && button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  support::clickAt(button, Qt::LeftButton);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(w->isVisible());  // the transfer hid it, ending the modal showing
  EXPECT_TRUE(w->MarksWritten);
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Text("Text2")(0)->text(), QStringLiteral("9.40"));  // E1 of the first row
  EXPECT_EQ(core::db().count(data::Table::RESTABLE), 1);
  // The panel's own save stored the mark.
  const auto res = core::db().first(Table::RES, data::Where::eq("RES_PARENT", gymnast));
  ASSERT_TRUE(res);
  EXPECT_DOUBLE_EQ(res->real("RES_V1E1"), 9.4);

  // The journal, from the main window's menu.
  QAction* journal = p.main().action(QStringLiteral("mnuResTable"));
  ASSERT_TRUE(journal && journal->isVisible());
  QString listed;
  QTimer::singleShot(0, [&] {
    auto* t = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(t);
    if (auto* count = t->findChild<QLineEdit*>(QStringLiteral("Text2"))) listed = count->text();
    support::shot(*t, QStringLiteral("restable"));
    t->close();
  });
  journal->trigger();
  EXPECT_EQ(listed, QStringLiteral("1"));
  // Hidden, the server goes on; at the program's end every workplace is told.
  judge.clear();
  p.close();
  EXPECT_TRUE(judge.waitFor(QStringLiteral("SrvCanceled")));
}

namespace {

// One group of these gymnasts in one flow: its key in `group`, theirs in
// `girls`, in their order.
RealProgram::Fill oneGroup(const QStringList& names, QString& group, QStringList& girls) {
  return [&group, &girls, names](data::Database& db) {
    support::Builder b(db);
    const auto g = b.event(u("Кубок")).day(u("1-й день")).group(u("Юниорки"));
    const auto flow = g.flow(u("Поток 1"));
    for (int i = 0; i < names.size(); ++i) girls << flow.girl(names[i], i + 1).key;
    group = g.key;
  };
}

// Judging started in the main window and the group clicked; the network
// window, loaded hidden at the start, or null.
frmWinsock* judgeGroup(RealProgram& p, const QString& group) {
  if (!p.started()) return nullptr;
  p.main().action(QStringLiteral("Start"))->trigger();
  p.clickNode(group);
  return frmWinsock::instance();
}

// The real message box on top whose text holds `part`, or null.
QMessageBox* boxOnTop(const QString& part) {
  auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return b && b->text().contains(part) ? b : nullptr;
}

int boxesShown() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    n += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
  return n;
}

// Every message box still up closed, so that a failing test ends.
void closeBoxes() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) b->done(0);
}

}  // namespace

// A late judge's mark for the last performance arrives while the secretary
// has the question "Разослать судьям запрос оценок по … ?" in front of her:
// the question stays the box on top, her click on its "Да" sends the
// request, and the warning about the mark shows after it. Real boxes: one
// the server opened over the question would take the click.
TEST(NetworkProgram, WhatArrivesWaitsForTheSecretarysQuestion) {
  QString group;
  QStringList girls;
  RealProgram p(oneGroup({u("Анна Петрова"), u("Вера Сидорова")}, group, girls));
  frmWinsock* w = judgeGroup(p, group);
  ASSERT_TRUE(w);
  const QString first = girls[0], second = girls[1];
  QWidget* net = p.main().findChild<QWidget*>(QStringLiteral("Command5"));
  ASSERT_TRUE(net && net->isVisible() && net->isEnabled());
  ASSERT_TRUE(p.clickListRow(first));
  Workplace judge(w->server().port());
  ASSERT_TRUE(judge.waitFor(QStringLiteral("OK")));
  // The first gymnast's marks are asked for, the window hidden again.
  QString firstText;
  p.dialogs.answer(platform::Answer::Yes);
  QTimer::singleShot(0, [&] {
    firstText = w->txtSendData->text();
    support::clickAt(w->Command1);
  });
  support::clickAt(net);
  ASSERT_TRUE(judge.waitFor(u("member") + firstText));
  ASSERT_TRUE(p.clickListRow(second));
  judge.clear();

  // Real boxes from here on.
  struct Real {
    platform::DialogHandler* scripted = platform::setDialogHandler(nullptr);
    ~Real() { platform::setDialogHandler(scripted); }
  } real;
  QString secondText, warning;
  bool askedOnTop = false, requested = false;
  int shownWithTheQuestion = 0;
  QTimer failSafe;
  failSafe.setSingleShot(true);
  QObject::connect(&failSafe, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the boxes did not come as the secretary answers them";
    closeBoxes();
    w->hide();
  });
  failSafe.start(20000);
  support::whenShown(
      [] { return boxOnTop(u("Разослать судьям запрос оценок по ")); },
      [&] {
        QMessageBox* question = boxOnTop(u("Разослать судьям"));
        secondText = w->txtSendData->text();
        // The judge had not seen the new request yet.
        judge.mark(0, QStringLiteral("9,4"), u("Иванова"), firstText, QStringLiteral("E1"));
        Workplace::pump([&] { return w->notices().waiting() > 0 || w->notices().showing(); });
        Workplace::settle(50);
        askedOnTop = QApplication::activeModalWidget() == question;
        shownWithTheQuestion = boxesShown();
        support::whenShown(
            [] { return boxOnTop(u("прислал оценку другого спортсмена")); },
            [&] {
              // The request went out as "Да" was clicked (the judges are waited for).
              requested = w->status->text() == u("Ожидание оценок судей");
              warning = boxOnTop(u("прислал оценку"))->text();
              support::clickAt(boxOnTop(u("прислал оценку"))->button(QMessageBox::Ok));
              support::clickAt(w->Command1);
            });
        if (!support::clickAt(question->button(QMessageBox::Yes))) closeBoxes();
      });
  support::clickAt(net);
  failSafe.stop();
  EXPECT_TRUE(askedOnTop);
  EXPECT_EQ(shownWithTheQuestion, 1);
  EXPECT_TRUE(secondText.startsWith(u("Вера Сидорова"))) << secondText.toStdString();
  EXPECT_TRUE(requested);  // the click on "Да" sent the request before the warning showed
  EXPECT_TRUE(judge.waitFor(u("member") + secondText));
  EXPECT_TRUE(warning.startsWith(u("Судья E1 прислал оценку другого спортсмена (") + firstText))
      << warning.toStdString();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(boxesShown(), 0);
  p.close();
}

// In every discipline a transfer whose save the database refuses is no
// stored transfer: the message of the transfer, nothing of the entry and no
// journal record stored, the window still up and the marks not written.
TEST(NetworkProgram, ARefusedSaveOfEveryDisciplineStoresNothing) {
  std::vector<std::pair<QString, QString>> cases;  // group, entry
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto day = b.event(u("Кубок")).day(u("1-й день"));
    auto add = [&](const char* name, support::Sport s, const data::FieldValues& group,
                   const data::FieldValues& girl = {}) {
      const auto g = day.group(u(name), s, group);
      cases.emplace_back(g.key, g.flow(u("Поток 1")).girl(u("Анна Петрова"), 1, girl).key);
    };
    add("Юниорки", support::Sport::Rhythmic, {}, {{"GIRL_V1", 1}});
    add("Эстетика", support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
    add("Женщины", support::Sport::Artistic, {{"FLOW_ART_MAN", false}, {"FLOW_ART_FIG", true}});
    add("Аэробика", support::Sport::Aerobics, {{"FLOW_AER_CAT", 0}, {"FLOW_AER_DD_K", 2.0}},
        {{"GIRL_AER", true}});
    add("Ката", support::Sport::Kata, {{"FLOW_KAT_EX", 2}});
    add("ОФП", support::Sport::Fitness, {{"FLOW_OFP_N", 3}});
  });
  ASSERT_TRUE(p.started());
  p.main().resize(1366, 740);
  p.main().action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  frmWinsock* w = frmWinsock::instance();
  ASSERT_TRUE(w);
  QTreeWidget* lv = p.main().findChild<QTreeWidget*>(QStringLiteral("lvListView"));
  bool first = true;
  for (const auto& [group, entry] : cases) {
    p.clickNode(group);
    ASSERT_TRUE(lv && lv->topLevelItemCount() == 1);
    ASSERT_TRUE(p.clickListRow(entry));
    core::db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON GIRLS WHEN "
                                   "NEW.GIRL_KEY = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(entry));
    const auto girls = support::snapshot(core::db(), Table::GIRLS);
    const auto res = support::snapshot(core::db(), Table::RES);
    p.dialogs.clear();
    // The last performance's marks were not written: load this one anyway.
    if (!first) p.dialogs.answer(platform::Answer::Yes);
    QStringList shown;
    bool up = false;
    QTimer::singleShot(0, [&] {
      for (int r = 0; r < network::kRows; ++r)
        if (w->table().row(r).enabled) w->table().judgeMark(r, QStringLiteral("5.00"), u("Ли"), 1);
      w->server().MarksApproved = true;
      support::clickAt(w->Command3, Qt::LeftButton);
      shown = p.dialogs.messages();
      up = w->isVisible();
      w->Command1->click();
    });
    QWidget* net = p.main().findChild<QWidget*>(QStringLiteral("Command5"));
    ASSERT_TRUE(net && net->isVisible() && net->isEnabled()) << group.toStdString();
    support::clickAt(net, Qt::LeftButton);
    ASSERT_EQ(shown.size(), first ? 1 : 2) << group.toStdString() << shown.join('|').toStdString();
    EXPECT_TRUE(shown.last().startsWith(u("Ошибка преобразования данных! ")))
        << group.toStdString();
    first = false;
    EXPECT_TRUE(up) << group.toStdString();
    EXPECT_FALSE(w->MarksWritten) << group.toStdString();
    EXPECT_EQ(support::snapshot(core::db(), Table::GIRLS), girls) << group.toStdString();
    EXPECT_EQ(support::snapshot(core::db(), Table::RES), res) << group.toStdString();
    EXPECT_EQ(core::db().count(Table::RESTABLE), 0) << group.toStdString();
    core::db().exec(QStringLiteral("DROP TRIGGER temp.refuse"));
  }
  p.close();
}

// In the real program a crowd past the limits comes back as soon as it is
// closed: the secretary sees one box for it, and the network window, opened
// with the network button, shows its counts in its status bar.
TEST(NetworkProgram, ACrowdPastTheLimitsIsOneBoxAndCountsInTheStatusBar) {
  QString group;
  QStringList girls;
  RealProgram p(oneGroup({u("Анна Петрова")}, group, girls));
  frmWinsock* w = judgeGroup(p, group);
  ASSERT_TRUE(w);
  network::Limits l;
  l.total = 8;
  l.perAddress = 4;
  w->server().setLimits(l);
  Crowd crowd(w->server().port(), 10, 5);  // two addresses, one peer over at each
  // "Подключено рабочих мест:" never shows more than the server holds,
  // however fast the crowd turns its places over.
  int shown = 0;
  ASSERT_TRUE(Workplace::pump(
      [&] {
        shown = std::max(shown, w->Label6->text().toInt());
        return w->server().evicted >= 50;
      },
      20000));
  EXPECT_GE(shown, 1);
  EXPECT_LE(shown, 8);
  QStringList boxes;
  for (const QString& m : p.dialogs.messages())
    if (m.startsWith(u("Слишком много подключений к серверу оценок: "))) boxes << m;
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], u("Слишком много подключений к серверу оценок: отклонено 0, закрыто не "
                        "приславших оценок 1. С одного адреса принимается не больше 4 "
                        "подключений, всего не больше 8."));
  QString seen;
  QTimer::singleShot(0, [&] {
    w->server().checkConnection();
    const int closed = w->server().evicted;
    QApplication::processEvents();
    QWidget* at = QApplication::widgetAt(w->crowd->mapToGlobal(w->crowd->rect().center()));
    if (auto* label = qobject_cast<QLabel*>(at)) seen = label->text();
    EXPECT_EQ(at, w->crowd);
    EXPECT_TRUE(seen.contains(u("закрыто не приславших оценок %1.").arg(closed)))
        << seen.toStdString();
    // Relays left out for want of room are counted beside it.
    EXPECT_FALSE(w->relays->isVisible());
    w->server().relaysLeftOut = 3;
    emit w->server().stateChanged();
    QApplication::processEvents();
    at = QApplication::widgetAt(w->relays->mapToGlobal(w->relays->rect().center()));
    EXPECT_EQ(at, w->relays);
    auto* label = qobject_cast<QLabel*>(at);
    EXPECT_EQ(label ? label->text() : QString(), u("Не доставлено пересылок: 3"));
    support::shot(*w, QStringLiteral("winsock_crowd"));
    w->Command1->click();
  });
  QWidget* net = p.main().findChild<QWidget*>(QStringLiteral("Command5"));
  ASSERT_TRUE(net && net->isVisible() && net->isEnabled());
  support::clickAt(net, Qt::LeftButton);
  EXPECT_TRUE(seen.startsWith(u("Слишком много подключений к серверу оценок: отклонено 0, ")));
  crowd.stop();
  // The crowd gone, having said nothing: a judge at one of its computers
  // with no mark yet gets its box as any workplace does.
  ASSERT_TRUE(Workplace::pump([&] { return w->server().openConnections() == 0; }, 10000));
  Workplace judge(w->server().port(), QStringLiteral("127.0.3.1"));
  ASSERT_TRUE(judge.waitFor(QStringLiteral("OK")));
  judge.send(u("msgПерерыв"));
  EXPECT_TRUE(Workplace::pump([&] { return p.dialogs.messages().contains(u("Перерыв")); }));
  p.close();
}

namespace {

// A judge's workplace that tries until the server answers "OK"; nullptr
// when it did not within `ms`.
std::unique_ptr<Workplace> joinWithin(quint16 port, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    auto judge = std::make_unique<Workplace>(port);
    if (judge->waitFor(QStringLiteral("OK"), 500)) return judge;
    Workplace::settle(100);
  }
  return nullptr;
}

}  // namespace

// The program killed while judges are connected and started again at once
// on the same port: it takes the port, says nothing about it, and the
// judges get in again. Killed, a program may hold its port a moment longer
// while the system ends it (here: stopped until the new one has tried the
// port); the new one takes it as soon as it is let go.
TEST(NetworkProgram, ARestartAfterAKillTakesThePortAndSaysNothing) {
  for (const bool slowEnd : {false, true}) {
    SCOPED_TRACE(slowEnd ? "ended after the restart tried the port" : "ended before the restart");
    QTcpServer holder;
    const quint16 port = portOutsideThePickedRange(holder);
    ASSERT_NE(port, 0);
    holder.close();
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVEX_DATA_DIR"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVEX_NO_OPEN"), QStringLiteral("1"));
    env.insert(QStringLiteral("TARVEX_NET_PORT"), QString::number(port));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(TARVEX_BIN_DIR "/TarvexOrganizer"), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    std::vector<std::unique_ptr<Workplace>> judges;
    for (int i = 0; i < 4; ++i) {
      judges.push_back(joinWithin(port, 30000));
      ASSERT_TRUE(judges.back()) << "judge " << i;
    }
    ASSERT_FALSE(frmWinsock::instance());  // the last program's window is gone
    const auto pid = pid_t(first.processId());
    // The end: at once, or once the new program has met the port held.
    QTimer end;
    end.setInterval(5);
    QObject::connect(&end, &QTimer::timeout, [&] {
      if (frmWinsock* w = frmWinsock::instance(); !w || w->server().listening()) return;
      end.stop();
      QTimer::singleShot(200, [pid] { ::kill(pid, SIGKILL); });
    });
    if (slowEnd) {
      ::kill(pid, SIGSTOP);
      end.start();
    } else {
      ::kill(pid, SIGKILL);
      ASSERT_TRUE(first.waitForFinished(10000));
    }

    const QByteArray oldPort = qgetenv("TARVEX_NET_PORT");
    qputenv("TARVEX_NET_PORT", QByteArray::number(port));
    RealProgram p;
    qputenv("TARVEX_NET_PORT", oldPort);
    ASSERT_TRUE(p.started());
    frmWinsock* w = frmWinsock::instance();
    ASSERT_TRUE(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->server().listening(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(w->server().port(), port);
    EXPECT_TRUE(joinWithin(port, 3000));
    const QStringList refused = p.dialogs.messages().filter(u("Сервер оценок не может принимать"));
    EXPECT_TRUE(refused.isEmpty()) << refused.join('|').toStdString();
    p.close();
  }
}
