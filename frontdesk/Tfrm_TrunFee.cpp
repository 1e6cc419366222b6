/*
 * Moves part or all of one bill line from the tag it is on to another tag. The constructor shows
 * the source tag, the item and the transferable quantity. It chooses whole-number or fractional
 * quantity input from the line. btn_OkClick checks the target and the quantity in turn, then
 * checks the quantity against the line before TransferLine writes the move. It closes as Accepted
 * on success, stays open when the move is refused, and rejects on any other failure.
 */
#include "frontdesk/Tfrm_TrunFee.h"

#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/window_dialog_buttons.h"
#include "core/window_failures.h"
#include "bills/bill_moves.h"
#include "maintenance/window_column_width.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *valueLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

Tfrm_TrunFee::Tfrm_TrunFee(QWidget *parent, const QString &tag, const BillLine &line)
    : QDialog(parent), tag_(tag), line_(line)
{
    setObjectName(QStringLiteral("Tfrm_TrunFee"));
    setWindowTitle(QStringLiteral("消费转单"));
    // The source tag is set as the dialog's hint property, and the item code as the item label's.
    setProperty("hint", tag);
    lblCurHand = valueLabel(this, "lblCurHand", tag);
    lblItem = valueLabel(this, "lblItem", line.brandname);
    lblItem->setProperty("hint", line.brandcode);
    lblCando = valueLabel(this, "lblCando", TransferableQuantity(line).toDecimalText());
    // Whole units for a line counted in whole units; a line of a fractional quantity (a
    // stopped time charge, goods sold by weight) moves in fractions too. Never a sign.
    const bool fractional = line.number.fractionDigits() > 0 || TransferableQuantity(line).fractionDigits() > 0;
    // The quantity starts at 1.
    edt_number = new TNumberEdit(fractional ? QuantityInput : WholeQuantityInput, QStringLiteral("1"), this);
    edt_number->setObjectName(QStringLiteral("edt_number"));
    edt_desHand = new QLineEdit(this);
    edt_desHand->setObjectName(QStringLiteral("edt_desHand"));
    // The target tag is limited to the length of the romhandcode column of csm_romhandinfo.
    LimitToColumn(edt_desHand, QStringLiteral("csm_romhandinfo"), QStringLiteral("romhandcode"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前手牌："), lblCurHand);
    form->addRow(QStringLiteral("转单项目："), lblItem);
    form->addRow(QStringLiteral("可转单数："), lblCando);
    form->addRow(QStringLiteral("转单数量："), edt_number);
    form->addRow(QStringLiteral("目标手牌："), edt_desHand);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_TrunFee::btn_OkClick);
}

void Tfrm_TrunFee::btn_OkClick()
{
    // Checks run in this order: target, blank quantity, parse, fit. The first one that fails shows
    // its message and keeps the window open.
    const QString target = edt_desHand->text().trimmed();
    if (target.isEmpty()) {
        ShowInfo(TransferTargetMissingMessage);
        return;
    }
    if (edt_number->isBlank()) {
        ShowInfo(TransferQuantityMissingMessage);
        return;
    }
    // A lone "." or "-" is no quantity.
    const std::optional<Money> quantity = edt_number->value();
    if (!quantity) {
        ShowInfo(TransferQuantityInvalidMessage);
        return;
    }
    // The quantity is checked against the line before anything is written.
    if (const Result<> fits = CheckTransferQuantity(line_, *quantity); !fits) {
        ShowInfo(fits.error().text);
        return;
    }
    // The move names the line by id and carries the quantity, the source tag and the target tag.
    const Result<> moved = TransferLine({line_.id, *quantity, tag_, target});
    if (moved) {
        ShowInfo(TransferDoneMessage);
        accept();
        return;
    }
    // A Refused error keeps the window open, so the user can change the quantity or the target and
    // try again.
    ShowFailure({QStringLiteral("消费转单失败！"), ConflictShown::AsWarning}, moved.error());
    // The line as this window knows it has changed: the opener shows it as it is now.
    if (!moved.error().is(ErrorKind::Refused))
        reject();
}
