#pragma once
// Shows the system's messages as modal message boxes.
#include "core/messages.h"

class MessageBoxSink : public MessageSink {
public:
    int show(MessageKind kind, const QString &caption, const QString &text) override;
};
