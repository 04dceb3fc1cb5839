#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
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
#include "realprogram.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/shots.h"
#include "support/wait.h"
#include "tree/participantlist.h"

using media::frmPlayer;

namespace {

// The real program on a rhythmic flow of three: Anna with music on every
// slot, Vera without, Olga with a file that is gone.
struct Program {
  QTemporaryDir files;
  QString music = files.filePath(QStringLiteral("Анна.wav"));
  QString other = files.filePath(QStringLiteral("Другая.wav"));
  QString flow, anna, vera, olga;
  std::unique_ptr<RealProgram> p;

  Program() {
    mediafiles::write(music, mediafiles::wav(2.0));
    mediafiles::write(other, mediafiles::wav(1.0));
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto f = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"))
                         .group(QStringLiteral("Юниорки")).flow(QStringLiteral("Поток 1"));
      data::FieldValues withMusic{{fld::GIRL_DOB, QStringLiteral("2012")},
                                  {fld::GIRL_CITY, QStringLiteral("Вельск")}};
      data::FieldValues gone;
      for (int s = 0; s < 7; ++s) {
        withMusic.emplace_back(media::musicField(s), music);
        gone.emplace_back(media::musicField(s), files.filePath(QStringLiteral("нет.wav")));
      }
      anna = f.girl(QStringLiteral("Анна"), 1, withMusic).key;
      vera = f.girl(QStringLiteral("Вера"), 2).key;
      olga = f.girl(QStringLiteral("Ольга"), 3, gone).key;
      flow = f.key;
    });
    p->clickNode(flow);
  }
  ~Program() {
    if (frmPlayer* w = frmPlayer::current()) delete w;
    p->close();
  }

  QTreeWidget* list() const { return p->main().lvListView; }
  void clickRow(const QString& key) {
    ASSERT_TRUE(p->clickListRow(key));
    ASSERT_EQ(list()->currentItem()->text(tree::colKey), key);
  }
  QPushButton* musicButton() const {
    return p->main().findChild<QPushButton*>(QStringLiteral("Command1(5)"));
  }
  QString stored(const QString& key, int slot) const {
    return core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, key))
        ->text(media::musicField(slot));
  }
  QString rowText(const QString& key, int slot) const {
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      if (list()->topLevelItem(i)->text(tree::colKey) == key)
        return list()->topLevelItem(i)->text(tree::colMusic1 + slot);
    return {};
  }
};

int slotOfPanel() { return std::clamp(scoring::ScorePanel::get()->exIndex, 0, 6); }

}  // namespace

// "Музыка": without a path and with a missing file the question comes; No
// opens nothing, Yes the one player; a stored file is loaded and its length
// shown.
TEST(MusicPlayer, MusicButtonAsksAndOpensOnePlayer) {
  Program t;
  ASSERT_TRUE(t.p->started());
  t.clickRow(t.vera);
  t.p->dialogs.answer(platform::Answer::No);
  QTest::mouseClick(t.musicButton(), Qt::LeftButton);
  ASSERT_EQ(t.p->dialogs.messages().size(), 1);
  EXPECT_TRUE(t.p->dialogs.messages()[0].startsWith(
      QStringLiteral("Для данного выступления музыкальный файл не указан!")));
  EXPECT_EQ(frmPlayer::current(), nullptr);

  t.clickRow(t.olga);
  t.p->dialogs.answer(platform::Answer::Yes);
  QTest::mouseClick(t.musicButton(), Qt::LeftButton);
  EXPECT_TRUE(t.p->dialogs.messages().last().contains(QStringLiteral("поврежден или отсутствует")));
  frmPlayer* w = frmPlayer::current();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Text2->text().isEmpty());  // the missing file is not offered
  EXPECT_EQ(w->musKey(), t.olga);

  t.clickRow(t.anna);
  QTest::mouseClick(t.musicButton(), Qt::LeftButton);
  EXPECT_EQ(frmPlayer::current(), w);  // still the one window
  EXPECT_EQ(t.p->main().findChildren<QWidget*>(QStringLiteral("frmPlayer")).size(), 1);
  EXPECT_EQ(w->Text2->text(), t.music);
  EXPECT_TRUE(w->Text1->text().startsWith(QStringLiteral("Анна, 2012, Вельск, ")));
  support::waitUntil([&] { return w->Text3->text() == QLatin1String("00:02"); }, 5000);
  EXPECT_EQ(w->Text3->text(), QStringLiteral("00:02"));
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
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  EXPECT_TRUE(w->Command1[1]->isEnabled());
  t.p->dialogs.answer(platform::Answer::Ok);
  QTest::mouseClick(w->Command1[1], Qt::LeftButton);
  EXPECT_EQ(t.p->dialogs.messages().last(),
            QStringLiteral("Путь к файлу \"Другая\" сохранен в баазе."));
  EXPECT_FALSE(w->Command1[1]->isEnabled());
  EXPECT_EQ(t.stored(t.vera, slot), t.other);
  EXPECT_EQ(t.rowText(t.vera, slot), t.other);
  EXPECT_EQ(t.stored(t.anna, slot), t.music);
  EXPECT_EQ(t.rowText(t.anna, slot), t.music);

  // Removing asks first; No keeps it, Yes empties record and row.
  t.p->dialogs.answer(platform::Answer::No);
  QTest::mouseClick(w->Command1[2], Qt::LeftButton);
  EXPECT_EQ(t.stored(t.vera, slot), t.other);
  t.p->dialogs.answer(platform::Answer::Yes);
  QTest::mouseClick(w->Command1[2], Qt::LeftButton);
  EXPECT_EQ(t.stored(t.vera, slot), QString());
  EXPECT_EQ(t.rowText(t.vera, slot), QString());
  QTest::mouseClick(w->Command1[2], Qt::LeftButton);
  EXPECT_EQ(t.p->dialogs.messages().last(), QStringLiteral("Для данного вида музыка не установлена!"));
}

TEST(MusicPlayer, EmptyPathFileChangedOnSwitchOffAndNoSoundDevice) {
  Program t;
  t.clickRow(t.vera);
  QPointer<frmPlayer> w = frmPlayer::open(false);
  QTest::mouseClick(w->Command1[1], Qt::LeftButton);  // disabled: nothing
  w->SavePath();
  EXPECT_EQ(t.p->dialogs.messages().last(), QStringLiteral("Укажите путь к файлу!"));
  if (!media::hasSoundDevice()) {
    QTest::mouseClick(w->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(t.p->dialogs.messages().last(), QString::fromUtf8(media::kNoSoundDevice));
  }
  // A file chosen and then "Выключить": the question; No stores nothing.
  t.p->dialogs.answerFile(t.other);
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  t.p->dialogs.answer(platform::Answer::No);
  QTest::mouseClick(w->Command1[0], Qt::LeftButton);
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
  EXPECT_FALSE(v.StatusBar1->currentMessage().isEmpty());
  EXPECT_FALSE(v.StatusBar1->currentMessage().startsWith(QStringLiteral("Общая продолжительность")));
}

// The panel's camera switch opens the one camera window (here on a machine
// without a camera: the message); closing the window clears the switch, and
// clearing the switch closes the window.
TEST(CameraProgram, CameraSwitchOpensAndClosingClearsIt) {
  Program t;
  ASSERT_TRUE(t.p->started());
  t.p->main().action(QStringLiteral("Start"))->trigger();  // judging shows the switches
  QCoreApplication::processEvents();
  t.clickRow(t.anna);
  auto* c7 = t.p->main().findChild<QCheckBox*>(QStringLiteral("Check7"));
  ASSERT_TRUE(c7);
  ASSERT_TRUE(c7->isEnabled());
  ASSERT_TRUE(c7->isVisible());
  // The switch has no caption: the user clicks its box.
  QStyleOptionButton box;
  box.initFrom(c7);
  const QPoint onBox =
      c7->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, c7).center();
  auto toggle = [&] {
    QTest::mouseClick(c7, Qt::LeftButton, Qt::NoModifier, onBox);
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
  cam->close();
}
