/*
 * Dialog for a stored-value transfer. The member window fills the source labels, and each edit of
 * the receiver code looks the receiver up and fills the read-only name beside it. OK runs its
 * checks in order: password, receiver, amount, shown balance, then a yes/no question, and only
 * then the transfer itself. A failed step keeps the dialog open with focus on the field to
 * correct, and only a completed transfer accepts it.
 */
#include "members/Tfrm_AccountOut.h"

#include "core/window_dialog_buttons.h"
#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "members/card_transfer.h"
#include "members/member_card.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_AccountOut::Tfrm_AccountOut(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_AccountOut"));
    setWindowTitle(QStringLiteral("储值卡转账"));
    lblMemcode = NewValueLabel(this, "lblMemcode", 160);
    lblMemname = NewValueLabel(this, "lblMemname");
    lblBalance = NewValueLabel(this, "lblBalance");
    edt_pass1 = new QLineEdit(this);
    edt_pass1->setObjectName(QStringLiteral("edt_pass1"));
    edt_pass1->setEchoMode(QLineEdit::Password);
    edt_pass1->setMaxLength(40);
    edt_balace = new TNumberEdit(MoneyInput, this);
    edt_balace->setObjectName(QStringLiteral("edt_balace"));
    edt_Descode = new QLineEdit(this);
    edt_Descode->setObjectName(QStringLiteral("edt_Descode"));
    edt_Descode->setMaxLength(20);
    edt_Desname = new QLineEdit(this);
    edt_Desname->setObjectName(QStringLiteral("edt_Desname"));
    // Filled only by receiverEdited, so the user can neither type in it nor tab to it.
    edt_Desname->setReadOnly(true);
    edt_Desname->setFocusPolicy(Qt::NoFocus);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("转账会员编码："), lblMemcode);
    form->addRow(QStringLiteral("转账会员名称："), lblMemname);
    form->addRow(QStringLiteral("当前余额："), lblBalance);
    form->addRow(QStringLiteral("转账密码："), edt_pass1);
    form->addRow(QStringLiteral("转账金额："), edt_balace);
    form->addRow(QStringLiteral("接收转账人编码："), edt_Descode);
    form->addRow(QStringLiteral("接收转账人名称："), edt_Desname);
    auto *note = new QLabel(QStringLiteral("[注]：只允许储值卡之间转账"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确定(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_AccountOut::btn_okClick);
    // The lookup runs on every keystroke; receiverValid_ keeps the outcome for btn_okClick.
    connect(edt_Descode, &QLineEdit::textChanged, this, &Tfrm_AccountOut::receiverEdited);
}

void Tfrm_AccountOut::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Deferred to the event loop so that focus is set after the dialog is on screen; tied to
    // edt_pass1 so it is dropped if the editor goes first.
    QTimer::singleShot(0, edt_pass1, [this] { edt_pass1->setFocus(); });
}

void Tfrm_AccountOut::receiverEdited()
{
    // Only a stored-value card in use receives; anything else (a failed read too) names nobody.
    const Result<QString> name = TransferReceiverName(edt_Descode->text());
    receiverValid_ = name.has_value();
    edt_Desname->setText(name ? *name : QString());
}

void Tfrm_AccountOut::btn_okClick()
{
    // The source code comes from the label the member window filled, trimmed of padding.
    const QString from = lblMemcode->text().trimmed();
    const QString password = edt_pass1->text().trimmed();
    // The password first, before anything is asked: the transfer checks it again in its write.
    const Result<CheckoutMember> source = ReadCheckoutMember(from);
    // A failed read of the source member is forwarded into the same check result, so both cases
    // show through one ShowFailure call.
    const Result<> passwordOk = source ? CheckMemberPassword(*source, password, password) : Forward(source.error());
    if (!passwordOk) {
        ShowFailure({QStringLiteral("转账失败！"), ConflictShown::AsWarning}, passwordOk.error());
        edt_pass1->setFocus();
        return;
    }
    // Reflects the receiver code's last edit as judged by TransferReceiverName; whatever that
    // lookup refused leaves it false.
    if (!receiverValid_) {
        ShowInfo(TransferReceiverInvalidMessage);
        edt_Descode->setFocus();
        return;
    }
    const Result<Money> amount = ReadTransferAmount(edt_balace->text());
    if (!amount) {
        ShowInfo(amount.error().text);
        edt_balace->setFocus();
        return;
    }
    // The balance as the list showed it (empty counts as 0); the debit re-checks the card's own.
    if (Money::fromText(lblBalance->text().trimmed()) < *amount) {
        ShowInfo(TransferBalanceShortMessage);
        edt_balace->setFocus();
        return;
    }
    const QString to = edt_Descode->text().trimmed();
    // Any answer but yes drops the transfer without a message and leaves the fields as typed.
    if (AskYesNo(QStringLiteral("确认要从“") + from + QStringLiteral("”转账到“") + to + QStringLiteral("”吗？"))
        != MsgYes)
        return;
    // Both codes go in trimmed, together with the typed password and the operator name from
    // SystemInfomation.
    const Result<> moved = TransferStoredValue({from, to, password, *amount, SystemInfomation.OperatorName});
    if (!moved) {
        ShowFailure({QStringLiteral("转账失败！"), ConflictShown::AsWarning}, moved.error());
        return;
    }
    ShowInfo(QStringLiteral("转账成功！"));
    accept();
}
