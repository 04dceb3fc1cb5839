/*
 * Runs the update window from the version check to the launch of the downloaded updater. Form_Load
 * tests the connection, CheckUpdates requests the version page, onPage compares versions and asks
 * the user, DownloadUpdate fetches the updater and then its signature, and onDownloaded verifies
 * the pair and starts the program. A step hands on to the next, goes back for a retry or leads to
 * end, which lets the window close. The free functions create and remove the download folders, and
 * removal works through open directory descriptors so that names are resolved inside the folder
 * meant.
 */
#include "update/frmcheckupdates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/mainwindow.h"
#include "core/settingkeys.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "update/commands.h"
#include "update/download.h"
#include "update/request.h"
#include "update/signature.h"
#include "update/version.h"

namespace update {

namespace {

// Serves as the bar's range and as a factor of the request's time limit, so the bar fills in about
// the time the request may take.
constexpr int kPolls = 10;
constexpr qint64 kMaxSignatureBytes = 4096;
const char* const kFolderPrefix = "updater-";

QString failedDownloadText() {
  return QStringLiteral("Не могу загрузить файл ") + QString::fromLatin1(kUpdaterFileName) +
         QStringLiteral("!");
}

}  // namespace

// Qt replaces the six X characters with a random part, so each attempt gets a folder of its own.
// An empty result means that none could be made.
QString newDownloadFolder(const QString& dataDir) {
  QTemporaryDir dir(
      QDir(dataDir).filePath(QString::fromLatin1(kFolderPrefix) + QStringLiteral("XXXXXX")));
  if (!dir.isValid()) return {};
  // Without this the folder would vanish with the local object, before the download could use it.
  dir.setAutoRemove(false);
  // QTemporaryDir makes it 0700 already; say so rather than rely on it.
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return dir.path();
}

namespace {

// Removes the entry `name` of the open folder `dirFd` when it is this
// user's and of the kind asked for; a link is never followed, only removed
// as a link.
void removeOwn(int dirFd, const QByteArray& name, bool folder) {
  struct stat st {};
  if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (st.st_uid != ::getuid()) return;
  // A link is unlinked in both modes, so one that bears a download folder's name goes too, while
  // its target stays untouched.
  if (S_ISLNK(st.st_mode) || (!folder && S_ISREG(st.st_mode)))
    ::unlinkat(dirFd, name.constData(), 0);
  else if (folder && S_ISDIR(st.st_mode))
    ::unlinkat(dirFd, name.constData(), AT_REMOVEDIR);  // only when empty
}

// One download folder `name` of the open data folder: the files the
// download wrote, then the folder once it is empty. The folder is opened
// without following a link, so what is removed lies in it.
void removeDownloadFolder(int dataFd, const QByteArray& name) {
  // For a link or a plain file the open fails and the inner files are skipped; removeOwn below
  // still judges the entry itself.
  const int fd =
      ::openat(dataFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid())
      for (const QByteArray& file : downloadedFiles()) removeOwn(fd, file, false);
    ::close(fd);
  }
  // A folder that holds anything besides the listed files is not empty and therefore stays.
  removeOwn(dataFd, name, true);
}

}  // namespace

// Cleanup deletes just these names. A further file written by the download must be added here, or
// its folder could no longer be removed.
QList<QByteArray> downloadedFiles() {
  const QByteArray exe(kUpdaterFileName);
  return {exe, exe + ".sig"};
}

void removeDownloadFolder(const QString& folder) {
  // Splits the path into parent and last name. The path must not end in a slash, since fileName
  // would then be empty.
  const QFileInfo info(folder);
  const int dataFd = ::open(QFile::encodeName(info.absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dataFd < 0) return;
  removeDownloadFolder(dataFd, QFile::encodeName(info.fileName()));
  ::close(dataFd);
}

void removeDownloadFolders(const QString& dataDir) {
  const int dataFd =
      ::open(QFile::encodeName(dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dataFd < 0) return;
  // Every entry by that name, links and broken links included: each is
  // judged by what it is, not by what it points at.
  const QStringList names = QDir(dataDir).entryList(
      {QString::fromLatin1(kFolderPrefix) + QLatin1Char('*')},
      QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QString& name : names) removeDownloadFolder(dataFd, QFile::encodeName(name));
  ::close(dataFd);
}

frmCheckUpdates::frmCheckUpdates(QWidget* owner, Options options)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      options_(std::move(options)),
      tick_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmCheckUpdates"));
  setWindowTitle(QStringLiteral("Check Updates"));
  // A key given in the options takes precedence over the built-in one. If both are empty, onPage
  // only announces the new version.
  if (options_.trustedKey.isEmpty()) options_.trustedKey = pinnedPublicKey();
  QFont f(QStringLiteral("Arial Unicode MS"));
  f.setPointSizeF(8.25);
  setFont(f);
  Label1 = new QLabel(QStringLiteral("Проверка обновлений..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Frame1 = new QGroupBox(QStringLiteral("Прогресс"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  ProgressBar1 = new QProgressBar(Frame1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, kPolls);
  ProgressBar1->setTextVisible(false);
  auto* inner = new QVBoxLayout(Frame1);
  inner->addWidget(ProgressBar1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Label1);
  outer->addWidget(Frame1);
  setFixedSize(platform::twips(4125), platform::twips(1455));
  tick_->setInterval(options_.pollMs);
  // The bar shows time waited, not data received, and stops at its maximum when the answer is
  // slow.
  connect(tick_, &QTimer::timeout, this, [this] {
    if (ProgressBar1->value() < kPolls) ProgressBar1->setValue(ProgressBar1->value() + 1);
  });
}

frmCheckUpdates::~frmCheckUpdates() = default;

void frmCheckUpdates::closeEvent(QCloseEvent* e) {
  // No close box: only the check itself ends the window.
  if (ending_)
    e->accept();
  else
    e->ignore();
}

void frmCheckUpdates::Form_Load() {
  ProgressBar1->setValue(0);
  show();
  const QUrl url = versionPageUrl();
  if (!shouldSend(currentReachability(), url)) {
    platform::msgBox(QStringLiteral("Отсутствует соединение с интернетом! Повторите попытку позже"),
                     platform::Buttons::Ok, platform::Icon::Exclamation, QString(), this);
    end();
    return;
  }
  CheckUpdates();
}

void frmCheckUpdates::CheckUpdates() {
  own_ = core::app().AppVersion;
  remote_.clear();
  Label1->setText(QStringLiteral("Проверка обновлений..."));
  Frame1->setTitle(QStringLiteral("Прогресс"));
  ProgressBar1->setRange(0, kPolls);
  ProgressBar1->setValue(0);
  // Every check sends its own request: a retry of a failed one would fail again.
  delete request_;
  request_ = new VersionRequest(this);
  tick_->start();
  request_->start(
      versionPageUrl(),
      [this](const std::optional<QString>& page) {
        // The zero timer lets the request's callback return first. onPage may call CheckUpdates
        // again, which deletes that very request. With this window as context, the call is dropped
        // if the window is gone.
        QTimer::singleShot(0, this, [this, page] { onPage(page); });
      },
      kPolls * options_.pollMs);
}

void frmCheckUpdates::onPage(const std::optional<QString>& page) {
  tick_->stop();
  if (!page) {
    const auto a = platform::msgBox(
        QStringLiteral("Возможно, отсутствует соединение с интернетом. Повторить попытку?"),
        platform::Buttons::YesNo, platform::Icon::Question, QString(), this);
    if (a == platform::Answer::Yes)
      CheckUpdates();
    else
      end();
    return;
  }
  remote_ = FindRemoteVersion(*page, versionMarker(own_));
  if (!isNewer(own_, remote_)) {
    platform::msgBox(QStringLiteral("У вас установлена последняя версия ") + own_ +
                         QStringLiteral(". Обновление не требуется."),
                     platform::Buttons::Ok, platform::Icon::Information, QString(), this);
    end();
    return;
  }
  const QString byHand = QStringLiteral(
      "(Если автоматическое обновление не удастся, загрузите последнюю версию программы с "
      "сайта разработчика и установите её в ту же папку, где программа установлена сейчас. "
      "Ваши данные при этом сохранятся.)");
  if (options_.trustedKey.isEmpty()) {
    // Nothing could prove a download genuine, so none is offered.
    platform::msgBox(QStringLiteral("Доступна новая версия программы ") + remote_ +
                         QStringLiteral(".\n\n") + byHand,
                     platform::Buttons::Ok, platform::Icon::Information, QString(), this);
    end();
    return;
  }
  const auto a = platform::msgBox(
      QStringLiteral("У вас установлена устаревшая версия программы ") + own_ +
          QStringLiteral(". Обновить до версии ") + remote_ + QStringLiteral("?\n\n") + byHand,
      platform::Buttons::YesNo, platform::Icon::Question, QString(), this);
  if (a != platform::Answer::Yes) {
    end();
    return;
  }
  // An answer usually comes before the bar is full, so it is filled here before the download
  // resets it.
  ProgressBar1->setValue(kPolls);
  DownloadUpdate();
}

void frmCheckUpdates::DownloadUpdate() {
  const QUrl url(core::keys::read(core::keys::UpdaterUrl).trimmed(), QUrl::StrictMode);
  folder_ = newDownloadFolder(platform::dataDir());
  // The folder is created before the address is tested; fail removes it again if the address is
  // refused.
  if (url.isEmpty() || !allowedUrl(url) || folder_.isEmpty()) {
    fail();
    return;
  }
  const QString path = QDir(folder_).filePath(QString::fromLatin1(kUpdaterFileName));
  // From here the bar counts percent instead of polls.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  download_ = new FileDownload(this);
  download_->start(
      url, path,
      [this, url, path](bool ok) {
        // The signature is requested only once the updater is complete. Both outcomes reach
        // onDownloaded through a zero timer, so its message boxes do not run inside a download's
        // callback.
        if (!ok) {
          QTimer::singleShot(0, this, [this] { onDownloaded(false); });
          return;
        }
        // The detached signature lies beside the file at the same address.
        QUrl sigUrl = url;
        // Only the path changes: /a/file becomes /a/file.sig, and a query, if present, stays as it
        // is.
        sigUrl.setPath(url.path() + QStringLiteral(".sig"));
        auto* sig = new FileDownload(this);
        sig->start(
            sigUrl, path + QStringLiteral(".sig"),
            [this](bool sigOk) {
              QTimer::singleShot(0, this, [this, sigOk] { onDownloaded(sigOk); });
            },
            {}, kMaxSignatureBytes, kRequestTimeoutMs * 6);
      },
      [this](qint64 received, qint64 total) {
        // 50 of 200 bytes gives 25. An unknown total arrives as -1 and leaves the bar where it is,
        // which also avoids a division by zero.
        if (total > 0) ProgressBar1->setValue(int(received * 100 / total));
      });
}

void frmCheckUpdates::onDownloaded(bool ok) {
  const QString path = QDir(folder_).filePath(QString::fromLatin1(kUpdaterFileName));
  QFile file(path), sig(path + QStringLiteral(".sig"));
  // After a failed download neither file is opened, and verification is skipped because read is
  // false.
  const bool read = ok && file.open(QIODevice::ReadOnly) && sig.open(QIODevice::ReadOnly);
  const bool genuine =
      read && verifyEd25519(file.readAll(), sig.read(kMaxSignatureBytes), options_.trustedKey);
  file.close();
  sig.close();
  if (!genuine) {
    fail();
    return;
  }
  // The execute permission is granted only after the signature has matched, and it must be there
  // before the start below.
  QFile::setPermissions(path,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The updater starts first; only a started updater closes the program.
  if (!platform::startProgram(path, {})) {
    platform::msgBox(QStringLiteral("Ошибка 75: не удалось запустить файл ") +
                         QString::fromLatin1(kUpdaterFileName),
                     platform::Buttons::Ok, platform::Icon::Critical, QString(), this);
    end();
    return;
  }
  // Sets ending_ before the main window closes, so this window no longer refuses its own close
  // event. Its deletion is deferred, so the rest of the method may still run.
  end();
  if (core::MainWindow* m = core::mainWindow())
    if (QWidget* w = m->widget()) w->close();
}

void frmCheckUpdates::fail() {
  // The folder goes before the message appears, so nothing is left on disk while the user reads
  // it.
  if (!folder_.isEmpty()) removeDownloadFolder(folder_);
  platform::msgBox(failedDownloadText(), platform::Buttons::Ok, platform::Icon::Exclamation,
                   QString(), this);
  end();
}

void frmCheckUpdates::end() {
  tick_->stop();
  // Must precede close(), because closeEvent ignores the request as long as the flag is false.
  ending_ = true;
  close();
  // Callers are still inside member functions of this object, so it is deleted from the event loop
  // and not at once.
  deleteLater();
}

void showCheckUpdates() {
  // QPointer turns null when the window is deleted, so a later command opens a new one; until then
  // the existing window is only raised.
  static QPointer<frmCheckUpdates> open;
  if (open) {
    open->raise();
    return;
  }
  core::MainWindow* m = core::mainWindow();
  // Assigned before Form_Load, which may show a message box; a command arriving meanwhile then
  // finds this window.
  open = new frmCheckUpdates(m ? m->widget() : nullptr);
  open->Form_Load();
}

}  // namespace update
