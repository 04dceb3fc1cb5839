/*
 * Checks the login rules and drives the login, tips, rules, about and view-settings windows as a
 * user would: the tests build the real widgets, click them, and read back labels, stored settings
 * and the clipboard. An AppFixture points the settings store at a temporary folder, so it has to
 * exist before a test writes a key or builds a window that reads one. Message, colour and font
 * dialogs go through platform::ScriptedDialogs, which plays back queued answers and keeps the
 * messages shown. Windows that block their caller are handled by onNextModal, which must be called
 * before the code that opens them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <ctime>

#include "app/frmabout.h"
#include "app/frmadvice.h"
#include "app/frmhelpres.h"
#include "app/frmlogin.h"
#include "app/frmscreen.h"
#include "app/login.h"
#include "core/settingkeys.h"
#include "fixture.h"
#include "platform/password.h"
#include "platform/shell.h"
#include "support/layoutcheck.h"

using namespace app;
namespace keys = core::keys;

namespace {

// Runs `fn` on the modal window that opens next.
void onNextModal(std::function<void(QWidget*)> fn) {
  // A zero timer fires only once an event loop runs. Queued before the blocking call, it is
  // delivered by the modal window's own loop; `fn` is copied into the lambda because this function
  // has returned by then.
  QTimer::singleShot(0, [fn] {
    QWidget* w = QApplication::activeModalWidget();
    // With no modal window up, `fn` is skipped silently, so the failure shows in the caller's
    // later expectations.
    if (w) fn(w);
  });
}

// Serves windows with one or two password boxes: a box that isn't found is passed over. cmdOK is
// looked up without a check, so the window must have it.
void typeAndOk(QWidget* w, const QString& user, const QString& p1, const QString& p2) {
  // A read-only user box keeps its text, and `user` is then ignored.
  if (auto* u = w->findChild<QLineEdit*>(QStringLiteral("txtUserName")); u && !u->isReadOnly())
    u->setText(user);
  if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))) e->setText(p1);
  if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("txtPassword1"))) e->setText(p2);
  w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
}

}  // namespace

// "Иван#1#rec" is cut at its second '#', so a user name may contain '#' while the record may not.
TEST(Login, StoredUserIsTextBeforeTheLastHash) {
  EXPECT_EQ(login::parseLoginString(QStringLiteral("Иван#1#rec")).user, QStringLiteral("Иван#1"));
  EXPECT_EQ(login::parseLoginString(QStringLiteral("Иван#1#rec")).record, QStringLiteral("rec"));
  // A null string has no '#' and must give an empty record.
  EXPECT_EQ(login::parseLoginString(QString()).record, QString());
}

// Some cases break two rules at once to fix the order. A blank user with "a"/"b" reports NoUser,
// not Mismatch; ""/"x" reports Mismatch, not NoPassword. Passwords made only of spaces count as
// none.
TEST(Login, PasswordWindowChecksInOrder) {
  using C = login::NewPasswordCheck;
  struct {
    const char *user, *p1, *p2;
    C expect;
  } cases[] = {{"  ", "a", "b", C::NoUser},  {"u", "a", "b", C::Mismatch},
               {"u", "", "", C::NoPassword}, {"u", "   ", "   ", C::NoPassword},
               {"u", "", "x", C::Mismatch},  {"u", "Пароль", "Пароль", C::Ok}};
  for (const auto& c : cases)
    EXPECT_EQ(login::checkNewPassword(QString::fromUtf8(c.user), QString::fromUtf8(c.p1),
                                      QString::fromUtf8(c.p2)),
              c.expect)
        << c.user << "/" << c.p1 << "/" << c.p2;
}

TEST(Login, UserPasswordMasterPasswordAndEarlierRecords) {
  // The first check needs a store without any login, which the fixture's new settings file gives.
  AppFixture f;
  // No stored login: only the empty password.
  EXPECT_TRUE(login::acceptPassword(QString()));
  login::storeLogin(QStringLiteral("secretary"), QStringLiteral("Зал-7"));
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("Зал-7")));
  // Differs from the stored password only in the case of its first letter.
  EXPECT_FALSE(login::acceptPassword(QStringLiteral("зал-7")));
  // Refused here and accepted below: the master password counts only once its record has been
  // written.
  EXPECT_FALSE(login::acceptPassword(QStringLiteral("master")));
  keys::write(keys::MasterPassword, platform::password::makeRecord(QStringLiteral("master")));
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("master")));

  // An earlier reversible record opens once and is replaced by a hash.
  keys::write(keys::LoginString, QStringLiteral("old#95|94|93"));
  // The wrong try comes first, to show that a failed attempt leaves the old record usable for the
  // right one.
  EXPECT_FALSE(login::acceptPassword(QStringLiteral("ABC")));
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("abc")));
  // The successful entry has rewritten LoginString: the user part stays "old" and only the record
  // after the '#' changes form.
  const auto now = login::parseLoginString(keys::read(keys::LoginString));
  EXPECT_EQ(now.user, QStringLiteral("old"));
  EXPECT_FALSE(platform::password::isLegacyRecord(now.record));
  // The same password must now pass against the new record, not the replaced one.
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("abc")));

  // An unreadable record lets nothing but the master password through.
  keys::write(keys::LoginString, QStringLiteral("old#95|x"));
  // An unreadable record isn't treated like a missing login, for which the empty password would
  // do.
  EXPECT_FALSE(login::acceptPassword(QString()));
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("master")));
}

TEST(Login, MasterPasswordOpensOnlyInTheCurrentForm) {
  AppFixture f;
  login::storeLogin(QStringLiteral("secretary"), QStringLiteral("user"));
  // "abc" in the earlier reversible coding.
  keys::write(keys::MasterPassword, QStringLiteral("95|94|93"));
  // Unlike a user's record, a master record in the earlier form is refused even with its right
  // password.
  EXPECT_FALSE(login::acceptPassword(QStringLiteral("abc")));
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("user")));
  // It is also not converted: the stored text stays as it was, including after the user's own
  // successful login.
  EXPECT_EQ(keys::read(keys::MasterPassword), QStringLiteral("95|94|93"));
  keys::write(keys::MasterPassword, platform::password::makeRecord(QStringLiteral("abc")));
  EXPECT_TRUE(login::acceptPassword(QStringLiteral("abc")));
}

// Without USER (and its stand-ins) the account name comes from the system's
// account database, as `id -un` reports it.
TEST(LoginWindow, AccountNameWithoutTheEnvironment) {
  // No login is stored, so the window has no saved user name to show and falls back on the account
  // name.
  AppFixture f;
  QProcess id;
  id.start(QStringLiteral("id"), {QStringLiteral("-un")});
  // Both assertions stand before the environment is changed, so an early return here leaves
  // nothing to restore.
  ASSERT_TRUE(id.waitForFinished(5000));
  const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
  ASSERT_FALSE(expected.isEmpty());
  // Keeps the old values for restoring. qgetenv gives a null array for an unset variable and an
  // empty one for a variable set to nothing, so isNull() below tells which ones to put back.
  std::vector<std::pair<const char*, QByteArray>> saved;
  for (const char* v : {"USER", "LOGNAME", "USERNAME"}) {
    saved.emplace_back(v, qgetenv(v));
    qunsetenv(v);
  }
  // Has to be built while the three variables are unset. The text is copied at once, and the
  // environment is restored before the comparison for the sake of later tests in the same process.
  frmLogin w;
  const QString shown = w.txtUserName->text();
  for (const auto& [v, value] : saved)
    if (!value.isNull()) qputenv(v, value);
  EXPECT_EQ(shown, expected);
}

TEST(LoginWindow, WrongPasswordWarnsAndStaysThenRightOneCloses) {
  AppFixture f;
  // The '#' in the user name takes the last-hash rule through storing, reading back and display.
  login::storeLogin(QStringLiteral("secretary#2"), QStringLiteral("pw"));
  platform::ScriptedDialogs d;
  frmLogin w;
  EXPECT_EQ(w.txtUserName->text(), QStringLiteral("secretary#2"));
  EXPECT_TRUE(w.txtPassword->echoMode() == QLineEdit::Password);
  w.show();
  w.txtPassword->setText(QStringLiteral("bad"));
  w.cmdOK->click();
  // Comparing the whole list also proves that the warning came exactly once.
  EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Неверный пароль, попробуйте еще раз!")});
  EXPECT_FALSE(w.OK);
  EXPECT_TRUE(w.isVisible());
  // The rejected text is left selected, so the next typing replaces it.
  EXPECT_EQ(w.txtPassword->selectedText(), QStringLiteral("bad"));
  w.txtPassword->setText(QStringLiteral("pw"));
  w.cmdOK->click();
  EXPECT_TRUE(w.OK);
  EXPECT_FALSE(w.isVisible());
}

// The second argument of mnuPassword_Click is the tick's present state and the result is the new
// one: false stays false on cancel, false becomes true once a password is set, and true becomes
// false once it is confirmed.
TEST(LoginWindow, SwitchingTheLoginOnAndOff) {
  AppFixture f;
  platform::ScriptedDialogs d;
  // Cancelled password window: the tick goes away, nothing is written.
  onNextModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(mnuPassword_Click(nullptr, false));
  EXPECT_FALSE(login::loginOn());

  onNextModal([](QWidget* w) {
    typeAndOk(w, QStringLiteral("Секретарь"), QStringLiteral("1"), QStringLiteral("1"));
  });
  EXPECT_TRUE(mnuPassword_Click(nullptr, false));
  EXPECT_TRUE(login::loginOn());
  // The switch is kept as one fixed text for on and another for off; the second is checked after
  // switching off.
  EXPECT_EQ(keys::read(keys::WinState), QStringLiteral("7413085216"));
  EXPECT_EQ(d.messages().back(), QStringLiteral("Пароль для входа в программу установлен!"));
  EXPECT_FALSE(keys::read(keys::LoginString).contains(QStringLiteral("#1")));

  // Switching off asks for the new password in the login window.
  onNextModal([](QWidget* w) {
    // Checked inside the callback, because the window exists only while mnuPassword_Click is
    // blocked.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Отменить пароль"));
    typeAndOk(w, QString(), QStringLiteral("1"), QString());
  });
  EXPECT_FALSE(mnuPassword_Click(nullptr, true));
  EXPECT_EQ(keys::read(keys::WinState), QStringLiteral("2580143865"));
  EXPECT_EQ(d.messages().back(), QStringLiteral("Использование пароля отменено!"));
  // Switching off leaves the user name in the store.
  EXPECT_EQ(login::parseLoginString(keys::read(keys::LoginString)).user,
            QStringLiteral("Секретарь"));
}

TEST(TipsWindow, StepsThroughElevenTipsAndKeepsTheSwitch) {
  AppFixture f;
  // The captions and click counts below are written for eleven tips, so another number stops the
  // test here.
  ASSERT_EQ(adviceTexts().size(), 11);
  // Both addresses are written before the window is built; the last tip's link and copy button use
  // them.
  keys::write(FaqUrl, QStringLiteral("https://example.org/faq"));
  keys::write(SupportMail, QStringLiteral("help@example.org"));
  {
    frmAdvice w;
    w.show();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Совет 1 из 11"));
    EXPECT_FALSE(w.Command1[1]->isEnabled());
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_TRUE(w.Image2->isVisible());
    // Command1[0] steps forward and Command1[1] back: ten clicks lead from tip 1 to tip 11, where
    // forward is disabled.
    for (int i = 0; i < 10; ++i) w.Command1[0]->click();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Совет 11 из 11"));
    EXPECT_FALSE(w.Command1[0]->isEnabled());
    EXPECT_TRUE(w.Label3->isVisible());
    EXPECT_TRUE(w.Command2->isVisible());
    w.Command2->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("help@example.org"));
    // A label has no click(), so a real mouse event is sent to it.
    QTest::mouseClick(w.Label3, Qt::LeftButton);
    EXPECT_EQ(platform::openedDocuments().back(), QStringLiteral("https://example.org/faq"));
    // Back on tip 10, neither the link of tip 11 nor the picture of tip 1 may show.
    w.Command1[1]->click();
    EXPECT_FALSE(w.Label3->isVisible());
    EXPECT_FALSE(w.Image2->isVisible());
    w.Check1->setChecked(true);
    w.Command1[2]->click();
  }
  EXPECT_EQ(keys::read(keys::ShowAdvice), 1);
  frmAdvice again;
  EXPECT_TRUE(again.Check1->isChecked());
  // The tick is remembered but the position isn't: the index counts from 0, so a new window starts
  // at "Совет 1".
  EXPECT_EQ(again.current(), 0);
}

// A fixed dialog frame without minimise and maximise buttons, every caption
// whole on every tip.
TEST(TipsWindow, FixedFrameAndWholeCaptions) {
  AppFixture f;
  keys::write(FaqUrl, QStringLiteral("https://example.org/faq"));
  keys::write(SupportMail, QStringLiteral("help@example.org"));
  frmAdvice w;
  w.show();
  const Qt::WindowFlags flags = w.windowFlags();
  // This hint turns off the default title bar buttons, so only those asked for explicitly appear.
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "no buttons added by the platform";
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed frame";
  // Each pass measures a tip and then steps on. On the last pass the button is already disabled at
  // tip 11, so its click does nothing.
  for (int i = 0; i < 11; ++i) {
    // Lets pending layout and paint events finish, so that the captions are measured at their
    // final sizes.
    QApplication::processEvents();
    EXPECT_EQ(support::cutTexts(w), QStringList()) << "tip " << i + 1;
    w.Command1[0]->click();
  }
}

TEST(RulesWindow, FileByDisciplineAndTheMessageForAMissingFile) {
  // Some cases set two flags to fix which wins: AER beats TRIO, and ART beats DUET. With no flag
  // set the rhythmic rules are chosen, and ART names no file.
  struct {
    void (*set)(core::MainState&);
    const char* file;
    const char* suffix;
  } cases[] = {
      {[](core::MainState& s) { s.EST = true; }, "RulesEST.rtf", " (Эстетическая Гимнастика)"},
      {[](core::MainState& s) { s.AER = s.TRIO = true; }, "RulesAER.rtf", " (Спортивная Аэробика)"},
      {[](core::MainState& s) { s.DUET = true; }, "RulesDTR.rtf", " (Дуэты и Трио)"},
      {[](core::MainState&) {}, "Rules2.rtf", " (Художественная Гимнастика)"},
      {[](core::MainState& s) { s.ART = s.DUET = true; }, "", " (Споривная Гимнастика)"},
  };
  for (const auto& c : cases) {
    // A new state for each case keeps one case's flags out of the next.
    core::MainState s;
    c.set(s);
    const RulesChoice r = rulesFor(s);
    EXPECT_EQ(r.file, QString::fromUtf8(c.file));
    EXPECT_EQ(r.captionSuffix, QString::fromUtf8(c.suffix));
  }

  platform::ScriptedDialogs d;
  core::MainState kat;
  kat.KAT = true;
  frmHelpRes w(kat);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Правила подсчета оценок (Ката Киокусинкай)"));
  EXPECT_TRUE(d.messages().isEmpty()) << "the message comes over the window, once it stands";
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(d.messages(),
            QStringList{QStringLiteral("Файл RulesKAT.rtf поврежден или отсутствует или открыт!")});
  EXPECT_TRUE(w.isVisible()) << "the window stays open, empty";
  EXPECT_TRUE(w.RichTextBox1->toPlainText().isEmpty());
  // "OK" 1045 twips above the outer bottom edge: no wide empty band under it.
  EXPECT_LT(w.height() - w.Command1->geometry().bottom(), 20);
  // Together with the line above, this holds the gap under the button between 2 and 20 pixels.
  EXPECT_GT(w.height() - w.Command1->geometry().bottom(), 2);

  core::MainState art;
  art.ART = art.ART_FIG = true;
  frmHelpRes a(art);
  a.show();
  // The one message is still that of the first window.
  EXPECT_EQ(d.messages().size(), 1) << "artistic texts read no file";
  // isVisible() needs the parents shown too, hence the show() above. With ART_FIG set, boxes 1 and
  // 2 appear and box 0 stays hidden.
  EXPECT_TRUE(a.Text1[2]->isVisible());
  EXPECT_TRUE(a.Text1[1]->isVisible());
  EXPECT_FALSE(a.Text1[0]->isVisible());
}

TEST(AboutBox, ShowsVersionBuildDateAndCopiesAddresses) {
  AppFixture f;
  // Set before the box is built, which puts it into the version line.
  core::app().AppVersion = QStringLiteral("NT.4.0.7");
  // A file changed on 14.12.2026 gives that date.
  QFile stamped(f.dir.filePath(QStringLiteral("prog")));
  ASSERT_TRUE(stamped.open(QIODevice::WriteOnly));
  // The time is local and half an hour before midnight, so a date taken in UTC would come out as
  // the 15th in zones behind UTC.
  ASSERT_TRUE(stamped.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(23, 30)),
                                  QFileDevice::FileModificationTime));
  stamped.close();
  EXPECT_EQ(buildDateText(stamped.fileName()), QStringLiteral("14.12.2026"));

  // The box: the running program's own date, read here through the C library.
  struct stat sb {};
  ASSERT_EQ(::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &sb), 0);
  std::tm local{};
  localtime_r(&sb.st_mtime, &local);
  // "dd.mm.yyyy" takes ten characters and a terminator, eleven in all.
  char date[16];
  std::strftime(date, sizeof date, "%d.%m.%Y", &local);
  frmAbout w;
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Дата сборки: ") + QString::fromLatin1(date));
  // tm_year counts from 1900; the version line carries the year of the program file's date.
  EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Версия NT.4.0.7 (%1)").arg(local.tm_year + 1900));
  EXPECT_EQ(w.Text2[2]->text(), QSysInfo::machineHostName());
  w.Command5[2]->click();
  EXPECT_EQ(QApplication::clipboard()->text(), QSysInfo::machineHostName());
}

// The first address of the first adapter and of the second: loopback and
// adapters that are down or have no IPv4 address do not count.
TEST(AboutBox, AddressesOfTheFirstTwoAdapters) {
  // The first three entries are passed over: loopback, down, no address. The fourth gives ip1 from
  // its first address, the fifth gives ip2, and the sixth is left out because two are already
  // found.
  const std::vector<Adapter> adapters = {
      {true, true, {QStringLiteral("127.0.0.1")}},
      {false, false, {QStringLiteral("10.9.9.9")}},
      {true, false, {}},
      {true, false, {QStringLiteral("192.168.1.5"), QStringLiteral("192.168.1.6")}},
      {true, false, {QStringLiteral("10.0.0.2")}},
      {true, false, {QStringLiteral("172.16.0.1")}},
  };
  const NetworkIdentity id = networkIdentity(adapters, QStringLiteral("judge-pc"));
  EXPECT_EQ(id.ip1, QStringLiteral("192.168.1.5"));
  EXPECT_EQ(id.ip2, QStringLiteral("10.0.0.2"));
  EXPECT_EQ(id.name, QStringLiteral("judge-pc"));
  const NetworkIdentity one = networkIdentity({adapters[3]}, QString());
  EXPECT_EQ(one.ip1, QStringLiteral("192.168.1.5"));
  EXPECT_EQ(one.ip2, QString()) << "one adapter: the second box stays empty";
}

TEST(ViewSettings, ControlsActOnTheMainWindowAtOnce) {
  AppFixture f;
  // The data file has to be in place before start(), so that the program finds a database to open.
  f.putTemplate(f.dbFile);
  auto started = f.start();
  ASSERT_TRUE(started.window);
  frmMain& m = *started.window;
  platform::ScriptedDialogs d;
  frmScreen w(m);
  EXPECT_TRUE(w.Option1[1]->isChecked()) << "small pictures by default";
  EXPECT_TRUE(w.Check3->isChecked());

  w.Option1[0]->setChecked(true);
  EXPECT_EQ(core::state().iml, 0);
  EXPECT_EQ(m.tvTreeView->iconSize(), QSize(32, 32));
  w.Option1[2]->setChecked(true);
  EXPECT_EQ(m.tvTreeView->iconSize(), QSize(0, 0));

  // The style is 0 or 1, so an odd number of clicks ends on the other value: from 1 the three
  // clicks give 0, 1, 0.
  const int root = m.treeLineStyle();
  w.Check4->click();
  w.Check4->click();
  w.Check4->click();
  EXPECT_EQ(m.treeLineStyle(), 1 - root) << "each click flips the root lines";

  w.Check3->setChecked(false);
  EXPECT_EQ(m.toolbarStyle(), 0);
  // Set to the opposite of the list's present state, since setting a check box to the value it
  // already has signals nothing.
  w.Check2->setChecked(!m.lvListView->gridLines());
  EXPECT_EQ(m.lvListView->gridLines(), w.Check2->isChecked());

  // A cancelled dialog changes nothing; a chosen colour is applied.
  const qint32 before = m.lvListView->backColor();
  // No answer is queued yet, so the colour dialog counts as cancelled.
  w.Command2_Click(2);
  EXPECT_EQ(m.lvListView->backColor(), before);
  d.answerColor(QColor(10, 20, 30));
  w.Command2_Click(2);
  EXPECT_EQ(m.lvListView->backColor(), platform::rgbValue(10, 20, 30));
  QFont big(QStringLiteral("DejaVu Sans"), 14);
  big.setStrikeOut(true);
  // The list gets an underline and the chosen font a strike-through, to tell which attributes come
  // from which: size from the choice, underline from the list, strike-through from neither.
  QFont list = m.lvListView->font();
  list.setUnderline(true);
  m.lvListView->setFont(list);
  d.answerFont(big);
  w.Command2_Click(1);
  EXPECT_DOUBLE_EQ(m.lvListView->font().pointSizeF(), 14);
  EXPECT_TRUE(m.lvListView->font().underline()) << "underline kept";
  EXPECT_FALSE(m.lvListView->font().strikeOut()) << "strike-through not taken";
  w.Command1[1]->click();  // "Отмена" keeps every change
  EXPECT_EQ(m.toolbarStyle(), 0);
  m.close();
}
