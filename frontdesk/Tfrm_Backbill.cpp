/*
 * Runs two queries on two tabs: free and returned bills, and returned and gifted lines. Each tab
 * has its own date range, code filter, status list, grid and total label. The shared buttons act
 * on the current tab: index 0 is the bills tab, any other index is the lines tab. Each query
 * passes its filters and the configured business-day start and end times to a query function,
 * turns the rows into text and hands them, with a totals row, to ShowQueryRows. A failed query
 * still clears the grid before its error is shown.
 */
#include "frontdesk/Tfrm_Backbill.h"

#include "core/records.h"
#include "core/sql_values.h"
#include "core/window_code_lists.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "frontdesk/settled_bill_queries.h"
#include "output/window_query_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// One print title serves both tabs.
const QString PrintTitle = QStringLiteral("账单免/退");
const QString QueryFailedMessage = QStringLiteral("查询失败！");

// Status list whose first entry, AllStatuses, stands for every status, followed by the given
// caption and code pairs; SelectedComboCode reads the chosen code back.
QComboBox *statusList(QWidget *parent, const QString &name, const QList<std::pair<QString, QString>> &statuses)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItem(QStringLiteral("--(全部)--"), AllStatuses);
    for (const auto &[caption, code] : statuses)
        list->addItem(caption, code);
    return list;
}

// Times use the SQL date-time format; an invalid time gives an empty cell.
QString timeText(const QDateTime &time) { return time.isValid() ? time.toString(QString::fromLatin1(SqlDateTimeFormat)) : QString(); }
} // namespace

// Builds both tabs the same way: a filter row, a grid that stretches to fill, and a total label,
// with the shared buttons below the tabs.
Tfrm_Backbill::Tfrm_Backbill(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_Backbill"));
    setWindowTitle(QStringLiteral("免单退单查询"));
    // Both tabs' date ranges start and end on the same QueryStartDate day.
    const QDate today = QueryStartDate();

    pgc_back = new QTabWidget(this);
    pgc_back->setObjectName(QStringLiteral("pgc_back"));

    auto *bills = new QWidget(pgc_back);
    bills->setObjectName(QStringLiteral("tab_bill"));
    dtp_Bbegin = NewQueryDate(bills, QStringLiteral("dtp_Bbegin"), today);
    dtp_Bend = NewQueryDate(bills, QStringLiteral("dtp_Bend"), today);
    edt_mdbill = new QLineEdit(bills);
    edt_mdbill->setObjectName(QStringLiteral("edt_mdbill"));
    // The code after each caption is what the query receives as the status; the bill list and the
    // line list use separate codes.
    cmb_Bstatus = statusList(bills, QStringLiteral("cmb_Bstatus"),
                             {{QStringLiteral("免单"), QStringLiteral("3")}, {QStringLiteral("退单"), QStringLiteral("2")}});
    // The column keys and headers are listed in the order in which queryBills builds its row
    // strings.
    dbg_bill = NewQueryGrid(bills, QStringLiteral("dbg_bill"),
                            {{QStringLiteral("billcode"), QStringLiteral("账单号")},
                             {QStringLiteral("statusvalue"), QStringLiteral("账单状态")},
                             {QStringLiteral("feebodys"), QStringLiteral("消费人数"), true},
                             {QStringLiteral("deposit"), QStringLiteral("押金"), true},
                             {QStringLiteral("feemny"), QStringLiteral("消费金额"), true},
                             {QStringLiteral("primny"), QStringLiteral("优惠金额"), true},
                             {QStringLiteral("actmny"), QStringLiteral("实收金额"), true},
                             {QStringLiteral("acctbody"), QStringLiteral("结账人")},
                             {QStringLiteral("acctdate"), QStringLiteral("结账时间")},
                             {QStringLiteral("bmemo"), QStringLiteral("备注")}});
    // Shows the totals text after each bills query, through ShowQueryRows.
    lbl_Btotal = NewValueLabel(bills, "lbl_Btotal");
    auto *billFilters = NewQueryFilterRow(bills, {{QStringLiteral("起始时间："), dtp_Bbegin},
                                                  {QStringLiteral("终止时间："), dtp_Bend},
                                                  {QStringLiteral("账单号："), edt_mdbill},
                                                  {QStringLiteral("状态："), cmb_Bstatus}});
    auto *billLayout = new QVBoxLayout(bills);
    billLayout->addLayout(billFilters);
    billLayout->addWidget(dbg_bill, 1);
    billLayout->addWidget(lbl_Btotal);
    pgc_back->addTab(bills, QStringLiteral("账单免/退查询"));

    auto *lines = new QWidget(pgc_back);
    lines->setObjectName(QStringLiteral("tab_item"));
    dtp_Tbegin = NewQueryDate(lines, QStringLiteral("dtp_Tbegin"), today);
    dtp_Tend = NewQueryDate(lines, QStringLiteral("dtp_Tend"), today);
    edt_Tditemcode = new QLineEdit(lines);
    edt_Tditemcode->setObjectName(QStringLiteral("edt_Tditemcode"));
    cmb_Tstatus = statusList(lines, QStringLiteral("cmb_Tstatus"),
                             {{QStringLiteral("退单"), QStringLiteral("1")}, {QStringLiteral("赠单"), QStringLiteral("2")}});
    // As for bills, the column order must match the row strings built by queryLines.
    dbg_item = NewQueryGrid(lines, QStringLiteral("dbg_item"),
                            {{QStringLiteral("billcode"), QStringLiteral("账单号")},
                             {QStringLiteral("statusvalue"), QStringLiteral("消费状态")},
                             {QStringLiteral("brandname"), QStringLiteral("消费商品")},
                             {QStringLiteral("price"), QStringLiteral("单价"), true},
                             {QStringLiteral("number"), QStringLiteral("数量"), true},
                             {QStringLiteral("zkrate"), QStringLiteral("折扣比率"), true},
                             {QStringLiteral("zkmny"), QStringLiteral("折扣金额"), true},
                             {QStringLiteral("xfmny"), QStringLiteral("消费金额"), true},
                             {QStringLiteral("tallytime"), QStringLiteral("入账时间")},
                             {QStringLiteral("tallymen"), QStringLiteral("记账人")},
                             {QStringLiteral("tdreason"), QStringLiteral("退单原因")}});
    lbl_Ttotal = NewValueLabel(lines, "lbl_Ttotal");
    auto *lineFilters = NewQueryFilterRow(lines, {{QStringLiteral("起始时间："), dtp_Tbegin},
                                                  {QStringLiteral("终止时间："), dtp_Tend},
                                                  {QStringLiteral("商品编号："), edt_Tditemcode},
                                                  {QStringLiteral("状态："), cmb_Tstatus}});
    auto *lineLayout = new QVBoxLayout(lines);
    lineLayout->addLayout(lineFilters);
    lineLayout->addWidget(dbg_item, 1);
    lineLayout->addWidget(lbl_Ttotal);
    pgc_back->addTab(lines, QStringLiteral("项目退/赠查询"));

    auto *query = NewQueryButton(this, QStringLiteral("查询"), QStringLiteral("btn_query"));
    auto *output = NewQueryButton(this, QStringLiteral("输出"), QStringLiteral("btn_output"));
    auto *print = NewQueryButton(this, QStringLiteral("打印"), QStringLiteral("btn_print"));
    auto *exit = NewQueryButton(this, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {query, output, print, exit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgc_back, 1);
    layout->addLayout(buttons);
    resize(1000, 600);

    connect(query, &QPushButton::clicked, this, &Tfrm_Backbill::btn_queryClick);
    connect(output, &QPushButton::clicked, this, &Tfrm_Backbill::btn_outputClick);
    connect(print, &QPushButton::clicked, this, &Tfrm_Backbill::btn_printClick);
    // Exit closes the window instead of rejecting it.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

// Queries only the current tab; the other tab keeps its rows.
void Tfrm_Backbill::btn_queryClick()
{
    if (pgc_back->currentIndex() == 0)
        queryBills();
    else
        queryLines();
}

void Tfrm_Backbill::btn_outputClick()
{
    if (pgc_back->currentIndex() == 0) {
        ExportQueryGrid(dbg_bill);
        cmb_Bstatus->setCurrentIndex(0);
    } else {
        ExportQueryGrid(dbg_item);
    }
}

void Tfrm_Backbill::btn_printClick()
{
    // Prints the current tab's grid under the shared title.
    PrintQueryGrid(pgc_back->currentIndex() == 0 ? dbg_bill : dbg_item, PrintTitle);
}

void Tfrm_Backbill::queryBills()
{
    // The filters go in the order dates, code, status, and are passed with the configured
    // business-day start and end times.
    const Result<QueriedBills> bills =
        FreeAndReturnedBills({dtp_Bbegin->date(), dtp_Bend->date(), edt_mdbill->text(), SelectedComboCode(cmb_Bstatus)},
                             SysConInfomation.yystarttime.time(), SysConInfomation.yyendtime.time());
    QList<QStringList> rows;
    if (bills)
        for (const QueriedBill &b : bills->rows)
            rows << QStringList{b.billcode, b.statusvalue, QString::number(b.feebodys), b.deposit.toString(),
                                b.feemny.toString(), b.primny.toString(), b.actmny.toString(), b.acctbody,
                                timeText(b.acctdate), b.bmemo};
    // A failed query leaves a default QueriedBills, so the grid is cleared and the totals show its
    // defaults instead of the last query's figures.
    const QueriedBills none;
    const QueriedBills &t = bills ? *bills : none;
    // The totals are positional: two empty cells under the bill code and status, then the sums
    // under bodies, deposit, fee, discount and actual amount; the later columns get none.
    ShowQueryRows(dbg_bill, rows,
                  {QString(), QString(), QString::number(t.feebodys), t.deposit.toGroupedString(), t.feemny.toGroupedString(),
                   t.primny.toGroupedString(), t.actmny.toGroupedString()},
                  lbl_Btotal);
    // The error appears after the grid is redrawn, so no earlier rows stay visible behind it.
    if (!bills)
        ShowFailure(QueryFailedMessage, bills.error());
}

void Tfrm_Backbill::queryLines()
{
    // The lines query takes the same filter shape and business-day times as the bills query.
    const Result<QueriedLines> lines = ReturnedAndGiftedLines(
        {dtp_Tbegin->date(), dtp_Tend->date(), edt_Tditemcode->text(), SelectedComboCode(cmb_Tstatus)},
        SysConInfomation.yystarttime.time(), SysConInfomation.yyendtime.time());
    QList<QStringList> rows;
    if (lines)
        for (const QueriedLine &l : lines->rows)
            rows << QStringList{l.billcode, l.statusvalue, l.brandname, l.price.toString(), l.number.toDecimalText(),
                                l.zkrate.toString(), l.zkmny.toString(), l.xfmny.toString(), timeText(l.tallytime),
                                l.tallymen, l.tdreason};
    const QueriedLines none;
    const QueriedLines &t = lines ? *lines : none;
    // Only the discount and consumption amounts are totalled, under columns 6 and 7; the six
    // columns before them get empty cells.
    ShowQueryRows(dbg_item, rows,
                  {QString(), QString(), QString(), QString(), QString(), QString(), t.zkmny.toGroupedString(),
                   t.xfmny.toGroupedString()},
                  lbl_Ttotal);
    // As with bills, the error appears after the emptied grid is redrawn.
    if (!lines)
        ShowFailure(QueryFailedMessage, lines.error());
}
