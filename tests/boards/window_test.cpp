#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "boards/board.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "support/shots.h"

using namespace boards;

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }

struct BoardEnv {
  QTemporaryDir dir;
  platform::ScriptedDialogs dialogs;
  Source src;
  BoardEnv(QList<QRect> screens = {QRect(0, 0, 1280, 720)}) {
    platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini")));
    setScreens([screens] { return screens; });
    src.row = {true, S("Иванова Анна"), S("Омск"), QString(), S("7"), S("5G")};
    setSourceReader([this](Kind) { return src; });
  }
  ~BoardEnv() {
    unloadAll();
    setSourceReader({});
    setScreens({});
    platform::settings::setStoreFile(QString());
  }
};
}  // namespace

TEST(Placement, SecondScreenOrThePrimary) {
  EXPECT_TRUE(placeOn({QRect(0, 0, 1920, 1080)}).single);
  const Placement p =
      placeOn({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720), QRect(3200, 0, 800, 600)});
  EXPECT_FALSE(p.single);
  EXPECT_EQ(p.rect, QRect(1920, 0, 1280, 720));  // the second reported, never the third
}

TEST(BoardWindow, OneScreenNoticeThenEscCloses) {
  BoardEnv env;
  showBoard(Kind::NEW);
  Board* b = board(Kind::NEW);
  ASSERT_TRUE(b);
  ASSERT_EQ(env.dialogs.messages().size(), 1);
  EXPECT_TRUE(env.dialogs.messages()[0].startsWith(S("Второй экран не обнаружен")));
  EXPECT_EQ(b->model.scene[S("Label1(0)")].text, S("Иванова Анна"));
  EXPECT_EQ(b->model.scene[S("Label1(1)")].text, S("Омск"));
  QTest::keyClick(b, Qt::Key_Return);
  QTest::keyClick(b, Qt::Key_Space);
  ASSERT_TRUE(board(Kind::NEW));
  QTest::keyClick(b, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(board(Kind::NEW));
}

TEST(BoardWindow, ClicksOnTheLogoAndMiddleButtonDoNothing) {
  BoardEnv env({QRect(0, 0, 800, 600), QRect(800, 0, 1280, 720)});
  platform::settings::write("mntLogoVisible", S("True"));
  showBoard(Kind::ART);
  Board* b = board(Kind::ART);
  ASSERT_TRUE(b);
  EXPECT_TRUE(env.dialogs.messages().isEmpty());  // two screens: no notice
  EXPECT_EQ(b->geometry().size(), QSize(1280, 720));
  b->resize(1280, 720);
  const QSizeF d = designSize(Kind::ART);
  const double k = fitTo(1280, 720, d.width(), d.height()).pixelsPerTwip();
  const QPoint logo = (b->model.scene.absBox(b->model.scene[S("Image2")]).center() * k).toPoint();
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, logo);
  QTest::mouseClick(b, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 700));
  ASSERT_TRUE(board(Kind::ART));
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 700));
  QCoreApplication::processEvents();
  EXPECT_FALSE(board(Kind::ART));
}

TEST(BoardWindow, RefreshKeepsOneBoardAtATime) {
  BoardEnv env;
  showBoard(Kind::EST);
  ASSERT_TRUE(board(Kind::EST));
  env.src.row.name = S("Команда");
  refreshBoard(Kind::KAT);
  EXPECT_FALSE(board(Kind::EST));
  ASSERT_TRUE(board(Kind::KAT));
  EXPECT_FALSE(board(Kind::KAT)->isVisible());  // loaded hidden by a refresh
  EXPECT_EQ(board(Kind::KAT)->model.scene[S("Label1(0)")].text, S("Команда"));
  env.src.row.name = S("Другая");
  refreshBoard(Kind::KAT);
  EXPECT_EQ(board(Kind::KAT)->model.scene[S("Label1(0)")].text, S("Другая"));
}

// The dialog: the place switch acts at once, Cancel stores nothing, Apply
// stores every key and restyles the board.
TEST(BoardWindow, AppearanceDialogLiveSwitchCancelAndApply) {
  BoardEnv env;
  showBoard(Kind::OFP);
  Board* b = board(Kind::OFP);
  {
    AppearanceDialog dlg(*b);
    EXPECT_EQ(dlg.objectName(), S("frmMonitorSetOFP"));
    dlg.Check3->click();
    EXPECT_FALSE(b->model.scene[S("Label1(4)")].visible);
    dlg.reject();
  }
  EXPECT_FALSE(platform::settings::contains("mntMestoOFP"));
  EXPECT_FALSE(b->model.scene[S("Label1(5)")].visible);
  {
    AppearanceDialog dlg(*b);
    EXPECT_FALSE(dlg.Check3->isChecked());
    env.dialogs.answerColor(QColor(255, 0, 0));
    dlg.pickColor(0);
    dlg.Option1[1]->click();
    dlg.apply();
  }
  EXPECT_EQ(platform::settings::read("mntForeColorOFP"), S("255"));
  EXPECT_EQ(platform::settings::read("mntFontBoldOFP"), S("True"));
  EXPECT_EQ(platform::settings::read("mntMestoOFP"), S("0"));
  EXPECT_EQ(platform::settings::read("mntBackColorOFP"), S("-2147483640"));
  EXPECT_EQ(b->model.scene[S("Label1(0)")].fore, 255);
  EXPECT_TRUE(b->model.scene[S("Label2(3)")].bold);
  // The next load reads them back.
  unloadAll();
  showBoard(Kind::OFP);
  EXPECT_FALSE(board(Kind::OFP)->model.scene[S("Label1(4)")].visible);
  EXPECT_TRUE(board(Kind::OFP)->model.scene[S("Label1(0)")].bold);
}

// The aerobics name strip scrolls and pauses on timers: the event loop never
// stalls while a long name runs through its pauses.
TEST(BoardWindow, AerobicsStripKeepsTheProgramResponsive) {
  BoardEnv env;
  env.src.row.name = QString(28, QChar(0x416));
  showBoard(Kind::AER);
  Board* b = board(Kind::AER);
  ASSERT_TRUE(b->model.stripMoves);
  EXPECT_TRUE(b->Timer1.isActive());
  const double start = b->model.scene[S("Picture7")].box.left();
  // The first paint measures every text once.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // How smooth the strip runs is measured by the boards bench, not here.
  QElapsedTimer clock;
  clock.start();
  bool paused = false;
  double leftmost = start;
  while (clock.elapsed() < 6000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!b->Timer1.isActive()) paused = true;
    leftmost = std::min(leftmost, b->model.scene[S("Picture7")].box.left());
  }
  EXPECT_LT(leftmost, start);
  EXPECT_TRUE(paused);
  // A short name stands still at 1350.
  env.src.row.name = S("Аня");
  refreshBoard(Kind::AER);
  EXPECT_FALSE(b->Timer1.isActive());
  EXPECT_EQ(b->model.scene[S("Picture7")].box.left(), 1350);
}

// Every board filled at both screen sizes: each shown box lies on the
// screen, and the appearance dialog opens over it (pictures with TARVEX_SHOTS).
TEST(BoardWindow, EveryBoardFitsTheScreenAtBothSizes) {
  for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(1024, 768)}) {
    BoardEnv env({QRect(QPoint(0, 0), size), QRect(QPoint(size.width(), 0), size)});
    env.src.row.club = S("Динамо");
    for (int i = 0; i < 40; ++i)
      for (const char* a : {"Text1", "Text3", "Text4", "Text9", "Text6", "Label4", "Text12",
                            "Text14", "Text16", "Text18", "Text15", "Text11", "Label13", "Text20",
                            "Text21", "Text22", "Text23", "Text24", "Text25"})
        env.src.cells[item(a, i)] = S("9.75");
    env.src.ofpN = 5;
    env.src.kataRound = 1;
    for (Kind k : kKinds) {
      showBoard(k);
      Board* b = board(k);
      ASSERT_TRUE(b);
      // The platform's own screen may be of another size: the board as it
      // covers a screen of this one.
      b->showNormal();
      b->resize(size);
      QCoreApplication::processEvents();
      ASSERT_EQ(b->size(), size);
      const QSizeF d = designSize(k);
      const Fit f = fitTo(size.width(), size.height(), d.width(), d.height());
      const double px = f.pixelsPerTwip();
      // A frame a few pixels past the edge is the design's way of hiding it.
      const QRectF screen(-3.5, -3.5, size.width() + 7, size.height() + 7);
      for (const Item& it : b->model.scene.items()) {
        if (!b->model.scene.shown(it) || it.kind == ItemKind::Line) continue;
        // The aerobics name strip runs past the band on purpose.
        if (it.name == S("Picture7") || it.parent == S("Picture7")) continue;
        const QRectF r = b->model.scene.absBox(it);
        const QRectF onScreen(r.left() * px, r.top() * px, r.width() * px, r.height() * px);
        EXPECT_TRUE(screen.contains(onScreen))
            << windowName(k).toStdString() << " " << it.name.toStdString() << " at " << size.width()
            << ": " << onScreen.left() << "," << onScreen.top() << " " << onScreen.width() << "x"
            << onScreen.height();
      }
      const QString tag = QStringLiteral("_%1").arg(size.width());
      support::shot(*b, windowName(k) + tag);
      {
        AppearanceDialog dlg(*b);
        dlg.show();
        QCoreApplication::processEvents();
        support::shot(dlg, dialogName(k) + tag);
      }
      unloadAll();
    }
  }
}
