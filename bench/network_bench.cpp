// The judges' server on the loopback: 24 workplaces each send their mark at
// the same moment; the time until all 24 stand in the table. The second
// case adds 200 connections that keep sending junk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTcpSocket>

#include <QTemporaryDir>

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
    const auto ev = data::addTreeRow(db, data::Table::EVENTS, 'R', QString(),
                                     {{fld::EVENT_NAME, QStringLiteral("Кубок")}});
    eventKey = ev.key;
    const auto day = data::addTreeRow(db, data::Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
    for (int g = 0; g < 100; ++g) {
      const auto grp = data::addTreeRow(db, data::Table::FLOWS, 'F', day.fullKey,
                                        {{fld::FLOW_FULLNAME, QStringLiteral("Группа %1").arg(g)}});
      if (g == 0) groupKey = grp.key;
      const auto fl = data::addTreeRow(db, data::Table::SUBFLOWS, 'S', grp.fullKey,
                                       {{fld::SUBFLOW_NAME, QStringLiteral("1")}});
      for (int i = 0; i < 100; ++i) {
        const auto girl =
            data::addTreeRow(db, data::Table::GIRLS, 'G', fl.fullKey,
                             {{fld::GIRL_NAME, QStringLiteral("Иванова %1-%2").arg(g).arg(i)},
                              {fld::GIRL_START_N, i + 1},
                              {fld::GIRL_RESULT, double(i % 17)},
                              {fld::GIRL_PERFORM, true}});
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

}  // namespace

BENCHMARK(BM_TransferOf24Marks)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_JournalWindowOf100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_24Marks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_24MarksWith200JunkConnections)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedDialogs dialogs;  // no box may wait for an answer
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
