// Compressed bombs: a few hundred kB that inflate to hundreds of MB are
// refused as they inflate, under the exchange's limits as under the list
// import's, in bounded memory (their time is in bench_exchange).
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "exchange/loader.h"
#include "office/sheetreader.h"
#include "support/child.h"
#include "support/zipfile.h"

TEST(ExchangeRead, CompressedBombsAreRefused) {
  QTemporaryDir dir;
  const std::pair<const char*, office::ReadLimits> limits[] = {
      {"exchange", exchange::readLimits()}, {"list import", office::ReadLimits()}};
  for (const char* format : {"xlsx", "xlsm", "ods"}) {
    SCOPED_TRACE(format);
    const QString path = dir.filePath(QStringLiteral("bomb.") + QLatin1String(format));
    ASSERT_TRUE(support::writeBomb(path, QLatin1String(format), 200));
    ASSERT_LT(QFileInfo(path).size(), 1 << 20);
    for (const auto& [what, l] : limits) {
      SCOPED_TRACE(what);
      const support::Outcome out = support::inChild([&, l = l] {
        office::SheetReader r;
        r.open(path, l);
        return r.error() == office::ReadError::TooLarge ? 2 : 3;
      });
      EXPECT_EQ(out.code, 2);
      EXPECT_LT(out.grownMb, 200);
    }
  }
}
