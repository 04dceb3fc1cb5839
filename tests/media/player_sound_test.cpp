// The music player with a sound output: a private sound server with one
// null sink for this process, so that Play really plays (silently).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "media/device.h"
#include "program.h"
#include "support/click.h"
#include "support/wait.h"

using media::frmPlayer;
using mediatest::Program;

namespace {

class NullSink : public ::testing::Environment {
 public:
  void SetUp() override {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    ASSERT_FALSE(exe.isEmpty()) << "pulseaudio is needed for these tests (scripts/deps)";
    dir_ = std::make_unique<QTemporaryDir>();
    server_ = std::make_unique<QProcess>();
    const QString socket = dir_->filePath(QStringLiteral("native"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the user's own sound set-up is read or written.
    for (const char* v : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
      env.insert(QString::fromLatin1(v), dir_->path());
    server_->setProcessEnvironment(env);
    server_->setStandardOutputFile(QProcess::nullDevice());
    server_->setStandardErrorFile(dir_->filePath(QStringLiteral("server.log")));
    // The server ends by itself shortly after this process has gone.
    server_->start(
        exe, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
              QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
              QStringLiteral("--exit-idle-time=10"), QStringLiteral("-L"),
              QStringLiteral("module-null-sink sink_name=null"), QStringLiteral("-L"),
              QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    ASSERT_TRUE(server_->waitForStarted(5000));
    support::waitUntil([&] { return QFileInfo::exists(socket); }, 5000);
    ASSERT_TRUE(QFileInfo::exists(socket));
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    ASSERT_TRUE(media::hasSoundDevice());
  }
  // While the application still runs: no Qt object outlives it.
  void TearDown() override {
    if (server_) {
      server_->terminate();
      server_->waitForFinished(3000);
    }
    server_.reset();
    dir_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QProcess> server_;
};

[[maybe_unused]] const auto* const g_sink = ::testing::AddGlobalTestEnvironment(new NullSink);

bool sounds(frmPlayer* w) {
  return w->player()->playbackState() == QMediaPlayer::PlayingState && w->player()->position() > 0;
}

}  // namespace

// Play on a file the back-end cannot open: nothing plays, and the player
// still follows the list when it is activated.
TEST(MusicPlayerWithSound, AfterPlayOnABadFileActivationRebinds) {
  Program t;
  frmPlayer* w = t.openPlayer(t.darya);
  ASSERT_TRUE(w);
  support::waitUntil([&] { return w->lblError->isVisible(); }, 5000);
  support::clickAt(w->cmdPlay, Qt::LeftButton);
  support::waitUntil([&] { return sounds(w); }, 1000);
  EXPECT_FALSE(sounds(w));
  EXPECT_EQ(w->lblError->text(), QStringLiteral("Не удалось открыть файл для воспроизведения."));

  t.clickRow(t.anna);
  t.bringForward(w);
  EXPECT_EQ(w->musKey(), t.anna);
  EXPECT_EQ(w->Text2->text(), t.music);
}

// Playing Anna's music, then Vera selected: while it plays the player stays
// with Anna; stopped and activated, it is Vera's, and Play plays nothing.
TEST(MusicPlayerWithSound, WhilePlayingActivationKeepsAndAnEmptySlotPlaysNothing) {
  Program t;
  frmPlayer* w = t.openPlayer(t.anna);
  ASSERT_TRUE(w);
  support::waitUntil([&] { return w->Text3->text() == QLatin1String("00:08"); }, 5000);
  support::clickAt(w->cmdPlay, Qt::LeftButton);
  support::waitUntil([&] { return sounds(w); }, 3000);
  ASSERT_TRUE(sounds(w));
  t.clickRow(t.vera);
  t.bringForward(w);
  EXPECT_EQ(w->musKey(), t.anna);
  EXPECT_EQ(w->Text2->text(), t.music);

  support::clickAt(w->cmdStop, Qt::LeftButton);
  t.bringForward(w);
  EXPECT_EQ(w->musKey(), t.vera);
  EXPECT_EQ(w->Text2->text(), QString());
  EXPECT_EQ(w->Text3->text(), QString());
  support::clickAt(w->cmdPlay, Qt::LeftButton);
  support::waitUntil([&] { return sounds(w); }, 1000);
  EXPECT_FALSE(sounds(w));
}

// With the signal ticked, the first Play pauses for Beep1.wav and then the
// music goes on; pausing and resuming does not sound it again.
TEST(MusicPlayerWithSound, SignalBeforeTheMusicThenItGoesOn) {
  Program t;
  frmPlayer* w = t.openPlayer(t.anna);
  ASSERT_TRUE(w);
  support::waitUntil([&] { return w->Text3->text() == QLatin1String("00:08"); }, 5000);
  support::clickAt(w->Check1, Qt::LeftButton);
  ASSERT_TRUE(w->Check1->isChecked());
  int pauses = 0;
  QObject::connect(
      w->player(), &QMediaPlayer::playbackStateChanged, w,
      [&](QMediaPlayer::PlaybackState s) { pauses += s == QMediaPlayer::PausedState; });
  support::clickAt(w->cmdPlay, Qt::LeftButton);
  support::waitUntil([&] { return pauses == 1 && sounds(w); }, 5000);
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(sounds(w));
  support::clickAt(w->cmdPause, Qt::LeftButton);
  support::clickAt(w->cmdPlay, Qt::LeftButton);
  support::waitUntil([&] { return false; }, 500);
  EXPECT_EQ(pauses, 2);  // the user's own pause only
  EXPECT_TRUE(sounds(w));
}
