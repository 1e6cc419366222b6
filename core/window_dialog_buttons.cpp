/*
 * Builds a dialog's confirm and cancel buttons in a button box that is a child of the dialog; only
 * cancel is wired here, and it rejects the dialog.
 */
#include "core/window_dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

DialogButtons ConfirmCancelButtons(QDialog *dialog, const QString &okCaption, const char *okName,
                                   const char *cancelName, const QString &cancelCaption)
{
    DialogButtons b;
    b.box = new QDialogButtonBox(dialog);
    b.ok = b.box->addButton(okCaption, QDialogButtonBox::AcceptRole);
    b.ok->setObjectName(QString::fromLatin1(okName));
    // The default button, so Enter in the dialog clicks confirm.
    b.ok->setDefault(true);
    b.cancel = b.box->addButton(cancelCaption, QDialogButtonBox::RejectRole);
    b.cancel->setObjectName(QString::fromLatin1(cancelName));
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}
