#include "platform/password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace platform::password {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// About 50 ms on the development machine: slow enough against guessing,
// quick enough for a login box.
constexpr int kRounds = 30000;
// Records outside this range are refused unread: a huge count would hang
// the login box (200,000 rounds take about a third of a second), a tiny one
// is no protection and never written by the program.
constexpr int kMinRounds = 1000;
constexpr int kMaxRounds = 200000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& password, const QByteArray& salt, int rounds) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                            rounds, kHashBytes);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Decodes a record of the earlier kind: number i (from 1) plus 2*i is the
// single-byte (Windows-1251) code of character i. nullopt when unreadable.
std::optional<QString> decodeLegacy(const QString& record) {
  QByteArray bytes;
  const QStringList parts = record.split(QLatin1Char('|'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    const int n = parts[i].toInt(&ok);
    if (!ok) return std::nullopt;
    const int code = n + 2 * int(i + 1);
    if (code < 1 || code > 255) return std::nullopt;
    bytes.append(char(code));
  }
  QStringDecoder dec("windows-1251");
  if (!dec.isValid()) return QString::fromLatin1(bytes);
  QString out = dec(bytes);
  if (dec.hasError()) return std::nullopt;
  return out;
}

}  // namespace

int defaultRounds() { return kRounds; }

bool isLegacyRecord(const QString& record) {
  if (record.isEmpty()) return false;
  for (QChar c : record)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('|'))
      return false;
  return true;
}

bool needsRehash(const QString& record) { return isLegacyRecord(record); }

QString makeRecord(const QString& password) {
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                        kSaltBytes / int(sizeof(quint32)));
  const QByteArray hash = derive(password, salt, kRounds);
  return kScheme + QLatin1Char('$') + QString::number(kRounds) + QLatin1Char('$') +
         QString::fromLatin1(salt.toBase64(kB64)) + QLatin1Char('$') +
         QString::fromLatin1(hash.toBase64(kB64));
}

bool verify(const QString& password, const QString& record) {
  if (record.isEmpty()) return password.isEmpty();
  if (isLegacyRecord(record)) {
    const auto plain = decodeLegacy(record);
    if (!plain) return false;
    // Compare in constant time as well; the old records were case-sensitive.
    return constantTimeEqual(plain->toUtf8(), password.toUtf8());
  }
  return verifyCurrent(password, record);
}

bool verifyCurrent(const QString& password, const QString& record) {
  const QStringList parts = record.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  // Digits only: no sign, blanks or leading zero in a record the program wrote.
  const QString& r = parts[1];
  if (r.isEmpty() || r.size() > 7 || r.front() == QLatin1Char('0')) return false;
  for (QChar c : r)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  const int rounds = r.toInt();
  if (rounds < kMinRounds || rounds > kMaxRounds) return false;
  const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                   kB64 | QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                   kB64 | QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes) return false;
  return constantTimeEqual(derive(password, salt.decoded, rounds), hash.decoded);
}

}  // namespace platform::password
