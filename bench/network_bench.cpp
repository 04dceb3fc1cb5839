// The judges' server on the loopback: 24 workplaces each send their mark at
// the same moment; the time until all 24 stand in the table. The second
// case adds 200 connections that keep sending junk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>

#include "network/server.h"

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

}  // namespace

BENCHMARK(BM_24Marks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_24MarksWith200JunkConnections)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
