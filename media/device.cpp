/*
 * Prepares a player for use: attaches a sound output when the machine has one and hands over the
 * source file, directly or through a link. Both the output and the link folder are children of the
 * player, so later calls find them again and they are destroyed with it. The text helpers turn
 * lengths and failures into what the user reads.
 */
#include "media/device.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryDir>

namespace media {

bool hasSoundDevice() { return !QMediaDevices::audioOutputs().isEmpty(); }

bool attachSound(QMediaPlayer& player) {
  if (!hasSoundDevice()) return false;
  if (!player.audioOutput()) player.setAudioOutput(new QAudioOutput(&player));
  return true;
}

namespace {

// A folder of the player's own for the ASCII-named link to its file.
class LinkFolder : public QObject {
 public:
  using QObject::QObject;
  // Its destructor deletes the folder with the links in it, so the links last as long as the
  // player.
  QTemporaryDir dir;
  // Numbers the links, since QFile::link does not overwrite an existing name.
  int n = 0;
};

bool asciiOnly(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 0x7E || c.unicode() < 0x20) return false;
  return true;
}

}  // namespace

void setSourceFile(QMediaPlayer& player, const QString& path) {
  if (asciiOnly(path)) {
    player.setSource(QUrl::fromLocalFile(path));
    return;
  }
  // Found by its own type: the player's other children (its sound output)
  // are no link folders.
  LinkFolder* links = nullptr;
  for (QObject* c : player.children())
    if ((links = dynamic_cast<LinkFolder*>(c))) break;
  if (!links) links = new LinkFolder(&player);
  const QFileInfo target(path);
  const QString link =
      links->dir.filePath(QStringLiteral("source%1.%2")
                              .arg(++links->n)
                              .arg(asciiOnly(target.suffix()) ? target.suffix() : QString()));
  if (links->dir.isValid() && QFile::link(target.absoluteFilePath(), link))
    player.setSource(QUrl::fromLocalFile(link));
  else
    player.setSource(QUrl::fromLocalFile(path));  // the player reports what fails
}

QString cannotPlay(const QString& backendText) {
  if (!backendText.isEmpty()) qWarning().noquote() << "media:" << backendText;
  return QStringLiteral("Не удалось открыть файл для воспроизведения.");
}

QString durationText(qint64 ms) {
  // Rounds to the nearest second, so 1500 ms shows as 00:02; a negative length counts as 0.
  const qint64 s = ms < 0 ? 0 : (ms + 500) / 1000;
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (s >= 3600) return QString::number(s / 3600) + u':' + two(s / 60 % 60) + u':' + two(s % 60);
  return two(s / 60) + u':' + two(s % 60);
}

}  // namespace media
