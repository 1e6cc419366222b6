/*
 * Lists the counted-card lines of a bill, each with a checkbox, and on OK passes the boxes' states
 * to ChooseCountedLines, which decides whether the choice is allowed. Only an accepted choice is
 * stored for choice(), and only then does the dialog close. The rows are built once, in the
 * constructor, in the order of lines_; btn_addClick relies on row n of the model being lines_[n].
 */
#include "frontdesk/Tfrm_JCarditem.h"

#include "core/messages.h"
#include "core/window_dialog_buttons.h"
#include "core/window_failures.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

Tfrm_JCarditem::Tfrm_JCarditem(QWidget *parent, const QString &membercode, const QString &payingTag, int linesToPay,
                               const Money &factor)
    : QDialog(parent), linesToPay_(linesToPay), factor_(factor)
{
    setObjectName(QStringLiteral("Tfrm_JCarditem"));
    setWindowTitle(QStringLiteral("预结账单中的计次卡消费项目"));
    model_ = new QStandardItemModel(0, 8, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("手牌号"), QStringLiteral("消费项目"),
                                       QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("折扣金额"),
                                       QStringLiteral("消费金额"), QStringLiteral("可刷卡次数")});
    dbgList = new QTableView(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setModel(model_);
    dbgList->verticalHeader()->hide();
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确定(O)"), "btn_add", "btn_edit");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("[注]：从列表中选择需要用计次卡消费的项目"), this));
    layout->addWidget(dbgList, 1);
    layout->addWidget(buttons.box);
    resize(640, 360);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_JCarditem::btn_addClick);

    Result<QList<CountedCardLine>> lines = CountedCardLines(membercode, payingTag);
    if (!lines)
        ShowFailure(QStringLiteral("计次卡项目读取失败！"), lines.error());
    // A failed read is reported and leaves an empty list, so the dialog opens with no rows and OK
    // passes an empty selection on.
    lines_ = lines ? *lines : QList<CountedCardLine>();
    for (const CountedCardLine &counted : std::as_const(lines_)) {
        const BillLine &l = counted.line;
        auto *sel = new QStandardItem;
        sel->setCheckable(true);
        // Every line starts chosen; the cashier unticks the lines the card should not pay.
        sel->setCheckState(Qt::Checked);
        sel->setEditable(false);
        QList<QStandardItem *> row{sel};
        // The columns show what is left of each line (numberLeft, amountLeft) rather than its full
        // amount, and the card's remaining uses last.
        for (const QString &text : {l.romhandcode, l.brandname, l.price.toString(), l.numberLeft().toString(),
                                    l.zkmny.toString(), l.amountLeft().toString(), QString::number(counted.times)}) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        model_->appendRow(row);
    }
}

void Tfrm_JCarditem::btn_addClick()
{
    QList<bool> selected;
    for (int row = 0; row < model_->rowCount(); ++row)
        selected << (model_->item(row, 0)->checkState() == Qt::Checked);
    Result<CountedChoice> choice = ChooseCountedLines(lines_, selected, linesToPay_, factor_);
    if (!choice) {
        // A refused choice keeps the dialog open with the ticks as they were.
        ShowInfo(choice.error().text);
        return;
    }
    choice_ = *choice;
    accept();
}
