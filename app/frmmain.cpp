/*
 * Starts, runs and shuts down the main window. The constructor builds the controls and registers
 * the window's commands; Form_Load must follow it, running a chain of marked steps that checks and
 * opens the database, restores the saved settings and fills the tree and the list. Meanwhile
 * FormLoading and NodeClickLock in the shared state are on. An event filter on the whole
 * application notes other windows as they appear, and Form_Unload closes them in reverse order and
 * then writes back the settings that the next Form_Load reads.
 */
#include "app/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <algorithm>
#include <exception>

#include "app/frmmain_p.h"
#include "app/icons.h"
#include "app/mainsettings.h"
#include "app/startup.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/upgrade.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tree/participantlist.h"
#include "update/frmcheckupdates.h"

namespace cmd = core::cmd;

namespace app {

namespace keys = core::keys;
using platform::toTwips;
using platform::twips;

namespace {

using mainwin::runCommand;
using mainwin::tr8;

// A stored size of zero or less is ignored and the font keeps its default size, because Qt accepts
// only positive point sizes.
QFont settingsFont(const QString& name, bool bold, bool italic, double size) {
  QFont f(name);
  f.setBold(bold);
  f.setItalic(italic);
  if (size > 0) f.setPointSizeF(size);
  return f;
}

// Room the window manager's frame takes around the client area.
constexpr QSize kFrameAllowance(16, 40);

const QString kCannotSave = QStringLiteral("Изменения не могут быть сохранены!");

// Why the data file cannot be written, in the user's words.
QString readOnlyReason(data::Access a, const QString& dbPath) {
  // Anything but FileReadOnly is described as a read-only folder, a writable file included, so
  // call this only once writing is known to be impossible.
  const QFileInfo fi(dbPath);
  if (a == data::Access::FileReadOnly)
    return QStringLiteral("Файл базы данных \"%1\" доступен только для чтения.")
        .arg(QDir::toNativeSeparators(fi.absoluteFilePath()));
  return QStringLiteral("Папка \"%1\" доступна только для чтения.")
      .arg(QDir::toNativeSeparators(fi.absolutePath()));
}

// What the start-up check of the database file tells the user, and how the
// file is then opened.
struct DbCheckNotice {
  QString text;  // empty: nothing to say
  platform::Icon icon = platform::Icon::Exclamation;
  bool readOnly = false;
  QString openPath;  // the file to open
};

// The data file is held by another program's transaction: it is sound, and
// the user may wait for that program and try again. True: try again.
bool retryFileInUse(QWidget* owner) {
  // Only the Retry answer counts as true; any other ends the start, as the text tells the user.
  return platform::msgBox(
             QStringLiteral("Файл базы данных \"%1\" сейчас используется другой программой: она "
                            "выполняет в нем изменения.\n\nЗакройте эту программу (или дождитесь, "
                            "когда она закончит работу с файлом) и нажмите \"Повторить\". "
                            "\"Отмена\" завершает работу.")
                 .arg(QString::fromUtf8(core::kDbFileName)),
             platform::Buttons::RetryCancel, platform::Icon::Exclamation, QString(),
             owner) == platform::Answer::Retry;
}

// Turns the result of the check into a message, an icon, an open mode and a path. It shows and
// opens nothing itself: Form_Load displays the text in step 1 and uses the mode in step 27.
DbCheckNotice dbCheckNotice(const data::UpgradeResult& res, const QString& dbPath,
                            const QString& templatePath) {
  using R = data::UpgradeResult;
  const QString name = QString::fromUtf8(core::kDbFileName);
  DbCheckNotice n;
  n.openPath = dbPath;
  n.readOnly = res.access != data::Access::Writable;
  switch (res.outcome) {
    case R::Failed:
      n.icon = platform::Icon::Critical;
      // Failure has two meanings: with no data file on disk the creation from the template failed,
      // otherwise the upgrade did and the old file is still there to be opened.
      if (!QFileInfo(dbPath).isFile()) {
        // No data file was there to leave unchanged.
        n.text = QStringLiteral("Не удалось создать файл базы данных \"%1\" из шаблона.\n\n%2 (%3)")
                     .arg(name, res.message)
                     .arg(res.code);
        // With a writable folder the failure is only reported and openPath remains the data path;
        // the template is opened just when nothing could be saved anyway.
        if (n.readOnly) {
          // The folder cannot take the file: run on the empty template,
          // which nothing writes to.
          n.text += QStringLiteral("\n\nОткрыта пустая база данных. ") + kCannotSave;
          n.openPath = templatePath;
        }
      } else {
        n.text = QStringLiteral(
                     "Не удалось обновить файл базы данных \"%1\".\n\n%2 (%3)\n\n"
                     "Файл базы данных оставлен без изменений.")
                     .arg(name, res.message)
                     .arg(res.code);
        if (n.readOnly) n.text += QLatin1Char(' ') + kCannotSave;
      }
      break;
    case R::KeptReadOnly:
      n.text = QStringLiteral(
                   "Файл базы данных \"%1\" не обновлен: %2\n\n"
                   "Файл открыт в прежнем виде только для чтения. %3")
                   .arg(name, readOnlyReason(res.access, dbPath), kCannotSave);
      break;
    case R::Damaged:
      n.icon = platform::Icon::Critical;
      // Forced whatever the access says: a damaged file that could be written is still opened for
      // reading only.
      n.readOnly = true;
      n.text =
          QStringLiteral(
              "Работа с файлом базы данных \"%1\" была прервана, и проверка нашла в нем "
              "ошибки:\n\n%2\n\n")
              .arg(QDir::toNativeSeparators(QFileInfo(dbPath).absoluteFilePath()), res.message);
      // The advice depends on the backup: with one, the user is told to put it in place of the
      // file; without one, to copy the file before any repair.
      if (!res.backupPath.isEmpty())
        n.text +=
            QStringLiteral("Закройте программу и замените файл \"%1\" его резервной копией \"%2\".")
                .arg(name, QDir::toNativeSeparators(res.backupPath));
      else
        n.text += QStringLiteral(
            "Резервной копии файла нет. Закройте программу и сохраните копию файла, "
            "прежде чем восстанавливать его.");
      n.text += QStringLiteral("\n\nФайл открыт только для чтения. ") + kCannotSave;
      break;
    // Covers the outcomes without a case of their own, such as a successful upgrade. With a
    // writable file the text stays empty and no box appears. InUse does not get here, because
    // Form_Load repeats the check until it has another result.
    default:
      if (n.readOnly)
        n.text = readOnlyReason(res.access, dbPath) + QStringLiteral("\n\n") + kCannotSave;
      break;
  }
  return n;
}

}  // namespace

namespace mainwin {

// Runs a command without letting its standard exceptions reach the caller, which makes it fit for
// calls whose failure must not stop the work around them. DbError is caught first to get the box
// meant for database errors; `quiet` drops the message in both cases.
void runCommand(const QString& name, int arg, bool quiet, QWidget* owner) {
  try {
    core::commands().run(name, arg);
  } catch (const data::DbError& e) {
    if (!quiet) core::errorBox(e, owner);
  } catch (const std::exception& e) {
    if (!quiet) platform::errorBox(5, QString::fromUtf8(e.what()), owner);
  }
}

}  // namespace mainwin

// ---------------------------------------------------------------- frmMain

frmMain::frmMain(const QStringList& args) : args_(args) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("TarvexOrganizer 25 v "));
  // The window icon comes after the first paint (app::Main): the platform
  // draws it at four sizes, none of which the first screen shows.
  for (int i = 1; i <= 5; ++i) {
    // Timers are counted from 1 so that the index matches both the object name and the number
    // given to timerTick; the loops that stop them use the same range.
    timers_[size_t(i)].setObjectName(QStringLiteral("Timer%1").arg(i));
    timers_[size_t(i)].setInterval(1);
    connect(&timers_[size_t(i)], &QTimer::timeout, this, [this, i] { timerTick(i); });
  }
  createMenus();
  createToolbar();
  createControls();
  core::setMain(this);
  // These handlers capture `this`, so the destructor has to remove each one of them. A command
  // added here needs its counterpart there.
  core::commands().set(cmd::frmMain_mnuBeep_Click, [this] { mnuBeep_Click(); });
  core::commands().set(cmd::frmMain_mnuNewEvent_Click, [this] { NewEvent(); });
  core::commands().set(cmd::frmMain_mnuSetCol_Click, [this] { mnuSetCol_Click(); });
  core::commands().setChangeListener([this] { updateCommandStates(); });
  qApp->installEventFilter(this);
  // The commands above were set before the listener existed, so their states are brought up to
  // date once by hand.
  updateCommandStates();
}

frmMain::~frmMain() {
  qApp->removeEventFilter(this);
  // The listener goes before the commands, or removing them could call updateCommandStates on a
  // window that is being destroyed.
  core::commands().setChangeListener({});
  core::commands().remove(cmd::frmMain_mnuBeep_Click);
  core::commands().remove(cmd::frmMain_mnuNewEvent_Click);
  core::commands().remove(cmd::frmMain_mnuSetCol_Click);
  // Clears the shared pointer only while it still points here, so a window registered later is not
  // lost.
  if (core::mainWindow() == this) core::setMain(nullptr);
}

// ---------------------------------------------------------------- load

void frmMain::Form_Load() {
  // The steps are joined with &&, so the first one that fails or is cancelled skips all the rest.
  // Their order matters: the saved geometry comes before the layout work, the database before the
  // tree, and the tree before sorting, renumbering and selecting.
  auto& st = core::state();
  auto& av = core::app();
  av.AppVersion = QString::fromLatin1(core::kAppVersion);
  st.FormLoading = true;
  st.NodeClickLock = true;
  st.UnloadAll = false;

  // Runs one step under its marker; false (after the error box) on failure.
  auto step = [&](const char* marker, const std::function<void()>& fn) {
    // The marker is kept in the shared state and not in a local, so code called by the step can
    // refine it, as renumberAfterUpgrade does, and the error box names the finer place.
    st.LoadStep = QString::fromLatin1(marker);
    try {
      fn();
      // Cancelling is not an error: the step returns normally with startCancelled_ set, and the
      // chain ends here without a box.
      return !startCancelled_;
    } catch (const data::DbError& e) {
      platform::msgBox(
          QStringLiteral("Error %1 %2. String: %3").arg(e.code()).arg(e.message(), st.LoadStep),
          platform::Buttons::Ok, platform::Icon::None, QString(), this);
    } catch (const std::exception& e) {
      platform::msgBox(
          QStringLiteral("Error 5 %1. String: %2").arg(QString::fromUtf8(e.what()), st.LoadStep),
          platform::Buttons::Ok, platform::Icon::None, QString(), this);
    }
    return false;
  };

  // A failed step must not leave the layout and the node click switched off.
  struct Release {
    ~Release() {
      core::state().FormLoading = false;
      core::state().NodeClickLock = false;
    }
  } release;

  // Filled in step 1 and read again in step 27, where it decides the open mode, so it has to
  // outlive the single steps.
  DbCheckNotice dbNotice;
  const bool ok =
      step("1",
           [&] {
             action(QStringLiteral("mnuPassword"))
                 ->setChecked(loginRequired(readOr(keys::WinState)));
             st.DBUpgraded = false;
             // A path set before the load is kept; the default serves only when there is none.
             if (av.DBPath.isEmpty()) av.DBPath = core::defaultDbPath();
             data::UpgradeRequest r;
             r.dataPath = av.DBPath;
             const QString dataFolder = QFileInfo(av.DBPath).absolutePath();
             const QString besideData =
                 QDir(dataFolder).filePath(QString::fromUtf8(core::kTemplateFileName));
             // The program folder is left out of the test below, so a template lying there is
             // never taken for one put beside the data and then removed.
             const bool ownFolder = QDir(dataFolder) == QDir(platform::programDir());
             if (!ownFolder && QFileInfo(besideData).isFile()) {
               // A template put beside the data file: carry the data into it.
               r.templatePath = besideData;
               r.removeTemplate = true;
               r.onlyWhenOlder = false;
             } else {
               // The shipped template stays; it upgrades only an older file.
               r.templatePath = core::templatePath();
               r.removeTemplate = false;
               r.onlyWhenOlder = true;
             }
             data::UpgradeResult res = data::checkBases(r);
             // Each retry repeats the whole check, since the other program may have changed the
             // file in the meantime.
             while (res.outcome == data::UpgradeResult::InUse) {
               if (!retryFileInUse(this)) {
                 startCancelled_ = true;
                 return;
               }
               res = data::checkBases(r);
             }
             // Remembered for step 307, which renumbers the groups once the tree exists.
             if (res.outcome == data::UpgradeResult::Upgraded) st.DBUpgraded = true;
             dbNotice = dbCheckNotice(res, av.DBPath, r.templatePath);
             // The path differs only when the empty template stands in for a missing file; from
             // here on the shared path names the template, and the status bar shows it too.
             if (dbNotice.openPath != av.DBPath) av.DBPath = dbNotice.openPath;
             if (!dbNotice.text.isEmpty())
               platform::msgBox(dbNotice.text, platform::Buttons::Ok, dbNotice.icon, QString(),
                                this);
           }) &&
      step("5",
           [&] {
             setWindowTitle(QStringLiteral("TarvexOrganizer 25 v ") + av.AppVersion);
             // mkpath also succeeds when the folder already exists, so this can run at each start.
             QDir().mkpath(platform::dataFile(QString::fromUtf8(core::kDocumentsFolderName)));
           }) &&
      step("6",
           [&] {
             // Position and size; a position off every screen comes back onto the primary one.
             const int l = twips(readOr(keys::MainLeft)), t = twips(readOr(keys::MainTop));
             // At least one pixel, so that a stored zero or negative size cannot reach resize().
             int w = qMax(1, twips(readOr(keys::MainWidth))),
                 h = qMax(1, twips(readOr(keys::MainHeight)));
             // The first start's size (taller than a 1366x768 screen) is
             // never larger than the screen, its frame included; a size the
             // user left stays as it was.
             const bool firstStart = !platform::settings::contains(keys::MainWidth.name) &&
                                     !platform::settings::contains(keys::MainHeight.name);
             // Stays invalid except on a first start; the isValid() test further down uses that to
             // leave a remembered position alone.
             QRect fitIn;
             // On a first start this is the screen holding the stored top left corner, or the
             // primary one if no screen holds it. Later starts get null and skip the fitting.
             if (QScreen* s = !firstStart ? nullptr
                              : QGuiApplication::screenAt(QPoint(l, t))
                                  ? QGuiApplication::screenAt(QPoint(l, t))
                                  : QGuiApplication::primaryScreen()) {
               fitIn = s->availableGeometry();
               // With 1366x728 available, for example, the client area may be at most 1350x688,
               // leaving 16 and 40 pixels for the frame.
               w = qMin(w, qMax(1, fitIn.width() - kFrameAllowance.width()));
               h = qMin(h, qMax(1, fitIn.height() - kFrameAllowance.height()));
             }
             resize(w, h);
             // Lay the frame out now: the load's steps work on the real sizes.
             layout()->invalidate();
             layout()->activate();
             QPoint at(l, t);
             // Only a strip at the top left, up to 200 pixels wide and 40 high, has to touch a
             // screen. On a single 1920x1080 screen a 1000 pixel wide window at x = -150 stays, as
             // its strip reaches into view; at x = -250 it is moved, although its right part would
             // be visible.
             bool onScreen = false;
             for (QScreen* s : QGuiApplication::screens())
               onScreen = onScreen ||
                          s->availableGeometry().intersects(QRect(at, QSize(qMin(w, 200), 40)));
             if (!onScreen && QGuiApplication::primaryScreen())
               at =
                   QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(40, 40);
             // The first start's window, frame and status bar, wholly on the screen.
             if (fitIn.isValid()) {
               // QRect::right() is the last pixel inside, hence the + 1. For a 1350 pixel wide
               // window on a screen from 0 to 1365 the limit is 1366 - 1350 - 16 = 0. The outer
               // qMax lets the left and top edges win if the room is too small.
               at.setX(qMax(fitIn.left(),
                            qMin(at.x(), fitIn.right() + 1 - w - kFrameAllowance.width())));
               at.setY(qMax(fitIn.top(),
                            qMin(at.y(), fitIn.bottom() + 1 - h - kFrameAllowance.height())));
             }
             move(at);
           }) &&
      step("10",
           [&] { imgSplitter->move(twips(readOr(keys::imgSplitterLeft)), imgSplitter->y()); }) &&
      step("11",
           [&] {
             // These two are not applied here but kept in the shared state, from which Form_Unload
             // writes them back.
             st.iml = readOr(keys::TreeIml);
             st.lin = readOr(keys::TreeLin);
             av.DocLanguage = readOr(keys::DocLang);
           }) &&
      step("14",
           [&] {
             tvTreeView->setFont(
                 settingsFont(readOr(keys::TreeFontName), readOr(keys::TreeFontBold),
                              readOr(keys::TreeFontItalic), readOr(keys::TreeFontSize)));
           }) &&
      step("18",
           [&] {
             lvListView->setFont(
                 settingsFont(readOr(keys::ListFontName), readOr(keys::ListFontBold),
                              readOr(keys::ListFontItalic), readOr(keys::ListFontSize)));
           }) &&
      step("22",
           [&] {
             lvListView->setColors(readOr(keys::ListFontColor), readOr(keys::ListBackColor));
             lvListView->setGridLines(readOr(keys::ListGreedLines));
           }) &&
      step(
          "25",
          [&] { action(QStringLiteral("CheckTime"))->setChecked(readOr(keys::TimeCheck) == 1); }) &&
      step("26", [&] { setToolbarStyle(readOr(keys::tlbStyle)); }) &&
      step("27",
           [&] {
             // A host loaded later takes the setting as it loads.
             if (core::PopupHost* host = core::loadedPopupHost())
               if (QAction* beep = host->item(QStringLiteral("mnuBeep")))
                 beep->setChecked(readOr(keys::doBeep));
             st.Prog = readOr(keys::Prog);
             st.TimeCheck = true;
             // The file can become busy again between the check in step 1 and this opening, so the
             // same question is asked here too. Only the in-use error is retried; any other is
             // rethrown and reported by the step with its marker.
             for (;;) {
               try {
                 // During the start the folded names are checked right after
                 // the first paint; nothing before it looks a name up.
                 core::setDb(data::Database::open(
                     av.DBPath,
                     dbNotice.readOnly ? data::Database::Mode::ReadOnly
                                       : data::Database::Mode::ReadWrite,
                     startPending() ? data::Database::Folds::Later : data::Database::Folds::Now));
                 break;
               } catch (const data::DbError& e) {
                 if (!data::isInUse(e.code())) throw;
                 if (!retryFileInUse(this)) {
                   // The return leaves the lambda with no database set; startCancelled_ then makes
                   // the step false, so nothing after it runs without a database.
                   startCancelled_ = true;
                   return;
                 }
               }
             }
             // A file SQLite could open only for reading (a read-only mount,
             // say) is said now, not at the first change.
             if (!dbNotice.readOnly && core::db().readOnly())
               platform::msgBox(readOnlyReason(data::Access::FileReadOnly, av.DBPath) +
                                    QStringLiteral("\n\n") + kCannotSave,
                                platform::Buttons::Ok, platform::Icon::Exclamation, QString(),
                                this);
             statusDb_->setText(QStringLiteral("База данных: ") +
                                QDir::toNativeSeparators(av.DBPath));
             // Kept in the shared state as well as applied, because Form_Unload saves it from
             // there.
             st.lvPic = readOr(keys::lvPic);
             lvListView->setBackgroundPicture(st.lvPic == 1);
           }) &&
      step("270", [&] { applyTreeStyle(); }) &&
      step("271",
           [&] {
             st.tvForeColor = readOr(keys::tvForeColor);
             QPalette pal = tvTreeView->palette();
             pal.setColor(QPalette::Text, platform::toQColor(st.tvForeColor));
             tvTreeView->setPalette(pal);
             BuildTree();
           }) &&
      step("272", [&] { BuildList(); }) &&
      step("306",
           [&] {
             // The same order as every later rebuild.
             core::commands().run(cmd::SortTree);
             // The combo box is looked up inside the score panel by its object name, so that name
             // must stay as createControls set it.
             auto* combo = Picture1->findChild<QComboBox*>(QStringLiteral("ImageCombo1"));
             // Each row gives the key stored as the item's data, the caption and the picture
             // number. The number cannot be worked out from the row: G has 6, but H jumps to 9.
             const std::tuple<const char*, const char*, int> items[] = {
                 {"B", "Б.П.", 1},   {"C", "Скакалка", 2}, {"D", "Обруч", 3},    {"E", "Мяч", 4},
                 {"F", "Булавы", 5}, {"G", "Лента", 6},    {"H", "3+2 (гр.)", 9}};
             for (auto [key, text, pic] : items)
               combo->addItem(icons::apparatusComboPicture(pic), tr8(text),
                              QString::fromLatin1(key));
           }) &&
      step("307",
           [&] {
             // Must come after the tree is built and sorted, because it walks the nodes in their
             // displayed order.
             if (st.DBUpgraded) renumberAfterUpgrade();
           }) &&
      // The captions were read by the build just now: only the entries are
      // counted; during the start, right after the first paint.
      step("310",
           [&] {
             if (!startPending()) core::commands().run(cmd::CalcGirlsFromTags);
           }) &&
      step("311",
           [&] {
             // Only selects the first node; its click handler is called explicitly at the end of
             // step 28, once the lock is off.
             if (treeHasNodes()) tvTreeView->setCurrentItem(tvTreeView->topLevelItem(0));
           }) &&
      step("312",
           [&] {
             Picture1->setEnabled(false);
             FillFindCombo();
             // Lets pending layout and paint events run while FormLoading is still on, before step
             // 28 measures the controls.
             QCoreApplication::processEvents();
           }) &&
      step("28", [&] {
        setTreeLineStyle(readOr(keys::TreeLnStyle));
        for (int i = 1; i <= 5; ++i) timers_[size_t(i)].stop();
        // Just the single argument U counts as the start after an update; with further arguments
        // neither the message nor the clean-up happens.
        if (args_.size() == 1 && args_.front() == QLatin1String("U")) {
          platform::msgBox(updatedMessage(av.AppVersion, readOr(SiteUrl)), platform::Buttons::Ok,
                           platform::Icon::Information, QString(), this);
          // The updater may still be running or already gone: either way it
          // is no reason to stop the start.
          for (const QString& dir : {platform::programDir(), platform::dataDir()})
            QFile::remove(QDir(dir).filePath(QString::fromLatin1(update::kUpdaterFileName)));
          update::removeDownloadFolders(platform::dataDir());
        }
        // Six pairs of a picture and a label share the hint; a control that does not exist is
        // skipped.
        for (int i = 0; i < 6; ++i) {
          for (const char* n : {"Picture11", "Label10"})
            if (QWidget* w = control(layout::item(n, i)))
              w->setToolTip(QStringLiteral("Правая кнопка - настройка видов"));
        }
        LoadPic_mnu();
        // Dock the score panel at the bottom of the tree pane, the grip just above it.
        const double treeTop = toTwips(tvTreeView->y()), treeH = toTwips(tvTreeView->height());
        // The panel is 3775 twips high and ends where the tree ends. With the tree at 600 and 9000
        // high it starts at 600 + 9000 - 3775 = 5825, the row of pictures below goes to 7355 and
        // the grip to 5725.
        Picture1->setGeometry(Picture1->x(), twips(treeTop + treeH - 3775), Picture1->width(),
                              twips(3775));
        // Read back from the widget instead of reusing the sum, so the controls placed next follow
        // the pixel position the panel really got.
        const double p1Top = toTwips(Picture1->y());
        for (const char* n :
             {"Picture20", "Picture27", "Picture32", "Picture33", "Picture37", "Picture38"})
          if (QWidget* w = control(QString::fromLatin1(n))) w->move(w->x(), twips(p1Top + 1530));
        imgSplitterV->move(imgSplitterV->x(), twips(p1Top - 100));
        SizeControlsV(p1Top - 100);
        // Kept in a member besides the check box, so Form_Unload can save the loaded value again
        // if the box is missing.
        difControl_ = readOr(keys::DifControl);
        if (auto* c2 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check2"))))
          c2->setChecked(difControl_ == 1);
        // Called through runCommand, which catches their errors, so a failure in these two does
        // not end the step before the flags below are cleared.
        runCommand(cmd::HookMouseWheel);
        runCommand(cmd::CheckUPD);
        // Both flags are cleared here, ahead of the Release destructor, because the node click
        // that follows is meant to run as an ordinary one.
        st.FormLoading = false;
        st.NodeClickLock = false;
        tvTreeView_NodeClick();
      });
  (void)ok;
}

void frmMain::renumberAfterUpgrade() {
  // Each group once: renumber its start numbers, then fold its branch.
  QTreeWidgetItem* lastGroup = nullptr;
  // The nodes are collected first and handled afterwards, so selecting them and running commands
  // cannot disturb the iterator. Those wanted are recognised by a key ending in S.
  QTreeWidgetItemIterator it(tvTreeView);
  std::vector<QTreeWidgetItem*> flows;
  for (; *it; ++it) {
    const QString key = (*it)->data(0, core::kNodeKeyRole).toString();
    if (key.endsWith(QLatin1Char('S'))) flows.push_back(*it);
  }
  for (QTreeWidgetItem* flow : flows) {
    // Nodes of one parent follow each other in the walk, so comparing with the last parent is
    // enough. For the order A1, A2, B1 the command runs for A1 and B1, and A2 is skipped.
    if (flow->parent() == lastGroup) continue;
    lastGroup = flow->parent();
    // The node is made current before the command runs, since the command is given no node of its
    // own.
    tvTreeView->setCurrentItem(flow);
    core::state().LoadStep = QStringLiteral("308");
    core::commands().run(cmd::CalcNumbersFlowChange);
    core::state().LoadStep = QStringLiteral("309");
    // Climbs from the node to the root, folding each level on the way.
    for (QTreeWidgetItem* n = flow; n; n = n->parent()) n->setExpanded(false);
  }
}

void frmMain::LoadPic_mnu() {
  // Picture numbers of the main menu's items; the six document items share one.
  const std::pair<const char*, int> pics[] = {{"mnuFileNew", 0},     {"mnuFileLoad", 1},
                                              {"mnuFileExcel", 3},   {"mnuFileClose", 4},
                                              {"mnuFileResults", 2}, {"mnuExtFind", 6},
                                              {"mnuMedal", 22},      {"mnuRegions", 23},
                                              {"mnuResTable", 24},   {"mnuInfo", 5},
                                              {"mnuProg", 5},        {"mnuListOfGirls", 5},
                                              {"mnuStProt", 5},      {"mnuJudges", 5},
                                              {"mnuJudgesList", 5},  {"mnuSvod", 5},
                                              {"mnuDblank_new", 21}, {"mnuScreen", 7},
                                              {"mnuCalc", 18},       {"mnuCalendar", 19},
                                              {"mnuWebCam", 25},     {"mnuCheckUpdates", 8},
                                              {"mnuUnloadEvent", 9}, {"mnuLoadEvent", 10},
                                              {"mnuPassword", 11},   {"mnuHelpFilePDF", 5},
                                              {"mnuNetManual", 5},   {"mnuHelpFilePDF_FIN", 5},
                                              {"mnuVideo", 13},      {"mnuAdvice", 20},
                                              {"mnuSite", 14},       {"mnuFIGdoc", 15},
                                              {"mnuRules", 12},      {"mnuAbout", 16},
                                              {"mnuProgFolder", 17}};
  // Actions are found by name, so the order of the table does not matter, and a name without an
  // action is skipped.
  for (auto [name, n] : pics)
    if (QAction* a = action(QString::fromLatin1(name))) a->setIcon(icons::menuPicture(n));
}

// ---------------------------------------------------------------- shutdown

void frmMain::noteLoaded(QWidget* w) {
  // A window shown again keeps its first place, so the list is in order of first showing, which
  // Form_Unload walks backwards.
  for (const auto& p : loaded_)
    if (p == w) return;
  loaded_.emplace_back(w);
}

bool frmMain::eventFilter(QObject* o, QEvent* e) {
  // Counted before the press selects anything (see itemClicked).
  if (e->type() == QEvent::MouseButtonPress && tvTreeView && o == tvTreeView->viewport())
    nodeClicksAtPress_ = nodeClicks_;
  // The toolbar puts its overflow button at its very end, under the two
  // shift buttons: it stands before the room kept for them.
  if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && tbToolBar &&
      o->parent() == tbToolBar && o->objectName() == QLatin1String("qt_toolbar_ext_button")) {
    auto* more = static_cast<QWidget*>(o);
    // The shift buttons' room is 1455 twips. If that comes to 97 pixels, a 12 pixel wide button on
    // an 800 pixel toolbar belongs at 800 - 97 - 12 = 691; on a very narrow toolbar it stops at 0.
    const int x = std::max(0, tbToolBar->width() - platform::twips(1455) - more->width());
    // Moved only when it stands too far right. The move raises another Move event that comes back
    // through this filter, and the comparison ends the round there.
    if (more->x() > x) more->move(x, more->y());
  }
  if (e->type() == QEvent::Show && o->isWidgetType()) {
    auto* w = static_cast<QWidget*>(o);
    // Only top-level windows are noted. The main window is left out because Form_Unload would
    // otherwise close it from within its own closing, and menus because they come and go by
    // themselves.
    if (w->isWindow() && w != this && !qobject_cast<QMenu*>(w)) noteLoaded(w);
  }
  // The filter only watches: events go on to the base class and none is swallowed here.
  return QMainWindow::eventFilter(o, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
  core::state().UnloadAll = true;
  // A close event can arrive more than once, but the settings are saved and the windows closed
  // just the first time.
  if (!unloaded_) Form_Unload();
  e->accept();
}

void frmMain::Form_Unload() {
  // Set before anything else, so a close event raised while the other windows are closing does not
  // start the unloading again.
  unloaded_ = true;
  auto& st = core::state();
  st.UnloadAll = true;
  // Stopped first, so no tick runs while the windows are closing.
  for (int i = 1; i <= 5; ++i) timers_[size_t(i)].stop();
  // Every other window, newest first.
  for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
    if (*it) (*it)->close();
  loaded_.clear();
  core::releasePopupHost();

  // A maximized or minimized window has no useful size of its own, so the last normal position and
  // size stay stored.
  if (!isMaximized() && !isMinimized()) {
    keys::write(keys::MainLeft, keptTwips(readOr(keys::MainLeft), x()));
    keys::write(keys::MainTop, keptTwips(readOr(keys::MainTop), y()));
    keys::write(keys::MainWidth, keptTwips(readOr(keys::MainWidth), width()));
    keys::write(keys::MainHeight, keptTwips(readOr(keys::MainHeight), height()));
  }
  const QFont tf = tvTreeView->font(), lf = lvListView->font();
  keys::write(keys::TreeIml, st.iml);
  keys::write(keys::TreeLin, st.lin);
  keys::write(keys::TreeFontName, tf.family());
  keys::write(keys::TreeFontBold, tf.bold());
  keys::write(keys::TreeFontItalic, tf.italic());
  keys::write(keys::TreeFontSize, tf.pointSizeF());
  keys::write(keys::TreeLnStyle, treeLnStyle_);
  keys::write(keys::ListFontName, lf.family());
  keys::write(keys::ListFontBold, lf.bold());
  keys::write(keys::ListFontItalic, lf.italic());
  keys::write(keys::ListFontSize, lf.pointSizeF());
  keys::write(keys::ListFontColor, lvListView->textColor());
  keys::write(keys::ListBackColor, lvListView->backColor());
  keys::write(keys::ListGreedLines, lvListView->gridLines());
  keys::write(keys::tvForeColor, st.tvForeColor);
  // Stored as 1 or 0 because step 25 compares the value with 1.
  keys::write(keys::TimeCheck, action(QStringLiteral("CheckTime"))->isChecked() ? 1 : 0);
  keys::write(keys::imgSplitterLeft, keptTwips(readOr(keys::imgSplitterLeft), imgSplitter->x()));
  keys::write(keys::tlbStyle, tlbStyle_);
  keys::write(keys::ViewMode, 3);  // report view
  // Without the check box 0 is written, unlike Check2 below, which falls back to the value read at
  // the start.
  auto* c6 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check6")));
  keys::write(keys::BoldMarks, c6 && c6->isChecked() ? 1 : 0);
  keys::write(keys::lvPic, st.lvPic);
  // The column layout only once the list has its columns, so a run without
  // them never overwrites what the user arranged.
  const int cols = 34;
  if (lvListView->columnCount() >= cols) {
    std::vector<int> pos;
    std::vector<double> widths;
    // The index is the column's fixed number and the value its place on screen: if column 0 was
    // dragged to third place, pos[0] is 2. Widths are stored under the same fixed numbers, so they
    // do not depend on the arrangement.
    for (int i = 0; i < cols; ++i) {
      pos.push_back(lvListView->header()->visualIndex(i));
      widths.push_back(tree::columnWidthTwips(*lvListView, i));
    }
    platform::settings::write(keys::ColPos.name, columnPositionsText(pos));
    platform::settings::write(keys::ColWidth.name, columnWidthsText(widths));
  }
  auto* c2 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check2")));
  // If the box is missing, the value loaded in step 28 is written back and the setting survives.
  keys::write(keys::DifControl, c2 ? (c2->isChecked() ? 1 : 0) : difControl_);
  // Comes last and through runCommand, so an error in it cannot keep the settings above from being
  // written.
  runCommand(cmd::ReleaseToolTip);
}

}  // namespace app
