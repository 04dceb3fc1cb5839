#pragma once

#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QTimer;

namespace update {

inline constexpr qint64 kMaxUpdaterBytes = 256LL * 1024 * 1024;
inline constexpr int kDownloadTimeoutMs = 10 * 60 * 1000;
// What a download may hold in memory at a time.
inline constexpr qint64 kReadBufferBytes = 1024 * 1024;

// One file fetched to disk: the address as for the version request (https,
// plain http only on loopback), redirects only to https, no more than
// `maxBytes`, within the time limit, written to the file as it comes. A
// failure leaves no file behind.
class FileDownload : public QObject {
  Q_OBJECT
 public:
  using Progress = std::function<void(qint64 received, qint64 total)>;
  using Done = std::function<void(bool ok)>;

  explicit FileDownload(QObject* parent = nullptr);
  ~FileDownload() override;

  void start(const QUrl& url, const QString& path, Done done, Progress progress = {},
             qint64 maxBytes = kMaxUpdaterBytes, int timeoutMs = kDownloadTimeoutMs);

 private:
  void onReadyRead();
  void onFinished();
  void finish(bool ok);

  QNetworkAccessManager* nam_;
  QPointer<QNetworkReply> reply_;
  QTimer* timer_;
  QFile file_;
  qint64 maxBytes_ = 0;
  qint64 received_ = 0;
  bool failed_ = false;
  Done done_;
  Progress progress_;
};

}  // namespace update
