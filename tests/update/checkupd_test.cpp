#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include "app/frmmain.h"
#include "core/settingkeys.h"
#include "realprogram.h"
#include "support/httpserver.h"
#include "support/wait.h"

namespace {

// The real program started with the version page at `url`.
std::unique_ptr<RealProgram> startWith(const QString& url) {
  return std::make_unique<RealProgram>(RealProgram::Fill{}, QStringList{}, [url] {
    core::keys::write(core::keys::UpdateCheckUrl, url);
  });
}

void waitFor(const std::function<bool()>& done, int ms) { support::waitUntil(done, ms); }

void spin(int ms) {
  waitFor([] { return false; }, ms);
}

struct UpdateState {
  QString caption;
  bool enabled;
  bool operator==(const UpdateState& o) const {
    return caption == o.caption && enabled == o.enabled;
  }
};

// The toolbar button and the menu entry always show the same.
UpdateState state(app::frmMain& w) {
  QAction* tlb = w.action(QStringLiteral("tlbUpdate"));
  QAction* mnu = w.action(QStringLiteral("mnuCheckUpdates"));
  EXPECT_EQ(tlb->text(), mnu->text());
  EXPECT_EQ(tlb->isEnabled(), mnu->isEnabled());
  return {tlb->text(), tlb->isEnabled()};
}

const UpdateState kNone{QStringLiteral("Обновлений нет"), false};
const UpdateState kNewer{QStringLiteral("Есть обновления"), true};

}  // namespace

// The start-up check against a local version page, one case a row: the
// program's own version is NT.4.0.7.
TEST(CheckUPD, MarksTheUpdateButtonFromTheVersionPage) {
  struct Case {
    const char* name;
    LocalHttpServer::Reply reply;
    UpdateState expected;
  };
  const Case cases[] = {
      {"newer", {200, "<li>Версия NT.4.0.8) от 1 мая</li>"}, kNewer},
      {"same", {200, "<li>NT.4.0.7)</li>"}, kNone},
      {"older", {200, "<li>NT.4.0.6)</li>"}, kNone},
      {"no marker", {200, "<li>nt.4.0.9)</li>"}, kNone},
      {"error page with a newer version", {404, "NT.4.0.9) not here"}, kNone},
  };
  for (const Case& c : cases) {
    LocalHttpServer server;
    server.setReply(c.reply);
    auto p = startWith(server.url(QStringLiteral("/versions")).toString());
    ASSERT_TRUE(p->started()) << c.name;
    const qsizetype before = p->dialogs.messages().size();
    waitFor([&] { return server.requests() == 1 && state(p->main()) == c.expected; }, 3000);
    spin(200);
    EXPECT_EQ(server.requests(), 1) << c.name;
    EXPECT_TRUE(state(p->main()) == c.expected)
        << c.name << ": " << state(p->main()).caption.toStdString();
    EXPECT_EQ(p->dialogs.messages().size(), before) << c.name;
    p->close();
  }
}

// A page that stays silent: the window is on screen while the request is
// still out, and after the time limit nothing has changed.
TEST(CheckUPD, SilentPageLeavesTheStateAndNeverHoldsTheStart) {
  LocalHttpServer server;
  server.setReply({200, "NT.4.0.9)", "text/html", 0, false, true});
  auto p = startWith(server.url().toString());
  ASSERT_TRUE(p->started());
  EXPECT_TRUE(p->main().isVisible());
  waitFor([&] { return server.requests() == 1; }, 2000);
  EXPECT_EQ(server.requests(), 1);
  EXPECT_TRUE(state(p->main()) == kNone);
  const qsizetype before = p->dialogs.messages().size();
  spin(6000);
  EXPECT_TRUE(state(p->main()) == kNone);
  EXPECT_EQ(p->dialogs.messages().size(), before);
  p->close();
}

// No server, no such host, no address: no message, and the program goes on.
TEST(CheckUPD, UnreachablePagesAndNoAddress) {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
  probe.close();
  for (const QString& url : {refused, QStringLiteral("https://versions.invalid/")}) {
    auto p = startWith(url);
    ASSERT_TRUE(p->started());
    const qsizetype before = p->dialogs.messages().size();
    spin(1500);
    EXPECT_TRUE(state(p->main()) == kNone) << url.toStdString();
    EXPECT_EQ(p->dialogs.messages().size(), before) << url.toStdString();
    EXPECT_TRUE(p->main().isVisible());
    p->close();
  }
  LocalHttpServer server;
  server.setReply({200, "NT.4.0.9)"});
  {
    auto p = startWith(QString());
    ASSERT_TRUE(p->started());
    spin(500);
    EXPECT_TRUE(state(p->main()) == kNone);
    p->close();
  }
  EXPECT_EQ(server.requests(), 0);
}
