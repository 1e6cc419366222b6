/*
 * Stores and checks passwords through libsodium's Argon2 text form. hashText makes a hash,
 * verifyHash checks one, and isHash tells a hash from a legacy plain value by its "$argon2" start.
 * Operator passwords get the suffix letter appended before hashing or comparing; card passwords
 * use the typed text as it is. When libsodium cannot start, hashText returns an empty string and
 * verifyHash returns false.
 */
#include "core/passwords.h"

#include <sodium.h>

#include <QByteArray>

namespace {
bool ensureSodium()
{
    // The static keeps sodium_init's first result for the whole process, so a failed start is not
    // tried again.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString hashText(const QByteArray &secret)
{
    if (!ensureSodium())
        return {};
    // crypto_pwhash_str writes a NUL-terminated string that fits in this size, which fromLatin1
    // then reads up to the NUL.
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login stays well under a second on a desk computer.
    if (crypto_pwhash_str(out, secret.constData(), quint64(secret.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verifyHash(const QString &stored, const QByteArray &secret)
{
    if (!ensureSodium())
        return false;
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), secret.constData(), quint64(secret.size())) == 0;
}
} // namespace

QString HashOperatorPassword(const QString &typed)
{
    return hashText((typed + OperatorPasswordSuffix).toUtf8());
}

bool IsLegacyPlainPassword(const QString &stored)
{
    return !isHash(stored);
}

bool OperatorPasswordMatches(const QString &stored, const QString &typed)
{
    const QString withSuffix = typed + OperatorPasswordSuffix;
    if (isHash(stored))
        return verifyHash(stored, withSuffix.toUtf8());
    // A legacy row holds the plain text with the suffix, so typed "abc" matches a stored "abcV".
    return stored == withSuffix;
}

QString HashCardPassword(const QString &typed)
{
    return hashText(typed.toUtf8());
}

bool CardPasswordMatches(const QString &stored, const QString &typed)
{
    if (isHash(stored))
        return verifyHash(stored, typed.toUtf8());
    return stored == typed;
}
