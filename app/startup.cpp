#include "app/startup.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "app/framewindows.h"
#include "app/frmmain.h"
#include "app/frmmnupict.h"
#include "app/icons.h"
#include "app/mainsettings.h"
#include "boards/board.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "documents/register.h"
#include "event/register.h"
#include "exchange/register.h"
#include "finals/commands.h"
#include "groups/register.h"
#include "media/register.h"
#include "network/frmwinsock.h"
#include "network/register.h"
#include "participants/register.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "platform/translations.h"
#include "results/register.h"
#include "schedule/register.h"
#include "scoring/aerobics/panel.h"
#include "scoring/artistic/grid.h"
#include "scoring/fitness/panel.h"
#include "scoring/kata/panel.h"
#include "scoring/panel.h"
#include "tree/register.h"
#include "update/commands.h"

namespace cmd = core::cmd;

namespace app {

bool databasePresent() {
  const QString tmpl = QString::fromUtf8(core::kTemplateFileName);
  return QFileInfo(core::defaultDbPath()).isFile() ||
         QFileInfo(platform::dataFile(tmpl)).isFile() || QFileInfo(core::templatePath()).isFile();
}

void useRussianLocale() {
  // Month and day names and Monday as the first day in every calendar and
  // date picker; numbers keep no group separator.
  QLocale ru(QLocale::Russian, QLocale::Russia);
  ru.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(ru);
}

void prepareApplication(QApplication& a) {
  useRussianLocale();
  platform::settings::setApplicationName(QString::fromUtf8(core::kSettingsApp));
  platform::setAppTitle(QStringLiteral("TarvexOrganizer"));
  platform::installQtTranslations(QLocale());
  // Fonts of the saved settings that Linux desktops lack.
  platform::installFontSubstitutes();
  core::setPopupHostFactory([] { return new frmMnuPict(); });
  registerSubsystems();
}

namespace {

// The start shows the first screen first: the window icon, the check of the
// folded names, the tree's counts of athletes, the score panel (hidden until
// judging), the popup menus and the hidden network window come right after
// the main window's first paint, from the event loop.
struct Pending {
  bool on = false;
  QPointer<frmMain> window;
  bool nt = false;
  int step = 0;
  bool missed = false;  // the panel was asked for while held back
};
Pending g_pending;

void holdBack(frmMain* w) {
  g_pending = {true, w, false, 0, false};
  scoring::ScorePanel::holdBack(true);
}

void release() {
  g_pending.on = false;
  scoring::ScorePanel::holdBack(false);
}

// The network edition: the network window listens, hidden. It is the
// main window's to close at the end (its server then tells every workplace).
void loadNetwork(frmMain& w) {
  core::commands().run(cmd::frmWinsock_Load);
  if (QWidget* net = network::frmWinsock::instance()) w.noteLoaded(net);
}

// A part that fails is said, as a failing step of the start is, and the
// start goes on with the next part.
void stepFailed(const QString& error, int step) {
  platform::msgBox(error + QStringLiteral(". String: AfterFirstPaint %1").arg(step),
                   platform::Buttons::Ok, platform::Icon::None, QString(), g_pending.window);
}

// One part of what the start left; false when nothing is left. Between the
// parts the event loop runs, so input waits for one part at most. The
// server comes first: no later part, however long it takes or however it
// fails, keeps the judges from connecting.
bool nextStep() {
  Pending& p = g_pending;
  if (!p.on) return false;
  if (!p.window) {
    release();
    return false;
  }
  const int step = p.step++;
  try {
    switch (step) {
      case 0:
        if (p.nt) loadNetwork(*p.window);
        break;
      case 1:
        p.missed = scoring::ScorePanel::holdBack(false);
        p.window->setWindowIcon(icons::toolbarPicture(11));
        // The folded names and the tree's counts of athletes, which the load
        // left to now.
        if (core::hasDb()) core::db().checkFolds();
        core::commands().run(cmd::CalcGirlsFromTags);
        break;
      case 2:
        core::popupHost();
        scoring::ScorePanel::get();
        // The panel missed the start's node click: the selected node's click
        // again brings it, and the titles that name the node, to what it shows.
        if (p.missed) p.window->tvTreeView_NodeClick();
        // The board switch and refresh button of the score panel.
        boards::attachPanel();
        media::attachPanel();
        break;
      default: break;
    }
  } catch (const data::DbError& e) {
    stepFailed(QStringLiteral("Error %1 %2").arg(e.code()).arg(e.message()), step);
  } catch (const std::exception& e) {
    stepFailed(QStringLiteral("Error 5 ") + QString::fromUtf8(e.what()), step);
  }
  // A part may have run the rest from inside its own event loop.
  if (step >= 2) p.on = false;
  return p.on;
}

// Runs the parts once the window's first paint is done, or all at once
// after a while when no paint comes (a minimised start).
class AfterFirstPaint : public QObject {
 public:
  explicit AfterFirstPaint(frmMain* w) : QObject(w), w_(w) {
    w->installEventFilter(this);
    QTimer::singleShot(2000, this, [] { finishStart(); });
  }
  ~AfterFirstPaint() override {
    // A window closed before its first paint leaves nothing held back.
    if (g_pending.on && g_pending.window == w_) release();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == w_ && e->type() == QEvent::Paint) {
      w_->removeEventFilter(this);
      // Queued behind the paint, which is flushed first.
      stepLater();
    }
    return false;
  }

 private:
  void stepLater() {
    QTimer::singleShot(0, this, [this] {
      if (nextStep()) stepLater();
    });
  }
  frmMain* w_;
};

}  // namespace

bool startPending() { return g_pending.on; }

void finishStart() {
  while (nextStep()) {
  }
}

StartResult Main(const QStringList& args) {
  StartResult r;
  // 1. Login gate; until the login window is part of the build nothing opens.
  if (loginRequired(readOr(core::keys::WinState)) && core::commands().hasQuery(cmd::frmLogin) &&
      !core::commands().ask(cmd::frmLogin, true)) {
    r.ended = true;
    return r;
  }
  // 3, 4. The database path and the presence check.
  core::app().DBPath = core::defaultDbPath();
  if (!databasePresent()) {
    platform::msgBox(QString::fromUtf8(core::kDbMissingMessage), platform::Buttons::Ok,
                     platform::Icon::Critical);
    r.ended = true;
    r.exitCode = 1;
    return r;
  }
  // 6. Read before the main window exists.
  const int showAdvice = readOr(core::keys::ShowAdvice);
  // 7. The main window and its load. The score panel is held back until
  // the first paint; no command that runs before it needs the panel.
  r.window = std::make_unique<frmMain>(args);
  frmMain& w = *r.window;
  holdBack(&w);
  w.Form_Load();
  if (w.startCancelled()) {
    release();
    r.window.reset();
    r.ended = true;
    r.exitCode = 1;
    return r;
  }
  const bool nt = core::app().AppVersion.startsWith(QLatin1String("NT"));
  g_pending.nt = nt;
  new AfterFirstPaint(&w);
  w.show();
  // 8. Home: the first visible node; a changed selection runs the node click.
  if (w.tvTreeView->topLevelItemCount() > 0) {
    w.tvTreeView->setFocus();
    w.tvTreeView->setCurrentItem(w.tvTreeView->topLevelItem(0));
  }
  // 9. The network edition: the network window is loaded after the first
  // paint (finishStart); its button and menu entry show now.
  if (QWidget* c5 = w.control(QStringLiteral("Command5"))) c5->setVisible(nt);
  w.action(QStringLiteral("mnuResTable"))->setVisible(nt);
  // 10. Tips.
  if (showAdvice == 0) core::commands().run(cmd::frmAdvice, 0);
  return r;
}

void registerSubsystems() {
  // Each subsystem's registration is called here as it joins the build.
  registerFrameWindows(core::commands());
  tree::registerCommands(core::commands());
  event::registerCommands(core::commands());
  groups::registerCommands(core::commands());
  schedule::registerCommands(core::commands());
  participants::registerCommands(core::commands());
  scoring::registerCommands(core::commands());
  scoring::fitness::registerCommands(core::commands());
  scoring::aerobics::registerCommands(core::commands());
  scoring::kata::registerCommands(core::commands());
  scoring::artistic::registerCommands(core::commands());
  results::registerCommands(core::commands());
  network::registerCommands(core::commands());
  finals::registerCommands(core::commands());
  boards::registerCommands(core::commands());
  update::registerCommands(core::commands());
  exchange::registerCommands(core::commands());
  media::registerCommands(core::commands());
  documents::registerCommands(core::commands());
  // Last: the tree's menu commands that need windows registered above.
  tree::registerWindowCommands(core::commands());
}

}  // namespace app
