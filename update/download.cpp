/*
 * Streams one network reply into a file under a size cap and a time limit. start opens the file
 * and sends the request, and arriving data is moved to disk in pieces. Success, error, timeout,
 * refused redirect and excess size all end in finish, which settles the file before it reports the
 * result.
 */
#include "update/download.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include "update/request.h"

namespace update {

FileDownload::FileDownload(QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { finish(false); });
}

FileDownload::~FileDownload() {
  dropReply(reply_, this);
  // A download destroyed midway removes its partial file and does not call the done callback.
  if (file_.isOpen()) {
    file_.close();
    file_.remove();
  }
}

void FileDownload::start(const QUrl& url, const QString& path, Done done, Progress progress,
                         qint64 maxBytes, int timeoutMs) {
  done_ = std::move(done);
  progress_ = std::move(progress);
  maxBytes_ = maxBytes;
  received_ = 0;
  failed_ = false;
  file_.setFileName(path);
  if (!allowedUrl(url) || !file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    // Deferred to the event loop, so the callback does not run while the caller is still inside
    // start.
    QTimer::singleShot(0, this, [this] { finish(false); });
    return;
  }
  QNetworkRequest req(url);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::UserVerifiedRedirectPolicy);
  reply_ = nam_->get(req);
  // Whatever the server sends, no more than this waits in memory: the rest
  // stays on the network until the file has taken what came.
  reply_->setReadBufferSize(kReadBufferBytes);
  connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& to) {
    if (to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
      emit reply_->redirectAllowed();
    else
      finish(false);
  });
  connect(reply_, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &FileDownload::onFinished);
  timer_->start(timeoutMs);
}

void FileDownload::onReadyRead() {
  if (!reply_) return;
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status >= 300 && status < 400) return;  // the redirect's own body
  // A declared length over the limit ends the download before its body is read; the running count
  // below covers a reply that declares none.
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (length.isValid() && length.toLongLong() > maxBytes_) {
    finish(false);
    return;
  }
  // Straight on into the file, a piece at a time.
  char piece[64 * 1024];
  for (;;) {
    const qint64 n = reply_->read(piece, qint64(sizeof piece));
    if (n <= 0) break;
    received_ += n;
    if (received_ > maxBytes_ || file_.write(piece, n) != n) {
      finish(false);
      return;
    }
  }
  if (progress_) progress_(received_, length.isValid() ? length.toLongLong() : -1);
}

void FileDownload::onFinished() {
  if (!reply_) return;
  // Collects bytes still waiting in the reply. This may itself call finish, hence the second test
  // of reply_.
  onReadyRead();
  if (!reply_) return;
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  finish(reply_->error() == QNetworkReply::NoError && status >= 200 && status <= 299);
}

void FileDownload::finish(bool ok) {
  timer_->stop();
  dropReply(reply_, this);
  if (file_.isOpen()) {
    if (!file_.flush()) ok = false;
    file_.close();
  }
  if (!ok) file_.remove();
  // done_ is emptied before the call, so a further finish reports nothing.
  if (Done d = std::exchange(done_, nullptr)) d(ok);
}

}  // namespace update
