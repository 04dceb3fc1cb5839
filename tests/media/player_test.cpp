#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "data/database.h"
#include "data/fields.h"
#include "media/device.h"
#include "media/frmplayer.h"
#include "media/frmvidioplayer.h"
#include "media/frmwebcamera.h"
#include "mediafiles.h"
#include "program.h"
#include "realprogram.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "support/wait.h"
#include "tree/participantlist.h"

using media::frmPlayer;
using mediatest::Program;
using mediatest::slotOfPanel;

// "Музыка": without a path and with a missing file the question comes; No
// opens nothing, Yes the one player; a stored file is loaded and its length
// shown.
TEST(MusicPlayer, MusicButtonAsksAndOpensOnePlayer) {
  Program t;
  ASSERT_TRUE(t.p->started());
  t.clickRow(t.vera);
  t.p->dialogs.answer(platform::Answer::No);
  support::clickAt(t.musicButton(), Qt::LeftButton);
  ASSERT_EQ(t.p->dialogs.messages().size(), 1);
  EXPECT_TRUE(t.p->dialogs.messages()[0].startsWith(
      QStringLiteral("Для данного выступления музыкальный файл не указан!")));
  EXPECT_EQ(frmPlayer::current(), nullptr);

  t.clickRow(t.olga);
  t.p->dialogs.answer(platform::Answer::Yes);
  support::clickAt(t.musicButton(), Qt::LeftButton);
  EXPECT_TRUE(t.p->dialogs.messages().last().contains(QStringLiteral("поврежден или отсутствует")));
  frmPlayer* w = frmPlayer::current();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Text2->text().isEmpty());  // the missing file is not offered
  // Nothing in the player: that is what Play says, with or without sound.
  support::clickAt(w->cmdPlay, Qt::LeftButton);
  EXPECT_EQ(t.p->dialogs.messages().last(),
            QStringLiteral("Музыка не загружена: воспроизводить нечего."));
  EXPECT_EQ(w->musKey(), t.olga);

  t.clickRow(t.anna);
  support::clickAt(t.musicButton(), Qt::LeftButton);
  EXPECT_EQ(frmPlayer::current(), w);  // still the one window
  EXPECT_EQ(t.p->main().findChildren<QWidget*>(QStringLiteral("frmPlayer")).size(), 1);
  EXPECT_EQ(w->Text2->text(), t.music);
  EXPECT_TRUE(w->Text1->text().startsWith(QStringLiteral("Анна, 2012, Вельск, ")));
  support::waitUntil([&] { return w->Text3->text() == QLatin1String("00:08"); }, 5000);
  EXPECT_EQ(w->Text3->text(), QStringLiteral("00:08"));
  support::shot(*w, QStringLiteral("frmPlayer"));
}

// Opened on Anna, Vera selected and the player activated while not playing:
// the save goes to Vera's record and row; Anna's stay as they were.
TEST(MusicPlayer, ActivationRebindsAndSaveWritesTheBoundEntry) {
  Program t;
  t.clickRow(t.anna);
  frmPlayer* w = frmPlayer::open(true);
  const int slot = slotOfPanel();
  EXPECT_EQ(w->musKey(), t.anna);
  t.clickRow(t.vera);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(w->musKey(), t.vera);
  EXPECT_TRUE(w->Text2->text().isEmpty());

  t.p->dialogs.answerFile(t.other);
  support::clickAt(w->Command2, Qt::LeftButton);
  EXPECT_TRUE(w->Command1[1]->isEnabled());
  t.p->dialogs.answer(platform::Answer::Ok);
  support::clickAt(w->Command1[1], Qt::LeftButton);
  EXPECT_EQ(t.p->dialogs.messages().last(),
            QStringLiteral("Путь к файлу \"Другая\" сохранен в баазе."));
  EXPECT_FALSE(w->Command1[1]->isEnabled());
  EXPECT_EQ(t.stored(t.vera, slot), t.other);
  EXPECT_EQ(t.rowText(t.vera, slot), t.other);
  EXPECT_EQ(t.stored(t.anna, slot), t.music);
  EXPECT_EQ(t.rowText(t.anna, slot), t.music);

  // Removing asks first; No keeps it, Yes empties record and row.
  t.p->dialogs.answer(platform::Answer::No);
  support::clickAt(w->Command1[2], Qt::LeftButton);
  EXPECT_EQ(t.stored(t.vera, slot), t.other);
  t.p->dialogs.answer(platform::Answer::Yes);
  support::clickAt(w->Command1[2], Qt::LeftButton);
  EXPECT_EQ(t.stored(t.vera, slot), QString());
  EXPECT_EQ(t.rowText(t.vera, slot), QString());
  support::clickAt(w->Command1[2], Qt::LeftButton);
  EXPECT_EQ(t.p->dialogs.messages().last(),
            QStringLiteral("Для данного вида музыка не установлена!"));
}

// Bound to Anna's music, then to an entry whose file is gone and to one
// without music: the player is emptied each time, no old source, length or
// error line left behind.
TEST(MusicPlayer, RebindingToASlotWithoutAUsableFileEmptiesThePlayer) {
  Program t;
  for (const QString& to : {t.olga, t.vera}) {
    t.clickRow(t.darya);  // an error line to leave behind
    frmPlayer* w = frmPlayer::open(true);
    support::waitUntil([&] { return w->lblError->isVisible(); }, 5000);
    ASSERT_TRUE(w->lblError->isVisible());
    t.clickRow(t.anna);
    t.bringForward(w);
    ASSERT_EQ(w->Text2->text(), t.music);
    support::waitUntil([&] { return w->Text3->text() == QLatin1String("00:08"); }, 5000);
    ASSERT_EQ(w->Text3->text(), QStringLiteral("00:08"));
    EXPECT_FALSE(w->lblError->isVisible());

    t.clickRow(to);
    t.bringForward(w);
    EXPECT_EQ(w->musKey(), to);
    EXPECT_EQ(w->Text2->text(), QString());
    EXPECT_TRUE(w->player()->source().isEmpty()) << w->player()->source().toString().toStdString();
    EXPECT_EQ(w->Text3->text(), QString());
    EXPECT_FALSE(w->lblError->isVisible());
  }
}

// "..." closes its dialog and the player is active again: the chosen file
// stays in the box and loaded, and "Сохранить" stores it, for an entry
// without music as for one with; binding to another entry drops the choice.
TEST(MusicPlayer, FileChosenWithDotsStaysUntilSaved) {
  Program t;
  for (const QString& key : {t.vera, t.anna}) {
    if (key == t.vera) t.p->dialogs.answer(platform::Answer::Yes);  // "Открыть аудиоплейер?"
    frmPlayer* w = t.openPlayer(key);
    ASSERT_TRUE(w);
    const int slot = slotOfPanel();
    t.p->dialogs.answerFile(t.other);
    support::clickAt(w->Command2, Qt::LeftButton);
    t.bringForward(w);  // as the file dialog's closing does
    EXPECT_EQ(w->Text2->text(), t.other);
    support::waitUntil([&] { return w->Text3->text() == QLatin1String("00:01"); }, 5000);
    EXPECT_EQ(w->Text3->text(), QStringLiteral("00:01"));  // the chosen file is loaded
    ASSERT_TRUE(w->Command1[1]->isEnabled());
    support::clickAt(w->Command1[1], Qt::LeftButton);
    EXPECT_EQ(t.p->dialogs.messages().last(),
              QStringLiteral("Путь к файлу \"Другая\" сохранен в баазе."));
    EXPECT_EQ(t.stored(key, slot), t.other);
    EXPECT_EQ(t.rowText(key, slot), t.other);
    t.bringForward(w);  // what is stored now shows
    EXPECT_EQ(w->Text2->text(), t.other);
    w->close();
    QCoreApplication::processEvents();
  }

  // Chosen for Olga, then Vera selected: Vera's own file, nothing to save.
  t.clickRow(t.olga);
  frmPlayer* w = frmPlayer::open(false);
  t.p->dialogs.answerFile(t.music);
  support::clickAt(w->Command2, Qt::LeftButton);
  t.bringForward(w);
  t.clickRow(t.vera);
  t.bringForward(w);
  EXPECT_EQ(w->musKey(), t.vera);
  EXPECT_EQ(w->Text2->text(), t.other);  // saved for Vera above
  EXPECT_FALSE(w->Command1[1]->isEnabled());
  EXPECT_EQ(t.stored(t.olga, slotOfPanel()), t.files.filePath(QStringLiteral("нет.wav")));
}

// A damaged file stored for the entry and an empty one chosen with "...":
// the line under the player is the program's own text, the length empty.
TEST(MusicPlayer, FileTheBackEndCannotOpenIsSaidInRussian) {
  Program t;
  frmPlayer* w = t.openPlayer(t.darya);
  ASSERT_TRUE(w);
  const QString empty = t.files.filePath(QStringLiteral("empty.mp3"));
  mediafiles::write(empty, QByteArray());
  for (int i = 0; i < 2; ++i) {
    if (i == 1) {
      t.p->dialogs.answerFile(empty);
      support::clickAt(w->Command2, Qt::LeftButton);
    }
    support::waitUntil([&] { return w->lblError->isVisible(); }, 5000);
    EXPECT_EQ(w->lblError->text(), QStringLiteral("Не удалось открыть файл для воспроизведения."));
    EXPECT_EQ(w->Text3->text(), QString());
  }
}

TEST(MusicPlayer, EmptyPathFileChangedOnSwitchOffAndNoSoundDevice) {
  Program t;
  t.clickRow(t.vera);
  QPointer<frmPlayer> w = frmPlayer::open(false);
  support::clickAt(w->Command1[1], Qt::LeftButton);  // disabled: nothing
  w->SavePath();
  EXPECT_EQ(t.p->dialogs.messages().last(), QStringLiteral("Укажите путь к файлу!"));
  // A file chosen, Play without a sound device, then "Выключить": the
  // question; No stores nothing.
  t.p->dialogs.answerFile(t.other);
  support::clickAt(w->Command2, Qt::LeftButton);
  if (!media::hasSoundDevice()) {
    support::clickAt(w->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(t.p->dialogs.messages().last(), QString::fromUtf8(media::kNoSoundDevice));
  }
  t.p->dialogs.answer(platform::Answer::No);
  support::clickAt(w->Command1[0], Qt::LeftButton);
  EXPECT_EQ(t.p->dialogs.messages().last(), QStringLiteral("Сохранить путь к указанному файлу?"));
  support::waitUntil([&] { return w.isNull(); }, 1000);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(t.stored(t.vera, slotOfPanel()), QString());
}

// The video player: a clip of ten frames at five a second shows its length;
// a truncated clip shows the player's error and nothing crashes.
TEST(VideoPlayer, LengthAndErrorsInTheStatusBar) {
  QTemporaryDir dir;
  const QString clip = dir.filePath(QStringLiteral("clip.avi"));
  const QByteArray bytes = mediafiles::avi(10, 5);
  ASSERT_TRUE(mediafiles::write(clip, bytes));
  {
    media::frmVidioPlayer v(clip, QStringLiteral("clip.avi"));
    v.show();
    EXPECT_EQ(v.Text1->text(), QStringLiteral("clip.avi"));
    support::waitUntil([&] { return !v.Timer1->isActive(); }, 5000);
    EXPECT_EQ(v.StatusBar1->currentMessage(), QStringLiteral("Общая продолжительность: 00:02"));
    support::shot(v, QStringLiteral("frmVidioPlayer"));
    v.resize(800, 600);
    EXPECT_LE(v.WMP->geometry().right(), v.width());
  }
  const QString broken = dir.filePath(QStringLiteral("broken.avi"));
  ASSERT_TRUE(mediafiles::write(broken, bytes.left(64)));
  media::frmVidioPlayer v(broken, QStringLiteral("broken.avi"));
  v.show();
  support::waitUntil([&] { return !v.Timer1->isActive(); }, 8000);
  EXPECT_FALSE(v.Timer1->isActive());
  EXPECT_EQ(v.StatusBar1->currentMessage(),
            QStringLiteral("Не удалось открыть файл для воспроизведения."));
}

// The panel's camera switch opens the one camera window (here on a machine
// without a camera: the message); closing the window clears the switch, and
// clearing the switch closes the window.
TEST(CameraProgram, CameraSwitchOpensAndClosingClearsIt) {
  Program t;
  ASSERT_TRUE(t.p->started());
  t.clickRow(t.anna);  // judging is on: the switches show
  auto* c7 = t.p->main().findChild<QCheckBox*>(QStringLiteral("Check7"));
  ASSERT_TRUE(c7);
  ASSERT_TRUE(c7->isEnabled());
  ASSERT_TRUE(c7->isVisible());
  // The switch has no caption: the user clicks its box.
  QStyleOptionButton box;
  box.initFrom(c7);
  const QPoint onBox = c7->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, c7).center();
  auto toggle = [&] {
    support::clickAt(c7, Qt::LeftButton, Qt::NoModifier, onBox);
    QCoreApplication::processEvents();
  };
  toggle();
  QPointer<media::frmWEBCamera> cam = media::frmWEBCamera::current();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(c7->isChecked());
  EXPECT_TRUE(cam->Text1->text().endsWith(QStringLiteral("Анна. Без предмета")) ||
              cam->Text1->text().contains(QStringLiteral("Анна. ")))
      << cam->Text1->text().toStdString();
  cam->close();
  support::waitUntil([&] { return cam.isNull(); }, 1000);
  EXPECT_FALSE(c7->isChecked());
  toggle();
  cam = media::frmWEBCamera::current();
  ASSERT_TRUE(cam);
  toggle();  // cleared: the window goes
  support::waitUntil([&] { return cam.isNull(); }, 1000);
  EXPECT_TRUE(cam.isNull());
  // From the menu the switch stays off.
  t.p->main().action(QStringLiteral("mnuWebCam"))->trigger();
  cam = media::frmWEBCamera::current();
  ASSERT_TRUE(cam);
  EXPECT_FALSE(c7->isChecked());

  // The waiting text stays through the "Справка" menu opened, its item
  // hovered and the menu closed.
  const QString waiting = QStringLiteral("Ожидание видеозаписи или фото...");
  EXPECT_EQ(mediatest::shownStatus(*cam), waiting);
  QMenuBar* bar = cam->menuBar();
  QMenu* help = cam->findChild<QMenu*>(QStringLiteral("Spravka"));
  ASSERT_TRUE(help);
  support::clickAt(bar, Qt::LeftButton, Qt::NoModifier,
                   bar->actionGeometry(help->menuAction()).center());
  support::waitUntil([&] { return help->isVisible(); }, 2000);
  ASSERT_TRUE(help->isVisible());
  QTest::mouseMove(help, help->actionGeometry(help->actions().value(0)).center());
  QTest::keyClick(help, Qt::Key_Escape);
  support::waitUntil([&] { return !help->isVisible(); }, 2000);
  QTest::keyClick(bar, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(mediatest::shownStatus(*cam), waiting);
  cam->close();
}
