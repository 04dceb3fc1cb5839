/*
 * Tests the request for the version page on two levels: the helpers that judge an address, weigh
 * the connection state and decode a body, and whole requests run against a local HTTP server. The
 * whole requests go through ask(), which waits until the callback has fired and returns an
 * Outcome. A request that fails still has to call back, with an empty page, so the tests check
 * answered and page separately.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTcpServer>

#include "support/httpserver.h"
#include "support/wait.h"
#include "update/request.h"

using update::VersionRequest;

namespace {

// Runs one request to its answer (or 8 s) and gives what it answered.
struct Outcome {
  // Tells a callback without a page from a callback that never came; page is empty in both cases.
  bool answered = false;
  std::optional<QString> page;
};

Outcome ask(const QUrl& url, int timeoutMs = update::kRequestTimeoutMs) {
  Outcome out;
  VersionRequest req;
  // The callback writes into out by reference, so out is declared before req and outlives it.
  req.start(
      url,
      [&](const std::optional<QString>& p) {
        out.answered = true;
        out.page = p;
      },
      timeoutMs);
  support::waitUntil([&] { return out.answered; }, 8000);
  return out;
}

QByteArray cp1251(const QString& s) { return QStringEncoder("windows-1251").encode(s); }

}  // namespace

TEST(VersionRequest, AddressesAndConnectionState) {
  using update::Reachability;
  EXPECT_TRUE(update::allowedUrl(QUrl(QStringLiteral("https://example.org/v.html"))));
  EXPECT_TRUE(update::allowedUrl(QUrl(QStringLiteral("http://127.0.0.1:8080/v"))));
  EXPECT_TRUE(update::allowedUrl(QUrl(QStringLiteral("http://localhost/v"))));
  EXPECT_TRUE(update::allowedUrl(QUrl(QStringLiteral("http://[::1]/v"))));
  EXPECT_FALSE(update::allowedUrl(QUrl(QStringLiteral("http://example.org/v"))));
  EXPECT_FALSE(update::allowedUrl(QUrl(QStringLiteral("ftp://example.org/v"))));
  EXPECT_FALSE(update::allowedUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
  EXPECT_FALSE(update::allowedUrl(QUrl()));

  const QUrl remote(QStringLiteral("https://example.org/v"));
  const QUrl local(QStringLiteral("http://127.0.0.1:1/v"));
  // Being disconnected holds back only the remote address, since loopback needs no network; an
  // unknown state still lets the request go.
  EXPECT_FALSE(update::shouldSend(Reachability::Disconnected, remote));
  EXPECT_TRUE(update::shouldSend(Reachability::Disconnected, local));
  EXPECT_TRUE(update::shouldSend(Reachability::Unknown, remote));
  EXPECT_TRUE(update::shouldSend(Reachability::Online, remote));
}

TEST(VersionRequest, DecodesByTheDeclaredCharset) {
  const QString text = QStringLiteral("Версия NT.4.0.8)");
  // With no charset, or one that does not exist as in the last line, the bytes are read as
  // windows-1251.
  EXPECT_EQ(update::decodeBody(cp1251(text), "text/html"), text);
  EXPECT_EQ(update::decodeBody(text.toUtf8(), "text/html; charset=UTF-8"), text);
  EXPECT_EQ(update::decodeBody(text.toUtf8(), "text/html; charset=\"utf-8\""), text);
  EXPECT_EQ(update::decodeBody(cp1251(text), "text/html; charset=no-such-set"), text);
}

TEST(VersionRequest, SendsThePartsHeadersAndReadsTheBody) {
  LocalHttpServer server;
  // The body is windows-1251 and the type names no charset, so the comparison below also covers
  // the fallback decoding.
  server.setReply({200, cp1251(QStringLiteral("Новая NT.4.0.8)")), "text/html"});
  const Outcome o = ask(server.url(QStringLiteral("/versions")));
  ASSERT_TRUE(o.answered);
  ASSERT_TRUE(o.page);
  EXPECT_EQ(*o.page, QStringLiteral("Новая NT.4.0.8)"));
  const QByteArray head = server.lastRequest();
  EXPECT_TRUE(head.startsWith("GET /versions HTTP/1.1")) << head.constData();
  EXPECT_TRUE(head.contains("Accept-Charset: windows-1251")) << head.constData();
  EXPECT_TRUE(head.contains("Keep-Alive: 300")) << head.constData();
  EXPECT_TRUE(head.contains("Content-Type: application/x-www-form-urlencoded")) << head.constData();
}

// Each of these is no answer at all.
TEST(VersionRequest, FailuresGiveNoAnswer) {
  LocalHttpServer server;
  // The error bodies carry a version text, so a body taken in spite of its status would show up as
  // a page.
  server.setReply(QStringLiteral("/404"), {404, "NT.9.0.0)"});
  server.setReply(QStringLiteral("/500"), {500, "NT.9.0.0)"});
  // Status 200 and ten bytes over the limit, so only the size can be the reason for refusal.
  server.setReply(QStringLiteral("/big"), {200, QByteArray(update::kMaxBodyBytes + 10, 'x')});
  server.setReply(QStringLiteral("/closed"), {200, "", "text/html", 0, true});
  server.setReply(QStringLiteral("/late"), {200, "NT.9.0.0)", "text/html", 1500});
  for (const char* path : {"/404", "/500", "/big", "/closed"}) {
    const Outcome o = ask(server.url(QString::fromLatin1(path)));
    EXPECT_TRUE(o.answered) << path;
    EXPECT_FALSE(o.page) << path;
  }
  // An answer after the time limit is not taken.
  const Outcome late = ask(server.url(QStringLiteral("/late")), 300);
  EXPECT_TRUE(late.answered);
  EXPECT_FALSE(late.page);

  // A port nobody listens on, and a host that does not exist.
  QTcpServer probe;
  // Port 0 lets the system pick a free port; closing the probe then leaves that port without a
  // listener.
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 freePort = probe.serverPort();
  probe.close();
  const Outcome refused = ask(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(freePort)));
  EXPECT_TRUE(refused.answered);
  EXPECT_FALSE(refused.page);
  const Outcome nohost = ask(QUrl(QStringLiteral("https://versions.invalid/")));
  EXPECT_TRUE(nohost.answered);
  EXPECT_FALSE(nohost.page);
  // Plain http to another host is never sent.
  const Outcome plain = ask(QUrl(QStringLiteral("http://versions.invalid/")));
  // An address that is not allowed still answers through the callback, so the caller is not left
  // waiting.
  EXPECT_TRUE(plain.answered);
  EXPECT_FALSE(plain.page);
}
