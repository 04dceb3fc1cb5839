// Each scoreboard refreshed at 1920 x 1080: the fill from the main window's
// texts and one full paint of the board, with new texts every time (a new
// performer's marks), so every text is fitted to its box again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include "boards/board.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

namespace {

using boards::Kind;

// Builds the same board content each time except for what depends on round: the name, the marks,
// the totals and the ranking names. Two calls with the same round give equal texts.
boards::Source source(int round) {
  boards::Source s;
  s.row = {true,
           QStringLiteral("Петрова Анна %1").arg(round),
           QStringLiteral("Вельск"),
           QStringLiteral("Динамо"),
           QStringLiteral("7"),
           QStringLiteral("5G")};
  s.nodeText = QStringLiteral("09:00-10:00 Группа: Юниорки");
  const char* arrays[] = {"Text1",  "Text3",  "Text4",  "Text9",   "Text6",  "Label4", "Text10",
                          "Text29", "Text12", "Text14", "Text16",  "Text18", "Text15", "Text23",
                          "Text24", "Text25", "Text11", "Label13", "Text20", "Text21", "Text22"};
  // The whole part runs from 5 to 9 and the hundredths are padded to two digits: i = 3 in round 1
  // gives 5 + 4 and 22, so "9.22". The whole part moves with every round, so no cell keeps its
  // text from one round to the next.
  for (const char* a : arrays)
    for (int i = 0; i < 64; ++i)
      s.cells[boards::item(a, i)] = QStringLiteral("%1.%2")
                                        .arg(5 + (i + round) % 5)
                                        .arg((i * 7 + round) % 100, 2, 10, QLatin1Char('0'));
  // Totals go from 50.250 to 58.250 and start over every nine rounds: round 10 gives 51.250 again.
  for (const char* n : {"Label31", "Label32", "Label33", "Label26", "Label16", "Label18"})
    s.cells[QString::fromLatin1(n)] = QStringLiteral("%1.250").arg(50 + round % 9);
  for (int a = 0; a < 7; ++a) s.cells[boards::item("Picture7", a)] = QStringLiteral("Мяч");
  s.SMarkIndex = 1;
  s.artRow = 1;
  s.kataRound = 1;
  s.ofpN = 5;
  s.kataGroupName = QStringLiteral("Ката-группа 1");
  s.kataNames = {QStringLiteral("Хэйан сандан"), QStringLiteral("Пинан ёндан"),
                 QStringLiteral("Цуки но ката")};
  // Results fall from 30.0 to 25.5, so the rows are already in descending order.
  for (int i = 0; i < 10; ++i)
    s.ranking.push_back({QStringLiteral("Участник %1-%2").arg(i).arg(round),
                         QStringLiteral("Вельск"), QStringLiteral("Динамо"),
                         QStringLiteral("%1G").arg(i), 30.0 - i * 0.5});
  return s;
}

void BM_BoardRefresh(benchmark::State& state) {
  // The argument is cast straight to Kind, so the range registered below has to stay within its
  // values.
  const Kind k = Kind(state.range(0));
  QTemporaryDir dir;
  platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini")));
  const QRect second(1920, 0, 1920, 1080);
  boards::setScreens([second] { return QList<QRect>{QRect(0, 0, 1920, 1080), second}; });
  int round = 0;
  // The reader holds round by reference and so gives the texts of the current round whenever it is
  // called. It must be cleared before this function returns.
  boards::setSourceReader([&](Kind) { return source(round); });
  boards::Board* b = boards::openBoard(k);
  b->resize(1920, 1080);
  QImage frame(1920, 1080, QImage::Format_RGB32);
  b->render(&frame);  // fonts and the first measures
  state.SetLabel(boards::windowName(k).toStdString());
  for (auto _ : state) {
    // Counted up first, so the timed rounds are 1 to 30 and the first refresh already differs from
    // round 0.
    ++round;
    b->refresh(source(round));
    b->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
  // The boards go first, while the reader and its round still exist. The resets then leave no hook
  // pointing at this call's locals when the next kind is run.
  boards::unloadAll();
  boards::setSourceReader({});
  boards::setScreens({});
  platform::settings::setStoreFile(QString());
}

}  // namespace

BENCHMARK(BM_BoardRefresh)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
  // Qt picks its platform plugin while the application object is built, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ScriptedDialogs dialogs;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
