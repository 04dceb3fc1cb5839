#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "core/readbook.h"
#include "support/click.h"

namespace {

// Presses "Отмена" where it shows in the first read window that shows;
// `shownAfter` is -1 until then.
struct StopWhenShown {
  QElapsedTimer started, pressed;
  qint64 shownAfter = -1;
  QTimer watch;
  StopWhenShown() {
    QObject::connect(&watch, &QTimer::timeout, [this] {
      if (shownAfter >= 0) return;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* bar = qobject_cast<QProgressDialog*>(top);
        if (!bar || bar->objectName() != QLatin1String("ReadProgress") || !bar->isVisible())
          continue;
        shownAfter = started.elapsed();
        auto* button = bar->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        support::clickAt(button);
        pressed.start();
        return;
      }
    });
    watch.start(10);
    started.start();
  }
};

// Presses Escape at the first read window the moment it shows, before the
// window system has made it the active window; `activeAtPress` says
// whether it was all the same.
struct EscapeAsShown : QObject {
  bool pressed = false, activeAtPress = false;
  EscapeAsShown() { qApp->installEventFilter(this); }
  ~EscapeAsShown() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || pressed || o->objectName() != QLatin1String("ReadProgress"))
      return false;
    pressed = true;
    auto* bar = qobject_cast<QWidget*>(o);
    QTimer::singleShot(0, bar, [this, bar] {
      activeAtPress = bar->isActiveWindow();
      QTest::keyClick(bar->windowHandle(), Qt::Key_Escape);
    });
    return false;
  }
};

void waitForStoppedReads(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (core::stoppedReadsRunning() > 0 && clock.elapsed() < ms) QThread::msleep(10);
}

}  // namespace

// A step that cannot be stopped runs on after "Отмена"; a read begun while
// it still runs shows its window within a second all the same and stops.
// A check that asks the read's progress ends with the stop.
TEST(ReadBook, StoppedWhileAnEarlierStoppedReadRunsAndChecksEndWithTheStop) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("list.xlsx"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  waitForStoppedReads(10000);
  ASSERT_EQ(core::stoppedReadsRunning(), 0);

  const core::BookCheck deaf = [](const QString&, const office::ReadProgress&) {
    QThread::msleep(5000);
    return QString();
  };
  const core::BookCheck asking = [](const QString&, const office::ReadProgress& progress) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && progress(0, 0)) QThread::msleep(10);
    return QString();
  };
  const struct {
    const char* what;
    const core::BookCheck* check;
    int runningAfter;  // stopped reads still running once the window has gone on
  } rounds[] = {{"deaf", &deaf, 1}, {"deaf again", &deaf, 2}, {"asking", &asking, 2}};
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.what);
    office::SheetReader book;
    StopWhenShown stop;
    const office::ReadResult res =
        core::readBook(book, path, office::ReadLimits(), nullptr, 300, *round.check);
    ASSERT_GE(stop.shownAfter, 0);
    EXPECT_LT(stop.shownAfter, 1000);
    EXPECT_LT(stop.pressed.elapsed(), 1000);
    EXPECT_EQ(res.error, office::ReadError::Cancelled);
    EXPECT_FALSE(book.isOpen());
    if (round.check == &asking) {
      while (core::stoppedReadsRunning() > 2 && stop.pressed.elapsed() < 1000) QThread::msleep(10);
    }
    EXPECT_EQ(core::stoppedReadsRunning(), round.runningAfter);
  }
  waitForStoppedReads(10000);
  EXPECT_EQ(core::stoppedReadsRunning(), 0);
}

// An Escape that reaches the read window as it shows, before it is active
// (where the window's own Escape shortcut does not see it), rejects the
// window: the read ends stopped and the file, which reads well, is not
// opened.
TEST(ReadBook, EscapeAsTheWindowShowsStopsTheRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("list.csv"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("a;b\r\n");
  f.close();
  const core::BookCheck slow = [](const QString&, const office::ReadProgress& progress) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500 && progress(0, 0)) QThread::msleep(10);
    return QString();
  };
  office::SheetReader book;
  EscapeAsShown escape;
  const office::ReadResult res =
      core::readBook(book, path, office::ReadLimits(), nullptr, 100, slow);
  ASSERT_TRUE(escape.pressed);
  EXPECT_FALSE(escape.activeAtPress);
  EXPECT_EQ(res.error, office::ReadError::Cancelled);
  EXPECT_FALSE(book.isOpen());
  waitForStoppedReads(10000);
  EXPECT_EQ(core::stoppedReadsRunning(), 0);
}
