#include "technicians/Tfrm_ServerInfo.h"

#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "core/messages.h"
#include "core/window_code_lists.h"
#include "technicians/technician_register.h"

Tfrm_ServerInfo::Tfrm_ServerInfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_ServerInfo"));
    setWindowTitle(QStringLiteral("技师信息管理"));
    ListSQL = TechnicianListSql();
    // The rotation fields (status, serverobj, sortid) belong to the board: saving here never
    // touches them.
    WriteTable = {QStringLiteral("csm_serverinfo"), {QStringLiteral("servercode")},
                  {QStringLiteral("servercode"), QStringLiteral("servername"), QStringLiteral("sex"),
                   QStringLiteral("phone"), QStringLiteral("serveritem"), QStringLiteral("typecode"),
                   QStringLiteral("classcode"), QStringLiteral("bmemo")},
                  // A new technician joins the end of the rotation, placed by its insert.
                  InsertTechnician};
    code_ = addEdit(QStringLiteral("技师编码："), QStringLiteral("servercode"), QStringLiteral("技师编码"));
    // Consumption lines and the board name the technician by code: fixed once saved.
    setKeyEditors({code_});
    addEdit(QStringLiteral("技师姓名："), QStringLiteral("servername"), QStringLiteral("技师姓名"));
    sex_ = addCodeCombo(QStringLiteral("性别："), QStringLiteral("sex"), QStringLiteral("性别"));
    addEdit(QStringLiteral("联系电话："), QStringLiteral("phone"));
    zone_ = addCodeCombo(QStringLiteral("服务区域："), QStringLiteral("serveritem"), QStringLiteral("服务区域"));
    type_ = addCodeCombo(QStringLiteral("技师类型："), QStringLiteral("typecode"), QStringLiteral("技师类型"));
    shift_ = addCodeCombo(QStringLiteral("服务班次："), QStringLiteral("classcode"));
    addEdit(QStringLiteral("描述："), QStringLiteral("bmemo"));
    setGridColumns({{QStringLiteral("servercode"), QStringLiteral("技师编码")},
                    {QStringLiteral("servername"), QStringLiteral("技师名称")},
                    {QStringLiteral("sexname"), QStringLiteral("性别")},
                    {QStringLiteral("servertype"), QStringLiteral("技师类型")},
                    {QStringLiteral("phone"), QStringLiteral("电话")},
                    {QStringLiteral("itemname"), QStringLiteral("服务区域")},
                    {QStringLiteral("classname"), QStringLiteral("服务班次")}});
}

void Tfrm_ServerInfo::FormShow()
{
    // The lists are read when the window opens, so that types and shifts just added appear.
    FillColumnValues(sex_, QStringLiteral("性别"));
    FillDistinctValues(zone_, QStringLiteral("itemname"), QStringLiteral("itemcode"), QStringLiteral("csm_iteminfo"));
    FillDistinctValues(type_, QStringLiteral("typename"), QStringLiteral("typecode"), QStringLiteral("csm_servertype"));
    FillDistinctValues(shift_, QStringLiteral("classname"), QStringLiteral("classcode"), QStringLiteral("csm_classinfo"));
    sex_->bind(adobase, QStringLiteral("sex"));
    zone_->bind(adobase, QStringLiteral("serveritem"));
    type_->bind(adobase, QStringLiteral("typecode"));
    shift_->bind(adobase, QStringLiteral("classcode"));
    Tfrm_base::FormShow();
}

Result<> Tfrm_ServerInfo::NewRowRefusal()
{
    return TechnicianCodeRefusal(adobase->text(QStringLiteral("servercode")));
}

void Tfrm_ServerInfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("servercode"));
    deleteCurrentWith(TechnicianDeleteRefusal(code), [code] { return TechnicianDelete(code); }, code_);
}
