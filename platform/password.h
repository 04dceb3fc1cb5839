#pragma once

#include <QString>

// Password records of the start-up login: a salted PBKDF2-HMAC-SHA256 hash
// in the text form "pbkdf2-sha256$<rounds>$<salt>$<hash>" (base64url; never
// contains "#" or "|"). Records of the earlier reversible kind (numbers
// joined by "|") are still verified so that an old login keeps working;
// the caller replaces them by a current record once accepted.
namespace platform::password {

// A new record for the password, with a fresh random salt.
QString makeRecord(const QString& password);
// True when the password matches the record. An empty record matches only
// the empty password; an unreadable record matches nothing.
bool verify(const QString& password, const QString& record);
// True when the password matches a record of the current kind only (the
// master password): an earlier-kind or empty record matches nothing.
bool verifyCurrent(const QString& password, const QString& record);
// True for a record of the earlier kind (only digits, "-" and "|").
bool isLegacyRecord(const QString& record);
// True when an accepted record should be written anew (earlier kind).
bool needsRehash(const QString& record);

// The rounds a new record uses.
int defaultRounds();

}  // namespace platform::password
