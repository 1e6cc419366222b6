#pragma once
// The system's message boxes. Logic and windows call these; the text goes to the installed
// sink: real message boxes in the program, a recorder with scripted answers in tests.
#include <QString>

// Confirm: the question icon with OK and Cancel.
enum class MessageKind { Info, Error, Warning, Question, Confirm };

// Answers, as the message box returns them: Question gives MsgYes or MsgNo, Confirm MsgOk or
// MsgCancel.
inline constexpr int MsgOk = 1;
inline constexpr int MsgCancel = 2;
inline constexpr int MsgYes = 6;
inline constexpr int MsgNo = 7;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the text with the caption and the icon and buttons of its kind; returns the answer
    // of a Question or Confirm.
    virtual int show(MessageKind kind, const QString &caption, const QString &text) = 0;
};

// Installs the sink (not owned) and returns the previous one. Without a sink the texts go
// to the log and questions are answered No (Cancel), so nothing is written without a
// confirmation.
MessageSink *InstallMessageSink(MessageSink *sink);

void ShowInfo(const QString &text);     // "提示"
void ShowError(const QString &text);    // "错误"
void ShowWarning(const QString &text);  // "警告"
int AskYesNo(const QString &text);      // "询问": MsgYes or MsgNo
// A message whose caption is not the one of its kind (some boxes say "提示" with any icon).
// Returns MsgYes/MsgNo for a Question, MsgOk/MsgCancel for a Confirm, 0 otherwise.
int ShowMessage(MessageKind kind, const QString &caption, const QString &text);

QString MessageCaption(MessageKind kind);

// The refusal every window shows for a row that other rows still refer to.
inline const QString ReferencedRowRefusal = QStringLiteral("当前数据已被引用，不允许删除！");
