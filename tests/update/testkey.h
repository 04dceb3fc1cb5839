/*
 * Makes a fresh Ed25519 key pair through OpenSSL and gives tests its raw 32-byte public key and
 * 64-byte signatures.
 */
#pragma once

#include <openssl/evp.h>

#include <QByteArray>

// An Ed25519 key pair made for one test, signing like the maker does.
class TestKey {
 public:
  TestKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
  ~TestKey() { EVP_PKEY_free(key_); }
  // The destructor frees key_, so a copy would free it twice.
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;

  QByteArray publicKey() const {
    QByteArray out(32, '\0');
    size_t len = 32;
    EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char*>(out.data()), &len);
    return out;
  }

  QByteArray sign(const QByteArray& data) const {
    QByteArray out(64, '\0');
    size_t len = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest stays null because Ed25519 does its own hashing and signs in one call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                   reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(ctx);
    return out;
  }

 private:
  EVP_PKEY* key_;
};
