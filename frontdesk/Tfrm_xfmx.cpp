/*
 * Builds the consumption-detail query window and fills its grid from ConsumptionLines. The
 * constructor lays out the date range, a condition combo whose item data is a ConsumptionColumn,
 * the keyword box, the grid, a totals label and four buttons. showEvent runs the first query once,
 * and the query button or Enter in the keyword box runs it again. Each run turns the returned
 * lines into text rows and hands them, with the discount and receivable totals, to ShowQueryRows;
 * a failed run shows no rows and then reports the error.
 */
#include "frontdesk/Tfrm_xfmx.h"

#include "core/sql_values.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "frontdesk/settled_bill_queries.h"
#include "output/window_query_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfrm_xfmx::Tfrm_xfmx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_xfmx"));
    setWindowTitle(QStringLiteral("消费明细查询"));
    // Both ends of the range start on the same QueryStartDate(), so the first query covers a
    // single day.
    const QDate today = QueryStartDate();
    dtp_begin = NewQueryDate(this, QStringLiteral("dtp_begin"), today);
    dtp_end = NewQueryDate(this, QStringLiteral("dtp_end"), today);
    cmb_condition = new QComboBox(this);
    cmb_condition->setObjectName(QStringLiteral("cmb_condition"));
    // btn_queryClick casts the item data back to ConsumptionColumn, not the visible text.
    cmb_condition->addItem(QStringLiteral("手牌号"), int(ConsumptionColumn::Tag));
    cmb_condition->addItem(QStringLiteral("消费项目"), int(ConsumptionColumn::GoodsName));
    cmb_condition->addItem(QString(), int(ConsumptionColumn::None));
    // No condition at first: the window opens on every line of the day.
    cmb_condition->setCurrentIndex(2);
    edt_mdbill = new QLineEdit(this);
    edt_mdbill->setObjectName(QStringLiteral("edt_mdbill"));
    dbg_xfmx = NewQueryGrid(this, QStringLiteral("dbg_xfmx"),
                            {{QStringLiteral("romhandcode"), QStringLiteral("手牌号")},
                             {QStringLiteral("brandname"), QStringLiteral("项目名称")},
                             {QStringLiteral("price"), QStringLiteral("单价"), true},
                             {QStringLiteral("number"), QStringLiteral("数量"), true},
                             {QStringLiteral("zkrate"), QStringLiteral("折扣比率"), true},
                             {QStringLiteral("zkmny"), QStringLiteral("优惠金额"), true},
                             {QStringLiteral("xfmny"), QStringLiteral("应收金额"), true},
                             {QStringLiteral("servername"), QStringLiteral("服务生")},
                             {QStringLiteral("tallytime"), QStringLiteral("入账时间")},
                             {QStringLiteral("tallymen"), QStringLiteral("记账人")}});
    lbl_total = NewValueLabel(this, "lbl_total");

    auto *query = NewQueryButton(this, QStringLiteral("查询"), QStringLiteral("btn_query"));
    auto *output = NewQueryButton(this, QStringLiteral("输出"), QStringLiteral("btn_output"));
    auto *print = NewQueryButton(this, QStringLiteral("打印"), QStringLiteral("btn_print"));
    auto *exit = NewQueryButton(this, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    auto *filters = NewQueryFilterRow(this, {{QStringLiteral("起始时间："), dtp_begin},
                                             {QStringLiteral("终止时间："), dtp_end},
                                             {QStringLiteral("查询条件："), cmb_condition},
                                             {QStringLiteral("查询关键字："), edt_mdbill}},
                                      {query, output, print, exit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(dbg_xfmx, 1);
    layout->addWidget(lbl_total);
    resize(1000, 600);

    connect(query, &QPushButton::clicked, this, &Tfrm_xfmx::btn_queryClick);
    connect(edt_mdbill, &QLineEdit::returnPressed, this, &Tfrm_xfmx::btn_queryClick);
    connect(output, &QPushButton::clicked, this, [this] { ExportQueryGrid(dbg_xfmx); });
    connect(print, &QPushButton::clicked, this, [this] { PrintQueryGrid(dbg_xfmx, QStringLiteral("消费明细")); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void Tfrm_xfmx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog becomes visible again; the flag limits the
    // automatic query to the first one, so a later reshow keeps the last results.
    if (shown_)
        return;
    shown_ = true;
    btn_queryClick();
}

void Tfrm_xfmx::btn_queryClick()
{
    const Result<QueriedLines> lines =
        ConsumptionLines({dtp_begin->date(), dtp_end->date(), ConsumptionColumn(cmb_condition->currentData().toInt()),
                          edt_mdbill->text()});
    QList<QStringList> rows;
    // Rows are built only on success; on failure the list stays empty and the grid shows no rows
    // instead of an earlier result.
    if (lines)
        for (const QueriedLine &l : lines->rows)
            rows << QStringList{l.romhandcode, l.brandname, l.price.toString(), l.number.toDecimalText(),
                                l.zkrate.toString(), l.zkmny.toString(), l.xfmny.toString(), l.servername,
                                l.tallytime.isValid() ? l.tallytime.toString(QString::fromLatin1(SqlDateTimeFormat)) : QString(),
                                l.tallymen};
    const QueriedLines none;
    // On failure the totals come from a default-constructed QueriedLines, so the summary still
    // gets values.
    const QueriedLines &t = lines ? *lines : none;
    ShowQueryRows(dbg_xfmx, rows,
                  {QString(), QString(), QString(), QString(), QString(), t.zkmny.toGroupedString(), t.xfmny.toGroupedString()},
                  lbl_total);
    // The failure message comes after the grid update, so stale rows are gone while the message is
    // on screen.
    if (!lines)
        ShowFailure(QStringLiteral("查询失败！"), lines.error());
}
