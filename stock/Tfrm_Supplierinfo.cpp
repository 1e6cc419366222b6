/*
 * Supplier maintenance built on Tfrm_base. It sets the list query, the table with SupplierId as
 * key and the columns it writes, two editors per row, and the grid columns. New rows, changes and
 * deletions are first put to the supplier module, whose refusal stops the step. The short name is
 * never typed: it is worked out from the full name whenever that field changes.
 */
#include "stock/Tfrm_Supplierinfo.h"

#include "maintenance/TDBEdit.h"
#include "maintenance/TDBCheckBox.h"
#include "core/messages.h"
#include "core/window_failures.h"
#include "stock/suppliers.h"

#include <QRegularExpressionValidator>

Tfrm_Supplierinfo::Tfrm_Supplierinfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_Supplierinfo"));
    setWindowTitle(QStringLiteral("供应商信息管理"));
    ListSQL = QStringLiteral("select * from csm_supplierinfo order by SupplierId");
    const QString id = QStringLiteral("SupplierId"), name = QStringLiteral("SupplierName"),
                  shortName = QStringLiteral("SupplierRead");
    WriteTable = {QStringLiteral("csm_supplierinfo"),
                  {id},
                  {id, name, shortName, QStringLiteral("Contacter"), QStringLiteral("Tel"), QStringLiteral("addr"),
                   QStringLiteral("bmemo"), QStringLiteral("status")}};
    perRow = 2;
    id_ = addEdit(QStringLiteral("供应商编号："), id, QStringLiteral("供应商编号"));
    addEdit(QStringLiteral("供应商全称："), name, QStringLiteral("供应商全称"));
    // Locked and disabled, so only the full-name handler below ever sets it.
    TDBEdit *read = addEdit(QStringLiteral("供应商简拼："), shortName, QString(), TagAlwaysLocked);
    read->setEnabled(false);
    addEdit(QStringLiteral("联系人："), QStringLiteral("Contacter"));
    TDBEdit *tel = addEdit(QStringLiteral("联系电话："), QStringLiteral("Tel"));
    // The phone accepts only digits and '-'; an empty phone is allowed.
    tel->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), tel));
    addEdit(QStringLiteral("联系地址："), QStringLiteral("addr"));
    addEdit(QStringLiteral("备注："), QStringLiteral("bmemo"));
    addCheck(QStringLiteral("默认供应商"), QStringLiteral("status"));

    // The short name follows every change of the full name while editing.
    connect(adobase, &RecordList::valueChanged, this, [this, name, shortName](const QString &field) {
        // Field names can come back in another case, so they are compared ignoring case.
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            adobase->setValue(shortName, SupplierShortName(adobase->text(name)));
    });

    setGridColumns({{id, QStringLiteral("供应商编号")},
                    {name, QStringLiteral("供应商全称")},
                    {shortName, QStringLiteral("供应商简拼")},
                    {QStringLiteral("Contacter"), QStringLiteral("联系人")},
                    {QStringLiteral("Tel"), QStringLiteral("联系电话")},
                    {QStringLiteral("addr"), QStringLiteral("联系地址")},
                    {QStringLiteral("bmemo"), QStringLiteral("备注")},
                    {QStringLiteral("status"), QStringLiteral("默认供应商"), FlagFormat}});
}

Result<> Tfrm_Supplierinfo::NewRowRefusal()
{
    // The typed id is trimmed before it is checked, so stray spaces do not make a different id.
    return NewSupplierRefusal(id_->text().trimmed());
}

void Tfrm_Supplierinfo::btn_changeClick()
{
    if (adobase->isEmpty())
        return;
    const Result<> refusal = SupplierChangeRefusal(adobase->text(QStringLiteral("SupplierId")));
    // On a refusal the form stays in browse mode with the focus on the id.
    if (!Succeeded(refusal, QStringLiteral("信息读取失败！"))) {
        id_->setFocus();
        return;
    }
    Tfrm_base::btn_changeClick();
}

void Tfrm_Supplierinfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    const QString id = adobase->text(QStringLiteral("SupplierId"));
    const Result<> refusal = SupplierDeleteRefusal(id);
    // The question is asked only when deleting is allowed. A refusal skips it and is passed on to
    // deleteCurrentWith as it is.
    if (refusal && AskYesNo(QStringLiteral("确认删除: ") + id + QStringLiteral(" 的供应商信息吗?")) != MsgYes)
        return;
    deleteCurrentWith(refusal, [id] { return DeleteSupplier(id); }, id_);
}
