/*
 * Shows the stock for each warehouse and goods item from StockLevelList, filtered by warehouse,
 * goods type and short code, with the total quantity under the grid. Rows flagged as negative or
 * untyped are marked through MarkFaultyRows. The first query runs on the first show, and the
 * shown_ flag keeps combo changes made before then from querying. The grid can be exported or
 * printed.
 */
#include "stock/TFrm_ckselect.h"

#include "core/window_code_lists.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "output/window_query_grid.h"
#include "stock/stock_queries.h"
#include "stock/window_stock_filters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TFrm_ckselect::TFrm_ckselect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_ckselect"));
    setWindowTitle(QStringLiteral("库存查询"));
    cmb_warehouse = NewAllCodesList(this, QStringLiteral("cmb_warehouse"));
    // Filled here, before any signal is connected, so filling runs no query.
    FillDistinctValues(cmb_warehouse, QStringLiteral("warehouseName"), QStringLiteral("warehouseId"),
                       QStringLiteral("csm_warehouse"));
    cmb_brandtype = NewAllCodesList(this, QStringLiteral("cmb_brandtype"));
    FillDistinctValues(cmb_brandtype, QStringLiteral("brandtypename"), QStringLiteral("brandtypecode"),
                       QStringLiteral("csm_brandtype"));
    edt_pycode = NewShortCodeEdit(this, QStringLiteral("edt_pycode"));
    dbg_ck = NewQueryGrid(this, QStringLiteral("dbg_ck"),
                          {{QStringLiteral("warehousename"), QStringLiteral("所属仓库")},
                           {QStringLiteral("brandcode"), QStringLiteral("商品编码")},
                           {QStringLiteral("brandname"), QStringLiteral("商品名称")},
                           {QStringLiteral("brandunit"), QStringLiteral("单位")},
                           {QStringLiteral("brandnum"), QStringLiteral("库存数量"), true},
                           {QStringLiteral("bdprice"), QStringLiteral("单价"), true},
                           {QStringLiteral("marks"), QStringLiteral("标记")}});
    lbl_total = NewValueLabel(this, "lbl_total");

    auto *query = NewQueryButton(this, QStringLiteral("查询"), QStringLiteral("btn_query"));
    auto *output = NewQueryButton(this, QStringLiteral("输出"), QStringLiteral("btn_output"));
    auto *print = NewQueryButton(this, QStringLiteral("打印"), QStringLiteral("btn_print"));
    auto *exit = NewQueryButton(this, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto *filters = NewQueryFilterRow(this, {{QStringLiteral("仓库："), cmb_warehouse},
                                             {QStringLiteral("商品类型："), cmb_brandtype},
                                             {QStringLiteral("简拼："), edt_pycode}},
                                      {query, output, print, exit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(dbg_ck, 1);
    layout->addWidget(lbl_total);
    resize(900, 560);

    connect(query, &QPushButton::clicked, this, &TFrm_ckselect::btn_queryClick);
    // Combo changes query only after the first show; before that, the showEvent query covers them.
    connect(cmb_warehouse, &QComboBox::currentIndexChanged, this, [this] { if (shown_) btn_queryClick(); });
    connect(cmb_brandtype, &QComboBox::currentIndexChanged, this, [this] { if (shown_) btn_queryClick(); });
    // textEdited fires only for the user's typing, never for setText, so it needs no shown_ guard.
    connect(edt_pycode, &QLineEdit::textEdited, this, &TFrm_ckselect::btn_queryClick);
    connect(output, &QPushButton::clicked, this, [this] { ExportQueryGrid(dbg_ck); });
    connect(print, &QPushButton::clicked, this, [this] { PrintQueryGrid(dbg_ck, QStringLiteral("库存信息")); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrm_ckselect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first show runs the query once; later shows keep what is listed.
    if (shown_)
        return;
    shown_ = true;
    btn_queryClick();
}

void TFrm_ckselect::btn_queryClick()
{
    const Result<StockLevels> levels =
        StockLevelList({SelectedComboCode(cmb_warehouse), SelectedComboCode(cmb_brandtype), edt_pycode->text()});
    // When the query fails, the grid is emptied and the total left blank before the failure is
    // shown.
    QList<StockLevel> shown = levels ? levels->rows : QList<StockLevel>();
    QList<QStringList> rows;
    for (const StockLevel &l : shown)
        rows << QStringList{l.warehousename, l.brandcode, l.brandname, l.unit, l.quantity.toDecimalText(),
                            l.price.toString(), StockLevelMarks(l)};
    // The totals row has a value only under the fifth column, the stock quantity; the other
    // columns stay blank.
    ShowQueryRows(dbg_ck, rows,
                  {QString(), QString(), QString(), QString(), levels ? levels->quantity.toDecimalText() : QString()},
                  lbl_total);
    // Row numbers index shown, which holds the rows in grid order.
    MarkFaultyRows(dbg_ck, shown.size(), [&shown](int row) { return shown[row].negative || shown[row].untyped; });
    if (!levels)
        ShowFailure(QStringLiteral("查询失败！"), levels.error());
}
