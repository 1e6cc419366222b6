/*
 * Lists members' credit bills for a date range and a member code or bill number, and lets the user
 * collect the selected bill. The constructor builds the filter row, the twelve-column grid and the
 * totals label, then wires the buttons. The first show runs the query once. btn_queryClick keeps
 * the bills it read in bills_. btn_checkClick looks up bills_ by the grid's current row index, so
 * the grid must list the rows in the order they were read. After every collection attempt, whether
 * it succeeds or not, the list is read again.
 */
#include "frontdesk/Tfrm_MemberGZ.h"

#include "core/messages.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "bills/credit_collection.h"
#include "frontdesk/Tfrm_CreditCheck.h"
#include "output/window_query_grid.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfrm_MemberGZ::Tfrm_MemberGZ(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_MemberGZ"));
    setWindowTitle(QStringLiteral("会员挂账查询"));
    // Both dates start at the same day, so the first automatic query covers that single day.
    const QDate today = QueryStartDate();
    dtp_begin = NewQueryDate(this, QStringLiteral("dtp_begin"), today);
    dtp_end = NewQueryDate(this, QStringLiteral("dtp_end"), today);
    edt_Code = new QLineEdit(this);
    edt_Code->setObjectName(QStringLiteral("edt_Code"));
    dbg_gz = NewQueryGrid(this, QStringLiteral("dbg_gz"),
                          {{QStringLiteral("billcode"), QStringLiteral("账单号")},
                           {QStringLiteral("membercode"), QStringLiteral("会员编码")},
                           {QStringLiteral("statusvalue"), QStringLiteral("账单状态")},
                           {QStringLiteral("feebodys"), QStringLiteral("消费人数"), true},
                           {QStringLiteral("feemny"), QStringLiteral("消费金额"), true},
                           {QStringLiteral("deposit"), QStringLiteral("已交押金"), true},
                           {QStringLiteral("primny"), QStringLiteral("优惠金额"), true},
                           {QStringLiteral("actmny"), QStringLiteral("实收金额"), true},
                           {QStringLiteral("owed"), QStringLiteral("挂账金额"), true},
                           {QStringLiteral("acctbody"), QStringLiteral("经手人")},
                           {QStringLiteral("acctdate"), QStringLiteral("挂账日期")},
                           {QStringLiteral("bmemo"), QStringLiteral("备注")}});
    lbl_total = NewValueLabel(this, "lbl_total");

    auto *query = NewQueryButton(this, QStringLiteral("查询"), QStringLiteral("btn_query"));
    auto *check = NewQueryButton(this, QStringLiteral("结账"), QStringLiteral("btn_check"));
    auto *output = NewQueryButton(this, QStringLiteral("输出"), QStringLiteral("btn_output"));
    auto *print = NewQueryButton(this, QStringLiteral("打印"), QStringLiteral("btn_print"));
    auto *exit = NewQueryButton(this, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    auto *filters = NewQueryFilterRow(this, {{QStringLiteral("起始时间："), dtp_begin},
                                             {QStringLiteral("终止时间："), dtp_end},
                                             {QStringLiteral("会员编码/账单号："), edt_Code}},
                                      {query, check, output, print, exit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(dbg_gz, 1);
    layout->addWidget(lbl_total);
    resize(1000, 600);

    connect(query, &QPushButton::clicked, this, &Tfrm_MemberGZ::btn_queryClick);
    // Pressing Enter in the code field runs the same query as the 查询 button.
    connect(edt_Code, &QLineEdit::returnPressed, this, &Tfrm_MemberGZ::btn_queryClick);
    connect(check, &QPushButton::clicked, this, &Tfrm_MemberGZ::btn_checkClick);
    // A double-click collects like the 结账 button. The handler reads the grid's current index, not
    // the index passed by the signal.
    connect(dbg_gz, &QTableView::doubleClicked, this, &Tfrm_MemberGZ::btn_checkClick);
    connect(output, &QPushButton::clicked, this, [this] { ExportQueryGrid(dbg_gz); });
    connect(print, &QPushButton::clicked, this, [this] { PrintQueryGrid(dbg_gz, QStringLiteral("会员挂账")); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void Tfrm_MemberGZ::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // shown_ limits the automatic query to the first show. Showing the dialog again keeps whatever
    // the user last queried.
    if (shown_)
        return;
    shown_ = true;
    btn_queryClick();
}

void Tfrm_MemberGZ::btn_queryClick()
{
    const Result<QueriedBills> bills = CreditBills({dtp_begin->date(), dtp_end->date(), edt_Code->text()});
    // On failure bills_ becomes an empty result. The grid is then cleared, and btn_checkClick
    // finds no row, instead of acting on rows from an earlier query.
    bills_ = bills ? *bills : QueriedBills();
    QList<QStringList> rows;
    for (const QueriedBill &b : std::as_const(bills_.rows))
        rows << QStringList{b.billcode, b.membercode, b.statusvalue, QString::number(b.feebodys), b.feemny.toString(),
                            b.deposit.toString(), b.primny.toString(), b.actmny.toString(), b.owed.toString(),
                            b.acctbody, b.acctdate.toString(QStringLiteral("yyyy-MM-dd")), b.bmemo};
    // The totals row has blanks under the three text columns and sums under the five numeric ones.
    // Its nine entries line up with the first nine grid columns.
    ShowQueryRows(dbg_gz, rows,
                  {QString(), QString(), QString(), QString::number(bills_.feebodys), bills_.feemny.toGroupedString(),
                   bills_.deposit.toGroupedString(), bills_.primny.toGroupedString(), bills_.actmny.toGroupedString(),
                   bills_.owed.toGroupedString()},
                  lbl_total);
    // The failure is reported after the grid has already been emptied.
    if (!bills)
        ShowFailure(QStringLiteral("查询失败！"), bills.error());
}

void Tfrm_MemberGZ::btn_checkClick()
{
    const int row = dbg_gz->currentIndex().row();
    // row is -1 when no cell is current. The upper bound also turns away any row that bills_ does
    // not hold.
    if (row < 0 || row >= bills_.rows.size()) {
        ShowInfo(QStringLiteral("请选择要结账的挂账单！"));
        return;
    }
    // What it owes now, and whether it is still on credit at all.
    const Result<CreditBill> bill = ReadCreditBill(bills_.rows[row].billcode);
    // When the bill can't be read, the list is read again, so a bill settled at another desk drops
    // out of the grid.
    if (!bill) {
        ShowFailure({QStringLiteral("结账失败，请检查!"), ConflictShown::AsWarning}, bill.error());
        btn_queryClick();
        return;
    }
    // The dialog receives the freshly read bill, not the row from the list, so it works with what
    // is owed now.
    Tfrm_CreditCheck dialog(this, *bill);
    const bool collected = dialog.exec() == QDialog::Accepted;
    if (collected)
        ShowInfo(QStringLiteral("结账成功！"));
    // The list is read again whether the dialog was accepted or cancelled.
    btn_queryClick();
}
