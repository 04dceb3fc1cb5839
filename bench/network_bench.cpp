// The judges' server on the loopback: 24 workplaces each send their mark at
// the same moment; the time until all 24 stand in the table. Further cases
// put faulty and hostile peers beside them: 200 connections that keep
// sending junk, 200 that say nothing (what they cost), 16 that drip a byte
// a millisecond, 256 that come back as soon as they are closed, 700 that
// flood refused marks (and 30 that write megabytes beside them), 32 that
// send the chief judge more than it can take, 3,000 that drip marks, a
// flood of 440 newcomers a second, and 4,000 that each send one message.
// The peers of the last cases run in a second process (this program started
// with --peers), so that the figures are the server's own.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>

#include "bench/support/scoringevent.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "network/frmrestable.h"
#include "network/frmwinsock.h"
#include "network/journal.h"
#include "network/server.h"
#include "platform/dialogs.h"
#include "scoring/panel.h"
#include "tests/network/workplace.h"
#include "tests/support/builder.h"

namespace {

struct Net {
  network::JudgeServer server;
  std::vector<std::unique_ptr<QTcpSocket>> judges, junk;
  QString perf = QString::fromUtf8("Анна Петрова. Предварительные");

  explicit Net(int junkCount) {
    server.listen(0);
    core::Discipline d;
    d.sport = core::Sport::EST;  // all 24 rows take marks
    server.table.format({d, 0, QString(), 1});
    server.txtSendData = perf;
    auto open = [&](std::vector<std::unique_ptr<QTcpSocket>>& into, int n) {
      for (int i = 0; i < n; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        // Junk peers from eight other addresses, within the limit per address.
        if (&into == &junk) s->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % 8)));
        s->connectToHost(QStringLiteral("127.0.0.1"), server.port());
        // The server accepts as the event loop runs, as in the program.
        while (s->state() != QAbstractSocket::ConnectedState) QCoreApplication::processEvents();
        into.push_back(std::move(s));
      }
    };
    open(judges, 24);
    open(junk, junkCount);
    while (server.SocketCount < 24 + junkCount) QCoreApplication::processEvents();
  }
  int filled() const {
    int n = 0;
    for (int r = 0; r < network::kRows; ++r) n += server.table.row(r).mark.isEmpty() ? 0 : 1;
    return n;
  }
};

void run(benchmark::State& state, int junkCount) {
  Net net(junkCount);
  QRandomGenerator rng(7);
  for (auto _ : state) {
    for (int r = 0; r < network::kRows; ++r) net.server.table.row(r).mark.clear();
    QByteArray noise(512, 0);
    for (auto& s : net.junk) {
      for (char& c : noise) c = char(rng.bounded(256));
      s->write(noise);
    }
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < network::kRows; ++r)
      net.judges[size_t(r)]->write(
          network::encode(QStringLiteral("mark%1|9.%2|Judge|").arg(r).arg(r % 10) + net.perf +
                          QStringLiteral("|J%1").arg(r)));
    for (auto& s : net.judges) s->flush();
    for (auto& s : net.junk) s->flush();
    while (net.filled() < network::kRows) QCoreApplication::processEvents();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    // Let the junk drain before the next round.
    for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
  }
}

void BM_24Marks(benchmark::State& s) { run(s, 0); }
void BM_24MarksWith200JunkConnections(benchmark::State& s) { run(s, 200); }

// An event of 10,000 entries in 100 groups, in a database file as the
// program opens it; the transfer's performance is the first group's first entry.
struct Competition {
  QTemporaryDir dir;
  QString eventKey, groupKey;
  std::vector<qint64> group;  // ids of the first group's entries
  Competition() {
    const QString file = dir.filePath(QStringLiteral("VelskoDB.mdb"));
    data::Database::create(file).reset();
    core::setDb(data::Database::open(file));
    data::Database& db = core::db();
    data::Transaction tx(db);
    support::Builder b(db);
    const auto ev = b.event(QStringLiteral("Кубок"));
    eventKey = ev.key;
    const auto day = b.add(data::Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    for (int g = 0; g < 100; ++g) {
      const auto grp = b.group(day, QStringLiteral("Группа %1").arg(g));
      if (g == 0) groupKey = grp.key;
      const auto fl = b.flow(grp, QStringLiteral("1"));
      for (int i = 0; i < 100; ++i) {
        const auto girl = b.girl(fl, QStringLiteral("Иванова %1-%2").arg(g).arg(i), i + 1,
                                 {{fld::GIRL_RESULT, double(i % 17)}});
        if (g == 0) group.push_back(girl.id);
      }
    }
    tx.commit();
  }
  ~Competition() { core::closeDb(); }
};

// 24 aesthetic marks, approved, from the table into the real panel's cells,
// then the panel's own computation and save (the team, its places in a
// group of 100 of 10,000 entries, the list refreshed) and 24 journal
// records, as one transaction.
void BM_TransferOf24Marks(benchmark::State& state) {
  auto e = bench::buildScoringEvent(
      100, 100, QStringLiteral("Группа %1"), {{fld::FLOW_EST, true}, {fld::FLOW_GROUP, 1}},
      [](int i, int n) {
        return bench::personFields(QStringLiteral("Команда %1").arg(n), i,
                                   {{fld::GIRL_RESULT, 40.0 + (i * 37 % 100) / 10.0}});
      });
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
  scoring::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->startEvent(core::state().discipline, true, true);
  mw.lv->setCurrentItem(mw.lv->topLevelItem(0));
  panel->FillLabels();
  network::frmWinsock w;
  network::MainView main;
  main.listCount = mw.lv->topLevelItemCount();
  main.selected = true;
  main.participant = mw.lv->topLevelItem(0)->text(0);
  main.participantKey = e->judged;
  main.discipline = core::state().discipline;
  main.eventKey = e->eventKey;
  main.nodeKey = e->groups[0];
  main.groupTag = QStringLiteral("09:00-10:00 Группа: 0");
  w.readMain = [&] { return main; };
  w.transferPoint = [&] {
    network::TransferPoint p;
    p.discipline = main.discipline;
    return p;
  };
  w.activate();
  platform::ScriptedDialogs dialogs;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* stage : {"Text12", "Text13", "Text26", "Text14"})  // the preliminary
      for (int j = 0; j < 6; ++j)
        if (QLineEdit* cell = panel->Text(stage)(j)) cell->clear();
    ++round;
    for (int r = 0; r < network::kRows; ++r)
      w.table().judgeMark(r, QStringLiteral("%1.%2").arg(5 + round % 5).arg(r % 10),
                          QStringLiteral("Судья %1").arg(r), r + 1);
    w.server().MarksApproved = true;
    w.MarksWritten = false;
    state.ResumeTiming();
    w.SendResults();
  }
  if (!w.MarksWritten || !dialogs.messages().isEmpty())
    state.SkipWithError("transfer did not complete");
  core::closeDb();
}

// The journal window of one event opened over 100,000 records and shown:
// the filter lists, the list and its first screen (closing not counted).
void BM_JournalWindowOf100000(benchmark::State& state) {
  Competition c;
  {
    data::Transaction tx(core::db());
    support::Builder b(core::db());
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 0));
    for (int i = 0; i < 100000; ++i)
      core::db().insert(data::Table::RESTABLE,
                        {{fld::RESTABLE_DATE, QStringLiteral("%1.03.2026").arg(10 + i % 5)},
                         {fld::RESTABLE_JUDGE, QStringLiteral("E%1").arg(i % 24)},
                         {fld::RESTABLE_MEMBER, QStringLiteral("Иванова %1, Мяч").arg(i / 24)},
                         {fld::RESTABLE_MEMBER_NAME, QStringLiteral("Иванова %1").arg(i / 24)},
                         {fld::RESTABLE_BALL, QStringLiteral("9.%1").arg(i % 100)},
                         {fld::RESTABLE_DATETIME, at.addSecs(i)},
                         {fld::RESTABLE_JUDGENAME, QStringLiteral("Судья %1").arg(i % 24)},
                         {fld::RESTABLE_GROUP, QStringLiteral("Группа: %1").arg(i % 100)},
                         {fld::RESTABLE_EVENT_KEY, c.eventKey},
                         {fld::RESTABLE_EVENT, QStringLiteral("Кубок")}});
    tx.commit();
  }
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    {
      network::frmResTable w(c.eventKey);
      w.show();  // painted: the rows on screen are read
      QCoreApplication::processEvents();
      benchmark::DoNotOptimize(w.Text2);
      state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    if (qEnvironmentVariableIsSet("TARVEX_BENCH_SPLIT")) {
      fprintf(stderr, "window %lld ms; ", t.elapsed());
      t.restart();
      network::allFilterValues(core::db());
      const qint64 lists = t.restart();
      auto ids = network::journalIds(core::db(), c.eventKey, {});
      const qint64 list = t.restart();
      network::journalRows(core::db(), c.eventKey, {});
      fprintf(stderr, "filter lists %lld ms, ids %lld ms, every row read %lld ms\n", lists, list,
              t.elapsed());
    }
  }
}

// ---- peers in a second process

platform::ScriptedDialogs* g_dialogs = nullptr;

// Heap in use by this process (freed memory counts as freed even when the
// allocator keeps it).
double heapInUse() { return double(mallinfo2().uordblks); }

// Resident memory of this process (pages touched).
double resident() {
  long pages = 0, rss = 0;
  if (FILE* f = fopen("/proc/self/statm", "r")) {
    if (fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
    fclose(f);
  }
  return double(rss) * double(sysconf(_SC_PAGESIZE));
}

// This program started again as a crowd of peers of the server at `port`.
struct Peers {
  QProcess process;
  Peers(const char* mode, int count, quint16 port) {
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--peers"), QString::fromLatin1(mode), QString::number(count),
                   QString::number(port)});
    process.waitForStarted();
  }
  bool finished() const { return process.state() == QProcess::NotRunning; }
  ~Peers() {
    process.kill();
    process.waitForFinished();
  }
};

// Runs the event loop until `done`, deleting what was let go meanwhile.
template <class F>
bool pumpUntil(F done, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// One judge's mark from this process, from the send to its row.
struct Judge {
  QTcpSocket socket;
  explicit Judge(network::JudgeServer& server) {
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
  }
  double markMs(network::JudgeServer& server, const QString& perf, int round) {
    server.table.row(6).mark.clear();
    QElapsedTimer t;
    t.start();
    socket.write(network::encode(QStringLiteral("mark6|9.%1|Judge|").arg(round % 10) + perf +
                                 QStringLiteral("|E1")));
    socket.flush();
    pumpUntil([&] { return !server.table.row(6).mark.isEmpty(); });
    return double(t.nsecsElapsed()) / 1e6;
  }
};

// 200 connections that never say anything: the heap they hold while open
// and after they close, and a judge's mark beside them.
void BM_MarkBeside200IdlePeers(benchmark::State& state) {
  Net net(0);
  Judge judge(net.server);
  const double before = heapInUse();
  const double rssBefore = resident();
  Peers peers("idle", 200, net.server.port());
  pumpUntil([&] { return net.server.openConnections() == 201; });
  const double open = heapInUse();
  state.counters["resident per peer B"] = (resident() - rssBefore) / 200;
  int round = 0;
  for (auto _ : state) state.SetIterationTime(judge.markMs(net.server, net.perf, ++round) / 1e3);
  peers.process.kill();
  pumpUntil([&] { return net.server.openConnections() == 1; });
  state.counters["heap per peer B"] = (open - before) / 200;
  state.counters["heap kept after close B"] = heapInUse() - before;
}

// Read calls of this process so far (/proc/self/io): what its sockets
// cost it, whatever the machine's clock accounting does.
double readCalls() {
  double n = 0;
  if (FILE* f = fopen("/proc/self/io", "r")) {
    char key[32];
    double v = 0;
    while (fscanf(f, "%31s %lf", key, &v) == 2)
      if (!strcmp(key, "syscr:")) n = v;
    fclose(f);
  }
  return n;
}

// The share of one core the program spends over `ms`, waiting in its
// event loop as it does between the secretary's actions, and its read
// calls a second.
void measureIdle(benchmark::State& state, int ms) {
  timespec a{}, b{};
  const double reads = readCalls();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
  const double ns = double(b.tv_sec - a.tv_sec) * 1e9 + double(b.tv_nsec - a.tv_nsec);
  state.counters["busy %"] = 100.0 * ns / (double(ms) * 1e6);
  state.counters["reads/s"] = (readCalls() - reads) * 1000 / ms;
}

// The same server and judge with no one else: what the figure above is
// measured against.
void BM_ServerAlone(benchmark::State& state) {
  Net net(0);
  Judge judge(net.server);
  for (auto _ : state) {
    measureIdle(state, 3000);
    state.SetIterationTime(3);
  }
}

// The judge's mark once an iteration, the peers running between; its worst.
void markRounds(benchmark::State& state, Judge& judge, Net& net) {
  int round = 0;
  double worst = 0;
  for (auto _ : state) {
    const double ms = judge.markMs(net.server, net.perf, ++round);
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1e3);
    pumpUntil([] { return false; }, 20);
  }
  state.counters["worst ms"] = worst;
}

// 16 peers each dripping a byte a millisecond (half of them inside one
// endless message, half inside an endless mark): a judge's mark beside them.
void BM_MarkBeside16DrippingPeers(benchmark::State& state) {
  Net net(0);
  Judge judge(net.server);
  Peers peers("drip", 16, net.server.port());
  pumpUntil([&] { return net.server.openConnections() == 17; });
  pumpUntil([] { return false; }, 300);  // dripping in full
  measureIdle(state, 3000);
  markRounds(state, judge, net);
}

// 256 peers from 8 addresses (the limits), each saying "NoReplay" and coming
// back as soon as it is closed, beside 24 judges and one more that have
// scored: the server's share of a core, the places turned over a second,
// a judge's mark, and how soon a newcomer gets its "OK".
void BM_MarkBesideAChurningCrowd(benchmark::State& state) {
  Net net(0);
  for (int r = 0; r < network::kRows; ++r)
    net.judges[size_t(r)]->write(network::encode(QStringLiteral("mark%1|9|Judge|").arg(r) +
                                                 net.perf + QStringLiteral("|J%1").arg(r)));
  pumpUntil([&] { return net.filled() == network::kRows; });
  Judge judge(net.server);
  judge.markMs(net.server, net.perf, 0);
  Peers peers("churn", 256, net.server.port());
  pumpUntil([&] { return net.server.evicted > 1000; });  // churning in full
  const int before = net.server.evicted;
  measureIdle(state, 3000);
  state.counters["places turned over/s"] = (net.server.evicted - before) / 3.0;
  markRounds(state, judge, net);
  // Newcomers from a ninth address: from the connect to the "OK".
  double okWorst = 0, okSum = 0;
  const int newcomers = 10;
  for (int i = 0; i < newcomers; ++i) {
    QTcpSocket s;
    s.bind(QHostAddress(QStringLiteral("127.0.20.1")));
    QElapsedTimer t;
    t.start();
    s.connectToHost(QStringLiteral("127.0.0.1"), net.server.port());
    QByteArray got;
    pumpUntil([&] {
      got += s.readAll();
      return got.startsWith("OK");
    });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    okWorst = std::max(okWorst, ms);
    okSum += ms;
  }
  state.counters["newcomer OK ms"] = okSum / newcomers;
  state.counters["newcomer OK worst ms"] = okWorst;
  if (net.server.refused != 0 || net.filled() == 0) state.SkipWithError("a judge lost its place");
}

// 4,000 peers from 50 addresses, in waves of 100, each sending one message
// (every 20th the chief's announcement) while each box stays open 2 ms:
// boxes open at once, shown and dropped, connections refused.
void BM_4000PeersOneMessageEach(benchmark::State& state) {
  for (auto _ : state) {
    network::frmWinsock w;
    w.server().listen(0);
    g_dialogs->clear();
    g_dialogs->holdOpen(2);
    const double before = heapInUse();
    QElapsedTimer t;
    t.start();
    {
      Peers peers("flood", 4000, w.server().port());
      pumpUntil([&] { return peers.finished(); }, 120000);
    }
    pumpUntil([&] { return w.notices().waiting() == 0 && !w.notices().showing(); }, 120000);
    pumpUntil([&] { return w.server().openConnections() == 0; });
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    g_dialogs->holdOpen(0);
    state.counters["accepted"] = w.server().SocketCount;
    state.counters["refused"] = w.server().refused;
    state.counters["boxes open at most"] = g_dialogs->mostOpen();
    state.counters["boxes shown"] = g_dialogs->messages().size();
    state.counters["messages dropped"] = w.notices().dropped();
    state.counters["heap kept B"] = heapInUse() - before;
  }
}

// The performance of the heavy crowd's marks, for a row no rhythmic table
// uses: each is answered "errField".
const char* const kHeavyPerf = "Анна Петрова, Мяч";

QByteArray heavyMarks() {
  const QByteArray one = network::encode(QStringLiteral("mark15|9|Иванова|") +
                                         QString::fromUtf8(kHeavyPerf) + QStringLiteral("|E1"));
  QByteArray out;
  while (out.size() + one.size() <= 20000) out += one;
  return out;
}

// The server of judgeRound(): a rhythmic table whose row 6 takes a judge's
// mark of that performance, on a free port.
void listenForRounds(network::JudgeServer& server) {
  server.listen(0);
  core::Discipline d;
  server.table.format({d, 0, QStringLiteral("DA1DA2"), 1});
  server.txtSendData = QString::fromUtf8(kHeavyPerf);
}

// A judge coming in from `from`: from its connect to its "OK", and from
// its mark's send to the mark in the table, in ms.
std::pair<double, double> judgeRound(network::JudgeServer& server, const QString& from, int round) {
  server.table.row(6).mark.clear();
  QTcpSocket s;
  s.bind(QHostAddress(from));
  QElapsedTimer t;
  t.start();
  s.connectToHost(QStringLiteral("127.0.0.1"), server.port());
  QByteArray got;
  pumpUntil([&] {
    got += s.readAll();
    return got.startsWith("OK");
  });
  const double ok = double(t.nsecsElapsed()) / 1e6;
  t.restart();
  s.write(network::encode(QStringLiteral("mark6|9.%1|Judge|").arg(round % 10) +
                          QString::fromUtf8(kHeavyPerf) + QStringLiteral("|E1")));
  s.flush();
  pumpUntil([&] { return !server.table.row(6).mark.isEmpty(); });
  const double mark = double(t.nsecsElapsed()) / 1e6;
  s.abort();
  return {ok, mark};
}

// 700 peers from 25 addresses, each sending 20 KB of refused marks over and
// over and coming back half a second after it is closed, so that every
// newcomer makes room by reading a connection full of them: the longest the
// event loop went without turning, and how soon a judge coming back gets
// its "OK" and its mark stands.
void BM_JudgeBesideAHeavyCrowd(benchmark::State& state) {
  network::JudgeServer server;
  listenForRounds(server);
  Peers peers("heavy", 700, server.port());
  pumpUntil([&] { return server.evicted > 2000; }, 30000);  // pressing in full
  QElapsedTimer turn;
  qint64 longest = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] { longest = std::max(longest, turn.restart()); });
  turn.start();
  watch.start(5);
  double okSum = 0, okWorst = 0, markSum = 0;
  int round = 0;
  for (auto _ : state) {
    const auto [ok, mark] = judgeRound(server, QStringLiteral("127.0.20.1"), ++round);
    markSum += mark;
    okSum += ok;
    okWorst = std::max(okWorst, ok);
    state.SetIterationTime(ok / 1e3);
    pumpUntil([] { return false; }, 200);
  }
  const double n = double(state.iterations());
  state.counters["longest turn ms"] = double(std::max(longest, turn.elapsed()));
  state.counters["judge OK ms"] = okSum / n;
  state.counters["judge OK worst ms"] = okWorst;
  state.counters["then its mark ms"] = markSum / n;
  state.counters["places turned over"] = server.evicted;
}

// Files this process holds open now.
int openFiles() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n - 3;  // ".", ".." and the folder itself
}

// 700 heavy peers keeping the server pacing its newcomers, and 30 more from
// 10 addresses writing a message over the cap in chunks of 256 KiB as fast
// as the system takes them, for 20 s: what the program's memory does.
void BM_FastWritersBesideAHeavyCrowd(benchmark::State& state) {
  for (auto _ : state) {
    network::JudgeServer server;
    server.listen(0);
    core::Discipline d;
    server.table.format({d, 0, QStringLiteral("DA1DA2"), 1});
    server.txtSendData = QString::fromUtf8(kHeavyPerf);
    Peers heavy("heavy", 700, server.port());
    pumpUntil([&] { return server.evicted > 2000; }, 30000);
    const double rss = resident(), heap = heapInUse();
    double rssMost = 0, heapMost = 0;
    Peers fast("fast", 30, server.port());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
      pumpUntil([] { return false; }, 100);
      rssMost = std::max(rssMost, resident() - rss);
      heapMost = std::max(heapMost, heapInUse() - heap);
    }
    state.SetIterationTime(20);
    state.counters["resident grown MB"] = rssMost / 1048576;
    state.counters["heap grown MB"] = heapMost / 1048576;
    state.counters["closed over the cap"] = server.oversized;
  }
}

// A chief judge reading all it gets, and 32 peers without rights sending it
// 60,000 bytes of "MailToMain" every 50 ms, for 10 s: whether it stays,
// what reaches it, what is left out, and how soon its approval comes back.
void BM_ChiefUnderRelays(benchmark::State& state) {
  for (auto _ : state) {
    network::JudgeServer server;
    network::JudgeServer::Hooks h;
    h.askChief = [](int, const QString&, std::function<void(bool)> answer) { answer(true); };
    server.setHooks(h);
    server.listen(0);
    QTcpSocket chief;
    chief.bind(QHostAddress(QStringLiteral("127.0.20.9")));
    chief.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    pumpUntil([&] { return chief.state() == QAbstractSocket::ConnectedState; });
    chief.write("MainConnected");
    pumpUntil([&] { return server.ChiefConnected; });
    qint64 got = 0;
    QObject::connect(&chief, &QTcpSocket::readyRead, [&] { got += chief.readAll().size(); });
    Peers relayers("relay", 32, server.port());
    QElapsedTimer t;
    t.start();
    pumpUntil([&] { return chief.state() != QAbstractSocket::ConnectedState; }, 10000);
    const double s = double(t.elapsed()) / 1000;
    state.SetIterationTime(s);
    state.counters["chief kept s"] = s;
    state.counters["received MB/s"] = double(got) / 1048576 / s;
    state.counters["relays left out/s"] = server.relaysLeftOut / s;
    QElapsedTimer a;
    a.start();
    QByteArray answer;
    QObject::disconnect(&chief, &QTcpSocket::readyRead, nullptr, nullptr);
    chief.write("Accepted");
    pumpUntil(
        [&] {
          answer += chief.readAll();
          if (answer.size() > 64) answer = answer.right(64);
          return answer.contains("Accepted");
        },
        10000);
    state.counters["approval back ms"] = double(a.elapsed());
  }
}

// A judge at a computer of its own each iteration (one of 200, in turn),
// from its connect to its "OK" (the iteration's time), then to its mark in
// the table: the mean and the worst of each.
void judgeRounds(benchmark::State& state, network::JudgeServer& server) {
  double okSum = 0, okWorst = 0, markSum = 0, markWorst = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    const auto [ok, mark] =
        judgeRound(server, QStringLiteral("127.0.20.%1").arg(1 + round % 200), round);
    okSum += ok;
    okWorst = std::max(okWorst, ok);
    markSum += mark;
    markWorst = std::max(markWorst, mark);
    state.SetIterationTime(ok / 1e3);
    pumpUntil([] { return false; }, 300);
  }
  const double n = double(state.iterations());
  state.counters["judge OK ms"] = okSum / n;
  state.counters["judge OK worst ms"] = okWorst;
  state.counters["its mark ms"] = markSum / n;
  state.counters["its mark worst ms"] = markWorst;
}

// A flood of 440 newcomers a second from 200 addresses, each connected once
// and gone for good when closed, over places it holds all of: a judge at a
// computer of its own coming back, from its connect to its "OK", then to its
// mark in the table, and the places the flood turns over a second.
void BM_JudgeThroughAFlood(benchmark::State& state) {
  network::JudgeServer server;
  listenForRounds(server);
  Peers peers("flood440", 440, server.port());
  pumpUntil([&] { return server.evicted > 500; }, 30000);  // pressing in full
  const int pressing = server.evicted;
  QElapsedTimer all;
  all.start();
  judgeRounds(state, server);
  state.counters["places turned over a second"] =
      double(server.evicted - pressing) * 1000.0 / double(std::max<qint64>(1, all.elapsed()));
}

// 3,000 peers from 100 addresses, each dripping a refused mark a byte every
// 600 ms and back half a second after it is closed or refused: a judge at a
// computer of its own, from its connect to its "OK", then to its mark in the
// table; the files the program holds; and the boxes the crowd gives.
void BM_JudgeBeside3000Drippers(benchmark::State& state) {
  network::JudgeServer server;
  int boxes = 0;
  network::JudgeServer::Hooks h;
  h.box = [&](const QString&, platform::Icon) { ++boxes; };
  server.setHooks(h);
  listenForRounds(server);
  Peers peers("drip3000", 3000, server.port());
  pumpUntil([&] { return server.waitingConnections() > 500; }, 30000);
  pumpUntil([] { return false; }, 3000);  // pressing in full
  int files = 0;
  QTimer count;
  QObject::connect(&count, &QTimer::timeout, [&] { files = std::max(files, openFiles()); });
  count.start(100);
  judgeRounds(state, server);
  state.counters["open files at most"] = files;
  state.counters["boxes"] = boxes;
  state.counters["refused"] = server.refused;
}

// A judge trying as the workplaces do, a new connection every 500 ms until
// its "OK", for `ms` at most: its socket (none when it never got in) and the
// time from its first try to the "OK".
struct Trying {
  std::unique_ptr<QTcpSocket> socket;
  double okMs = 0;
};

Trying judgeTries(quint16 port, const QString& from, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    auto s = std::make_unique<QTcpSocket>();
    s->bind(QHostAddress(from));
    s->connectToHost(QStringLiteral("127.0.0.1"), port);
    QByteArray got;
    if (pumpUntil(
            [&] {
              got += s->readAll();
              return got.startsWith("OK");
            },
            500))
      return {std::move(s), double(t.nsecsElapsed()) / 1e6};
  }
  return {nullptr, double(t.elapsed())};
}

// The performance the judges mark below: every crowd's mark names another,
// so that none is stored, whatever its row.
const char* const kJudgesPerf = "Вера Иванова, Обруч";

void sendMark(QTcpSocket& s, int row) {
  s.write(network::encode(QStringLiteral("mark%1|9.5|Judge|").arg(row) +
                          QString::fromUtf8(kJudgesPerf) + QStringLiteral("|E1")));
  s.flush();
}

// A server whose every row takes marks, counting how often each is stored.
struct MarkingServer {
  network::JudgeServer server;
  std::map<int, int> stored;
  MarkingServer() {
    server.listen(0);
    core::Discipline d;
    d.sport = core::Sport::EST;
    server.table.format({d, 0, QString(), 1});
    server.txtSendData = QString::fromUtf8(kJudgesPerf);
    QObject::connect(&server, &network::JudgeServer::rowChanged, [this](int r) { ++stored[r]; });
  }
  // Rows 0 .. n-1 stored exactly once each.
  int once(int n) {
    int k = 0;
    for (int r = 0; r < n; ++r) k += stored[r] == 1 ? 1 : 0;
    return k;
  }
  // A crowd of `count` peers (see peersMain()), until every place is theirs
  // and more wait, then `ms` more.
  void crowd(const char* mode, int count, int ms) {
    peers = std::make_unique<Peers>(mode, count, server.port());
    pumpUntil([&] { return server.waitingConnections() > 100; }, 30000);
    pumpUntil([] { return false; }, ms);
  }
  std::unique_ptr<Peers> peers;
};

// The judges' "OK" and marks of a case, as counters.
struct Rounds {
  double okSum = 0, okWorst = 0, markSum = 0, markWorst = 0;
  int in = 0, tries = 0, marks = 0;
  void ok(const Trying& t) {
    ++tries;
    okWorst = std::max(okWorst, t.okMs);
    if (!t.socket) return;
    ++in;
    okSum += t.okMs;
  }
  void mark(double ms) {
    ++marks;
    markSum += ms;
    markWorst = std::max(markWorst, ms);
  }
  void say(benchmark::State& state) const {
    state.counters["judges in"] = in;
    state.counters["judge OK ms"] = in > 0 ? okSum / in : 0;
    state.counters["judge OK worst ms"] = okWorst;
    state.counters["its mark ms"] = marks > 0 ? markSum / marks : 0;
    state.counters["its mark worst ms"] = markWorst;
  }
};

// Nine judges' workplaces behind one address (a router), each a second
// after the last, marking at once and staying, beside 1,400 idle peers from
// 100 addresses that come back 0.2 s after each close.
void BM_NineJudgesBehindOneAddress(benchmark::State& state) {
  for (auto _ : state) {
    MarkingServer m;
    m.crowd("idle1400", 1400, 2000);
    Rounds r;
    std::vector<std::unique_ptr<QTcpSocket>> judges;
    for (int j = 0; j < 9; ++j) {
      QElapsedTimer second;
      second.start();
      Trying t = judgeTries(m.server.port(), QStringLiteral("127.0.20.1"));
      r.ok(t);
      if (t.socket) {
        QElapsedTimer mark;
        mark.start();
        sendMark(*t.socket, j);
        pumpUntil([&] { return m.stored[j] > 0; }, 10000);
        r.mark(double(mark.nsecsElapsed()) / 1e6);
        judges.push_back(std::move(t.socket));
      }
      pumpUntil([&] { return second.elapsed() >= 1000; });
    }
    pumpUntil([] { return false; }, 500);
    state.SetIterationTime(r.okWorst / 1e3);
    r.say(state);
    state.counters["marks stored once"] = m.once(9);
    state.counters["places turned over"] = m.server.evicted;
  }
}

// 24 judges at computers of their own that get "OK" while 4,000 drippers
// from 100 addresses press, and mark 0.5, 1, 2 or 5 s later, as workplaces
// waiting for the next performance do.
void BM_24JudgesMarkingLateBesideACrowd(benchmark::State& state) {
  for (auto _ : state) {
    MarkingServer m;
    m.crowd("drip4000", 4000, 2000);
    Rounds r;
    std::vector<std::unique_ptr<QTcpSocket>> judges(24);
    for (int j = 0; j < 24; ++j) {
      Trying t = judgeTries(m.server.port(), QStringLiteral("127.0.21.%1").arg(j + 1));
      r.ok(t);
      judges[size_t(j)] = std::move(t.socket);
    }
    const int waits[] = {500, 1000, 2000, 5000};
    QElapsedTimer t;
    t.start();
    for (const int wait : waits) {
      pumpUntil([&] { return t.elapsed() >= wait; });
      for (int j = 0; j < 24; ++j)
        if (waits[j % 4] == wait && judges[size_t(j)]) sendMark(*judges[size_t(j)], j);
    }
    pumpUntil([&] { return m.once(24) == 24; }, 5000);
    state.SetIterationTime(double(t.elapsed()) / 1e3);
    r.say(state);
    state.counters["marks stored once"] = m.once(24);
    state.counters["places turned over"] = m.server.evicted;
  }
}

// 3,000 drippers each from an address of its own: a judge from another,
// trying every 500 ms.
void BM_JudgeBeside3000DrippersOfAnAddressEach(benchmark::State& state) {
  MarkingServer m;
  m.crowd("drip3000one", 3000, 8000);  // every crowd address refused or closed by then
  Rounds r;
  int round = 0;
  for (auto _ : state) {
    const int row = round++ % network::kRows;
    m.stored[row] = 0;
    Trying t = judgeTries(m.server.port(), QStringLiteral("127.0.20.%1").arg(1 + round));
    r.ok(t);
    state.SetIterationTime(t.okMs / 1e3);
    if (!t.socket) continue;
    QElapsedTimer mark;
    mark.start();
    sendMark(*t.socket, row);
    pumpUntil([&] { return m.stored[row] > 0; }, 10000);
    r.mark(double(mark.nsecsElapsed()) / 1e6);
    pumpUntil([] { return false; }, 300);
    if (m.stored[row] == 1) state.counters["marks stored once"] += 1;
  }
  r.say(state);
  state.counters["refused"] = m.server.refused;
}

// The server alone under a hard limit of 200 open files (this program
// started with --server-files 200), 600 idle peers from 100 addresses back
// 0.2 s after each close, and 20 judges from computers of their own, one
// after the other.
void BM_JudgesUnderALowFileLimit(benchmark::State& state) {
  for (auto _ : state) {
    QProcess server;
    server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--server-files"), QStringLiteral("200")});
    QString out;
    QObject::connect(&server, &QProcess::readyReadStandardOutput,
                     [&] { out += QString::fromUtf8(server.readAllStandardOutput()); });
    pumpUntil([&] { return out.contains(QLatin1Char('\n')); }, 10000);
    const quint16 port = quint16(out.section(QLatin1Char(' '), 1, 1).toInt());
    Peers peers("idle600", 600, port);
    pumpUntil([] { return false; }, 3000);
    Rounds r;
    int once = 0;
    for (int j = 0; j < 20; ++j) {
      Trying t = judgeTries(port, QStringLiteral("127.0.20.%1").arg(j + 1));
      r.ok(t);
      if (!t.socket) continue;
      const QString stored = QStringLiteral("mark %1 ").arg(j);
      QElapsedTimer mark;
      mark.start();
      sendMark(*t.socket, j);
      pumpUntil([&] { return out.contains(stored); }, 10000);
      r.mark(double(mark.nsecsElapsed()) / 1e6);
      pumpUntil([] { return false; }, 200);
      once += out.count(stored) == 1 ? 1 : 0;
    }
    state.SetIterationTime(r.okWorst / 1e3);
    r.say(state);
    state.counters["marks stored once"] = once;
    server.kill();
    server.waitForFinished();
  }
}

// 3,000 drippers from 100 addresses, half of them sending a whole message
// as they connect, for 30 s, beside three judges that marked before and
// send a message every 5 s: the boxes the secretary is given.
void BM_BoxesOfACrowdOfMessages(benchmark::State& state) {
  for (auto _ : state) {
    MarkingServer m;
    int crowdBoxes = 0, judgesShown = 0;
    network::JudgeServer::Hooks h;
    h.box = [&](const QString& text, platform::Icon) {
      if (text.startsWith(QStringLiteral("Judge says")))
        ++judgesShown;
      else
        ++crowdBoxes;
    };
    h.limitsReached = [&](const QString&, bool fresh) { crowdBoxes += fresh ? 1 : 0; };
    h.notice = [&](const QString&, const QString&, bool fresh) { crowdBoxes += fresh ? 1 : 0; };
    m.server.setHooks(h);
    std::vector<std::unique_ptr<QTcpSocket>> judges;
    for (int j = 0; j < 3; ++j) {
      Trying t = judgeTries(m.server.port(), QStringLiteral("127.0.22.%1").arg(j + 1));
      sendMark(*t.socket, j);
      judges.push_back(std::move(t.socket));
    }
    pumpUntil([&] { return m.once(3) == 3; });
    m.peers = std::make_unique<Peers>("dripmsg3000", 3000, m.server.port());
    int sent = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
      pumpUntil([] { return false; }, 5000);
      for (auto& j : judges) {
        j->write(network::encode(QStringLiteral("msgJudge says %1").arg(++sent)));
        j->flush();
      }
    }
    pumpUntil([&] { return judgesShown == sent; }, 5000);
    state.SetIterationTime(30);
    state.counters["crowd boxes"] = crowdBoxes;
    state.counters["judges' messages shown"] = judgesShown;
    state.counters["judges' messages sent"] = sent;
    state.counters["refused"] = m.server.refused;
  }
}

// The server alone under a hard limit of `files` open files, for the
// benchmark above: its port, then each mark as it lands ("mark ROW MARK").
int serverMain(int files) {
  const rlimit low{rlim_t(files), rlim_t(files)};
  if (setrlimit(RLIMIT_NOFILE, &low) != 0) return 1;
  network::JudgeServer server;
  if (!server.listen(0)) return 1;
  core::Discipline d;
  d.sport = core::Sport::EST;
  server.table.format({d, 0, QString(), 1});
  server.txtSendData = QString::fromUtf8(kJudgesPerf);
  QObject::connect(&server, &network::JudgeServer::rowChanged, [&](int row) {
    std::printf("mark %d %s\n", row, qPrintable(server.table.row(row).mark));
    std::fflush(stdout);
  });
  std::printf("port %d\n", server.port());
  std::fflush(stdout);
  return QCoreApplication::exec();
}

// The crowd of peers (this program started with --peers MODE COUNT PORT).
int peersMain(const char* mode, int count, quint16 port) {
  // Thousands of peers need as many files.
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  auto open = [&](int i, int addresses) {
    auto s = std::make_unique<QTcpSocket>();
    s->bind(QHostAddress(QStringLiteral("127.0.10.%1").arg(1 + i % addresses)));
    s->connectToHost(QStringLiteral("127.0.0.1"), port);
    sockets.push_back(std::move(s));
  };
  auto connected = [&] {
    for (auto& s : sockets)
      if (s->state() == QAbstractSocket::ConnectingState ||
          s->state() == QAbstractSocket::HostLookupState)
        return false;
    return true;
  };
  if (!strcmp(mode, "idle")) {
    for (int i = 0; i < count; ++i) open(i, 8);
    return QCoreApplication::exec();
  }
  if (!strcmp(mode, "drip")) {
    for (int i = 0; i < count; ++i) open(i, 8);
    QTimer drip;
    int n = 0;
    QObject::connect(&drip, &QTimer::timeout, [&] {
      for (size_t i = 0; i < sockets.size(); ++i) {
        const char* start = i % 2 ? "mark1|" : "msg";
        const size_t k = size_t(n);
        const char b = k < strlen(start) ? start[k] : char('0' + k % 10);
        sockets[i]->write(&b, 1);
        sockets[i]->flush();
      }
      ++n;
    });
    drip.start(1);
    return QCoreApplication::exec();
  }
  // Peers set up once each by `setup` (which says what they do once
  // connected), coming back `againMs` after they are closed or refused.
  const auto persistent = [&](int addresses, int net, int againMs,
                              const std::function<void(QTcpSocket*)>& setup) {
    for (int i = 0; i < count; ++i) {
      auto s = std::make_unique<QTcpSocket>();
      const int k = i % addresses;
      const QHostAddress from(QStringLiteral("127.0.%1.%2").arg(net + k / 250).arg(1 + k % 250));
      QTcpSocket* raw = s.get();
      auto* again = new QTimer(raw);
      again->setSingleShot(true);
      again->setInterval(againMs);
      QObject::connect(again, &QTimer::timeout, [raw, from, port] {
        raw->abort();
        raw->bind(from);
        raw->connectToHost(QStringLiteral("127.0.0.1"), port);
      });
      setup(raw);
      QObject::connect(raw, &QTcpSocket::readyRead, [raw] { raw->readAll(); });
      auto gone = [again] {
        if (!again->isActive()) again->start();
      };
      QObject::connect(raw, &QTcpSocket::disconnected, gone);
      QObject::connect(raw, &QTcpSocket::errorOccurred, gone);
      raw->bind(from);
      raw->connectToHost(QStringLiteral("127.0.0.1"), port);
      sockets.push_back(std::move(s));
    }
    return QCoreApplication::exec();
  };
  // `bytes` as soon as connected, and again each time the system took them.
  const auto flood = [](const QByteArray& bytes) {
    return [bytes](QTcpSocket* s) {
      QObject::connect(s, &QTcpSocket::connected, [s, bytes] { s->write(bytes); });
      QObject::connect(s, &QTcpSocket::bytesWritten, [s, bytes] {
        if (s->bytesToWrite() == 0) s->write(bytes);
      });
    };
  };
  // `each` every `ms` while connected.
  const auto every = [](int ms, std::function<void(QTcpSocket*)> each) {
    return [ms, each](QTcpSocket* s) {
      auto* timer = new QTimer(s);
      timer->setInterval(ms);
      QObject::connect(timer, &QTimer::timeout, s, [s, each] { each(s); });
      QObject::connect(s, &QTcpSocket::connected, timer, qOverload<>(&QTimer::start));
      QObject::connect(s, &QTcpSocket::disconnected, timer, &QTimer::stop);
    };
  };
  if (!strcmp(mode, "heavy")) return persistent(25, 10, 500, flood(heavyMarks()));
  if (!strcmp(mode, "fast"))
    return persistent(10, 11, 100, flood("msg" + QByteArray(256 * 1024 - 3, 'a')));
  if (!strcmp(mode, "relay")) {
    const QByteArray mail = "MailToMain" + QByteArray(60000 - 10, 'a');
    return persistent(32, 12, 500, every(50, [mail](QTcpSocket* s) {
                        if (s->bytesToWrite() == 0) s->write(mail);
                      }));
  }
  const QByteArray vacant = network::encode(QStringLiteral("mark15|9|Иванова|") +
                                            QString::fromUtf8(kHeavyPerf) + QStringLiteral("|E1"));
  auto sent = std::make_shared<std::map<QTcpSocket*, int>>();
  // A refused mark a byte every 600 ms.
  const auto drip = every(600, [vacant, sent](QTcpSocket* s) {
    s->write(vacant.mid((*sent)[s]++ % vacant.size(), 1));
  });
  if (!strcmp(mode, "drip3000") || !strcmp(mode, "drip4000")) return persistent(100, 13, 500, drip);
  // Each from an address of its own.
  if (!strcmp(mode, "drip3000one")) return persistent(count, 100, 500, drip);
  // Half of them send a whole message as they connect.
  if (!strcmp(mode, "dripmsg3000")) {
    const QByteArray msg = network::encode(QStringLiteral("msgСообщение"));
    auto n = std::make_shared<int>(0);
    return persistent(100, 13, 500, [drip, msg, n](QTcpSocket* s) {
      drip(s);
      if ((*n)++ % 2) QObject::connect(s, &QTcpSocket::connected, [s, msg] { s->write(msg); });
    });
  }
  if (!strcmp(mode, "idle1400") || !strcmp(mode, "idle600"))
    return persistent(100, 14, 200, [](QTcpSocket*) {});
  // `count` newcomers a second, each connected once and gone for good when
  // closed.
  if (!strcmp(mode, "flood440")) {
    Flood flood(port, count, 15);
    return QCoreApplication::exec();
  }
  if (!strcmp(mode, "churn")) {
    QObject context;
    for (int i = 0; i < count; ++i) {
      open(i, 8);
      QTcpSocket* s = sockets.back().get();
      const QHostAddress from = s->localAddress();
      auto pending = std::make_shared<bool>(false);
      QObject::connect(s, &QTcpSocket::connected, [s] { s->write("NoReplay"); });
      auto again = [s, from, pending, port, &context] {
        if (*pending) return;
        *pending = true;
        QTimer::singleShot(0, &context, [s, pending, port, from] {
          *pending = false;
          s->abort();
          s->bind(from);
          s->connectToHost(QStringLiteral("127.0.0.1"), port);
        });
      };
      QObject::connect(s, &QTcpSocket::disconnected, again);
      QObject::connect(s, &QTcpSocket::errorOccurred, again);
    }
    return QCoreApplication::exec();
  }
  // flood: waves of 100, each peer sends one message and goes
  for (int wave = 0; wave * 100 < count; ++wave) {
    sockets.clear();
    for (int i = wave * 100; i < std::min(count, wave * 100 + 100); ++i) open(i, 50);
    pumpUntil(connected, 10000);
    for (size_t k = 0; k < sockets.size(); ++k) {
      const int i = wave * 100 + int(k);
      sockets[k]->write(i % 20 == 0 ? QByteArray("MainConnected")
                                    : network::encode(QStringLiteral("msgСообщение %1").arg(i)));
      sockets[k]->flush();
    }
    pumpUntil([] { return false; }, 20);
  }
  sockets.clear();
  return 0;
}

}  // namespace

BENCHMARK(BM_TransferOf24Marks)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_JournalWindowOf100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_24Marks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_24MarksWith200JunkConnections)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(BM_MarkBeside200IdlePeers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(BM_ServerAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MarkBeside16DrippingPeers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(BM_MarkBesideAChurningCrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(BM_JudgeBesideAHeavyCrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_FastWritersBesideAHeavyCrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ChiefUnderRelays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JudgeThroughAFlood)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_JudgeBeside3000Drippers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_NineJudgesBehindOneAddress)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_24JudgesMarkingLateBesideACrowd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_JudgeBeside3000DrippersOfAnAddressEach)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_JudgesUnderALowFileLimit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BoxesOfACrowdOfMessages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_4000PeersOneMessageEach)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 5 && !strcmp(argv[1], "--peers")) {
    QCoreApplication app(argc, argv);
    return peersMain(argv[2], atoi(argv[3]), quint16(atoi(argv[4])));
  }
  if (argc == 3 && !strcmp(argv[1], "--server-files")) {
    QCoreApplication app(argc, argv);
    return serverMain(atoi(argv[2]));
  }
  QApplication app(argc, argv);
  platform::ScriptedDialogs dialogs;  // no box may wait for an answer
  g_dialogs = &dialogs;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
