#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;
class QVideoWidget;

namespace media {

// "VidioPlayer": one clip of the camera window played, with a full-screen
// view (left with Esc or a double click) and the clip's length in the status
// bar. Playback starts at opening.
class frmVidioPlayer : public QDialog {
 public:
  frmVidioPlayer(const QString& videoFile, const QString& videoFileName, QWidget* parent = nullptr);

  // "Полноэкранный режим".
  void fullScreen();
  void Timer1_Tick();

  QMediaPlayer* player() const { return player_; }

  std::array<QToolButton*, 2> Command1{};
  QGroupBox* Frame1;
  QLineEdit* Text1;
  QWidget* WMP;
  QVideoWidget* video;
  QToolButton* cmdPlay;
  QToolButton* cmdPause;
  QSlider* Slider1;
  QStatusBar* StatusBar1;
  QTimer* Timer1;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QMediaPlayer* player_;
  QString error_;
  int loadingTicks_ = 0;
};

}  // namespace media
