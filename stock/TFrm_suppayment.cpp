/*
 * Settles open supplier documents in one batch. btn_selectClick reads the open documents for the
 * chosen supplier and short code. The set of ticked purchase ids, marked_, keeps a tick only while
 * its document is still listed. Every tick change rebuilds the grid and the totals: the owed
 * amount is the outstanding total of the ticked documents, the paid amount is reset to it, and the
 * change is paid minus owed. Settling sends the ticked documents with the paid amount and then
 * lists again. While showList rebuilds the grid, filling_ is set so that building it is not taken
 * as clicks.
 */
#include "stock/TFrm_suppayment.h"

#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_failures.h"
#include "core/window_rights.h"
#include "output/window_grid_output.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The order must match the header labels and the texts in showList. Every column from NameColumn
// onward is filled by position, and ColumnCount sets the grid's width.
enum Column { MarkColumn, NameColumn, NumberColumn, StateColumn, SpColumn, ApColumn, SapColumn, AapColumn, ColumnCount };

QString amountText(Money amount)
{
    return QStringLiteral("￥") + amount.toString();
}

QLineEdit *readOnlyField(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFrm_suppayment::TFrm_suppayment(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_suppayment"));
    setWindowTitle(QStringLiteral("供应商结帐"));
    auto *layout = new QVBoxLayout(this);

    auto *toolbar = new QToolBar(this);
    // Adds a toolbar action with an optional key sequence and connects it to a member slot. A null
    // key sequence means no shortcut.
    const auto action = [&](const char *name, const QString &caption, const char *keys, auto slot) {
        QAction *a = toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (keys)
            a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        connect(a, &QAction::triggered, this, slot);
    };
    action("btn_select", QStringLiteral("未结清查询"), nullptr, &TFrm_suppayment::btn_selectClick);
    action("btn_settle", QStringLiteral("结款"), nullptr, &TFrm_suppayment::btn_settleClick);
    action("btn_print", QStringLiteral("打印"), "Ctrl+P", &TFrm_suppayment::btn_printClick);
    action("btn_exit", QStringLiteral("退出"), "Ctrl+Q", &TFrm_suppayment::reject);
    layout->addWidget(toolbar);

    auto *top = new QHBoxLayout;
    supplier_ = new QComboBox(this);
    supplier_->setObjectName(QStringLiteral("cbb_supplier"));
    shortCode_ = new QLineEdit(this);
    shortCode_->setObjectName(QStringLiteral("edt_pycode"));
    owed_ = readOnlyField("edt_qfje", this);
    paid_ = new TNumberEdit(MoneyInput, this);
    paid_->setObjectName(QStringLiteral("edt_sfje"));
    change_ = readOnlyField("edt_zh", this);
    for (const auto &[caption, control] : {std::pair<QString, QWidget *>{QStringLiteral("供应商:"), supplier_},
                                           {QStringLiteral("供应商简拼:"), shortCode_},
                                           {QStringLiteral("欠付金额:"), owed_},
                                           {QStringLiteral("实付金额:"), paid_},
                                           {QStringLiteral("找回:"), change_}}) {
        top->addWidget(new QLabel(caption, this));
        top->addWidget(control);
    }
    layout->addLayout(top);

    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName(QStringLiteral("dbgBase"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("选择结帐"), QStringLiteral("供应商名称"), QStringLiteral("采购编号"),
                                      QStringLiteral("付款状态"), QStringLiteral("应付"), QStringLiteral("实付"),
                                      QStringLiteral("应收"), QStringLiteral("实收")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid_);
    resize(820, 520);

    // The "all" entry comes first, so the list opens on every supplier.
    supplier_->addItem(QStringLiteral("全部"), AllChoicesCode);
    if (const auto choices = PaymentSupplierChoices(); choices) {
        for (const CodeChoice &c : *choices)
            supplier_->addItem(c.name, c.code);
    } else {
        // If reading the suppliers fails, only the "all" entry is left.
        ShowFailure({}, choices.error());
    }

    // These connections come after the list is filled, so filling it does not query. After that,
    // every supplier change and every keystroke in the short code lists again.
    connect(supplier_, &QComboBox::currentIndexChanged, this, &TFrm_suppayment::btn_selectClick);
    connect(shortCode_, &QLineEdit::textChanged, this, &TFrm_suppayment::btn_selectClick);
    connect(paid_, &QLineEdit::textChanged, this, [this] {
        // A paid amount that cannot be read counts as zero. With 120.00 owed, paying 200 shows
        // 80.00, and an empty field shows -120.00.
        const Money change = paid_->amount().value_or(Money()) - OutstandingTotal(markedDocuments());
        change_->setText(change.toString());
    });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // This skips the items that showList creates, so only a click on a box reaches setMarked.
        if (filling_ || item->column() != MarkColumn)
            return;
        // value() gives an empty document for a row outside the list, and setMarked ignores an
        // empty id.
        setMarked(documents_.value(item->row()).purchaseid, item->checkState() == Qt::Checked);
    });
    btn_selectClick();
}

void TFrm_suppayment::btn_selectClick()
{
    const Result<QList<SupplierDocument>> read =
        OpenSupplierDocuments(supplier_->currentData().toString(), shortCode_->text());
    if (!read) {
        ShowFailure({}, read.error());
        return;
    }
    documents_ = *read;
    // A tick stays while its document is listed.
    QSet<QString> listed;
    for (const SupplierDocument &d : std::as_const(documents_))
        listed.insert(d.purchaseid);
    // Intersects the ticks with what is listed. Ticks {A,B} with listed {B,C} leaves {B}.
    marked_ &= listed;
    showList();
    showTotals();
}

void TFrm_suppayment::setMarked(const QString &purchaseid, bool marked)
{
    if (purchaseid.isEmpty())
        return;
    if (marked)
        marked_.insert(purchaseid);
    else
        marked_.remove(purchaseid);
    // Each tick rebuilds the grid and resets the paid amount to the new owed total, so any amount
    // typed before is lost.
    showList();
    showTotals();
}

void TFrm_suppayment::showList()
{
    filling_ = true;
    // Every row gets new items each time, with the tick taken from marked_ rather than from the
    // old grid.
    grid_->setRowCount(int(documents_.size()));
    for (int row = 0; row < documents_.size(); ++row) {
        const SupplierDocument &d = documents_.at(row);
        auto *mark = new QTableWidgetItem;
        // The box can be ticked, but it carries no editable text.
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        mark->setCheckState(marked_.contains(d.purchaseid) ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(row, MarkColumn, mark);
        const QStringList texts{d.suppliername, d.purchaseid, d.pstatus, amountText(d.sp), amountText(d.ap),
                                amountText(d.sap), amountText(d.aap)};
        for (int column = NameColumn; column < ColumnCount; ++column)
            grid_->setItem(row, column, new QTableWidgetItem(texts.at(column - NameColumn)));
    }
    filling_ = false;
}

void TFrm_suppayment::showTotals()
{
    const QString owed = OutstandingTotal(markedDocuments()).toString();
    owed_->setText(owed);
    // Setting the paid field fires its textChanged handler, which brings the change back to zero.
    paid_->setText(owed);  // the change follows the paid amount
}

QList<SupplierDocument> TFrm_suppayment::markedDocuments() const
{
    QList<SupplierDocument> marked;
    for (const SupplierDocument &d : documents_)
        if (marked_.contains(d.purchaseid))
            marked << d;
    return marked;
}

void TFrm_suppayment::btn_settleClick()
{
    // The messages are checked before the right, so the right is asked for only when there is
    // something to settle.
    if (documents_.isEmpty()) {
        ShowInfo(NoOpenDocumentsMessage);
        return;
    }
    const QList<SupplierDocument> marked = markedDocuments();
    if (marked.isEmpty()) {
        ShowInfo(NothingMarkedMessage);
        return;
    }
    if (!CheckRight(SupplierPaymentRight))
        return;
    const Result<QDateTime> settled =
        SettleSupplierDocuments(marked, paid_->amount().value_or(Money()), SystemInfomation.OperatorName);
    if (!settled) {
        ShowFailure({QStringLiteral("结账不成功,请检查!!"), ConflictShown::AsFailure}, settled.error());
        // What another desk settled meanwhile leaves the list.
        if (settled.error().is(ErrorKind::Conflict))
            btn_selectClick();
        return;
    }
    ShowInfo(QStringLiteral("结账成功!!"));
    // The settled documents leave the list at once, so they cannot be settled again from it.
    marked_.clear();
    // Listing again after a conflict, or after a success, shows the documents that are still open.
    btn_selectClick();
}

void TFrm_suppayment::btn_printClick()
{
    if (documents_.isEmpty()) {
        ShowInfo(QStringLiteral("没有可供打印的记录!!"));
        return;
    }
    PrintGrid(grid_, QStringLiteral("供应商结账"), 0);
}
