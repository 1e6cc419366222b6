/*
 * Maintains csm_iteminfo rows through the shared Tfrm_base form: the constructor declares the
 * writable table with its key and columns, builds editors bound to those columns, makes the code
 * and type editors key editors, and lays out the grid. FormShow sets the list statement that adds
 * the type name before the base show runs. A new row is checked by NewZoneCodeRefusal on the typed
 * code, and a delete passes ZoneDeleteRefusal's result together with a DeleteZone call to
 * deleteCurrentWith.
 */
#include "catalogue/Tfrm_iteminfo.h"

#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "catalogue/zones_rooms.h"
#include "core/messages.h"
#include "core/window_code_lists.h"

Tfrm_iteminfo::Tfrm_iteminfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_iteminfo"));
    setWindowTitle(QStringLiteral("项目信息设置"));
    WriteTable = {QStringLiteral("csm_iteminfo"),
                  {QStringLiteral("itemcode")},
                  {QStringLiteral("itemcode"), QStringLiteral("itemname"), QStringLiteral("typecode"),
                   QStringLiteral("persons"), QStringLiteral("lastconsume"), QStringLiteral("nobathmny")}};
    edt_itemcode_ = addEdit(QStringLiteral("项目编码："), QStringLiteral("itemcode"), QStringLiteral("项目编码"),
                            TagNumericOnly);
    addEdit(QStringLiteral("项目名称："), QStringLiteral("itemname"), QStringLiteral("项目名称"));
    cmb_typecode_ = addCodeCombo(QStringLiteral("项目类型："), QStringLiteral("typecode"), QStringLiteral("项目类型"));
    // The combo's choices come from the same column class that the list statement joins on, so the
    // name in the grid matches the chosen code.
    FillColumnValues(cmb_typecode_, QStringLiteral("项目性质"));
    cmb_typecode_->bind(adobase, QStringLiteral("typecode"));
    addEdit(QStringLiteral("可纳人数："), QStringLiteral("persons"), QString(), TagNumericOnly);
    addEdit(QStringLiteral("最低消费："), QStringLiteral("lastconsume"), QString(), TagNumericOnly,
            QStringLiteral("#,###0.00"));
    addCheck(QStringLiteral("免浴资"), QStringLiteral("nobathmny"));
    // A zone's code and nature never change once it exists: its rooms and tags depend on both.
    setKeyEditors({edt_itemcode_, cmb_typecode_});
    // columnname is not in WriteTable: it exists only through the join in ListSQL, so it is shown
    // but never written.
    setGridColumns({{QStringLiteral("itemcode"), QStringLiteral("项目编码")},
                    {QStringLiteral("itemname"), QStringLiteral("项目名称")},
                    {QStringLiteral("columnname"), QStringLiteral("项目类型")},
                    {QStringLiteral("persons"), QStringLiteral("可纳人数")},
                    {QStringLiteral("lastconsume"), QStringLiteral("最低消费"), QStringLiteral("#,###0.00")},
                    {QStringLiteral("nobathmny"), QStringLiteral("免浴资"), FlagFormat},
                    {QStringLiteral("typecode"), QStringLiteral("项目类型编码"), QString(), false}});
}

void Tfrm_iteminfo::FormShow()
{
    // The left join keeps items whose typecode has no matching value in the class; their
    // columnname is null.
    ListSQL = QStringLiteral("select a.*,b.columnname from csm_iteminfo a left join pub_columnvalues b "
                             "on b.columnclass='项目性质' and b.columncode=a.typecode order by a.itemcode");
    Tfrm_base::FormShow();
    // Focus moves to the code only after the base FormShow has run.
    edt_itemcode_->setFocus();
}

Result<> Tfrm_iteminfo::NewRowRefusal()
{
    // The code is checked as it stands in the editor, not as stored in the row.
    return NewZoneCodeRefusal(edt_itemcode_->text());
}

void Tfrm_iteminfo::btn_deleteClick()
{
    // An empty list has no current row to delete.
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("itemcode"));
    // ZoneDeleteRefusal runs here, before deleteCurrentWith is entered; DeleteZone runs only when
    // that function calls the lambda.
    deleteCurrentWith(ZoneDeleteRefusal(code), [code] { return DeleteZone(code); }, edt_itemcode_);
}
