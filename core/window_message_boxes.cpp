/*
 * Turns each message kind into the matching modal QMessageBox and reports the chosen button as one
 * of the Msg codes; kinds that ask no question return 0.
 */
#include "core/window_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

int MessageBoxSink::show(MessageKind kind, const QString &caption, const QString &text)
{
    // The box's owner is the modal dialog in front, else the active window, so it opens over what
    // the user is working in; with neither, it has no owner.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    switch (kind) {
    case MessageKind::Info:
        QMessageBox::information(owner, caption, text);
        return 0;
    case MessageKind::Error:
        QMessageBox::critical(owner, caption, text);
        return 0;
    case MessageKind::Warning:
        QMessageBox::warning(owner, caption, text);
        return 0;
    case MessageKind::Question:
        // No and Cancel are the default buttons, so pressing Enter alone never agrees.
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes ? MsgYes : MsgNo;
    case MessageKind::Confirm:
        return QMessageBox::question(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
                == QMessageBox::Ok ? MsgOk : MsgCancel;
    }
    return 0;
}
