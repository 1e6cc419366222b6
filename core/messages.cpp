/*
 * Routes every message box through one installed sink, or to the log when none is installed, and
 * reduces each answer to the two buttons of a Question or Confirm. All the show functions funnel
 * into deliver, which takes the caption from the kind unless a caption is given.
 */
#include "core/messages.h"

#include <QDebug>

namespace {
MessageSink *installedSink = nullptr;

int deliver(MessageKind kind, const QString &caption, const QString &text)
{
    // With no sink the answer is 0, which the switch below turns into MsgNo or MsgCancel.
    const int answer = installedSink ? installedSink->show(kind, caption, text) : 0;
    if (!installedSink)
        qInfo().noquote() << caption << text;
    // Anything but a clear yes (OK) is taken as no (Cancel).
    switch (kind) {
    case MessageKind::Question: return answer == MsgYes ? MsgYes : MsgNo;
    case MessageKind::Confirm: return answer == MsgOk ? MsgOk : MsgCancel;
    default: return 0;
    }
}

int deliver(MessageKind kind, const QString &text) { return deliver(kind, MessageCaption(kind), text); }
} // namespace

MessageSink *InstallMessageSink(MessageSink *sink)
{
    // Returning the previous sink lets a test put it back after swapping in its recorder.
    MessageSink *previous = installedSink;
    installedSink = sink;
    return previous;
}

QString MessageCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Info: return QStringLiteral("提示");
    case MessageKind::Error: return QStringLiteral("错误");
    case MessageKind::Warning: return QStringLiteral("警告");
    case MessageKind::Question:
    case MessageKind::Confirm: return QStringLiteral("询问");
    }
    return {};
}

void ShowInfo(const QString &text) { deliver(MessageKind::Info, text); }
void ShowError(const QString &text) { deliver(MessageKind::Error, text); }
void ShowWarning(const QString &text) { deliver(MessageKind::Warning, text); }
int AskYesNo(const QString &text) { return deliver(MessageKind::Question, text); }
int ShowMessage(MessageKind kind, const QString &caption, const QString &text) { return deliver(kind, caption, text); }
