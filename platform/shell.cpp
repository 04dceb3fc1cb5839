/*
 * Passes files, addresses and programs to the desktop, with process-wide hooks in between.
 * openDocument() records the absolute path, then tries a replacement opener, then the no-open
 * switch, and only then the desktop; openUrl() does the same without the replacement opener. The
 * record is made before the attempt, so refused openings are listed too.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace platform {
namespace {

// Unset leaves the choice to the environment variable; once set, it wins either way.
std::optional<bool> g_noOpenOverride;
QStringList g_opened;
ProgramStarter g_starter;
DesktopOpener g_opener;

bool looksLikeUrl(const QString& s) {
  static const char* const schemes[] = {"http://", "https://", "mailto:", "ftp://", "file://"};
  for (const char* p : schemes)
    if (s.startsWith(QLatin1String(p), Qt::CaseInsensitive)) return true;
  return s.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// The desktop hands a file to xdg-open, which succeeds in starting even
// when no application takes the file's type; ask first where it can say.
bool desktopHasApplicationFor(const QString& path) {
  const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (mime.isEmpty()) return true;  // the desktop's own answer decides
  QProcess p;
  p.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                 QMimeDatabase().mimeTypeForFile(path).name()});
  // This blocks the caller for up to three seconds. When the query could not run or did not
  // finish, the desktop still gets its try.
  if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit) return true;
  // Only a successful query with empty output means that no application is set for the type.
  return p.exitCode() != 0 || !p.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool noOpen() {
  if (g_noOpenOverride) return *g_noOpenOverride;
  return qEnvironmentVariable("TARVEX_NO_OPEN") == QLatin1String("1");
}

void setNoOpen(bool on) { g_noOpenOverride = on; }

bool openDocument(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  const QString abs = QFileInfo(path).absoluteFilePath();
  g_opened << abs;
  if (g_opener) return g_opener(abs);
  if (noOpen()) return true;
  return desktopHasApplicationFor(abs) && QDesktopServices::openUrl(QUrl::fromLocalFile(abs));
}

bool openUrl(const QString& url) {
  QUrl u = QUrl::fromUserInput(url);
  if (!u.isValid()) return false;
  g_opened << u.toString();
  if (noOpen()) return true;
  return QDesktopServices::openUrl(u);
}

bool shellOpen(const QString& fileOrUrl) {
  return looksLikeUrl(fileOrUrl) ? openUrl(fileOrUrl) : openDocument(fileOrUrl);
}

QStringList openedDocuments() { return g_opened; }
void clearOpenedDocuments() { g_opened.clear(); }

bool startProgram(const QString& program, const QStringList& args, const QString& workingDir) {
  // A replacement starter is not given the working directory.
  if (g_starter) return g_starter(program, args);
  return QProcess::startDetached(program, args, workingDir);
}

void setProgramStarter(ProgramStarter starter) { g_starter = std::move(starter); }

void setDesktopOpener(DesktopOpener opener) { g_opener = std::move(opener); }

}  // namespace platform
