#pragma once
// Records every message the system shows and answers questions from a script.
#include "core/messages.h"

#include <QList>
#include <QStringList>

class MessageRecorder : public MessageSink {
public:
    struct Shown { MessageKind kind; QString caption; QString text; };

    MessageRecorder() { previous_ = InstallMessageSink(this); }
    ~MessageRecorder() override { InstallMessageSink(previous_); }

    int show(MessageKind kind, const QString &caption, const QString &text) override
    {
        shown.append({kind, caption, text});
        if (kind != MessageKind::Question && kind != MessageKind::Confirm)
            return 0;
        if (answers.isEmpty())
            return kind == MessageKind::Confirm ? MsgCancel : MsgNo;
        return answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<int> answers; // scripted answers to questions, in order; No (Cancel) when exhausted

private:
    MessageSink *previous_ = nullptr;
};
