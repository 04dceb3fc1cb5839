#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <optional>

#include "support/wait.h"
#include "update/download.h"

namespace {

// A web server that answers every request with an endless chunked body
// (no length announced), sending only as fast as the client takes it, up
// to `total` bytes.
class EndlessServer {
 public:
  explicit EndlessServer(qint64 total) : total_(total), chunk_(64 * 1024, 'x') {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          if (started_ || !s->readAll().contains("\r\n\r\n")) return;
          started_ = true;
          s->write(
              "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
              "Transfer-Encoding: chunked\r\n\r\n");
          more(s);
        });
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, s] { more(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QUrl url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/UpdateMorvane.txt").arg(server_.serverPort()));
  }
  qint64 sent() const { return sent_; }

 private:
  void more(QTcpSocket* s) {
    while (started_ && sent_ < total_ && s->bytesToWrite() < 512 * 1024) {
      s->write(QByteArray::number(chunk_.size(), 16) + "\r\n" + chunk_ + "\r\n");
      sent_ += chunk_.size();
    }
  }
  QTcpServer server_;
  qint64 total_, sent_ = 0;
  QByteArray chunk_;
  bool started_ = false;
};

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
qint64 statusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(qstrlen(key) + 1).trimmed().split(' ')[0].toLongLong();
  return -1;
}

}  // namespace

// An updater answer of 2 GB with no length: refused at the cap, and the
// download never holds more than a few MB of it in memory meanwhile.
TEST(FileDownload, AnEndlessAnswerIsWrittenAsItComesAndRefusedAtTheCap) {
  QTemporaryDir dir;
  EndlessServer server(2LL * 1024 * 1024 * 1024);
  // The peak so far is set back to what is resident now.
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
    GTEST_SKIP() << "the peak of resident memory cannot be reset here";
  reset.close();
  const qint64 before = statusKb("VmRSS");
  const QString path = dir.filePath(QStringLiteral("UpdateMorvane.exe"));
  update::FileDownload download;
  std::optional<bool> result;
  download.start(server.url(), path, [&](bool ok) { result = ok; });
  support::waitUntil([&] { return result.has_value(); }, 120000);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_GT(server.sent(), update::kMaxUpdaterBytes);
  EXPECT_LT(server.sent(), 2LL * update::kMaxUpdaterBytes);
  const qint64 peakGrowthKb = statusKb("VmHWM") - before;
  RecordProperty("peak growth kB", int(peakGrowthKb));
  EXPECT_LT(peakGrowthKb, 32 * 1024) << "peak grew by " << peakGrowthKb << " kB";
}
