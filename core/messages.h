#pragma once
// The system's message boxes. Logic and windows call these; the text goes to the installed
// sink: real message boxes in the program, a recorder with scripted answers in tests.
#include <QString>

enum class MessageKind { Info, Error, Warning, Question };

// Values returned by AskYesNo, as the message box returns them.
inline constexpr int MsgYes = 6;
inline constexpr int MsgNo = 7;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the text with the caption of its kind; for a question returns MsgYes or MsgNo.
    virtual int show(MessageKind kind, const QString &caption, const QString &text) = 0;
};

// Installs the sink (not owned) and returns the previous one. Without a sink the texts go
// to the log and questions are answered No, so nothing is written without a confirmation.
MessageSink *InstallMessageSink(MessageSink *sink);

void ShowInfo(const QString &text);     // "提示"
void ShowError(const QString &text);    // "错误"
void ShowWarning(const QString &text);  // "警告"
int AskYesNo(const QString &text);      // "询问": MsgYes or MsgNo

QString MessageCaption(MessageKind kind);
