#include "technicians/Tfrm_Servertype.h"

#include "maintenance/TDBEdit.h"
#include "core/messages.h"
#include "technicians/technician_register.h"

Tfrm_Servertype::Tfrm_Servertype(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_Servertype"));
    setWindowTitle(QStringLiteral("技师类型"));
    perRow = 2;
    ListSQL = TechnicianTypeListSql();
    WriteTable = {QStringLiteral("csm_servertype"), {QStringLiteral("typecode")},
                  {QStringLiteral("typecode"), QStringLiteral("typename")}};
    code_ = addEdit(QStringLiteral("类型编码："), QStringLiteral("typecode"));
    // The code names the type everywhere; it is fixed once saved.
    setKeyEditors({code_});
    addEdit(QStringLiteral("类型名称："), QStringLiteral("typename"));
    setGridColumns({{QStringLiteral("typecode"), QStringLiteral("类型编码")},
                    {QStringLiteral("typename"), QStringLiteral("类型名称")}});
}

Result<> Tfrm_Servertype::NewRowRefusal()
{
    // A type may be saved without a code: it is kept as empty text, which the key allows once.
    if (adobase->value(QStringLiteral("typecode")).isNull())
        adobase->setValue(QStringLiteral("typecode"), QStringLiteral(""));
    return TechnicianTypeCodeRefusal(adobase->text(QStringLiteral("typecode")));
}

void Tfrm_Servertype::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("typecode"));
    deleteCurrentWith(TechnicianTypeDeleteRefusal(code), [code] { return TechnicianTypeDelete(code); }, code_);
}
