/*
 * Configures the shared place-change dialog for hand tags: its title, captions, target field name,
 * and the check, question, move and message functions it uses.
 */
#include "frontdesk/Tfrm_ChangeHand.h"

#include "bills/bill_moves.h"

Tfrm_ChangeHand::Tfrm_ChangeHand(QWidget *parent)
    : PlaceChangeDialog(parent, {QStringLiteral("Tfrm_ChangeHand"), QStringLiteral("更换手牌"), QStringLiteral("原手牌号："),
                                 QStringLiteral("目标手牌号："), QStringLiteral("edt_desHand"), CheckTagChangeTarget,
                                 AskTagChangeMessage, ChangeHandTag, TagChangeDoneMessage, TagChangeFailedMessage})
{
}
