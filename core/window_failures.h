#pragma once
// How a window tells the user that a step did not happen. Every window shows a failed result
// through ShowFailure, so that a failure of one kind reads the same in every window.
#include "core/result.h"

// How a window shows another desk's change that came first.
enum class ConflictShown {
    AsNotice,   // its text, as information: the window carries on with what is there now
    AsWarning,  // its text, as a warning: what the user asked for was not done
    AsFailure,  // the window's message above its text, as a warning
};

// A window's words for a failed step.
struct FailureWording {
    FailureWording(const QString &message = QString(), ConflictShown conflict = ConflictShown::AsNotice)
        : message(message), conflict(conflict) {}

    // The window's message for the step ("信息保存失败！"). A window without one shows a lost
    // connection and a database failure as the main window's error box does.
    QString message;
    ConflictShown conflict;
};

// A rule's refusal is shown as its text (information), a conflict with another desk as the
// wording says. A lost connection shows the lost-connection text and a database failure (or a
// file that could not be written) its cause: under the window's message, as a warning, so
// that the user (or whoever they call) can tell a full disk from a lost connection; without a
// message, as an error box ("错误，请与管理员联系！" and "出错原因：" with the cause).
void ShowFailure(const FailureWording &wording, const Error &error);
// ShowFailure for a failed step, nothing for one that went through; whether it went through.
bool Succeeded(const Result<> &result, const FailureWording &wording);
