#include <gtest/gtest.h>

#include "update/version.h"

using update::FindRemoteVersion;
using update::isNewer;

namespace {

struct Row {
  const char* own;
  const char* page;
  const char* found;
  bool newer;
};

}  // namespace

// The version found on a page and whether it is later than the own one.
TEST(VersionCheck, FindsAndComparesVersions) {
  const Row rows[] = {
      {"NT.4.0.7", "<p>NT.4.0.8)</p>", "NT.4.0.8", true},
      {"NT.4.0.7", "NT.4.0.10)", "NT.4.0.10", true},
      {"NT.4.0.12", "NT.4.1.0)", "NT.4.1.0", true},
      {"NT.4.0.7", "NT.4.0.07)", "NT.4.0.07", false},
      {"NT.4.0.7", "NT.3.9.9)", "NT.3.9.9", false},
      {"NT.4.0.7", "NT.4.0.7)", "NT.4.0.7", false},
      // Numbers compared as numbers, not as texts.
      {"NT.4.0.99", "NT.4.0.100)", "NT.4.0.100", true},
      {"NT.4.99.0", "NT.4.100.0)", "NT.4.100.0", true},
      {"NT.10.0.0", "NT.9.9.9)", "NT.9.9.9", false},
      {"NT.9.9.9", "NT.10.0.0)", "NT.10.0.0", true},
      // Letter case counts: the marker is not found.
      {"NT.4.0.7", "nt.4.0.8)", "", false},
      // The first occurrence is taken.
      {"NT.4.0.7", "old NT.4.0.6) new NT.4.0.9)", "NT.4.0.6", false},
      // No ")" within 20 characters: each part counts by the digits it
      // begins with.
      {"NT.4.0.7", "NT.4.0.8 is out now", "NT.4.0.8 is out now", true},
      {"NT.4.0.7", "NT.4.0.8 released today", "NT.4.0.8 released to", true},
      {"NT.4.0.7", "NT.4.0.7 is current", "NT.4.0.7 is current", false},
      {"NT.4.0.7", "NT.4.0.10b)", "NT.4.0.10b", true},
      {"NT.4.0.7", "NT.4.0.8", "NT.4.0.8", true},
      // Fewer parts, or a part that is no number.
      {"NT.4.0.7", "NT.5.0)", "NT.5.0", false},
      {"NT.4.0.7", "NT.5.x.0)", "NT.5.x.0", false},
      {"NT.4.0.7", "NT.5.-1.0)", "NT.5.-1.0", false},
      {"NT.4.0.7", "NT.5. 1.0)", "NT.5. 1.0", false},
      {"NT.4.0.7", "", "", false},
  };
  for (const Row& r : rows) {
    const QString own = QString::fromUtf8(r.own);
    const QString found = FindRemoteVersion(QString::fromUtf8(r.page), update::versionMarker(own));
    EXPECT_EQ(found, QString::fromUtf8(r.found)) << r.page;
    EXPECT_EQ(isNewer(own, found), r.newer) << r.own << " / " << r.page;
  }
}

TEST(VersionCheck, MarkerIsTheFirstThreeCharacters) {
  EXPECT_EQ(update::versionMarker(QStringLiteral("NT.4.0.7")), QStringLiteral("NT."));
  EXPECT_EQ(FindRemoteVersion(QStringLiteral("NT.4.0.8)"), QString()), QString());
}
