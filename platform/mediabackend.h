#pragma once

#include <QtGlobal>

namespace platform {

// Qt Multimedia's FFmpeg back-end: its libraries come with Qt Multimedia
// itself, while the GStreamer one crashes without its plugin packages. Set
// before the application object exists; a value set outside is kept.
inline void prepareMediaBackend() {
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace platform
