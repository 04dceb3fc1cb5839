#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/settingkeys.h"

// Small pieces of the start-up and the main window's settings handling,
// kept apart from the windows.
namespace app {

// A setting that cannot be read as its type gives the key's default.
template <class Key>
auto readOr(const Key& k) -> decltype(core::keys::read(k)) {
  try {
    return core::keys::read(k);
  } catch (...) {
    using T = decltype(core::keys::read(k));
    if constexpr (std::is_same_v<T, QStringList>)
      return QString::fromUtf8(k.def).split(QLatin1Char(k.sep));
    else if constexpr (std::is_same_v<T, QString>)
      return QString::fromUtf8(k.def);
    else
      return T(k.def);
  }
}

// The start-up login is on exactly when "WinState" holds the login-on marker.
bool loginRequired(const QString& winState);

// "ColPos" and "ColWidth" as the unload writes them: display positions
// (from 1) and widths in whole twips (halves to the even neighbour).
QString columnPositionsText(const std::vector<int>& visualIndexes);
QString columnWidthsText(const std::vector<double>& widthsTwips);

// A size or position kept in twips: the stored value while the window still
// shows it (`px` is what it became on the pixel grid), else the pixels in
// twips. Saving an untouched window writes back what it read.
double keptTwips(double stored, int px);

// The message after the updater has run (command line "U").
QString updatedMessage(const QString& appVersion, const QString& site);

// Web addresses of the help menu; settings whose default the program ships.
inline constexpr core::keys::TextKey SiteUrl{"SiteUrl", ""};
inline constexpr core::keys::TextKey VideoUrl{"VideoUrl", ""};
inline constexpr core::keys::TextKey RulesUrl{"RulesUrl",
                                              "https://www.gymnastics.sport/site/rules/"};

}  // namespace app
