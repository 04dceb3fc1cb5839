/*
 * Checks that verifyEd25519 accepts a file with its own signature and key, then refuses variations
 * on that one accepted case.
 */
#include <gtest/gtest.h>

#include "testkey.h"
#include "update/signature.h"

using update::verifyEd25519;

TEST(UpdaterSignature, OnlyTheMakersUntouchedFilePasses) {
  TestKey maker, other;
  const QByteArray file = QByteArray("MZ updater body ") + QByteArray(5000, 'x');
  const QByteArray sig = maker.sign(file);
  EXPECT_TRUE(verifyEd25519(file, sig, maker.publicKey()));

  QByteArray flipped = file;
  // Changes a single bit in the padding, well past the 16-byte opening text.
  flipped[100] = char(flipped[100] ^ 0x01);
  EXPECT_FALSE(verifyEd25519(flipped, sig, maker.publicKey()));
  EXPECT_FALSE(verifyEd25519(file, sig.left(63), maker.publicKey()));
  EXPECT_FALSE(verifyEd25519(file, sig + "x", maker.publicKey()));
  EXPECT_FALSE(verifyEd25519(file, other.sign(file), maker.publicKey()));
  EXPECT_FALSE(verifyEd25519(file, sig, other.publicKey()));
  // The empty file is properly signed here, so its emptiness alone must cause the refusal.
  EXPECT_FALSE(verifyEd25519(QByteArray(), maker.sign(QByteArray()), maker.publicKey()));
  EXPECT_FALSE(verifyEd25519(file, sig, QByteArray()));
  EXPECT_FALSE(verifyEd25519(file, QByteArray(), maker.publicKey()));
}
