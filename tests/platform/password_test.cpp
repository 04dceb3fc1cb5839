#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPasswordDigestor>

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

namespace {

// A record written by hand with the standard PBKDF2 function: hashed with
// `rounds`, its rounds field reading `roundsText`.
QString recordWith(const QString& password, int rounds, const QString& roundsText,
                   const QByteArray& salt) {
  const auto enc = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
  const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                             password.toUtf8(), salt, rounds, 32);
  return QStringLiteral("pbkdf2-sha256$") + roundsText + QLatin1Char('$') +
         QString::fromLatin1(salt.toBase64(enc)) + QLatin1Char('$') +
         QString::fromLatin1(hash.toBase64(enc));
}

}  // namespace

TEST(Password, RoundCountsOutsideTheCapAreRefusedAtOnce) {
  const QByteArray salt("0123456789abcdef");
  // hashed: the rounds the hash was really made with, so that only the
  // check of the rounds field can refuse it (absurd counts get a cheap hash).
  struct {
    const char* field;
    int hashed;
    bool opens;
  } cases[] = {{"30000", 30000, true},   {"1000", 1000, true},     {"200000", 200000, true},
               {"999", 999, false},      {"200001", 1, false},     {"0", 1, false},
               {"-30000", 30000, false}, {"+30000", 30000, false}, {"030000", 30000, false},
               {" 30000", 30000, false}, {"2147483647", 1, false}, {"99999999999", 1, false}};
  for (const auto& c : cases) {
    const QString rec =
        recordWith(QStringLiteral("pw"), c.hashed, QString::fromLatin1(c.field), salt);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(verify(QStringLiteral("pw"), rec), c.opens) << c.field;
    if (!c.opens) {
      EXPECT_LT(t.elapsed(), 50) << c.field;
    }
  }
  EXPECT_LE(defaultRounds(), 200000);
  // An empty salt is not a record the program writes.
  EXPECT_FALSE(verify(QStringLiteral("pw"),
                      recordWith(QStringLiteral("pw"), 30000, QStringLiteral("30000"), {})));
}

TEST(Password, CurrentFormOnlyRefusesEarlierAndEmptyRecords) {
  EXPECT_TRUE(verifyCurrent(QStringLiteral("abc"), makeRecord(QStringLiteral("abc"))));
  EXPECT_FALSE(verifyCurrent(QStringLiteral("abc"), QStringLiteral("95|94|93")));
  EXPECT_FALSE(verifyCurrent(QString(), QString()));
}
