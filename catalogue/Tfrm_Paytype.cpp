#include "catalogue/Tfrm_Paytype.h"

#include "maintenance/TDBEdit.h"
#include "catalogue/schemes_packages.h"
#include "core/messages.h"
#include "core/window_failures.h"

Tfrm_Paytype::Tfrm_Paytype(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_Paytype"));
    setWindowTitle(QStringLiteral("付款方式"));
    ListSQL = QStringLiteral("select * from csm_paytype order by paycode");
    // sysflag is never written here: a new means gets the column's default 0, so the
    // checkout offers it.
    WriteTable = {QStringLiteral("csm_paytype"),
                  {QStringLiteral("paycode")},
                  {QStringLiteral("paycode"), QStringLiteral("payname")}};
    perRow = 2;
    code_ = addEdit(QStringLiteral("付款方式编码："), QStringLiteral("paycode"), QStringLiteral("付款方式编码"));
    // The code is the key other rows refer to: fixed once saved.
    setKeyEditors({code_});
    addEdit(QStringLiteral("付款方式名称："), QStringLiteral("payname"), QStringLiteral("付款方式名称"));
    setGridColumns({{QStringLiteral("paycode"), QStringLiteral("付款方式编码")},
                    {QStringLiteral("payname"), QStringLiteral("付款方式名称")}});
}

Result<> Tfrm_Paytype::NewRowRefusal()
{
    return NewPaytypeRefusal(code_->text());
}

void Tfrm_Paytype::btn_changeClick()
{
    if (adobase->isEmpty())
        return;
    if (!Succeeded(PaytypeChangeRefusal(adobase->text(QStringLiteral("paycode"))), QStringLiteral("信息读取失败！")))
        return;
    Tfrm_base::btn_changeClick();
}

void Tfrm_Paytype::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("paycode"));
    deleteCurrentWith(PaytypeDeleteRefusal(code), [code] { return DeletePaytype(code); }, code_);
}
