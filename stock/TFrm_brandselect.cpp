/*
 * Lets the user pick stock goods for a document. The grid lists PickerGoodsList's rows for the set
 * kind and warehouse, filtered live by short code and goods type, and listed_ keeps those rows so
 * grid rows map back to goods. OK turns the selected rows into lines through PickedLines and
 * stores them in chosen_. PickStockGoods sets kind and warehouse, runs the dialog modally and
 * hands the lines back. Kind and warehouse must be set before the first show, which is when the
 * types are loaded and the first query runs.
 */
#include "stock/TFrm_brandselect.h"

#include "core/window_failures.h"
#include "core/window_registry.h"
#include "output/window_query_grid.h"
#include "stock/window_stock_filters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Unit, price and amount go with the line but are not shown.
const QList<int> HiddenColumns{2, 3, 5};
} // namespace

TFrm_brandselect::TFrm_brandselect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_brandselect"));
    setWindowTitle(QStringLiteral("商品查询"));
    // The title bar has no close or system buttons, so leaving goes through 确定, 取消 or the dialog's
    // Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edt_pycode = NewShortCodeEdit(this, QStringLiteral("edt_pycode"));
    cmb_brandtype = new QComboBox(this);
    cmb_brandtype->setObjectName(QStringLiteral("cmb_brandtype"));
    cmb_brandtype->setMinimumContentsLength(10);
    dbg_brand = NewQueryGrid(this, QStringLiteral("dbg_brand"),
                             {{QStringLiteral("brandcode"), QStringLiteral("商品编码")},
                              {QStringLiteral("brandname"), QStringLiteral("商品名称")},
                              {QStringLiteral("brandUnit"), QStringLiteral("单位")},
                              {QStringLiteral("bdprice"), QStringLiteral("单价"), true},
                              {QStringLiteral("brandnum"), QStringLiteral("数量"), true},
                              {QStringLiteral("amount"), QStringLiteral("金额"), true}});
    // Several goods can be taken at once (Ctrl or Shift with the click).
    dbg_brand->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int c : HiddenColumns)
        dbg_brand->setColumnHidden(c, true);
    lbl_count = new QLabel(this);
    lbl_count->setObjectName(QStringLiteral("lbl_count"));
    btn_addbrand = NewQueryButton(this, QStringLiteral("新增商品"), QStringLiteral("btn_addbrand"));
    RzBitBtn2 = NewQueryButton(this, QStringLiteral("确定"), QStringLiteral("RzBitBtn2"));
    RzBitBtn3 = NewQueryButton(this, QStringLiteral("取消"), QStringLiteral("RzBitBtn3"));

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("简拼："), this));
    filters->addWidget(edt_pycode);
    filters->addWidget(new QLabel(QStringLiteral("类型："), this));
    filters->addWidget(cmb_brandtype);
    filters->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lbl_count);
    buttons->addStretch();
    for (QPushButton *b : {btn_addbrand, RzBitBtn2, RzBitBtn3})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(dbg_brand, 1);
    layout->addLayout(buttons);
    resize(520, 460);

    connect(edt_pycode, &QLineEdit::textEdited, this, &TFrm_brandselect::refresh);
    connect(cmb_brandtype, &QComboBox::currentIndexChanged, this, &TFrm_brandselect::refresh);
    // A double click takes the selected rows, the same as 确定.
    connect(dbg_brand, &QTableView::doubleClicked, this, &TFrm_brandselect::RzBitBtn2Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFrm_brandselect::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TFrm_brandselect::RzBitBtn3Click);
    // Goods are re-read only when the goods window call returns true, so goods added there can be
    // picked at once.
    connect(btn_addbrand, &QPushButton::clicked, this, [this] {
        if (OpenDeskWindow(QStringLiteral("Tfrm_brandinfo"), this))
            refresh();
    });
}

void TFrm_brandselect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs on the first show only, after the caller has set kind and warehouse; in the
    // constructor both would still hold their defaults.
    if (!shown_) {
        shown_ = true;
        // Goods can be added only to a purchase: other documents take what is in stock.
        btn_addbrand->setEnabled(kind == PickerKind::Purchase && WindowAvailable(QStringLiteral("Tfrm_brandinfo")));
        const Result<QList<PickerType>> types = PickerTypes();
        // Keeps the filling and the reset to -1 from firing refresh through currentIndexChanged;
        // refresh runs once, below.
        const QSignalBlocker quiet(cmb_brandtype);
        if (types)
            for (const PickerType &t : *types)
                cmb_brandtype->addItem(t.name, t.code);
        // No type chosen at first, and no entry for all: once chosen, a type stays a filter.
        cmb_brandtype->setCurrentIndex(-1);
        // A failed type read leaves the combo empty but still lists the goods, unfiltered by type.
        if (!types)
            ShowFailure(QStringLiteral("读取商品类型失败！"), types.error());
        refresh();
    }
}

void TFrm_brandselect::refresh()
{
    const QString type = cmb_brandtype->currentIndex() < 0 ? QString() : cmb_brandtype->currentData().toString();
    const Result<QList<PickerGoods>> goods = PickerGoodsList(kind, warehouse, {edt_pycode->text(), type});
    // listed_ mirrors the grid rows one for one; on failure both are emptied before the message.
    listed_ = goods ? *goods : QList<PickerGoods>();
    QList<QStringList> rows;
    for (const PickerGoods &g : listed_)
        rows << QStringList{g.brandcode, g.brandname, g.unit, g.price.toString(), g.quantity.toDecimalText(),
                            g.amount.toString()};
    ShowQueryRows(dbg_brand, rows, {}, lbl_count);
    // The columns are hidden again after each refill, so they stay out of view whatever
    // ShowQueryRows does to the columns.
    for (int c : HiddenColumns)
        dbg_brand->setColumnHidden(c, true);
    if (!goods)
        ShowFailure(QStringLiteral("查询失败！"), goods.error());
}

void TFrm_brandselect::RzBitBtn2Click()
{
    QList<int> rows;
    for (const QModelIndex &index : dbg_brand->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows comes in selection order; sorting restores list order, so clicking row 4 and
    // then row 1 yields rows 1 and 4.
    std::sort(rows.begin(), rows.end());
    QList<PickerGoods> picked;
    for (int r : rows)
        if (r >= 0 && r < listed_.size())
            picked << listed_[r];
    const Result<QList<PickerGoods>> lines = PickedLines(picked);
    // A failure from PickedLines keeps the dialog open with the selection as it was.
    if (!lines) {
        ShowFailure(FailureWording(), lines.error());
        return;
    }
    chosen_ = *lines;
    // Nothing to take adds nothing: the dialog closes as cancelled.
    if (chosen_.isEmpty())
        reject();
    else
        accept();
}

void TFrm_brandselect::RzBitBtn3Click()
{
    // Cleared so that chosen() is empty after a cancel.
    chosen_.clear();
    reject();
}

bool PickStockGoods(QWidget *parent, PickerKind kind, const QString &warehouse, QList<PickerGoods> &lines)
{
    TFrm_brandselect picker(parent);
    picker.kind = kind;
    picker.warehouse = warehouse;
    // Closing any way other than accept, including 确定 with nothing taken, returns false and leaves
    // lines untouched.
    if (picker.exec() != QDialog::Accepted)
        return false;
    lines = picker.chosen();
    return !lines.isEmpty();
}
