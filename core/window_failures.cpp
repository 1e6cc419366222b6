/*
 * Routes a failed step to one of the message functions by its error kind and the window's wording.
 * Refusals become information, conflicts follow the wording's choice, and lost connections and
 * database failures sit under the window's message as a warning, or show as an error box when
 * there is none.
 */
#include "core/window_failures.h"

#include "core/messages.h"

namespace {
// The caption of the box for an error no window words for itself.
const QString UnwordedErrorCaption = QStringLiteral("错误，请与管理员联系！");

// The window's message on the first line and the cause on the next, so "信息保存失败！" and the cause
// read as two lines.
QString underMessage(const QString &message, const QString &text)
{
    return message + QLatin1Char('\n') + text;
}
} // namespace

void ShowFailure(const FailureWording &wording, const Error &error)
{
    const bool worded = !wording.message.isEmpty();
    switch (error.kind) {
    case ErrorKind::Refused:
        ShowInfo(error.text);
        return;
    case ErrorKind::Conflict:
        switch (wording.conflict) {
        case ConflictShown::AsNotice:
            ShowInfo(error.text);
            return;
        case ConflictShown::AsWarning:
            ShowWarning(error.text);
            return;
        case ConflictShown::AsFailure:
            ShowWarning(worded ? underMessage(wording.message, error.text) : error.text);
            return;
        }
        // Reached only if wording.conflict holds a value outside the three enumerators.
        return;
    case ErrorKind::ConnectionLost:
        if (worded)
            ShowWarning(underMessage(wording.message, ConnectionLostMessage));
        else
            ShowError(ConnectionLostMessage);
        return;
    case ErrorKind::DatabaseFailure:
        if (worded)
            ShowWarning(underMessage(wording.message, error.text));
        else
            ShowMessage(MessageKind::Error, UnwordedErrorCaption, ErrorMessage(error));
        return;
    }
}

bool Succeeded(const Result<> &result, const FailureWording &wording)
{
    // The failure is shown here, yet the result's state is still returned, so a caller can write
    // if (!Succeeded(...)) return; and show nothing more.
    if (!result)
        ShowFailure(wording, result.error());
    return bool(result);
}
