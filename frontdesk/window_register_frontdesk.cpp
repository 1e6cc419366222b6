/*
 * Hands each front desk dialog class to RegisterWindowClass under a string spelled exactly like
 * the class name, so a window can later be asked for by that name alone.
 */
#include "frontdesk/window_register_frontdesk.h"

#include "core/window_registry.h"
#include "frontdesk/Tfrm_About.h"
#include "frontdesk/Tfrm_AddConsume.h"
#include "frontdesk/Tfrm_Backbill.h"
#include "frontdesk/Tfrm_ChangeHand.h"
#include "frontdesk/Tfrm_ChangeRoom.h"
#include "frontdesk/Tfrm_Collect.h"
#include "frontdesk/Tfrm_ConBill.h"
#include "frontdesk/Tfrm_FenchaiBill.h"
#include "frontdesk/Tfrm_Guestbooking.h"
#include "frontdesk/Tfrm_MemberGZ.h"
#include "frontdesk/Tfrm_guestbook.h"
#include "frontdesk/Tfrm_OpenRoom.h"
#include "frontdesk/Tfrm_Openbill.h"
#include "frontdesk/Tfrm_xfmx.h"

void RegisterFrontdeskWindows()
{
    // Each line stands alone: a new front desk window needs its header included above and one line
    // here giving the class and its name.
    RegisterWindowClass<Tfrm_About>("Tfrm_About");
    RegisterWindowClass<Tfrm_AddConsume>("Tfrm_AddConsume");
    RegisterWindowClass<Tfrm_Collect>("Tfrm_Collect");
    RegisterWindowClass<Tfrm_Guestbooking>("Tfrm_Guestbooking");
    RegisterWindowClass<Tfrm_guestbook>("Tfrm_guestbook");
    RegisterWindowClass<Tfrm_Openbill>("Tfrm_Openbill");
    RegisterWindowClass<Tfrm_OpenRoom>("Tfrm_OpenRoom");
    RegisterWindowClass<Tfrm_Backbill>("Tfrm_Backbill");
    RegisterWindowClass<Tfrm_xfmx>("Tfrm_xfmx");
    RegisterWindowClass<Tfrm_MemberGZ>("Tfrm_MemberGZ");
    RegisterWindowClass<Tfrm_ConBill>("Tfrm_ConBill");
    RegisterWindowClass<Tfrm_FenchaiBill>("Tfrm_FenchaiBill");
    RegisterWindowClass<Tfrm_ChangeHand>("Tfrm_ChangeHand");
    RegisterWindowClass<Tfrm_ChangeRoom>("Tfrm_ChangeRoom");
}
