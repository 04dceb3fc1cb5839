#pragma once

#include <QByteArray>

// The check a downloaded updater passes before it may run: a detached
// Ed25519 signature over the file's bytes, made with the maker's key.
namespace update {

// True when `signature` is a valid Ed25519 signature of `data` under the
// 32-byte `publicKey`. Anything malformed is simply not valid.
bool verifyEd25519(const QByteArray& data, const QByteArray& signature,
                   const QByteArray& publicKey);

// The maker's public key, fixed when the program was built
// (TARVEX_UPDATE_PUBKEY, 64 hex digits); empty in a build without one.
QByteArray pinnedPublicKey();

}  // namespace update
