/*
 * Turns a failed step's error into a message box chosen by the error's kind, and tells callers
 * whether a step went through.
 */
#include "maintenance/window_failures.h"

#include "core/messages.h"

void ShowFailure(const QString &windowMessage, const Error &error)
{
    switch (error.kind) {
    case ErrorKind::Refused:
    case ErrorKind::Conflict:
        ShowInfo(error.text);
        return;
    // A lost connection shows a fixed reason, not the error's own text.
    case ErrorKind::ConnectionLost:
        ShowWarning(windowMessage + QLatin1Char('\n') + ConnectionLostMessage);
        return;
    case ErrorKind::DatabaseFailure:
        ShowWarning(windowMessage + QLatin1Char('\n') + error.text);
        return;
    }
}

bool Succeeded(const Result<> &result, const QString &windowMessage)
{
    if (!result)
        ShowFailure(windowMessage, result.error());
    return bool(result);
}
