#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on the loopback address for tests of what the program
// asks the web: it answers each path with a set reply (status, body,
// content type), late or not at all, or closes the connection at once, and
// counts the requests it read.
class LocalHttpServer : public QObject {
 public:
  struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/html";
    int delayMs = 0;           // wait this long before answering
    bool closeAtOnce = false;  // close the connection without an answer
    bool silent = false;       // never answer
  };

  LocalHttpServer();
  ~LocalHttpServer() override;

  // The reply to every path without one of its own.
  void setReply(const Reply& reply) { default_ = reply; }
  void setReply(const QString& path, const Reply& reply) { byPath_[path] = reply; }

  QUrl url(const QString& path = QStringLiteral("/")) const;
  quint16 port() const;
  int requests() const { return requests_; }
  // The head of the last request read (request line and header lines).
  QByteArray lastRequest() const { return lastRequest_; }

 private:
  void onNewConnection();
  void onReadable(QTcpSocket* s);

  QTcpServer* server_;
  Reply default_;
  QMap<QString, Reply> byPath_;
  int requests_ = 0;
  QByteArray lastRequest_;
};
