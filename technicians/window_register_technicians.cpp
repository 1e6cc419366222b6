/*
 * Binds each technician register window's class name to a factory that builds it under a given
 * parent widget, so the registry can open these windows by name.
 */
#include "technicians/window_register_technicians.h"

#include "core/window_registry.h"
#include "technicians/Tfrm_ServerInfo.h"
#include "technicians/Tfrm_Servertc.h"
#include "technicians/Tfrm_Servertype.h"
#include "technicians/Tfrm_classinfo.h"
#include "technicians/Tfrm_serverclass.h"

void RegisterTechnicianWindows()
{
    // The key string matches the window's class name.
    RegisterWindow(QStringLiteral("Tfrm_Servertype"), [](QWidget *p) { return new Tfrm_Servertype(p); });
    RegisterWindow(QStringLiteral("Tfrm_classinfo"), [](QWidget *p) { return new Tfrm_classinfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_ServerInfo"), [](QWidget *p) { return new Tfrm_ServerInfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_Servertc"), [](QWidget *p) { return new Tfrm_Servertc(p); });
    RegisterWindow(QStringLiteral("Tfrm_serverclass"), [](QWidget *p) { return new Tfrm_serverclass(p); });
}
