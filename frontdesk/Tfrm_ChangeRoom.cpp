/*
 * Configures the shared place-change dialog for rooms: its title, captions, target field name, and
 * the check, question, move and message functions it uses.
 */
#include "frontdesk/Tfrm_ChangeRoom.h"

#include "bills/bill_moves.h"

Tfrm_ChangeRoom::Tfrm_ChangeRoom(QWidget *parent)
    : PlaceChangeDialog(parent, {QStringLiteral("Tfrm_ChangeRoom"), QStringLiteral("更换房间"), QStringLiteral("原房间号："),
                                 QStringLiteral("目标房间号："), QStringLiteral("edt_deshand"), CheckRoomChangeTarget,
                                 AskRoomChangeMessage, ChangeRoom, RoomChangeDoneMessage, RoomChangeFailedMessage})
{
}
