/*
 * Converts an office document to PDF or another format by running an external office suite without
 * its window. convertTo finds the program, copies the source into a temporary folder and hands it
 * to runConverter, which starts the process, waits for it and looks for the file it should have
 * written. The first run uses a kept profile guarded by a lock file; a second, with a fresh
 * profile, follows when that lock is not held or the first run failed or timed out. The result is
 * moved to the target before the temporary folder goes.
 */
#include "office/pdfconvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>

namespace office {
namespace {

// Formulas are computed when the file is loaded, so that the PDF shows
// their values and not the zeros the file carries in their place.
const char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

}  // namespace

// When the environment variable is set it decides alone: an empty value or a path that is no
// executable file gives an empty string, and the search path is not tried.
QString findConverter() {
  if (qEnvironmentVariableIsSet("TARVEX_SOFFICE")) {
    const QString p = qEnvironmentVariable("TARVEX_SOFFICE");
    const QFileInfo fi(p);
    return !p.isEmpty() && fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
  }
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!p.isEmpty()) return p;
  }
  return QString();
}

namespace {

// Prepares a profile folder with our settings (kept when it is there).
void prepareProfile(const QString& profile) {
  // The settings must be in place before the program starts with this profile, since it reads them
  // at startup.
  QDir().mkpath(profile + QStringLiteral("/user"));
  QFile f(profile + QStringLiteral("/user/registrymodifications.xcu"));
  if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(kProfileSettings);
}

// One run of the converter on `source` into `outDir` with `profile`.
ConvertResult runConverter(const QString& program, const QString& source, const QString& outDir,
                           const QString& profile, const QString& filter, int timeoutMs) {
  ConvertResult res;
  prepareProfile(profile);
  QProcess proc;
  proc.setProcessChannelMode(QProcess::MergedChannels);
  proc.setWorkingDirectory(QFileInfo(source).absolutePath());
  // The profile is passed as a URL, not a plain path. A profile of its own keeps this run apart
  // from an office window the user may have open.
  const QStringList args{
      QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
      QStringLiteral("--headless"),
      QStringLiteral("--invisible"),
      QStringLiteral("--nologo"),
      QStringLiteral("--norestore"),
      QStringLiteral("--nolockcheck"),
      QStringLiteral("--convert-to"),
      filter,
      QStringLiteral("--outdir"),
      outDir,
      source};
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
  // A process that fails to start never emits finished, so without this the loop would run until
  // the timeout. Other errors are left to finished or the timer.
  QObject::connect(&proc, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) loop.quit();
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  proc.start(program, args);
  if (!QCoreApplication::instance()) {
    // No event loop to keep alive: wait plainly.
    proc.waitForStarted(10000);
    // A start that failed at once skips the loop below: its quit() came before exec() and would
    // have no effect.
    if (proc.state() != QProcess::NotRunning && !proc.waitForFinished(timeoutMs)) timedOut = true;
  } else if (proc.state() != QProcess::NotRunning || proc.error() != QProcess::FailedToStart) {
    timer.start(timeoutMs);
    // Timers and repaints go on during the wait, while the user's clicks and keys are held back
    // until it ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (proc.error() == QProcess::FailedToStart) {
    res.status = ConvertResult::NoConverter;
    res.detail = proc.errorString();
    return res;
  }
  if (timedOut) {
    // The process is ended and waited for here because the caller may remove its profile folder
    // next.
    proc.kill();
    proc.waitForFinished(5000);
    res.status = ConvertResult::TimedOut;
    return res;
  }
  const QString output = QString::fromLocal8Bit(proc.readAll()).trimmed();
  // The name is the source's base name with the part of the filter before the first colon:
  // document.xlsx with "pdf:name" is looked for as document.pdf in outDir.
  const QString produced =
      outDir + u'/' + QFileInfo(source).completeBaseName() + u'.' + filter.section(u':', 0, 0);
  // Success is judged by a file that is there and not empty; the exit code serves only as the
  // detail when the converter printed nothing.
  if (!QFileInfo(produced).isFile() || QFileInfo(produced).size() == 0) {
    res.status = ConvertResult::Failed;
    res.detail = output.isEmpty()
                     ? QStringLiteral("Код завершения ") + QString::number(proc.exitCode())
                     : output.right(400);
    return res;
  }
  res.pdfPath = produced;
  return res;
}

// The converter's first start with a new profile takes several seconds,
// so one private profile of this user is kept and reused; a conversion
// running alongside, or one that failed with it, uses a fresh one.
QString keptProfileDir() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return base.isEmpty() ? QString() : base + QStringLiteral("/converter-profile");
}

}  // namespace

ConvertResult convertToPdf(const QString& sourcePath, const QString& pdfPath, int timeoutMs) {
  return convertTo(sourcePath, pdfPath, QStringLiteral("pdf"), timeoutMs);
}

ConvertResult convertTo(const QString& sourcePath, const QString& targetPath, const QString& filter,
                        int timeoutMs) {
  ConvertResult res;
  res.pdfPath = targetPath;
  // This part becomes the extension of the expected output, so an empty filter or one that begins
  // with a colon is refused.
  if (filter.section(u':', 0, 0).isEmpty()) {
    res.status = ConvertResult::Failed;
    res.detail = QStringLiteral("Не указан формат преобразования");
    return res;
  }
  const QString program = findConverter();
  if (program.isEmpty()) {
    res.status = ConvertResult::NoConverter;
    return res;
  }
  if (!QFileInfo(sourcePath).isFile()) {
    res.status = ConvertResult::Failed;
    res.detail = QStringLiteral("Нет исходного файла ") + sourcePath;
    return res;
  }
  // The folder and its contents are deleted when `work` goes out of scope, so the result has to
  // leave it before this method returns.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tarvex-pdf-XXXXXX"));
  if (!work.isValid()) {
    res.status = ConvertResult::Failed;
    res.detail = work.errorString();
    return res;
  }
  // The output gets a folder of its own, so a conversion to the source's own extension does not
  // write over the copied source.
  const QString outDir = work.filePath(QStringLiteral("out"));
  QDir().mkpath(outDir);
  // The source goes in under a plain name: the converter names its output
  // after it, and a plain name cannot be read as an option.
  const QString source =
      work.filePath(QStringLiteral("document.") + QFileInfo(sourcePath).suffix());
  if (!QFile::copy(sourcePath, source)) {
    res.status = ConvertResult::Failed;
    res.detail = QStringLiteral("Не удалось прочитать ") + sourcePath;
    return res;
  }

  ConvertResult run;
  // Starting as Failed lets the run with the fresh profile go ahead when the lock was not
  // obtained.
  run.status = ConvertResult::Failed;
  const QString kept = keptProfileDir();
  std::unique_ptr<QLockFile> lock;
  if (!kept.isEmpty() && QDir().mkpath(QFileInfo(kept).absolutePath())) {
    lock = std::make_unique<QLockFile>(kept + QStringLiteral(".lock"));
    // With 0 a lock does not expire by age, so a long conversion keeps the profile to itself.
    lock->setStaleLockTime(0);
    // No waiting: if another conversion holds the profile, this one goes on with a fresh one.
    if (!lock->tryLock(0)) lock.reset();
  }
  if (lock) {
    run = runConverter(program, source, outDir, kept, filter, timeoutMs);
    // The folder is removed while the lock is still held; dropping the lock afterwards is what
    // lets the second run start. Each run gets the full timeoutMs, so a call can take about twice
    // that. NoConverter keeps the lock, as another profile would not help.
    if (run.status == ConvertResult::Failed || run.status == ConvertResult::TimedOut) {
      // The kept profile may be what failed: start it afresh next time.
      QDir(kept).removeRecursively();
      lock.reset();
    }
  }
  if (!lock && run.status != ConvertResult::Ok)
    run = runConverter(program, source, outDir, work.filePath(QStringLiteral("profile")), filter,
                       timeoutMs);
  if (!run) {
    // Callers get the path they asked for, not one inside the temporary folder.
    run.pdfPath = targetPath;
    return run;
  }

  std::error_code ec;
  const auto from = std::filesystem::path(QFile::encodeName(run.pdfPath).toStdString());
  const auto to = std::filesystem::path(
      QFile::encodeName(QFileInfo(targetPath).absoluteFilePath()).toStdString());
  // Errors go into ec instead of being thrown; TargetBusy is reported only when the copy fails as
  // well, with the copy's message.
  std::filesystem::rename(from, to, ec);
  if (ec) {
    // Another file system: copy, then replace.
    ec.clear();
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  }
  if (ec) {
    res.status = ConvertResult::TargetBusy;
    res.detail = QString::fromLocal8Bit(ec.message().c_str());
    return res;
  }
  res.pdfPath = QFileInfo(targetPath).absoluteFilePath();
  return res;
}

}  // namespace office
