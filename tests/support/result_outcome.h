#pragma once
// What a step's Result says, as one text a test compares: empty when it went through, the
// user's message for a refusal, the kind before the text for anything else (so a test that
// expects a refusal fails on a database failure with the same words).
#include "core/result.h"

#include <QString>

inline QString describe(const Error &error)
{
    switch (error.kind) {
    case ErrorKind::Refused: return error.text;
    case ErrorKind::Conflict: return QStringLiteral("conflict: ") + error.text;
    case ErrorKind::ConnectionLost: return QStringLiteral("connection lost: ") + error.text;
    case ErrorKind::DatabaseFailure: break;
    }
    return QStringLiteral("failure: ") + error.text;
}

template <typename T>
QString outcome(const Result<T> &result)
{
    return result ? QString() : describe(result.error());
}
