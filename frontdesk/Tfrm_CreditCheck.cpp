/*
 * Collects a credit bill's owed amount by several means: cash, bank card, credit card, the
 * member's stored-value card when there is one, and each payment type the centre set up. typed_
 * starts with the owed amount as its due and holds one Money slot per means; each Means reaches
 * its slot through a Part function, and ticking or typing in a means updates that slot and calls
 * recalculate. The stored-value row is added only for the bill's own member and asks for the
 * card's password before the box may stay ticked. btn_addClick plans the split with
 * PlanJointSettlement and, only when the plan says settle, writes the collection with
 * CollectCredit.
 */
#include "frontdesk/Tfrm_CreditCheck.h"

#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_failures.h"
#include "core/window_key_tips.h"
#include "core/window_value_label.h"
#include "frontdesk/Tfrm_Inputpass.h"
#include "frontdesk/window_cash_figures.h"
#include "maintenance/window_column_width.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Unlike the joint dialog's helper, this one also shows the field as a cash figure.
QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    ShowAsCashFigure(edit);
    return edit;
}
} // namespace

Tfrm_CreditCheck::Tfrm_CreditCheck(QWidget *parent, const CreditBill &bill) : QDialog(parent), bill_(bill)
{
    setObjectName(QStringLiteral("Tfrm_CreditCheck"));
    setWindowTitle(QStringLiteral("挂账结账"));
    // Set before any means exists, so the first toggle already measures against the owed amount.
    typed_.due = bill.owed;

    auto *head = new QGroupBox(QStringLiteral("挂账单"), this);
    lbl_billcode = NewValueLabel(head, "lbl_billcode");
    lbl_billcode->setText(bill.billcode);
    lbl_membercode = NewValueLabel(head, "lbl_membercode");
    lbl_membercode->setText(bill.membercode);
    edt_JSJE = readOnly(head, "edt_JSJE");
    edt_JSJE->setText(bill.owed.toString());
    edt_YFJE = readOnly(head, "edt_YFJE");
    lblChangemny = NewValueLabel(head, "lblChangemny");
    ShowAsCashFigure(lblChangemny);
    lblShortfall = NewShortfallLabel(head, QStringLiteral("lblShortfall"));
    auto *headLayout = new QGridLayout(head);
    headLayout->addWidget(new QLabel(QStringLiteral("账单号："), head), 0, 0);
    headLayout->addWidget(lbl_billcode, 0, 1);
    headLayout->addWidget(new QLabel(QStringLiteral("会员编码："), head), 0, 2);
    headLayout->addWidget(lbl_membercode, 0, 3);
    headLayout->addWidget(new QLabel(QStringLiteral("挂账金额："), head), 1, 0);
    headLayout->addWidget(edt_JSJE, 1, 1);
    headLayout->addWidget(new QLabel(QStringLiteral("目前应付金额："), head), 1, 2);
    headLayout->addWidget(edt_YFJE, 1, 3);
    headLayout->addWidget(new QLabel(QStringLiteral("找零："), head), 2, 0);
    headLayout->addWidget(lblChangemny, 2, 1);
    headLayout->addWidget(lblShortfall, 2, 2, 1, 2);

    auto *group = new QGroupBox(QStringLiteral("结算方式"), this);
    auto *grid = new QGridLayout(group);
    means_ << addMeans(QStringLiteral("XJZFchk"), QStringLiteral("现金支付"), QStringLiteral("XJZFedt"),
                       [](JointPayment &j) -> Money & { return j.cash; });
    means_ << addMeans(QStringLiteral("YHKZFchk"), QStringLiteral("银行卡支付"), QStringLiteral("YHKZFedt"),
                       [](JointPayment &j) -> Money & { return j.bankCard; });
    means_ << addMeans(QStringLiteral("XYKZFchk"), QStringLiteral("信用卡支付"), QStringLiteral("XYKZFedt"),
                       [](JointPayment &j) -> Money & { return j.creditCard; });
    // Goes after the three built-in means and before the centre's types, which fixes its row; it
    // may add nothing at all.
    addStoredValueMeans();
    const Result<QList<CodeItem>> types = CentrePaymentTypes();
    if (!types) {
        // The built-in means still collect the bill.
        ShowFailure(QStringLiteral("付款方式读取失败！"), types.error());
    } else {
        for (const CodeItem &type : *types) {
            // Taken before the append, so the index names the new entry in typed_.others.
            const qsizetype index = typed_.others.size();
            typed_.others << OtherMeansPart{type.code, type.name, Money()};
            means_ << addMeans(QStringLiteral("PAY%1chk").arg(type.code), type.name, QStringLiteral("PAY%1edt").arg(type.code),
                               [index](JointPayment &j) -> Money & { return j.others[index].amount; });
        }
    }
    // Rows follow means_ order; no card number column here, unlike the joint dialog.
    for (int row = 0; row < means_.size(); ++row) {
        grid->addWidget(means_[row].box, row, 0);
        grid->addWidget(means_[row].amount, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("元"), group), row, 2);
    }

    edt_memo = new QLineEdit(this);
    edt_memo->setObjectName(QStringLiteral("edt_memo"));
    LimitToColumn(edt_memo, QStringLiteral("csm_collect"), QStringLiteral("bmemo"));
    auto *ok = new QPushButton(QStringLiteral("结账(O)"), this);
    ok->setObjectName(QStringLiteral("btn_add"));
    ok->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    ok->setAutoDefault(false);
    ok->setToolTip(KeyedToolTip(QStringLiteral("结账"), ok->shortcut()));
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_edit"));
    cancel->setAutoDefault(false);
    cancel->setToolTip(KeyedToolTip(QStringLiteral("取消"), QList<QKeySequence>{QKeySequence::mnemonic(cancel->text()),
                                                                              QKeySequence(Qt::Key_Escape)}));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("结账备注："), this));
    bottom->addWidget(edt_memo, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(group);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &Tfrm_CreditCheck::btn_addClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Most members settle in cash: it starts with the whole amount.
    means_.first().box->setChecked(true);
    // Example: 80.00 owed; ticking cash above already filled 80.00, so the due field shows 0.00
    // and the change 0.00.
    recalculate();
}

void Tfrm_CreditCheck::addStoredValueMeans()
{
    // Only the bill's own member's card, and only a stored-value card in use.
    const Result<CheckoutMember> member = ReadCheckoutMember(bill_.membercode);
    // A failed read or a card of another kind leaves member_ unset and adds no stored-value row.
    if (!member || !member->isStoredValue())
        return;
    member_ = *member;
    // The balance in the caption is the one read now and is not refreshed while the window is
    // open.
    Means stored = addMeans(QStringLiteral("CCKZFchk"), QStringLiteral("储值卡支付（余额%1元）").arg(member->balance.toString()),
                            QStringLiteral("CCKZFedt"), [](JointPayment &j) -> Money & { return j.storedValue; });
    // The card pays once its holder has typed the password.
    disconnect(stored.box, &QCheckBox::toggled, this, nullptr);
    connect(stored.box, &QCheckBox::toggled, this, [this, stored](bool on) {
        if (on && !passwordGiven()) {
            // Blocked so that unticking the box does not run this handler again.
            const QSignalBlocker quiet(stored.box);
            stored.box->setChecked(false);
            return;
        }
        // meansToggled fills the whole still-owed amount first and the cap below may lower it.
        // Example: 100.00 owed, nothing else ticked and a balance of 60.00 gives 60.00 on the card
        // and 40.00 still due.
        meansToggled(stored, on);
        // Never more than the card holds.
        if (on && typed_.storedValue > member_->balance) {
            typed_.storedValue = member_->balance;
            stored.amount->setText(member_->balance.toString());
            recalculate();
        }
    });
    means_ << stored;
}

bool Tfrm_CreditCheck::passwordGiven()
{
    // A card without a password counts as given, and once given the password is not asked again;
    // the assignment makes the call return true.
    if (passwordGiven_ || !member_->hasPassword)
        return passwordGiven_ = true;
    Tfrm_Inputpass password(this, *member_);
    // A cancelled password dialog leaves the flag false, so the next tick asks again.
    passwordGiven_ = password.exec() == QDialog::Accepted;
    return passwordGiven_;
}

Tfrm_CreditCheck::Means Tfrm_CreditCheck::addMeans(const QString &boxName, const QString &caption,
                                                   const QString &amountName, Part part)
{
    Means m;
    m.box = new QCheckBox(caption, this);
    m.box->setObjectName(boxName);
    m.amount = new TNumberEdit(MoneyInput, QStringLiteral("0.00"), this);
    m.amount->setObjectName(amountName);
    m.amount->setEnabled(false);
    m.part = part;
    connect(m.box, &QCheckBox::toggled, this, [this, m](bool on) { meansToggled(m, on); });
    connect(m.amount, &QLineEdit::textEdited, this, [this, part, amount = m.amount] {
        // An amount that does not parse counts as zero in the split.
        part(typed_) = amount->value().value_or(Money());
        recalculate();
    });
    return m;
}

void Tfrm_CreditCheck::meansToggled(const Means &means, bool on)
{
    means.amount->setEnabled(on);
    // Cleared first so this means' old amount is not counted in what is still owed.
    means.part(typed_) = Money();
    if (on) {
        // What is still owed after the other means.
        const Money still = JointStillDue(typed_);
        // A negative remainder is clamped to zero, so an overpaid bill fills the newly ticked
        // means with 0.00.
        means.part(typed_) = still > Money() ? still : Money();
        means.amount->setText(means.part(typed_).toString());
    } else {
        means.amount->setText(QStringLiteral("0.00"));
    }
    recalculate();
}

void Tfrm_CreditCheck::recalculate()
{
    const Money still = JointStillDue(typed_);
    edt_YFJE->setText(still.toString());
    // A negative still-owed is overpayment: -5.00 shows change 5.00, while 12.00 still owed shows
    // change 0.00.
    lblChangemny->setText(still >= Money() ? QStringLiteral("0.00") : (-still).toString());
    ShowShortfall(lblShortfall, JointShortfall(typed_));
}

void Tfrm_CreditCheck::btn_addClick()
{
    // The same split rules as the joint settlement: nothing short, no means but cash over.
    const SettlePlan plan = PlanJointSettlement(typed_, std::nullopt, std::nullopt);
    // Any step other than Settle shows the plan's message and leaves the window open for the
    // cashier to change the split.
    if (plan.step != SettlePlan::Step::Settle) {
        ShowInfo(plan.message);
        return;
    }
    const Result<QDateTime> collected =
        CollectCredit({bill_.billcode, plan.payments, edt_memo->text().trimmed()}, SystemInfomation.OperatorName);
    if (!collected) {
        // A conflict is shown as a warning, not as a failure.
        ShowFailure({QStringLiteral("结账失败，请检查!"), ConflictShown::AsWarning}, collected.error());
        // Collected by another desk: nothing is left to do here.
        if (collected.error().is(ErrorKind::Conflict) && collected.error().text == CreditAlreadyCollectedMessage)
            reject();
        // Other failures keep the window open for another try.
        return;
    }
    // Closes only after the collection was written.
    accept();
}
