/*
 * Lists the goods whose stock has reached their warning level, filtered by warehouse, goods and
 * short code. The goods combo is refilled from AlarmGoodsChoices whenever the warehouse changes.
 * Every filter change rebuilds the statement from AlarmListStatement and reloads the RecordList
 * behind the grid. The first load runs in the constructor, not on the first show.
 */
#include "stock/TFrm_ckdmanager.h"

#include "maintenance/record_list.h"
#include "core/messages.h"
#include "core/window_failures.h"
#include "core/window_registry.h"
#include "output/window_grid_output.h"
#include "stock/warehouses.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// "全部" first, then the choices; "全部" selected.
void fillChoices(QComboBox *combo, const Result<QList<CodeChoice>> &choices)
{
    // Blocks currentIndexChanged while refilling, so a warehouse change refills goods_ without a
    // query of its own before cbb_warehouseChange runs btn_selectClick.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(QStringLiteral("全部"), AllChoicesCode);
    // When the read fails, the combo keeps only 全部, so that filter falls back to all.
    if (!choices) {
        ShowFailure({}, choices.error());
        return;
    }
    for (const CodeChoice &c : *choices)
        combo->addItem(c.name, c.code);
    combo->setCurrentIndex(0);
}

} // namespace

TFrm_ckdmanager::TFrm_ckdmanager(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_ckdmanager"));
    setWindowTitle(QStringLiteral("库存报警"));
    auto *layout = new QVBoxLayout(this);

    auto *toolbar = new QToolBar(this);
    // Adds a toolbar action wired to a member slot, with an optional shortcut given as text such
    // as "Ctrl+P".
    const auto action = [&](const char *name, const QString &caption, const char *keys, void (TFrm_ckdmanager::*slot)()) {
        QAction *a = toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (keys)
            a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Disabled when this program does not have the warning-level window.
    action("btn_set", QStringLiteral("设置报警数量"), nullptr, &TFrm_ckdmanager::btn_setClick)
        ->setEnabled(WindowAvailable(QStringLiteral("Tfrm_ckdnum")));
    action("btn_select", QStringLiteral("报警查询"), nullptr, &TFrm_ckdmanager::btn_selectClick);
    action("btn_print", QStringLiteral("打印"), "Ctrl+P", &TFrm_ckdmanager::btn_printClick);
    action("btn_exit", QStringLiteral("退出"), "Ctrl+Q", &TFrm_ckdmanager::reject);
    layout->addWidget(toolbar);

    auto *filters = new QHBoxLayout;
    warehouse_ = new QComboBox(this);
    warehouse_->setObjectName(QStringLiteral("cbb_warehouse"));
    goods_ = new QComboBox(this);
    goods_->setObjectName(QStringLiteral("cbb_brand"));
    shortCode_ = new QLineEdit(this);
    shortCode_->setObjectName(QStringLiteral("edt_pycode"));
    for (const auto &[caption, control] : {std::pair<QString, QWidget *>{QStringLiteral("所属仓库:"), warehouse_},
                                           {QStringLiteral("商品名称:"), goods_},
                                           {QStringLiteral("商品简拼:"), shortCode_}}) {
        filters->addWidget(new QLabel(caption, this));
        filters->addWidget(control);
    }
    layout->addLayout(filters);

    list_ = new RecordList(this);
    list_->setColumns({{QStringLiteral("warehousename"), QStringLiteral("所属仓库")},
                       {QStringLiteral("brandcode"), QStringLiteral("商品编码")},
                       {QStringLiteral("brandname"), QStringLiteral("商品名称")},
                       {QStringLiteral("brandnum"), QStringLiteral("库存数量"), QStringLiteral("###0.00")},
                       {QStringLiteral("kcdnum"), QStringLiteral("报警数量"), QStringLiteral("###0.00")}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("dbgBase"));
    grid_->setModel(list_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid_);
    resize(760, 480);

    // The combos are filled before their signals are connected, so filling runs no query; the
    // explicit btn_selectClick below does the first load.
    fillChoices(warehouse_, WarehouseChoices());
    fillChoices(goods_, AlarmGoodsChoices(AllChoicesCode));
    connect(warehouse_, &QComboBox::currentIndexChanged, this, &TFrm_ckdmanager::cbb_warehouseChange);
    connect(goods_, &QComboBox::currentIndexChanged, this, &TFrm_ckdmanager::btn_selectClick);
    // textChanged fires on every keystroke, so each edit runs the query again.
    connect(shortCode_, &QLineEdit::textChanged, this, &TFrm_ckdmanager::btn_selectClick);
    btn_selectClick();
}

void TFrm_ckdmanager::cbb_warehouseChange()
{
    fillChoices(goods_, AlarmGoodsChoices(warehouse_->currentData().toString()));
    btn_selectClick();
}

void TFrm_ckdmanager::btn_selectClick()
{
    // Each combo passes its item code, which is AllChoicesCode for 全部; the statement's SQL and
    // arguments are set together before the reload.
    const StockListStatement s = AlarmListStatement(
        {warehouse_->currentData().toString(), goods_->currentData().toString(), shortCode_->text()});
    list_->setStatement(s.sql, s.args);
    if (const Result<> loaded = list_->refresh(); !loaded)
        ShowFailure({}, loaded.error());
}

void TFrm_ckdmanager::btn_setClick()
{
    // The list is read again after the window call returns, to pick up any warning levels set
    // there.
    OpenDeskWindow(QStringLiteral("Tfrm_ckdnum"), this);
    btn_selectClick();
}

void TFrm_ckdmanager::btn_printClick()
{
    // An empty list gets a message instead of a call to PrintGrid.
    if (list_->isEmpty()) {
        ShowInfo(QStringLiteral("没有可以打印的记录!!"));
        return;
    }
    PrintGrid(grid_, QStringLiteral("库存报警商品"), 0);
}
