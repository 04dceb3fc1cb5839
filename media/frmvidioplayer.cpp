/*
 * Plays one video file in a dialog with its own play, pause, seek and full-screen controls. The
 * constructor builds the widgets, ties the player's signals to the slider and the status bar, then
 * loads the file and starts it. A one-second timer polls the player until the clip's length is
 * known or an error is on record. The error text is shared by the player's error signal and the
 * timer: whichever finds a fault first fills it, and the later one leaves it as it is. The
 * children are placed by hand at each resize.
 */
#include "media/frmvidioplayer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "media/device.h"
#include "platform/textbox.h"
#include "platform/twips.h"

namespace media {

namespace {

// The full-screen view is left with Esc or a double click.
class VideoView : public QVideoWidget {
 public:
  using QVideoWidget::QVideoWidget;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && isFullScreen()) {
      setFullScreen(false);
      e->accept();
      return;
    }
    QVideoWidget::keyPressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (isFullScreen()) setFullScreen(false);
    QVideoWidget::mouseDoubleClickEvent(e);
  }
};

int tw(double twips) { return platform::twips(twips); }

}  // namespace

frmVidioPlayer::frmVidioPlayer(const QString& videoFile, const QString& videoFileName,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      player_(new QMediaPlayer(this)) {
  setObjectName(QStringLiteral("frmVidioPlayer"));
  setWindowTitle(QStringLiteral("VidioPlayer"));
  resize(tw(9675), tw(8370));

  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)] = new QToolButton(this);
    Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
  }
  Command1[0]->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
  Command1[0]->setToolTip(QStringLiteral("Полноэкранный режим"));
  Command1[1]->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Command1[1]->setToolTip(QStringLiteral("Закрыть"));
  Command1[1]->setGeometry(tw(30), tw(120), tw(495), tw(525));

  Frame1 = new QGroupBox(QStringLiteral("Воспроизводится файл:"), this);
  Text1 = new QLineEdit(videoFileName, Frame1);
  Text1->setReadOnly(true);
  Text1->setAlignment(Qt::AlignCenter);
  platform::showFromStart(Text1);
  QFont bold = Text1->font();
  bold.setBold(true);
  Text1->setFont(bold);
  Text1->setStyleSheet(QStringLiteral("QLineEdit { color: #000080; background: #C0FFFF; }"));
  auto* frameBox = new QVBoxLayout(Frame1);
  frameBox->setContentsMargins(6, 2, 6, 4);
  frameBox->addWidget(Text1);

  WMP = new QWidget(this);
  video = new VideoView(WMP);
  cmdPlay = new QToolButton(WMP);
  cmdPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  cmdPause = new QToolButton(WMP);
  cmdPause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
  Slider1 = new QSlider(Qt::Horizontal, WMP);
  auto* bar = new QHBoxLayout;
  bar->addWidget(cmdPlay);
  bar->addWidget(cmdPause);
  bar->addWidget(Slider1, 1);
  auto* wmp = new QVBoxLayout(WMP);
  wmp->setContentsMargins(0, 0, 0, 0);
  wmp->addWidget(video, 1);
  wmp->addLayout(bar);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);

  attachSound(*player_);
  player_->setVideoOutput(video);
  connect(Command1[0], &QToolButton::clicked, this, [this] { fullScreen(); });
  connect(Command1[1], &QToolButton::clicked, this, [this] { close(); });
  connect(cmdPlay, &QToolButton::clicked, player_, &QMediaPlayer::play);
  connect(cmdPause, &QToolButton::clicked, player_, &QMediaPlayer::pause);
  // The slider counts milliseconds in an int while the player reports 64 bits, so longer values
  // are cut at INT_MAX, about 24.8 days.
  connect(player_, &QMediaPlayer::durationChanged, this,
          [this](qint64 ms) { Slider1->setRange(0, int(std::min<qint64>(ms, INT_MAX))); });
  // While the user drags the handle, playback must not move it, or it would jump back under the
  // mouse.
  connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
    if (!Slider1->isSliderDown()) Slider1->setValue(int(std::min<qint64>(ms, INT_MAX)));
  });
  // sliderMoved comes from dragging and not from setValue, so the position updates above don't
  // seek the player again.
  connect(Slider1, &QSlider::sliderMoved, player_, [this](int v) { player_->setPosition(v); });
  connect(player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error e, const QString& text) {
            if (e == QMediaPlayer::NoError || !error_.isEmpty()) return;
            error_ = cannotPlay(text);
            StatusBar1->showMessage(error_);
          });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Tick(); });

  setSourceFile(*player_, videoFile);
  player_->play();
  Timer1->start();
}

// The tick counter grows just on ticks that find the media still loading, because the && stops
// before it otherwise; the fifth such tick records the error. Other states neither raise nor reset
// it.
void frmVidioPlayer::Timer1_Tick() {
  // A damaged file may leave the player loading for good: after five
  // seconds, or when the player calls it invalid, it is said.
  const auto status = player_->mediaStatus();
  if (error_.isEmpty() && (status == QMediaPlayer::InvalidMedia ||
                           (status == QMediaPlayer::LoadingMedia && ++loadingTicks_ >= 5))) {
    error_ = cannotPlay(player_->errorString());
  }
  if (!error_.isEmpty()) {
    StatusBar1->showMessage(error_);
    Timer1->stop();
    return;
  }
  // The player gives 0 until the length is known. "00:00" then serves as both the text shown and
  // the sign to keep polling, so the first other value ends the timer.
  const QString length =
      player_->duration() > 0 ? durationText(player_->duration()) : QStringLiteral("00:00");
  StatusBar1->showMessage(QStringLiteral("Общая продолжительность: ") + length);
  if (length != QLatin1String("00:00")) Timer1->stop();
}

void frmVidioPlayer::fullScreen() { video->setFullScreen(true); }

void frmVidioPlayer::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The window's outer size in twips, as the margins were laid out.
  const double W = platform::toTwips(width()) + 120, H = platform::toTwips(height()) + 450;
  // For a width of 9675 twips W is 9795 and the frame gets 8625, ending at 540 + 8625 = 9165, just
  // short of the right button at 9795 - 615 = 9180.
  const double frameW = W - 1170;
  // The frame keeps at least the height its caption and text need.
  const int frameH = std::max(tw(645), Frame1->sizeHint().height());
  if (frameW > 300) Frame1->setGeometry(tw(540), tw(30), tw(frameW), frameH);
  const int wmpTop = std::max(tw(750), Frame1->geometry().bottom() + 4);
  // The lower limit of 540 keeps this button clear of the close button, which ends at 30 + 495 =
  // 525.
  Command1[0]->setGeometry(tw(std::max(W - 615, 540.0)), tw(120), tw(495), tw(525));
  const int statusH = StatusBar1->sizeHint().height();
  StatusBar1->setGeometry(0, height() - statusH, width(), statusH);
  const double wmpW = W - 210, wmpH = H - 1545;
  // A frame taller than planned pushes wmpTop down, so the height is also cut to the room above
  // the status bar; otherwise the controls would cover it.
  if (wmpW > 0 && wmpH > 0)
    WMP->setGeometry(tw(30), wmpTop, tw(wmpW), std::min(tw(wmpH), height() - statusH - wmpTop));
}

}  // namespace media
