/*
 * Runs the program inside the test process and drives it with mouse clicks. The constructor
 * redirects the settings store and the data folder to a temporary directory, resets the shared
 * core state, fills a copy of the template database and only then calls app::Main; the destructor
 * undoes this in an order that keeps the store and the database usable until the window is gone.
 * The click helpers find their target, send the click through support::clickAt and process the
 * queued events before they return, so a test can check the result at once.
 */
#include "realprogram.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "platform/settings.h"
#include "support/click.h"
#include "support/layoutcheck.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

namespace {

// Looks each window over once it has shown and laid itself out (the window
// gets ShowToParent after its own show handling).
class WindowLook : public QObject {
 public:
  // Returns false on every path, so the filter only watches and the event still reaches its
  // window. Findings are reported with ADD_FAILURE, which marks the running test as failed without
  // stopping it. Popups and tooltips are passed over.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::ShowToParent || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || !w->isVisible() || w->windowType() == Qt::Popup ||
        w->windowType() == Qt::ToolTip)
      return false;
    const QString name = support::windowName(*w);
    for (const QString& found : support::coveredControls(*w, RealProgram::leftOutOfTheLook()) +
                                    support::controlsOutOfView(*w, RealProgram::leftOutOfTheLook()))
      ADD_FAILURE() << "window " << name.toStdString() << ": " << found.toStdString();
    return false;
  }
};

}  // namespace

const QStringList& RealProgram::leftOutOfTheLook() {
  static const QStringList leftOut{
      // The placeholder lies over the participant list while no group or
      // flow is selected.
      QStringLiteral("frmMain/lvListView"),
  };
  return leftOut;
}

RealProgram::RealProgram(const Fill& fill, const QStringList& args,
                         const std::function<void()>& settings, Start start) {
  // Once per process, as main() does before the start.
  static bool prepared = false;
  if (!prepared) {
    app::prepareApplication(*qApp);
    prepared = true;
  }
  // Installed before app::Main so that windows opened during the start are looked over too.
  look_ = std::make_unique<WindowLook>();
  qApp->installEventFilter(look_.get());
  oldStore_ = platform::settings::storeFile();
  platform::settings::setStoreFile(settingsFile());
  // Written after the store is switched, so it lands in the temporary file, and before settings()
  // runs, so a test can still override it.
  core::keys::write(core::keys::ShowAdvice, 1);
  if (settings) settings();
  // These objects are shared by the whole process; without the reset a second RealProgram would
  // begin with what the first one left.
  core::state() = core::MainState();
  core::app() = core::AppValues();

  QDir().mkpath(dataDir());
  qputenv("TARVEX_DATA_DIR", dataDir().toLocal8Bit());
  const QString db = QDir(dataDir()).filePath(QStringLiteral("VelskoDB.mdb"));
  QFile::copy(QStringLiteral(TARVEX_BIN_DIR "/tmpVelskoDB.mdb"), db);
  // QFile::copy carries the permissions over, so a read-only template would otherwise give a
  // database that cannot be written.
  QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
  if (fill) {
    auto d = data::Database::open(db);
    fill(*d);
  }
  started_ = app::Main(args);
  if (started_.window && start == Start::Whole) {
    QApplication::setActiveWindow(started_.window.get());
    QCoreApplication::processEvents();
    // The rest of the start runs after the first paint.
    (void)QTest::qWaitFor([] { return !app::startPending(); }, 5000);
  }
}

// The window closes first, while its settings still go to the temporary store and the database is
// open. Only after the window, the popup host and the database are released are the environment
// and the old store put back. The temporary directory is a member, so it is removed after this
// body has run.
RealProgram::~RealProgram() {
  close();
  started_.window.reset();
  core::releasePopupHost();
  core::closeDb();
  qunsetenv("TARVEX_DATA_DIR");
  platform::settings::setStoreFile(oldStore_);
  qApp->removeEventFilter(look_.get());
}

void RealProgram::close() {
  if (started_.window && started_.window->isVisible()) {
    started_.window->close();
    QCoreApplication::processEvents();
  }
}

QTreeWidgetItem* RealProgram::node(const QString& key) const {
  return started_.window ? tree::FindNode(*started_.window->tvTreeView, key) : nullptr;
}

void RealProgram::clickNode(const QString& key, Qt::MouseButton button) {
  QTreeWidgetItem* n = node(key);
  if (!n) return;
  QTreeWidget* tv = main().tvTreeView;
  tv->scrollToItem(n);
  // The rectangle is in viewport coordinates, hence the scroll before it. With left 40 and icons
  // 16 wide the click falls at x = 40 + 16 + 12 = 68; if the text ends at right = 60, it is held
  // back to 58.
  const QRect r = tv->visualItemRect(n);
  // Inside the text, clear of the expand arrow and the picture.
  const QPoint at(qMin(r.right() - 2, r.left() + tv->iconSize().width() + 12), r.center().y());
  support::clickAt(tv->viewport(), button, Qt::NoModifier, at);
  QCoreApplication::processEvents();
}

bool RealProgram::clickMenuItem(const QString& title, const QString& item) {
  QMenuBar* bar = main().menuBar();
  QAction* top = nullptr;
  for (QAction* a : bar->actions())
    if (a->text().remove(QLatin1Char('&')) == title) top = a;
  QAction* a = main().action(item);
  if (!top || !top->menu() || !a) return false;
  if (!support::clickAt(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center()))
    return false;
  QCoreApplication::processEvents();
  QMenu* menu = top->menu();
  // Checked only once the menu is open, so the test sees the item as the user would at that
  // moment.
  if (!menu->isVisible() || !a->isVisible() || !a->isEnabled()) return false;
  const bool clicked =
      support::clickAt(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
  QCoreApplication::processEvents();
  return clicked;
}

bool RealProgram::clickPopupItem(QAction* item) {
  if (!item || !item->isVisible() || !item->isEnabled()) return false;
  // An action can belong to several menus; the click goes to the one now on screen. With none
  // visible the result is false.
  for (QObject* o : item->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o); m && m->isVisible()) {
      const bool clicked =
          support::clickAt(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(item).center());
      QCoreApplication::processEvents();
      return clicked;
    }
  return false;
}

bool RealProgram::clickPopupItem(const QString& item) {
  return clickPopupItem(core::popupHost()->item(item));
}

bool RealProgram::clickListRow(const QString& key, Qt::KeyboardModifiers modifiers) {
  QTreeWidget* lv = main().lvListView;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = lv->topLevelItem(i);
    if (it->text(tree::colKey) != key) continue;
    lv->scrollToItem(it);
    const QRect r = lv->visualItemRect(it);
    const bool clicked = support::clickAt(lv->viewport(), Qt::LeftButton, modifiers,
                                          QPoint(lv->viewport()->width() / 2, r.center().y()));
    QCoreApplication::processEvents();
    return clicked;
  }
  return false;
}

QString RealProgram::label(const QString& name) const {
  if (!started_.window) return QString();
  auto* l = started_.window->findChild<QLabel*>(name);
  return l ? l->text() : QString();
}

// Unlike clickListRow this does not scroll, so the row must already be in view. The left click
// comes first to select the row the popup will act on.
bool clickListMenu(QTreeWidget* lv, QTreeWidgetItem* row, const QString& item) {
  // Inside the row and the viewport, clear of the check box.
  const QPoint at(lv->viewport()->width() / 2, lv->visualItemRect(row).center().y());
  if (!support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at) ||
      !support::clickAt(lv->viewport(), Qt::RightButton, Qt::NoModifier, at))
    return false;
  QCoreApplication::processEvents();
  if (!QApplication::activePopupWidget()) {
    // The offscreen platform sends no context-menu event for the right
    // button; send the one a desktop sends.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, lv->viewport()->mapToGlobal(at));
    QApplication::sendEvent(lv->viewport(), &e);
    QCoreApplication::processEvents();
  }
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;

  for (QAction* a : menu->actions())
    if (a->objectName() == item && a->isEnabled()) {
      const bool clicked =
          support::clickAt(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
      QCoreApplication::processEvents();
      return clicked;
    }
  // Closed here so that an open popup does not catch the clicks of the next step.
  menu->close();
  return false;
}

quint16 portOutsideThePickedRange(QTcpServer& holder) {
  int low = 32768;
  QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
  if (range.open(QIODevice::ReadOnly)) {
    bool ok = false;
    const int read =
        QString::fromLatin1(range.readAll()).simplified().section(' ', 0, 0).toInt(&ok);
    // The file holds two numbers, and the first is the lower end of the range. Values up to 1025
    // are refused because span below must be positive; then, as when the file cannot be read,
    // 32768 stays.
    if (ok && read > 1025) low = read;
  }
  // From a place of its own in the ports below, so that copies of this
  // test run side by side seldom meet.
  const int span = low - 1025;
  const int from = int(QRandomGenerator::global()->bounded(span));
  // Tries each port from 1025 to low - 1 at most once, wrapping at the end. With low = 32768 span
  // is 31743, so from = 31742 tries 32767 first and 1025 next. The first successful listen()
  // leaves the port held by holder until the caller closes it.
  for (int i = 0; i < span; ++i)
    if (const int port = 1025 + (from + i) % span; holder.listen(QHostAddress::Any, quint16(port)))
      return quint16(port);
  return 0;
}
