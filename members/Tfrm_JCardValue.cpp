/*
 * Top-up dialog for a counted card. Each showing rereads the card's type by member code and lists
 * the type's items and the price of one use. A live figure shows how many uses the typed amount
 * buys. OK writes the top-up, prints a slip and reports the uses, the amount taken and the change.
 * The times box is disabled and filled only by amountEdited.
 */
#include "members/Tfrm_JCardValue.h"

#include "core/window_dialog_buttons.h"
#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "members/window_topup_slip.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// A refusal until loadType reads the type on showing, so the preview shows no uses before then.
Tfrm_JCardValue::Tfrm_JCardValue(QWidget *parent) : QDialog(parent), type_(Refusal(CountedTypeMissingMessage))
{
    setObjectName(QStringLiteral("Tfrm_JCardValue"));
    setWindowTitle(QStringLiteral("计次卡充值"));
    lblMemcode = NewValueLabel(this, "lblMemcode", 160);
    lblMemname = NewValueLabel(this, "lblMemname");
    lblJCard = NewValueLabel(this, "lblJCard");
    lblTimes = NewValueLabel(this, "lblTimes");
    edt_money = new TNumberEdit(MoneyInput, this);
    edt_money->setObjectName(QStringLiteral("edt_money"));
    edt_times = new QLineEdit(QStringLiteral("0"), this);
    edt_times->setObjectName(QStringLiteral("edt_times"));
    edt_times->setReadOnly(true);
    edt_times->setEnabled(false);

    items_ = new QStandardItemModel(0, 3, this);
    items_->setHorizontalHeaderLabels(
        {QStringLiteral("项目编码"), QStringLiteral("消费项目"), QStringLiteral("当前可刷次数")});
    dbgItems = new QTableView(this);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    dbgItems->setModel(items_);
    dbgItems->verticalHeader()->hide();
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *group = new QGroupBox(QStringLiteral("卡可允值项目"), this);
    group->setObjectName(QStringLiteral("grpItems"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(dbgItems);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员编码："), lblMemcode);
    form->addRow(QStringLiteral("会员名称："), lblMemname);
    form->addRow(QStringLiteral("计次卡名称："), lblJCard);
    form->addRow(QStringLiteral("单次折对金额："), lblTimes);
    form->addRow(QStringLiteral("本次充值金额："), edt_money);
    form->addRow(QStringLiteral("充值折对次数："), edt_times);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确定(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The item group takes the spare height of the dialog.
    layout->addWidget(group, 1);
    layout->addWidget(buttons.box);
    resize(460, 420);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_JCardValue::btn_okClick);
    connect(edt_money, &QLineEdit::textChanged, this, &Tfrm_JCardValue::amountEdited);
}

void Tfrm_JCardValue::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadType();
    amountEdited();
    QTimer::singleShot(0, edt_money, [this] { edt_money->setFocus(); });
}

void Tfrm_JCardValue::loadType()
{
    // Cleared first, so a failed read leaves no rows of an earlier type behind.
    items_->removeRows(0, items_->rowCount());
    // The type the member's card has now, which is what the top-up buys uses of: the code the
    // member list handed over as the hint may be older than another desk's change.
    type_ = ReadCountedTopUpType(lblMemcode->text().trimmed());
    if (!type_) {
        lblJCard->clear();
        lblTimes->clear();
        // A refusal only clears the labels; any other failure is reported with the window's
        // message.
        if (type_.error().kind != ErrorKind::Refused)
            ShowFailure(QStringLiteral("计次卡项目读取失败！"), type_.error());
        return;
    }
    lblJCard->setText(type_->name);
    lblTimes->setText(type_->price.toString());
    for (const CountedCardItem &item : type_->items) {
        QList<QStandardItem *> row{new QStandardItem(item.brandcode), new QStandardItem(item.brandname),
                                   new QStandardItem(Money::fromInt(item.times).toString())};
        row.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items_->appendRow(row);
    }
}

void Tfrm_JCardValue::amountEdited()
{
    // A blank amount shows nothing rather than 0.
    if (edt_money->isBlank()) {
        edt_times->clear();
        return;
    }
    const std::optional<Money> paid = edt_money->value();
    // An unparsable amount or an unread type gives a default-constructed plan instead; a plan the
    // calculation refuses shows 0 uses.
    const Result<CountedTopUpPlan> plan =
        paid && type_ ? PlanCountedTopUp(*paid, type_->price) : Result<CountedTopUpPlan>(CountedTopUpPlan());
    edt_times->setText(QString::number(plan ? plan->uses : 0));
}

void Tfrm_JCardValue::btn_okClick()
{
    const Result<Money> paid = ReadTopUpAmount(edt_money->text());
    if (!paid) {
        ShowInfo(paid.error().text);
        edt_money->setFocus();
        return;
    }
    const QString code = lblMemcode->text().trimmed();
    // Only the member code and the amount go in. The write reads the card's type itself, so the
    // type_ shown here does not decide the price.
    const Result<CountedTopUpPlan> plan = TopUpCountedCard(code, *paid, SystemInfomation.OperatorName);
    if (!plan) {
        ShowFailure({QStringLiteral("会员充值失败！"), ConflictShown::AsWarning}, plan.error());
        return;
    }
    PrintTopUpSlip(CountedTopUpSlip(code, lblMemname->text(), *paid, *plan));
    // Reports the plan the write returned: the uses bought, the amount taken and the change. These
    // come from the write's own read of the type, not from the preview.
    ShowInfo(QStringLiteral("会员充值成功！\n充值折对次数：%1次，实收金额：%2，找零：%3")
                 .arg(plan->uses)
                 .arg(plan->taken.toString(), plan->change.toString()));
    accept();
}
