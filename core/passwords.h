#pragma once
// Operator and member-card passwords are stored as salted hashes, never as plain text.
// Older rows may hold the plain value followed by the fixed suffix letter; such a value is
// accepted once and then replaced by its hash.
#include <QString>

// The letter appended to every typed operator password before it is hashed or compared.
inline constexpr QChar OperatorPasswordSuffix = QLatin1Char('V');

// Salted hash (Argon2id, libsodium's text form) of a typed operator password.
QString HashOperatorPassword(const QString &typed);
// True when the stored value (hash, or legacy plain value with the suffix) matches.
bool OperatorPasswordMatches(const QString &stored, const QString &typed);
// True when the stored value is a legacy plain value that should be replaced by a hash.
bool IsLegacyPlainPassword(const QString &stored);

// Member-card passwords: the same hashing without the suffix.
QString HashCardPassword(const QString &typed);
bool CardPasswordMatches(const QString &stored, const QString &typed);
