/*
 * Checks Ed25519 signatures through OpenSSL and supplies the build's public key as raw bytes. A
 * key text that is malformed becomes an empty array, which the length test in verifyEd25519()
 * refuses.
 */
#include "update/signature.h"

#include <openssl/evp.h>

#include <memory>

#ifndef TARVEX_UPDATE_PUBKEY
#define TARVEX_UPDATE_PUBKEY ""
#endif

namespace update {

bool verifyEd25519(const QByteArray& data, const QByteArray& signature,
                   const QByteArray& publicKey) {
  if (publicKey.size() != 32 || signature.size() != 64 || data.isEmpty()) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                  size_t(publicKey.size())),
      &EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // No digest is named because Ed25519 does its own hashing; the data must therefore be passed
  // whole in one call.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return false;
  // Only 1 means valid; errors can be negative, which would read as true.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          size_t(signature.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()),
                          size_t(data.size())) == 1;
}

QByteArray pinnedPublicKey() {
  const QByteArray hex = QByteArray(TARVEX_UPDATE_PUBKEY).trimmed();
  if (hex.size() != 64) return {};
  // fromHex() skips invalid characters, so they are rejected beforehand; 64 digits then give
  // exactly 32 bytes.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
  return QByteArray::fromHex(hex);
}

}  // namespace update
