/*
 * Maintains rooms and hand tags in csm_romhandinfo, each with a code, a name, a zone (itemcode)
 * and a status, using the editing flow of Tfrm_base. For display, the list joins in the zone's
 * name and the status caption, but only the four own columns are written back. An insert is
 * checked by RoomGoodsRefusal against the code and zone, and SaveRelatedRows then writes the goods
 * row next to it. A delete goes through RoomDeleteRefusal and DeleteRoomOrTag. The batch button
 * opens Tfrm_BatchAdd and reloads the list once that dialog closes.
 */
#include "catalogue/Tfrm_RomhandInfo.h"

#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "catalogue/Tfrm_BatchAdd.h"
#include "catalogue/zones_rooms.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "core/window_code_lists.h"

#include <QHBoxLayout>
#include <QPushButton>

Tfrm_RomhandInfo::Tfrm_RomhandInfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_RomhandInfo"));
    setWindowTitle(QStringLiteral("手牌房间信息"));
    // status is stored as a number, so it is cast to varchar(10) to match columncode. The left
    // joins keep a room whose zone or status has no entry; its name or caption then shows empty.
    ListSQL = QStringLiteral("select a.*,b.itemname,c.columnname from csm_romhandinfo a "
                             "left join csm_iteminfo b on a.itemcode=b.itemcode "
                             "left join pub_columnvalues c on c.columnclass='房间状态' "
                             "and c.columncode=cast(a.status as varchar(10)) order by a.romhandcode");
    // itemname and columnname exist only in the joined list. They are not among the written
    // columns.
    WriteTable = {QStringLiteral("csm_romhandinfo"),
                  {QStringLiteral("romhandcode")},
                  {QStringLiteral("romhandcode"), QStringLiteral("romhandname"), QStringLiteral("itemcode"),
                   QStringLiteral("status")}};
    perRow = 2;
    edt_romhandcode_ = addEdit(QStringLiteral("房间/手牌编号："), QStringLiteral("romhandcode"),
                               QStringLiteral("房间/手牌编号"));
    addEdit(QStringLiteral("房间/手牌名称："), QStringLiteral("romhandname"), QStringLiteral("房间/手牌名称"));
    cmb_itemcode_ = addCodeCombo(QStringLiteral("项目名称："), QStringLiteral("itemcode"), QStringLiteral("项目名称"));
    FillDistinctValues(cmb_itemcode_, QStringLiteral("itemname"), QStringLiteral("itemcode"), QStringLiteral("csm_iteminfo"));
    cmb_itemcode_->bind(adobase, QStringLiteral("itemcode"));
    auto *status = addCodeCombo(QStringLiteral("状态："), QStringLiteral("status"));
    // The status combo uses the same column class as the list's join, so the editor and the grid
    // show the same captions.
    FillColumnValues(status, QStringLiteral("房间状态"));
    status->bind(adobase, QStringLiteral("status"));
    // A room or tag keeps its code and zone: bills and the room's goods row refer to them.
    setKeyEditors({edt_romhandcode_, cmb_itemcode_});

    // The button sits in its own holder so that the editor locks leave it alone: it works
    // while browsing and rests while a row is being edited.
    auto *holder = new QWidget;
    auto *holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    btn_BatchAdd_ = new QPushButton(QStringLiteral("批量添加"), holder);
    btn_BatchAdd_->setObjectName(QStringLiteral("btn_BatchAdd"));
    holderLayout->addWidget(btn_BatchAdd_);
    holderLayout->addStretch();
    addBodyWidget(holder);
    connect(btn_BatchAdd_, &QPushButton::clicked, this, &Tfrm_RomhandInfo::btn_BatchAddClick);
    // The button keeps its default enabled state until the first state change. After that it
    // follows editing().
    connect(adobase, &RecordList::stateChanged, this, [this] { btn_BatchAdd_->setEnabled(!adobase->editing()); });

    setGridColumns({{QStringLiteral("romhandcode"), QStringLiteral("房间/手牌编号")},
                    {QStringLiteral("romhandname"), QStringLiteral("房间/手牌名称")},
                    {QStringLiteral("itemname"), QStringLiteral("项目名称")},
                    {QStringLiteral("columnname"), QStringLiteral("状态")}});
}

Result<> Tfrm_RomhandInfo::NewRowRefusal()
{
    // The check uses the code as typed in the editor.
    return NewRoomCodeRefusal(edt_romhandcode_->text());
}

bool Tfrm_RomhandInfo::CheckInput()
{
    // The base checks run first. The database is asked about the goods row only when they pass.
    if (!Tfrm_base::CheckInput())
        return false;
    // Only an insert is checked. Code and zone are key editors, so an edit cannot change what the
    // goods row depends on.
    if (adobase->state() == RecordList::State::Insert) {
        const Result<> free = RoomGoodsRefusal(adobase->text(QStringLiteral("romhandcode")),
                                               cmb_itemcode_->SelectedCode());
        if (!Succeeded(free, QStringLiteral("信息保存失败！"))) {
            // Focus goes back to the code so that another one can be typed.
            edt_romhandcode_->setFocus();
            return false;
        }
    }
    return true;
}

Result<> Tfrm_RomhandInfo::SaveRelatedRows()
{
    // An edit leaves the goods row as it is. Only an insert writes it, with the code, name and
    // zone just saved. An empty result means success.
    if (adobase->state() != RecordList::State::Insert)
        return {};
    return WriteRoomGoodsRow(adobase->text(QStringLiteral("romhandcode")), adobase->text(QStringLiteral("romhandname")),
                             adobase->text(QStringLiteral("itemcode")));
}

void Tfrm_RomhandInfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The room and its goods row go together, or neither does.
    const QString code = adobase->text(QStringLiteral("romhandcode"));
    deleteCurrentWith(RoomDeleteRefusal(code), [code] { return DeleteRoomOrTag(code); },
                      edt_romhandcode_);
}

void Tfrm_RomhandInfo::btn_BatchAddClick()
{
    // exec() returns only when the dialog closes, which may be after several batches. That is why
    // the list is refreshed whatever the dialog's result.
    Tfrm_BatchAdd dialog(this);
    dialog.exec();
    btn_freshClick();
}
