/*
 * Builds the goods movement window and fills its grid from GoodsMovementList. The constructor lays
 * out a row for the goods code, a row of date and warehouse filters with the buttons, the grid and
 * a total label, then wires the buttons. Picking a goods item writes its code and runs the query
 * at once. The query turns each movement into a row of texts in the grid's column order, shows the
 * rows, and then sets the goods name and the totals. Output and print work on whatever the grid
 * shows at that moment.
 */
#include "stock/TFrm_lsselect.h"

#include "core/records.h"
#include "core/sql_values.h"
#include "core/window_code_lists.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "output/window_query_grid.h"
#include "stock/stock_queries.h"
#include "stock/window_stock_filters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A warehouse by the name its list shows; 0 (outside the stock) as nothing.
QString warehouseText(const QComboBox *list, int id)
{
    // Id 0 leaves the cell empty rather than showing a number.
    if (id == 0)
        return QString();
    // Items keep their ids as text, so the id is looked up in the same form.
    const int index = list->findData(QString::number(id));
    // The first entry of the list is never taken as a match, so an id found only there, or not at
    // all, shows as its number: id 3 missing from the list shows "3".
    return index > 0 ? list->itemText(index) : QString::number(id);
}
} // namespace

TFrm_lsselect::TFrm_lsselect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_lsselect"));
    setWindowTitle(QStringLiteral("商品流水查询"));
    edt_brandcode = new QLineEdit(this);
    edt_brandcode->setObjectName(QStringLiteral("edt_brandcode"));
    lbl_brandname = NewValueLabel(this, "lbl_brandname");
    const QDate today = QueryStartDate();
    // The period starts on the first of the month: on day 17, addDays(1 - 17) goes back 16 days to
    // the 1st.
    dtp_begin = NewQueryDate(this, QStringLiteral("dtp_begin"), today.addDays(1 - today.day()));
    dtp_end = NewQueryDate(this, QStringLiteral("dtp_end"), today);
    cmb_warehouse = NewAllCodesList(this, QStringLiteral("cmb_warehouse"));
    // The list shows warehouse names and keeps the warehouse ids as item data, which is what
    // warehouseText and SelectedComboCode read back.
    FillDistinctValues(cmb_warehouse, QStringLiteral("warehouseName"), QStringLiteral("warehouseId"),
                       QStringLiteral("csm_warehouse"));
    // The keys here must stay in the same order as the texts each row gets in btn_queryClick,
    // since rows are filled by position.
    dbg_ls = NewQueryGrid(this, QStringLiteral("dbg_ls"),
                          {{QStringLiteral("time"), QStringLiteral("时间")},
                           {QStringLiteral("kind"), QStringLiteral("类型")},
                           {QStringLiteral("reference"), QStringLiteral("单号")},
                           {QStringLiteral("person"), QStringLiteral("经办人")},
                           {QStringLiteral("warehouseid_out"), QStringLiteral("调出仓库")},
                           {QStringLiteral("warehouseid_in"), QStringLiteral("调入仓库")},
                           {QStringLiteral("change"), QStringLiteral("变动数量"), true},
                           {QStringLiteral("running"), QStringLiteral("结存数量"), true}});
    lbl_total = NewValueLabel(this, "lbl_total");

    auto *brand = NewQueryButton(this, QStringLiteral("..."), QStringLiteral("btn_brand"));
    auto *query = NewQueryButton(this, QStringLiteral("查询"), QStringLiteral("btn_query"));
    auto *output = NewQueryButton(this, QStringLiteral("输出"), QStringLiteral("btn_output"));
    auto *print = NewQueryButton(this, QStringLiteral("打印"), QStringLiteral("btn_print"));
    auto *exit = NewQueryButton(this, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto *goods = new QHBoxLayout;
    goods->addWidget(new QLabel(QStringLiteral("商品编码："), this));
    goods->addWidget(edt_brandcode);
    goods->addWidget(brand);
    goods->addWidget(lbl_brandname, 1);
    auto *filters = NewQueryFilterRow(this, {{QStringLiteral("起始日期："), dtp_begin},
                                             {QStringLiteral("结束日期："), dtp_end},
                                             {QStringLiteral("仓库："), cmb_warehouse}},
                                      {query, output, print, exit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(goods);
    layout->addLayout(filters);
    layout->addWidget(dbg_ls, 1);
    layout->addWidget(lbl_total);
    resize(1000, 560);

    connect(brand, &QPushButton::clicked, this, &TFrm_lsselect::btn_brandClick);
    // Enter in the code field runs the query, the same as the query button.
    connect(edt_brandcode, &QLineEdit::returnPressed, this, &TFrm_lsselect::btn_queryClick);
    connect(query, &QPushButton::clicked, this, &TFrm_lsselect::btn_queryClick);
    connect(output, &QPushButton::clicked, this, [this] { ExportQueryGrid(dbg_ls); });
    connect(print, &QPushButton::clicked, this, [this] {
        // The title takes the code as it is typed now, but the name from the last query, so the
        // two can differ if the code was edited without querying again.
        PrintQueryGrid(dbg_ls, QStringLiteral("商品流水 %1 %2").arg(edt_brandcode->text().trimmed(), lbl_brandname->text()));
    });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrm_lsselect::btn_brandClick()
{
    QStringList values;
    // Only goods with kcflag 1 are offered. A cancelled picker changes nothing.
    if (!ShowReferencePicker(QStringLiteral("select brandcode,brandname,pycode from csm_brandinfo "
                                            "where coalesce(kcflag,0)=1 order by brandcode"),
                             QStringLiteral("brandcode"), QStringLiteral("商品查询"), values, this))
        return;
    // The code is taken from the first returned value as the text between its first and second
    // '='.
    edt_brandcode->setText(values.value(0).section(QLatin1Char('='), 1));
    btn_queryClick();
}

void TFrm_lsselect::btn_queryClick()
{
    // Desk lines do not say which warehouse they took from: they count as this desk's.
    const Result<GoodsMovements> movements =
        GoodsMovementList({edt_brandcode->text(), dtp_begin->date(), dtp_end->date(), SelectedComboCode(cmb_warehouse),
                           SysConInfomation.warehouseid});
    // A refusal keeps the grid, goods name and totals as they were. Any other failure goes on
    // below so the grid is emptied.
    if (!movements && movements.error().kind == ErrorKind::Refused) {
        ShowFailure(FailureWording(), movements.error());
        return;
    }
    QList<QStringList> rows;
    // On a failed read, rows stays empty.
    if (movements)
        for (const StockMovement &m : movements->rows)
            rows << QStringList{m.time.toString(QString::fromLatin1(SqlDateTimeFormat)), m.kind, m.reference, m.person,
                                warehouseText(cmb_warehouse, m.warehouseOut),
                                warehouseText(cmb_warehouse, m.warehouseIn), m.change.toDecimalText(),
                                m.running.toDecimalText()};
    // The rows are shown before the failure check, so a failed read leaves an empty grid instead
    // of the last result.
    ShowQueryRows(dbg_ls, rows, {}, lbl_total);
    if (!movements) {
        // Clearing the name also keeps a stale name out of the print title.
        lbl_brandname->clear();
        ShowFailure(QStringLiteral("查询失败！"), movements.error());
        return;
    }
    lbl_brandname->setText(movements->brandname);
    // The count is of the rows shown. Opening, received, issued and closing come as computed by
    // the stock query.
    lbl_total->setText(QStringLiteral("合计：%1条    期初：%2    入：%3    出：%4    期末：%5")
                           .arg(rows.size())
                           .arg(movements->opening.toDecimalText(), movements->received.toDecimalText(),
                                movements->issued.toDecimalText(), movements->closing.toDecimalText()));
}
