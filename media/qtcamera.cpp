#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QMimeType>
#include <QUrl>
#include <QVideoWidget>

#include "media/camerabackend.h"

namespace media {

CameraBackend::~CameraBackend() = default;

namespace {

CameraFactory& factory() {
  static CameraFactory f;
  return f;
}

class QtCamera : public CameraBackend {
 public:
  QtCamera() {
    session_.setRecorder(&recorder_);
    session_.setImageCapture(&photo_);
    connect(&recorder_, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString& text) { emit failed(text); });
    connect(&photo_, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& text) { emit failed(text); });
  }
  ~QtCamera() override { close(); }

  QStringList cameras() const override {
    QStringList names;
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) names << d.description();
    return names;
  }

  bool open(int index, QWidget* preview) override {
    close();
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (index < 0 || index >= devices.size()) return false;
    camera_ = std::make_unique<QCamera>(devices[index]);
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) { emit failed(text); });
    session_.setCamera(camera_.get());
    if (auto* v = qobject_cast<QVideoWidget*>(preview)) session_.setVideoOutput(v);
    camera_->start();
    return camera_->error() == QCamera::NoError;
  }

  void close() override {
    if (recorder_.recorderState() != QMediaRecorder::StoppedState) recorder_.stop();
    if (camera_) camera_->stop();
    session_.setCamera(nullptr);
    camera_.reset();
  }

  bool isOpen() const override { return camera_ && camera_->isActive(); }

  std::vector<Format> formats() const override {
    std::vector<Format> out;
    if (!camera_) return out;
    for (const QCameraFormat& f : camera_->cameraDevice().videoFormats())
      out.push_back({f.resolution(), double(f.maxFrameRate()),
                     QStringLiteral("%1x%2, %3 кадр/с")
                         .arg(f.resolution().width())
                         .arg(f.resolution().height())
                         .arg(double(f.maxFrameRate()))});
    return out;
  }

  int currentFormat() const override {
    if (!camera_) return -1;
    const QList<QCameraFormat> all = camera_->cameraDevice().videoFormats();
    return int(all.indexOf(camera_->cameraFormat()));
  }

  bool setFormat(int index) override {
    if (!camera_) return false;
    const QList<QCameraFormat> all = camera_->cameraDevice().videoFormats();
    if (index < 0 || index >= all.size()) return false;
    camera_->setCameraFormat(all[index]);
    return camera_->cameraFormat() == all[index];
  }

  QStringList qualities() const override {
    return {QStringLiteral("Очень низкое"), QStringLiteral("Низкое"), QStringLiteral("Обычное"),
            QStringLiteral("Высокое"), QStringLiteral("Очень высокое")};
  }
  int quality() const override { return int(recorder_.quality()); }
  void setQuality(int index) override {
    recorder_.setQuality(QMediaRecorder::Quality(std::clamp(index, 0, 4)));
  }

  QString startRecording(const QString& pathWithoutSuffix) override {
    if (!camera_) return {};
    // AVI where the recorder offers it, else the first container it has.
    const QList<QMediaFormat::FileFormat> offered =
        QMediaFormat().supportedFileFormats(QMediaFormat::Encode);
    if (offered.isEmpty()) return {};
    const QMediaFormat::FileFormat container =
        offered.contains(QMediaFormat::AVI) ? QMediaFormat::AVI : offered.first();
    QMediaFormat format(container);
    const QString suffix = format.mimeType().preferredSuffix();
    const QString path =
        pathWithoutSuffix + QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("avi") : suffix);
    recorder_.setMediaFormat(format);
    recorder_.setOutputLocation(QUrl::fromLocalFile(path));
    recorder_.record();
    return path;
  }
  void stopRecording() override { recorder_.stop(); }
  bool recording() const override {
    return recorder_.recorderState() == QMediaRecorder::RecordingState;
  }
  bool takePhoto(const QString& path) override {
    if (!camera_ || !photo_.isReadyForCapture()) return false;
    photo_.setFileFormat(QImageCapture::JPEG);
    return photo_.captureToFile(path) >= 0;
  }

 private:
  std::unique_ptr<QCamera> camera_;
  QMediaCaptureSession session_;
  QMediaRecorder recorder_;
  QImageCapture photo_;
};

}  // namespace

std::unique_ptr<CameraBackend> makeQtCamera() { return std::make_unique<QtCamera>(); }

void setCameraFactory(CameraFactory f) { factory() = std::move(f); }

std::unique_ptr<CameraBackend> makeCamera() { return factory() ? factory()() : makeQtCamera(); }

}  // namespace media
