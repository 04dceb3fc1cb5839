#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/password.h"
#include "support/printers.h"

using namespace platform::password;

TEST(Password, CurrentRecordsVerifyAndKeepTheirForm) {
  const QString rec = makeRecord(QStringLiteral("Секрет#1|x"));
  EXPECT_FALSE(rec.contains(QLatin1Char('#')));
  EXPECT_FALSE(rec.contains(QLatin1Char('|')));
  EXPECT_FALSE(isLegacyRecord(rec));
  EXPECT_FALSE(rec.contains(QStringLiteral("Секрет")));
  EXPECT_TRUE(verify(QStringLiteral("Секрет#1|x"), rec));
  EXPECT_FALSE(verify(QStringLiteral("секрет#1|x"), rec));
  EXPECT_FALSE(verify(QString(), rec));
  EXPECT_NE(makeRecord(QStringLiteral("a")), makeRecord(QStringLiteral("a"))) << "salted";
  EXPECT_FALSE(needsRehash(rec));
}

TEST(Password, EarlierRecordsStillOpenCaseSensitively) {
  // "abc": codes 97, 98, 99 minus 2, 4, 6.
  EXPECT_TRUE(isLegacyRecord(QStringLiteral("95|94|93")));
  EXPECT_TRUE(verify(QStringLiteral("abc"), QStringLiteral("95|94|93")));
  EXPECT_FALSE(verify(QStringLiteral("ABC"), QStringLiteral("95|94|93")));
  EXPECT_TRUE(needsRehash(QStringLiteral("95|94|93")));
  // Cyrillic in the single-byte code page: "Я" is 223.
  EXPECT_TRUE(verify(QStringLiteral("Я"), QStringLiteral("221")));
}

TEST(Password, UnreadableRecordsOpenNothing) {
  for (const char* rec : {"95||93", "95|x|93", "-5", "300", "pbkdf2-sha256$0$AA$AA", "garbage",
                          "pbkdf2-sha256$1000$***$***"}) {
    EXPECT_FALSE(verify(QString(), QString::fromLatin1(rec))) << rec;
    EXPECT_FALSE(verify(QStringLiteral("abc"), QString::fromLatin1(rec))) << rec;
  }
  // No record at all: only the empty password.
  EXPECT_TRUE(verify(QString(), QString()));
  EXPECT_FALSE(verify(QStringLiteral("x"), QString()));
}
