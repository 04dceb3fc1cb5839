/*
 * Answers HTTP requests on loopback connections with replies set beforehand. A socket carries its
 * own state in two dynamic properties: the head read so far and whether it was answered. Arriving
 * data extends the head; once the blank line that ends it is there, the request is counted and its
 * path picks the reply.
 */
#include "support/httpserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

LocalHttpServer::LocalHttpServer() : server_(new QTcpServer(this)) {
  // Port 0 lets the system pick a free port, so port() and url() depend on this call having been
  // made.
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

LocalHttpServer::~LocalHttpServer() = default;

quint16 LocalHttpServer::port() const { return server_->serverPort(); }

QUrl LocalHttpServer::url(const QString& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LocalHttpServer::onNewConnection() {
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    s->setParent(this);
    s->setProperty("head", QByteArray());
    connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  }
}

void LocalHttpServer::onReadable(QTcpSocket* s) {
  QByteArray head = s->property("head").toByteArray() + s->readAll();
  s->setProperty("head", head);
  const qsizetype end = head.indexOf("\r\n\r\n");
  // A head may come in pieces, so this waits for its end; later data on the same connection gets
  // no second reply.
  if (end < 0 || s->property("answered").toBool()) return;
  s->setProperty("answered", true);
  ++requests_;
  lastRequest_ = head.left(end);
  const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
  const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
  const Reply r = byPath_.value(path, default_);
  if (r.closeAtOnce) {
    s->abort();
    s->deleteLater();
    return;
  }
  if (r.silent) return;
  // The socket may be deleted during the delay; the QPointer is then null.
  QPointer<QTcpSocket> sock(s);
  QTimer::singleShot(r.delayMs, this, [sock, r] {
    if (!sock) return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " Reply\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += r.body;
    sock->write(out);
    sock->disconnectFromHost();
  });
}
