/*
 * Builds the password dialog for one member and accepts only when CheckMemberPassword agrees with
 * both entries; otherwise the check's own text is shown and the dialog stays open for another try.
 */
#include "frontdesk/Tfrm_Inputpass.h"

#include "core/messages.h"
#include "core/window_dialog_buttons.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Inputpass::Tfrm_Inputpass(QWidget *parent, const CheckoutMember &member) : QDialog(parent), member_(member)
{
    setObjectName(QStringLiteral("Tfrm_Inputpass"));
    setWindowTitle(QStringLiteral("会员密码确认"));
    // Both fields hide their input and take at most 40 characters.
    const auto password = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(40);
        return edit;
    };
    Edi_pass1 = password("Edi_pass1");
    Edi_pass2 = password("Edi_pass2");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员密码："), Edi_pass1);
    form->addRow(QStringLiteral("确认密码："), Edi_pass2);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确定(&O)"), "tBtn_ok", "tBtn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_Inputpass::tBtn_okClick);
}

void Tfrm_Inputpass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is deferred so it reaches the first field after the dialog has appeared.
    QTimer::singleShot(0, Edi_pass1, [this] { Edi_pass1->setFocus(); });
}

void Tfrm_Inputpass::tBtn_okClick()
{
    // Both entries go to the check, so a mismatch and a wrong password are decided there, against
    // the member copy taken at construction.
    if (const Result<> checked = CheckMemberPassword(member_, Edi_pass1->text(), Edi_pass2->text()); !checked) {
        ShowInfo(checked.error().text);
        return;
    }
    accept();
}
