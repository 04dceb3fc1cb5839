#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace media {

// What the camera window needs of a camera: the devices, the live picture,
// its formats, a recording and a photo. The real one runs on Qt Multimedia;
// tests give a fake.
class CameraBackend : public QObject {
  Q_OBJECT
 public:
  struct Format {
    QSize resolution;
    double fps = 0;
    QString text;  // "1280x720, 30 кадр/с"
  };

  ~CameraBackend() override;

  virtual QStringList cameras() const = 0;
  // Connects camera `index` and shows its picture in `preview`; false when
  // there is no such camera or it cannot be opened.
  virtual bool open(int index, QWidget* preview) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  virtual std::vector<Format> formats() const = 0;
  virtual int currentFormat() const = 0;  // index into formats(), -1 when none
  virtual bool setFormat(int index) = 0;

  // Recording qualities of the recorder, from the lowest.
  virtual QStringList qualities() const = 0;
  virtual int quality() const = 0;
  virtual void setQuality(int index) = 0;

  // Starts a recording to `pathWithoutSuffix` plus the container's
  // extension (".avi" where the recorder offers it); returns the file's
  // path, empty when it cannot start.
  virtual QString startRecording(const QString& pathWithoutSuffix) = 0;
  virtual void stopRecording() = 0;
  virtual bool recording() const = 0;
  // Starts writing a JPEG of the current picture at `path` (the folder
  // must exist). True when the capture was started: the file appears once
  // the camera has delivered the picture. False when the camera is not
  // open or not ready for a capture; nothing is written then.
  virtual bool takePhoto(const QString& path) = 0;

 signals:
  // The camera or the recorder failed; the text says why.
  void failed(const QString& text);
};

// The one on Qt Multimedia.
std::unique_ptr<CameraBackend> makeQtCamera();

// Tests put their own in place; nullptr restores the real one.
using CameraFactory = std::function<std::unique_ptr<CameraBackend>()>;
void setCameraFactory(CameraFactory f);
std::unique_ptr<CameraBackend> makeCamera();

}  // namespace media
