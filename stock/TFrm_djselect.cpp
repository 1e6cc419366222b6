/*
 * Lists the stock documents between two dates, either all kinds or one kind, with totals for the
 * four money columns, and opens the current document in its own window. The query goes through
 * StockDocumentList with the two dates and the kind combo's text. A refusal keeps the old list,
 * and any other failure empties it. Viewing reads the number and kind from the grid by column
 * position, so NumberColumn and KindColumn must follow the column order given to NewQueryGrid.
 */
#include "stock/TFrm_djselect.h"

#include "core/messages.h"
#include "core/sql_values.h"
#include "core/window_failures.h"
#include "core/window_registry.h"
#include "core/window_value_label.h"
#include "output/window_query_grid.h"
#include "stock/stock_queries.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// purchaseid is the second grid column and status, the document's kind, is the third.
constexpr int NumberColumn = 1;
constexpr int KindColumn = 2;
} // namespace

TFrm_djselect::TFrm_djselect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_djselect"));
    setWindowTitle(QStringLiteral("单据查询"));
    // Both dates start on QueryStartDate, so the first query covers that one day.
    const QDate today = QueryStartDate();
    dtp_begin = NewQueryDate(this, QStringLiteral("dtp_begin"), today);
    dtp_end = NewQueryDate(this, QStringLiteral("dtp_end"), today);
    cmb_type = new QComboBox(this);
    cmb_type->setObjectName(QStringLiteral("cmb_type"));
    // The query takes the combo's text, so each entry is itself the filter value.
    cmb_type->addItems({AllDocumentKinds, PurchaseKind, ReturnKind, StocktakingKind, TransferKind});
    dbg_dj = NewQueryGrid(this, QStringLiteral("dbg_dj"),
                          {{QStringLiteral("purchasedate"), QStringLiteral("日期")},
                           {QStringLiteral("purchaseid"), QStringLiteral("编号")},
                           {QStringLiteral("status"), QStringLiteral("类型")},
                           {QStringLiteral("purchasename"), QStringLiteral("经办人")},
                           {QStringLiteral("sp"), QStringLiteral("应付款"), true},
                           {QStringLiteral("ap"), QStringLiteral("实付款"), true},
                           {QStringLiteral("sap"), QStringLiteral("应收款"), true},
                           {QStringLiteral("aap"), QStringLiteral("实收款"), true},
                           {QStringLiteral("operator"), QStringLiteral("记录人")},
                           {QStringLiteral("back"), QStringLiteral("备注")}});
    lbl_total = NewValueLabel(this, "lbl_total");

    auto *query = NewQueryButton(this, QStringLiteral("查询"), QStringLiteral("btn_query"));
    auto *view = NewQueryButton(this, QStringLiteral("查看"), QStringLiteral("btn_view"));
    auto *output = NewQueryButton(this, QStringLiteral("输出"), QStringLiteral("btn_output"));
    auto *print = NewQueryButton(this, QStringLiteral("打印"), QStringLiteral("btn_print"));
    auto *exit = NewQueryButton(this, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto *filters = NewQueryFilterRow(this, {{QStringLiteral("起始日期："), dtp_begin},
                                             {QStringLiteral("结束日期："), dtp_end},
                                             {QStringLiteral("类型："), cmb_type}},
                                      {query, view, output, print, exit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(dbg_dj, 1);
    layout->addWidget(lbl_total);
    resize(1000, 560);

    connect(query, &QPushButton::clicked, this, &TFrm_djselect::btn_queryClick);
    // Only the kind combo queries again by itself; date changes wait for 查询.
    connect(cmb_type, &QComboBox::currentIndexChanged, this, [this] { if (shown_) btn_queryClick(); });
    connect(view, &QPushButton::clicked, this, &TFrm_djselect::btn_viewClick);
    // A double click views the document of the clicked row, the same as 查看.
    connect(dbg_dj, &QTableView::doubleClicked, this, &TFrm_djselect::btn_viewClick);
    connect(output, &QPushButton::clicked, this, [this] { ExportQueryGrid(dbg_dj); });
    connect(print, &QPushButton::clicked, this, [this] { PrintQueryGrid(dbg_dj, QStringLiteral("单据信息")); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrm_djselect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    btn_queryClick();
}

void TFrm_djselect::btn_queryClick()
{
    // The dates and the kind text go to StockDocumentList as they stand, and it decides what to
    // refuse.
    const Result<StockDocuments> documents = StockDocumentList({dtp_begin->date(), dtp_end->date(), cmb_type->currentText()});
    // Reversed dates leave the list as it was.
    if (!documents && documents.error().kind == ErrorKind::Refused) {
        ShowFailure(FailureWording(), documents.error());
        return;
    }
    QList<QStringList> rows;
    if (documents)
        for (const StockDocument &d : documents->rows)
            rows << QStringList{d.purchasedate.date().toString(QStringLiteral("yyyy-MM-dd")), d.purchaseid, d.status,
                                d.purchasename, d.sp.toString(), d.ap.toString(), d.sap.toString(), d.aap.toString(),
                                d.operatorName, d.back};
    // On failure, the totals come from a default-constructed StockDocuments.
    const StockDocuments none;
    const StockDocuments &t = documents ? *documents : none;
    // The totals go under the four money columns, the fifth to the eighth, in grouped form.
    ShowQueryRows(dbg_dj, rows,
                  {QString(), QString(), QString(), QString(), t.sp.toGroupedString(), t.ap.toGroupedString(),
                   t.sap.toGroupedString(), t.aap.toGroupedString()},
                  lbl_total);
    if (!documents)
        ShowFailure(QStringLiteral("查询失败！"), documents.error());
}

void TFrm_djselect::btn_viewClick()
{
    const QModelIndex current = dbg_dj->currentIndex();
    // Nothing happens when there is no current row.
    if (!current.isValid())
        return;
    const QAbstractItemModel *model = dbg_dj->model();
    const QString number = model->index(current.row(), NumberColumn).data().toString();
    const QString kind = model->index(current.row(), KindColumn).data().toString();
    // The document window shows the document its hint names, read-only, with its kind.
    const QString window = kind == StocktakingKind ? QStringLiteral("TFrm_brandsy") : QStringLiteral("TFrm_purchase");
    // When the document window is missing, the user gets a message instead of nothing happening.
    if (!WindowAvailable(window)) {
        ShowInfo(QStringLiteral("单据窗口不可用，无法查看单据!"));
        return;
    }
    OpenDeskWindow(window, this, number, 0, kind);
}
