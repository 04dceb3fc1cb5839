#pragma once

#include <QString>

class QMediaPlayer;

namespace media {

// True when the machine has a sound output. Without one no audio output is
// attached to a player (playing with one attached and no device crashes).
bool hasSoundDevice();
// Attaches the default sound output to `player` when there is one; false
// without a device.
bool attachSound(QMediaPlayer& player);

// Loads a local file into `player`. The FFmpeg back-end cannot open a path
// with letters outside ASCII ("Анна.wav"), so such a file is given through
// a link of an ASCII name in a folder the player owns.
void setSourceFile(QMediaPlayer& player, const QString& path);

// "01:05" for 65 000 ms, "1:02:03" past the hour.
QString durationText(qint64 ms);

// The program's own text for a file the back-end cannot play; the
// back-end's own (English) text goes to the log only.
QString cannotPlay(const QString& backendText);

inline constexpr const char* kNoSoundDevice =
    "Звуковое устройство не найдено: воспроизведение невозможно.";
// Play pressed with no file in the player.
inline constexpr const char* kNothingToPlay = "Музыка не загружена: воспроизводить нечего.";

}  // namespace media
