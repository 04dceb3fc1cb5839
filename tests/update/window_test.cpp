#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QToolBar>

#include "app/frmmain.h"
#include "core/settingkeys.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/click.h"
#include "support/httpserver.h"
#include "support/wait.h"
#include "testkey.h"
#include "update/frmcheckupdates.h"

using update::frmCheckUpdates;

namespace {

const QString kRetry =
    QStringLiteral("Возможно, отсутствует соединение с интернетом. Повторить попытку?");
const QString kFailed = QStringLiteral("Не могу загрузить файл UpdateMorvane.exe!");
const QByteArray kUpdater = QByteArray("#!/bin/sh\necho updating\n") + QByteArray(3000, '#');

void waitFor(const std::function<bool()>& done, int ms) { support::waitUntil(done, ms); }

// The real program, a local web server with the version page and the
// updater, and the program starter watched.
struct Updating : ::testing::Test {
  LocalHttpServer server;
  TestKey maker;
  std::unique_ptr<RealProgram> program;
  QStringList started;
  QList<QStringList> startedArgs;

  void SetUp() override {
    platform::setProgramStarter([this](const QString& p, const QStringList& a) {
      started << p;
      startedArgs << a;
      return true;
    });
    program = std::make_unique<RealProgram>();
    ASSERT_TRUE(program->started());
    core::keys::write(core::keys::UpdateCheckUrl,
                      server.url(QStringLiteral("/versions")).toString());
    core::keys::write(core::keys::UpdaterUrl,
                      server.url(QStringLiteral("/UpdateMorvane.txt")).toString());
    page(200, "<p>Текущая версия NT.4.0.8)</p>");
    server.setReply(QStringLiteral("/UpdateMorvane.txt"),
                    {200, kUpdater, "application/octet-stream"});
    server.setReply(QStringLiteral("/UpdateMorvane.txt.sig"),
                    {200, maker.sign(kUpdater), "application/octet-stream"});
  }
  void TearDown() override {
    if (program) program->close();
    platform::setProgramStarter(nullptr);
  }

  void page(int status, const QByteArray& body, bool silent = false) {
    server.setReply(QStringLiteral("/versions"), {status, body, "text/html", 0, false, silent});
  }

  // Runs one check to its end with the given answers; returns the window's
  // download folder.
  QString check(std::initializer_list<platform::Answer> answers, int waitMs = 8000) {
    for (auto a : answers) program->dialogs.answer(a);
    QPointer<frmCheckUpdates> w = new frmCheckUpdates(&program->main(), {maker.publicKey(), 50});
    QString folder;
    QObject::connect(w, &QObject::destroyed, [&] {});
    w->Form_Load();
    waitFor(
        [&] {
          if (w) folder = w->downloadFolder();
          return w.isNull();
        },
        waitMs);
    EXPECT_TRUE(w.isNull()) << "the window did not close itself";
    return folder;
  }

  QString lastMessage() const {
    const QStringList m = program->dialogs.messages();
    return m.isEmpty() ? QString() : m.last();
  }
};

}  // namespace

TEST_F(Updating, NewerVersionYesStartsTheVerifiedUpdaterAndCloses) {
  const QString folder = check({platform::Answer::Yes});
  ASSERT_FALSE(folder.isEmpty());
  const QString updater = folder + QStringLiteral("/UpdateMorvane.exe");
  EXPECT_TRUE(program->dialogs.messages().last().startsWith(QStringLiteral(
      "У вас установлена устаревшая версия программы NT.4.0.7. Обновить до версии NT.4.0.8?")));
  ASSERT_EQ(started, QStringList{updater});
  EXPECT_TRUE(startedArgs.first().isEmpty());
  QFile f(updater);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), kUpdater);
  EXPECT_TRUE(QFileInfo(updater).permissions() & QFileDevice::ExeOwner);
  EXPECT_EQ(QFileInfo(folder).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  waitFor([&] { return !program->main().isVisible(); }, 2000);
  EXPECT_FALSE(program->main().isVisible());
}

TEST_F(Updating, FilesThatAreNotTheMakersNeverStart) {
  struct Case {
    const char* name;
    LocalHttpServer::Reply sig;
  };
  TestKey stranger;
  const Case cases[] = {
      {"signed by another key", {200, stranger.sign(kUpdater)}},
      {"signature of other bytes", {200, maker.sign("other bytes")}},
      {"no signature", {404, "not found"}},
  };
  for (const Case& c : cases) {
    server.setReply(QStringLiteral("/UpdateMorvane.txt.sig"), c.sig);
    const QString folder = check({platform::Answer::Yes});
    EXPECT_EQ(lastMessage(), kFailed) << c.name;
    EXPECT_TRUE(started.isEmpty()) << c.name;
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/UpdateMorvane.exe"))) << c.name;
    EXPECT_TRUE(program->main().isVisible()) << c.name;
  }
  // An updater that is not there at all.
  server.setReply(QStringLiteral("/UpdateMorvane.txt"), {404, "not found"});
  check({platform::Answer::Yes});
  EXPECT_EQ(lastMessage(), kFailed);
  EXPECT_TRUE(started.isEmpty());
  // No updater address.
  core::keys::write(core::keys::UpdaterUrl, QString());
  check({platform::Answer::Yes});
  EXPECT_EQ(lastMessage(), kFailed);
  EXPECT_TRUE(started.isEmpty());
}

TEST_F(Updating, AnswersAndRetries) {
  // The same version: nothing to do.
  page(200, "NT.4.0.7)");
  check({});
  EXPECT_EQ(
      lastMessage(),
      QStringLiteral("У вас установлена последняя версия NT.4.0.7. Обновление не требуется."));
  // A newer one declined: nothing downloaded.
  page(200, "NT.4.0.9)");
  const int before = server.requests();
  check({platform::Answer::No});
  EXPECT_EQ(server.requests(), before + 1);
  EXPECT_TRUE(started.isEmpty());
  // An error page: the retry question, whatever it shows.
  page(404, "NT.4.0.9)");
  check({platform::Answer::No});
  EXPECT_EQ(lastMessage(), kRetry);
  // A silent page: the question after the ten steps; Yes asks again.
  page(200, "", true);
  const int silentBefore = server.requests();
  check({platform::Answer::Yes, platform::Answer::No}, 10000);
  EXPECT_EQ(server.requests(), silentBefore + 2);
  EXPECT_EQ(lastMessage(), kRetry);
  // A refused port: the question, and the program goes on.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
  probe.close();
  core::keys::write(core::keys::UpdateCheckUrl, refused);
  check({platform::Answer::No});
  EXPECT_EQ(lastMessage(), kRetry);
  EXPECT_TRUE(program->main().isVisible());
  EXPECT_TRUE(started.isEmpty());
}

// The user's path: the start-up check finds a newer version, the toolbar
// button opens the window, which checks again.
TEST_F(Updating, ToolbarButtonOpensTheCheck) {
  page(200, "NT.4.0.7)");
  program->main().SetUpdatesAvailable(true);
  // On a 1366x768 screen the whole toolbar shows.
  program->main().resize(1366, 740);
  QCoreApplication::processEvents();
  QAction* tlb = program->main().action(QStringLiteral("tlbUpdate"));
  QWidget* button = program->main().tbToolBar->widgetForAction(tlb);
  ASSERT_TRUE(button);
  const int before = server.requests();
  support::clickAt(button, Qt::LeftButton);
  waitFor(
      [&] {
        return program->dialogs.messages().size() > 0 &&
               !program->main().findChild<frmCheckUpdates*>();
      },
      5000);
  EXPECT_EQ(server.requests(), before + 1);
  EXPECT_EQ(
      lastMessage(),
      QStringLiteral("У вас установлена последняя версия NT.4.0.7. Обновление не требуется."));
  EXPECT_EQ(program->main().findChild<frmCheckUpdates*>(), nullptr);
}

// The start after an update ("U") removes what earlier downloads left in
// the data folder and nothing else: a link named like a download folder
// goes as a link, a folder of another user stays, and of the user's own
// folders only the downloaded files go.
TEST(UpdateStart, RemovesOnlyWhatTheDownloadsWrote) {
  QTemporaryDir victim;
  const QString exe = QString::fromLatin1(update::kUpdaterFileName);
  auto put = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("data") == 4;
  };
  ASSERT_TRUE(put(victim.filePath("photo.jpg")) && put(victim.filePath(exe)));
  QString folder, own;
  bool otherOwner = false;
  RealProgram program(
      [&](data::Database&) {
        folder = platform::dataDir();
        const QDir d(folder);
        ASSERT_TRUE(QFile::link(victim.path(), d.filePath("updater-link")));
        ASSERT_TRUE(QFile::link(victim.path() + "/missing", d.filePath("updater-broken")));
        // The user's own: one as a download leaves it, one with more in it,
        // one whose updater is a link to a file elsewhere.
        own = update::newDownloadFolder(folder);
        ASSERT_TRUE(put(own + "/" + exe) && put(own + "/" + exe + ".sig"));
        ASSERT_TRUE(d.mkdir("updater-more"));
        ASSERT_TRUE(put(d.filePath("updater-more/" + exe)) &&
                    put(d.filePath("updater-more/notes.txt")));
        ASSERT_TRUE(d.mkdir("updater-linked"));
        ASSERT_TRUE(QFile::link(victim.filePath("photo.jpg"), d.filePath("updater-linked/" + exe)));
        // Another user's (possible only where the test may give files away).
        ASSERT_TRUE(d.mkdir("updater-other"));
        ASSERT_TRUE(put(d.filePath("updater-other/" + exe)));
        otherOwner =
            ::chown(QFile::encodeName(d.filePath("updater-other/" + exe)).constData(), 65534,
                    65534) == 0 &&
            ::chown(QFile::encodeName(d.filePath("updater-other")).constData(), 65534, 65534) == 0;
      },
      {QStringLiteral("U")});
  ASSERT_TRUE(program.started());
  const QDir d(folder);
  EXPECT_TRUE(QFile::exists(victim.filePath("photo.jpg")));
  EXPECT_TRUE(QFile::exists(victim.filePath(exe)));
  EXPECT_FALSE(QFileInfo(d.filePath("updater-link")).isSymLink());
  EXPECT_FALSE(QFileInfo(d.filePath("updater-broken")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(own));
  EXPECT_FALSE(QFile::exists(d.filePath("updater-more/" + exe)));
  EXPECT_TRUE(QFile::exists(d.filePath("updater-more/notes.txt")));
  EXPECT_FALSE(QFileInfo::exists(d.filePath("updater-linked")));
  if (otherOwner) {
    EXPECT_TRUE(QFile::exists(d.filePath("updater-other/" + exe)));
  }
  program.close();
  if (!otherOwner) GTEST_SKIP() << "no other user to give a folder to";
}
