/*
 * Registers six member windows in the shared window registry, each under its class name, with a
 * factory that builds the window on demand for the parent widget it is given.
 */
#include "members/window_register_members.h"

#include "members/Tfrm_AccountOut.h"
#include "members/Tfrm_Addvalue.h"
#include "members/Tfrm_JCardValue.h"
#include "members/Tfrm_MemberInfo.h"
#include "members/Tfrm_Membertype.h"
#include "members/Tfrm_jcCardinfo.h"
#include "core/window_registry.h"

void RegisterMemberWindows()
{
    // Each name string is the key a window is looked up by, so it must stay spelled exactly as the
    // class is.
    RegisterWindow(QStringLiteral("Tfrm_Membertype"), [](QWidget *p) { return new Tfrm_Membertype(p); });
    RegisterWindow(QStringLiteral("Tfrm_MemberInfo"), [](QWidget *p) { return new Tfrm_MemberInfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_jcCardinfo"), [](QWidget *p) { return new Tfrm_jcCardinfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_Addvalue"), [](QWidget *p) { return new Tfrm_Addvalue(p); });
    RegisterWindow(QStringLiteral("Tfrm_JCardValue"), [](QWidget *p) { return new Tfrm_JCardValue(p); });
    RegisterWindow(QStringLiteral("Tfrm_AccountOut"), [](QWidget *p) { return new Tfrm_AccountOut(p); });
}
