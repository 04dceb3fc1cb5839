#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "core/card.h"
#include "core/readbook.h"
#include "support/click.h"
#include "support/wait.h"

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

namespace {

// A card with a button that reads a file as the program's windows do, its
// read window shown after `showAfterMs`, and a second button that counts
// clicks. The check, which reads nothing, takes `checkMs` unless stopped.
struct ReadingCard {
  core::Card card;
  QPushButton* read = new QPushButton(QStringLiteral("Загрузить"), &card);
  QPushButton* other = new QPushButton(QStringLiteral("Обновить"), &card);
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("list.csv"));
  int checkMs = 3000, showAfterMs = 300;
  office::ReadResult result;
  bool bookOpen = false;
  int rejected = 0, otherClicks = 0;

  ReadingCard() {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write("a;b\r\n");
    auto* column = new QVBoxLayout(&card);
    column->addWidget(read);
    column->addWidget(other);
    QObject::connect(read, &QPushButton::clicked, [this] {
      const core::BookCheck slow = [this](const QString&, const office::ReadProgress& progress) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < checkMs && progress(0, 0)) QThread::msleep(10);
        return QString();
      };
      office::SheetReader book;
      result = core::readBook(book, path, office::ReadLimits(), &card, showAfterMs, slow);
      bookOpen = book.isOpen();
    });
    QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
    QObject::connect(&card, &QDialog::rejected, [this] { ++rejected; });
    card.show();
    card.activateWindow();
    (void)QTest::qWaitForWindowActive(&card);
  }
  // Clicks "Загрузить"; returns once the read has ended.
  void click() { support::clickAt(read); }
};

QProgressDialog* readWindow(const QWidget& parent) {
  return parent.findChild<QProgressDialog*>(QStringLiteral("ReadProgress"));
}

}  // namespace

// Escape pressed from the click on, where the user's key goes (to the
// focused window), stops the read: right after the click and before the
// read window shows, as it shows (the card, which it now blocks, still has
// the focus), and while it shows. It does nothing else: the card stays
// open, and no Escape reaches it afterwards. Once the read has ended,
// Escape closes the card as before.
TEST(ReadBook, EscapeInTheFocusedWindowStopsTheRead) {
  enum When { AfterMs, AsShows, WhileShows };
  const struct {
    const char* what;
    When when;
    int ms;
    bool toCard;  // the focused window is the card's
  } cases[] = {
      {"at once", AfterMs, 0, true},
      {"after 20 ms", AfterMs, 20, true},
      {"after 100 ms", AfterMs, 100, true},
      {"as the window shows", AsShows, 0, true},
      {"while it shows", WhileShows, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadingCard r;
    QPointer<QWindow> focused;
    QElapsedTimer pressed;
    const auto press = [&] {
      focused = QGuiApplication::focusWindow();
      ASSERT_NE(focused, nullptr);
      pressed.start();
      QTest::keyClick(focused, Qt::Key_Escape);
    };
    QTimer watch;
    std::unique_ptr<support::AsShown> asShown;
    if (c.when == AfterMs) QTimer::singleShot(c.ms, press);
    if (c.when == AsShows)
      asShown = std::make_unique<support::AsShown>(QStringLiteral("ReadProgress"), press);
    if (c.when == WhileShows) {
      QObject::connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog* bar = readWindow(r.card);
        if (pressed.isValid() || !bar || QGuiApplication::focusWindow() != bar->windowHandle())
          return;
        press();
      });
      watch.start(10);
    }
    r.click();
    ASSERT_TRUE(pressed.isValid());
    EXPECT_EQ(focused == r.card.windowHandle(), c.toCard);
    EXPECT_EQ(r.result.error, office::ReadError::Cancelled);
    EXPECT_FALSE(r.bookOpen);
    EXPECT_LT(pressed.elapsed(), 1000);
    QTest::qWait(50);
    EXPECT_TRUE(r.card.isVisible());
    EXPECT_EQ(r.rejected, 0);
    if (QProgressDialog* bar = readWindow(r.card)) {
      EXPECT_FALSE(bar->isVisible());
    }
    support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
    QTest::keyClick(r.card.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(r.rejected, 1);
  }
  waitForStoppedReads(10000);
  EXPECT_EQ(core::stoppedReadsRunning(), 0);
}

// What the user gives the windows open when a read began, while it runs,
// never reaches them, then or once the read has ended: a click, a key, the
// window manager's close. The read runs to its end; afterwards they take
// input again.
TEST(ReadBook, InputToTheOpenWindowsDuringTheReadIsDropped) {
  ReadingCard r;
  r.checkMs = 1500;
  r.showAfterMs = 10000;
  QTimer::singleShot(50, [&] {
    support::clickAt(r.other);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::sendEvent(r.card.windowHandle(), &close);
  });
  r.other->setFocus();
  r.click();
  EXPECT_EQ(r.result.message, QString());
  EXPECT_TRUE(r.bookOpen);
  QTest::qWait(50);
  EXPECT_EQ(r.otherClicks, 0);
  EXPECT_TRUE(r.card.isVisible());
  EXPECT_EQ(r.rejected, 0);
  support::clickAt(r.other);
  EXPECT_EQ(r.otherClicks, 1);
}

// An Escape held down, or pressed as the read ends, closes nothing, in
// whatever order the system gives its presses, repeats and release: repeats
// marked as such, as release and press pairs, or as plain releases and
// presses; a repeat after the release; a pause as long as a repeat delay;
// a press to the card the read window blocks as it shows. Once let go and
// settled, Escape closes the card again.
TEST(ReadBook, EscapeHeldDownClosesNothingWhateverOrderItsEventsComeIn) {
  enum Ev { Press, Release, Repeat, RepeatRelease, Pause };
  enum When { During, AsShows, AfterTheEnd };
  const struct {
    const char* what;
    When first;             // the first press: during the read, as its window shows, just after it
    std::vector<Ev> after;  // what follows once the read has ended, 30 ms apart
  } cases[] = {
      {"repeats, then the release", During, {Repeat, Repeat, Repeat, Release}},
      {"repeats as pairs", During, {RepeatRelease, Repeat, RepeatRelease, Repeat, Release}},
      {"repeats as plain releases and presses", During, {Release, Press, Release, Press, Release}},
      {"a repeat after the release", During, {Release, Repeat, Repeat}},
      {"a pause as long as a repeat delay", During, {Pause, Repeat, Release}},
      {"pressed as the read window shows", AsShows, {Repeat, Repeat, Release}},
      {"pressed as the read ends", AfterTheEnd, {Repeat, Release}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadingCard r;
    // To the focused window; with none (the read window gone, the offscreen
    // system gives the focus back to nothing), to the card, as a window
    // manager would.
    const auto send = [&r](Ev e) {
      QWindow* w = QGuiApplication::focusWindow();
      if (!w) w = r.card.windowHandle();
      if (e == Pause) {
        QTest::qWait(700);
        return;
      }
      QTest::simulateEvent(w, e == Press || e == Repeat, Qt::Key_Escape, Qt::NoModifier, QString(),
                           e == Repeat || e == RepeatRelease);
    };
    std::unique_ptr<support::AsShown> asShown;
    if (c.first == During) {
      QTimer::singleShot(20, [&] { send(Press); });
    } else if (c.first == AsShows) {
      asShown =
          std::make_unique<support::AsShown>(QStringLiteral("ReadProgress"), [&] { send(Press); });
    } else {
      r.checkMs = 200;
    }
    r.click();
    EXPECT_EQ(r.result.error,
              c.first == AfterTheEnd ? office::ReadError::None : office::ReadError::Cancelled);
    if (c.first == AfterTheEnd) send(Press);
    for (const Ev e : c.after) {
      QTest::qWait(30);
      send(e);
    }
    QTest::qWait(50);
    EXPECT_TRUE(r.card.isVisible());
    EXPECT_EQ(r.rejected, 0);
    support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
    QTest::keyClick(r.card.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(r.rejected, 1);
  }
  waitForStoppedReads(10000);
}
