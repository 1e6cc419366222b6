/*
 * Return-quantity dialog: the constructor shows a whole-number quantity box starting at 1, the
 * read-only returnable amount and a reason box. btn_OkClick checks the quantity and accepts, after
 * which the caller reads quantity() and reason().
 */
#include "frontdesk/Tfrm_xftd.h"

#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "bills/line_commands.h"
#include "core/window_dialog_buttons.h"
#include "maintenance/window_column_width.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_xftd::Tfrm_xftd(QWidget *parent, const QString &tag, const Money &returnable)
    : QDialog(parent), returnable_(returnable)
{
    setObjectName(QStringLiteral("Tfrm_xftd"));
    setWindowTitle(QStringLiteral("消费退单"));
    setProperty("hint", tag);
    edt_number = new TNumberEdit(WholeQuantityInput, QStringLiteral("1"), this);
    edt_number->setObjectName(QStringLiteral("edt_number"));
    edt_returnable = new QLineEdit(returnable.toDecimalText(), this);
    edt_returnable->setObjectName(QStringLiteral("edt_returnable"));
    edt_returnable->setReadOnly(true);
    edt_reason = new QLineEdit(this);
    edt_reason->setObjectName(QStringLiteral("edt_reason"));
    // The reason box is capped to what the tdreason column of csm_tmpdetail allows, so the reason
    // fits that column.
    LimitToColumn(edt_reason, QStringLiteral("csm_tmpdetail"), QStringLiteral("tdreason"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("退单数量："), edt_number);
    form->addRow(QStringLiteral("可退数量："), edt_returnable);
    form->addRow(QStringLiteral("退单原因："), edt_reason);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_xftd::btn_OkClick);
}

// When the box holds no value, a default Money is returned.
Money Tfrm_xftd::quantity() const { return edt_number->value().value_or(Money()); }
QString Tfrm_xftd::reason() const { return edt_reason->text().trimmed(); }

void Tfrm_xftd::btn_OkClick()
{
    // Blank and zero are both refused, and the dialog stays open after each refusal, because
    // accept() is reached only once both checks pass.
    if (edt_number->isBlank() || quantity().isZero()) {
        ShowInfo(ReturnQuantityMissingMessage);
        return;
    }
    // A quantity equal to the returnable amount is allowed; only a larger one is refused.
    if (quantity() > returnable_) {
        ShowMessage(MessageKind::Info, QStringLiteral("提示"), ReturnQuantityTooLargeMessage);
        return;
    }
    accept();
}
