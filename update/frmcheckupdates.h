#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QTimer;

namespace update {

class FileDownload;
class VersionRequest;

inline constexpr const char* kUpdaterFileName = "UpdateMorvane.exe";

// The visible update check: asks the version page again with a progress bar
// and a retry question, offers a newer version and, on Yes, downloads the
// updater into a private folder, checks its signature against the key fixed
// at build time, starts it and closes the program. Lives for one check.
struct CheckOptions {
  QByteArray trustedKey;  // empty: the build's key
  int pollMs = 1000;      // one step of the bar
};

class frmCheckUpdates : public QDialog {
 public:
  using Options = CheckOptions;

  explicit frmCheckUpdates(QWidget* owner, Options options = Options());
  ~frmCheckUpdates() override;

  // Shows the window and starts the check; the window closes itself at
  // every end.
  void Form_Load();

  // The private folder of the last download (empty before one).
  QString downloadFolder() const { return folder_; }

  QLabel* Label1;
  QGroupBox* Frame1;
  QProgressBar* ProgressBar1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override {}  // Esc does not close it

 private:
  void CheckUpdates();
  void onPage(const std::optional<QString>& page);
  void DownloadUpdate();
  void onDownloaded(bool ok);
  void fail();
  void end();

  Options options_;
  QString own_, remote_, folder_;
  QTimer* tick_;
  VersionRequest* request_ = nullptr;
  FileDownload* download_ = nullptr;
  bool ending_ = false;
};

// A fresh folder only the user can enter (0700) under `dataDir` for one
// download; empty when none can be made.
QString newDownloadFolder(const QString& dataDir);
// The files a download writes into its folder, by name.
QList<QByteArray> downloadedFiles();
// Removes what a download left in `folder`: the files it writes there and
// then the folder when nothing else is left. Only this user's real folder
// is entered, never through a link.
void removeDownloadFolder(const QString& folder);
// The same for every download folder under `dataDir` (the start after an
// update); an entry by that name that is a link is removed as a link.
void removeDownloadFolders(const QString& dataDir);

// "frmCheckUpdates": one window at a time over the main window.
void showCheckUpdates();

}  // namespace update
