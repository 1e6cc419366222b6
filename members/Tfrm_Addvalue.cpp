/*
 * Top-up dialog for a stored-value card. Each showing rereads the ratio from the settings, and a
 * live preview converts the typed amount by that ratio. OK validates the amount and writes the
 * top-up. It then prints a slip of what the write credited and accepts.
 */
#include "members/Tfrm_Addvalue.h"

#include "core/window_dialog_buttons.h"
#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "members/card_topup.h"
#include "members/window_topup_slip.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Until the first showing reads it, the ratio is a refusal carrying the missing-ratio message, so
// nothing can be credited before then.
Tfrm_Addvalue::Tfrm_Addvalue(QWidget *parent) : QDialog(parent), ratio_(Refusal(TopUpRatioMissingMessage))
{
    setObjectName(QStringLiteral("Tfrm_Addvalue"));
    setWindowTitle(QStringLiteral("储值卡允值"));
    lblMemcode = NewValueLabel(this, "lblMemcode", 160);
    lblMemname = NewValueLabel(this, "lblMemname");
    lblBalance = NewValueLabel(this, "lblBalance");
    lblRate = NewValueLabel(this, "lblRate");
    edt_mny = new TNumberEdit(MoneyInput, this);
    edt_mny->setObjectName(QStringLiteral("edt_mny"));
    edt_zdmny = new QLineEdit(this);
    edt_zdmny->setObjectName(QStringLiteral("edt_zdmny"));
    edt_zdmny->setReadOnly(true);
    edt_zdmny->setFocusPolicy(Qt::NoFocus);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员卡编码："), lblMemcode);
    form->addRow(QStringLiteral("持卡人姓名："), lblMemname);
    form->addRow(QStringLiteral("储值卡余额："), lblBalance);
    form->addRow(QStringLiteral("折对现金比例："), lblRate);
    form->addRow(QStringLiteral("此次充值金额："), edt_mny);
    form->addRow(QStringLiteral("折兑现金金额："), edt_zdmny);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确定(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_Addvalue::btn_okClick);
    connect(edt_mny, &QLineEdit::textChanged, this, &Tfrm_Addvalue::amountEdited);
}

void Tfrm_Addvalue::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ratio_ = ReadTopUpRatio();
    lblRate->setText(ratio_ ? ratio_->toString() : QString());
    // Recomputed at once, so a preview based on the last showing's ratio does not linger.
    amountEdited();
    QTimer::singleShot(0, edt_mny, [this] { edt_mny->setFocus(); });
}

void Tfrm_Addvalue::amountEdited()
{
    const std::optional<Money> paid = edt_mny->value();
    // The preview appears only when the text parses, the ratio was read and the credit computes;
    // in every other case it is cleared rather than left showing a stale figure.
    if (paid && ratio_)
        if (const Result<Money> credited = StoredValueCredit(*paid, *ratio_)) {
            edt_zdmny->setText(credited->toString());
            return;
        }
    edt_zdmny->clear();
}

void Tfrm_Addvalue::btn_okClick()
{
    const Result<Money> paid = ReadTopUpAmount(edt_mny->text());
    if (!paid) {
        ShowInfo(paid.error().text);
        edt_mny->setFocus();
        return;
    }
    // A ratio that could not be read stops the top-up before any write.
    if (!ratio_) {
        ShowFailure(QStringLiteral("会员充值失败！"), ratio_.error());
        return;
    }
    const QString code = lblMemcode->text().trimmed();
    const Result<Money> credited = TopUpStoredValue(code, *paid, *ratio_, SystemInfomation.OperatorName);
    if (!credited) {
        ShowFailure({QStringLiteral("会员充值失败！"), ConflictShown::AsWarning}, credited.error());
        return;
    }
    // The slip shows the credit the write returned, not the preview, and it is printed before the
    // success message.
    PrintTopUpSlip(StoredValueTopUpSlip(code, lblMemname->text(), *paid, *credited));
    ShowInfo(QStringLiteral("会员充值成功！"));
    accept();
}
