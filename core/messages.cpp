#include "core/messages.h"

#include <QDebug>

namespace {
MessageSink *installedSink = nullptr;

int deliver(MessageKind kind, const QString &text)
{
    if (installedSink)
        return installedSink->show(kind, MessageCaption(kind), text);
    qInfo().noquote() << MessageCaption(kind) << text;
    return MsgNo;
}
} // namespace

MessageSink *InstallMessageSink(MessageSink *sink)
{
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
    case MessageKind::Question: return QStringLiteral("询问");
    }
    return {};
}

void ShowInfo(const QString &text) { deliver(MessageKind::Info, text); }
void ShowError(const QString &text) { deliver(MessageKind::Error, text); }
void ShowWarning(const QString &text) { deliver(MessageKind::Warning, text); }
int AskYesNo(const QString &text) { return deliver(MessageKind::Question, text) == MsgYes ? MsgYes : MsgNo; }
