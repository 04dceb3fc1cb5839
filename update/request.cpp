/*
 * Fetches one page over HTTP and turns it into text or no answer. start() sends the GET,
 * onReadyRead() gathers the body under a size cap, and onFinished() checks the status and decodes
 * it. Success, refusal, timeout and overflow all end in finish(), which clears the shared state
 * before calling the callback. A null reply_ means that nothing is in flight, so handlers test it
 * first.
 */
#include "update/request.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace update {

namespace {

bool loopbackHost(const QUrl& url) {
  const QString host = url.host();
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  // A host name gives a null address here, since QHostAddress parses literals and does no DNS
  // lookup.
  const QHostAddress a(host);
  return !a.isNull() && a.isLoopback();
}

}  // namespace

bool allowedUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && loopbackHost(url);
}

QString decodeBody(const QByteArray& body, const QByteArray& contentType) {
  QByteArray charset;
  for (const QByteArray& param : contentType.split(';')) {
    const QByteArray p = param.trimmed();
    // The match ignores case, but the value is cut from the untouched text: charset="utf-8" loses
    // 8 characters, then its quotes. If the parameter repeats, the last one wins.
    if (p.toLower().startsWith("charset=")) {
      charset = p.mid(8).trimmed();
      if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
        charset = charset.mid(1, charset.size() - 2);
    }
  }
  if (!charset.isEmpty()) {
    QStringDecoder dec(charset.constData());
    if (dec.isValid()) return dec.decode(body);
  }
  QStringDecoder cp1251("windows-1251");
  return cp1251.decode(body);
}

bool shouldSend(Reachability state, const QUrl& url) {
  return state != Reachability::Disconnected || loopbackHost(url);
}

Reachability currentReachability() {
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return Reachability::Unknown;
  const QNetworkInformation* info = QNetworkInformation::instance();
  if (!info) return Reachability::Unknown;
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected: return Reachability::Disconnected;
    case QNetworkInformation::Reachability::Unknown: return Reachability::Unknown;
    // Local and site-only connectivity also count as Online, so the request is still tried.
    default: return Reachability::Online;
  }
}

VersionRequest::VersionRequest(QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

// Order matters: abort() emits finished() synchronously, so the pointer is cleared and the
// receiver disconnected first. deleteLater() lets this run inside one of the reply's own signals.
void dropReply(QPointer<QNetworkReply>& reply, QObject* receiver) {
  if (!reply) return;
  QNetworkReply* r = reply;
  reply = nullptr;
  r->disconnect(receiver);
  if (r->isRunning()) r->abort();
  r->deleteLater();
}

VersionRequest::~VersionRequest() { dropReply(reply_, this); }

void VersionRequest::start(const QUrl& url, Done done, int timeoutMs) {
  done_ = std::move(done);
  body_.clear();
  if (!allowedUrl(url)) {
    // Answered on the event loop like any other outcome.
    QTimer::singleShot(0, this, [this] { finish(std::nullopt); });
    return;
  }
  QNetworkRequest req(url);
  req.setRawHeader("Accept-Charset", "windows-1251");
  req.setRawHeader("Keep-Alive", "300");
  req.setRawHeader("Connection", "keep-alive");
  req.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
  // A redirect is followed only to an address that could be asked directly.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::UserVerifiedRedirectPolicy);
  reply_ = nam_->get(req);
  // A page that never ends waits on the network, not in memory.
  reply_->setReadBufferSize(kMaxBodyBytes);
  connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& to) {
    if (allowedUrl(to))
      emit reply_->redirectAllowed();
    else
      finish(std::nullopt);
  });
  connect(reply_, &QNetworkReply::readyRead, this, &VersionRequest::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &VersionRequest::onFinished);
  // Started once, so the limit covers the whole exchange, redirects included.
  timer_->start(timeoutMs);
}

void VersionRequest::onReadyRead() {
  if (!reply_) return;
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (length.isValid() && length.toLongLong() > kMaxBodyBytes) {
    finish(std::nullopt);
    return;
  }
  // Reads at most one byte past the cap, enough to tell a full body from an oversized one: with
  // 1048576 bytes held, one more byte ends the request.
  body_ += reply_->read(kMaxBodyBytes + 1 - body_.size());
  if (body_.size() > kMaxBodyBytes) finish(std::nullopt);
}

void VersionRequest::onFinished() {
  if (!reply_) return;
  // Collects bytes still buffered; this may itself call finish() and clear reply_, hence the
  // second test.
  onReadyRead();
  if (!reply_) return;
  // A reply without an HTTP status yields 0 and fails the range test.
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply_->error() != QNetworkReply::NoError || status < 200 || status > 299) {
    finish(std::nullopt);
    return;
  }
  finish(decodeBody(body_, reply_->rawHeader("Content-Type")));
}

void VersionRequest::finish(const std::optional<QString>& page) {
  timer_->stop();
  dropReply(reply_, this);
  body_.clear();
  // The callback is moved out before it runs, so it is called at most once and may call start()
  // again.
  if (Done d = std::exchange(done_, nullptr)) d(page);
}

}  // namespace update
