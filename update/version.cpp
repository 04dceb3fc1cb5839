#include "update/version.h"

#include <QStringList>
#include <tuple>

namespace update {

QString versionMarker(const QString& ownVersion) { return ownVersion.left(3); }

QString FindRemoteVersion(const QString& pageText, const QString& marker) {
  if (marker.isEmpty()) return {};
  const qsizetype at = pageText.indexOf(marker, 0, Qt::CaseSensitive);
  if (at < 0) return {};
  QString cut = pageText.mid(at, 20);
  const qsizetype close = cut.indexOf(QLatin1Char(')'));
  if (close >= 0) cut.truncate(close);
  return cut;
}

namespace {

// The digits a part begins with: a page that names the version in running
// text ("NT.4.0.8 is out now") has the text glued to the last number.
std::optional<qint64> wholeNumber(const QString& part) {
  qsizetype n = 0;
  while (n < part.size() && part[n] >= QLatin1Char('0') && part[n] <= QLatin1Char('9')) ++n;
  if (n == 0 || n > 15) return std::nullopt;
  return part.left(n).toLongLong();
}

}  // namespace

std::optional<Version> parseVersion(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() < 4) return std::nullopt;
  Version v;
  v.letters = parts[0];
  const auto a = wholeNumber(parts[1]), b = wholeNumber(parts[2]), c = wholeNumber(parts[3]);
  if (!a || !b || !c) return std::nullopt;
  v.major = *a;
  v.minor = *b;
  v.patch = *c;
  return v;
}

bool isNewer(const QString& own, const QString& remote) {
  const auto mine = parseVersion(own), theirs = parseVersion(remote);
  if (!mine || !theirs) return false;
  return std::tie(theirs->major, theirs->minor, theirs->patch) >
         std::tie(mine->major, mine->minor, mine->patch);
}

}  // namespace update
