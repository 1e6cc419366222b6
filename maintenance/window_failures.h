#pragma once
// How a window tells the user that a step did not happen.
#include "core/result.h"

// A refusal or a conflict with another desk is shown as its own message. A failure shows the
// window's message ("信息保存失败！") with the reason on the next line, so that the user (or
// whoever they call) can tell a full disk from a lost connection.
void ShowFailure(const QString &windowMessage, const Error &error);
// ShowFailure for a failed step, nothing for one that went through; whether it went through.
bool Succeeded(const Result<> &result, const QString &windowMessage);
