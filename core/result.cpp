/*
 * Builds each kind of failure and chooses the text the user sees. Conflicts are logged as info,
 * database failures and lost connections as warnings, and refusals not at all. Only
 * DatabaseFailure carries the engine's code.
 */
#include "core/result.h"

#include "core/logging.h"

std::unexpected<Error> Refusal(const QString &message)
{
    return std::unexpected<Error>(Error{ErrorKind::Refused, message, QString(), ErrorReason::None});
}

std::unexpected<Error> ConflictError(const QString &message, ErrorReason reason)
{
    qCInfo(lcDesk).noquote() << "conflict:" << message;
    return std::unexpected<Error>(Error{ErrorKind::Conflict, message, QString(), reason});
}

std::unexpected<Error> DatabaseFailure(const QString &cause, const QString &code)
{
    qCWarning(lcDatabase).noquote() << "failure:" << cause;
    return std::unexpected<Error>(Error{ErrorKind::DatabaseFailure, cause, code, ErrorReason::None});
}

std::unexpected<Error> ConnectionLostError(const QString &cause)
{
    qCWarning(lcDatabase).noquote() << "connection lost:" << cause;
    return std::unexpected<Error>(Error{ErrorKind::ConnectionLost, cause, QString(), ErrorReason::None});
}

QString ErrorMessage(const Error &error)
{
    switch (error.kind) {
    // The stored cause is not shown here; every lost connection gives the same fixed message.
    case ErrorKind::ConnectionLost: return ConnectionLostMessage;
    case ErrorKind::Refused:
    case ErrorKind::Conflict: return error.text;
    case ErrorKind::DatabaseFailure: break;
    }
    // Reached for DatabaseFailure, and for any kind value the switch does not name.
    return QStringLiteral("出错原因：\n   ") + error.text;
}
