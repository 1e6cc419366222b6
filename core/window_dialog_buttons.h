#pragma once
// The confirm and cancel buttons of the desk's small dialogs: named for the tests, the first
// the default button, the second closing the dialog with Cancel. The caller connects the first.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

class QDialog;

struct DialogButtons {
    QDialogButtonBox *box;
    QPushButton *ok;
    QPushButton *cancel;
};
DialogButtons ConfirmCancelButtons(QDialog *dialog, const QString &okCaption, const char *okName,
                                   const char *cancelName, const QString &cancelCaption = QStringLiteral("取消(&C)"));
