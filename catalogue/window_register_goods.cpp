/*
 * Registers the two goods windows with the window registry by class name; each factory lambda
 * builds its window with the parent it receives.
 */
#include "catalogue/window_register_goods.h"

#include "catalogue/Tfrm_brandinfo.h"
#include "catalogue/Tfrm_brandtype.h"
#include "core/window_registry.h"

void RegisterGoodsWindows()
{
    RegisterWindow(QStringLiteral("Tfrm_brandtype"), [](QWidget *p) { return new Tfrm_brandtype(p); });
    RegisterWindow(QStringLiteral("Tfrm_brandinfo"), [](QWidget *p) { return new Tfrm_brandinfo(p); });
}
