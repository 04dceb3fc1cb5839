#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

#include "media/cameranames.h"

class QCheckBox;
class QFileSystemModel;
class QPushButton;
class QRadioButton;
class QTreeView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVideoWidget;

namespace media {

class CameraBackend;

// The resolutions of the resolution dialog, by its choice 1..5.
QSize resolutionOfChoice(int choice);

// "Выбор формата": one of five resolutions; 0 when closed without one.
class frm_Choose : public QDialog {
 public:
  explicit frm_Choose(QWidget* parent = nullptr);
  int FormatChoice = 0;
  std::array<QRadioButton*, 5> Option{};
  QPushButton* cmd_Set;
  QPushButton* cmd_End;

 protected:
  void reject() override {}  // no close box: only the two buttons end it
};

// "Папка для сохранения видео и фото": a folder tree; "Сохранить" writes
// the setting SavedPath.
class frmDirList : public QDialog {
 public:
  explicit frmDirList(const QString& folder, QWidget* parent = nullptr);
  // The folder shown, ending in "/".
  QString folder() const;
  void selectFolder(const QString& path);
  QTreeView* Dir1;
  QLineEdit* Text1;
  QPushButton* Command1;  // "Сохранить"
  QPushButton* Command2;  // "Закрыть"

 private:
  QFileSystemModel* model_;
};

// "WEB-Camera monitor": the live picture, clips and photos named after the
// performance the main window shows, and the saved files played back.
class frmWEBCamera : public QMainWindow {
 public:
  // The one window: shown, or brought to the front when open.
  static frmWEBCamera* open();
  static frmWEBCamera* current();
  ~frmWEBCamera() override;

  QString MainName() const;
  QString PathForSave;

  void startRecording();    // "Начать запись"
  void stopRecording();     // "Остановить запись" and every other stop
  void takePhoto();         // "Сделать фото"
  void play();              // "Воспроизвести видео/показать фото"
  void chooseFolder();      // "Папка для сохранения видео и фото"
  void chooseResolution();  // "Установить формат"
  void showFormat();        // "Параметры"
  void Timer1_Tick();
  bool recording() const { return recording_; }
  bool closing() const { return closing_; }
  CameraBackend& camera() const { return *camera_; }

  QVideoWidget* PictureView;
  QGroupBox* Frame2;
  QToolButton *cmd_SaveToFile, *cmd_Stop, *cmd_DoFoto, *cmd_Play, *Command1, *cmd_VideoSource;
  QLabel* lblTime;
  QLabel* Lbl_Info;
  QGroupBox* Frame1;
  QPushButton *cmd_SetFormatVideo, *cmd_VideoCompression, *cmd_Choose, *cmd_Info;
  QCheckBox* Chk_FlagTimeStop;
  QLabel* Label2;
  QLineEdit* Txt_Second;
  QCheckBox* Check1;
  QToolButton* cmdClose;
  QLabel* Label3;
  QLineEdit* Text1;
  QTimer* Timer1;
  // The status bar's text; it stays while menus show their (empty) tips.
  QLabel* lblStatus;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit frmWEBCamera(QWidget* parent);
  void connectCamera(int index);
  void setWaiting(bool waiting);
  void setCameraCommands(bool on);
  void status(const QString& text);
  void sound(const char* file);
  void showNextPath(const QString& base);
  bool intervalAccepted();
  void chooseCamera();
  void chooseFormat();
  void chooseQuality();

  std::unique_ptr<CameraBackend> camera_;
  QElapsedTimer elapsed_;
  qint64 lengthSeconds_ = 0;
  bool recording_ = false;
  bool closing_ = false;
};

}  // namespace media
