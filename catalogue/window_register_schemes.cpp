/*
 * Registers the three scheme windows by class name; each factory lambda builds a new window with
 * the parent widget it is handed when opened.
 */
#include "catalogue/window_register_schemes.h"

#include "catalogue/Tfrm_Paytype.h"
#include "catalogue/Tfrm_TicketInfo.h"
#include "catalogue/Tfrm_jsfa.h"
#include "core/window_registry.h"

void RegisterSchemeWindows()
{
    RegisterWindow(QStringLiteral("Tfrm_jsfa"), [](QWidget *p) { return new Tfrm_jsfa(p); });
    RegisterWindow(QStringLiteral("Tfrm_TicketInfo"), [](QWidget *p) { return new Tfrm_TicketInfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_Paytype"), [](QWidget *p) { return new Tfrm_Paytype(p); });
}
