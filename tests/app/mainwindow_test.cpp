/*
 * Runs the program's start and drives its main window, working on the data folder of an
 * AppFixture. A test first puts the data file, the template or both in place and registers command
 * handlers of its own, then calls start(), which returns the window, an ended flag and an exit
 * code. Message boxes are collected by a ScriptedDialogs, so that object has to exist before the
 * start. Results are read from the handlers' log, the global state, the database and the settings
 * store. Database and popup host outlive a window, so the restart test releases both before it
 * starts again.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include "app/layout.h"
#include "app/mainsettings.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "data/records.h"
#include "fixture.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "support/asuser.h"
#include "update/frmcheckupdates.h"

using platform::ScriptedDialogs;
namespace keys = core::keys;

namespace {

// A tree node as the tree's builder makes it.
void addNode(QTreeWidget* tv, const QString& text, const QString& key) {
  auto* it = new QTreeWidgetItem(tv, QStringList{text});
  // The key is what SelectedKey() later reports for the node, so the tests compare against it; the
  // text plays no part in that.
  it->setData(0, core::kNodeKeyRole, key);
  it->setData(0, core::kNodeTagRole, text);
}

// Turns the event loop five times, 5 ms each, so that a timer which is started by another timer's
// handler still gets its turn before the test looks at the log.
void pump() {
  for (int i = 0; i < 5; ++i) QTest::qWait(5);
}

}  // namespace

// With neither file there is nothing to open: one critical box, exit code 1 and no window. A
// refused login also ends the start, but with exit code 0.
TEST(Start, WithoutDatabaseAndTemplateTellsAndEnds) {
  AppFixture f;
  ScriptedDialogs dialogs;
  auto r = f.start();
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(r.window);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(core::kDbMissingMessage));
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Critical);
}

// The template is used up rather than copied: afterwards the data file exists, the template is
// gone and the documents folder has been made. It does not count as an upgrade, because there was
// no older data file to carry over, so DBUpgraded stays false.
TEST(Start, LoneTemplateBecomesTheDataFileAndTheWindowOpens) {
  AppFixture f;
  f.putTemplate(f.tmplFile);
  QStringList log;
  // These handlers must be in place before start(), since the load itself calls them; the shared
  // log then gives their order across all four.
  f.record(QStringLiteral("BuildTree"), log);
  f.record(QStringLiteral("BuildList"), log);
  f.record(QStringLiteral("frmWinsock.Load"), log);
  f.record(QStringLiteral("frmAdvice"), log);
  ScriptedDialogs dialogs;
  auto r = f.start();
  ASSERT_TRUE(r.window);
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.messages().join('|').toStdString();
  EXPECT_TRUE(QFileInfo(f.dbFile).isFile());
  EXPECT_FALSE(QFileInfo(f.tmplFile).exists());
  EXPECT_TRUE(QFileInfo(f.data + "/Документы").isDir());
  EXPECT_EQ(core::db().count(data::Table::EVENTS), 0);
  EXPECT_FALSE(core::state().DBUpgraded);
  // Load steps, the tips, then, once the window has been painted, the
  // network window loaded hidden.
  EXPECT_EQ(log, (QStringList{"BuildTree", "BuildList", "frmAdvice", "frmWinsock.Load"}));
  EXPECT_TRUE(r.window->action("mnuResTable")->isVisible());
  EXPECT_TRUE(r.window->windowTitle().endsWith("NT.4.0.7"));
  EXPECT_FALSE(core::state().FormLoading);
  EXPECT_FALSE(core::state().NodeClickLock);
  r.window->close();
}

TEST(Start, TemplateBesideTheDataFileCarriesEveryRow) {
  AppFixture f;
  {
    // The braces around this setup close the connection before the start, which has to replace the
    // file.
    auto db = data::Database::create(f.dbFile);
    const auto ev = data::addTreeRow(*db, data::Table::EVENTS, 'R', QString(),
                                     {{"EVENT_NAME", QStringLiteral("Первенство города")}});
    // The date is left null on purpose. The check below uses isNull, so an upgrade that turned
    // null into an empty string would fail here.
    data::addTreeRow(*db, data::Table::DATES, 'D', ev.fullKey, {{"DATE_NAME", QVariant()}});
  }
  f.putTemplate(f.tmplFile);
  ScriptedDialogs dialogs;
  auto r = f.start();
  ASSERT_TRUE(r.window);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(core::state().DBUpgraded);
  EXPECT_FALSE(QFileInfo(f.tmplFile).exists());
  EXPECT_EQ(core::db().count(data::Table::EVENTS,
                             data::Where::eq("EVENT_NAME", QStringLiteral("Первенство города"))),
            1);
  EXPECT_EQ(core::db().count(data::Table::DATES, data::Where::isNull("DATE_NAME")), 1);
  // The upgrade keeps exactly one backup of the file it replaced.
  EXPECT_EQ(QDir(f.data).entryList({"*.bak"}).size(), 1);
  r.window->close();
}

TEST(Start, BrokenTemplateShowsTheErrorAndKeepsTheDataFile) {
  AppFixture f;
  {
    auto db = data::Database::create(f.dbFile);
    db->insert(data::Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Кубок")}});
  }
  QFile t(f.tmplFile);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  // Two 4096-byte blocks of one repeated byte are not an SQLite file, so the upgrade fails when it
  // tries to use the template.
  t.write(QByteArray(8192, '\x7f'));
  t.close();
  QFile d(f.dbFile);
  ASSERT_TRUE(d.open(QIODevice::ReadOnly));
  // The whole file is read before the start and compared byte for byte afterwards, with the
  // program still running. Even a failed upgrade, or simply opening the file, must not have
  // written to it.
  const QByteArray before = d.readAll();
  d.close();
  ScriptedDialogs dialogs;
  auto r = f.start();
  ASSERT_TRUE(r.window);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].text.startsWith("Не удалось обновить файл базы данных"));
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Critical);
  EXPECT_FALSE(core::state().DBUpgraded);
  EXPECT_EQ(core::db().count(data::Table::EVENTS), 1);  // the old file opens
  ASSERT_TRUE(d.open(QIODevice::ReadOnly));
  EXPECT_EQ(d.readAll(), before);
  r.window->close();
}

namespace {

// Gives the path in the form the message boxes use: absolute and with the platform's separators,
// so backslashes on Windows.
QString native(const QString& p) {
  return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

// True only when the insert is refused with the read-only message. A write that succeeds and a
// DbError with any other text both give false, so a test cannot pass on an unrelated failure. On
// success the row stays in the database.
bool writeFails() {
  try {
    core::db().insert(data::Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Кубок")}});
  } catch (const data::DbError& e) {
    return e.message().startsWith(QStringLiteral("Изменения не могут быть сохранены"));
  }
  return false;
}

}  // namespace

TEST(Start, ReadOnlyDataFileIsSaidAtStartAndNeverReplaced) {
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "older file, template beside it" : "current file");
    AppFixture f;
    {
      auto db = data::Database::create(f.dbFile);
      db->insert(data::Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Кубок")}});
      // Dropping a column leaves the schema behind the template's, which is what makes this file
      // need an upgrade. In the other pass the file is current and no template is put beside it.
      if (older) db->exec(QStringLiteral("ALTER TABLE GIRLS DROP COLUMN GIRL_PERFORM"));
    }
    if (older) f.putTemplate(f.tmplFile);
    // Done last, after the rows and the schema change have been written, because the setup itself
    // needs to write to the file.
    QFile::setPermissions(f.dbFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ScriptedDialogs dialogs;
    auto r = f.start();
    ASSERT_TRUE(r.window);
    ASSERT_FALSE(dialogs.shown().empty());
    const QString reason =
        "Файл базы данных \"" + native(f.dbFile) + "\" доступен только для чтения.";
    // Both texts carry the same reason. The older file's box also says that the upgrade did not
    // happen, since the user then works with the old layout and not only without saving.
    EXPECT_EQ(dialogs.shown()[0].text,
              older ? "Файл базы данных \"VelskoDB.mdb\" не обновлен: " + reason +
                          "\n\nФайл открыт в прежнем виде только для чтения. Изменения не могут "
                          "быть сохранены!"
                    : reason + "\n\nИзменения не могут быть сохранены!");
    EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Exclamation);
    EXPECT_FALSE(core::state().DBUpgraded);
    // The template must survive a refused upgrade so that it can be tried again; in the
    // current-file pass there was none to begin with. No backup may appear either, as nothing was
    // replaced.
    EXPECT_EQ(QFileInfo::exists(f.tmplFile), older);
    EXPECT_TRUE(QDir(f.data).entryList({"*.bak"}).isEmpty());
    EXPECT_EQ(core::db().count(data::Table::EVENTS), 1);
    EXPECT_TRUE(writeFails());
    r.window->close();
  }
}

TEST(Start, DamageAfterAnInterruptedWriteNamesTheBackup) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  int root = 0, pageSize = 0;
  {
    auto db = data::Database::open(f.dbFile);
    // The rows give the index on GIRL_NAME real cells, so that the bytes overwritten later belong
    // to stored entries and not to unused space.
    for (int i = 0; i < 20; ++i)
      db->insert(data::Table::GIRLS, {{"GIRL_NAME", QStringLiteral("Участница %1").arg(i)}});
    // The index is found by its SQL text, so its name does not matter. SQLite numbers pages from
    // 1, and the root page number together with the page size gives the place in the file to
    // damage.
    root = db->scalar(data::Table::GIRLS,
                      QStringLiteral("(SELECT rootpage FROM sqlite_master WHERE type = 'index' "
                                     "AND tbl_name = 'GIRLS' AND sql LIKE '%GIRL_NAME%')"))
               .toInt();
    pageSize =
        db->scalar(data::Table::GIRLS, QStringLiteral("(SELECT page_size FROM pragma_page_size)"))
            .toInt();
  }
  // The copy is taken before the damage and follows the name pattern of the program's own backups;
  // the message is expected to find it and name it.
  const QString bak = f.data + "/VelskoDB.mdb.20260101-000000.bak";
  ASSERT_TRUE(QFile::copy(f.dbFile, bak));
  {
    // The index's cells lie at the end of its page; a journal that is
    // left says the last session stopped inside a write.
    QFile file(f.dbFile);
    ASSERT_TRUE(root > 0 && file.open(QIODevice::ReadWrite));
    // Page n ends at byte n * pageSize. With page 5 and 4096-byte pages the seek goes to 20480 -
    // 24 = 20456, and the 16 bytes written there stop 8 bytes short of the page's end, so the
    // neighbouring page is untouched.
    file.seek(qint64(root) * pageSize - 24);
    file.write(QByteArray(16, 'Z'));
    QFile j(f.dbFile + "-journal");
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    // SQLite does not roll back a journal whose header is zeroed, so it cannot repair or alter the
    // page. The file only serves as the sign of an interrupted write.
    j.write(QByteArray(512, '\0'));
  }
  ScriptedDialogs dialogs;
  auto r = f.start();
  ASSERT_TRUE(r.window);
  ASSERT_FALSE(dialogs.shown().empty());
  // Only the beginning and the end of the text are compared, because the errors listed between
  // them come from the database check and their wording is not fixed here.
  const QString text = dialogs.shown()[0].text;
  EXPECT_TRUE(text.startsWith("Работа с файлом базы данных \"" + native(f.dbFile) +
                              "\" была прервана, и проверка нашла в нем ошибки:\n\n"))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith(
      "\n\nЗакройте программу и замените файл \"VelskoDB.mdb\" его резервной копией \"" +
      native(bak) + "\".\n\nФайл открыт только для чтения. Изменения не могут быть сохранены!"))
      << text.toStdString();
  EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Critical);
  EXPECT_TRUE(writeFails());
  r.window->close();
}

// A folder the program cannot write in: the superuser can, so the start runs
// in a child process as an ordinary user.
TEST(Start, ReadOnlyFolderAsAnOrdinaryUser) {
  // The test runs itself again in another process. In the child childDir() is set, and this branch
  // does the actual checks on folders the parent has prepared; the parent goes on below, builds
  // the folders and starts the child.
  if (!asuser::childDir().isEmpty()) {
    for (const char* folder : {"none", "current"}) {
      SCOPED_TRACE(folder);
      AppFixture f;
      const QString data = QDir(asuser::childDir()).filePath(QString::fromLatin1(folder));
      // Points the program at the parent's folder instead of the fixture's own, so it has to be
      // set before start().
      qputenv("TARVEX_DATA_DIR", data.toLocal8Bit());
      ScriptedDialogs dialogs;
      auto r = f.start();
      ASSERT_TRUE(r.window);
      ASSERT_FALSE(dialogs.shown().empty());
      const QString text = dialogs.shown()[0].text;
      const QString folderReason =
          "Папка \"" + QDir::toNativeSeparators(data) + "\" доступна только для чтения.";
      if (QByteArray(folder) == "none") {
        // Nothing was there to be left unchanged: the empty template opens.
        EXPECT_EQ(text,
                  "Не удалось создать файл базы данных \"VelskoDB.mdb\" из шаблона.\n\n" +
                      folderReason +
                      " (3051)\n\nОткрыта пустая база данных. Изменения не могут быть сохранены!");
        EXPECT_EQ(core::db().count(data::Table::EVENTS), 0);
      } else {
        EXPECT_EQ(text, folderReason + "\n\nИзменения не могут быть сохранены!");
        EXPECT_EQ(core::db().count(data::Table::EVENTS), 1);
      }
      EXPECT_TRUE(writeFails());
      r.window->close();
    }
    return;
  }
  QTemporaryDir dir;
  // QTemporaryDir makes its folder accessible to its owner only. Without these rights the child's
  // user could not even reach the folders inside it.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  for (const char* folder : {"none", "current"}) {
    const QString d = dir.filePath(QString::fromLatin1(folder));
    ASSERT_TRUE(QDir().mkpath(d));
    const QString tmpl = d + "/tmpVelskoDB.mdb";
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_BIN_DIR "/tmpVelskoDB.mdb"), tmpl));
    QFile::setPermissions(
        tmpl, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QByteArray(folder) == "current") {
      // The data file is the child's, and already up to date.
      const QString db = d + "/VelskoDB.mdb";
      ASSERT_TRUE(QFile::copy(tmpl, db));
      data::Database::open(db)->insert(data::Table::EVENTS,
                                       {{"EVENT_NAME", QStringLiteral("Кубок")}});
      // The file itself is writable for the child, so the refusal it meets can only come from the
      // folder.
      ASSERT_TRUE(asuser::giveToChild(db));
      QFile::remove(tmpl);
    }
    // Write permission goes last, since the copying and removing above need it.
    ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0555), 0);
  }
  const asuser::Run run =
      asuser::runChild(QStringLiteral("Start.ReadOnlyFolderAsAnOrdinaryUser"), dir.path());
  // Write permission is given back so that QTemporaryDir can delete the contents. This stands
  // before the skip below, which leaves the test at once.
  for (const char* folder : {"none", "current"})
    ::chmod(QFile::encodeName(dir.filePath(QString::fromLatin1(folder))).constData(), 0755);
  if (!run.skipReason.isEmpty()) GTEST_SKIP() << run.skipReason.toStdString();
  EXPECT_TRUE(run.passed()) << run.output.toStdString();
  // The empty database the child worked with must not have left a data file in the folder.
  EXPECT_FALSE(QFile::exists(dir.filePath("none/VelskoDB.mdb")));
}

TEST(Start, UpdateSwitchTellsTheVersionAndRemovesTheUpdater) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  for (bool updaterPresent : {true, false}) {
    SCOPED_TRACE(updaterPresent);
    const QString updater = f.data + "/" + update::kUpdaterFileName;
    // An earlier download's private folder goes too.
    const QString folder = update::newDownloadFolder(f.data);
    if (updaterPresent) {
      // Both files are closed when this block ends, before the start tries to delete them; Windows
      // would refuse to delete an open file.
      QFile u(updater);
      ASSERT_TRUE(u.open(QIODevice::WriteOnly));
      QFile inFolder(folder + "/" + update::kUpdaterFileName);
      ASSERT_TRUE(inFolder.open(QIODevice::WriteOnly));
    }
    ScriptedDialogs dialogs;
    auto r = f.start({"U"});
    ASSERT_TRUE(r.window);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        "Обновления установлены, текущая версия программы: NT.4.0.7. \n\n"));
    EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Information);
    EXPECT_FALSE(QFileInfo::exists(updater));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A missing updater does not cut the load short: the menu pictures are on.
    EXPECT_FALSE(r.window->action("mnuFileClose")->icon().isNull());
    EXPECT_FALSE(core::state().NodeClickLock);
    r.window->close();
    // The window goes first and the database after it, so that the next pass opens the data file
    // afresh.
    r.window.reset();
    core::closeDb();
  }
  // A switch the program does not know is ignored without a box.
  ScriptedDialogs quiet;
  auto r = f.start({"X"});
  EXPECT_TRUE(quiet.shown().empty());
  r.window->close();
}

TEST(Start, LoginSwitchAsksTheLoginWindowWhenItIsThere) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  keys::write(keys::WinState, QString::fromLatin1(keys::kLoginOn));
  int asked = 0;
  // The query below is put into the command table directly, not through the fixture, so its name
  // is added to the fixture's list by hand.
  f.registered << "frmLogin";
  core::commands().setQuery("frmLogin", [&] {
    ++asked;
    // The login window answers no, which ends the start quietly: exit code 0 and not 1, as this is
    // the user's choice and not an error.
    return false;
  });
  auto refused = f.start();
  EXPECT_TRUE(refused.ended);
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_EQ(asked, 1);
  // Off (or any other text): no login window.
  keys::write(keys::WinState, QString::fromLatin1(keys::kLoginOff));
  auto r = f.start();
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(r.window);
  EXPECT_FALSE(r.window->action("mnuPassword")->isChecked());
  r.window->close();
}

TEST(MainWindow, FailingLoadStepShowsItsMarkerAndReleasesTheLocks) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  // The exception stands for a load step that fails. Its number and text both reappear in the box,
  // followed by the marker of the step that was running.
  f.set("BuildTree", [] { throw data::DbError(3078, QStringLiteral("Нет таблицы")); });
  QStringList log;
  f.record("CheckUPD", log);
  ScriptedDialogs dialogs;
  auto r = f.start();
  ASSERT_TRUE(r.window);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0], "Error 3078 Нет таблицы. String: 271");
  EXPECT_TRUE(log.isEmpty());  // the steps after it do not run
  // The load sets both locks while it runs. If a failure left them on, the window would stay open
  // but ignore the user's clicks.
  EXPECT_FALSE(core::state().FormLoading);
  EXPECT_FALSE(core::state().NodeClickLock);
  r.window->close();
}

TEST(MainWindow, SettingsSurviveARestartAndBadOnesFallBack) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  {
    // An empty store: the defaults, the size within the screen with its frame.
    auto r = f.start();
    app::frmMain& w = *r.window;
    const QSize screen = w.screen()->availableGeometry().size();
    // The default size is cut to the screen less 16 by 40 pixels for the frame. At 15 twips a
    // pixel it is 1280 by 711; on a 1024 by 768 work area the width becomes 1008 and the height
    // stays 711.
    EXPECT_EQ(
        w.size(),
        QSize(platform::twips(19200), platform::twips(10665)).boundedTo(screen - QSize(16, 40)));
    EXPECT_EQ(w.tvTreeView->font().family(), "MS Sans Serif");
    EXPECT_TRUE(w.lvListView->gridLines());
    EXPECT_TRUE(w.lvListView->backgroundPicture());
    EXPECT_EQ(w.toolbarStyle(), 1);
    EXPECT_TRUE(w.action("CheckTime")->isChecked());
    EXPECT_TRUE(core::state().TimeCheck);
    EXPECT_EQ(core::popupHost()->item("mnuBeep")->isChecked(), true);
    // From here to close() every value differs from the default checked above, so the second start
    // can only show it by reading the store. Closing the window is what writes the settings.
    w.resize(1100, 700);
    w.move(30, 40);
    QFont tf = w.tvTreeView->font();
    tf.setBold(true);
    tf.setPointSizeF(10.5);
    w.tvTreeView->setFont(tf);
    w.lvListView->setGridLines(false);
    w.lvListView->setColors(platform::rgbValue(10, 20, 30),
                            platform::sysColor(platform::kColorWindow));
    w.setToolbarStyle(0);
    w.action("CheckTime")->setChecked(false);
    w.SizeControls(3000);
    w.close();
  }
  EXPECT_EQ(platform::settings::read("TimeCheck"), "0");
  // The window colour is a system colour code with the top bit set, so as a signed 32-bit number
  // it is stored negative.
  EXPECT_EQ(platform::settings::read("ListBackColor"), "-2147483643");
  EXPECT_EQ(platform::settings::read("ViewMode"), "3");
  // The list has no columns yet: the saved column layout is left alone.
  EXPECT_FALSE(platform::settings::contains("ColPos"));
  platform::settings::write("TreeIml", "abc");  // unreadable: its default
  // Both outlive the window. Without releasing them the second start would meet the first run's
  // open database and popup menus, and would not be a real restart.
  core::closeDb();
  core::releasePopupHost();
  {
    ScriptedDialogs dialogs;
    auto r = f.start();
    app::frmMain& w = *r.window;
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(w.size(), QSize(1100, 700));
    EXPECT_EQ(w.pos(), QPoint(30, 40));
    EXPECT_TRUE(w.tvTreeView->font().bold());
    EXPECT_DOUBLE_EQ(w.tvTreeView->font().pointSizeF(), 10.5);
    EXPECT_FALSE(w.lvListView->gridLines());
    EXPECT_EQ(w.lvListView->textColor(), platform::rgbValue(10, 20, 30));
    EXPECT_EQ(w.toolbarStyle(), 0);
    EXPECT_FALSE(w.action("CheckTime")->isChecked());
    EXPECT_TRUE(core::state().TimeCheck);  // on in every run
    EXPECT_EQ(core::state().iml, 1);
    // The splitter sits on a whole pixel, so the value read back in twips may differ slightly from
    // the 3000 that was saved.
    EXPECT_NEAR(platform::toTwips(w.control("imgSplitter")->x()), 3000, 15);
    w.close();
  }
}

TEST(MainWindow, ClosingClosesTheOtherWindowsNewestFirst) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  auto r = f.start();
  QStringList order;
  // Notes its name when it is closed, with a plus if UnloadAll was already set at that moment.
  // "second+" thus shows both the order and that the flag is raised before the other windows are
  // closed.
  struct Probe : QWidget {
    QStringList* order;
    Probe(QStringList* o, const QString& n) : order(o) { setObjectName(n); }
    void closeEvent(QCloseEvent* e) override {
      *order << objectName() + (core::state().UnloadAll ? "+" : "-");
      e->accept();
    }
  };
  Probe a(&order, "first"), b(&order, "second");
  a.show();
  b.show();
  b.hide();  // a loaded, hidden window (as the network window) closes too
  r.window->runMenuItem("mnuFileClose");
  EXPECT_EQ(order, (QStringList{"second+", "first+"}));
  EXPECT_TRUE(core::state().UnloadAll);
}

TEST(MainWindow, DeferredTimersOpenTheirWindowAfterTheCommand) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  auto r = f.start();
  app::frmMain& w = *r.window;
  QStringList log;
  for (const char* n : {"frmEvent", "frmResults", "frmFind"}) f.record(n, log);
  // With an empty tree the results and the search do nothing.
  w.action("mnuFileResults")->trigger();
  w.action("tlbExtFind")->trigger();
  // Waiting here shows that no timer was started at all; an empty log straight after the triggers
  // would only show that none had fired yet.
  pump();
  EXPECT_TRUE(log.isEmpty());
  addNode(w.tvTreeView, "Кубок", "1R");
  // Two triggers before the event loop runs start the same timer again, so the window opens once.
  w.action("mnuFileResults")->trigger();
  w.action("mnuFileResults")->trigger();
  EXPECT_TRUE(log.isEmpty());  // not while the command runs
  EXPECT_TRUE(w.TimerEnabled(3));
  // Cleared first, so that the value checked next must come from the search command.
  core::state().CallFrom = 0;
  w.action("tlbExtFind")->trigger();
  EXPECT_EQ(core::state().CallFrom, core::kCallFromMain);
  w.action("mnuFileNew")->trigger();
  EXPECT_TRUE(core::state().AddEvent);
  pump();
  // The timers' relative order is not part of what is tested, so the log is sorted before it is
  // compared.
  log.sort();
  EXPECT_EQ(log, (QStringList{"frmEvent", "frmFind", "frmResults"}));  // each once
  EXPECT_FALSE(w.TimerEnabled(3));
  w.close();
}

TEST(MainWindow, EveryCommandReachesItsTarget) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  auto r = f.start();
  app::frmMain& w = *r.window;
  // Some commands do nothing while the tree is empty, so one node is needed for all of them to
  // run.
  addNode(w.tvTreeView, "Кубок", "1R");
  QStringList log;
  // menu or toolbar item -> what it runs
  const std::vector<std::pair<const char*, const char*>> table = {
      {"mnuFileLoad", "LoadGirls"},
      {"mnuFileExcel", "toExcel"},
      {"mnuMedal", "frmMedals"},
      {"mnuRegions", "frmRegions"},
      {"mnuResTable", "frmResTable"},
      {"mnuInfo", "EventInfo"},
      {"mnuProg", "EventProg"},
      {"mnuListOfGirls", "ListOfGirls"},
      {"mnuStProt", "StartProt"},
      {"mnuJudges", "JudgesTeam"},
      {"mnuJudgesList", "JudgesTeam_"},
      {"mnuSvod", "SvodProt"},
      {"mnuDblank_new", "frmDblank"},
      {"mnuScreen", "frmScreen"},
      {"mnuCalendar", "frmCalendar"},
      {"mnuUnloadEvent", "frmEventUnload"},
      {"mnuLoadEvent", "frmEventLoad"},
      {"mnuPassword", "mnuPassword_Click"},
      {"mnuHelpFilePDF", "mnuHelpFilePDF_Click"},
      {"mnuNetManual", "mnuNetManual_Click"},
      {"mnuHelpFilePDF_FIN", "mnuHelpFilePDF_FIN_Click"},
      {"mnuAdvice", "frmAdvice(1)"},
      {"mnuRules", "frmHelpRes"},
      {"mnuAbout", "frmAbout"},
      {"Load", "LoadGirls"},
      {"Start", "StartEvent"},
      {"tlbDoc", "frmAllDoc"},
      {"mnuView", "frmScreen"},
      {"tlbExcel", "toExcel"},
      {"tlbInfo", "EventInfo"},
      {"tlbProg", "EventProg"},
      {"tlbListOfGirls", "ListOfGirls"},
      {"tlbDoc_St", "StartProt"},
      {"tlbJudges", "JudgesTeam"},
      {"tlbDoc_Itog", "SvodProt"},
      {"tlbBankD", "frmDblank"},
      {"tlbBankSec", "mnuBankSec_Click"},
      {"tlbBankE_ind", "mnuBlancE_IND_Click"},
      {"tlbBankE_gr", "mnuBlancE_GR_Click"},
  };
  for (const auto& [item, target] : table) {
    QString t = QString::fromLatin1(target);
    // A handler is registered under the bare name, while the log shows the call with its argument.
    // "frmAdvice(1)" is therefore registered as "frmAdvice" but compared in full.
    t.remove("(1)");
    // Several rows share a target, such as toExcel from the menu and from the toolbar, and one
    // handler serves them all.
    if (!f.registered.contains(t)) f.record(t, log);
  }
  for (const auto& [item, target] : table) {
    SCOPED_TRACE(item);
    QAction* a = w.action(item);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEnabled());
    log.clear();
    // Set again for every row, so that each of the two ways to LoadGirls has to clear it by
    // itself.
    core::state().ChangeFlow = true;
    a->trigger();
    EXPECT_EQ(log, QStringList{QString::fromLatin1(target)});
    if (QString(target) == "LoadGirls") {
      EXPECT_FALSE(core::state().ChangeFlow);
    }
  }
  // Web addresses and the working folder go to the desktop's opener.
  platform::clearOpenedDocuments();
  w.action("mnuFIGdoc")->trigger();
  w.action("mnuProgFolder")->trigger();
  EXPECT_EQ(platform::openedDocuments().size(), 2);
  EXPECT_FALSE(w.action("mnuSite")->isEnabled());  // no address set
  w.close();
}

TEST(MainWindow, CommandsOfMissingSubsystemsAreDisabledUntilRegistered) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  auto r = f.start();
  app::frmMain& w = *r.window;
  for (const char* n :
       {"mnuFileNew", "mnuMedal", "New", "Start", "tlbDoc", "mnuScreen", "mnuAbout"})
    EXPECT_FALSE(w.action(n)->isEnabled()) << n;
  EXPECT_FALSE(w.action("mnuCheckUpdates")->isEnabled());
  EXPECT_EQ(w.action("tlbUpdate")->text(), "Обновлений нет");
  EXPECT_TRUE(w.action("mnuFileClose")->isEnabled());
  EXPECT_FALSE(w.action("mnuWebCam")->isVisible());
  // Registering a handler enables its items in the window that is already open. One name can serve
  // several items: frmEvent switches on both the menu entry and the toolbar button.
  f.set("frmEvent", [] {});
  f.set("frmAllDoc", [] {});
  EXPECT_TRUE(w.action("mnuFileNew")->isEnabled());
  EXPECT_TRUE(w.action("New")->isEnabled());
  EXPECT_TRUE(w.action("tlbDoc")->isEnabled());
  w.SetUpdatesAvailable(true);
  EXPECT_TRUE(w.action("mnuCheckUpdates")->isEnabled());
  EXPECT_EQ(w.action("mnuCheckUpdates")->text(), "Есть обновления");
  w.close();
}

TEST(MainWindow, JudgingButtonNeedsATreeAndAlternates) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  auto r = f.start();
  app::frmMain& w = *r.window;
  QStringList log;
  f.record("StartEvent", log);
  QAction* start = w.action("Start");
  start->trigger();
  EXPECT_TRUE(start->isChecked());  // the look toggles,
  EXPECT_TRUE(log.isEmpty());       // nothing opens
  // The second click brings the button back to its raised look, so that the clicks made with a
  // node in the tree start from the unpressed state.
  start->trigger();
  addNode(w.tvTreeView, "Кубок", "1R");
  auto* bar = w.findChild<QScrollBar*>("FlatScrollBar1");
  // Shown by hand so that the check after the release proves that the release hides it.
  bar->show();
  start->trigger();
  EXPECT_TRUE(w.StartPressed());
  start->trigger();
  EXPECT_FALSE(w.StartPressed());
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(log, (QStringList{"StartEvent", "StartEvent"}));
  w.close();
}

TEST(MainWindow, GripDragsClampAndLayTheTreeOut) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  auto r = f.start();
  app::frmMain& w = *r.window;
  w.resize(1200, 800);
  // Lets the resize reach the window before its width is used for the limits below.
  QTest::qWait(1);
  QWidget* tree = w.control("tvTreeView");
  QWidget* bar = w.findChild<QWidget*>("picSplitter");
  w.imgSplitter_MouseDown();
  EXPECT_TRUE(bar->isVisible());
  // The bar and the tree have different limits. With a layout width of 18000 twips the bar moves
  // between 500 and 17500, while on release the tree gets no less than 1500 and no more than half,
  // 9000. The tree is laid out only on release.
  w.imgSplitter_MouseMove(-100000);
  EXPECT_EQ(bar->x(), platform::twips(500));
  w.imgSplitter_MouseUp();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(tree->width(), platform::twips(1500));
  w.imgSplitter_MouseDown();
  w.imgSplitter_MouseMove(100000);
  EXPECT_EQ(bar->x(), platform::twips(w.layoutWindowWidth() - 500));
  w.imgSplitter_MouseUp();
  EXPECT_EQ(tree->width(), platform::twips(w.layoutWindowWidth() / 2));
  // Moving without a press does nothing.
  const int before = bar->x();
  w.imgSplitter_MouseMove(-100000);
  EXPECT_EQ(bar->x(), before);
  // Too narrow a window is widened.
  w.resize(50, 800);
  // The allowance of 15 twips covers rounding to whole pixels.
  EXPECT_GE(w.layoutWindowWidth(), app::layout::kMinWindowWidth - 15);
  w.close();
}

TEST(Start, FirstNodeIsSelectedAndClickedOnce) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  QStringList log;
  f.set("BuildTree", [&] {
    QTreeWidget* tv = core::mainWindow()->treeView();
    addNode(tv, "Кубок", "1R");
    addNode(tv, "Первенство", "2R");
  });
  // Adds " locked" when the click runs under NodeClickLock. The plain "1R" expected below shows
  // that the load has let go of the lock before it runs the first click, and that it clicks once.
  f.set("tvTreeView_NodeClick", [&] {
    log << core::mainWindow()->SelectedKey() + (core::state().NodeClickLock ? " locked" : "");
  });
  auto r = f.start();
  EXPECT_EQ(log, QStringList{"1R"});
  EXPECT_EQ(r.window->SelectedKey(), "1R");
  // A selection made by the user runs the node click.
  EXPECT_TRUE(r.window->SelectNode("2R"));
  EXPECT_EQ(log, (QStringList{"1R", "2R"}));
  r.window->close();
}

TEST(Start, AfterAnUpgradeEveryGroupIsRenumberedOnceAndFolded) {
  AppFixture f;
  {
    auto db = data::Database::create(f.dbFile);
    db->insert(data::Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Кубок")}});
  }
  f.putTemplate(f.tmplFile);
  QStringList log;
  // Builds 1R > 1D with two groups: 1F holding 1S and 2S, and 2F holding 3S. Renumbering selects
  // the first S node of each group, so 1S and 3S are logged and 2S is not.
  f.set("BuildTree", [] {
    QTreeWidget* tv = core::mainWindow()->treeView();
    auto node = [](QTreeWidgetItem* parent, const QString& key) {
      auto* it = new QTreeWidgetItem(parent, QStringList{key});
      it->setData(0, core::kNodeKeyRole, key);
      it->setExpanded(true);
      return it;
    };
    addNode(tv, "Кубок", "1R");
    QTreeWidgetItem* day = node(tv->topLevelItem(0), "1D");
    QTreeWidgetItem* g1 = node(day, "1F");
    node(g1, "1S");
    node(g1, "2S");
    node(node(day, "2F"), "3S");
    // The node is opened here so that finding it folded after the start proves the load did it.
    tv->topLevelItem(0)->setExpanded(true);
  });
  f.set("CalcNumbersFlowChange", [&] { log << core::mainWindow()->SelectedKey(); });
  auto r = f.start();
  EXPECT_TRUE(core::state().DBUpgraded);
  EXPECT_EQ(log, (QStringList{"1S", "3S"}));
  EXPECT_FALSE(r.window->treeView()->topLevelItem(0)->isExpanded());
  r.window->close();
}

TEST(MainWindow, SavedTreeWidthHoldsFromTheFirstLayout) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  // The node click at the end of the load lays the window out before it is
  // shown; the saved width must not be clamped to a not-yet-sized window.
  f.set("BuildTree", [] { addNode(core::mainWindow()->treeView(), "Кубок", "1R"); });
  f.set("tvTreeView_NodeClick", [] {
    // Feeds the splitter's current position back in as the new width. Had an earlier layout
    // clamped it, the smaller value would be read here and kept for good.
    core::mainWindow()->SizeControls(int(
        platform::toTwips(core::mainWindow()->widget()->findChild<QWidget*>("imgSplitter")->x())));
  });
  auto r = f.start();
  QTest::qWait(5);
  EXPECT_EQ(r.window->control("tvTreeView")->width(), platform::twips(5000));
  // The list starts 40 twips to the right of the tree's 5000, which leaves room for the splitter.
  EXPECT_EQ(r.window->control("lvListView")->x(), platform::twips(5040));
  r.window->close();
}
