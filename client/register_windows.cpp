/*
 * Registers the windows of every area in one call, guarded by a flag so that later calls do
 * nothing.
 */
#include "client/register_windows.h"

#include "catalogue/window_register_goods.h"
#include "catalogue/window_register_schemes.h"
#include "catalogue/window_register_zones.h"
#include "frontdesk/window_register_frontdesk.h"
#include "members/window_register_members.h"
#include "stock/window_register_stock.h"
#include "technicians/window_register_technicians.h"

void RegisterAllWindows()
{
    // The flag is set before the calls, so even a call made during registration returns at once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterFrontdeskWindows();
    RegisterZoneWindows();
    RegisterGoodsWindows();
    RegisterSchemeWindows();
    RegisterTechnicianWindows();
    RegisterMemberWindows();
    RegisterStockWindows();
}
