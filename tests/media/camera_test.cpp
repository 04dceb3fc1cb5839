/*
 * Checks the helpers that build file names and parse times, then drives the webcam window through
 * a fake camera. The fixture installs a factory, the window gets its FakeCamera from it, and the
 * fake notes each request in a FakeState that the tests read next to the scripted dialog messages.
 * The factory has to be in place before the window opens, and the window has to be gone before the
 * state it refers to. The last test clears the factory and runs without the fake.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "core/settingkeys.h"
#include "media/camerabackend.h"
#include "media/cameranames.h"
#include "media/frmwebcamera.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/shots.h"
#include "support/wait.h"

using media::Performance;

TEST(CameraNames, PerformanceAndBaseNames) {
  const QDateTime at(QDate(2026, 12, 14), QTime(9, 5, 3));
  struct Row {
    Performance p;
    const char* name;
  };
  // Sets just the kind and the row text. The other fields keep their defaults, and the plain
  // Aesthetic row below relies on preliminary being true by default.
  auto perf = [](Performance::Kind k, const char* row) {
    Performance p;
    p.kind = k;
    p.rowText = QString::fromUtf8(row);
    return p;
  };
  Performance rg = perf(Performance::Rhythmic, "Анна");
  rg.apparatus = QStringLiteral("Мяч");
  Performance art = perf(Performance::Artistic, "Иванов");
  art.apparatus = QStringLiteral("Конь");
  Performance estFinal = perf(Performance::Aesthetic, "Звезда");
  estFinal.preliminary = false;
  Performance kata = perf(Performance::Kata, "Сато");
  // 50 matches none of the listed rounds, so the last argument serves as the caption. Its
  // backslash has to be missing from the final name, as the expected row shows.
  kata.kataRound = media::kataRoundCaption(50,
                                           {{10, QStringLiteral(" 1-й круг")},
                                            {30, QStringLiteral(" 2-й круг")},
                                            {40, QStringLiteral(" Финал")}},
                                           QStringLiteral("Этап\\Судья"));
  // Characters that Windows forbids in file names are dropped, not replaced, while spaces stay:
  // the quotes, slash, colon, angle brackets, bar, star and question mark vanish and "Дуэт АБ 1"
  // remains.
  Performance unsafe = perf(Performance::Aerobics, "Дуэт \"А/Б\": <1>|*?");
  std::vector<Row> rows = {
      {perf(Performance::Rhythmic, ""), ""},
      {rg, "Анна. Мяч"},
      {art, "Иванов. Конь"},
      {perf(Performance::Aesthetic, "Звезда"), "Звезда. Предварительные"},
      {estFinal, "Звезда. Финал"},
      {perf(Performance::Aerobics, "Пара"), "Пара"},
      {kata, "Сато. ЭтапСудья"},
      {unsafe, "Дуэт АБ 1"},
  };
  // Russian needs a different noun form after 1, 3 and 5, so each form has a sample. 16 expects
  // the bare number with no noun.
  for (int n : {1, 3, 5, 16}) {
    Performance f = perf(Performance::Fitness, "Оля");
    f.tests = n;
    rows.push_back({f, n == 1   ? "Оля. 1 упражнение"
                       : n == 3 ? "Оля. 3 упражнения"
                       : n == 5 ? "Оля. 5 упражнений"
                                : "Оля. 16"});
  }
  for (const Row& r : rows) EXPECT_EQ(media::MainName(r.p), QString::fromUtf8(r.name)) << r.name;
  // With no name the result is the time stamp alone, without the joining underscore. The hour has
  // no leading zero, but minutes and seconds have two digits: 9:05:03 becomes 9_05_03.
  EXPECT_EQ(media::baseName(QString(), at), QStringLiteral("14_12_2026 9_05_03"));
  EXPECT_EQ(media::baseName(QStringLiteral("Анна. Мяч"), at),
            QStringLiteral("Анна. Мяч_14_12_2026 9_05_03"));
  // 30 is in the list, so its caption wins over the fallback "x" and loses its leading space.
  EXPECT_EQ(media::kataRoundCaption(
                30, {{10, QStringLiteral(" 1-й круг")}, {30, QStringLiteral(" 2-й круг")}},
                QStringLiteral("x")),
            QStringLiteral("2-й круг"));
}

TEST(CameraNames, TimeToSeconds) {
  // One part is seconds, two are minutes and seconds, three add hours. A fourth part is ignored,
  // so 1:2:3:4 is 3600 + 120 + 3 = 3723. Empty or non-numeric parts count as 0 and fractions are
  // cut. 600000 hours make 2160000000 seconds, above the 32-bit signed maximum of 2147483647, and
  // give no value even though qint64 could hold them.
  const std::pair<const char*, std::optional<qint64>> rows[] = {
      {"00:02:00", 120},
      {"1:30", 90},
      {"90", 90},
      {"1:00:00", 3600},
      {"1:2:3:4", 3723},
      {"", 0},
      {"0", 0},
      {" 2.5", 2},
      {"x:10", 10},
      {"99999999999", std::nullopt},
      {"600000:0:0", std::nullopt},
  };
  for (const auto& [text, seconds] : rows)
    EXPECT_EQ(media::TimeToSeconds(QString::fromUtf8(text)), seconds) << text;
}

namespace {

// A camera that records what the window asks of it.
struct FakeState {
  // Read at each call of cameras() and open(), so a test without a camera clears it before opening
  // the window.
  bool present = true;
  QStringList recordings, photos;
  int stops = 0;
  std::vector<media::CameraBackend::Format> formats = {{{640, 480}, 30, "640x480"},
                                                       {{1280, 720}, 30, "1280x720"}};
  int current = 0;
  // Set by the FakeCamera constructor and null again once the window has destroyed its camera.
  QPointer<media::CameraBackend> backend;
};

// The window owns the backend, so everything a test wants to read lives in the FakeState outside
// it and survives the window's closing.
class FakeCamera : public media::CameraBackend {
 public:
  explicit FakeCamera(FakeState& s) : s_(s) { s_.backend = this; }
  QStringList cameras() const override {
    return s_.present ? QStringList{QStringLiteral("Камера")} : QStringList{};
  }
  // The assignment is intended: open_ takes the value of present, and that value is also the
  // result.
  bool open(int, QWidget*) override { return open_ = s_.present; }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::vector<Format> formats() const override { return s_.formats; }
  int currentFormat() const override { return s_.current; }
  bool setFormat(int i) override {
    s_.current = i;
    return true;
  }
  QStringList qualities() const override { return {QStringLiteral("Обычное")}; }
  int quality() const override { return 0; }
  void setQuality(int) override {}
  // Notes the path and returns it with the extension added, but creates no file.
  QString startRecording(const QString& base) override {
    recording_ = true;
    s_.recordings << base + QStringLiteral(".avi");
    return s_.recordings.last();
  }
  // Counts every call, even one made while nothing is recorded, so a count of 1 shows that the
  // window did not stop twice.
  void stopRecording() override {
    recording_ = false;
    ++s_.stops;
  }
  bool recording() const override { return recording_; }
  bool takePhoto(const QString& path) override {
    s_.photos << path;
    return true;
  }
  // Stands for a device error in mid-recording. recording_ stays as it is, which leaves the
  // reaction to the window.
  void fail(const QString& text) { emit failed(text); }

 private:
  FakeState& s_;
  bool open_ = false;
  bool recording_ = false;
};

// The window is one per process and deletes itself later: wait until it is
// gone, so the next test gets a window of its own camera, not one whose fake
// has been destroyed.
void closeWindow(QPointer<media::frmWEBCamera>& w) {
  if (!w) return;
  w->close();
  // Deferred deletion normally waits for the event loop, so it is delivered here by hand. The wait
  // below covers a deletion that is posted later.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  support::waitUntil([&] { return w.isNull(); }, 2000);
}

struct Camera : ::testing::Test {
  FakeState state;
  platform::ScriptedDialogs dialogs;
  QPointer<media::frmWEBCamera> w;
  void SetUp() override {
    // The lambda captures the fixture, so TearDown has to remove it before the fixture dies.
    media::setCameraFactory([this] { return std::make_unique<FakeCamera>(state); });
  }
  void TearDown() override {
    // The window goes first, because its camera still holds a reference to state. A test that has
    // already lost its window passes null here, which is harmless.
    closeWindow(w);
    media::setCameraFactory(nullptr);
  }
  void open() {
    w = media::frmWEBCamera::open();
    ASSERT_TRUE(w);
  }
  // Needs an open window, since backend is null otherwise. The cast holds because the fixture's
  // factory makes nothing but FakeCamera objects.
  FakeCamera& fake() { return static_cast<FakeCamera&>(*state.backend); }
};

}  // namespace

TEST_F(Camera, RecordingDisablesTheCommandsAndTheIntervalStopsIt) {
  open();
  support::shot(*w, QStringLiteral("frmWEBCamera"));
  EXPECT_EQ(w->lblStatus->text(), QStringLiteral("Ожидание видеозаписи или фото..."));
  w->Chk_FlagTimeStop->setChecked(true);
  w->Txt_Second->setText(QStringLiteral("1"));
  QTest::mouseClick(w->cmd_SaveToFile, Qt::LeftButton);
  ASSERT_TRUE(w->recording());
  ASSERT_EQ(state.recordings.size(), 1);
  EXPECT_TRUE(state.recordings[0].startsWith(w->PathForSave));
  EXPECT_TRUE(w->lblStatus->text().startsWith(QStringLiteral("Запись в файл: ")));
  // The element type is spelled out because buttons, check boxes and line edits have no common
  // type that a bare braced list could deduce.
  for (QWidget* c : std::initializer_list<QWidget*>{
           w->cmd_SaveToFile, w->cmd_DoFoto, w->cmd_SetFormatVideo, w->cmd_VideoSource,
           w->cmd_VideoCompression, w->cmd_Info, w->cmd_Choose, w->Command1, w->Chk_FlagTimeStop,
           w->Txt_Second})
    EXPECT_FALSE(c->isEnabled()) << c->toolTip().toStdString();
  for (QWidget* c :
       std::initializer_list<QWidget*>{w->cmd_Stop, w->cmd_Play, w->cmdClose, w->Check1})
    EXPECT_TRUE(c->isEnabled());
  // Nothing presses stop here: the one-second interval has to end the recording, and three seconds
  // leave room for a slow machine.
  support::waitUntil([&] { return !w->recording(); }, 3000);
  EXPECT_FALSE(w->recording());
  EXPECT_EQ(state.stops, 1);
  EXPECT_TRUE(w->cmd_SaveToFile->isEnabled());
  EXPECT_TRUE(w->Txt_Second->isEnabled());
  EXPECT_EQ(w->lblTime->text(), QStringLiteral("00:00:00"));
  // A stop by the interval is silent, unlike the stop by shortcut in the next test, which shows a
  // message.
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Camera, ShortcutStopsOnceAndErrorsReturnToWaiting) {
  open();
  QTest::mouseClick(w->cmd_SaveToFile, Qt::LeftButton);
  ASSERT_TRUE(w->recording());
  // A window shortcut fires only in an active window, so the key is not sent until activation is
  // confirmed.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::keyClick(w->windowHandle(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(w->recording());
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Запись остановлена!")});
  // With the recording over, the same keys must bring neither a second message nor a second stop.
  QTest::keyClick(w->windowHandle(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(state.stops, 1);

  // Empties the list so that the comparison below sees the failure text alone.
  dialogs.clear();
  QTest::mouseClick(w->cmd_SaveToFile, Qt::LeftButton);
  ASSERT_TRUE(w->recording());
  fake().fail(QStringLiteral("Диск заполнен"));
  EXPECT_FALSE(w->recording());
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Диск заполнен")});
  EXPECT_TRUE(w->cmd_SaveToFile->isEnabled());
  EXPECT_EQ(w->lblStatus->text(), QStringLiteral("Ожидание видеозаписи или фото..."));
}

TEST_F(Camera, SettingsAreWrittenOnlyAtTheStart) {
  namespace st = platform::settings;
  // Stored before open(), because the window fills its controls from the settings when it opens.
  st::write(core::keys::Seconds, QStringLiteral("00:00:30"));
  st::write(core::keys::Sounds, QStringLiteral("1"));
  st::write(core::keys::StopTime, QStringLiteral("0"));
  open();
  EXPECT_EQ(w->Txt_Second->text(), QStringLiteral("00:00:30"));
  // StopTime is 0, so the interval box is unticked and its time field is disabled.
  EXPECT_FALSE(w->Txt_Second->isEnabled());
  w->Txt_Second->setText(QStringLiteral("00:05:00"));
  w->Check1->setChecked(false);
  w->close();
  // A window still waiting for deletion could be handed out again by the next open(), so the test
  // waits until it is gone. Closing without a recording must leave the stored values alone.
  support::waitUntil([&] { return w.isNull(); }, 1000);
  EXPECT_EQ(st::read(core::keys::Seconds), QStringLiteral("00:00:30"));
  EXPECT_EQ(st::read(core::keys::Sounds), QStringLiteral("1"));
  open();
  w->Txt_Second->setText(QStringLiteral("00:05:00"));
  w->Check1->setChecked(false);
  w->Chk_FlagTimeStop->setChecked(true);
  // The start of a recording is what writes all three values, including the unticked Check1 as 0
  // under Sounds.
  QTest::mouseClick(w->cmd_SaveToFile, Qt::LeftButton);
  EXPECT_EQ(st::read(core::keys::Seconds), QStringLiteral("00:05:00"));
  EXPECT_EQ(st::read(core::keys::Sounds), QStringLiteral("0"));
  EXPECT_EQ(st::read(core::keys::StopTime), QStringLiteral("1"));
  // Ends the recording so that TearDown closes an idle window.
  w->stopRecording();
}

TEST_F(Camera, PhotoResolutionAndPlay) {
  open();
  QTest::mouseClick(w->cmd_DoFoto, Qt::LeftButton);
  ASSERT_EQ(state.photos.size(), 1);
  EXPECT_TRUE(state.photos[0].endsWith(QStringLiteral(".jpg")));
  // The resolution dialog, then a size the camera has and one it lacks.
  {
    media::frm_Choose d;
    QTest::mouseClick(d.cmd_Set, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Разрешение не выбрано"));
    // Option counts from 0 and FormatChoice from 1, so Option[3] gives choice 4, which stands for
    // 1280 by 720.
    d.Option[3]->setChecked(true);
    QTest::mouseClick(d.cmd_Set, Qt::LeftButton);
    EXPECT_EQ(d.FormatChoice, 4);
  }
  EXPECT_EQ(media::resolutionOfChoice(4), QSize(1280, 720));
  // A JPG in capitals opens in the desktop's viewer.
  QTemporaryDir dir;
  const QString photo = dir.filePath(QStringLiteral("КАДР.JPG"));
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement.
  QFile(photo).open(QIODevice::WriteOnly);
  platform::clearOpenedDocuments();
  // The answer is queued before the click, because the file dialog asks for it while the click is
  // being handled.
  dialogs.answerFile(photo);
  QTest::mouseClick(w->cmd_Play, Qt::LeftButton);
  EXPECT_EQ(platform::openedDocuments(), QStringList{photo});
}

// No camera at all, as on a build machine: the message, no preview, no
// recording or photo, but the folder and play commands.
TEST_F(Camera, WithoutACameraOnlyFolderAndPlayWork) {
  state.present = false;
  open();
  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Не удалось подключиться к видеоустройству")});
  for (QWidget* c :
       std::initializer_list<QWidget*>{w->cmd_SaveToFile, w->cmd_DoFoto, w->cmd_SetFormatVideo,
                                       w->cmd_Choose, w->cmd_Info, w->cmd_VideoSource})
    EXPECT_FALSE(c->isEnabled());
  EXPECT_TRUE(w->Command1->isEnabled());
  EXPECT_TRUE(w->cmd_Play->isEnabled());
  // The button is disabled, so the method is called directly to show that it refuses by itself to
  // record without a camera.
  w->startRecording();
  EXPECT_TRUE(state.recordings.isEmpty());
}

TEST(CameraReal, NoDeviceIsSaidAndNothingCrashes) {
  media::setCameraFactory(nullptr);
  // Created before the window, since the message about the missing device already appears while it
  // opens.
  platform::ScriptedDialogs dialogs;
  QPointer<media::frmWEBCamera> w = media::frmWEBCamera::open();
  ASSERT_TRUE(w);
  if (!w->camera().cameras().isEmpty()) {
    // GTEST_SKIP leaves the test at once and no fixture cleans up here, so the window is closed
    // first, while dialogs still exists.
    closeWindow(w);
    GTEST_SKIP() << "this machine has a camera";
  }
  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Не удалось подключиться к видеоустройству")});
  EXPECT_FALSE(w->cmd_SaveToFile->isEnabled());
  closeWindow(w);
}
