#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "media/beep.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QSoundEffect;
class QToolButton;
class QTreeWidgetItem;

namespace media {

// The music player of the score panel's "Музыка" button: the music stored
// for the selected entry's current apparatus, its own play, pause and stop,
// another file chosen, the path stored in the entry's record or removed,
// and a short signal before the music starts. Modeless; one at a time.
class frmPlayer : public QWidget {
 public:
  // Shows the one player for the list's selected entry and the panel's
  // current slot; `exMusicFile` says the opener found the slot's file.
  static frmPlayer* open(bool exMusicFile);
  static frmPlayer* current();
  ~frmPlayer() override;

  // Binds the player to the list's selected entry and the panel's current
  // slot, and loads that slot's file.
  void ActivatePlayer();
  void SavePath();
  void DelPath();
  // "...": another file.
  void chooseFile();
  // "Выключить".
  void switchOff();

  // Own controls.
  void play();
  void pause();
  void stop();

  QString musKey() const { return musKey_; }
  int musInd() const { return musInd_; }
  QString path() const { return path_; }
  QMediaPlayer* player() const { return player_; }

  QGroupBox* Frame1;
  QLineEdit* Text1;  // participant line
  QGroupBox* Frame2;
  QLineEdit* Text2;  // file path
  QToolButton* Command2;
  QGroupBox* Frame3;
  QToolButton* cmdPlay;
  QToolButton* cmdPause;
  QToolButton* cmdStop;
  QSlider* Slider1;
  QLabel* Label1;    // "Длительность:"
  QLineEdit* Text3;  // duration
  QLabel* lblError;
  QCheckBox* Check1;
  std::array<QPushButton*, 3> Command1{};

 protected:
  bool event(QEvent* e) override;

 private:
  explicit frmPlayer(bool exMusicFile, QWidget* parent);
  void PlayMusic();
  // Nothing loaded: no source, no length, no error line.
  void unload();
  void loadFailed(const QString& backendText);
  // Music actually sounds (a file the back-end could not open never does).
  bool playing() const;
  void onPlaybackState();
  void resumeAfterBeep();
  QTreeWidgetItem* boundRow() const;

  bool exMusicFile_;
  QString musKey_;
  int musInd_ = 0;
  QString path_;
  BeepRule beep_;
  QMediaPlayer* player_;
  QSoundEffect* signal_ = nullptr;
  bool sound_ = false;
  bool beeping_ = false;
  // A file chosen with "..." and not yet saved: activation keeps it.
  bool chosen_ = false;
  bool failed_ = false;
};

// Field of the record that holds the music of slot 0..6.
QString musicField(int slot);

}  // namespace media
