/*
 * Warning level maintenance built on Tfrm_base. Its list query comes from the warehouse module.
 * Every editor except the level is locked, and add, delete and select are hidden. Saving reads the
 * typed level and hands it to SetWarningLevel by warehouse and goods code. It then drops the edit
 * and reloads the list, so the grid shows the stored value.
 */
#include "stock/Tfrm_ckdnum.h"

#include "maintenance/TDBEdit.h"
#include "core/sql_values.h"
#include "core/window_failures.h"
#include "stock/warehouses.h"

#include <QAction>
#include <QTableView>

Tfrm_ckdnum::Tfrm_ckdnum(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_ckdnum"));
    setWindowTitle(QStringLiteral("库存报警设置"));
    const StockListStatement list = WarningLevelListStatement();
    // The query and its bound arguments come together and must stay paired.
    ListSQL = list.sql;
    ListArgs = list.args;
    // Named for the column checks of the editor; the level itself is written by the stock
    // module (btn_saveClick), never by the list.
    WriteTable = {QStringLiteral("csm_ck"),
                  {QStringLiteral("brandcode"), QStringLiteral("warehouseId")},
                  {QStringLiteral("kcdnum")}};
    perRow = 2;
    addEdit(QStringLiteral("所属仓库:"), QStringLiteral("warehousename"), QString(), TagAlwaysLocked);
    addEdit(QStringLiteral("商品名称:"), QStringLiteral("brandname"), QString(), TagAlwaysLocked);
    addEdit(QStringLiteral("库存数量:"), QStringLiteral("brandnum"), QString(), TagAlwaysLocked, QStringLiteral("###0.00"));
    level_ = addEdit(QStringLiteral("报警数量:"), QStringLiteral("kcdnum"), QString(), TagNumericOnly,
                     QStringLiteral("###0.00"));
    setGridColumns({{QStringLiteral("warehousename"), QStringLiteral("所属仓库")},
                    {QStringLiteral("brandcode"), QStringLiteral("商品编码")},
                    {QStringLiteral("brandname"), QStringLiteral("商品名称")},
                    {QStringLiteral("brandnum"), QStringLiteral("库存数量"), QStringLiteral("###0.00")},
                    {QStringLiteral("kcdnum"), QStringLiteral("报警数量"), QStringLiteral("###0.00")},
                    {QStringLiteral("warehouseId"), QStringLiteral("仓库编号"), IntegerFormat, false}});
    // No rows are added or deleted here: stock rows come with the documents.
    for (const char *name : {"btn_add", "btn_delete", "btn_Select"})
        if (QAction *action = toolButton(QString::fromLatin1(name)))
            action->setVisible(false);
}

void Tfrm_ckdnum::btn_changeClick()
{
    Tfrm_base::btn_changeClick();
    // The base may refuse to start editing, so the focus moves only once editing has begun.
    if (adobase->editing())
        level_->setFocus();
}

void Tfrm_ckdnum::btn_saveClick()
{
    // Saving outside of editing only returns to browse mode.
    if (!adobase->editing()) {
        SetBrowseMode(true);
        return;
    }
    const QString text = level_->text().trimmed();
    std::optional<Money> level;
    // An empty level is passed as no level. "12.5" is read as a number, while "abc" is refused and
    // editing goes on.
    if (!text.isEmpty()) {
        level = Money::parse(text);
        if (!level) {
            ShowFailure(QStringLiteral("信息保存失败！"), Refusal(QStringLiteral("报警数量不是数字！")).error());
            level_->setFocus();
            return;
        }
    }
    // The warehouse id is read from the current row as a number.
    const Result<> saved = SetWarningLevel(IntValue(adobase->value(QStringLiteral("warehouseId"))),
                                           adobase->text(QStringLiteral("brandcode")), level);
    // Only a refusal keeps the edit open. Any other failure goes on, so the reload happens first
    // and the failure is shown afterwards.
    if (!saved && saved.error().is(ErrorKind::Refused)) {
        ShowFailure(QStringLiteral("信息保存失败！"), saved.error());
        level_->setFocus();
        return;
    }
    // Saved, or the row changed meanwhile: either way the list shows what is stored now.
    adobase->cancel();
    btn_freshClick();
    SetBrowseMode(true);
    if (!saved)
        ShowFailure(QStringLiteral("信息保存失败！"), saved.error());
}
