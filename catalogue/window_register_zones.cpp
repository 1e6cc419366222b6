/*
 * Registers the zone, room and batch windows by class name; each lambda builds a fresh window with
 * the given parent whenever the registry asks.
 */
#include "catalogue/window_register_zones.h"

#include "catalogue/Tfrm_BatchAdd.h"
#include "catalogue/Tfrm_RomhandInfo.h"
#include "catalogue/Tfrm_iteminfo.h"
#include "core/window_registry.h"

void RegisterZoneWindows()
{
    RegisterWindow(QStringLiteral("Tfrm_iteminfo"), [](QWidget *p) { return new Tfrm_iteminfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_RomhandInfo"), [](QWidget *p) { return new Tfrm_RomhandInfo(p); });
    RegisterWindow(QStringLiteral("Tfrm_BatchAdd"), [](QWidget *p) { return new Tfrm_BatchAdd(p); });
}
