#pragma once

#include <QString>
#include <optional>

// The program's own version text against the newest one the maker's version
// page lists. A version text is a part of letters and three whole numbers
// joined by "." ("NT.4.0.7").
namespace update {

struct Version {
  QString letters;
  qint64 major = 0, minor = 0, patch = 0;
};

// What the page is searched for: the first three characters of the own
// version ("NT.").
QString versionMarker(const QString& ownVersion);

// The version text on the page: from the first occurrence of the marker
// (letter case counts) 20 characters, cut at the first ")"; empty when the
// marker is not on the page.
QString FindRemoteVersion(const QString& pageText, const QString& marker);

// The numbers 1 to 3 of a version text as whole numbers, each read from the
// digits its part begins with (further parts are ignored); nothing when
// there are fewer than four parts or one of the three begins with no digit.
std::optional<Version> parseVersion(const QString& text);

// True when `remote` names a later version than `own`. The numbers are
// compared as numbers, so 4.0.100 is later than 4.0.99; a remote text that
// does not parse is never later.
bool isNewer(const QString& own, const QString& remote);

}  // namespace update
