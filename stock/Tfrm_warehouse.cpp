/*
 * Warehouse maintenance built on Tfrm_base. It has a numeric id and a name. The id is written only
 * for a new row and stays locked once the row is saved. Creating, changing and deleting a
 * warehouse are each first put to the warehouse module, and its refusal stops the step.
 */
#include "stock/Tfrm_warehouse.h"

#include "maintenance/TDBEdit.h"
#include "core/window_failures.h"
#include "stock/warehouses.h"

#include <QRegularExpressionValidator>

Tfrm_warehouse::Tfrm_warehouse(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_warehouse"));
    setWindowTitle(QStringLiteral("仓库信息"));
    ListSQL = QStringLiteral("select * from csm_warehouse order by warehouseId");
    WriteTable = {QStringLiteral("csm_warehouse"),
                  {QStringLiteral("warehouseId")},
                  {QStringLiteral("warehouseId"), QStringLiteral("warehouseName")}};
    perRow = 2;
    id_ = addEdit(QStringLiteral("仓库编码："), QStringLiteral("warehouseId"), QStringLiteral("仓库编码"));
    // Only digits can be typed into the id.
    id_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), id_));
    // Stock rows and documents keep the id: only the name changes once saved.
    setKeyEditors({id_});
    addEdit(QStringLiteral("仓库名称："), QStringLiteral("warehouseName"), QStringLiteral("仓库名称"));
    setGridColumns({{QStringLiteral("warehouseId"), QStringLiteral("仓库编号"), IntegerFormat},
                    {QStringLiteral("warehouseName"), QStringLiteral("仓库名称")}});
}

Result<> Tfrm_warehouse::NewRowRefusal()
{
    // The id is trimmed before the check.
    return NewWarehouseRefusal(id_->text().trimmed());
}

void Tfrm_warehouse::btn_changeClick()
{
    if (adobase->isEmpty())
        return;
    // On a refusal the form stays in browse mode.
    if (!Succeeded(WarehouseChangeRefusal(adobase->text(QStringLiteral("warehouseId"))),
                   QStringLiteral("信息读取失败！")))
        return;
    Tfrm_base::btn_changeClick();
}

void Tfrm_warehouse::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    const QString id = adobase->text(QStringLiteral("warehouseId"));
    // No confirmation is asked here. The refusal, if there is one, and the deletion both go to
    // deleteCurrentWith.
    deleteCurrentWith(WarehouseDeleteRefusal(id), [id] { return DeleteWarehouse(id); }, id_);
}
